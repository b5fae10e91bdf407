#include "Caixa.h"
#include "FrmLimpeza.h"
#include "FrmMovCaixa.h"
#include "platform/Modal.h"
#include "shell/Janelas.h"

namespace caixa {

void registra()
{
    // The main window runs the menus' access checks (ExigeAdministrador for the cash book,
    // none for the purge) before the openers.
    shell::registraAbridor(QStringLiteral("frmMovCaixa"), [] {
        FrmMovCaixa janela;
        modal::mostra(&janela);
    });
    shell::registraAbridor(QStringLiteral("frmLimpeza"), [] {
        FrmLimpeza janela;
        modal::mostra(&janela);
    });
}

} // namespace caixa
