#include "Caixa.h"
#include "FrmLimpeza.h"
#include "FrmMovCaixa.h"
#include "shell/Janelas.h"

namespace caixa {

void registra()
{
    // The main window runs the menus' access checks (ExigeAdministrador for the cash book,
    // none for the purge) before the openers.
    shell::registraModal<FrmMovCaixa>(QStringLiteral("frmMovCaixa"));
    shell::registraModal<FrmLimpeza>(QStringLiteral("frmLimpeza"));
    // The cash book with its totals panel open: the report centre's way in.
    shell::registraModal<FrmMovCaixa, &FrmMovCaixa::fechar_Click>(QStringLiteral("frmMovCaixa.fechar"));
}

} // namespace caixa
