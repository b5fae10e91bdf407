// The period reports over a shop's history (a million products, a million cash rows, 100,000
// bills): each list window opened on a month, up to its first screen drawn, beside raw SQLite
// running the same query and reading the same first screen.
#include "BaseLoja.h"
#include "Aplicacao.h"
#include "Cru.h"
#include "reports/FrmPeriodo.h"
#include "data/CursoresCompartilhados.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

using namespace bancada;

namespace {

constexpr int Duplicatas = 100'000;
constexpr int LinhasTela = 30;   // rows a list shows at once
const periodo::Periodo Mes{MesMedido, MesMedido.addMonths(1).addDays(-1)};

// The shop, with its bills over the history's ten months (half of them paid) and every
// product given an expiry date over three years: done once, kept by a reused installation.
Cru& loja()
{
    static std::unique_ptr<Cru> cru = [] {
        garanteAplicacao();
        abreLoja(QStringLiteral("CHEFE"));
        QSqlDatabase db;
        banco::abre(g::CaminhoBanco, &db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Duplicatas"));
        if (q.next() && q.value(0).toInt() == 0) {
            q.exec(QStringLiteral("BEGIN"));
            q.prepare(QStringLiteral("INSERT INTO Duplicatas (Descricao, Documento, Emissao, Vencimento, Valor, Situacao) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"));
            const QDate inicio = MesMedido.addMonths(-9);
            const qint64 dias = inicio.daysTo(MesMedido.addMonths(1));
            for (int i = 0; i < Duplicatas; ++i) {
                const QDate venc = inicio.addDays((qint64(i) * 7919) % dias);
                q.addBindValue(QStringLiteral("FORNECEDOR %1").arg(i % 500, 4, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
                q.addBindValue(venc.addDays(-30).toString(Qt::ISODate));
                q.addBindValue(venc.toString(Qt::ISODate));
                q.addBindValue(10.0 + i % 990);
                q.addBindValue(i % 2 ? QStringLiteral("PAGO") : QStringLiteral("ABERTO"));
                q.exec();
            }
            q.exec(QStringLiteral("UPDATE CadProdutos SET validade = date('2025-01-01', '+' || ((rowid * 7919) % 1096) || ' days')"));
            q.exec(QStringLiteral("COMMIT"));
        }
        auto c = std::make_unique<Cru>(g::CaminhoBanco, QString::fromLatin1(banco::CaminhoLocal));
        c->imprimeDurabilidade();
        return c;
    }();
    return *cru;
}

// The list the dialog's OK opens, up to its first screen drawn: every cell shown read and formatted.
void lista(benchmark::State& st, const relatorios::DefinicaoPeriodo& d)
{
    loja();
    {   // Qt's own first paint (fonts, style) is paid once per program, not per window.
        QTableView aquece;
        aquece.resize(100, 100);
        aquece.show();
        (void)aquece.grab();
    }
    int linhas = 0;
    for (auto _ : st) {
        relatorios::FrmListaPeriodo w(d.lista, Mes, d.consulta(Mes));
        w.resize(900, 700);
        w.show();
        const QImage tela = w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->grab().toImage();
        benchmark::DoNotOptimize(tela.constBits());
        linhas = w.Data1().RecordCount();
    }
    st.counters["linhas"] = linhas;
    compartilhados::liberaTodos();
}

// Raw: the same statement with the same bound dates, the first screen's rows and columns read;
// and the least a list that knows its count and positions must read: every row's key, in order.
void cru(benchmark::State& st, const relatorios::DefinicaoPeriodo& d, bool chaves)
{
    Cru& c = loja();
    const listas::Consulta k = d.consulta(Mes);
    QString texto = k.sql;
    if (chaves) texto.replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT rowid"));
    const QByteArray sql = texto.toUtf8();
    int linhas = 0;
    for (auto _ : st) {
        sqlite3_stmt* s = c.prepara(sql.constData());
        for (int i = 0; i < k.valores.size(); ++i) {
            const QVariant v = banco::paraBanco(k.valores[i]);
            if (v.typeId() == QMetaType::Int) sqlite3_bind_int(s, i + 1, v.toInt());
            else bancada::texto(s, i + 1, v.toString());
        }
        const int ncol = sqlite3_column_count(s);
        linhas = 0;
        for (; (chaves || linhas < LinhasTela) && sqlite3_step(s) == SQLITE_ROW; ++linhas)
            for (int j = 0; j < ncol; ++j) benchmark::DoNotOptimize(sqlite3_column_text(s, j));
        sqlite3_finalize(s);
    }
    st.counters["linhas"] = linhas;
}

void BM_ContasAPagarDoMes(benchmark::State& st) { lista(st, relatorios::contasAPagar()); }
void BM_ContasAPagarDoMes_SQLiteCru(benchmark::State& st) { cru(st, relatorios::contasAPagar(), false); }
void BM_ContasAPagarDoMes_SQLiteCruChaves(benchmark::State& st) { cru(st, relatorios::contasAPagar(), true); }
void BM_ContasAReceberDoMes(benchmark::State& st) { lista(st, relatorios::contasAReceber()); }
void BM_ContasAReceberDoMes_SQLiteCru(benchmark::State& st) { cru(st, relatorios::contasAReceber(), false); }
void BM_ContasAReceberDoMes_SQLiteCruChaves(benchmark::State& st) { cru(st, relatorios::contasAReceber(), true); }
void BM_ProdutosAVencerNoMes(benchmark::State& st) { lista(st, relatorios::produtosAVencer()); }
void BM_ProdutosAVencerNoMes_SQLiteCru(benchmark::State& st) { cru(st, relatorios::produtosAVencer(), false); }
void BM_ProdutosAVencerNoMes_SQLiteCruChaves(benchmark::State& st) { cru(st, relatorios::produtosAVencer(), true); }

// Target of each list: its first screen under 300 ms.
BENCHMARK(BM_ContasAPagarDoMes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContasAPagarDoMes_SQLiteCru)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContasAPagarDoMes_SQLiteCruChaves)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContasAReceberDoMes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContasAReceberDoMes_SQLiteCru)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContasAReceberDoMes_SQLiteCruChaves)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProdutosAVencerNoMes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProdutosAVencerNoMes_SQLiteCru)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProdutosAVencerNoMes_SQLiteCruChaves)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
