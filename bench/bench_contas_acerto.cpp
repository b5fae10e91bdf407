// The settlement of credit sales over a million-row cash journal and 10,000 clients: the
// settlement window's first screen on a client with 500 credit rows (target under 100 ms) and
// the closing of a settlement of 50 rows (target within 3x raw SQLite), each beside raw SQLite
// doing the same reads and writes on the same file with the same durability.
#include "Aplicacao.h"
#include "BaseProdutos.h"
#include "Cru.h"
#include "accounts/FrmFiltraConta.h"
#include "shop/Acerto.h"
#include "shop/CursorClientes.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"
#include "platform/Mensagens.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace bancada;

namespace {

// The ranges below split this total: rows 0 to 499 go to client 00001, rows 500 to 20,499 to the
// settlement clients, and the rest to a mix that never touches either group.
constexpr int Linhas = 1'000'000;
constexpr int Clientes = 10'000;
constexpr int LinhasDoCliente = 500;     // client 00001
constexpr int LinhasDoAcerto = 50;       // clients 00002 to 00401, marked and open
// Twice what one closing case uses: the program takes the first 200 clients and raw SQLite the
// other 200, because a closed client has no marked rows left to close again.
constexpr int ClientesDeAcerto = 400;

// Pads to five digits, so 1 gives "00001" and 10000 stays "10000". The text must match CadClientes
// and CodCli exactly, since lookups compare it as text.
QString codigo(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

// The installation, built once; each case points the program at it (another case of this
// program may have pointed it elsewhere).
struct Base {
    QTemporaryDir dir;
    QString raiz;
    Base()
    {
        // The temporary folder is only the default. A root named in the variable outlives the run,
        // so the million rows are filled once and reused.
        raiz = qEnvironmentVariable("TALVO_BANCADA_RAIZ_CONTAS", dir.path());
        caminhos::defineRaiz(raiz);
        const QString principal = QString::fromLatin1(banco::CaminhoPrincipal);
        // Only the file's existence is checked, so after changing the constants above a kept root
        // has to be deleted for the new figures to take effect.
        if (QFile::exists(caminhos::local(principal))) return;
        criaBancos();
        Cru cru(principal, QString::fromLatin1(banco::CaminhoLocal));
        // One transaction holds both fills; otherwise SQLite would commit every insert on its own.
        cru.executa("BEGIN");
        sqlite3_stmt* c = cru.prepara("INSERT INTO CadClientes (Codigo, Nome, Telefone) VALUES (?, ?, ?)");
        for (int i = 1; i <= Clientes; ++i) {
            const QByteArray k = codigo(i).toUtf8(), n = QStringLiteral("CLIENTE %1").arg(i).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, because k and n die at the end of each
            // pass while a binding survives sqlite3_reset. The literal below can stay
            // SQLITE_STATIC.
            sqlite3_bind_text(c, 1, k.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(c, 2, n.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(c, 3, "33334444", -1, SQLITE_STATIC);
            sqlite3_step(c);
            sqlite3_reset(c);
        }
        sqlite3_finalize(c);
        sqlite3_stmt* m = cru.prepara(
            "INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, Situacao, Documento, "
            "Verifica) VALUES (?, ?, '10:00:00', ?, ?, ?, ?, '01', ?, ?, ?, ?)");
        const QDate inicio(2026, 1, 1);
        for (int i = 0; i < Linhas; ++i) {
            // The first rows are the measured clients'; the rest a shop's mix of sales.
            int cliente = 0;
            bool credito = false, marcada = false;
            if (i < LinhasDoCliente) {
                cliente = 1;
                credito = true;
            } else if (i < LinhasDoCliente + LinhasDoAcerto * ClientesDeAcerto) {
                // Fifty consecutive rows per client: i = 500 to 549 give client 2, i = 550 starts
                // client 3, and i = 20,499 gives 2 + 19,999 / 50 = 401.
                cliente = 2 + (i - LinhasDoCliente) / LinhasDoAcerto;
                credito = marcada = true;
            } else {
                credito = i % 4 == 3;
                // The modulus is 9,599, so credit rows fall on clients 402 to 10,000 and leave the
                // measured ones at their exact row counts. For i = 20,503 the client is 402 +
                // 1,305 = 1,707. Cash rows get 0, written as "00000", which no client has.
                cliente = credito ? 2 + ClientesDeAcerto + i % (Clientes - 1 - ClientesDeAcerto) : 0;
            }
            // Dates cycle through 300 days, so client 00001's 500 rows use 200 of the dates twice
            // and reading them in order needs a second key.
            const QByteArray data = inicio.addDays(i % 300).toString(Qt::ISODate).toUtf8();
            const QByteArray k = codigo(cliente).toUtf8();
            sqlite3_bind_int(m, 1, i + 1);
            sqlite3_bind_text(m, 2, data.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m, 3, credito ? "Venda A Prazo Promissoria" : "Venda A Vista Dinheiro", -1, SQLITE_STATIC);
            sqlite3_bind_text(m, 4, credito ? "A Prazo" : "A vista", -1, SQLITE_STATIC);
            sqlite3_bind_text(m, 5, credito ? "Promissoria" : "Dinheiro", -1, SQLITE_STATIC);
            // Each settlement block starts at a multiple of 50, so its amounts run from 5 to 54
            // and every settlement client has 1,475 marked.
            sqlite3_bind_double(m, 6, 5.0 + i % 50);
            sqlite3_bind_text(m, 7, k.constData(), -1, SQLITE_TRANSIENT);
            if (credito) {
                sqlite3_bind_text(m, 8, "EM ABERTO", -1, SQLITE_STATIC);
                sqlite3_bind_text(m, 9, "CLIENTE", -1, SQLITE_STATIC);
            } else {
                // The nulls must be bound explicitly: bindings survive the reset, and a cash row
                // would otherwise inherit the previous credit row's values.
                sqlite3_bind_null(m, 8);
                sqlite3_bind_null(m, 9);
            }
            if (marcada) sqlite3_bind_text(m, 10, "x", -1, SQLITE_STATIC);
            else sqlite3_bind_null(m, 10);
            sqlite3_step(m);
            sqlite3_reset(m);
        }
        sqlite3_finalize(m);
        cru.executa("COMMIT");
        // Gathers statistics on the full tables, so the planner weighs indexes by the real row
        // counts.
        cru.executa("ANALYZE");
    }
};

Base& base()
{
    // Built on the first call and kept until the program exits, so all four cases share one set of
    // files, including the changes the closings make.
    static Base b;
    return b;
}

// Callers run base() first, so a build that is still due happens before the connections are closed
// here. The shared client cursor is released before its connection goes, and only then are the
// root and the database path switched.
void aponta()
{
    frmCadClientes::dtaCadCli().libera();
    banco::fechaTodos();
    caminhos::defineRaiz(base().raiz);
    g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);
}

// They stay 0 until the program's case has run; a raw case run alone through a filter then leaves
// its ratio out.
double g_janela = 0, g_fecha = 0;   // the program's figures, for the raw cases' ratios

void AcertoAbreJanela500(benchmark::State& s)
{
    garanteAplicacao();
    base();
    aponta();
    Cursor& cli = frmCadClientes::dtaCadCli().cursor();
    // The window takes no argument: it shows the client on which this shared cursor stands. The
    // find has to follow aponta(), which releases the cursor.
    if (!cli.FindFirst(QStringLiteral("Codigo = ?"), {codigo(1)})) std::abort();
    std::vector<double> t;
    for (auto _ : s) {
        const auto a = std::chrono::steady_clock::now();
        // Built inside the timed span, but destroyed at the end of the pass, after the clock was
        // read, so the median leaves out the teardown.
        contas::FrmFiltraConta w;
        w.show();
        // Delivers the pending show and paint events, without which the first screen would fall
        // outside the measurement.
        QApplication::processEvents();
        auto* g = w.findChild<QTableView*>(QStringLiteral("DataGrid1"));
        // A wrong row count would mean another client or an incomplete read, and the time would
        // say nothing about 500 rows.
        if (!g || g->model()->rowCount() != LinhasDoCliente) std::abort();
        t.push_back(ms(a, std::chrono::steady_clock::now()));
    }
    g_janela = mediana(t);
    s.counters["mediana_ms"] = g_janela;
    s.SetLabel(g_janela < 100 ? "meta < 100 ms" : "meta < 100 ms  ACIMA DA META");
}

void AcertoAbreJanela500Cru(benchmark::State& s)
{
    base();
    aponta();
    Cru cru(QString::fromLatin1(banco::CaminhoPrincipal), QString::fromLatin1(banco::CaminhoLocal));
    sqlite3_stmt* q = cru.prepara("SELECT * FROM MovCaixa WHERE TipPagam = ? AND CodCli = ? ORDER BY Data, rowid");
    std::vector<double> t;
    for (auto _ : s) {
        const auto a = std::chrono::steady_clock::now();
        sqlite3_bind_text(q, 1, "Promissoria", -1, SQLITE_STATIC);
        sqlite3_bind_text(q, 2, "00001", -1, SQLITE_STATIC);
        int n = 0;
        double pago = 0, aberto = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            ++n;
            // Column numbers count from zero in the table's own order, because the query selects
            // *; reordering MovCaixa's columns would shift them.
            const double v = sqlite3_column_double(q, 6);
            // A NULL column comes back as a null pointer, hence the test before strcmp; such a row
            // counts as open.
            const unsigned char* sit = sqlite3_column_text(q, 9);
            (sit && std::strcmp(reinterpret_cast<const char*>(sit), "PAGO") == 0 ? pago : aberto) += v;
        }
        // SQLite rejects new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(q);
        benchmark::DoNotOptimize(pago + aberto);
        if (n != LinhasDoCliente) std::abort();
        t.push_back(ms(a, std::chrono::steady_clock::now()));
    }
    sqlite3_finalize(q);
    const double m = mediana(t);
    s.counters["mediana_ms"] = m;
    if (m > 0 && g_janela > 0) s.counters["programa_sobre_cru"] = g_janela / m;
}

void AcertoFecha50(benchmark::State& s)
{
    base();
    aponta();
    int cliente = 2;
    std::vector<double> t;
    for (auto _ : s) {
        s.PauseTiming();
        acerto::Recebimento r;
        // Each pass closes a fresh client, 00002 to 00201 over the 200 iterations.
        r.codigo = codigo(cliente++);
        r.nome = QStringLiteral("CLIENTE");
        QVector<acerto::Conta> contas;
        // Reading and counting the accounts stays outside the clock, which covers only
        // acerto::fecha.
        if (!acerto::leContas(r.codigo, &contas)) std::abort();
        r.contagem = acerto::conta(contas);
        if (r.contagem.contas.size() != LinhasDoAcerto) std::abort();
        r.recebido = r.contagem.soma - Currency::fromInt(10);   // a remainder too
        r.desconto = Currency::fromInt(1);
        r.cdOper = QStringLiteral("01");
        r.quando = QDateTime::currentDateTime();
        s.ResumeTiming();
        const auto a = std::chrono::steady_clock::now();
        const acerto::Fechamento f = acerto::fecha(r);
        t.push_back(ms(a, std::chrono::steady_clock::now()));
        if (!f) {
            std::fprintf(stderr, "%s\n", qPrintable(f.erro.descricao));
            std::abort();
        }
    }
    g_fecha = mediana(t);
    s.counters["mediana_ms"] = g_fecha;
}

// The same reads and writes: each row looked at by identity and updated, two numbers taken as
// the highest plus one, two rows added, in one transaction.
void AcertoFecha50Cru(benchmark::State& s)
{
    base();
    aponta();
    Cru cru(QString::fromLatin1(banco::CaminhoPrincipal), QString::fromLatin1(banco::CaminhoLocal));
    // Collects the rows before the clock starts, as the program's case does with leContas.
    sqlite3_stmt* ids = cru.prepara("SELECT rowid, Valor FROM MovCaixa WHERE TipPagam = 'Promissoria' AND CodCli = ? AND "
                                    "Verifica = 'x' AND Situacao = 'EM ABERTO' ORDER BY Data, rowid");
    sqlite3_stmt* le = cru.prepara("SELECT Situacao, Valor, CodCli FROM MovCaixa WHERE rowid = ?");
    sqlite3_stmt* paga = cru.prepara("UPDATE MovCaixa SET Verifica = '', Valor = ?, CD_OPER = '01', Situacao = 'PAGO' WHERE rowid = ?");
    // Run again for each added row, it sees the one just inserted on this connection: with
    // 1,000,000 as the highest, the two rows get 1,000,001 and 1,000,002.
    sqlite3_stmt* num = cru.prepara("SELECT coalesce(max(NumVenda), 0) + 1 FROM MovCaixa");
    sqlite3_stmt* ins = cru.prepara("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, CD_OPER, tipVenda, tipPagam, Valor, CodCli, "
                                    "Situacao, Documento) VALUES (?, '2026-12-01', '10:00:00', ?, '01', ?, ?, ?, ?, ?, ?)");
    // Starts at 00202, just past the program's half, and ends at 00401.
    int cliente = 2 + ClientesDeAcerto / 2;
    std::vector<double> t;
    for (auto _ : s) {
        s.PauseTiming();
        const QByteArray k = codigo(cliente++).toUtf8();
        std::vector<std::pair<sqlite3_int64, double>> linhas;
        sqlite3_bind_text(ids, 1, k.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(ids) == SQLITE_ROW) linhas.emplace_back(sqlite3_column_int64(ids, 0), sqlite3_column_double(ids, 1));
        sqlite3_reset(ids);
        if (int(linhas.size()) != LinhasDoAcerto) std::abort();
        s.ResumeTiming();
        const auto a = std::chrono::steady_clock::now();
        // Takes the write lock at once, so no other connection can write between reading the
        // highest number and inserting it.
        cru.executa("BEGIN IMMEDIATE");
        for (const auto& [id, valor] : linhas) {
            sqlite3_bind_int64(le, 1, id);
            if (sqlite3_step(le) != SQLITE_ROW) std::abort();
            benchmark::DoNotOptimize(sqlite3_column_double(le, 1));
            sqlite3_reset(le);
            sqlite3_bind_double(paga, 1, valor);
            sqlite3_bind_int64(paga, 2, id);
            sqlite3_step(paga);
            sqlite3_reset(paga);
        }
        // Pass 0 adds the cash receipt of 100, pass 1 the open remainder of 10 on the client's
        // account.
        for (int r = 0; r < 2; ++r) {
            sqlite3_step(num);
            const sqlite3_int64 n = sqlite3_column_int64(num, 0);
            sqlite3_reset(num);
            sqlite3_bind_int64(ins, 1, n);
            sqlite3_bind_text(ins, 2, r ? "Restante de Pagamento" : "Recebimento de vendas a prazo", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 3, r ? "A Prazo" : "A vista", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 4, r ? "Promissoria" : "Dinheiro", -1, SQLITE_STATIC);
            sqlite3_bind_double(ins, 5, r ? 10 : 100);
            sqlite3_bind_text(ins, 6, k.constData(), -1, SQLITE_TRANSIENT);
            if (r) sqlite3_bind_text(ins, 7, "EM ABERTO", -1, SQLITE_STATIC);
            else sqlite3_bind_null(ins, 7);
            if (r) sqlite3_bind_text(ins, 8, "CLIENTE", -1, SQLITE_STATIC);
            else sqlite3_bind_null(ins, 8);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        // The commit is inside the timed span because making the changes durable is part of what a
        // closing costs.
        cru.executa("COMMIT");
        t.push_back(ms(a, std::chrono::steady_clock::now()));
    }
    for (sqlite3_stmt* st : {ids, le, paga, num, ins}) sqlite3_finalize(st);
    const double m = mediana(t);
    s.counters["mediana_ms"] = m;
    if (m > 0 && g_fecha > 0) {
        s.counters["programa_sobre_cru"] = g_fecha / m;
        // With a raw median of 2 ms, the program meets the target up to 6 ms.
        s.SetLabel(g_fecha <= 3 * m ? "meta <= 3x" : "meta <= 3x  ACIMA DA META");
    }
}

} // namespace

// Registration order matters: each program case comes before its raw counterpart, which divides by
// the figure it left.
BENCHMARK(AcertoAbreJanela500)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(AcertoAbreJanela500Cru)->Iterations(20)->Unit(benchmark::kMillisecond);
// The count must be fixed. Left to choose, the library would call the function repeatedly with
// growing counts, starting again at client 2, whose rows are already settled.
BENCHMARK(AcertoFecha50)->Iterations(ClientesDeAcerto / 2)->Unit(benchmark::kMillisecond);
BENCHMARK(AcertoFecha50Cru)->Iterations(ClientesDeAcerto / 2)->Unit(benchmark::kMillisecond);
