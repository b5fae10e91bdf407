#include "Registro.h"

#include "accounts/Contas.h"
#include "cash/Caixa.h"
#include "catalogue/Catalogo.h"
#include "reports/Relatorios.h"
#include "sales/Vendas.h"
#include "shell/RegistroShell.h"

namespace registro {

void registraSubsistemas()
{
    // The shell first: what the window-free layers call back. Each later subsystem adds its own
    // call here.
    shell::registra();
    catalogo::registra();
    caixa::registra();
    vendas::registra();
    contas::registra();
    relatorios::registra();
}

} // namespace registro
