// The sales counter over a million-product catalogue and a million-row journal, driven as the
// cashier drives it: a code typed in the search box and Enter for each item, then F7, the
// payment kind, the amount and the change. Each figure beside raw SQLite doing the same writes
// on the same files with the same durability.
#include "BaseLoja.h"
#include "Cru.h"
#include "shop/CursorProdutos.h"
#include "data/Cursor.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/Saida.h"
#include "shop/Fechamento.h"
#include "sales/FrmVendas.h"
#include "sales/Vendas.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace bancada;
using relogio_t = std::chrono::steady_clock;

namespace {

// Also fixes the split into early, middle and late items in vendaPelaTela, and is the row count
// that contaVenda, registraVenda and the raw closing are checked against.
constexpr int Itens = 50;

// A box in a benchmark run means the run went wrong: say it and stop.
struct SemCaixas : msg::Servico {
    // Installed by main through msg::defineServico. Neither override returns, so no answer has to
    // be made up for a caller; the text goes to stderr first, because it is the one clue to what
    // stopped the run.
    int mostra(const msg::Caixa& c) override
    {
        std::fprintf(stderr, "caixa de mensagem inesperada: %s\n", qPrintable(c.texto));
        std::abort();
    }
    QString entrada(const QString& p, const QString&, const QString&, bool*) override
    {
        std::fprintf(stderr, "caixa de entrada inesperada: %s\n", qPrintable(p));
        std::abort();
    }
};

// The receipt goes nowhere: the printer is not what is measured.
struct Descarta : saida::Saida {
    // The assignment is also the result, so this gives true and leaves aberta_ true. fecha stores
    // false and negates it, so it too reports success.
    bool abre() override { return aberta_ = true; }
    bool escreveLinha(const QString&) override { return true; }
    bool escreveBytes(const QByteArray&) override { return true; }
    bool fecha() override { return !(aberta_ = false); }
    bool aberta() const override { return aberta_; }
    QString nome() const override { return QStringLiteral("SEM"); }
    bool aberta_ = false;
};

// Finds a control by its object name and stops the run when there is none, so callers use the
// pointer without a null test. Renaming a control on the sales screen therefore ends the run here
// with its name.
template <class T> T* filho(QWidget* w, const char* nome)
{
    T* c = w->findChild<T*>(QString::fromLatin1(nome));
    if (!c) {
        std::fprintf(stderr, "sem o controle %s\n", nome);
        std::abort();
    }
    return c;
}

// Sends the key to whatever holds the focus, as a real keyboard would. QApplication::focusWidget()
// is null while no window of the program is active, so the window is activated first; if there is
// still no focus the key goes to the window itself.
void tecla(QWidget* tela, int k)
{
    if (!tela->isActiveWindow()) {
        tela->activateWindow();
        (void)QTest::qWaitForWindowActive(tela);
    }
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : tela, Qt::Key(k));
}

// The product of item j of sale s: spread over the catalogue, never twice in a run.
int produtoDe(int s, int j) { return int((qint64(s) * Itens + j) * 104729 % Produtos); }

// The samples are in milliseconds, one vector per figure, and main reduces them to medians. An
// item's time lands in item and also in one of inicio, meio or fim. The very first item of the run
// goes to primeiro instead of item, though it still counts in inicio. Eight sales of 50 items thus
// give 399 entries in item, 80 in inicio, 240 in meio and 80 in fim.
struct Figuras {
    std::vector<double> pintura, item, tecla, inicio, meio, fim, busca, buscaCru, gravacao, gravacaoCru, fechaTela, registra, fechaCru;
    double primeiro = 0;
};

// The number of rows in the open sale as the local file holds them, read through banco and not
// from the screen. It proves that items were stored and, after the closing, that the table was
// emptied.
int contaVenda()
{
    return banco::valor(QString::fromLatin1(banco::CaminhoLocal), QStringLiteral("SELECT COUNT(*) FROM venda")).toInt();
}

// One sale through the screen: the items typed, then F7, cash, the amount, the change.
void vendaPelaTela(vendas::FrmVendas* tela, int s, Figuras* f)
{
    QLineEdit* pesquisa = filho<QLineEdit>(tela, "txtPesquisa");
    QListWidget* lista = filho<QListWidget>(tela, "Listagem");
    for (int j = 0; j < Itens; ++j) {
        pesquisa->setText(codigoDe(produtoDe(s, j)));   // the typing is the cashier's time
        // The count before Enter is kept so that an item that was refused is noticed after the
        // clock stops.
        const int antes = lista->count();
        const auto t0 = relogio_t::now();
        QTest::keyClick(pesquisa, Qt::Key_Return);
        const auto tk = relogio_t::now();
        QCoreApplication::processEvents();   // the list line and the total painted
        const auto t1 = relogio_t::now();
        // t0 to tk is the key's handling alone; t0 to t1 adds the events it left pending, painting
        // included. With 50 items, j from 0 to 9 goes to inicio, 10 to 39 to meio and 40 to 49 to
        // fim, which shows whether an item gets slower as the sale grows.
        f->tecla.push_back(ms(t0, tk));
        (j < 10 ? f->inicio : j >= Itens - 10 ? f->fim : f->meio).push_back(ms(t0, t1));
        if (lista->count() <= antes) {
            std::fprintf(stderr, "o item não entrou\n");
            std::abort();
        }
        // The first item of the first sale also pays for setting up the product cursor, so it is
        // reported apart and does not distort the median and maximum of the others.
        if (s == 0 && j == 0) f->primeiro = ms(t0, t1);
        else f->item.push_back(ms(t0, t1));
    }
    // Each sale must start with an empty venda table, or this count would be above 50 and stop the
    // run.
    if (contaVenda() != Itens) std::abort();
    // What painting the whole screen costs, nothing changed (the share of the paint in an item).
    for (int r = 0; r < 5; ++r) {
        // update() merely schedules a repaint; the work is done inside processEvents, which is why
        // the clock starts after it.
        tela->update();
        const auto p0 = relogio_t::now();
        QCoreApplication::processEvents();
        f->pintura.push_back(ms(p0, relogio_t::now()));
    }
    // The closing is timed as one stretch, from F7 to the last pending event. The keys go to the
    // named controls in the order the screen asks for them: payment kind, amount, change.
    const auto t0 = relogio_t::now();
    tecla(tela, Qt::Key_F7);
    QTest::keyClick(filho<QListWidget>(tela, "List1"), Qt::Key_Return);
    QTest::keyClick(filho<QLineEdit>(tela, "finalPagando"), Qt::Key_Return);
    QTest::keyClick(filho<QLineEdit>(tela, "FinalTroco"), Qt::Key_Return);
    QCoreApplication::processEvents();
    const auto t1 = relogio_t::now();
    // A closed sale leaves no rows in venda. Any row left means one of the keys did not take
    // effect, and the time would be of something else.
    if (contaVenda() != 0) {
        std::fprintf(stderr, "a venda não fechou\n");
        std::abort();
    }
    f->fechaTela.push_back(ms(t0, t1));
    // Pressed after the figure is stored, so getting ready for the next sale is not counted in the
    // closing.
    QTest::keyClick(filho<QWidget>(tela, "Novavenda"), Qt::Key_Return);
}

// The cursor look-up alone (the screen's FindFirst on the shared product cursor and the fields
// it reads), beside raw SQLite's indexed look-up of the same code.
void buscas(Cru& cru, int s, Figuras* f)
{
    // This is the shared cursor from frmCadProd, not a private one.
    Cursor& c = frmCadProd::dtaCadProdutos().cursor();
    sqlite3_stmt* st = cru.prepara("SELECT * FROM CadProdutos WHERE Codigo = ?");
    for (int j = 0; j < Itens; ++j) {
        const QString codigo = codigoDe(produtoDe(s, j));
        const auto t0 = relogio_t::now();
        if (!c.FindFirst(QStringLiteral("Codigo = ?"), {codigo}) || c.NoMatch()) std::abort();
        (void)c.campo(QStringLiteral("Codigo")), (void)c.campo(QStringLiteral("Produto")), (void)c.campo(QStringLiteral("PV"));
        (void)c.moeda(QStringLiteral("CM")), (void)c.campo(QStringLiteral("ICMS")), (void)c.campo(QStringLiteral("Balanca"));
        // One reading of the clock ends the cursor's share and starts the raw one, so binding the
        // code counts on the raw side just as passing it counts on the cursor's.
        const auto t1 = relogio_t::now();
        texto(st, 1, codigo);
        if (sqlite3_step(st) != SQLITE_ROW) cru.morre("busca");
        // Every column is fetched as text so that SQLite really decodes the row; stepping alone
        // would leave most of that work undone.
        for (int k = 0; k < sqlite3_column_count(st); ++k) (void)sqlite3_column_text(st, k);
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next code could not be bound without this.
        sqlite3_reset(st);
        const auto t2 = relogio_t::now();
        f->busca.push_back(ms(t0, t1));
        f->buscaCru.push_back(ms(t1, t2));
    }
    sqlite3_finalize(st);
}

// The open-sale row as the screen commits it (one INSERT on its own), beside raw SQLite's.
void gravacoes(Cru& cru, Figuras* f)
{
    const QString local = QString::fromLatin1(banco::CaminhoLocal);
    // Prepared once, outside the clock. The code is the one bound value and the rest are literals,
    // equal to the values the program's side passes.
    sqlite3_stmt* st = cru.prepara("INSERT INTO local.venda (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) "
                                   "VALUES (?, 'ARROZ 000001', 1, 2, 1.5, 2, 0, 'FF')");
    for (int j = 0; j < Itens; ++j) {
        const auto t0 = relogio_t::now();
        if (!banco::executa(local,
                            QStringLiteral("INSERT INTO \"local\".\"venda\" (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) "
                                           "VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                            {codigoDe(j), QStringLiteral("ARROZ 000001"), 1.0, 2.0, 1.5, 2.0, QStringLiteral("FF")}))
            std::abort();
        (void)banco::valor(local, QStringLiteral("SELECT last_insert_rowid()"));
        const auto t1 = relogio_t::now();
        texto(st, 1, codigoDe(j));
        // With no BEGIN around it the insert is its own transaction, so this step includes the
        // commit, like the program's single insert.
        if (sqlite3_step(st) != SQLITE_DONE) cru.morre("venda");
        sqlite3_reset(st);
        (void)sqlite3_last_insert_rowid(cru.h());
        const auto t2 = relogio_t::now();
        f->gravacao.push_back(ms(t0, t1));
        f->gravacaoCru.push_back(ms(t1, t2));
    }
    sqlite3_finalize(st);
    // Both sides wrote to the same table, so a round leaves 100 rows. They are removed here so
    // that the next round, and the closings after it, start with an empty sale.
    if (!banco::executa(local, QStringLiteral("DELETE FROM venda"))) std::abort();
}

// Lays an open sale straight into the local file, outside any measured stretch. A single
// transaction covers the 50 rows, so preparing a closing costs one commit and not fifty.
void poeVendaAberta(int s)
{
    const QString local = QString::fromLatin1(banco::CaminhoLocal);
    banco::Transacao t(local);
    for (int j = 0; j < Itens; ++j) {
        const int p = produtoDe(s, j);
        // Price and cost follow from the product's number: product 1234 gets 2 + 34 = 36.00 and a
        // cost of 1.5 + 34 = 35.50. The quantity is 1, so the line's value is the price.
        const double pv = 2.0 + p % 100;
        if (!banco::executa(local,
                            QStringLiteral("INSERT INTO venda (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) "
                                           "VALUES (?, ?, 1, ?, ?, ?, 0, 'FF')"),
                            {codigoDe(p), descricaoDe(p), pv, 1.5 + p % 100, pv}))
            std::abort();
    }
    if (!t.confirma()) std::abort();
}

// Closing a 50-item sale: vendas::registraVenda, then raw SQLite writing the same rows.
void fechamentos(Cru& cru, int s, Figuras* f)
{
    poeVendaAberta(s);
    vendas::Venda v;
    v.aberta = {QString::fromLatin1(banco::CaminhoLocal), QStringLiteral("venda")};
    v.tipo = QStringLiteral("Venda A Vista Dinheiro");
    v.tipVenda = QStringLiteral("A vista");
    v.tipPagam = QStringLiteral("Dinheiro");
    // The total is a fixed 100, not the sum of the lines; the raw side writes the same 100 to
    // MovCaixa.
    v.valor = Currency::fromDouble(100.0);
    v.cdOper = QStringLiteral("01");
    v.quando = QDateTime(QDate(2026, 11, 30), QTime(18, 0));
    const auto t0 = relogio_t::now();
    const vendas::Registro r = vendas::registraVenda(v);
    const auto t1 = relogio_t::now();
    if (!r || r.itens.size() != Itens) {
        std::fprintf(stderr, "registraVenda: %s\n", qPrintable(r.erro.descricao));
        std::abort();
    }
    f->registra.push_back(ms(t0, t1));

    // The raw side closes another sale, with other products, so it does not update stock rows that
    // registraVenda has just touched. That is why main moves s in steps of two: 20 and 21, then 22
    // and 23.
    poeVendaAberta(s + 1);
    // The clock starts before the statements are prepared, so their compilation is part of the raw
    // figure.
    const auto c0 = relogio_t::now();
    // As the program records it: the sale and its identity in the main file, then the open sale
    // emptied and given a new identity in the local file.
    cru.executa("BEGIN");
    // The order by rowid matters: it makes the last id collected the highest, and that id later
    // bounds the DELETE.
    sqlite3_stmt* le = cru.prepara("SELECT rowid, Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS FROM local.venda ORDER BY rowid");
    // On an empty journal max() is NULL and coalesce turns it into 0, so the first sale gets
    // number 1.
    sqlite3_stmt* num = cru.prepara("SELECT coalesce(max(NumVenda), 0) + 1 FROM MovCaixa");
    sqlite3_stmt* cx = cru.prepara("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, "
                                   "Situacao, Documento) VALUES (?, '2026-11-30', '18:00:00', 'Venda A Vista Dinheiro', 'A vista', "
                                   "'Dinheiro', 100, '01', '00000', NULL, NULL)");
    sqlite3_stmt* mp = cru.prepara("INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, "
                                   "desconto, TP_VENDA, TP_PAGAM, CD_OPER, CodCli) VALUES (?, '18:00:00', '2026-11-30', ?, ?, ?, ?, "
                                   "?, ?, 'Saida', ?, 'A vista', 'Dinheiro', '01', '00000')");
    // A product with no stock figure counts as 0, so selling one leaves -1 and not NULL.
    sqlite3_stmt* qe = cru.prepara("UPDATE CadProdutos SET QE = coalesce(QE, 0) - ?, dtUltVenda = '2026-11-30' WHERE Codigo = ?");
    sqlite3_stmt* id = cru.prepara("INSERT INTO main.VendasRegistradas (Identidade, NumVenda, UltimaLinha) VALUES (hex(randomblob(16)), ?, ?)");
    std::vector<sqlite3_int64> ids;
    if (sqlite3_step(num) != SQLITE_ROW) cru.morre("numero");
    const sqlite3_int64 numero = sqlite3_column_int64(num, 0);
    sqlite3_bind_int64(cx, 1, numero);
    if (sqlite3_step(cx) != SQLITE_DONE) cru.morre("MovCaixa");
    while (sqlite3_step(le) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(le, 0));
        sqlite3_bind_int64(mp, 1, numero);
        // The pointer belongs to le and is valid until le moves on; SQLITE_TRANSIENT makes SQLite
        // take its own copy. The column order differs between the two statements: price comes from
        // column 4, quantity from 3, value from 6, code from 1, cost from 5 and discount from 7.
        sqlite3_bind_text(mp, 2, reinterpret_cast<const char*>(sqlite3_column_text(le, 2)), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(mp, 3, sqlite3_column_double(le, 4));
        sqlite3_bind_double(mp, 4, sqlite3_column_double(le, 3));
        sqlite3_bind_double(mp, 5, sqlite3_column_double(le, 6));
        sqlite3_bind_text(mp, 6, reinterpret_cast<const char*>(sqlite3_column_text(le, 1)), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(mp, 7, sqlite3_column_double(le, 5));
        sqlite3_bind_double(mp, 8, sqlite3_column_double(le, 7));
        if (sqlite3_step(mp) != SQLITE_DONE) cru.morre("MovProd");
        sqlite3_reset(mp);
        sqlite3_bind_double(qe, 1, sqlite3_column_double(le, 3));
        sqlite3_bind_text(qe, 2, reinterpret_cast<const char*>(sqlite3_column_text(le, 1)), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(qe) != SQLITE_DONE) cru.morre("QE");
        sqlite3_reset(qe);
    }
    sqlite3_bind_int64(id, 1, numero);
    sqlite3_bind_int64(id, 2, ids.empty() ? 0 : ids.back());
    if (sqlite3_step(id) != SQLITE_DONE) cru.morre("VendasRegistradas");
    // num still stands on its row, and an unfinished read would keep its hold on the file past the
    // COMMIT, so the statements are finalized first.
    for (sqlite3_stmt* st : {le, num, cx, mp, qe, id}) sqlite3_finalize(st);
    cru.executa("COMMIT");
    cru.executa("BEGIN");
    // Bounded by the last row read, so a line added to the open sale afterwards would stay.
    sqlite3_stmt* del = cru.prepara("DELETE FROM local.venda WHERE rowid <= ?");
    sqlite3_bind_int64(del, 1, ids.empty() ? 0 : ids.back());
    if (sqlite3_step(del) != SQLITE_DONE) cru.morre("venda");
    sqlite3_finalize(del);
    cru.executa("UPDATE local.IdentidadeVenda SET Identidade = hex(randomblob(16))");
    cru.executa("COMMIT");
    const auto c1 = relogio_t::now();
    // Rows that registraVenda had left behind would have been read here too and made the count
    // larger than 50, so this also checks that the first half emptied its sale.
    if (ids.size() != size_t(Itens)) std::abort();
    f->fechaCru.push_back(ms(c0, c1));
}

// max_element on an empty vector gives end(), which must not be dereferenced; an empty series
// prints as 0.
double maximo(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform while QApplication is being built, so the variable has to be set
    // before it. A value already given is respected, which lets the run be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    abreLoja(QStringLiteral("MARIA"));
    g::OperadorCaixa = QStringLiteral("01 OPERADOR.: MARIA");
    SemCaixas semCaixas;
    msg::defineServico(&semCaixas);
    vendas::defineFabricaSaida([](const saida::ParametrosSaida&) { return std::make_unique<Descarta>(); });
    const QString local = QString::fromLatin1(banco::CaminhoLocal);
    if (!banco::executa(local, QStringLiteral("UPDATE ParamLocal SET LOCALCUPOM = 'SEM', Fiscal = 'NAO', GavetaDin = 'NAO'")))
        std::abort();
    Cru cru(g::CaminhoBanco, local);
    cru.imprimeDurabilidade();

    Figuras f;
    {
        // The till's shared cursor is pointed at the local venda table before the sales screen is
        // built.
        Cursor& c = frmVendas::dtaCaixa().cursor();
        c.DatabaseName = local;
        c.RecordSource = QStringLiteral("venda");
        c.Caption = QStringLiteral("caixa");
        (void)c.Refresh();
        vendas::FrmVendas tela;
        tela.defineVendedor(g::OperadorCaixa);
        tela.TotalCompra_click();
        tela.show();
        tela.activateWindow();
        (void)QTest::qWaitForWindowActive(&tela);
        for (int s = 0; s < 8; ++s) vendaPelaTela(&tela, s, &f);
    }
    // The sale numbers do not overlap between the parts: 0 to 7 on the screen, 10 to 14 here and
    // 20 to 29 in the closings, so each part meets products the others have not used.
    for (int s = 10; s < 15; ++s) buscas(cru, s, &f);
    for (int r = 0; r < 3; ++r) gravacoes(cru, &f);
    for (int s = 20; s < 30; s += 2) fechamentos(cru, s, &f);

    const double item = mediana(f.item), busca = mediana(f.busca), grava = mediana(f.gravacao);
    std::printf("Venda sobre %d produtos e %d linhas no diário, %d itens por venda:\n", Produtos, LinhasDiario, Itens);
    // The target is judged on the slowest item, not on the median: one item at 2.3 ms misses it
    // even when the median is 0.8 ms.
    std::printf("  item pelo código, de ponta a ponta (Enter até a linha e o total): mediana %.3f ms, máximo %.3f ms"
                " (meta: menos de 2 ms)%s\n", item, maximo(f.item), meta(maximo(f.item) < 2.0));
    std::printf("    o Enter tratado (sem a pintura): mediana %.3f ms\n", mediana(f.tecla));
    std::printf("    pintar a tela inteira, nada mudado: mediana %.3f ms\n", mediana(f.pintura));
    std::printf("    itens 1 a 10: mediana %.3f ms; 11 a 40: %.3f ms; 41 a 50: %.3f ms\n", mediana(f.inicio), mediana(f.meio),
                mediana(f.fim));
    std::printf("    primeiro item da tela (o cursor de produtos montado): %.1f ms\n", f.primeiro);
    // The floor of 1e-9 keeps the ratio finite should the raw median come out as zero.
    std::printf("    só a busca no cursor: mediana %.3f ms | SQLite cru %.3f ms | razão %.2fx\n", busca, mediana(f.buscaCru),
                busca / std::max(1e-9, mediana(f.buscaCru)));
    std::printf("    só a gravação da linha da venda aberta: mediana %.3f ms (%.0f%% do item) | SQLite cru %.3f ms | razão %.2fx\n",
                grava, 100.0 * grava / std::max(1e-9, item), mediana(f.gravacaoCru),
                grava / std::max(1e-9, mediana(f.gravacaoCru)));
    // Here medians are compared: with raw SQLite at 4.0 ms, registraVenda may take up to 12.0 ms.
    const double reg = mediana(f.registra), cruF = mediana(f.fechaCru);
    std::printf("  fechamento de %d itens: vendas::registraVenda mediana %.1f ms | SQLite cru %.1f ms | razão %.2fx"
                " (meta: até 3x)%s\n", Itens, reg, cruF, reg / std::max(1e-9, cruF), meta(reg <= 3.0 * cruF));
    std::printf("    pela tela (F7, dinheiro, valor, troco; cupom descartado): mediana %.1f ms | razão %.2fx\n",
                mediana(f.fechaTela), mediana(f.fechaTela) / std::max(1e-9, cruF));
    // semCaixas lives on this function's stack, so the message service must let go of it before
    // main returns. The shared cursors are released before banco closes its files.
    msg::defineServico(nullptr);
    vendas::defineFabricaSaida({});
    compartilhados::liberaTodos();
    banco::fechaTodos();
    return 0;
}
