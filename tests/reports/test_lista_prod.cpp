// The stock report window as its user meets it: shown first, then built with its progress bar
// (no event runs in the middle), the filter frame, the printout on the port and the printer,
// and its colours under every look.
#include "support/Aparencia.h"
#include "apoio_relatorios.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "support/SaidaGravada.h"
#include "reports/FrmListaProd.h"

#include <QGroupBox>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The header is five lines long; the size checks further down count it as the leading 5, and fixed
// indexes into the list start from there.
const QStringList& kCabecalho = apoio_relatorios::cabecalho();
const QString kTraco(48, u'-');
// Three lines stand between the shop header and the first product: the title, a rule of 48 dashes
// and the column names. The size checks count them as 3.
const QStringList kTitulo = {QString(14, u' ') + "Relatorio de estoque", kTraco,
                             "Descricao                           Qde     Unit"};

// Expected product lines, in decimal comma and 48 columns wide. The price fills the last eight
// columns; for LATA GRANDE those are all taken by 12345,67, so the quantity moves one column left
// to keep a space between the two.
const QString kArroz = "ARROZ                               1,50    1,99";
const QString kCafe = "CAFE                               -2,00    8,00";
const QString kFeijao = "FEIJAO                              0,00   10,00";
const QString kGrande = "LATA GRANDE                     1000,00 12345,67";

// Gives each test a fresh shop with one product per kind of stock: zero, fractional, negative and
// large. A test makes its own window, calls abre to let it build, then compares lista with the
// expected lines or reads the printouts from saida.
struct ListaProd : ::testing::Test {
    teste::Instalacao inst;
    teste::SaidaGravada saida;
    void SetUp() override
    {
        apoio_relatorios::preparaLoja(inst);
        // The values are code, name, sale price, cost and quantity. The rows go in out of
        // alphabetical order, so the expected ARROZ, CAFE, FEIJAO, LATA GRANDE also proves that
        // the report sorts by name.
        teste::insere(inst, {"1", "FEIJAO", 10.0, 6.0, 0.0});
        teste::insere(inst, {"2", "ARROZ", 1.99, 1.0, 1.5});
        teste::insere(inst, {"3", "CAFE", 8.0, 5.0, -2.0});
        teste::insere(inst, {"4", "LATA GRANDE", 12345.67, 10000.0, 1000.0});
    }
    // Reads the lines through the view's model, so it works for any model behind List2 and needs
    // no list items.
    QStringList lista(QWidget* w)
    {
        auto* v = teste::filho<QListView>(w, "List2");
        QStringList r;
        for (int i = 0; i < v->model()->rowCount(); ++i) r << v->model()->index(i, 0).data().toString();
        return r;
    }
    // Must return void, because ASSERT_TRUE can't be used in a function that returns a value.
    void abre(relatorios::FrmListaProd& w)
    {
        // Set before anything can print, so each printout goes through a new forwarding object
        // into the fixture's one recorder. That is why documents and openings add up over several
        // clicks in a test.
        w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(20);   // the build's tick
    }
    // Declared last and so destroyed first, while the installation and the recorder still exist.
    teste::Restaura restaura;
};

// Money to the cent at each step: 1,5 x 1,99 adds 2,99; a thousand cans at 12.345,67 keep every
// digit on their line and in the totals.
const QStringList kTotais = {kTraco, "    Total em qde Produtos.:      1001,50", "    Total em Prc Custo....:  10000001,50",
                             "    Total em Prc Venda....:  12345672,99", "    Total em Lucro........:   2345671,49", kTraco};

TEST_F(ListaProd, MostraAntesEConstroiDepoisComOsTotais)
{
    relatorios::FrmListaProd w;
    EXPECT_EQ(w.objectName(), "frmListaProd");
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("..:: Relatório de Produtos ::.."));
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The constructor only arms the timer. No event loop has run yet, so the list must still be
    // empty here.
    EXPECT_TRUE(lista(&w).isEmpty()) << "nothing built before the window shows";
    auto* timer = w.findChild<QTimer*>("Timer1");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1);
    for (const auto& [nome, texto] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Imprimir", "Imprimir Relatório"}, {"Filtros", "Aplicação de Filtros"}, {"Sair", "&Sair"}})
        EXPECT_EQ(teste::filho<QPushButton>(&w, nome)->text(), QString::fromUtf8(texto));
    abre(w);
    // The timer must stop after its tick; left running at 1 ms it would build the report again and
    // again.
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(lista(&w), kCabecalho + kTitulo + QStringList({kArroz, kCafe, kFeijao, kGrande}) + kTotais);
    EXPECT_FALSE(teste::filho<QProgressBar>(&w, "contador")->isVisible());
    // The bar moves one step per product, so four products leave it at 4 even though it is hidden
    // by now.
    EXPECT_EQ(teste::filho<QProgressBar>(&w, "contador")->value(), 4);
    EXPECT_FALSE(teste::filho<QGroupBox>(&w, "Frame1")->isVisible());
    // A model over the report, not an item per line.
    EXPECT_EQ(qobject_cast<QListWidget*>(teste::filho<QListView>(&w, "List2")), nullptr);
}

TEST_F(ListaProd, NenhumEventoEntraNoMeioDaConstrucao)
{
    // The codes run from 101 to 20100, clear of the fixture's 1 to 4. So many rows make the build
    // long enough for a stray event to show itself.
    inst.sql(inst.bancoPrincipal(),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
             "INSERT INTO CadProdutos (Codigo, Produto, PV, CM, QE) SELECT 100 + i, printf('P%05d', i), 1, 0.5, 1 FROM n");
    relatorios::FrmListaProd w;
    auto* contador = teste::filho<QProgressBar>(&w, "contador");
    int ticks = 0, noMeio = 0, maximo = 0;
    QTimer vigia;
    // A timer with interval zero fires whenever the event loop turns, so any event processing
    // inside the build would let it tick.
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        ++ticks;
        // The bar shows only while the list is being built, so a tick that finds it visible ran in
        // the middle of the build.
        if (contador->isVisible()) ++noMeio;
        maximo = qMax(maximo, contador->maximum());
    });
    // Started before the window opens, so that it is already pending when the build begins.
    vigia.start();
    abre(w);
    QTest::qWait(50);
    // Without at least one tick, the zero count below would prove nothing.
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(noMeio, 0) << "an event ran while the list was built";
    // Five header lines, three title lines, the 20000 new products plus the fixture's four, and
    // six lines of totals with their rules.
    EXPECT_EQ(lista(&w).size(), 5 + 3 + 20004 + 6);
    EXPECT_EQ(contador->maximum(), 20004) << "the progress is measured against the catalogue";
}

TEST_F(ListaProd, FiltrosSempreDoPrimeiroEEnterAplica)
{
    relatorios::FrmListaProd w;
    abre(w);
    auto* frame = teste::filho<QGroupBox>(&w, "Frame1");
    auto* filtros = teste::filho<QListWidget>(&w, "List1");
    EXPECT_EQ(frame->title(), "Escolha o tipo de filtro a ser aplicado e der ENTER");
    QStringList nomes;
    for (int i = 0; i < filtros->count(); ++i) nomes << filtros->item(i)->text();
    EXPECT_EQ(nomes, (QStringList{"Produtos com estoque igual a zero", "Produtos com estoque menor que zero",
                                  "Produtos com estoque maior que zero", "Produtos com estoque diferente de zero",
                                  "Todos os Produtos"}));
    // Totals for a list with nothing in stock. They serve the negative filter too: CAFE is listed
    // there with -2,00 but adds nothing to any total.
    const QStringList zeros = {kTraco, "    Total em qde Produtos.:         0,00", "    Total em Prc Custo....:         0,00",
                               "    Total em Prc Venda....:         0,00", "    Total em Lucro........:         0,00", kTraco};
    // Here linha is both the row in the filter list and the number of Down presses needed to reach
    // it. Rows 2, 3 and 4 share the same totals, since the zero and negative products they add or
    // drop don't count.
    const struct { int linha; QStringList produtos; QStringList totais; } casos[] = {
        {0, {kFeijao}, zeros},
        {1, {kCafe}, zeros},
        {2, {kArroz, kGrande}, kTotais},
        {3, {kArroz, kCafe, kGrande}, kTotais},
        {4, {kArroz, kCafe, kFeijao, kGrande}, kTotais},
    };
    // All the cases run on one window, so each starts with the previous filter still in force.
    // That is what gives the check for row 0 its meaning.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        teste::clica(&w, "Filtros");
        ASSERT_TRUE(frame->isVisible());
        EXPECT_EQ(filtros->currentRow(), 0) << "the first, whatever is in force";
        EXPECT_TRUE(filtros->hasFocus());
        for (int i = 0; i < c.linha; ++i) QTest::keyClick(filtros, Qt::Key_Down);
        QTest::keyClick(filtros, Qt::Key_Return);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(lista(&w), kCabecalho + kTitulo + c.produtos + c.totais);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("..:: Relatório de Produtos ::.."));
    }
    // Sair, and Esc, close the frame first, then the window.
    teste::clica(&w, "Filtros");
    // With the frame open, Sair only hides it; the same button closes the window once the frame is
    // gone.
    teste::clica(&w, "Sair");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(w.isVisible());
    teste::clica(&w, "Filtros");
    QTest::keyClick(filtros, Qt::Key_Escape);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(w.isVisible());
    teste::clica(&w, "Sair");
    EXPECT_FALSE(w.isVisible());
}

// The printout reads the catalogue again under the filter in force: on the port without the
// profit line and with 11 empty lines, on the printer with it.
TEST_F(ListaProd, ImprimeNaPortaENaImpressora)
{
    relatorios::FrmListaProd w;
    abre(w);
    teste::clica(&w, "Filtros");
    // Two presses from row 0 reach row 2, stock greater than zero, which leaves out CAFE and
    // FEIJAO.
    QTest::keyClick(teste::filho<QListWidget>(&w, "List1"), Qt::Key_Down);
    QTest::keyClick(teste::filho<QListWidget>(&w, "List1"), Qt::Key_Down);
    QTest::keyClick(teste::filho<QListWidget>(&w, "List1"), Qt::Key_Return);   // stock above zero
    const QStringList tela = lista(&w);
    // Added after the screen was built, so it can only appear in a printout that reads the
    // catalogue again. It sorts between ARROZ and LATA GRANDE and adds 3,00 to quantity and cost
    // and 6,00 to sale.
    teste::insere(inst, {"5", "BOLACHA", 2.0, 1.0, 3.0});
    const QString bolacha = "BOLACHA                             3,00    2,00";
    teste::clica(&w, "Imprimir");
    QStringList porta = kTitulo;
    porta << kArroz << bolacha << kGrande << kTraco << "    Total em qde Produtos.:      1004,50"
          << "    Total em Prc Custo....:  10000004,50" << "    Total em Prc Venda....:  12345678,99" << kTraco;
    QByteArray esperado;
    // The port gets one Latin-1 byte per character and ends each line with CR LF, so the
    // comparison is made on raw bytes.
    for (const QString& l : kCabecalho + porta) esperado += l.toLatin1() + "\r\n";
    esperado += QByteArray("\r\n").repeated(11);
    EXPECT_EQ(saida.bytes(), esperado) << saida.bytes().toStdString();
    EXPECT_EQ(lista(&w), tela) << "the screen is left as built";

    // The output is chosen by LOCALCUPOM, and changing it here takes effect on the next click,
    // with the same window still open.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'Padrao'");
    teste::clica(&w, "Imprimir");
    // The port printout was the first document, so the printer's is at index 1. The ASSERT stops
    // the test before that index could run past the end.
    ASSERT_EQ(saida.documentos().size(), 2);
    QStringList impressora{QString()};
    // The closing rule is cut from the port's lines so that the profit line can go in before it:
    // 12345678,99 - 10000004,50 = 2345674,49.
    impressora << kCabecalho << porta.mid(0, porta.size() - 1) << "    Total em Lucro........:   2345674,49" << kTraco;
    // On the printer the paper is fed with eight lines holding a dot, where the port gets empty
    // lines.
    for (int i = 0; i < 8; ++i) impressora << ".";
    EXPECT_EQ(saida.documentos()[1], impressora);

    // With SEM nothing is opened: the count stays at the two openings made before.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'SEM'");
    teste::clica(&w, "Imprimir");
    EXPECT_EQ(saida.aberturas(), 2);
    EXPECT_EQ(lista(&w), tela);

    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1'");
    saida.falhaAoAbrir();
    teste::Mensagens msgs;
    // The message has to be expected before the click, because it comes up while the click is
    // being handled.
    msgs.espera(QString::fromUtf8("Não foi possível imprimir o relatório, Verifique!!!"), msg::OK, true);
    teste::clica(&w, "Imprimir");
}

TEST_F(ListaProd, CoresDaJanelaEmTodaAparencia)
{
    for (const QString& a : teste::aparencias()) {
        SCOPED_TRACE(a.toStdString());
        // The look is applied before the window is made and, being declared first, outlives it.
        // Each pass uses a new window.
        const teste::Aparencia aparencia(a);
        ASSERT_TRUE(aparencia.carregada());
        relatorios::FrmListaProd w;
        abre(w);
        auto* lista = teste::filho<QListView>(&w, "List2");
        EXPECT_EQ(teste::corDeFundo(teste::foto(lista->viewport())), qRgb(0xFF, 0xFF, 0xC0));
        teste::clica(&w, "Filtros");
        // Lets the frame be laid out and painted before its picture is taken.
        QCoreApplication::processEvents();
        auto* filtros = teste::filho<QListWidget>(&w, "List1");
        const QImage com = teste::foto(filtros->viewport());
        EXPECT_EQ(teste::corDeFundo(com), qRgb(0, 0, 0));
        // The entries' letters are yellow on it.
        int amarelos = 0;
        // Counts pixels of pure yellow. Smoothed letter edges have mixed colours and don't count,
        // so the threshold is only high enough to show that there is text.
        for (int y = 0; y < com.height(); ++y)
            for (int x = 0; x < com.width(); ++x)
                if (com.pixel(x, y) == qRgb(0xFF, 0xFF, 0)) ++amarelos;
        EXPECT_GT(amarelos, 50);
        // The chosen line reads as well as the others (a contrast of 4.5:1 at the least).
        lista->setFocus();
        // The row is made current with the focus on the list, so that it is painted as the chosen
        // line when the picture is taken.
        lista->setCurrentIndex(lista->model()->index(0, 0));
        QCoreApplication::processEvents();
        // visualRect is given in viewport coordinates, so the picture has to be of the viewport
        // for the crop to hit the chosen row.
        const QImage escolhida = teste::foto(lista->viewport()).copy(lista->visualRect(lista->currentIndex()));
        EXPECT_GE(teste::maiorContraste(escolhida), 4.5);
        // The frame lies over the report, whole inside the window.
        EXPECT_TRUE(w.rect().contains(teste::filho<QGroupBox>(&w, "Frame1")->geometry()));
    }
}

} // namespace

namespace {

// A catalogue that cannot be read is told; the window still shows the header and zero totals.
TEST_F(ListaProd, CatalogoIlegivelDito)
{
    // Dropped before the window exists, so the first read, made by the build, already fails.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE CadProdutos");
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Não foi possível ler o cadastro de produtos."), msg::OK, true);
    relatorios::FrmListaProd w;
    abre(w);
    const QStringList l = lista(&w);
    // No product lines are left: header, titles and totals make 14. Checked with ASSERT because
    // index 9 is read next.
    ASSERT_EQ(l.size(), 5 + 3 + 6);
    // Eight lines come first, index 8 is the rule, and index 9 is the first total.
    EXPECT_EQ(l.at(9), "    Total em qde Produtos.:         0,00");
    // Printing reads the catalogue again and fails again, so the message is expected a second time
    // and the output is never opened.
    msgs.espera(QString::fromUtf8("Não foi possível ler o cadastro de produtos."), msg::OK, true);
    teste::clica(&w, "Imprimir");
    EXPECT_EQ(saida.aberturas(), 0);
}

} // namespace
