#pragma once
// The shared client cursor: the client register's; its current record is the current client
// (the sale's receipt, the credit sale, the settlement window read it; the picker moves it).
#include "data/CursoresCompartilhados.h"

namespace frmCadClientes {
// Every client in name order, as the register's opening sets it; a missing CadClientes is
// created first (and the CodCli columns of the journals added).
compartilhados::Compartilhado& dtaCadCli();
// The register's opening when the table is missing (esquema::criaTabela), with the journals'
// CodCli indexes: each statement may fail and the others still run.
void criaTabelaClientes();
}
