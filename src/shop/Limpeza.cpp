/*
 * Counts and purges the cash and product journal rows of a range of days. Each count or deletion
 * is a verb put before one of the shared FROM clauses, so what is counted and what is deleted
 * follow the same condition. conta reads without a transaction and includes the open sales, so its
 * cash figure can exceed the one limpa reports.
 */
#include "Limpeza.h"
#include "data/Globais.h"
#include "data/Transacao.h"

namespace limpeza {

namespace {
// The cash rows that stay: open credit sales, compared exactly as the system writes them.
const char* const CaixaDoPeriodo = "FROM MovCaixa WHERE Data >= ? AND Data <= ?";
// NULL <> 'EM ABERTO' is NULL in SQL, not true, so without the IS NULL test the rows with no state
// would be kept.
const char* const CaixaApagavel =
    "FROM MovCaixa WHERE Data >= ? AND Data <= ? AND (Situacao IS NULL OR Situacao <> 'EM ABERTO' COLLATE BINARY)";
const char* const ProdutosDoPeriodo = "FROM MovProd WHERE DT_BASE >= ? AND DT_BASE <= ?";

int quantas(const char* de, const QVariantList& v, Erro* erro)
{
    Erro e;
    const QVariant n = banco::valor(g::CaminhoBanco, QStringLiteral("SELECT count(*) ") + QLatin1String(de), v, &e);
    // Written only on failure, so a later count that succeeds does not wipe the error of an
    // earlier one; limpa relies on this to test once after both.
    if (e && erro) *erro = e;
    return n.toInt();
}
} // namespace

Contagem conta(const QDate& primeiro, const QDate& ultimo, Erro* erro)
{
    const QVariantList v{primeiro, ultimo};
    Contagem c;
    c.caixa = quantas(CaixaDoPeriodo, v, erro);
    c.produtos = quantas(ProdutosDoPeriodo, v, erro);
    return c;
}

Resultado limpa(const QDate& primeiro, const QDate& ultimo)
{
    Resultado r;
    const QVariantList v{primeiro, ultimo};
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        r.erro = t.erro();
        return r;
    }
    // Counted inside the transaction: what is deleted is what was counted.
    r.caixa = quantas(CaixaApagavel, v, &r.erro);
    r.produtos = quantas(ProdutosDoPeriodo, v, &r.erro);
    if (r.erro) return r;
    if (!banco::executa(g::CaminhoBanco, QStringLiteral("DELETE ") + QLatin1String(CaixaApagavel), v, &r.erro)) return r;
    if (!banco::executa(g::CaminhoBanco, QStringLiteral("DELETE ") + QLatin1String(ProdutosDoPeriodo), v, &r.erro)) return r;
    if (!t.confirma()) {
        r.erro = t.erro();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace limpeza
