// The catalogue and the cash book over a shop's history (a million products, a million rows in
// each journal): what the user waits for at the register, the pickers, a stock entry, the
// period report and the cash totals, each beside raw SQLite doing the same work on the same files.
#include "BaseLoja.h"
#include "Cru.h"
#include "shop/TotaisCaixa.h"
#include "shop/CursorProdutos.h"
#include "shop/Entrada.h"
#include "catalogue/FrmCadProd.h"
#include "shop/RelatorioPeriodo.h"
#include "data/Criterios.h"
#include "data/Cursor.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "data/Transacao.h"

#include <QApplication>
#include <QTableView>

#include <cstring>

using namespace bancada;
using relogio_t = std::chrono::steady_clock;

namespace {

constexpr int LinhasTela = 30;   // rows a register's or picker's grid shows at once

// Prints one result line. The ratio is ours over raw, so 2.00x means twice the raw time, and a raw
// time of zero prints 0.00x instead of dividing by it. 'ok' only adds the missed-target mark; the
// program's exit code does not depend on it.
void imprime(const char* nome, double nosso, double cru, const char* alvo, bool ok)
{
    std::printf("  %-46s %9.1f ms | SQLite cru %8.1f ms | razão %5.2fx | meta: %s%s\n", nome, nosso, cru,
                cru > 0 ? nosso / cru : 0.0, alvo, meta(ok));
}

// ---- the register window ----

void janelaCadastro(Cru& cru)
{
    {   // Qt's own first paint (fonts, style) is paid once per program, not per window.
        QTableView aquece;
        aquece.resize(100, 100);
        aquece.show();
        (void)aquece.grab();
    }
    // Read after the warm-up widget has been painted, so that the memory Qt takes for its first
    // paint is not counted as growth caused by this window.
    const long antes = rssKb();
    const auto t0 = relogio_t::now();
    auto w = std::make_unique<catalogo::FrmCadProd>();
    w->show();
    auto* grade = w->findChild<QTableView*>(QStringLiteral("GridProd"));
    const QImage tela = grade->grab().toImage();   // every cell shown has been read and formatted
    const auto t1 = relogio_t::now();
    const long depois = rssKb();
    // Asked for after both the clock and the memory reading have stopped, so whatever the count
    // costs is in neither figure.
    const int linhas = frmCadProd::dtaCadProdutos().cursor().RecordCount();

    // Raw: the same ordered SELECT, the first screen read; and the whole ordered key list, the
    // least a record set that knows its count and its positions must read.
    const auto c0 = relogio_t::now();
    // SQLite produces rows as they are stepped, so stopping after LinhasTela rows measures the
    // first screen and not the whole table. Reading each column as text also makes SQLite convert
    // the numbers, as a grid must.
    sqlite3_stmt* st = cru.prepara("SELECT * FROM CadProdutos ORDER BY Produto");
    const int ncol = sqlite3_column_count(st);
    for (int i = 0; i < LinhasTela && sqlite3_step(st) == SQLITE_ROW; ++i)
        for (int k = 0; k < ncol; ++k) (void)sqlite3_column_text(st, k);
    sqlite3_finalize(st);
    const auto c1 = relogio_t::now();
    st = cru.prepara("SELECT rowid FROM CadProdutos ORDER BY Produto");
    // The keys are kept and not just counted, so the time includes the memory a record set would
    // need for them: at eight bytes each, about 8 MB for a million products.
    std::vector<sqlite3_int64> chaves;
    while (sqlite3_step(st) == SQLITE_ROW) chaves.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    const auto c2 = relogio_t::now();

    const double abrir = ms(t0, t1), mb = double(depois - antes) / 1024.0;
    std::printf("Cadastro de produtos (%d produtos, grade %dx%d):\n", linhas, tela.width(), tela.height());
    imprime("abrir até a primeira tela", abrir, ms(c0, c1), "menos de 300 ms", abrir < 300.0);
    std::printf("  %-46s %9s    | SQLite cru %8.1f ms (todas as %zu chaves em ordem)\n", "", "", ms(c1, c2), chaves.size());
    std::printf("  %-46s %9.1f MB (meta: menos de 100 MB)%s\n", "crescimento da memória", mb, meta(mb < 100.0));
    // The window is destroyed first, so its grid is no longer alive when the shared cursors are
    // released, and the parts that follow start without it.
    w.reset();
    compartilhados::liberaTodos();
}

// ---- begins-with search ----

void pesquisaDescricao(Cru& cru)
{
    const QString digitado = QStringLiteral("feijao 01");   // as typed: any case
    std::vector<double> nossos, crus;
    int achados = 0;
    // Ours and raw alternate within each round, so both meet a similar state of the file cache.
    // With five rounds the median is the third time in order, which keeps a slow first round out
    // of the figure.
    for (int r = 0; r < 5; ++r) {
        const auto t0 = relogio_t::now();
        // A new cursor each round, built inside the timed stretch, so no round can reuse the rows
        // of the one before.
        Cursor c;
        c.DatabaseName = g::CaminhoBanco;
        const banco::Criterio k = banco::comecaCom(QStringLiteral("Produto"), digitado);
        // The criterion supplies only the condition's text; its values travel apart in Parametros.
        // Both must be set before Refresh runs the query.
        c.RecordSource = QStringLiteral("SELECT * FROM CadProdutos WHERE ") + k.texto + QStringLiteral(" ORDER BY Produto");
        c.Parametros = k.valores;
        if (!c.Refresh()) {
            std::fprintf(stderr, "pesquisa: %s\n", qPrintable(c.erro().descricao));
            std::abort();
        }
        // Part of the timed work: the figure is for rows in hand, not merely for an open cursor.
        // The count of matches is taken after the clock stops.
        const QVector<QVariantList> tela = c.linhasEm(0, LinhasTela);
        const auto t1 = relogio_t::now();
        achados = c.RecordCount();
        nossos.push_back(ms(t0, t1));

        const auto c0 = relogio_t::now();
        // A begins-with search written as a half-open range. The descriptions end in six digits,
        // so FEIJAO 010000 to FEIJAO 019999 fall inside, while FEIJAO 020000 sorts after the bound
        // FEIJAO 02 and stays out. NOCASE is given on both comparisons so that case does not
        // matter, as in the typed text.
        sqlite3_stmt* st = cru.prepara(("SELECT * FROM CadProdutos WHERE Produto >= ? COLLATE NOCASE AND Produto < ? "
                                        "COLLATE NOCASE ORDER BY Produto"));
        texto(st, 1, QStringLiteral("FEIJAO 01"));
        texto(st, 2, QStringLiteral("FEIJAO 02"));
        const int ncol = sqlite3_column_count(st);
        for (int i = 0; i < LinhasTela && sqlite3_step(st) == SQLITE_ROW; ++i)
            for (int j = 0; j < ncol; ++j) (void)sqlite3_column_text(st, j);
        sqlite3_finalize(st);
        const auto c1 = relogio_t::now();
        crus.push_back(ms(c0, c1));
        (void)tela;
    }
    std::printf("Pesquisa pelo começo da descrição (\"%s\", %d produtos):\n", qPrintable(digitado), achados);
    imprime("primeira tela das linhas achadas (mediana)", mediana(nossos), mediana(crus), "(sem meta)", true);
}

// ---- stock entry ----

constexpr int LinhasEntrada = 100;

// Puts LinhasEntrada lines into EntraProd for one posting, outside any timed stretch. A failed
// insert or commit ends the run, since a short batch would make the times incomparable.
void poeLinhasPendentes(int rodada)
{
    banco::Transacao t(g::CaminhoBanco);
    for (int i = 0; i < LinhasEntrada; ++i) {
        // Spreads the lines over the catalogue. Round 0 takes products 0, 9973, 19946 and so on;
        // round 1 starts at 7001. Within a round no product repeats, because 9973 shares no factor
        // with the million products and there are only a hundred lines.
        const int prod = (rodada * 7001 + i * 9973) % Produtos;
        if (!banco::executa(g::CaminhoBanco,
                            QStringLiteral("INSERT INTO EntraProd (codigo, descricao, custo, Venda, Margem, Qde, validade) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {codigoDe(prod), descricaoDe(prod), 1.5 + prod % 100, 2.0 + prod % 100, 33.33, 12.0,
                             QDate(2027, 6, 30)})) {
            std::fprintf(stderr, "EntraProd\n");
            std::abort();
        }
    }
    if (!t.confirma()) std::abort();
}

// Times the posting of a hundred pending lines, seven rounds a side. The program gets the even
// batches (2r) and raw SQLite the odd ones (2r + 1), so in each round the two update different
// sets of products from equally sized batches.
void lancamentoEntrada(Cru& cru)
{
    std::vector<double> nossos, crus;
    const QDateTime quando(QDate(2026, 11, 20), QTime(9, 0));
    for (int r = 0; r < 7; ++r) {
        poeLinhasPendentes(2 * r);
        // The ids are fetched before the clock starts, so the time is that of lanca alone.
        const QVector<qint64> ids = entrada::linhasPendentes();
        const auto t0 = relogio_t::now();
        const entrada::Resultado res = entrada::lanca(ids, quando);
        const auto t1 = relogio_t::now();
        // A posting of fewer lines than were put in counts as a failure too, so that a time never
        // stands for less work than the raw side does.
        if (!res.ok || res.lancadas != LinhasEntrada) {
            std::fprintf(stderr, "lanca: %s\n", qPrintable(res.mensagem));
            std::abort();
        }
        nossos.push_back(ms(t0, t1));

        // Raw: the same statements in one transaction (read the pending lines, per line the
        // stock update returning the product, the journal row, the line deleted).
        poeLinhasPendentes(2 * r + 1);
        // The clock covers preparing the statements and the COMMIT, where the durability settings
        // copied by Cru have their cost.
        const auto c0 = relogio_t::now();
        // BEGIN IMMEDIATE would lock the attached local file too and commit through a super-journal.
        cru.executa("BEGIN");
        sqlite3_stmt* le = cru.prepara("SELECT _Id, codigo, descricao, custo, Venda, Margem, Qde, validade FROM EntraProd ORDER BY _Id");
        // RETURNING gives the values after the change, so the journal row below carries the new
        // price and cost without a second query. A stock of 49 receiving 12 becomes 61.
        sqlite3_stmt* up = cru.prepara(
            "UPDATE CadProdutos SET QE = round(coalesce(QE, 0) + ?, 3), CM = coalesce(?, CM), PV = coalesce(?, PV), "
            "MARGEM = coalesce(?, MARGEM), validade = coalesce(?, validade) WHERE Codigo = ? RETURNING Codigo, Produto, PV, CM");
        sqlite3_stmt* in = cru.prepara(
            "INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, desconto, TP_VENDA, "
            "TP_PAGAM, CD_OPER, CodCli) VALUES (0, '09:00:00', '2026-11-20', ?, ?, ?, ?, ?, ?, 'Entrada', 0, '0', '0', '0', '0')");
        sqlite3_stmt* del = cru.prepara("DELETE FROM EntraProd WHERE _Id = ?");
        while (sqlite3_step(le) == SQLITE_ROW) {
            const double qde = sqlite3_column_double(le, 6);
            sqlite3_bind_double(up, 1, qde);
            sqlite3_bind_double(up, 2, sqlite3_column_double(le, 3));
            sqlite3_bind_double(up, 3, sqlite3_column_double(le, 4));
            sqlite3_bind_double(up, 4, sqlite3_column_double(le, 5));
            sqlite3_bind_text(up, 5, reinterpret_cast<const char*>(sqlite3_column_text(le, 7)), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(up, 6, reinterpret_cast<const char*>(sqlite3_column_text(le, 1)), -1, SQLITE_TRANSIENT);
            // No row back means that no product has this code; the run stops instead of timing a
            // journal row for a product that was not updated.
            if (sqlite3_step(up) != SQLITE_ROW) cru.morre("update");
            const double pv = sqlite3_column_double(up, 2);
            // This text belongs to the update statement, which is reset before the insert runs.
            // SQLITE_TRANSIENT makes SQLite take its own copy; without it the insert would read
            // memory no longer valid.
            sqlite3_bind_text(in, 1, reinterpret_cast<const char*>(sqlite3_column_text(up, 1)), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(in, 2, pv);
            sqlite3_bind_double(in, 3, qde);
            sqlite3_bind_double(in, 4, pv * qde);
            sqlite3_bind_text(in, 5, reinterpret_cast<const char*>(sqlite3_column_text(up, 0)), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(in, 6, sqlite3_column_double(up, 3));
            // Runs the update to its end before the reset, which readies it for the next line. The
            // statements are prepared once and each pass binds every parameter again, because a
            // reset keeps the old values.
            while (sqlite3_step(up) == SQLITE_ROW) {}
            sqlite3_reset(up);
            if (sqlite3_step(in) != SQLITE_DONE) cru.morre("insert");
            sqlite3_reset(in);
            sqlite3_bind_int64(del, 1, sqlite3_column_int64(le, 0));
            if (sqlite3_step(del) != SQLITE_DONE) cru.morre("delete");
            sqlite3_reset(del);
        }
        // Finalised before the COMMIT: SQLite refuses to commit while a write statement is still
        // running, and an unfinished read would go on holding its lock.
        for (sqlite3_stmt* s : {le, up, in, del}) sqlite3_finalize(s);
        cru.executa("COMMIT");
        const auto c1 = relogio_t::now();
        crus.push_back(ms(c0, c1));
    }
    const double n = mediana(nossos), c = mediana(crus);
    std::printf("Entrada de %d produtos (lançamento, mediana de %zu):\n", LinhasEntrada, nossos.size());
    imprime("entrada::lanca", n, c, "até 3x o SQLite cru", n <= 3.0 * c);
}

// ---- period report ----

void relatorioPeriodo(Cru& cru)
{
    // The first and last day of the measured month, 2026-11-01 and 2026-11-30. The raw statements
    // cover the same days by stopping before 2026-12-01; the dates are ISO text, so comparing them
    // as text gives date order.
    const QDate ini = MesMedido, fim = MesMedido.addMonths(1).addDays(-1);
    std::vector<double> nossos, crus;
    periodo::Resultado res;
    for (int r = 0; r < 3; ++r) {
        const auto t0 = relogio_t::now();
        res = periodo::monta({ini, fim});
        const auto t1 = relogio_t::now();
        if (!res.ok) {
            std::fprintf(stderr, "monta: %s\n", qPrintable(res.erro.descricao));
            std::abort();
        }
        nossos.push_back(ms(t0, t1));

        // Raw: one grouping statement (first row's description, sums) into RelVendas, the totals.
        const auto c0 = relogio_t::now();
        sqlite3_stmt* tot = cru.prepara("SELECT Tipo, SUM(PC * Quantid), SUM(Valor) FROM MovProd WHERE DT_BASE >= ? AND DT_BASE < ? "
                                        "GROUP BY Tipo");
        sqlite3_bind_text(tot, 1, "2026-11-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(tot, 2, "2026-12-01", -1, SQLITE_STATIC);
        double soma = 0;
        while (sqlite3_step(tot) == SQLITE_ROW) soma += sqlite3_column_double(tot, 2);
        sqlite3_finalize(tot);
        cru.executa("BEGIN");   // the local file's lock only, as the program takes it
        // Each round empties the table first, otherwise the rows of the three rounds would pile
        // up. It is in the same transaction as the insert, so both are committed together.
        cru.executa("DELETE FROM local.RelVendas");
        // The MIN packs sale number and rowid into one integer that sorts by sale, then by row:
        // sale 5, row 5 gives 21474836485, below the 25769803777 of sale 6, row 1. This holds
        // while rowids stay under 4294967296. With a single MIN in the query, SQLite takes the
        // ungrouped Produto from the row that had the minimum, hence the first row's description.
        sqlite3_stmt* st = cru.prepara(
            "INSERT INTO local.RelVendas (Codigo, Produto, Qde, Valor, Tipo) SELECT Codigo, Produto, q, v, Tipo FROM "
            "(SELECT Codigo, Produto, Tipo, MIN(NumVenda * 4294967296 + rowid) AS o, SUM(Quantid) AS q, round(SUM(Valor), 2) AS v "
            "FROM MovProd WHERE DT_BASE >= ? AND DT_BASE < ? GROUP BY Tipo, Codigo) ORDER BY Tipo DESC, o");
        sqlite3_bind_text(st, 1, "2026-11-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "2026-12-01", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) cru.morre("RelVendas");
        sqlite3_finalize(st);
        cru.executa("COMMIT");
        const auto c1 = relogio_t::now();
        crus.push_back(ms(c0, c1));
        (void)soma;
    }
    // The least any builder reads: the period's rows, each column once, through the C API.
    std::vector<double> leituras;
    int lidas = 0;
    for (int r = 0; r < 3; ++r) {
        const auto l0 = relogio_t::now();
        sqlite3_stmt* st = cru.prepara("SELECT rowid, NumVenda, Tipo, Codigo, Produto, Quantid, Valor, PC FROM MovProd "
                                       "WHERE DT_BASE >= ? AND DT_BASE < ?");
        sqlite3_bind_text(st, 1, "2026-11-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "2026-12-01", -1, SQLITE_STATIC);
        // Set back each round, so the number printed is the rows of one pass and not of three.
        lidas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int k = 0; k < 8; ++k) (void)sqlite3_column_text(st, k);
            ++lidas;
        }
        sqlite3_finalize(st);
        leituras.push_back(ms(l0, relogio_t::now()));
    }
    const double n = mediana(nossos), c = mediana(crus);
    std::printf("Relatório do período %s a %s (100.000 linhas do diário, venda %s):\n", qPrintable(ini.toString("dd/MM/yyyy")),
                qPrintable(fim.toString("dd/MM/yyyy")), qPrintable(res.totais.venda.texto()));
    imprime("periodo::monta (mediana de 3)", n, c, "menos de 1 s", n < 1000.0);
    std::printf("  %-46s %9s    | SQLite cru %8.1f ms (só ler as %d linhas do período)\n", "", "", mediana(leituras), lidas);
}

// ---- cash totals ----

void totaisCaixa(Cru& cru)
{
    caixa::Selecao s{MesMedido, MesMedido.addMonths(1).addDays(-1), QString()};
    std::vector<double> nossos, crus, opers;
    std::optional<caixa::Resultado> res;
    for (int r = 0; r < 3; ++r) {
        const auto t0 = relogio_t::now();
        res = caixa::totalizaPeriodo(g::CaminhoBanco, s);
        const auto t1 = relogio_t::now();
        if (!res) std::abort();
        nossos.push_back(ms(t0, t1));
        // The same period narrowed to one operator. The history gives code 01 to every row whose
        // index is not a multiple of three, so about two thirds of the month's sales.
        caixa::Selecao um = s;
        um.operador = QStringLiteral("01");
        const auto u0 = relogio_t::now();
        if (!caixa::totalizaPeriodo(g::CaminhoBanco, um)) std::abort();
        opers.push_back(ms(u0, relogio_t::now()));

        // Raw: the two selections, summing the kinds and the sold items in the loop.
        const auto c0 = relogio_t::now();
        sqlite3_stmt* cx = cru.prepara("SELECT tipo, Valor, Documento FROM MovCaixa WHERE Data >= ? AND Data <= ? ORDER BY NumVenda");
        sqlite3_bind_text(cx, 1, "2026-11-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(cx, 2, "2026-11-30", -1, SQLITE_STATIC);
        sqlite3_int64 din = 0, outros = 0;
        int n = 0;
        while (sqlite3_step(cx) == SQLITE_ROW) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(cx, 0));
            // Money is summed in whole cents. The added half rounds a positive amount to the
            // nearest cent: 0.29 times 100 comes out just under 29 in binary, and a bare cast
            // would make it 28.
            const sqlite3_int64 v = sqlite3_int64(sqlite3_column_double(cx, 1) * 100 + 0.5);
            // A NULL tipo arrives as a null pointer, which strcmp must not be given; such a row is
            // summed with the other kinds.
            if (t && std::strcmp(t, "Venda A Vista Dinheiro") == 0) din += v;
            else outros += v;
            ++n;
        }
        sqlite3_finalize(cx);
        // Only sold items: stock entries carry the Tipo 'Entrada', and those posted by the raw
        // statements above have '0' in TP_VENDA.
        sqlite3_stmt* pr = cru.prepara("SELECT PC, Quantid, Valor FROM MovProd WHERE DT_BASE >= ? AND DT_BASE <= ? AND Tipo = 'Saida' "
                                       "AND TP_VENDA IS NOT NULL AND TP_VENDA <> '0' ORDER BY NumVenda");
        sqlite3_bind_text(pr, 1, "2026-11-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(pr, 2, "2026-11-30", -1, SQLITE_STATIC);
        sqlite3_int64 custo = 0, venda = 0;
        while (sqlite3_step(pr) == SQLITE_ROW) {
            // The cost is worked out per row and rounded before it is added: a PC of 20.5 and a
            // Quantid of 2 add 4100 cents.
            custo += sqlite3_int64(sqlite3_column_double(pr, 0) * sqlite3_column_double(pr, 1) * 100 + 0.5);
            venda += sqlite3_int64(sqlite3_column_double(pr, 2) * 100 + 0.5);
        }
        sqlite3_finalize(pr);
        const auto c1 = relogio_t::now();
        crus.push_back(ms(c0, c1));
        (void)din, (void)outros, (void)n;
    }
    const double n = mediana(nossos), c = mediana(crus), o = mediana(opers);
    std::printf("Totais do caixa de novembro (%d operações, vendas %s, dinheiro %s):\n", res->totais.operacoes,
                qPrintable(res->totais.vendaTot.texto()), qPrintable(res->totais.vendaDin.texto()));
    imprime("caixa::totalizaPeriodo, todos (mediana de 3)", n, c, "menos de 1 s", n < 1000.0);
    imprime("caixa::totalizaPeriodo, operador 01", o, c, "menos de 1 s", o < 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform while it is constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Must precede the raw connection: it builds or finds the database and sets g::CaminhoBanco,
    // which the next line opens.
    abreLoja(QStringLiteral("CHEFE"));
    Cru cru(g::CaminhoBanco, QString::fromLatin1(banco::CaminhoLocal));
    cru.imprimeDurabilidade();

    // One part only when named (cadastro, pesquisa, entrada, periodo, caixa): for a profiler.
    const QString so = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // With no argument every part runs. The name must match exactly, case included; one that
    // matches none runs nothing.
    auto parte = [&](const char* n) { return so.isEmpty() || so == QLatin1String(n); };
    if (parte("cadastro")) janelaCadastro(cru);
    if (parte("pesquisa")) pesquisaDescricao(cru);
    // The order of the parts matters to the figures: the raw postings here leave 700 journal rows
    // dated 2026-11-20, which the period report then reads along with the month's sales.
    if (parte("entrada")) lancamentoEntrada(cru);
    if (parte("periodo")) relatorioPeriodo(cru);
    if (parte("caixa")) totaisCaixa(cru);
    // Closes the program's connections while the QApplication still exists. The raw connection
    // closes by itself when main returns, also before the application, since locals are destroyed
    // in reverse order.
    banco::fechaTodos();
    return 0;
}
