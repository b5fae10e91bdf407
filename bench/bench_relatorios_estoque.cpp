// The stock report over the million-product catalogue (the window opened until its list and
// totals are complete and its first screen painted, with the memory it grew by) and the receipt
// reprint's grid over the million-row cash journal (first screen), each beside raw SQLite doing
// the same reads on the same files.
#include "Aplicacao.h"
#include "BaseLoja.h"
#include "Cru.h"
#include "reports/FrmListaProd.h"
#include "reports/FrmReimprimir.h"
#include "shop/RelatorioEstoque.h"

#include <QListView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace bancada;

// The widgets' application, once per run; the shop built (or found) and the program pointed at it.
void prepara()
{
    static const bool pronta = [] {
        garanteAplicacao();   // the program's other cases may have made it already
        abreLoja(QStringLiteral("BANCADA"));
        // Qt's own first paint (font database, style) is paid once per program, not per window.
        QListView aquece;
        aquece.resize(100, 100);
        aquece.show();
        (void)aquece.grab();
        return true;
    }();
    (void)pronta;
}

Cru& cru()
{
    static Cru c(base().caminho, QString::fromLatin1(banco::CaminhoLocal));
    return c;
}

void BM_EstoqueJanelaCompleta(benchmark::State& st)
{
    prepara();
    double crescimento = 0;
    int linhas = 0;
    for (auto _ : st) {
        const long antes = rssKb();
        relatorios::FrmListaProd w;
        w.show();
        auto* lista = w.findChild<QListView*>(QStringLiteral("List2"));
        // The build runs on the window's first tick.
        while (lista->model()->rowCount() == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        (void)lista->grab();   // the first screen painted
        linhas = lista->model()->rowCount();
        crescimento = std::max(crescimento, double(rssKb() - antes) / 1024.0);
    }
    st.counters["linhas"] = linhas;
    st.counters["memoria_MB"] = crescimento;
    st.counters["meta_memoria_MB"] = 200;
    st.SetLabel(crescimento < 200 ? "meta: < 2 s, < 200 MB" : "ACIMA DA META de memoria (< 200 MB)");
}

// The read and the totals alone, without the window.
void BM_EstoqueLeitura(benchmark::State& st)
{
    prepara();
    for (auto _ : st) {
        estoque::Relatorio r;
        if (!estoque::le(estoque::Filtro::Todos, {}, &r)) st.SkipWithError("leitura falhou");
        benchmark::DoNotOptimize(r.totais().venda());
    }
}

// The same rows in the same order and the same three sums, in plain doubles.
void BM_EstoqueCru(benchmark::State& st)
{
    prepara();
    sqlite3_stmt* conta = cru().prepara("SELECT count(*) FROM main.CadProdutos");
    sqlite3_stmt* linhas = cru().prepara("SELECT Produto, QE, PV, CM FROM main.CadProdutos NOT INDEXED ORDER BY Produto");
    for (auto _ : st) {
        cru().executa("BEGIN");
        sqlite3_reset(conta);
        (void)sqlite3_step(conta);
        double q = 0, c = 0, v = 0;
        size_t bytes = 0;
        sqlite3_reset(linhas);
        while (sqlite3_step(linhas) == SQLITE_ROW) {
            bytes += size_t(sqlite3_column_bytes(linhas, 0));
            const double qe = sqlite3_column_double(linhas, 1);
            if (qe > 0) {
                q = std::round((q + qe) * 1000) / 1000;
                v = std::round((v + qe * sqlite3_column_double(linhas, 2)) * 100) / 100;
                c = std::round((c + qe * sqlite3_column_double(linhas, 3)) * 100) / 100;
            }
        }
        cru().executa("COMMIT");
        benchmark::DoNotOptimize(q + c + v + double(bytes));
    }
    sqlite3_finalize(conta);
    sqlite3_finalize(linhas);
}

void BM_ReimprimirPrimeiraTela(benchmark::State& st)
{
    prepara();
    for (auto _ : st) {
        relatorios::FrmReimprimir w;
        w.show();
        auto* grade = w.findChild<QTableView*>(QStringLiteral("GridImprimir"));
        (void)grade->grab();   // the last sales on screen, every cell read and formatted
        benchmark::DoNotOptimize(grade->currentIndex().row());
    }
    st.SetLabel("meta: < 300 ms");
}

// What that screen needs: the journal's count and its last screen of rows by sale number.
void BM_ReimprimirCru(benchmark::State& st)
{
    prepara();
    sqlite3_stmt* conta = cru().prepara("SELECT count(*) FROM main.MovCaixa");
    sqlite3_stmt* tela = cru().prepara("SELECT Data, NumVenda, Valor FROM main.MovCaixa ORDER BY NumVenda DESC LIMIT 30");
    for (auto _ : st) {
        cru().executa("BEGIN");
        sqlite3_reset(conta);
        (void)sqlite3_step(conta);
        sqlite3_reset(tela);
        double soma = 0;
        while (sqlite3_step(tela) == SQLITE_ROW) soma += sqlite3_column_double(tela, 2);
        cru().executa("COMMIT");
        benchmark::DoNotOptimize(soma);
    }
    sqlite3_finalize(conta);
    sqlite3_finalize(tela);
}

BENCHMARK(BM_EstoqueJanelaCompleta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EstoqueLeitura)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EstoqueCru)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReimprimirPrimeiraTela)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReimprimirCru)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
