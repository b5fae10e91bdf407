#include "Registro.h"

#include "cash/Caixa.h"
#include "catalogue/Catalogo.h"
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
}

} // namespace registro
