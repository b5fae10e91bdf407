#pragma once
// Cash operators (table OpeCaixa) and the choice of the workstation's active operator.
#include "ui/JanelaCadastro.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui { class ModeloCursor; }

namespace frmOpCaixa {
// The window's data control: main database, whole table OpeCaixa, first row.
compartilhados::Compartilhado& dtaOpCaixa();
}

namespace shell {

class FrmOpCaixa : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmOpCaixa(QWidget* parent = nullptr);

    // The text OperadorCaixa takes for an operator.
    static QString textoOperador(const QString& codigo, const QString& nome);

protected:
    void aoMudarModo(Modo m) override;
    void mostraRegistro() override {}   // the grid follows the cursor by itself
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Incluir();
    bool Gravar();            // true when the new operator was stored
    void Excluir();
    void AtivCaixa();

    ui::ModeloCursor* modelo_ = nullptr;
    QTableView* GridOpCaixa_ = nullptr;
    QGroupBox* fraIncluir_ = nullptr;
    QLineEdit* txtCodigo_ = nullptr;
    QLineEdit* txtNome_ = nullptr;
    QPushButton* Incluir_ = nullptr;
    QPushButton* Excluir_ = nullptr;
    QPushButton* AtivCaixa_ = nullptr;
    QPushButton* sair_ = nullptr;
    QPushButton* Gravar_ = nullptr;
    QPushButton* Cancelar_ = nullptr;
};

} // namespace shell
