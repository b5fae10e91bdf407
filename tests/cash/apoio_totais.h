/*
 * Fills the cash and product journals with rows whose columns a test can set one by one, and gives
 * the shop fixed identification data. A test names the fields it cares about in a Movimento or an
 * Item, and the type picks the insere overload that writes it to the installation's main database.
 * Columns without a field are fixed in the SQL.
 */
#pragma once
// Cash and product journal rows for the cash totals tests.
#include "support/Harness.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace teste {

struct Movimento {
    QString tipo;
    QVariant valor;                       // as stored: a number, a text, or null
    QDate data = QDate(2026, 12, 10);
    QString operador = QStringLiteral("01");
    QString documento{};
    int numVenda = 0;
};

inline void insere(const Instalacao& inst, const Movimento& m)
{
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, Documento) "
             "VALUES (?, ?, '10:00:00', ?, 'A Vista', 'Dinheiro', ?, ?, '00000', ?)",
             {m.numVenda, m.data, m.tipo, m.valor, m.operador, m.documento});
}

struct Item {
    QString tipo = QStringLiteral("Saida");
    QString tpVenda = QStringLiteral("A vista");
    QVariant pc = 1.5;
    QVariant quantid = 2.0;
    QVariant valor = 5.0;
    QDate data = QDate(2026, 12, 10);
    QString operador = QStringLiteral("01");
    int numVenda = 1;
};

// Valor is stored as given, not worked out: the defaults agree with the fixed PV (2 x 2.5 = 5),
// but a test that changes quantid must set valor itself.
inline void insere(const Instalacao& inst, const Item& i)
{
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, desconto, "
             "TP_VENDA, TP_PAGAM, CD_OPER, CodCli) VALUES (?, '10:00:00', ?, 'ITEM', 2.5, ?, ?, '000001', ?, ?, 0, ?, "
             "'Dinheiro', ?, '00000')",
             {i.numVenda, i.data, i.quantid, i.valor, i.pc, i.tipo, i.tpVenda, i.operador});
}

inline void loja(const Instalacao& inst)
{
    inst.sql(inst.bancoPrincipal(),
             "UPDATE Usuario SET RazSocial = 'MERCADINHO TESTE', tel = '5555-1234', endereco = 'RUA DAS FLORES, 10', "
             "Bairro = 'CENTRO', estado = 'SP', cnpj = '12.345.678/0001-90'");
}

} // namespace teste
