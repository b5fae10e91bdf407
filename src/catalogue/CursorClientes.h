#pragma once
// The shared client cursor: the client register's; its current record is the current client
// (the sale's receipt, the credit sale, the settlement window read it; the picker moves it).
#include "data/CursoresCompartilhados.h"

namespace frmCadClientes {
// Every client in name order, as the register's opening sets it.
compartilhados::Compartilhado& dtaCadCli();
}
