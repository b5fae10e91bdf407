#pragma once
// The shared product cursor: the product register's, read and moved by the sales screen, the
// stock entries, the price change and the cancelling of sales.
#include "data/CursoresCompartilhados.h"

namespace frmCadProd {
// Every product in description order, as the register's load opens it.
compartilhados::Compartilhado& dtaCadProdutos();
}
