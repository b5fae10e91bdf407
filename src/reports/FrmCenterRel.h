#pragma once
// The report centre: the five reports in one list, the chosen one opened by Enter.
#include <QDialog>

class QListWidget;

namespace relatorios {

class FrmCenterRel : public QDialog {
    Q_OBJECT
public:
    explicit FrmCenterRel(QWidget* pai = nullptr);

private:
    void abre();

    QListWidget* List1_ = nullptr;
};

// The window each entry opens, by name, in the list's order ("frmMovCaixa.fechar": the cash
// book with its totals panel, after the access check).
QStringList janelasDaCentral();

} // namespace relatorios
