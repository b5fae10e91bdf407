#pragma once
// Cash operators (table OpeCaixa) and the choice of the workstation's active operator.
#include "ui/JanelaCadastro.h"

class QLineEdit;
class QTableView;

namespace shell {

class FrmOpCaixa : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmOpCaixa(QWidget* parent = nullptr);
    // The text OperadorCaixa takes for an operator.
    static QString textoOperador(const QString& codigo, const QString& nome);

protected:
    void mostraRegistro() override {}   // the grid follows the cursor by itself
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Incluir();
    bool Gravar();            // true when the new operator was stored
    void Excluir();
    void AtivCaixa();

    QTableView* GridOpCaixa_ = nullptr;
    QLineEdit* txtCodigo_ = nullptr;
    QLineEdit* txtNome_ = nullptr;
};

} // namespace shell

namespace frmOpCaixa {
// The window's data control: main database, whole table OpeCaixa, first row.
compartilhados::Compartilhado& dtaOpCaixa();
}
