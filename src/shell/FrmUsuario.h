#pragma once
// Store data window: the one row of table Usuario (headers and footers of every receipt).
#include "ui/JanelaCadastro.h"

namespace shell {

class FrmUsuario : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmUsuario(QWidget* parent = nullptr);

protected:
    void aoMudarModo(Modo m) override;   // editing starts at the first box

private:
    bool salvar();            // false when the row could not be stored (the edits stay)
    QWidget* primeira_ = nullptr;
};

} // namespace shell

namespace frmUsuario {
// The shared cursor through which the rest of the system reads the row.
compartilhados::Compartilhado& DtaUsuario();
}
