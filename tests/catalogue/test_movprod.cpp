// The product movement journal window as its user meets it: the whole journal, one product's
// movements, a sale's items from the cash book, and the period report built from its panel.
#include "apoio_movprod.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "catalogue/Catalogo.h"
#include "shop/CursorMovProd.h"
#include "catalogue/FrmMovProd.h"
#include "data/Globais.h"
#include "platform/Modal.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using teste::clica;

// The fixture's clock stands at 11:00 on this day, so it is both the date of the recent journal
// rows and the date the period panel offers when it opens. Changing it means changing the
// "20/03/2026" texts below as well.
const QDate Hoje(2026, 3, 20);

QTableView* grade(QWidget* w) { return teste::filho<QTableView>(w, "gridMovProd"); }
QLineEdit* caixa(QWidget* w, const char* n) { return teste::filho<QLineEdit>(w, n); }
QPushButton* botao(QWidget* w, const char* n) { return teste::filho<QPushButton>(w, n); }
// isVisible is false while the window itself is hidden, so a false result says something about the
// child only after w has been shown. The name must belong to an existing child, because the
// pointer is used directly.
bool visivel(QWidget* w, const char* n) { return w->findChild<QWidget*>(n)->isVisible(); }
// The journal column of the grid's highlighted row.
QString atual(QWidget* w, int coluna = 2)
{
    auto* g = grade(w);
    return g->model()->index(g->currentIndex().row(), coluna).data().toString();
}

// Each test gets its own installation with five journal rows written before any window exists.
// Members are destroyed in reverse order, so inst, declared first, outlives the clock and the
// restorer that are declared after it.
struct MovProd : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    teste::Relogio relogio{QDateTime(Hoje, QTime(11, 0))};
    void SetUp() override
    {
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        using namespace teste;
        // The rows go in out of sale order, 7, 0, 3, 7, 0, so a grid that shows 0, 0, 3, 7, 7
        // proves the window's query sorts them. CAFE has one sale of 1 and one stock row of -1 on
        // the same day, which lets the report tests see a quantity that cancels to zero while the
        // value does not.
        grava({
            vendido(7, Hoje, "10", "ARROZ", 2, "5,00", "3,00", "10,00"),
            estoque(Hoje, "10", "ARROZ", 10, "5,00", "3,00", "Entrada"),
            vendido(3, QDate(2026, 3, 2), "20", "CAFE", 1, "8,00", "6,00", "7,20", 10),
            vendido(7, Hoje, "30", "QUEIJO", 0.25, "40,00", "30,00", "10,00"),
            estoque(QDate(2026, 3, 2), "20", "CAFE", -1, "8,00", "6,00"),
        });
    }
    QStringList relVendas()
    {
        // %g drops trailing zeros, so 2.0 reads "2" and 0.25 stays "0.25". Tipo descending puts
        // Saida before Entrada, then codes rise within each type; the expected lists follow that
        // order.
        return teste::linhasTexto(inst.bancoLocal(), "SELECT Codigo, printf('%g', Qde), Tipo FROM RelVendas ORDER BY Tipo DESC, Codigo");
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// Tests pick rows out of this list by position: 0 and 3 are the two ARROZ movements, 3 and 4 are
// the items of sale 7. Values follow from the fixture: 10 x 5,00 = 50,00 for the entry, -1 x 8,00
// = -8,00 for the stock exit, 8,00 less 10% = 7,20 for CAFE and 0,25 x 40,00 = 10,00 for QUEIJO.
const QStringList kDiario = {
    // By sale number; stock rows (0) first, in the order they were written.
    "0 | 20/03/2026 | ARROZ | 10 | 0 | Entrada | 50,00", "0 | 02/03/2026 | CAFE | -1 | 0 | Saida | -8,00",
    "3 | 02/03/2026 | CAFE | 1 | 10 | Saida | 7,20",     "7 | 20/03/2026 | ARROZ | 2 | 0 | Saida | 10,00",
    "7 | 20/03/2026 | QUEIJO | 0,25 | 0 | Saida | 10,00"};

TEST_F(MovProd, AbreComODiarioInteiroNaUltimaLinhaELiberaAoFechar)
{
    {
        catalogo::FrmMovProd w;
        w.show();
        EXPECT_EQ(w.objectName(), "frmMovProd");
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("..:: Movimentação de Produtos ::.."));
        auto* m = grade(&w)->model();
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{"Venda", "Data", QString::fromUtf8("Descrição"), "Qde", "Desc.%", "Tipo", "Valor"}));
        EXPECT_EQ(teste::linhasDaGrade(grade(&w)), kDiario);
        // Five rows count from 0 to 4, so row 4 is the newest line in the journal's order and the
        // one highlighted on opening.
        EXPECT_EQ(grade(&w)->currentIndex().row(), 4);
        EXPECT_EQ(atual(&w), "QUEIJO");
        // Monitor and RemoveFiltro take turns: the first shows while the whole journal is listed,
        // the second while one product is.
        EXPECT_TRUE(visivel(&w, "Monitor"));
        EXPECT_FALSE(visivel(&w, "RemoveFiltro"));
        EXPECT_FALSE(visivel(&w, "FrameRelat"));
        const struct { const char* nome; const char* dica; } dicas[] = {
            {"Relatorio", "Relatorio de Vendas"}, {"Monitor", "Exibir trajetória do item selecionado"},
            {"RemoveFiltro", "Retirar o filtro par exibir todos"}, {"Sair", "Sair"},
            {"RelOk", "confirmar"}, {"RelCancel", "cancelar"}};
        for (const auto& d : dicas) EXPECT_EQ(botao(&w, d.nome)->toolTip(), QString::fromUtf8(d.dica)) << d.nome;
        EXPECT_EQ(botao(&w, "RelOk")->text(), "OK");
        EXPECT_EQ(botao(&w, "RelCancel")->text(), "Cancelar");
        EXPECT_TRUE(frmMovProd::dtaMovProd().emUso());
        clica(&w, "Sair");
        EXPECT_FALSE(w.isVisible());
        // The window object is still alive here, so this shows that closing releases the cursor,
        // without waiting for the destructor.
        EXPECT_FALSE(frmMovProd::dtaMovProd().emUso()) << "unloading releases the shared cursor";
    }
    // The close box releases it as well.
    {
        catalogo::FrmMovProd w;
        w.show();
        // Row 2 is the CAFE sale, so Monitor leaves a one-product query on the cursor when the
        // window closes. The count of 5 afterwards proves that this filter does not reach the next
        // user. emUso is checked before cursor(), since asking for the cursor begins a new use.
        grade(&w)->setCurrentIndex(grade(&w)->model()->index(2, 2));
        clica(&w, "Monitor");
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
        EXPECT_EQ(frmMovProd::dtaMovProd().cursor().RecordCount(), 5) << "the next use has the default query";
    }
}

// The description reads whole, also after the list changes to one product and back.
TEST_F(MovProd, DescricaoLegivelNaGrade)
{
    catalogo::FrmMovProd w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    auto* g = grade(&w);
    // The measured name is longer than any description in the fixture, so a column fitted merely
    // to the present rows would fail. The width is taken in the grid's own font, which keeps the
    // check independent of the machine's fonts.
    const int nome = g->fontMetrics().horizontalAdvance(QStringLiteral("ARROZ TIPO 1 PACOTE 5KG"));
    EXPECT_GE(g->columnWidth(2), nome);
    // The highlighted row is the last one, QUEIJO, so the list shrinks to a single short name; a
    // column refitted to its contents at this point would become too narrow.
    clica(&w, "Monitor");
    QCoreApplication::processEvents();
    EXPECT_GE(g->columnWidth(2), nome) << "after the one-product list";
    for (int c : {0, 1, 3, 4, 5, 6}) EXPECT_LT(g->columnWidth(c), g->columnWidth(2)) << c;
}

TEST_F(MovProd, AbertaPeloCaixaMostraSoOsItensDaVenda)
{
    // As the cash book does: the query set on the cursor, then the window shown modally.
    Cursor& c = frmMovProd::dtaMovProd().cursor();
    // Sale 7 has two items, and the type condition leaves stock rows out. The window has to keep a
    // query it finds on the cursor in use; loading its default would show five rows here instead
    // of two.
    c.RecordSource = "SELECT * FROM MovProd WHERE NumVenda = ? AND TP_VENDA <> '0' ORDER BY NumVenda";
    c.Parametros = {7};
    ASSERT_TRUE(c.Refresh());
    {
        teste::Modais modais;
        // The handler is registered before the window is shown, because modal::mostra returns only
        // after the window closes and the checks have to run while it is open.
        modais.quando("frmMovProd", teste::eFecha([](QWidget* w) {
            EXPECT_EQ(teste::linhasDaGrade(grade(w)), (QStringList{kDiario[3], kDiario[4]}));
            clica(w, "Sair");
        }));
        catalogo::FrmMovProd w;
        modal::mostra(&w);
        EXPECT_EQ(modais.abertas(), QStringList{"frmMovProd"});
    }
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
    // The sale's query went away with the window, so the next use sees the five rows of the
    // default journal.
    EXPECT_EQ(frmMovProd::dtaMovProd().cursor().RecordCount(), 5);
}

// Monitor filters by product code, not by the highlighted movement, so ARROZ of sale 7 brings its
// stock entry along. The extra ASPAS row has sale number 0 and was written last, which puts it at
// row 2, after the two stock rows of the fixture, and shifts the sales down by one.
TEST_F(MovProd, MonitorListaOProdutoPeloCodigoEFiltroVolta)
{
    // A code with a quote is a value like any other.
    teste::grava({teste::estoque(Hoje, "12'3", "ASPAS", 1, "1,00", "1,00")});
    catalogo::FrmMovProd w;
    w.show();
    auto* g = grade(&w);
    g->setCurrentIndex(g->model()->index(4, 2));   // ARROZ of sale 7, after the three stock rows
    ASSERT_EQ(atual(&w), "ARROZ");
    clica(&w, "Monitor");
    EXPECT_FALSE(visivel(&w, "Monitor"));
    EXPECT_TRUE(visivel(&w, "RemoveFiltro"));
    EXPECT_EQ(teste::linhasDaGrade(g), (QStringList{kDiario[0], kDiario[3]}));
    clica(&w, "RemoveFiltro");
    EXPECT_TRUE(visivel(&w, "Monitor"));
    EXPECT_EQ(teste::linhasDaGrade(g).size(), 6);
    g->setCurrentIndex(g->model()->index(2, 2));
    ASSERT_EQ(atual(&w), "ASPAS");
    clica(&w, "Monitor");
    EXPECT_EQ(teste::linhasDaGrade(g), QStringList{"0 | 20/03/2026 | ASPAS | 1 | 0 | Entrada | 1,00"});
}

TEST_F(MovProd, MonitorSemLinhaAtualSoTrocaOsBotoes)
{
    // The journal is emptied before the window opens, so there is no current row to take a code
    // from. Monitor must then leave the cursor's query as it was, although the two buttons still
    // change places.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM MovProd");
    catalogo::FrmMovProd w;
    w.show();
    EXPECT_TRUE(teste::linhasDaGrade(grade(&w)).isEmpty());
    const QString antes = frmMovProd::dtaMovProd().cursor().RecordSource;
    clica(&w, "Monitor");
    EXPECT_TRUE(visivel(&w, "RemoveFiltro"));
    EXPECT_EQ(frmMovProd::dtaMovProd().cursor().RecordSource, antes);
}

TEST_F(MovProd, PainelDoPeriodoComHojeEEnter)
{
    catalogo::FrmMovProd w;
    w.show();
    // Focus checks hold only in the active window, so it is activated before the panel opens. The
    // walk is DtInicial, dtFinal, RelOk, one Enter for each step.
    QApplication::setActiveWindow(&w);
    clica(&w, "Relatorio");
    EXPECT_TRUE(visivel(&w, "FrameRelat"));
    EXPECT_EQ(caixa(&w, "DtInicial")->text(), "20/03/2026");
    EXPECT_EQ(caixa(&w, "dtFinal")->text(), "20/03/2026");
    EXPECT_EQ(caixa(&w, "DtInicial")->inputMask(), "99/99/9999");
    EXPECT_TRUE(caixa(&w, "DtInicial")->hasFocus());
    EXPECT_FALSE(visivel(&w, "Contador"));
    QTest::keyClick(caixa(&w, "DtInicial"), Qt::Key_Return);
    EXPECT_TRUE(caixa(&w, "dtFinal")->hasFocus());
    QTest::keyClick(caixa(&w, "dtFinal"), Qt::Key_Return);
    EXPECT_TRUE(botao(&w, "RelOk")->hasFocus());
    EXPECT_TRUE(w.isVisible()) << "Enter moves on, it never closes the window";
    clica(&w, "RelCancel");
    EXPECT_FALSE(visivel(&w, "FrameRelat"));
    EXPECT_TRUE(relVendas().isEmpty()) << "nothing built";
}

TEST_F(MovProd, DataInvalidaAvisaAntesDeEsvaziarOuMontar)
{
    // This row stands for an earlier report. Building a report replaces the contents of RelVendas,
    // so finding it intact after each refused OK proves that the dates are checked before the
    // table is touched.
    inst.sql(inst.bancoLocal(), "INSERT INTO local.RelVendas (Codigo, Qde, Tipo) VALUES ('000099', 1, 'Saida')");
    struct Caso { const char* inicial; const char* final_; const char* foco; };
    // Each case has one bad date, and the focus must land in that box: a day that February lacks,
    // a blank, a day 32, and a short form that does not fill the 99/99/9999 pattern.
    const Caso casos[] = {{"31/02/2026", "20/03/2026", "DtInicial"},
                          {"", "20/03/2026", "DtInicial"},
                          {"01/03/2026", "32/03/2026", "dtFinal"},
                          {"01/03/2026", "1/3/26", "dtFinal"}};
    catalogo::FrmMovProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Relatorio");
    teste::Modais modais;   // no report window may open
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.inicial) + " " + c.final_);
        teste::digita(&w, "DtInicial", c.inicial);
        teste::digita(&w, "dtFinal", c.final_);
        {
            teste::Mensagens msgs;
            msgs.espera(QString::fromUtf8("Data Inválida, verifique!!!"));
            clica(&w, "RelOk");
            ASSERT_EQ(msgs.mostradas().size(), 1u);
            // The mask keeps just the icon bits of the style, so the buttons of the message do not
            // affect the comparison.
            EXPECT_EQ(msgs.mostradas()[0].estilo & 0x70, int(msg::Exclamation));
        }
        EXPECT_TRUE(caixa(&w, c.foco)->hasFocus());
        EXPECT_TRUE(visivel(&w, "FrameRelat"));
        EXPECT_EQ(relVendas(), QStringList{"000099 | 1 | Saida"});
    }
    EXPECT_TRUE(modais.abertas().isEmpty());
}

TEST_F(MovProd, OkMontaOPeriodoEMostraORelatorioComOJornalInteiroDeVolta)
{
    catalogo::FrmMovProd w;
    w.show();
    auto* g = grade(&w);
    // Row 1 is the CAFE stock exit. The grid is filtered to CAFE before the report is asked for,
    // yet the report must cover all products in the period and the journal must come back whole.
    g->setCurrentIndex(g->model()->index(1, 2));
    clica(&w, "Monitor");   // CAFE only
    ASSERT_EQ(teste::linhasDaGrade(g).size(), 2);
    clica(&w, "Relatorio");
    teste::digita(&w, "DtInicial", "02/03/2026");
    teste::digita(&w, "dtFinal", "20/03/2026");
    {
        teste::Modais modais;
        modais.quando("frmRelatVendas", teste::eFecha([&w](QWidget* r) {
            // Built and tidied before the report opens.
            EXPECT_FALSE(visivel(&w, "FrameRelat"));
            EXPECT_FALSE(visivel(&w, "Contador"));
            EXPECT_TRUE(botao(&w, "RelOk")->isEnabled());
            EXPECT_TRUE(botao(&w, "RelCancel")->isEnabled());
            EXPECT_EQ(teste::linhasDaGrade(grade(&w)), kDiario);
            EXPECT_EQ(r->windowTitle(), QString::fromUtf8("Relatório de Vendas no Período de.: 02/03/2026 à 20/03/2026"));
            // Cost 2x3 + 0,25x30 + 1x6 - 1x6; value 10 + 10 + 7,20 - 8; entries 10x3.
            const struct { const char* nome; const char* texto; } totais[] = {
                {"Custo", "13,50"}, {"Venda", "19,20"}, {"Lucro", "5,70"}, {"CustoEntrada", "30,00"}};
            for (const auto& t : totais) EXPECT_EQ(teste::filho<QLabel>(r, t.nome)->text(), t.texto) << t.nome;
            // The opener's order: by product alone.
            const QStringList linhas = teste::linhasDaGrade(teste::filho<QTableView>(r, "GridRelVendas"));
            ASSERT_EQ(linhas.size(), 4);
            // Both ARROZ rows, the sale and the entry, tie under an order by product, so only
            // their common beginning is compared.
            EXPECT_TRUE(linhas[0].startsWith("000010 | ARROZ"));
            EXPECT_TRUE(linhas[1].startsWith("000010 | ARROZ"));
            // Movements of one product and type are added up: quantity 1 - 1 = 0 and value 7,20 -
            // 8,00 = -0,80. The row stays in the report although its quantity is zero.
            EXPECT_EQ(linhas[2], "000020 | CAFE | 0,00 | -0,80 | Saida");
            EXPECT_EQ(linhas[3], "000030 | QUEIJO | 0,25 | 10,00 | Saida");
            clica(r, "Sair");
        }));
        clica(&w, "RelOk");
        EXPECT_EQ(modais.abertas(), QStringList{"frmRelatVendas"});
    }
    EXPECT_TRUE(visivel(&w, "Monitor"));
    EXPECT_FALSE(visivel(&w, "RemoveFiltro"));
    EXPECT_EQ(relVendas(), (QStringList{"000010 | 2 | Saida", "000020 | 0 | Saida", "000030 | 0.25 | Saida",
                                        "000010 | 10 | Entrada"}));

    // Again from the keyboard, into a fresh report window: the labels start from "0,00".
    QApplication::setActiveWindow(&w);
    // The second period is the single day 02/03/2026, which has just the two CAFE movements and no
    // entry. CustoEntrada must read "0,00" rather than the 30,00 of the first report, and
    // RelVendas must hold one row, with nothing left of the earlier build.
    clica(&w, "Relatorio");
    teste::digita(&w, "DtInicial", "02/03/2026");
    QTest::keyClick(caixa(&w, "DtInicial"), Qt::Key_Return);
    teste::digita(&w, "dtFinal", "02/03/2026");
    QTest::keyClick(caixa(&w, "dtFinal"), Qt::Key_Return);
    teste::Modais modais;
    modais.quando("frmRelatVendas", teste::eFecha([](QWidget* r) {
        EXPECT_EQ(teste::filho<QLabel>(r, "CustoEntrada")->text(), "0,00");
        EXPECT_EQ(teste::filho<QLabel>(r, "Venda")->text(), "-0,80");
        r->close();
    }));
    ASSERT_TRUE(botao(&w, "RelOk")->hasFocus());
    QTest::keyClick(botao(&w, "RelOk"), Qt::Key_Return);
    EXPECT_EQ(modais.abertas(), QStringList{"frmRelatVendas"});
    EXPECT_EQ(relVendas(), QStringList{"000020 | 0 | Saida"});
}

TEST_F(MovProd, FalhaAoMontarEDitaENaoAbreORelatorio)
{
    // An older report row is in place before the build fails. It has to be there afterwards too,
    // so a failed build must undo its clearing of the table as well as its inserts.
    inst.sql(inst.bancoLocal(), "INSERT INTO local.RelVendas (Codigo, Qde, Tipo) VALUES ('000099', 1, 'Saida')");
    catalogo::FrmMovProd w;
    w.show();
    clica(&w, "Relatorio");
    teste::Modais modais;
    {
        // The failure lasts for this block only, so the table can be read normally below. The
        // panel stays open with OK enabled, which lets the user try again; the dates are the ones
        // it offered, so nothing is typed.
        teste::DiscoCheio cheio;
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Não foi possível montar o relatório de vendas, Verifique!!!"), msg::OK, true);
        clica(&w, "RelOk");
    }
    EXPECT_TRUE(modais.abertas().isEmpty());
    EXPECT_TRUE(visivel(&w, "FrameRelat"));
    EXPECT_FALSE(visivel(&w, "Contador"));
    EXPECT_TRUE(botao(&w, "RelOk")->isEnabled());
    EXPECT_EQ(relVendas(), QStringList{"000099 | 1 | Saida"});
}

TEST_F(MovProd, MenuEBotaoDaJanelaPrincipalAbremComAVerificacaoDeAcesso)
{
    // The windows are registered before atualizaDisponiveis runs, because a menu item is enabled
    // according to whether its window has an opener.
    catalogo::registra();
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaDisponiveis();
    auto* item = m->findChild<QAction*>("mnuMovProd");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    {
        teste::Modais modais;
        modais.quando("frmMovProd", teste::eFecha([](QWidget* w) {
            EXPECT_EQ(teste::linhasDaGrade(grade(w)).size(), 5);
            clica(w, "Sair");
        }));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuMovProd"));
        teste::filho<QToolBar>(m, "Toolbar1")->show();   // shown once the background has its size
        QTest::mouseClick(teste::filho<QPushButton>(m, "MovProdutos"), Qt::LeftButton);
        // One entry comes from the menu and one from the toolbar button, so both routes lead to
        // the same window.
        EXPECT_EQ(modais.abertas(), (QStringList{"frmMovProd", "frmMovProd"}));
    }
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
    // An operator must pass the supervisor first: cancelling it opens nothing.
    g::TipoUsuario = "OPERADOR";
    {
        teste::Modais modais;
        modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
        teste::Mensagens msgs;
        // Messages are not the subject here and may appear; the list of opened windows is what
        // shows that the journal stayed closed.
        msgs.tolerarInesperadas();
        ASSERT_TRUE(teste::escolheMenu(m, "mnuMovProd"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    }
    shell::MdiPrincipal::descarrega();
    // Openers are kept outside the fixture, so this one is removed by hand; otherwise later tests
    // would find the window registered.
    shell::registraAbridor("frmMovProd", nullptr);
}

} // namespace
