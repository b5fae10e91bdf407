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

// The journal rows of the period and kind, with every amount as a whole number: quantity and
// value in ten-thousandths, cost as PC x Quantid exact (PC and Quantid to four decimals each).
// An empty PC, Quantid or Valor stays empty and adds nothing.
const char* const LinhasDoPeriodo =
    "WITH p AS (SELECT rowid AS id, NumVenda, Codigo, Produto, Tipo,"
    " CAST(ROUND(Quantid * 10000) AS INTEGER) AS q4,"
    " CAST(ROUND(Valor * 10000) AS INTEGER) AS v4,"
    " CAST(ROUND(PC * 10000) AS INTEGER) * CAST(ROUND(Quantid * 10000) AS INTEGER) AS c8"
    " FROM main.MovProd WHERE DT_BASE >= ? AND DT_BASE < ? AND Tipo = ?),"
    // Half away from zero: to four decimals as the money type multiplies, then to the cent.
    " r AS (SELECT id, NumVenda, Codigo, Produto, Tipo, q4,"
    " CASE WHEN v4 >= 0 THEN (v4 + 50) / 100 ELSE (v4 - 50) / 100 END AS vc,"
    " CASE WHEN c4 >= 0 THEN (c4 + 50) / 100 ELSE (c4 - 50) / 100 END AS cc"
    " FROM (SELECT *, CASE WHEN c8 >= 0 THEN (c8 + 5000) / 10000 ELSE (c8 - 5000) / 10000 END AS c4 FROM p))";

QString totaisSql()
{
    return QString::fromLatin1(LinhasDoPeriodo)
           + QStringLiteral(" SELECT COUNT(*), IFNULL(SUM(cc), 0), IFNULL(SUM(vc), 0) FROM r");
}

QString insereSql(const QString& tabela)
{
    return QString::fromLatin1(LinhasDoPeriodo)
           + QStringLiteral(" INSERT INTO %1 (Codigo, Produto, Qde, Valor, Tipo)"
                            " SELECT Codigo, Produto, q / 10000.0, v / 100.0, Tipo FROM ("
                            "  SELECT NumVenda, id, Codigo, Produto, Tipo,"
                            "   ROW_NUMBER() OVER (PARTITION BY Codigo ORDER BY NumVenda, id) AS n,"
                            "   SUM(q4) OVER (PARTITION BY Codigo) AS q,"
                            "   SUM(vc) OVER (PARTITION BY Codigo) AS v"
                            "  FROM r)"
                            " WHERE n = 1 ORDER BY NumVenda, id")
                 .arg(tabela);
}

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

bool passa(QSqlDatabase& db, const QVariantList& valores, Passo* r, Erro* erro)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(totaisSql())) return *erro = erroDe(q), false;
    for (const QVariant& v : valores) q.addBindValue(banco::paraBanco(v));
    if (!q.exec() || !q.next()) return *erro = erroDe(q), false;
    r->linhas = q.value(0).toInt();
    r->custo = Currency::fromRaw(q.value(1).toLongLong() * 100);
    r->venda = Currency::fromRaw(q.value(2).toLongLong() * 100);
    return true;
}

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

    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        r.erro = t.erro();
        return r;
    }
    const int antigas = banco::valor(g::CaminhoBanco, "SELECT COUNT(*) FROM " + tabela, {}, &r.erro).toInt();
    if (r.erro) return r;
    avisa(0, antigas);
    if (!banco::executa(db, "DELETE FROM " + tabela, {}, &r.erro)) return r;
    avisa(antigas, antigas);

    // Dates compare as stored ("yyyy-mm-dd"); the day after the last bounds it, so a stored time
    // of day on the last day still counts.
    const QDate depois = p.final_.addDays(1);
    Passo s, e;
    for (const char* tipo : {Saida, Entrada}) {
        const QVariantList valores{p.inicial, depois, QString::fromLatin1(tipo)};
        Passo& passo = QLatin1String(tipo) == QLatin1String(Saida) ? s : e;
        if (!passa(db, valores, &passo, &r.erro)) return r;
        avisa(0, passo.linhas);
        if (passo.linhas > 0 && !banco::executa(db, insereSql(tabela), valores, &r.erro)) return r;
        avisa(passo.linhas, passo.linhas);
    }
    if (!t.confirma()) {
        r.erro = t.erro();
        return r;
    }
    r.totais.custo = s.custo;
    r.totais.venda = s.venda;
    r.totais.lucro = s.venda - s.custo;
    r.totais.custoEntrada = e.custo;
    r.ok = true;
    return r;
}

} // namespace periodo
