#pragma once
// Store data window: the one row of table Usuario (headers and footers of every receipt), over
// the shared cursor frmUsuario::DtaUsuario (data/CursoresConfig.h).
#include "data/CursoresConfig.h"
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
