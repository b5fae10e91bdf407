#include "Contas.h"
#include "FrmFiltraConta.h"
#include "shell/Janelas.h"

namespace contas {

void registra()
{
    // The accounts' windows register their openers here.
    shell::registraAbridor(QStringLiteral("frmFiltraConta"), abreFiltraConta);
}

} // namespace contas
