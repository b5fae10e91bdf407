#include "TotaisCaixa.h"

#include "platform/Dinheiro.h"
#include "platform/TextoBR.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <unordered_map>

namespace caixa {

namespace {

// The kinds of cash rows, compared exactly (capitals included).
enum class Alvo { Nenhum, Dinheiro, Cheque, Cartao, Prazo, OutraVenda, RecebePrazo, RecebeOutro, PagDiversos, PagDuplicatas };

struct Tipo {
    QString texto;
    Alvo alvo;
};

const std::vector<Tipo>& tipos()
{
    static const std::vector<Tipo> t = {
        {QString::fromUtf8("Venda A Vista Dinheiro"), Alvo::Dinheiro},
        {QString::fromUtf8("Venda A vista Cheque A vista"), Alvo::Cheque},
        {QString::fromUtf8("Venda A Prazo Cartão"), Alvo::Cartao},
        {QString::fromUtf8("Venda A Prazo Promissoria"), Alvo::Prazo},
        {QString::fromUtf8("Venda A Prazo Convênio"), Alvo::OutraVenda},
        {QString::fromUtf8("Venda A Prazo Cheque Pré"), Alvo::OutraVenda},
        {QString::fromUtf8("Venda A Prazo Crediário"), Alvo::OutraVenda},
        {QString::fromUtf8("Recebimento de vendas a prazo"), Alvo::RecebePrazo},
        {QString::fromUtf8("Outros Recebimentos"), Alvo::RecebeOutro},
        {QString::fromUtf8("Outros Pagamentos"), Alvo::PagDiversos},
        {QString::fromUtf8("Pagamento de duplicatas"), Alvo::PagDuplicatas},
    };
    return t;
}

Alvo alvoDe(const QString& tipo)
{
    for (const Tipo& k : tipos())
        if (tipo == k.texto) return k.alvo;
    return Alvo::Nenhum;
}

// A kind's place in tipos(), 1-based.
int posicao(Alvo a)
{
    const std::vector<Tipo>& ts = tipos();
    for (size_t i = 0; i < ts.size(); ++i)
        if (ts[i].alvo == a) return int(i) + 1;
    return 0;
}

// The kind as its place in tipos() (1-based, 0 for any other text), worked out by the engine so
// the pass reads a number instead of a text per row. Exact comparison, as the kinds ask.
QString casoDoTipo()
{
    QString r = QStringLiteral("CASE CAST(tipo AS BLOB)");
    int i = 0;
    for (const Tipo& k : tipos())
        r += QStringLiteral(" WHEN CAST('%1' AS BLOB) THEN %2").arg(k.texto).arg(++i);
    return r + QStringLiteral(" ELSE 0 END");
}

// a + b; beyond the range the total stays at the limit and the overflow is noted.
Currency soma(Currency a, Currency b, bool* estouro)
{
    if (const auto r = a.mais(b)) return *r;
    *estouro = true;
    return b.raw() < 0 ? Currency::fromRaw(INT64_MIN) : Currency::fromRaw(INT64_MAX);
}

// A total kept as "0.00" text: each partial sum to whole cents.
void acumula(Currency* total, Currency valor, bool* estouro)
{
    *total = soma(*total, valor, estouro).arredondado(2);
}

QDate dataDe(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? d : br::lerData(s);
}

// A value that does not read as money (none, no number, beyond the range) leaves its total alone.
std::optional<Currency> moedaOpcional(const QVariant& v) { return dinheiro::de(v).opcional(); }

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
    q.setForwardOnly(true);
    if (!q.prepare(c.sql)) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    for (const QVariant& v : c.valores) q.addBindValue(banco::paraBanco(v));
    if (!q.exec()) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    const QSqlRecord r = q.record();
    while (q.next()) linha(q, r);
    if (q.lastError().isValid()) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    return true;
}

// The grand total of sales and the cash balance, from the kinds' totals.
void fecha(Totais* t)
{
    bool& e = t->estouro;
    Currency tot = t->vendaDin;
    for (Currency c : {t->vendaPrazo, t->vendaCheque, t->vendaCartao, t->outrasVendas}) tot = soma(tot, c, &e);
    t->vendaTot = tot.arredondado(2);
    Currency saldo = t->vendaDin;
    for (Currency c : {t->recebeOutro, t->recebePrazo, t->pagDiversos, t->pagDuplicatas}) saldo = soma(saldo, c, &e);
    t->saldo = saldo.arredondado(2);
}

} // namespace

Consulta consultaCaixa(const Selecao& s)
{
    if (s.todos())
        return {QStringLiteral("SELECT * FROM MovCaixa WHERE Data >= ? AND Data <= ? ORDER BY NumVenda"), {s.inicio, s.fim}};
    return {QStringLiteral("SELECT * FROM MovCaixa WHERE Data >= ? AND Data <= ? AND CD_OPER = ?"),
            {s.inicio, s.fim, s.operador}};
}

Consulta consultaProdutos(const Selecao& s)
{
    if (s.todos())
        return {QStringLiteral("SELECT * FROM MovProd WHERE DT_BASE >= ? AND DT_BASE <= ? ORDER BY NumVenda"),
                {s.inicio, s.fim}};
    return {QStringLiteral("SELECT * FROM MovProd WHERE DT_BASE >= ? AND DT_BASE <= ? AND CD_OPER = ?"),
            {s.inicio, s.fim, s.operador}};
}

Totais totaliza(const std::vector<LinhaCaixa>& linhas, int codigo, const QDate& dtfinal)
{
    Totais t;
    bool& e = t.estouro;
    t.operacoes = int(linhas.size());
    for (const LinhaCaixa& l : linhas) {
        const Alvo alvo = alvoDe(l.tipo);
        // The listing's detail lines take every row of their kind, the guard aside.
        if (alvo == Alvo::RecebeOutro) t.recebimentos.push_back({l.documento, l.valor});
        if (alvo == Alvo::PagDiversos) t.pagamentos.push_back({l.documento, l.valor});
        if (codigo != 0) {
            bool ok = false;
            const double op = br::paraNumero(l.operador, &ok);
            if (!ok || op != codigo || !l.data.isValid() || (dtfinal.isValid() && l.data > dtfinal)) continue;
        }
        // A value that does not read leaves its total alone; the row still counts.
        const Currency v = l.valor.value_or(Currency());
        const bool temValor = l.valor.has_value();
        switch (alvo) {
        case Alvo::Dinheiro:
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
    fecha(&t);
    return t;
}

Vendidos somaVendidos(const std::vector<LinhaProduto>& linhas)
{
    Vendidos r;
    // Each sale's items in four decimals (a discounted line keeps them).
    std::unordered_map<qint64, Currency> vendas;
    for (const LinhaProduto& l : linhas) {
        // Stock entries and manual exits carry TP_VENDA "0" (or none).
        if (l.tipo != QLatin1String("Saida") || l.tpVenda.isNull() || l.tpVenda.toString() == QLatin1String("0"))
            continue;
        if (l.pc && l.quantid) {
            bool ok = true;
            const Currency custo = l.pc->vezes(*l.quantid, &ok);
            if (!ok) r.estouro = true;
            acumula(&r.custo, custo, &r.estouro);
        }
        if (!l.valor) continue;
        if (l.numVenda == 0) {
            acumula(&r.venda, *l.valor, &r.estouro);
            continue;
        }
        Currency& venda = vendas[l.numVenda];
        venda = soma(venda, *l.valor, &r.estouro);
    }
    for (const auto& [numero, v] : vendas) acumula(&r.venda, v.arredondado(2), &r.estouro);
    r.lucro = soma(r.venda, -r.custo, &r.estouro).arredondado(2);
    return r;
}

bool leCaixa(const QString& caminho, const Consulta& c, std::vector<LinhaCaixa>* linhas, Erro* erro, bool comGuarda)
{
    linhas->clear();
    // Only the columns the totals use; the document only on the rows the listing details, the
    // operator and date only when the guard needs them.
    const int recebe = posicao(Alvo::RecebeOutro), paga = posicao(Alvo::PagDiversos);
    const QString k = casoDoTipo();
    const Consulta passo{QStringLiteral("SELECT k, Valor, CASE WHEN k IN (%1, %2) THEN Documento END, %3 FROM "
                                        "(SELECT %4 AS k, * FROM (%5))")
                             .arg(recebe).arg(paga)
                             .arg(comGuarda ? QStringLiteral("Data, CD_OPER") : QStringLiteral("NULL, NULL"), k, c.sql),
                         c.valores};
    const std::vector<Tipo>& ts = tipos();
    return percorre(caminho, passo, erro, [&](const QSqlQuery& q, const QSqlRecord&) {
        LinhaCaixa l;
        const int tipo = q.value(0).toInt();
        if (tipo > 0 && tipo <= int(ts.size())) l.tipo = ts[tipo - 1].texto;
        l.valor = moedaOpcional(q.value(1));
        l.documento = q.value(2).toString();
        if (comGuarda) {
            l.data = dataDe(q.value(3));
            l.operador = q.value(4).toString();
        }
        linhas->push_back(std::move(l));
    });
}

bool leProdutos(const QString& caminho, const Consulta& c, std::vector<LinhaProduto>* linhas, Erro* erro)
{
    linhas->clear();
    // The items of sales only; the pass reads the three numbers it sums and the sale's number.
    const Consulta passo{QStringLiteral("SELECT PC, Quantid, Valor, NumVenda FROM (%1) WHERE CAST(Tipo AS BLOB) = CAST('Saida' AS BLOB) "
                                        "AND TP_VENDA IS NOT NULL AND CAST(TP_VENDA AS BLOB) <> CAST('0' AS BLOB)")
                             .arg(c.sql),
                         c.valores};
    static const QString saida = QStringLiteral("Saida");
    return percorre(caminho, passo, erro, [&](const QSqlQuery& q, const QSqlRecord&) {
        LinhaProduto l;
        l.tipo = saida;
        l.tpVenda = saida;
        l.pc = moedaOpcional(q.value(0));
        const QVariant v = q.value(1);
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) {
            l.quantid = v.toDouble();
        } else if (!v.isNull()) {
            bool ok = false;
            const double d = br::numeroDe(v, &ok);
            if (ok) l.quantid = d;
        }
        l.valor = moedaOpcional(q.value(2));
        l.numVenda = q.value(3).toLongLong();
        linhas->push_back(std::move(l));
    });
}

std::optional<Totais> totalizaSelecao(const QString& caminho, const Consulta& c, int codigo, const QDate& dtfinal, Erro* erro)
{
    std::vector<LinhaCaixa> linhas;
    if (!leCaixa(caminho, c, &linhas, erro, codigo != 0)) return std::nullopt;
    return totaliza(linhas, codigo, dtfinal);
}

std::optional<Vendidos> vendidosSelecao(const QString& caminho, const Consulta& c, Erro* erro)
{
    std::vector<LinhaProduto> linhas;
    if (!leProdutos(caminho, c, &linhas, erro)) return std::nullopt;
    return somaVendidos(linhas);
}

std::optional<Resultado> totalizaPeriodo(const QString& caminho, const Selecao& s, Erro* erro)
{
    const std::optional<Totais> t = totalizaSelecao(caminho, consultaCaixa(s), s.todos() ? 0 : int(br::paraNumero(s.operador)),
                                                    s.fim, erro);
    if (!t) return std::nullopt;
    const std::optional<Vendidos> v = vendidosSelecao(caminho, consultaProdutos(s), erro);
    if (!v) return std::nullopt;
    return Resultado{*t, *v};
}

} // namespace caixa
