#pragma once
// Programs one tax rate into a Daruma printer through the classic library.
#include <QDialog>

class QLineEdit;
class QRadioButton;
namespace fiscal { class BibliotecaFiscal; }

class FrmDarumaAliquota : public QDialog {
    Q_OBJECT
public:
    explicit FrmDarumaAliquota(fiscal::BibliotecaFiscal& classica, QWidget* pai = nullptr);

private:
    void programa();

    fiscal::BibliotecaFiscal& classica_;
    QLineEdit* txtAliquota_;
    QRadioButton* optICMS_;
    QRadioButton* optISS_;
};
