#pragma once
// Store data window: the one row of table Usuario (headers and footers of every receipt).
#include "ui/JanelaCadastro.h"
#include <QList>

class QLineEdit;
class QPushButton;
class QGroupBox;

namespace frmUsuario {
// The shared cursor through which the rest of the system reads the row.
compartilhados::Compartilhado& DtaUsuario();
}

namespace shell {

class FrmUsuario : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmUsuario(QWidget* parent = nullptr);

protected:
    void aoMudarModo(Modo m) override;

private:
    bool salvar();            // false when the row could not be stored (the edits stay)

    QList<QLineEdit*> caixas_;
    QGroupBox* Frame1_ = nullptr;
    QPushButton* editar_ = nullptr;
    QPushButton* salvar_ = nullptr;
    QPushButton* Cancelar_ = nullptr;
    QPushButton* sair_ = nullptr;
};

} // namespace shell
