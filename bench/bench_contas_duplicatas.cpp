// The bills register opened on 100,000 bills beside the same window opened on none, and raw
// SQLite reading the same ordered set (its first screen and every key in order), on an
// installation of its own. Target: within 300 ms of opening it empty.
#include "Aplicacao.h"
#include "BaseProdutos.h"
#include "Cru.h"
#include "accounts/FrmDuplicatas.h"
#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

using namespace bancada;

namespace {

constexpr int Contas = 100'000;
constexpr int LinhasTela = 30;
constexpr int Rodadas = 5;

// An installation of this case's own, the root and connections of the run put back afterwards.
class Instalacao {
public:
    Instalacao() : antes_(caminhos::raiz()), bancoAntes_(g::CaminhoBanco)
    {
        compartilhados::liberaTodos();
        banco::fechaTodos();
        caminhos::defineRaiz(dir_.path());
        criaBancos();
        g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);
    }
    ~Instalacao()
    {
        compartilhados::liberaTodos();
        banco::fechaTodos();
        caminhos::defineRaiz(antes_);
        g::CaminhoBanco = bancoAntes_;
    }

private:
    QTemporaryDir dir_;
    QString antes_, bancoAntes_;
};

void poeContas()
{
    QSqlDatabase db;
    banco::abre(g::CaminhoBanco, &db);
    QSqlQuery q(db);
    q.exec(QStringLiteral("BEGIN"));
    q.prepare(QStringLiteral("INSERT INTO Duplicatas (Descricao, Documento, Emissao, Vencimento, Pagamento, Juros, Desconto, "
                             "Valor, Situacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inicio(2024, 1, 1);
    const QVariant nada(QMetaType::fromType<QString>());
    for (int i = 0; i < Contas; ++i) {
        const bool paga = i % 3 == 0;
        // Issue dates in no order of insertion: the window's sort does the work.
        const QDate emissao = inicio.addDays((qint64(i) * 7919) % 1000);
        q.addBindValue(QStringLiteral("FORNECEDOR %1").arg((i * 31) % 5000, 5, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("%1").arg(i % 1000000, 6, 10, QLatin1Char('0')));
        q.addBindValue(emissao.toString(Qt::ISODate));
        q.addBindValue(emissao.addDays(30).toString(Qt::ISODate));
        q.addBindValue(paga ? QVariant(emissao.addDays(28).toString(Qt::ISODate)) : nada);
        q.addBindValue(paga ? QVariant(1.5) : QVariant());
        q.addBindValue(paga ? QVariant(0.5) : QVariant());
        q.addBindValue(100.0 + i % 900);
        q.addBindValue(paga ? QStringLiteral("PAGO") : QStringLiteral("ABERTO"));
        q.exec();
    }
    q.exec(QStringLiteral("COMMIT"));
}

// The register as the main window opens it, until its grid's first screen is drawn.
double abreRegistro(int* linhas)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto w = std::make_unique<contas::FrmDuplicatas>();
    w->show();
    auto* grade = w->findChild<QTableView*>(QStringLiteral("DataGrid1"));
    const QImage tela = grade->grab().toImage();   // every cell shown has been read and formatted
    const auto t1 = std::chrono::steady_clock::now();
    *linhas = grade->model()->rowCount();
    (void)tela;
    return ms(t0, t1);
}

struct Cru2 {
    double tela = 0, chaves = 0;
};
Cru2 leCru(Cru& cru)
{
    // What the window reads: every key of the ordered set, then the rows of its last screen,
    // where it opens.
    Cru2 r;
    const auto c0 = std::chrono::steady_clock::now();
    sqlite3_stmt* st = cru.prepara("SELECT rowid FROM Duplicatas ORDER BY Emissao, rowid");
    std::vector<sqlite3_int64> chaves;
    while (sqlite3_step(st) == SQLITE_ROW) chaves.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    const auto c1 = std::chrono::steady_clock::now();
    st = cru.prepara("SELECT * FROM Duplicatas WHERE rowid = ?");
    const int ncol = sqlite3_column_count(st);
    for (size_t i = chaves.size() > LinhasTela ? chaves.size() - LinhasTela : 0; i < chaves.size(); ++i) {
        sqlite3_bind_int64(st, 1, chaves[i]);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int k = 0; k < ncol; ++k) (void)sqlite3_column_text(st, k);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const auto c2 = std::chrono::steady_clock::now();
    r.chaves = ms(c0, c1);
    r.tela = ms(c1, c2);
    return r;
}

void BM_RegistroDeDuplicatas(benchmark::State& state)
{
    garanteAplicacao();
    Instalacao inst;
    {   // Qt's own first paint (fonts, style) is paid once per program, not per window.
        QTableView aquece;
        aquece.resize(100, 100);
        aquece.show();
        (void)aquece.grab();
    }
    double vazio = 0, cheio = 0, cruTela = 0, cruChaves = 0;
    int linhasVazio = 0, linhasCheio = 0;
    for (auto _ : state) {
        std::vector<double> v, c, t, k;
        for (int i = 0; i < Rodadas; ++i) v.push_back(abreRegistro(&linhasVazio));
        state.PauseTiming();
        poeContas();
        state.ResumeTiming();
        Cru cru(g::CaminhoBanco, QString::fromLatin1(banco::CaminhoLocal));
        for (int i = 0; i < Rodadas; ++i) {
            c.push_back(abreRegistro(&linhasCheio));
            const Cru2 r = leCru(cru);
            t.push_back(r.tela);
            k.push_back(r.chaves);
        }
        vazio = mediana(v);
        cheio = mediana(c);
        cruTela = mediana(t);
        cruChaves = mediana(k);
    }
    const double diferenca = cheio - vazio;
    std::printf("Contas a pagar (%d contas; mediana de %d aberturas):\n", linhasCheio, Rodadas);
    std::printf("  %-46s %9.1f ms (%d contas)\n", "abrir vazio até a primeira tela", vazio, linhasVazio);
    std::printf("  %-46s %9.1f ms | SQLite cru %8.1f ms (todas as chaves em ordem) + %5.1f ms (última tela)\n",
                "abrir com as contas até a primeira tela", cheio, cruChaves, cruTela);
    std::printf("  %-46s %9.1f ms | razão sobre o cru %5.2fx | meta: até 300 ms%s\n", "diferença", diferenca,
                cruTela + cruChaves > 0 ? cheio / (cruTela + cruChaves) : 0.0, meta(diferenca <= 300.0));
    state.counters["vazio_ms"] = vazio;
    state.counters["cheio_ms"] = cheio;
    state.counters["cru_ms"] = cruTela + cruChaves;
}

} // namespace

BENCHMARK(BM_RegistroDeDuplicatas)->Unit(benchmark::kMillisecond)->Iterations(1);
