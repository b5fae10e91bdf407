#include "Contas.h"
#include "FrmFiltraConta.h"
#include "FrmDuplicatas.h"
#include "shell/Janelas.h"

namespace contas {

void registra()
{
    // The accounts' windows register their openers here.
    shell::registraAbridor(QStringLiteral("frmFiltraConta"), abreFiltraConta);
    // Bills to pay: the main window runs ExigeAdministrador before it.
    shell::registraModal<FrmDuplicatas>(QStringLiteral("frmDuplicatas"));
}

} // namespace contas
