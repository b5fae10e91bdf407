#include "Registro.h"

#include "cash/Caixa.h"
#include "catalogue/Catalogo.h"
#include "sales/Vendas.h"

namespace registro {

void registraSubsistemas()
{
    // Each subsystem after the shell adds its own call here (the shell's windows need none).
    catalogo::registra();
    caixa::registra();
    vendas::registra();
}

} // namespace registro
