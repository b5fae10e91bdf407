#include "Registro.h"

#include "accounts/Contas.h"
#include "cash/Caixa.h"
#include "catalogue/Catalogo.h"
#include "reports/Relatorios.h"
#include "sales/Vendas.h"

namespace registro {

void registraSubsistemas()
{
    // Each subsystem after the shell adds its own call here (the shell's windows need none).
    catalogo::registra();
    caixa::registra();
    vendas::registra();
    contas::registra();
    relatorios::registra();
}

} // namespace registro
