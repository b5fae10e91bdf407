#include "Contas.h"
#include "FrmDuplicatas.h"
#include "shell/Janelas.h"

namespace contas {

void registra()
{
    // The accounts' windows register their openers here.
    // Bills to pay: the main window runs ExigeAdministrador before it.
    shell::registraModal<FrmDuplicatas>(QStringLiteral("frmDuplicatas"));
}

} // namespace contas
