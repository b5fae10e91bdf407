#pragma once
// The open sale's rows: the walk-in sale "venda" of the local database or a restaurant table's
// item table ("007") of the main one. Reading them, adding an item, deleting one, emptying the
// sale and giving it a discount; each write is one statement or one transaction, with bound values.
#include "Cupom.h"
#include "data/Banco.h"
#include <QString>
#include <QVector>

namespace vendas {

// Where the open sale's rows are, given as the cursor's DatabaseName and table.
struct VendaAberta {
    QString banco;
    QString tabela;
};

// The open sale's table as a statement names it: its schema on the connection and its name, quoted.
QString tabelaDe(const VendaAberta& v);

// The rows of the open sale in table order, with their row identities.
struct LinhaAberta {
    qint64 id = 0;
    cupom::Item item;
};
// Reads them with bound statements; false with the error when they cannot be read.
bool leVendaAberta(const VendaAberta& v, QVector<LinhaAberta>* linhas, Erro* erro = nullptr);
// Their items, in the same order.
QVector<cupom::Item> itensDe(const QVector<LinhaAberta>& linhas);

// Appends one item (desconto 0), committed on its own unless a transaction of the caller is open;
// the new row's identity comes from the same statement. 0 with the error when it was not stored.
qint64 incluiNaVenda(const VendaAberta& v, const cupom::Item& item, Erro* erro = nullptr);
// Deletes the row of that identity (nothing when another workstation removed it already).
bool excluiDaVenda(const VendaAberta& v, qint64 id, Erro* erro = nullptr);
// Deletes every row of the open sale.
bool esvaziaVenda(const VendaAberta& v, Erro* erro = nullptr);
// One discount for the whole sale, in one transaction: every row priced above zero gets
// desconto = percentual and Valor = pv x qde less that percentage (four decimals), replacing an
// earlier discount; the other rows stay as they are. All rows or none.
bool descontaVenda(const VendaAberta& v, double percentual, Erro* erro = nullptr);

} // namespace vendas
