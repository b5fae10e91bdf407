#pragma once
// Cancelling a cash movement: a sale's items go back to stock and leave the product journal,
// and the cash row goes, all in one transaction or not at all.
#include "data/Banco.h"
#include <QString>
#include <QStringList>

namespace cancelamento {

struct Resultado {
    bool cancelado = false;
    QString mensagem;       // why nothing was cancelled, in the system's words
    int itens = 0;          // sale items given back to stock and deleted
};

// The products whose code the journal writes as 'codigoItem': those whose six-place padding
// (catalogo::codigoZerado) is exactly the item's code ("123" and "0123" both for "000123").
// Their stored codes, in code order; empty with 'erro' set when the catalogue could not be read.
QStringList produtosDoItem(const QString& codigoItem, Erro* erro = nullptr);

// Cancels the MovCaixa row with that row identity (Cursor::rowid): for a row with a sale number,
// every MovProd item of it (TP_VENDA other than "0") gives its quantity back to the one product
// that matches its code and is deleted; then the cash row is deleted. Refused, with nothing
// changed, when an item has no product or more than one, a quantity or a stock does not read
// as a number, the row is gone, or any write fails.
Resultado cancelaMovimento(qint64 idCaixa);

// After a cancel: the hidden holders of the product journal and the catalogue read afresh
// (the journal's holder is released, as its window unloads; the catalogue's re-read in place).
void atualizaCursores();

} // namespace cancelamento
