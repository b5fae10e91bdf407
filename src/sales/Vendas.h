#pragma once
// The sales counter as the rest of the program reaches it: the openers of the sales screen
// (the main window's "&Vendas", the table map's walk-in sale and table bills) and the text
// receipt's sink; the open-sale cursor is shop/CursorVenda.h.
#include "shop/CursorVenda.h"
#include "printing/ImprimirTexto.h"
#include <QString>

namespace vendas {

// The text receipt's sink; tests give a recording one. Empty: saida::criaSaida.
void defineFabricaSaida(relatorios::FabricaSaida f);
const relatorios::FabricaSaida& fabricaSaida();

// The main window's sales entry (shell::abreVendas): the open-sale cursor on the local
// "venda", the operator, the search box emptied, the total, then the screen modally.
void abreVendaAvulsa();
// A table's bill (1 to 150): the cursor on that table's item table of the main database,
// caption "Comanda da Mesa " and the three-digit number, then the screen modally. Leaving it
// with rows keeps them on the table.
void abreMesa(int numero);
// The screen over the open-sale cursor as it stands (the table map set it up).
void mostraVendas();

// Fills shell::abreVendas and the openers the screen reaches.
void registra();

} // namespace vendas
