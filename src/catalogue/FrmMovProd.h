#pragma once
// The product movement journal window: lists frmMovProd::dtaMovProd(), narrows it to the current
// row's product and builds the period sales and entries report.
#include "shop/CursorMovProd.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui { class Dados; class TeclaEnter; }

namespace catalogo {

class FrmMovProd : public QDialog {
    Q_OBJECT
public:
    // Load: skin; the shared cursor as it stands when another window set it up (the cash book's
    // sale items), its own query on the last row otherwise.
    explicit FrmMovProd(QWidget* parent = nullptr);
    ~FrmMovProd() override;   // unloads: the shared cursor is released

    ui::Dados& dados() const { return *dados_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void Monitor();
    void RemoveFiltro();
    void Relatorio();
    void RelOk();
    void descarrega();

    ui::Dados* dados_ = nullptr;
    ui::TeclaEnter* enter_ = nullptr;
    QTableView* gridMovProd_ = nullptr;
    QPushButton* Monitor_ = nullptr;
    QPushButton* RemoveFiltro_ = nullptr;
    QGroupBox* FrameRelat_ = nullptr;
    QLineEdit* DtInicial_ = nullptr;
    QLineEdit* dtFinal_ = nullptr;
    QPushButton* RelOk_ = nullptr;
    QPushButton* RelCancel_ = nullptr;
    QLabel* Contador_ = nullptr;
    bool descarregada_ = false;
};

} // namespace catalogo
