#pragma once
// The open sale's shared cursor.
#include "data/CursoresCompartilhados.h"

namespace frmVendas {
// dtaCaixa: the open sale. Its set-up points it at the local "venda" with the caption "caixa";
// the table map points it at a table's item table ("007", caption "Comanda da Mesa 007").
compartilhados::Compartilhado& dtaCaixa();
}
