// The table map's paint: the 150 tables' first rows in one read and the buttons repainted from
// them, with every table's bill 20 items long; beside raw SQLite running the same read on the
// same file. Target: the read and repaint under 50 ms.
#include "Aplicacao.h"
#include "BaseProdutos.h"
#include "Cru.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"
#include "sales/FrmControleMesas.h"
#include "shop/Mesas.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int ItensPorMesa = 20;

// A fresh installation whose 150 tables each hold a bill of 20 items.
struct Restaurante {
    QTemporaryDir dir;
    Restaurante()
    {
        bancada::garanteAplicacao();
        caminhos::defineRaiz(dir.path());
        bancada::criaBancos();
        g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);
        QSqlDatabase db;
        banco::abre(g::CaminhoBanco, &db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        for (int n = 1; n <= mesas::Quantidade; ++n) {
            q.prepare(QStringLiteral("INSERT INTO %1 (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) VALUES (?, ?, 1, 12.5, 6, 12.5, 0, 'FF')")
                          .arg(vendas::tabelaDe(mesas::vendaDa(n))));
            for (int i = 0; i < ItensPorMesa; ++i) {
                q.addBindValue(QStringLiteral("%1").arg(1000 + i, 6, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("PRATO %1 DA CASA").arg(i));
                q.exec();
            }
        }
        q.exec(QStringLiteral("COMMIT"));
    }
};

Restaurante& restaurante()
{
    static Restaurante r;
    return r;
}

// What leMesas runs, written out again for the raw engine: one statement over every table.
QByteArray sqlMesas()
{
    QByteArray s;
    for (int n = 1; n <= mesas::Quantidade; ++n) {
        if (n > 1) s += " UNION ALL ";
        s += QStringLiteral("SELECT %1, * FROM (SELECT Situacao, Produto FROM main.\"%2\" ORDER BY rowid LIMIT 1)").arg(n).arg(mesas::tabela(n)).toUtf8();
    }
    return s;
}

void meta(benchmark::State& st) { st.counters["meta_ms"] = 50; }

void BM_LeMesas(benchmark::State& st)
{
    restaurante();
    for (auto _ : st) {
        QVector<mesas::Mesa> ms;
        if (!mesas::leMesas(&ms)) st.SkipWithError("leMesas falhou");
        benchmark::DoNotOptimize(ms.data());
    }
    meta(st);
}
BENCHMARK(BM_LeMesas)->Unit(benchmark::kMillisecond);

void BM_LeMesasCru(benchmark::State& st)
{
    restaurante();
    bancada::Cru cru(QString::fromLatin1(banco::CaminhoPrincipal), QString::fromLatin1(banco::CaminhoLocal));
    const QByteArray sql = sqlMesas();
    for (auto _ : st) {
        sqlite3_stmt* s = cru.prepara(sql.constData());
        int linhas = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
            ++linhas;
        }
        sqlite3_finalize(s);
        if (linhas != mesas::Quantidade) st.SkipWithError("linhas a menos");
    }
}
BENCHMARK(BM_LeMesasCru)->Unit(benchmark::kMillisecond);

// The map open on the screen: read, every button brought to its state and painted. Every
// button changes (a map still showing the tables free), then none changes (the next paint).
void pintaMapa(benchmark::State& st, bool todasMudam)
{
    restaurante();
    std::unique_ptr<vendas::FrmControleMesas> mapa;
    auto novo = [&] {
        mapa = std::make_unique<vendas::FrmControleMesas>();
        mapa->show();
        QApplication::processEvents();
    };
    novo();
    if (!todasMudam) mapa->MesaEmUso();
    for (auto _ : st) {
        if (todasMudam) {
            st.PauseTiming();
            novo();
            st.ResumeTiming();
        }
        if (!mapa->MesaEmUso()) st.SkipWithError("MesaEmUso falhou");
        mapa->repaint();
    }
    meta(st);
}
void BM_LeEPintaMapaTodasMudam(benchmark::State& st) { pintaMapa(st, true); }
void BM_LeEPintaMapaNenhumaMuda(benchmark::State& st) { pintaMapa(st, false); }
BENCHMARK(BM_LeEPintaMapaTodasMudam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeEPintaMapaNenhumaMuda)->Unit(benchmark::kMillisecond);

} // namespace
