#pragma once
// Fiscal-memory reading of a Daruma printer between two dates, through the classic library.
#include <QDialog>

class QLineEdit;
namespace fiscal { class BibliotecaFiscal; }

class FrmDarumaMemoriaFiscal : public QDialog {
    Q_OBJECT
public:
    explicit FrmDarumaMemoriaFiscal(fiscal::BibliotecaFiscal& classica, QWidget* pai = nullptr);

private:
    void imprime();

    fiscal::BibliotecaFiscal& classica_;
    QLineEdit* TX_Data_Inicial_;
    QLineEdit* TX_Data_Final_;
};
