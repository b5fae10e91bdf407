/*
 * Reads the cash rows and the product rows of a period, for one operator or for all, and adds them
 * up into totals. Each query is built with bound values, run in one forward pass and copied into
 * plain row structures; the summing functions then work on those vectors without touching the
 * database. Read failures come back as a false or empty result with the error filled in. An
 * overflow does not stop the sums but raises a flag in the result.
 */
#include "TotaisCaixa.h"

#include "platform/TextoBR.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace caixa {

namespace {

// The kinds of cash rows, compared exactly (capitals included).
enum class Alvo { Nenhum, Dinheiro, Cheque, Cartao, Prazo, OutraVenda, RecebePrazo, RecebeOutro, PagDiversos, PagDuplicatas };

// A text that differs in a single capital or accent gives Nenhum, and its row then enters no
// total. Three kinds of credit sale share OutraVenda.
Alvo alvoDe(const QString& tipo)
{
    static const struct { const char* tipo; Alvo alvo; } tabela[] = {
        {"Venda A Vista Dinheiro", Alvo::Dinheiro},
        {"Venda A vista Cheque A vista", Alvo::Cheque},
        {"Venda A Prazo Cartão", Alvo::Cartao},
        {"Venda A Prazo Promissoria", Alvo::Prazo},
        {"Venda A Prazo Convênio", Alvo::OutraVenda},
        {"Venda A Prazo Cheque Pré", Alvo::OutraVenda},
        {"Venda A Prazo Crediário", Alvo::OutraVenda},
        {"Recebimento de vendas a prazo", Alvo::RecebePrazo},
        {"Outros Recebimentos", Alvo::RecebeOutro},
        {"Outros Pagamentos", Alvo::PagDiversos},
        {"Pagamento de duplicatas", Alvo::PagDuplicatas},
    };
    for (const auto& k : tabela)
        if (tipo == QString::fromUtf8(k.tipo)) return k.alvo;
    return Alvo::Nenhum;
}

// a + b; beyond the range the total stays at the limit and the overflow is noted.
Currency soma(Currency a, Currency b, bool* estouro)
{
    // mais gives nothing when the sum does not fit.
    if (const auto r = a.mais(b)) return *r;
    *estouro = true;
    // Two numbers can only overflow when they have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b.raw() < 0 ? Currency::fromRaw(INT64_MIN) : Currency::fromRaw(INT64_MAX);
}

// A total kept as "0.00" text: each partial sum to whole cents.
void acumula(Currency* total, Currency valor, bool* estouro)
{
    *total = soma(*total, valor, estouro).arredondado(2);
}

// Accepts a typed date, a date with time, or text. For text the first ten characters are tried as
// yyyy-MM-dd, which drops a time after them; if that fails, the whole text goes to br::lerData.
QDate dataDe(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? d : br::lerData(s);
}

// Keeps "no value" apart from zero: null and unreadable values both come back empty, and the sums
// skip them.
std::optional<Currency> moedaOpcional(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const Currency c = br::moedaDe(v, &ok);
    return ok ? std::optional<Currency>(c) : std::nullopt;
}

// One forward pass over a bound SELECT; 'linha' takes each row.
template <class F>
bool percorre(const QString& caminho, const Consulta& c, Erro* erro, F linha)
{
    QSqlDatabase db;
    Erro e;
    if (!banco::abre(caminho, &db, &e)) {
        if (erro) *erro = e;
        return false;
    }
    QSqlQuery q(db);
    // Rows are not cached, so the callback can read only the current row and cannot move back.
    q.setForwardOnly(true);
    if (!q.prepare(c.sql)) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    // Values are bound by position, so their order in the Consulta must follow the question marks
    // in its SQL.
    for (const QVariant& v : c.valores) q.addBindValue(banco::paraBanco(v));
    if (!q.exec()) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    const QSqlRecord r = q.record();
    while (q.next()) linha(q, r);
    // next() returns false at the end of the rows and also on an error; only lastError tells them
    // apart. Rows already handed over stay with the caller, who must not use them when this
    // returns false.
    if (q.lastError().isValid()) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    return true;
}

} // namespace

// Both ends of the period are included. Only the query for all operators sorts by sale number;
// with one operator the row order is left to the database.
Consulta consultaCaixa(const Selecao& s)
{
    if (s.todos())
        return {QStringLiteral("SELECT * FROM MovCaixa WHERE Data >= ? AND Data <= ? ORDER BY NumVenda"), {s.inicio, s.fim}};
    return {QStringLiteral("SELECT * FROM MovCaixa WHERE Data >= ? AND Data <= ? AND CD_OPER = ?"),
            {s.inicio, s.fim, s.operador}};
}

// Mirrors consultaCaixa, but in this table the period is tested on DT_BASE, not Data.
Consulta consultaProdutos(const Selecao& s)
{
    if (s.todos())
        return {QStringLiteral("SELECT * FROM MovProd WHERE DT_BASE >= ? AND DT_BASE <= ? ORDER BY NumVenda"),
                {s.inicio, s.fim}};
    return {QStringLiteral("SELECT * FROM MovProd WHERE DT_BASE >= ? AND DT_BASE <= ? AND CD_OPER = ?"),
            {s.inicio, s.fim, s.operador}};
}

// A codigo of 0 means all operators and switches off the operator and date check inside the loop.
Totais totaliza(const std::vector<LinhaCaixa>& linhas, int codigo, const QDate& dtfinal)
{
    Totais t;
    bool& e = t.estouro;
    // Counts every row received, including those the check below skips and those of an unknown
    // kind.
    t.operacoes = int(linhas.size());
    for (const LinhaCaixa& l : linhas) {
        const Alvo alvo = alvoDe(l.tipo);
        // The listing's detail lines take every row of their kind, the guard aside.
        if (alvo == Alvo::RecebeOutro) t.recebimentos.push_back({l.documento, l.valor});
        // Taken before the check, so with a codigo set these detail lines can add up to more than
        // pagDiversos.
        if (alvo == Alvo::PagDiversos) t.pagamentos.push_back({l.documento, l.valor});
        if (codigo != 0) {
            bool ok = false;
            const double op = br::paraNumero(l.operador, &ok);
            // Operators are compared as numbers, not as text. A row without a valid date is
            // skipped, while an invalid dtfinal only removes the upper limit. The start of the
            // period is not tested here; that is left to the query.
            if (!ok || op != codigo || !l.data.isValid() || (dtfinal.isValid() && l.data > dtfinal)) continue;
        }
        // A value that does not read leaves its total alone; the row still counts.
        const Currency v = l.valor.value_or(Currency());
        // Tells a real zero from a missing value, which v alone cannot do.
        const bool temValor = l.valor.has_value();
        switch (alvo) {
        case Alvo::Dinheiro:
            // Rounding happens at each step, not at the end: three rows of 0.004 leave the total
            // at 0.00, although their plain sum is 0.012.
            if (temValor) acumula(&t.vendaDin, v, &e);
            ++t.vendasDinheiro;
            break;
        case Alvo::Cheque:
            if (temValor) acumula(&t.vendaCheque, v, &e);
            ++t.vendasCheque;
            break;
        case Alvo::Cartao:
            if (temValor) acumula(&t.vendaCartao, v, &e);
            ++t.vendasCartao;
            break;
        case Alvo::Prazo:
            if (temValor) acumula(&t.vendaPrazo, v, &e);
            ++t.vendasPromissoria;
            break;
        // These rows raise no counter; their sum enters vendaTot below.
        case Alvo::OutraVenda:
            // Kept in no label: summed as it is.
            if (temValor) t.outrasVendas = soma(t.outrasVendas, v, &e);
            break;
        case Alvo::RecebePrazo:
            if (temValor) acumula(&t.recebePrazo, v, &e);
            ++t.recebimentosPrazo;
            break;
        case Alvo::RecebeOutro:
            if (temValor) acumula(&t.recebeOutro, v, &e);
            ++t.outrosRecebimentos;
            break;
        case Alvo::PagDiversos:
            if (temValor) acumula(&t.pagDiversos, v, &e);
            ++t.saidas;
            break;
        case Alvo::PagDuplicatas:
            if (temValor) acumula(&t.pagDuplicatas, v, &e);
            break;
        case Alvo::Nenhum:
            break;
        }
    }
    // Sales of every kind together: 100.00 in cash, 50.00 on credit, 30.00 in cheques, 20.00 by
    // card and 10.00 of other sales give 210.00.
    Currency tot = t.vendaDin;
    for (Currency c : {t.vendaPrazo, t.vendaCheque, t.vendaCartao, t.outrasVendas}) tot = soma(tot, c, &e);
    t.vendaTot = tot.arredondado(2);
    // Only cash sales start the balance; cheque, card and credit sales stay out. Payments are
    // added with the sign their rows carry, so they lower it only when stored as negatives: 100.00
    // + 20.00 + 30.00 - 40.00 = 110.00.
    Currency saldo = t.vendaDin;
    for (Currency c : {t.recebeOutro, t.recebePrazo, t.pagDiversos, t.pagDuplicatas}) saldo = soma(saldo, c, &e);
    t.saldo = saldo.arredondado(2);
    return t;
}

// Cost is purchase price times quantity, while the sale side takes the row's own value: 2 pieces
// at 3.50 sold for 10.00 give cost 7.00, sale 10.00 and profit 3.00.
Vendidos somaVendidos(const std::vector<LinhaProduto>& linhas)
{
    Vendidos r;
    for (const LinhaProduto& l : linhas) {
        // Stock entries and manual exits carry TP_VENDA "0" (or none).
        if (l.tipo != QLatin1String("Saida") || l.tpVenda.isNull() || l.tpVenda.toString() == QLatin1String("0"))
            continue;
        // A row lacking price or quantity adds nothing to the cost, but its value below still
        // counts as sale and so raises the profit.
        if (l.pc && l.quantid) {
            bool ok = true;
            const Currency custo = l.pc->vezes(*l.quantid, &ok);
            if (!ok) r.estouro = true;
            acumula(&r.custo, custo, &r.estouro);
        }
        if (l.valor) acumula(&r.venda, *l.valor, &r.estouro);
    }
    // Worked out from the two rounded totals, so the three figures agree to the cent; it is
    // negative when cost exceeds sale.
    r.lucro = soma(r.venda, -r.custo, &r.estouro).arredondado(2);
    return r;
}

bool leCaixa(const QString& caminho, const Consulta& c, std::vector<LinhaCaixa>* linhas, Erro* erro)
{
    // The output is emptied first, so a failed read never leaves rows of an earlier call behind.
    linhas->clear();
    int iData = -1, iOper = -1, iTipo = -1, iValor = -1, iDoc = -1;
    bool primeira = true;
    return percorre(caminho, c, erro, [&](const QSqlQuery& q, const QSqlRecord& r) {
        // Column positions are looked up once, on the first row, and kept for the rest. The lookup
        // ignores case; a column the table lacks stays at -1 and its field keeps the default.
        if (primeira) {
            iData = r.indexOf(QStringLiteral("Data"));
            iOper = r.indexOf(QStringLiteral("CD_OPER"));
            iTipo = r.indexOf(QStringLiteral("tipo"));
            iValor = r.indexOf(QStringLiteral("Valor"));
            iDoc = r.indexOf(QStringLiteral("Documento"));
            primeira = false;
        }
        LinhaCaixa l;
        if (iData >= 0) l.data = dataDe(q.value(iData));
        if (iOper >= 0) l.operador = q.value(iOper).toString();
        if (iTipo >= 0) l.tipo = q.value(iTipo).toString();
        if (iValor >= 0) l.valor = moedaOpcional(q.value(iValor));
        if (iDoc >= 0) l.documento = q.value(iDoc).toString();
        linhas->push_back(std::move(l));
    });
}

bool leProdutos(const QString& caminho, const Consulta& c, std::vector<LinhaProduto>* linhas, Erro* erro)
{
    linhas->clear();
    int iTipo = -1, iTp = -1, iPc = -1, iQtd = -1, iValor = -1;
    bool primeira = true;
    return percorre(caminho, c, erro, [&](const QSqlQuery& q, const QSqlRecord& r) {
        if (primeira) {
            iTipo = r.indexOf(QStringLiteral("Tipo"));
            iTp = r.indexOf(QStringLiteral("TP_VENDA"));
            iPc = r.indexOf(QStringLiteral("PC"));
            iQtd = r.indexOf(QStringLiteral("Quantid"));
            iValor = r.indexOf(QStringLiteral("valor"));
            primeira = false;
        }
        LinhaProduto l;
        if (iTipo >= 0) l.tipo = q.value(iTipo).toString();
        // Kept as a QVariant because somaVendidos has to tell null from "0". If the column is
        // missing it stays null, and the row is not taken as a sale.
        if (iTp >= 0) l.tpVenda = q.value(iTp);
        if (iPc >= 0) l.pc = moedaOpcional(q.value(iPc));
        if (iQtd >= 0) {
            bool ok = false;
            const QVariant v = q.value(iQtd);
            // For null, ok stays false, so the quantity is left empty and the 0 is never used.
            const double d = v.isNull() ? 0 : br::numeroDe(v, &ok);
            if (ok) l.quantid = d;
        }
        if (iValor >= 0) l.valor = moedaOpcional(q.value(iValor));
        linhas->push_back(std::move(l));
    });
}

// All or nothing: if the product rows cannot be read, the cash rows already loaded are dropped
// too.
std::optional<Resultado> totalizaPeriodo(const QString& caminho, const Selecao& s, Erro* erro)
{
    std::vector<LinhaCaixa> caixa;
    std::vector<LinhaProduto> produtos;
    if (!leCaixa(caminho, consultaCaixa(s), &caixa, erro)) return std::nullopt;
    if (!leProdutos(caminho, consultaProdutos(s), &produtos, erro)) return std::nullopt;
    Resultado r;
    // For all operators 0 is passed, which turns totaliza's check off; otherwise the rows the
    // query chose are checked once more by operator and end date.
    r.totais = totaliza(caixa, s.todos() ? 0 : int(br::paraNumero(s.operador)), s.fim);
    r.vendidos = somaVendidos(produtos);
    return r;
}

} // namespace caixa
