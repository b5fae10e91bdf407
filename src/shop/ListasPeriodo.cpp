/*
 * Builds the queries, filters and printed lines of the payables, receivables and expiry lists. A
 * query travels as a Consulta, its SQL with the values for each question mark in order. For
 * printing, linhasDe picks out of a cursor the fields that the list's Impresso names, and corpo
 * hands each resulting row to that Impresso's line function between the heading and the closing
 * rule. The line functions read fields by position alone, so the order of campos and the indices
 * they use must change together.
 */
#include "ListasPeriodo.h"

#include "data/Cursor.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"
#include "printing/Colunas.h"

namespace listas {

using relatorios::LarguraLinha;
using relatorios::Linha;

namespace {

const QString kTraco(LarguraLinha, u'-');

// Dates are stored "yyyy-mm-dd" and may carry a time of day: the day after the last bounds the
// period, so the whole last day counts.
QVariantList limites(const periodo::Periodo& p) { return {p.inicial, p.final_.addDays(1)}; }

// An absent or unreadable date becomes empty text, so the line is still printed.
QString data(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? br::data(d) : QString();
}

// "0.00"; no value, or one that is no number, writes nothing.
QString valor(const QVariant& v)
{
    bool ok = false;
    const Currency c = br::moedaDe(v, &ok);
    return ok ? br::formata00(c) : QString();
}

QString quantidade(const QVariant& v)
{
    bool ok = false;
    const double q = br::numeroDe(v, &ok);
    return ok ? br::formata00(q) : QString();
}

// A bill's or an open sale's line: what stands first as written, the text field (which gives up
// room to a wide amount), the date and the amount.
QString linhaDeConta(const QString& primeiro, const QVariantList& v, int largura)
{
    // With the document in 9 columns, the text in 19 and a date of 10, the widths add up to 9 + 1
    // + 19 + 1 + 10 + 1 + 7 = 48, the whole line.
    return Linha()
        .fixo(primeiro)
        .fixo(QStringLiteral(" "))
        .texto(v.value(1).toString(), largura)
        .fixo(QStringLiteral(" "))
        .fixo(data(v.value(2)))
        .fixo(QStringLiteral(" "))
        .numero(valor(v.value(3)), 7);
}

// The document in its 9 columns, the description in 19.
QStringList linhaDuplicata(const QVariantList& v) { return {linhaDeConta(br::padDireita(v.value(0).toString(), 9), v, 19)}; }
// The client's code as stored, the name in 22.
QStringList linhaReceber(const QVariantList& v) { return {linhaDeConta(v.value(0).toString(), v, 22)}; }

QStringList linhasProduto(const QVariantList& v)
{
    // Three lines per product: 33 + 1 + 6 + 1 + 7 = 48 columns of description, stock and price,
    // then the expiry date, then an empty line that separates it from the next product.
    return {Linha()
                .texto(v.value(0).toString(), 33)
                .fixo(QStringLiteral(" "))
                .numero(quantidade(v.value(1)), 6)
                .fixo(QStringLiteral(" "))
                .numero(valor(v.value(2)), 7),
            QStringLiteral(" Data de Validade.: ") + data(v.value(3)), QString()};
}

const QString kProdutos = QStringLiteral("SELECT * FROM CadProdutos");

} // namespace

QStringList corpo(const Impresso& i, const QVector<QVariantList>& linhas)
{
    QStringList c = i.cabeca;
    for (const QVariantList& l : linhas) c << i.linhas(l);
    c << kTraco;
    return c;
}

// Resolves the names to column positions once, then copies the rows block by block; the result
// keeps the order of campos, whatever the order of the columns in the table.
QVector<QVariantList> linhasDe(const Cursor& c, const QStringList& campos)
{
    const QStringList todos = c.campos();
    QVector<int> indices;
    for (const QString& n : campos) {
        int k = -1;
        // The search does not stop at a match, so if two columns differ only in case the last one
        // is taken.
        for (int j = 0; j < todos.size(); ++j)
            if (todos[j].compare(n, Qt::CaseInsensitive) == 0) k = j;
        // A name not found is kept as -1 instead of being dropped; otherwise the fields after it
        // would move up one place and the line functions would print the wrong ones.
        indices << k;
    }
    QVector<QVariantList> r;
    const int n = c.RecordCount();
    r.reserve(n);
    constexpr int Bloco = 512;
    // Reads at most 512 rows at a time: a set of 1200 is fetched from rows 0, 512 and 1024, the
    // last block bringing the remaining 176.
    for (int desde = 0; desde < n; desde += Bloco) {
        for (const QVariantList& linha : c.linhasEm(desde, Bloco)) {
            QVariantList v;
            for (int k : indices) v << (k >= 0 ? linha.value(k) : QVariant());
            r << v;
        }
    }
    return r;
}

// ---- payables

Consulta duplicatas(const periodo::Periodo& p)
{
    // The upper test is a strict "<" because limites binds the day after the last: a period of 1
    // to 31 March binds 1 March and 1 April, and a bill stamped 31 March at 18:00 is still in.
    return {QStringLiteral("SELECT * FROM Duplicatas WHERE Vencimento >= ? AND Vencimento < ? ORDER BY Vencimento"),
            limites(p)};
}

QList<Filtro> filtrosDuplicatas(const periodo::Periodo& p)
{
    // The state as the register's own filters test it: the text begins with the word.
    auto situacao = [&](const char* comeco) {
        // The percent sign goes into the bound value, not the SQL, so "ABERTO" is bound as
        // "ABERTO%" and also matches a state with more text after the word. It is appended after
        // the two dates because its question mark is the third.
        return Consulta{QStringLiteral("SELECT * FROM Duplicatas WHERE Vencimento >= ? AND Vencimento < ?"
                                       " AND Situacao LIKE ? ORDER BY Vencimento"),
                        limites(p) << QString::fromLatin1(comeco) + u'%'};
    };
    return {{QString::fromUtf8("Duplicatas em aberto no período"), situacao("ABERTO")},
            {QString::fromUtf8("Duplicatas pagas no período"), situacao("PAGO")},
            {QString::fromUtf8("Todas as duplicatas do período"), duplicatas(p)}};
}

const Impresso& impressoDuplicatas()
{
    // Built on the first call and shared from then on, which is why a reference can be returned.
    // The four fields fill positions 0 to 3 of linhaDeConta.
    static const Impresso i{{QString(11, u' ') + QStringLiteral("Relatorio de Contas a Pagar"), kTraco,
                             QStringLiteral("Documento Descricao           Venvimento   Valor")},
                            {QStringLiteral("Documento"), QStringLiteral("Descricao"), QStringLiteral("Vencimento"),
                             QStringLiteral("Valor")},
                            linhaDuplicata};
    return i;
}

// ---- receivables

Consulta contasAReceber(const periodo::Periodo& p, const QString& cliente)
{
    QVariantList v = limites(p) << QStringLiteral("EM ABERTO");
    QString sql = QStringLiteral("SELECT * FROM MovCaixa WHERE Data >= ? AND Data < ? AND Situacao = ?");
    // The test is for null, not for empty: a null client leaves the condition out, while an empty
    // code asks for the rows whose CodCli is NULL or empty. IFNULL is needed because NULL = '' is
    // never true in SQL.
    if (!cliente.isNull()) {
        sql += QStringLiteral(" AND IFNULL(CodCli, '') = ?");
        v << cliente;
    }
    return {sql + QStringLiteral(" ORDER BY CodCli"), v};
}

QList<Filtro> filtrosContasAReceber(const periodo::Periodo& p, Erro* erro)
{
    // Put in before the query runs, so the entry for all clients is offered even when the clients
    // cannot be read; that failure reaches the caller only through erro.
    QList<Filtro> r{{QStringLiteral("Todos os clientes"), contasAReceber(p)}};
    // One row per client code. NULL and empty codes are grouped together, just as contasAReceber
    // matches them, and MIN(Documento) settles on one name when a client's rows carry different
    // ones.
    std::vector<QVariantList> clientes;
    (void)banco::linhas(g::CaminhoBanco,
                        QStringLiteral("SELECT IFNULL(CodCli, ''), MIN(Documento) FROM MovCaixa WHERE Data >= ? AND Data < ?"
                                       " AND Situacao = ? GROUP BY IFNULL(CodCli, '') ORDER BY 1"),
                        limites(p) << QStringLiteral("EM ABERTO"), &clientes, erro);
    for (const QVariantList& c : clientes) {
        const QString codigo = c.value(0).toString();
        r.append({codigo + QStringLiteral(" - ") + c.value(1).toString(), contasAReceber(p, codigo)});
    }
    return r;
}

const Impresso& impressoContasAReceber()
{
    static const Impresso i{{QString(10, u' ') + QStringLiteral("Relatorio de Contas a Receber"), kTraco,
                             QStringLiteral("Cliente                      Data Compra   Valor")},
                            {QStringLiteral("CodCli"), QStringLiteral("Documento"), QStringLiteral("Data"),
                             QStringLiteral("Valor")},
                            linhaReceber};
    return i;
}

// ---- expiry

Consulta aVencer(const periodo::Periodo& p)
{
    // The comparison with zero leaves out sold-out products, negative stock and rows where QE is
    // NULL.
    return {kProdutos + QStringLiteral(" WHERE validade >= ? AND validade < ? AND QE > ?"), limites(p) << 0};
}

Consulta todosOsProdutos() { return {kProdutos + QStringLiteral(" ORDER BY Produto"), {}}; }

QList<Filtro> filtrosEstoque()
{
    auto estoque = [](const char* op) {
        return Consulta{kProdutos + QStringLiteral(" WHERE QE") + QString::fromLatin1(op) + QStringLiteral("? ORDER BY Produto"),
                        {0}};
    };
    return {{QStringLiteral("Produtos com estoque igual a zero"), estoque("=")},
            {QStringLiteral("Produtos com estoque menor que zero"), estoque("<")},
            {QStringLiteral("Produtos com estoque maior que zero"), estoque(">")},
            {QStringLiteral("Produtos com estoque diferente de zero"), estoque("<>")},
            {QStringLiteral("Todos os Produtos"), todosOsProdutos()}};
}

const Impresso& impressoAVencer()
{
    static const Impresso i{{QString(10, u' ') + QStringLiteral("Relatorio de estoque a Vencer"), kTraco,
                             QStringLiteral("Descricao                           Qde     Unit")},
                            {QStringLiteral("Produto"), QStringLiteral("QE"), QStringLiteral("PV"),
                             QStringLiteral("validade")},
                            linhasProduto};
    return i;
}

} // namespace listas
