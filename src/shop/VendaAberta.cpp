/*
 * Reads and changes a sale table with SQL text built around the quoted name from tabelaDe, while
 * the values are bound. Reading and inserting open the connection themselves and translate its
 * errors, and the deletes hand both jobs to banco::executa. The discount joins the two ways:
 * inside one transaction it reads the rows with leVendaAberta, then updates them one at a time by
 * the rowid that read returned.
 */
#include "VendaAberta.h"
#include "Itens.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace vendas {

namespace {
using banco::aspas;

// Lets callers pass a null erro when they only need the result.
void define(Erro* erro, const Erro& e)
{
    if (erro) *erro = e;
}
} // namespace

// A table name cannot be a bound parameter, so it is quoted and placed in the SQL text.
QString tabelaDe(const VendaAberta& v) { return aspas(banco::esquema(v.banco)) + u'.' + aspas(v.tabela); }

bool leVendaAberta(const VendaAberta& v, QVector<LinhaAberta>* linhas, Erro* erro)
{
    // Cleared before anything can fail, so a failed open leaves an empty list and not the rows of
    // an earlier read.
    linhas->clear();
    QSqlDatabase db;
    Erro e;
    if (!banco::abre(v.banco, &db, &e)) {
        define(erro, e);
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rowid, Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS FROM %1 ORDER BY rowid")
                    .arg(tabelaDe(v)))) {
        define(erro, banco::traduz(q.lastError()));
        return false;
    }
    while (q.next()) {
        LinhaAberta l;
        l.id = q.value(0).toLongLong();
        l.item.codigo = q.value(1).toString();
        l.item.produto = q.value(2).toString();
        l.item.qde = br::numeroDe(q.value(3));
        l.item.pv = br::moedaDe(q.value(4));
        l.item.pc = br::moedaDe(q.value(5));
        l.item.valor = br::moedaDe(q.value(6));
        l.item.desconto = br::numeroDe(q.value(7));
        l.item.icms = q.value(8).toString();
        linhas->push_back(l);
    }
    // next() returns false both at the end and on a failure, and only lastError tells them apart.
    // After a failure linhas keeps the rows read so far, so the result must be checked before
    // using them.
    if (q.lastError().isValid()) {
        define(erro, banco::traduz(q.lastError()));
        return false;
    }
    return true;
}

QVector<cupom::Item> itensDe(const QVector<LinhaAberta>& linhas)
{
    QVector<cupom::Item> r;
    r.reserve(linhas.size());
    for (const LinhaAberta& l : linhas) r.push_back(l.item);
    return r;
}

qint64 incluiNaVenda(const VendaAberta& v, const cupom::Item& i, Erro* erro)
{
    QSqlDatabase db;
    Erro e;
    if (!banco::abre(v.banco, &db, &e)) {
        define(erro, e);
        return 0;
    }
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) VALUES (?, ?, ?, ?, ?, ?, 0, ?)")
                       .arg(tabelaDe(v)))) {
        define(erro, banco::traduz(q.lastError()));
        return 0;
    }
    // The order must match the column list: seven values for seven marks, with ICMS last because
    // desconto is the literal 0 before it. Any discount held in i is not stored.
    for (const QVariant& x : {QVariant(i.codigo), QVariant(i.produto), QVariant(i.qde), QVariant::fromValue(i.pv),
                              QVariant::fromValue(i.pc), QVariant::fromValue(i.valor), QVariant(i.icms)})
        q.addBindValue(banco::paraBanco(x));
    if (!q.exec()) {
        define(erro, banco::traduz(q.lastError()));
        return 0;
    }
    return q.lastInsertId().toLongLong();
}

bool excluiDaVenda(const VendaAberta& v, qint64 id, Erro* erro)
{
    return banco::executa(v.banco, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabelaDe(v)), {id}, erro);
}

bool esvaziaVenda(const VendaAberta& v, Erro* erro)
{
    return banco::executa(v.banco, QStringLiteral("DELETE FROM %1").arg(tabelaDe(v)), {}, erro);
}

bool descontaVenda(const VendaAberta& v, double percentual, Erro* erro)
{
    // Opened before the read, so the rows and their updates belong to the same transaction. A
    // return before confirma leaves it unconfirmed.
    banco::Transacao t(v.banco);
    if (!t.ativa()) {
        define(erro, t.erro());
        return false;
    }
    // The rows as they stand under the lock: a row another workstation added to a table's bill
    // gets the discount too.
    QVector<LinhaAberta> linhas;
    if (!leVendaAberta(v, &linhas, erro)) return false;
    const QString sql = QStringLiteral("UPDATE %1 SET desconto = ?, Valor = ? WHERE rowid = ?").arg(tabelaDe(v));
    for (const LinhaAberta& l : linhas) {
        // Currency() is zero, so rows priced at zero or below are skipped.
        if (!(l.item.pv > Currency())) continue;
        // Worked out from pv and qde, not from the stored Valor, so discounts do not pile up: with
        // pv 10 and qde 2, 10 percent gives 18, and a later 5 percent gives 19, not 17.10.
        const Currency valor = valorComDesconto(l.item.pv, l.item.qde, percentual);
        if (!banco::executa(v.banco, sql, {percentual, QVariant::fromValue(valor), l.id}, erro)) return false;
    }
    if (!t.confirma()) {
        define(erro, t.erro());
        return false;
    }
    return true;
}

} // namespace vendas
