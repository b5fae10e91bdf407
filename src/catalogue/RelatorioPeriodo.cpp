#include "RelatorioPeriodo.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace periodo {

namespace {

// The period's journal rows summed per kind (k: 1 "Saida", 2 "Entrada") and code, in one pass:
// quantity in ten-thousandths, value and cost in cents, each row's amount brought to the cent
// (half away from zero) as the running totals were; cost is PC x Quantid taken to four decimals
// as the money type multiplies. An empty PC, Quantid or Valor adds nothing. o is the group's
// first row by NumVenda, then row order (the row id in its low 32 bits). Codes group without
// regard to case, as the text columns compare; the kinds as written and codes of digits never
// reach the slower text rules. %1 lets the plan skip the date index when most rows are in range.
const char* const Grupos =
    "CREATE TEMP TABLE RelVendasGrupos AS"
    " SELECT g.k, g.o, g.n, g.q, g.v, g.c, m.Codigo AS Codigo, m.Produto AS Produto, m.Tipo AS Tipo FROM"
    " (SELECT k, MIN(ord) AS o, COUNT(*) AS n, SUM(q4) AS q, SUM(vc) AS v,"
    "   SUM(CASE WHEN c4 >= 0 THEN (c4 + 50) / 100 ELSE (c4 - 50) / 100 END) AS c"
    "  FROM (SELECT k, chave, ord, q4, CASE WHEN v4 >= 0 THEN (v4 + 50) / 100 ELSE (v4 - 50) / 100 END AS vc,"
    "    CASE WHEN c8 >= 0 THEN (c8 + 5000) / 10000 ELSE (c8 - 5000) / 10000 END AS c4"
    "   FROM (SELECT IFNULL(NumVenda, 0) * 4294967296 + rowid AS ord,"
    "     CASE WHEN Tipo = 'Saida' COLLATE BINARY THEN 1 WHEN Tipo = 'Entrada' COLLATE BINARY THEN 2"
    "      WHEN Tipo = 'Saida' THEN 1 WHEN Tipo = 'Entrada' THEN 2 END AS k,"
    "     CASE WHEN Codigo GLOB '*[^0-9]*' THEN sem_caixa(Codigo) ELSE Codigo END AS chave,"
    "     CAST(Quantid * 10000 + (CASE WHEN Quantid < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER) AS q4,"
    "     CAST(Valor * 10000 + (CASE WHEN Valor < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER) AS v4,"
    "     CAST(PC * 10000 + (CASE WHEN PC < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER)"
    "      * CAST(Quantid * 10000 + (CASE WHEN Quantid < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER) AS c8"
    "    FROM main.MovProd %1 WHERE DT_BASE >= ? AND DT_BASE < ?)"
    "   WHERE k IS NOT NULL)"
    "  GROUP BY k, chave COLLATE BINARY) g"
    // The first row's code, description and kind, read in the same statement as the sums.
    " JOIN main.MovProd m ON m.rowid = (g.o & 4294967295)";

// Goods out first, each group in the order of its first row.
const char* const Insere =
    "INSERT INTO %1 (Codigo, Produto, Qde, Valor, Tipo)"
    " SELECT Codigo, Produto, q / 10000.0, v / 100.0, Tipo FROM temp.RelVendasGrupos ORDER BY k, o";

Erro erroDe(const QSqlQuery& q)
{
    Erro e = banco::traduz(q.lastError());
    if (!e) e = Erro{ErroGenerico, q.lastError().text()};
    return e;
}

struct Passo {
    int linhas = 0;
    Currency custo, venda;
};

// Rows, cost and value of each kind, from the groups.
bool soma(QSqlDatabase& db, Passo* saida, Passo* entrada, Erro* erro)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT k, SUM(n), IFNULL(SUM(c), 0), IFNULL(SUM(v), 0) FROM temp.RelVendasGrupos GROUP BY k")))
        return *erro = erroDe(q), false;
    while (q.next()) {
        Passo* p = q.value(0).toInt() == 1 ? saida : entrada;
        p->linhas = q.value(1).toInt();
        p->custo = Currency::fromRaw(q.value(2).toLongLong() * 100);
        p->venda = Currency::fromRaw(q.value(3).toLongLong() * 100);
    }
    if (q.lastError().isValid()) return *erro = erroDe(q), false;
    return true;
}

// Drops the scratch groups whatever way the build ends.
struct SemGrupos {
    QSqlDatabase& db;
    ~SemGrupos() { (void)banco::executa(db, QStringLiteral("DROP TABLE IF EXISTS temp.RelVendasGrupos")); }
};

} // namespace

std::optional<Periodo> periodoDe(const QString& inicial, const QString& final_)
{
    const QDate a = br::lerData(inicial), b = br::lerData(final_);
    if (!a.isValid() || !b.isValid()) return std::nullopt;
    return Periodo{a, b};
}

QString contador(int i, int n) { return QStringLiteral("Contando.: %1->%2").arg(i).arg(n); }

QString titulo(const QString& inicial, const QString& final_)
{
    return QString::fromUtf8("Relatório de Vendas no Período de.: ") + inicial + QString::fromUtf8(" à ") + final_;
}

QString tabelaRelVendas() { return QStringLiteral("local.RelVendas"); }

bool garanteRelVendas(Erro* erro)
{
    Erro e;
    if (!erro) erro = &e;
    *erro = {};
    const QString local = QString::fromLatin1(banco::CaminhoLocal);
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, erro)) return false;
    // Never the shared file: rows of two workstations would mix there.
    if (banco::esquema(local) != QLatin1String("local")) {
        *erro = Erro{ErroArquivoInexistente,
                     QString::fromUtf8("O banco de dados local não está disponível: ") + local};
        return false;
    }
    const QVariant tipo = banco::valor(g::CaminhoBanco,
                                       "SELECT upper(type) FROM pragma_table_info('RelVendas', 'local')"
                                       " WHERE lower(name) = 'qde'",
                                       {}, erro);
    if (*erro) return false;
    if (tipo.toString() == QLatin1String("REAL")) return true;
    const esquema::Tabela* t = esquema::tabela(QStringLiteral("RelVendas"));
    if (!banco::executa(g::CaminhoBanco, QStringLiteral("DROP TABLE IF EXISTS local.RelVendas"), {}, erro)) return false;
    return banco::executa(local, esquema::sqlCria(*t), {}, erro);
}

Resultado monta(const Periodo& p, const Progresso& progresso)
{
    Resultado r;
    auto avisa = [&](int i, int n) {
        if (progresso) progresso(i, n);
    };
    if (!garanteRelVendas(&r.erro)) return r;
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, &r.erro)) return r;
    const QString tabela = tabelaRelVendas();

    // Dates compare as stored ("yyyy-mm-dd"); the day after the last bounds it, so a stored time
    // of day on the last day still counts.
    const QVariantList valores{p.inicial, p.final_.addDays(1)};
    const int linhas = banco::valor(g::CaminhoBanco, "SELECT COUNT(*) FROM main.MovProd WHERE DT_BASE >= ? AND DT_BASE < ?",
                                    valores, &r.erro).toInt();
    if (r.erro) return r;
    const int todas = banco::valor(g::CaminhoBanco, "SELECT COUNT(*) FROM main.MovProd", {}, &r.erro).toInt();
    if (r.erro) return r;

    // The journal is read before the write begins: other workstations' sales never wait for the sums.
    avisa(0, linhas);
    // Reading most of the journal, one pass over the table beats a look-up per row through the index.
    const QString plano = linhas * 4 > todas ? QStringLiteral("NOT INDEXED") : QString();
    SemGrupos semGrupos{db};
    (void)banco::executa(db, QStringLiteral("DROP TABLE IF EXISTS temp.RelVendasGrupos"));   // a leftover of a failed build
    if (!banco::executa(db, QString::fromLatin1(Grupos).arg(plano), valores, &r.erro)) return r;
    Passo s, e;
    if (!soma(db, &s, &e, &r.erro)) return r;
    avisa(linhas, linhas);

    // The table replaced in one transaction: a failure leaves the previous report.
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        r.erro = t.erro();
        return r;
    }
    const int antigas = banco::valor(g::CaminhoBanco, "SELECT COUNT(*) FROM " + tabela, {}, &r.erro).toInt();
    if (r.erro) return r;
    avisa(0, antigas);
    if (!banco::executa(db, "DELETE FROM " + tabela, {}, &r.erro)) return r;
    if (!banco::executa(db, QString::fromLatin1(Insere).arg(tabela), {}, &r.erro)) return r;
    if (!t.confirma()) {
        r.erro = t.erro();
        return r;
    }
    avisa(antigas, antigas);
    r.totais.custo = s.custo;
    r.totais.venda = s.venda;
    r.totais.lucro = s.venda - s.custo;
    r.totais.custoEntrada = e.custo;
    r.ok = true;
    return r;
}

} // namespace periodo
