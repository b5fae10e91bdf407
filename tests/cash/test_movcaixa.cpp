// The cash book as its user meets it: the journal listed on its newest row, manual entries and
// exits for the active operator, the items of a sale, the way in from the main window.
#include "apoio_caixa.h"
#include "support/Aparencia.h"
#include "cash/Caixa.h"
#include "shop/CursorCaixa.h"
#include "cash/FrmMovCaixa.h"
#include "shop/CursorMovProd.h"
#include "platform/Relogio.h"
#include "reports/FrmCenterRel.h"
#include "reports/Relatorios.h"
#include "shell/MdiPrincipal.h"
#include "ui/ModeloCursor.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

using apoio::grade;
using teste::clica;
using teste::digita;

// A hidden frame still exists as a child of the window, so visibility is what tells open from
// closed. The window itself must be shown, or this is false even with the entry frame open.
bool frameAberto(QWidget* w) { return teste::filho<QGroupBox>(w, "FrameLanca")->isVisible(); }
void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

struct MovCaixa : apoio::BaseCaixa {
    // Number 0 marks a movement entered by hand, so sales seeded by a test don't appear here.
    // Nulls become empty text, and the rowid order is the order of writing.
    QStringList lancamentos() const
    {
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT NumVenda, Data, tipo, tipVenda, tipPagam, Valor, CD_OPER, IFNULL(CodCli, ''),"
                                  " IFNULL(Situacao, ''), Documento, IFNULL(Verifica, '') FROM MovCaixa WHERE NumVenda = 0"
                                  " ORDER BY rowid");
    }
    // Opens the entry frame and types a movement the way a cashier does, Enter between boxes.
    void lanca(QWidget* w, bool entrada, const QString& descricao, const QString& valor)
    {
        w->activateWindow();
        // An ASSERT in a helper ends the helper only, not the test that called it. The caller goes
        // on, and its own checks on the frame or the rows then fail as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        clica(w, "Incluir");
        ASSERT_TRUE(frameAberto(w));
        if (entrada) teste::clicaMarca(teste::filho<QRadioButton>(w, "entrada"));
        else teste::clicaMarca(teste::filho<QRadioButton>(w, "saida"));
        auto* d = teste::filho<QLineEdit>(w, "descricao");
        auto* v = teste::filho<QLineEdit>(w, "valor");
        d->setFocus();
        // The text goes in as key presses, so the 23-character limit of the box applies as it
        // would for a cashier. That is why the text is later compared with descricao.left(23) and
        // not with the whole description.
        teste::teclas(d, descricao);
        enter(d);
        EXPECT_TRUE(v->hasFocus()) << "Enter in descricao goes to valor";
        teste::teclas(v, valor);
        // Enter moves on whatever the boxes hold, even nothing or letters in valor. The checks run
        // only when OK is pressed, so tests of refused input can use this helper too.
        enter(v);
        EXPECT_EQ(QApplication::focusWidget(), teste::filho<QPushButton>(w, "OK")) << "Enter in valor goes to OK";
        EXPECT_EQ(d->text(), descricao.left(23));
        enter(teste::filho<QPushButton>(w, "OK"));
    }
};

// The rows are written in the order 2, 0, 1 and listed by number as 0, 1, 2. The current row is
// the last of the list, number 2, although number 1 was written after it. The shared cursor must
// stand on that same row, as the buttons act on it.
TEST_F(MovCaixa, AbreComOsControlesEAListaNaMovimentacaoMaisNova)
{
    movCaixa({.numVenda = 2, .valor = 7.5});
    movCaixa({.numVenda = 0, .tipo = "Outros Pagamentos", .valor = -3});
    movCaixa({.numVenda = 1, .data = QDate(2026, 3, 9), .valor = 12});
    caixa::FrmMovCaixa w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmMovCaixa");
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("..: Movimentação do Caixa ::.."));
    const struct { const char* nome; const char* dica; } botoes[] = {
        {"Excluir", "Cancelar Movimentação"}, {"Incluir", "Incluir Lançamento de Caixa"},
        {"CosulMovProd", "Consultar Produtos Referente a Essa Venda"}, {"Fechar", "Totalizar Caixa"}, {"sair", "sair"}};
    for (const auto& b : botoes) {
        auto* p = teste::filho<QPushButton>(&w, b.nome);
        EXPECT_EQ(p->toolTip(), QString::fromUtf8(b.dica)) << b.nome;
        // These buttons carry no text, so the tooltip is the only wording a user gets for them.
        EXPECT_TRUE(p->text().isEmpty()) << b.nome;
    }
    auto* m = grade(&w)->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Venda", "Data", "Tipo de Venda", "Operador(a)", "Valor"}));
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)),
              (QStringList{"0 | 10/03/2026 | Outros Pagamentos | 01 | -3,00", "1 | 09/03/2026 | Venda A Vista Dinheiro | 01 | 12,00",
                           "2 | 10/03/2026 | Venda A Vista Dinheiro | 01 | 7,50"}));
    EXPECT_EQ(grade(&w)->currentIndex().row(), 2) << "the newest movement";
    EXPECT_EQ(frmMovCaixa::dtaMovCaixa().cursor().campo("NumVenda").toInt(), 2);
    EXPECT_FALSE(frameAberto(&w));
    auto* g = teste::filho<QGroupBox>(&w, "FrameLanca");
    EXPECT_EQ(g->title(), QString::fromUtf8(" ==== Inclusão de Lançamento  ===="));
    EXPECT_TRUE(teste::filho<QRadioButton>(&w, "saida")->isChecked());
    EXPECT_EQ(teste::filho<QRadioButton>(&w, "saida")->text(), QString::fromUtf8("Saída"));
    EXPECT_EQ(teste::filho<QRadioButton>(&w, "entrada")->text(), "Entrada");
    EXPECT_EQ(teste::filho<QLineEdit>(&w, "descricao")->maxLength(), 23);
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Cancel")->text(), "Cancelar");
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "Fechar")->isEnabled());
}

// It opens wide enough for every column of its list and its whole title, the type of sale read whole.
TEST_F(MovCaixa, AbreLargaParaTodasAsColunasEOTitulo)
{
    movCaixa({.numVenda = 1, .tipo = "Recebimento de Crediario", .valor = 12});
    caixa::FrmMovCaixa w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The column widths and the viewport are final only once the window is exposed and the pending
    // layout events have run; measured earlier, they could be those of an unfinished layout.
    QCoreApplication::processEvents();
    QTableView* g = grade(&w);
    QHeaderView* h = g->horizontalHeader();
    EXPECT_LE(h->length(), g->viewport()->width()) << "no column off the side";
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    EXPECT_GE(w.width(), 450);
    QFont negrito = w.font();
    // The title is measured in bold with 100 pixels to spare, so that it isn't cut short in the
    // title bar.
    negrito.setBold(true);
    EXPECT_GE(w.width(), QFontMetrics(negrito).horizontalAdvance(w.windowTitle()) + 100);
    EXPECT_GE(h->sectionSize(2), g->fontMetrics().horizontalAdvance("Recebimento de Crediario")) << "Tipo de Venda";
}

// Fechar doesn't close the window. The totals panel is made on the first click, so FrameTot isn't
// found before it; later calls show the same panel again.
TEST_F(MovCaixa, FecharAbreOPainelDeTotaisComAsDatasDeHoje)
{
    caixa::FrmMovCaixa w;
    w.show();
    EXPECT_EQ(w.findChild<QFrame*>("FrameTot"), nullptr);
    clica(&w, "Fechar");
    auto* painel = w.findChild<QFrame*>("FrameTot");
    ASSERT_NE(painel, nullptr);
    EXPECT_TRUE(painel->isVisible());
    // Over the list, whole, and big enough for what it holds.
    auto* grade = teste::filho<QTableView>(&w, "gridMovCaixa");
    EXPECT_TRUE(QRect(QPoint(0, 0), w.size()).contains(painel->geometry()));
    EXPECT_TRUE(painel->geometry().intersects(grade->geometry()));
    EXPECT_GE(painel->width(), painel->sizeHint().width() - 1);
    // The panel gets its full preferred height only if the window is that tall; otherwise the
    // window's height is enough. The width has no such allowance beyond one pixel.
    EXPECT_GE(painel->height(), std::min(painel->sizeHint().height(), w.height()));
    painel->hide();
    w.fechar_Click();   // as the report centre calls it before showing the window
    EXPECT_TRUE(painel->isVisible());
    // Showing the panel a second time must reuse it. Two panels of the same name would make every
    // lookup by name ambiguous.
    EXPECT_EQ(w.findChildren<QFrame*>("FrameTot").size(), 1);
}

// The totals panel hides the rows under it in every look: what shows in its place is the same
// over a full list and over an empty one.
TEST_F(MovCaixa, PainelDeTotaisCobreAsLinhasEmTodaAparencia)
{
    struct Foto { QImage painel, grade; };
    // Opens a new window on the journal as it stands, shows the totals panel and pictures the
    // window once. The picture is then cut into the panel's area and the list's area, so any row
    // that shines through the panel is part of the first cut.
    const auto fotografa = [](QWidget* janela) {
        caixa::FrmMovCaixa w(janela);
        // Both windows get the same size, so that the two pictures can be compared pixel by pixel.
        w.resize(520, 420);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.fechar_Click();
        auto* painel = w.findChild<QFrame*>("FrameTot");
        EXPECT_TRUE(painel && painel->isVisible());
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();   // no blinking caret
        QCoreApplication::processEvents();
        const QImage tudo = teste::foto(&w);
        return Foto{tudo.copy(painel->geometry()), tudo.copy(grade(&w)->geometry())};
    };
    for (const QString& s : teste::aparencias()) {
        SCOPED_TRACE(s.isEmpty() ? std::string("no skin") : s.toStdString());
        const teste::Aparencia aparencia(s);
        ASSERT_TRUE(aparencia.carregada());
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        // Forty rows with long types and growing amounts put text under the panel, so that a
        // see-through background would change the picture.
        for (int i = 1; i <= 40; ++i) movCaixa({.numVenda = i, .tipo = "Recebimento de Crediario", .valor = 1234.5 * i});
        const Foto cheia = fotografa(nullptr);
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        const Foto vazia = fotografa(nullptr);
        // The two lists must look different first. If the rows were not drawn at all, equal panels
        // would prove nothing.
        ASSERT_FALSE(cheia.grade == vazia.grade) << "the rows show beside the panel";
        EXPECT_TRUE(cheia.painel == vazia.painel) << "rows show through the panel";
    }
}

// The two ways in by name: the cash book alone, and the cash book with its totals panel shown
// over the list with today's dates (the report centre's), each leaving the cursor released.
TEST_F(MovCaixa, AbridoresPorNomeComESemOPainelDeTotais)
{
    teste::Relogio relogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    caixa::registra();
    movCaixa({.numVenda = 1});
    // The names are the keys under which caixa::registra files the two openers. Both open the same
    // window, and they differ only in whether the panel is already showing.
    const struct { const char* abridor; bool comPainel; } casos[] = {{"frmMovCaixa", false}, {"frmMovCaixa.fechar", true}};
    for (const auto& caso : casos) {
        bool painelVisto = false, sobreALista = false;
        QString inicial, final_;
        {
            teste::Modais modais;
            // The opener returns only when the window has closed, so the window must be examined
            // from this handler while it is up. What it sees is carried out in the captured
            // variables and checked after the call.
            modais.quando("frmMovCaixa", teste::eFecha([&](QWidget* w) {
                // The panel is looked up with findChild because it may rightly be absent: the
                // plain opener never makes it, and the result is then null.
                auto* painel = w->findChild<QFrame*>("FrameTot");
                painelVisto = painel && painel->isVisible();
                if (painelVisto) {
                    auto* grade = teste::filho<QTableView>(w, "gridMovCaixa");
                    sobreALista = QRect(QPoint(0, 0), w->size()).contains(painel->geometry())
                                  && painel->geometry().intersects(grade->geometry());
                    inicial = teste::filho<QLineEdit>(painel, "dtInicial")->text();
                    final_ = teste::filho<QLineEdit>(painel, "dtFinal")->text();
                }
                clica(w, "sair");
            }));
            const shell::Abridor abre = shell::abridor(caso.abridor);
            ASSERT_NE(abre, nullptr) << caso.abridor;
            abre();
            EXPECT_EQ(modais.abertas(), QStringList{"frmMovCaixa"}) << caso.abridor;
        }
        EXPECT_EQ(painelVisto, caso.comPainel) << caso.abridor;
        if (caso.comPainel) {
            EXPECT_TRUE(sobreALista);
            EXPECT_EQ(inicial, "10/03/2026");
            EXPECT_EQ(final_, "10/03/2026");
        }
        // A cursor left in use would keep its set and its row for the next opening, so each way in
        // must end with it released.
        EXPECT_FALSE(frmMovCaixa::dtaMovCaixa().emUso()) << caso.abridor;
    }
}

// The report centre's "Relatório de Caixa": the cash book with its totals panel, the focus in
// the operator's code.
TEST_F(MovCaixa, CentralDeRelatoriosAbreOCaixaComOPainel)
{
    teste::Relogio relogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    caixa::registra();
    relatorios::registra();
    g::TipoUsuario = "ADMINISTRADOR";
    relatorios::FrmCenterRel central;
    central.show();
    QApplication::setActiveWindow(&central);
    auto* lista = teste::filho<QListWidget>(&central, "List1");
    lista->setCurrentRow(2);
    // The row is chosen by position, so its text is checked before Enter is pressed. If the list's
    // order changes, the test stops here instead of opening some other report.
    ASSERT_EQ(lista->currentItem()->text(), QString::fromUtf8("Relatório de Caixa"));
    teste::Modais modais;
    modais.quando("frmMovCaixa", teste::eFecha([](QWidget* w) {
        auto* painel = w->findChild<QFrame*>("FrameTot");
        ASSERT_NE(painel, nullptr);
        EXPECT_TRUE(painel->isVisible());
        EXPECT_EQ(teste::filho<QLineEdit>(painel, "dtInicial")->text(), "10/03/2026");
        EXPECT_EQ(teste::filho<QLineEdit>(painel, "dtFinal")->text(), "10/03/2026");
        // The window's own focusWidget is asked, not hasFocus, because it names the chosen box
        // even when the window isn't the active one.
        EXPECT_EQ(w->focusWidget(), teste::filho<QWidget>(painel, "codCaixa"));
        clica(w, "sair");
    }));
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(modais.abertas(), QStringList{"frmMovCaixa"});
    EXPECT_TRUE(central.isVisible());
    // The openers are kept in a registry shared by the whole program. Setting them to null keeps
    // later tests from finding the ones registered here.
    for (const char* n : {"frmMovCaixa", "frmLimpeza", "frmMovCaixa.fechar", "frmRelatApagar", "frmRelatReceber",
                          "frmRelartValidade", "frmCenterRel"})
        shell::registraAbridor(n, nullptr);
}

TEST_F(MovCaixa, SairEACaixaDeFecharLiberamOCursor)
{
    caixa::registra();
    movCaixa({.numVenda = 1});
    // The window can be left by its own button or by the close box of the title bar, and both
    // paths must release the cursor. The entry frame is left open each time, to show that an
    // unfinished entry neither stops the window from closing nor gets written.
    for (bool caixaDeFechar : {false, true}) {
        {
            teste::Modais modais;
            modais.quando("frmMovCaixa", teste::eFecha([caixaDeFechar](QWidget* w) {
                QTest::keyClick(w, Qt::Key_Escape);
                EXPECT_TRUE(w->isVisible()) << "Esc is no key of this window";
                clica(w, "Incluir");   // sair leaves also with the entry frame open
                ASSERT_TRUE(frameAberto(w));
                if (caixaDeFechar) w->close();
                else clica(w, "sair");
            }));
            ASSERT_NE(shell::abridor("frmMovCaixa"), nullptr);
            shell::abridor("frmMovCaixa")();
            EXPECT_EQ(modais.abertas(), QStringList{"frmMovCaixa"});
        }
        EXPECT_FALSE(frmMovCaixa::dtaMovCaixa().emUso()) << caixaDeFechar;
    }
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT count(*) FROM MovCaixa").toInt(), 1) << "nothing written";
}

// The list reads the rows it shows, not the journal.
TEST_F(MovCaixa, ListaDeUmDiarioGrandeLeSoOQueMostra)
{
    // One recursive statement writes the 20000 rows, far faster than inserting them one at a time
    // through the fixture.
    inst.sql(inst.bancoPrincipal(),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
             " INSERT INTO MovCaixa (NumVenda, Data, tipo, Valor, CD_OPER) SELECT i, '2026-03-10', 'Venda A Vista Dinheiro', 1, '01' FROM n");
    caixa::FrmMovCaixa w;
    w.show();
    auto* modelo = qobject_cast<ui::ModeloCursor*>(grade(&w)->model());
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(modelo->rowCount(), 20000);
    // Rows count from 0, so the newest movement is at 19999 and shows number 20000. Standing there
    // must not mean having walked through all the rows before it.
    EXPECT_EQ(grade(&w)->currentIndex().row(), 19999);
    EXPECT_EQ(grade(&w)->model()->index(19999, 0).data().toString(), "20000");
    // This comes last so that the count includes the rows read by the checks above. The limit
    // leaves ample room for the visible rows, yet fails if the whole journal is loaded.
    EXPECT_LT(modelo->linhasLidas(), 1000);
}

// The numbering rule every numbered writer follows.
TEST_F(MovCaixa, ProximoNumeroEOMaiorDoDiarioMaisUm)
{
    EXPECT_EQ(caixa::proximoNumero(), 1) << "an empty journal";
    movCaixa({.numVenda = 57});
    movCaixa({.numVenda = 12});
    movCaixa({.numVenda = 0, .tipo = "Outros Recebimentos"});   // the newest row is a manual one
    EXPECT_EQ(caixa::proximoNumero(), 58);
    caixa::FrmMovCaixa w;
    w.show();
    lanca(&w, true, "TROCO", "5");
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT NumVenda FROM MovCaixa ORDER BY rowid DESC LIMIT 1").toInt(), 0);
    // The manual entry was written with number 0, so it uses up no number and the answer is still
    // 58.
    EXPECT_EQ(caixa::proximoNumero(), 58);
}

// An opener that prepared the cursor (a client's purchases) has its set shown as it is; the
// next opening is the whole journal again.
TEST_F(MovCaixa, ConjuntoPreparadoPorQuemAbreEMostradoComoEsta)
{
    movCaixa({.numVenda = 3, .codCli = "00007"});
    movCaixa({.numVenda = 1, .codCli = "00007"});
    movCaixa({.numVenda = 2, .codCli = "00001"});
    {
        // The window uses this same shared cursor, so the query and its parameter must be set, and
        // Refresh run, before the window is made. The two rows of client 00007 then show in number
        // order, 1 and 3, though 3 was written first.
        Cursor& c = frmMovCaixa::dtaMovCaixa().cursor();
        c.RecordSource = "SELECT * FROM MovCaixa WHERE CodCli = ? ORDER BY NumVenda";
        c.Parametros = {"00007"};
        ASSERT_TRUE(c.Refresh());
        caixa::FrmMovCaixa w;
        w.show();
        EXPECT_EQ(teste::linhasDaGrade(grade(&w)).size(), 2);
        EXPECT_EQ(grade(&w)->model()->index(0, 0).data().toString(), "1");
        EXPECT_EQ(grade(&w)->model()->index(1, 0).data().toString(), "3");
    }
    // The first window has been destroyed with its block, so this one starts from the full query
    // again and lists all three rows. It is never shown: the list is already filled when the
    // constructor ends.
    caixa::FrmMovCaixa w;
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)).size(), 3);
}

TEST_F(MovCaixa, LancamentoDeSaidaEEntradaGravaALinhaManual)
{
    teste::RelogioQueAnda relogio(QDateTime(QDate(2026, 5, 4), QTime(15, 30, 0)));
    // The clock is stopped so that the time spent typing doesn't move the hour, which is compared
    // to the second further down.
    relogio.congela();
    movCaixa({.numVenda = 57});
    caixa::FrmMovCaixa w;
    w.show();
    // An amount is typed without a sign, and the choice of exit or entry gives it one: 12,50 is
    // stored as -12.5 for the exit and 12.5 for the entry. The description is stored in capitals,
    // accented letters included.
    lanca(&w, false, QString::fromUtf8("troco do café"), "12,50");
    EXPECT_FALSE(frameAberto(&w));
    lanca(&w, true, QString::fromUtf8("troco do café"), "12,50");
    EXPECT_EQ(lancamentos(),
              (QStringList{QString::fromUtf8("0 | 2026-05-04 | Outros Pagamentos | A Vista | A Vista | -12.5 | 01 |  |  | TROCO DO CAFÉ | "),
                           QString::fromUtf8("0 | 2026-05-04 | Outros Recebimentos | A Vista | A Vista | 12.5 | 01 |  |  | TROCO DO CAFÉ | ")}));
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT hora FROM MovCaixa WHERE NumVenda = 0 LIMIT 1").toString(), "15:30:00");
    // Both join the list without the query running again; the last written is current.
    const QStringList g = teste::linhasDaGrade(grade(&w));
    // The list holds sale 57 and the two manual rows. The new ones stand at the end in the order
    // written, although their number 0 would sort them first if the query ran again.
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g[2], "0 | 04/05/2026 | Outros Recebimentos | 01 | 12,50");
    EXPECT_EQ(grade(&w)->currentIndex().row(), 2);
    // The entry keeps its choice: Entrada stays chosen for the next one.
    clica(&w, "Incluir");
    EXPECT_TRUE(teste::filho<QRadioButton>(&w, "entrada")->isChecked());
    EXPECT_TRUE(teste::filho<QLineEdit>(&w, "descricao")->text().isEmpty());
    clica(&w, "Cancel");
    EXPECT_FALSE(frameAberto(&w));
    // Still two rows: opening the frame and cancelling it writes nothing.
    EXPECT_EQ(lancamentos().size(), 2);
}

TEST_F(MovCaixa, ValorEmCentavosDaDigitacaoBrasileira)
{
    // The point groups thousands and the comma marks the decimals, and the amount is rounded to
    // cents before it is stored. So 0,005 becomes 0.01 and 3,999 becomes 4, both with a minus sign
    // because every case here is an exit.
    const struct { const char* digitado; const char* gravado; } casos[] = {
        {"1.234,56", "-1234.56"}, {"7", "-7"}, {"0,005", "-0.01"}, {"3,999", "-4"}};
    caixa::FrmMovCaixa w;
    w.show();
    for (const auto& c : casos) {
        lanca(&w, false, "X", c.digitado);
        EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT Valor FROM MovCaixa ORDER BY rowid DESC LIMIT 1").toString(),
                  c.gravado) << c.digitado;
    }
}

TEST_F(MovCaixa, DescricaoVaziaOuValorQueNaoENumeroNaoGravaNadaEmSilencio)
{
    // Each case breaks one rule: no description, letters for an amount, no amount, and a
    // description of spaces only, which counts as empty. The frame stays open with no message, so
    // that the cashier can complete the entry.
    const struct { const char* descricao; const char* valor; } casos[] = {{"", "10"}, {"ALUGUEL", "dez"}, {"ALUGUEL", ""}, {"   ", "5"}};
    caixa::FrmMovCaixa w;
    w.show();
    for (const auto& c : casos) {
        teste::Mensagens msgs;   // any box fails the test
        lanca(&w, false, c.descricao, c.valor);
        EXPECT_TRUE(frameAberto(&w)) << c.descricao << "/" << c.valor;
        // The refused entry leaves the frame open; Cancel closes it, so that the next case starts
        // again from Incluir.
        clica(&w, "Cancel");
    }
    EXPECT_TRUE(lancamentos().isEmpty());
}

// Zero moves no money, and an exit of a negative amount would be written as an entry.
TEST_F(MovCaixa, ValorZeroOuNegativoERecusadoComMensagem)
{
    caixa::FrmMovCaixa w;
    w.show();
    // 0,004 is refused because the test for zero applies to the amount in cents, where it rounds
    // to nothing; 0,005 becomes one cent and is accepted. -0,01 is the smallest amount below zero.
    for (const char* v : {"0", "-5", "0,004", "-0,01"}) {
        for (bool entrada : {false, true}) {
            teste::Mensagens msgs;
            msgs.espera(QString::fromUtf8("O Valor do Lançamento Deve Ser Maior que Zero, Verifique!!!"));
            lanca(&w, entrada, "SANGRIA", v);
            EXPECT_TRUE(frameAberto(&w)) << v;
            EXPECT_TRUE(teste::filho<QLineEdit>(&w, "valor")->hasFocus());
            ASSERT_EQ(msgs.mostradas().size(), 1u);
            EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::Exclamation));
            clica(&w, "Cancel");
        }
    }
    EXPECT_TRUE(lancamentos().isEmpty());
}

// Two conditions are checked in order before the frame opens: the login must be an
// administrator's, then a cash operator must be active. The first refusal ends the matter; the
// second also leads to the operator window.
TEST_F(MovCaixa, IncluirSoParaAdministradorComOperadorAtivo)
{
    caixa::FrmMovCaixa w;
    w.show();
    // An operator login is refused even with a cash operator active; no supervisor.
    g::TipoUsuario = "OPERADOR";
    {
        teste::Mensagens msgs;
        msgs.espera("Somente Para Senha de Administrador");
        clica(&w, "Incluir");
    }
    EXPECT_FALSE(frameAberto(&w));
    // An administrator without an active operator is sent to the operator window.
    g::TipoUsuario = "ADMINISTRADOR";
    g::OperadorCaixa.clear();
    {
        teste::Mensagens msgs;
        msgs.espera("Um caixa deve ser Selecionado antes do recebimento");
        teste::Modais modais;
        // The operator window is closed without a choice, so there is still no active operator and
        // the entry frame must remain shut.
        modais.quando("frmOpCaixa", teste::eFecha([](QWidget* o) { o->close(); }));
        clica(&w, "Incluir");
        EXPECT_EQ(modais.abertas(), QStringList{"frmOpCaixa"});
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::Exclamation));
    }
    EXPECT_FALSE(frameAberto(&w));
    EXPECT_TRUE(lancamentos().isEmpty());
    // With an operator the row carries that operator's code.
    g::OperadorCaixa = "07 OPERADOR.: ANA";
    lanca(&w, true, "TROCO", "50");
    // Only the leading code of "07 OPERADOR.: ANA" goes into the row, not the name. No row was
    // written by the refused attempts, so the query finds just this one.
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT CD_OPER FROM MovCaixa").toString(), "07");
}

TEST_F(MovCaixa, LancamentoQueNaoGravaAvisaEMantemOQueFoiDigitado)
{
    caixa::FrmMovCaixa w;
    w.show();
    {
        // The failure lasts only for this block. Once it ends, the same OK button can write the
        // entry.
        teste::DiscoCheio cheio;
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Não foi possível gravar o lançamento de caixa, Verifique!!!"), msg::OK, true);
        lanca(&w, false, "ALUGUEL", "100");
    }
    EXPECT_TRUE(frameAberto(&w));
    EXPECT_EQ(teste::filho<QLineEdit>(&w, "descricao")->text(), "ALUGUEL");
    EXPECT_TRUE(lancamentos().isEmpty());
    // Pressing OK again stores the entry from what is still in the boxes, with nothing retyped.
    // The count of exactly one shows that the failed attempt left no row behind.
    enter(teste::filho<QPushButton>(&w, "OK"));
    EXPECT_EQ(lancamentos().size(), 1);
    EXPECT_FALSE(frameAberto(&w));
}

// The item view points the product journal at the sale's items and gives it back afterwards.
namespace itens {
QString fonte;
QVariantList parametros;
QStringList codigos;
int aberturas = 0;
// Stands in for the product journal window. It copies the query, the parameters and the item codes
// while the cursor is pointed at the sale, because afterwards the caller puts the cursor back and
// they could no longer be read from it.
void abre()
{
    ++aberturas;
    Cursor& c = frmMovProd::dtaMovProd().cursor();
    fonte = c.RecordSource;
    parametros = c.Parametros;
    codigos.clear();
    for (int i = 0; i < c.RecordCount(); ++i) codigos << c.valorEm(i, "Codigo").toString();
    frmMovProd::dtaMovProd().libera();   // the journal window unloads when it closes
}
} // namespace itens

TEST_F(MovCaixa, ItensDaVendaMostramSoOsItensDaqueleNumero)
{
    apoio::AbridorDeTeste abridor("frmMovProd", itens::abre);
    itens::aberturas = 0;
    venda(4, {{"000123", "ARROZ", 2}, {"000456", "FEIJAO", 1}});
    venda(5, {{"000789", "SAL", 1}});
    movProd(4, {"000999", "AJUSTE", 3}, QDate(2026, 3, 10), "0");   // a stock row carrying 4 is no item
    movProd(0, {"000123", "ARROZ", 10}, QDate(2026, 3, 10), "0");
    movCaixa({.numVenda = 0, .tipo = "Outros Recebimentos"});
    movCaixa({.numVenda = 6, .tipo = "Recebimento de vendas a prazo"});
    caixa::FrmMovCaixa w;
    w.show();
    // Sale 4 lists its two items without the stock row that carries the same number. Number 0
    // finds nothing, as its only product row is a stock row, and number 6 is a payment with no
    // product rows at all. Even then the journal opens, on an empty list, hence the four openings
    // counted at the end.
    const struct { const char* venda; QStringList codigos; } casos[] = {
        {"4", {"000123", "000456"}}, {"5", {"000789"}}, {"0", {}}, {"6", {}}};
    for (const auto& c : casos) {
        // The row is looked up by the number it shows, as the list is sorted by number and not in
        // the order the rows were written.
        const int linha = apoio::linhaDaVenda(&w, c.venda);
        ASSERT_GE(linha, 0) << c.venda;
        apoio::selecionaLinha(&w, linha);
        clica(&w, "CosulMovProd");
        EXPECT_EQ(itens::codigos, c.codigos) << c.venda;
        // The sale number is bound as a 64-bit integer, so the expected value is converted to the
        // same type before the comparison.
        EXPECT_EQ(itens::parametros, QVariantList{QString(c.venda).toLongLong()});
        EXPECT_EQ(itens::fonte, "SELECT * FROM MovProd WHERE NumVenda = ? AND TP_VENDA <> '0' ORDER BY NumVenda");
        EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
    }
    EXPECT_EQ(itens::aberturas, 4);
}

// An empty list has no current movement, so the button must return before it touches the product
// journal: no window opens and the cursor isn't even taken into use.
TEST_F(MovCaixa, ItensDeUmaListaVaziaNaoFazemNada)
{
    apoio::AbridorDeTeste abridor("frmMovProd", itens::abre);
    itens::aberturas = 0;
    caixa::FrmMovCaixa w;
    w.show();
    clica(&w, "CosulMovProd");
    EXPECT_EQ(itens::aberturas, 0);
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
}

// A product journal another window was holding is put back as it was, on the same row.
TEST_F(MovCaixa, ItensDaVendaDevolvemODiarioComoEstava)
{
    venda(4, {{"000123", "ARROZ", 2}});
    movProd(0, {"000123", "ARROZ", 10}, QDate(2026, 3, 10), "0");
    movProd(0, {"000456", "FEIJAO", 10}, QDate(2026, 3, 10), "0");
    Cursor& diario = frmMovProd::dtaMovProd().cursor();
    const QString fonte = diario.RecordSource;
    ASSERT_EQ(diario.RecordCount(), 3);
    // The second of the three rows is chosen because a cursor merely refreshed would be likely to
    // stand at either end, and that would go unnoticed if the test had started there.
    ASSERT_TRUE(diario.irPara(1));
    caixa::mostraItensDaVenda(4);   // no journal window on this build: only the cursor is used
    // The cursor was in use before the call, so it must remain so; releasing it would pull the
    // rows from under the window that holds it. Its query, empty parameters, row count and
    // position are all as they were.
    EXPECT_TRUE(frmMovProd::dtaMovProd().emUso());
    EXPECT_EQ(diario.RecordSource, fonte);
    EXPECT_TRUE(diario.Parametros.isEmpty());
    EXPECT_EQ(diario.RecordCount(), 3);
    EXPECT_EQ(diario.posicao(), 1);
}

TEST_F(MovCaixa, MenuEBotaoAbremComAVerificacaoDeAcesso)
{
    // The openers are registered before the main window is loaded and its available items are
    // refreshed; the menu item is then expected to be enabled.
    caixa::registra();
    movCaixa({.numVenda = 1});
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaDisponiveis();
    auto* item = m->findChild<QAction*>("mnuMovCaixa");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text().remove('&'), "Movimento de Caixa");
    {
        teste::Modais modais;
        modais.quando("frmMovCaixa", teste::eFecha([](QWidget* w) { clica(w, "sair"); }));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuMovCaixa"));
        clica(m, "MovCaixa");   // the tool-bar button
        // The menu and the tool-bar button each open the window once, and both go straight in
        // because the login is still an administrator's.
        EXPECT_EQ(modais.abertas(), (QStringList{"frmMovCaixa", "frmMovCaixa"}));
    }
    // An operator must pass the supervisor first: cancelling it opens nothing.
    g::TipoUsuario = "OPERADOR";
    {
        teste::Modais modais;
        modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
        // This handler should never run. If the window does open, it records the failure and
        // closes the window, as otherwise the modal call would wait for ever.
        modais.quando("frmMovCaixa", [](QWidget* w) {
            ADD_FAILURE() << "opened without the supervisor";
            w->close();
        });
        ASSERT_TRUE(teste::escolheMenu(m, "mnuMovCaixa"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    }
    // The purge has no check of its own.
    {
        teste::Modais modais;
        modais.quando("frmLimpeza", teste::eFecha([](QWidget* w) { clica(w, "Cancelar"); }));
        // The login is still the operator's from the step above, so the purge window opening with
        // no supervisor dialog before it shows that no access check is made.
        ASSERT_TRUE(teste::escolheMenu(m, "mnuLimpeza"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmLimpeza"});
    }
    // The main window and the two openers used here outlive the test unless they are taken down,
    // and a later test would find them still in place.
    shell::MdiPrincipal::descarrega();
    shell::registraAbridor("frmMovCaixa", nullptr);
    shell::registraAbridor("frmLimpeza", nullptr);
}

} // namespace
