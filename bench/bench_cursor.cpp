// The product cursor at its largest: a million products, refreshed in name order, then
// looked up by code as the sales screen does for every item.
#include "BaseProdutos.h"
#include "data/Criterios.h"
#include "data/Cursor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

namespace {

using namespace bancada;

// The cursor comes back unopened; the caller has to call Refresh before any find or field read.
std::unique_ptr<Cursor> novoCursor()
{
    auto c = std::make_unique<Cursor>();
    c->DatabaseName = base().caminho;
    c->RecordSource = QStringLiteral("SELECT * FROM CadProdutos ORDER BY Produto");
    return c;
}

void BM_RefreshPorProduto(benchmark::State& st)
{
    // Fills the catalogue, if it is not there yet, before the timed loop starts.
    base();
    for (auto _ : st) {
        // A new cursor per pass keeps one refresh from profiting from the last; its construction
        // and destruction are counted too.
        auto c = novoCursor();
        if (!c->Refresh()) st.SkipWithError("refresh falhou");
        benchmark::DoNotOptimize(c->RecordCount());
    }
}

// The first find after a refresh also builds the rowid -> position map.
void BM_PrimeiroFindFirstAposRefresh(benchmark::State& st)
{
    base();
    int i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto c = novoCursor();
        if (!c->Refresh()) st.SkipWithError("refresh falhou");
        // Spreads the lookups over the catalogue instead of taking neighbours: with a million
        // products the passes ask for 0, 104,729, 209,458 and so on.
        const QString cod = codigoDe((i++ * 104729) % Produtos);
        st.ResumeTiming();
        if (!c->FindFirst(QStringLiteral("Codigo = ?"), {cod}) || c->NoMatch()) st.SkipWithError("sem achar");
        // Freeing a cursor of this size is kept out of the find's time.
        st.PauseTiming();
        c.reset();
        st.ResumeTiming();
    }
}

void BM_FindFirstPorCodigo(benchmark::State& st)
{
    base();
    auto c = novoCursor();
    // This untimed find pays for building the position map, so the loop measures only the lookups
    // that follow it.
    if (!c->Refresh() || !c->FindFirst(QStringLiteral("Codigo = ?"), {codigoDe(0)})) st.SkipWithError("sem achar");
    // A fixed seed gives the same sequence of codes in every run, which keeps results comparable.
    std::mt19937 rnd(7);
    for (auto _ : st) {
        const QString cod = codigoDe(int(rnd() % Produtos));
        if (!c->FindFirst(QStringLiteral("Codigo = ?"), {cod})) st.SkipWithError("sem achar");
        benchmark::DoNotOptimize(c->campo(QStringLiteral("PV")));
    }
}

void BM_MemoriaDoCursor(benchmark::State& st)
{
    base();
    for (auto _ : st) {
        const long antes = rssKb();
        auto c = novoCursor();
        // The find is there for its side effect: it builds the position map, so the growth
        // measured includes it as well as the refreshed keys.
        if (!c->Refresh() || !c->FindFirst(QStringLiteral("Codigo = ?"), {codigoDe(12345)})) st.SkipWithError("sem achar");
        const long depois = rssKb();
        // The difference is in kilobytes, so 51,200 shows as 50 MB. The cursor is still alive when
        // the second reading is taken.
        st.counters["RSS_MB"] = double(depois - antes) / 1024.0;
        benchmark::DoNotOptimize(c->campo(QStringLiteral("Produto")));
    }
}

// The product picker walking every product that begins with what was typed: "ARROZ 00" is
// one product in a hundred (about 10,000). The first find reads the matches; each FindNext
// takes the next one after checking it again.
struct Caminhada {
    int achados = 0;
    double segundos = 0;
};

Caminhada caminha(Cursor& c)
{
    const banco::Criterio k = banco::comecaCom(QStringLiteral("Produto"), QStringLiteral("arroz 00"));
    Caminhada r;
    const auto t0 = std::chrono::steady_clock::now();
    // The loop ends on the first false, whether the matches ran out or a search failed, so the
    // count alone cannot tell them apart.
    for (bool ok = c.FindFirst(k.texto, k.valores); ok; ok = c.FindNext(k.texto, k.valores)) ++r.achados;
    r.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

void BM_FindNextDezMilAchados(benchmark::State& st)
{
    base();
    for (auto _ : st) {
        st.PauseTiming();
        auto c = novoCursor();
        if (!c->Refresh()) st.SkipWithError("refresh falhou");
        st.ResumeTiming();
        const Caminhada r = caminha(*c);
        st.counters["achados"] = r.achados;
        // Separates a failed search from a walk that simply reached its end.
        if (c->erro()) st.SkipWithError("busca falhou");
    }
}

BENCHMARK(BM_RefreshPorProduto)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrimeiroFindFirstAposRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindFirstPorCodigo)->Unit(benchmark::kMicrosecond);
// One pass only: a second could reuse memory freed by the first and show too little growth.
BENCHMARK(BM_MemoriaDoCursor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FindNextDezMilAchados)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto t0 = std::chrono::steady_clock::now();
    // Filling here, timed on its own, keeps the cost out of whichever benchmark would have called
    // base() first.
    base();
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("Preenchimento de %d produtos: %.1f s\n", Produtos,
                std::chrono::duration<double>(t1 - t0).count());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    {
        // Walks once more outside the library to print the figure against its target, even when a
        // filter skipped the benchmark. The block destroys the cursor before the connections are
        // closed.
        auto c = novoCursor();
        if (c->Refresh()) {
            const Caminhada r = caminha(*c);
            std::printf("FindNext por %d achados em %d produtos: %.3f s (meta: menos de 1 s)%s\n", r.achados, Produtos,
                        r.segundos, r.segundos < 1.0 ? "" : "  ACIMA DA META");
        }
    }
    banco::fechaTodos();
    return 0;
}
