// The purge of old movements: the cash and product journal rows of a range of days go, open
// credit sales excepted, in one transaction; a bad date or a failure deletes nothing.
#include "apoio_caixa.h"
#include "support/OutraEstacao.h"
#include "shop/CursorCaixa.h"
#include "cash/FrmLimpeza.h"
#include "shop/Limpeza.h"
#include "shop/CursorMovProd.h"
#include "platform/Modal.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

using teste::clica;
using teste::digita;

// Finds a date box by its object name, dtInicial or dtFinal. The tests use it for the text, the
// focus and the key presses alike.
QLineEdit* data(QWidget* w, const char* n) { return teste::filho<QLineEdit>(w, n); }

struct Limpeza : apoio::BaseCaixa {
    // Every default date rests on this fixed day. 30 June less 90 days is 1 April: 29 days back to
    // 1 June, 31 more to 1 May and 30 more to 1 April, the end date the first test expects.
    teste::RelogioQueAnda relogio{QDateTime(QDate(2026, 6, 30), QTime(9, 0, 0))};

    // A row of each journal on each day, with its kind of cash row.
    void diaCom(const QDate& d, const QVariant& situacao = {}, int numero = 1)
    {
        // Both journals get a row on the same day under the same number, so a purge that reaches
        // only one of them shows up as a difference between the two lists. With the default number
        // all the rows share number 1, and the tests tell them apart by date.
        movCaixa({.numVenda = numero, .data = d, .situacao = situacao});
        movProd(numero, {"000123", "ARROZ", 1}, d);
    }
    QStringList caixaRestante() const
    {
        // IFNULL makes a null Situacao and an empty one read alike, as "date | ". The rowid
        // settles the order of rows on the same day, so whole lists can be compared for equality.
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT Data, IFNULL(Situacao, '') FROM MovCaixa ORDER BY Data, rowid");
    }
    QStringList produtosRestantes() const
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT DT_BASE FROM MovProd ORDER BY DT_BASE, rowid");
    }
    // Types the range and confirms, answering the question.
    void confirma(QWidget* w, const QString& de, const QString& ate)
    {
        // The click returns only after the boxes it raised have been answered. A caller must
        // therefore queue its answers in a Mensagens object first, and can check the database and
        // the window straight afterwards.
        digita(w, "dtInicial", de);
        digita(w, "dtFinal", ate);
        clica(w, "Confirmar");
    }
};

TEST_F(Limpeza, AbreComOPeriodoPadrao)
{
    caixa::FrmLimpeza w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmLimpeza");
    EXPECT_EQ(w.windowTitle(), "Limpeza de movimentos de Caixa e Produtos...");
    EXPECT_EQ(data(&w, "dtInicial")->text(), "01/01/2000");
    EXPECT_EQ(data(&w, "dtFinal")->text(), "01/04/2026") << "90 days before today";
    // Qt may return the mask with its blank character after a semicolon, so only the part before
    // it is compared.
    EXPECT_EQ(data(&w, "dtInicial")->inputMask().section(';', 0, 0), "99/99/9999");
    EXPECT_FALSE(teste::filho<QFrame>(&w, "Frame3")->isVisible());
    EXPECT_TRUE(teste::filho<QFrame>(&w, "Frame2")->isVisible());
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Confirmar")->text(), "Confirmar");
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Cancelar")->text(), "Cancelar e Sair");
}

// Enter works as a guarded Tab here: it moves on only when the box holds a real date. 31/02/2020
// fits the digit mask but is no calendar day, so the focus stays. The end date still holds its
// valid default, so Enter there goes on to Confirmar.
TEST_F(Limpeza, EnterNasDatasSegueSoComDataValida)
{
    caixa::FrmLimpeza w;
    w.show();
    w.activateWindow();
    // A widget reports hasFocus only inside the active window, so the focus checks below would
    // fail if the test ran ahead of the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* de = data(&w, "dtInicial");
    de->setFocus();
    digita(&w, "dtInicial", "31/02/2020");
    QTest::keyClick(de, Qt::Key_Return);
    EXPECT_TRUE(de->hasFocus());
    digita(&w, "dtInicial", "01/02/2020");
    QTest::keyClick(de, Qt::Key_Return);
    EXPECT_TRUE(data(&w, "dtFinal")->hasFocus());
    QTest::keyClick(data(&w, "dtFinal"), Qt::Key_Return);
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "Confirmar")->hasFocus());
}

TEST_F(Limpeza, BotaoQueOEnterFocaMostraOFocoComoDepoisDeUmTab)
{
    // Enter moves the focus by code; the cashier must still see which button the next Enter presses.
    caixa::FrmLimpeza w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* confirmar = teste::filho<QPushButton>(&w, "Confirmar");
    auto* cancelar = teste::filho<QPushButton>(&w, "Cancelar");
    data(&w, "dtInicial")->setFocus();
    QTest::keyClick(data(&w, "dtInicial"), Qt::Key_Return);
    QTest::keyClick(data(&w, "dtFinal"), Qt::Key_Return);
    ASSERT_TRUE(confirmar->hasFocus());
    // Some styles draw the focus mark only after a keyboard focus change, which Qt remembers for
    // the window. The picture after Enter is taken first, so that the Tab focus calls below can't
    // lend it that state.
    const QImage peloEnter = confirmar->grab().toImage();
    cancelar->setFocus(Qt::TabFocusReason);
    const QImage semFoco = confirmar->grab().toImage();
    confirmar->setFocus(Qt::TabFocusReason);
    const QImage peloTab = confirmar->grab().toImage();
    // This check gives the next one its meaning: if the style drew no focus mark at all, the Enter
    // and Tab pictures would be equal without proving anything.
    EXPECT_NE(peloEnter, semFoco);
    EXPECT_EQ(peloEnter, peloTab);
}

// Seven days' rows surround the range 1 to 31 January, which holds five of them. Both end days are
// deleted, the days just outside stay, and only the exact text "EM ABERTO" protects a cash row;
// "em aberto" in small letters is deleted.
TEST_F(Limpeza, ApagaOPeriodoComOsDoisLimitesEGuardaAsVendasEmAberto)
{
    diaCom(QDate(2025, 12, 31));                     // the day before
    diaCom(QDate(2026, 1, 1));                       // the first day
    diaCom(QDate(2026, 1, 15), "PAGO");
    diaCom(QDate(2026, 1, 15), "EM ABERTO");         // an open credit sale stays
    diaCom(QDate(2026, 1, 20), "em aberto");         // not exactly the system's text
    diaCom(QDate(2026, 1, 31), "");                  // the last day
    diaCom(QDate(2026, 2, 1));                       // the day after
    caixa::FrmLimpeza w;
    w.show();
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Exclusão Dos Movimentos ? ", msg::Yes);
        msgs.espera("Limpeza de Movimentos Realizado com Sucesso!!!");
        confirma(&w, "01/01/2026", "31/01/2026");
        ASSERT_EQ(msgs.mostradas().size(), 2u);
        EXPECT_EQ(msgs.mostradas()[0].titulo, "Excluir Movimento de Caixa/Produtos ");
        // The second button, No, is the default, so an Enter pressed once too often doesn't start
        // the purge.
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::YesNo | msg::Question | msg::DefaultButton2));
        EXPECT_EQ(msgs.mostradas()[1].estilo, int(msg::OKOnly));
        // Both bars ran to their end: every row of the range passed, kept or not.
        EXPECT_EQ(teste::filho<QProgressBar>(&w, "prbCaixa")->maximum(), 5);
        EXPECT_EQ(teste::filho<QProgressBar>(&w, "prbCaixa")->value(), 5);
        EXPECT_EQ(teste::filho<QProgressBar>(&w, "prbProd")->value(), 5);
        // The title left standing belongs to the product stage, which shows that the cash journal
        // is purged before it.
        EXPECT_EQ(teste::filho<QLabel>(&w, "Titulo")->text(), "EXECUTANDO LIMPEZA DE MOVIMENTO DE PRODUTOS");
    }
    EXPECT_FALSE(w.isVisible()) << "the window unloads at the end";
    EXPECT_EQ(caixaRestante(), (QStringList{"2025-12-31 | ", "2026-01-15 | EM ABERTO", "2026-02-01 | "}));
    // The exception covers the cash journal only. The product row of 15 January goes even though
    // its cash row of the same day is an open sale, which leaves two product rows against three
    // cash rows.
    EXPECT_EQ(produtosRestantes(), (QStringList{"2025-12-31", "2026-02-01"}));
}

TEST_F(Limpeza, PeriodoInvertidoOuSemLinhasNaoApagaNadaEDizSucesso)
{
    diaCom(QDate(2026, 1, 10));
    const QStringList antes = caixaRestante() + produtosRestantes();
    // The first range runs backwards over 10 January: no day is both on or after the 31st and on
    // or before the 1st, so nothing matches, whereas swapped ends would delete the row. The second
    // is in order but holds no rows. A new window is made for each pass, because a successful
    // purge closes it.
    for (const auto& [de, ate] : {std::pair{"31/01/2026", "01/01/2026"}, std::pair{"01/03/2026", "31/03/2026"}}) {
        caixa::FrmLimpeza w;
        w.show();
        teste::Mensagens msgs;
        msgs.espera("Confirma Exclusão Dos Movimentos ? ", msg::Yes);
        msgs.espera("Limpeza de Movimentos Realizado com Sucesso!!!");
        confirma(&w, de, ate);
        EXPECT_EQ(caixaRestante() + produtosRestantes(), antes) << de;
    }
}

TEST_F(Limpeza, NaoNaPerguntaNaoApagaNadaEDeixaAJanelaComoEstava)
{
    diaCom(QDate(2026, 1, 10));
    caixa::FrmLimpeza w;
    w.show();
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Exclusão Dos Movimentos ? ", msg::No);
        msgs.espera(QString::fromUtf8("Cancelado Pelo Usuário"));
        confirma(&w, "01/01/2026", "31/01/2026");
        ASSERT_EQ(msgs.mostradas().size(), 2u);
        EXPECT_EQ(msgs.mostradas()[1].titulo, "Cancelado");
        EXPECT_EQ(msgs.mostradas()[1].estilo, int(msg::Exclamation));
    }
    EXPECT_TRUE(w.isVisible());
    // The buttons must be usable after a No, or the user couldn't correct the dates and confirm
    // again.
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "Confirmar")->isEnabled());
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "Cancelar")->isEnabled());
    EXPECT_EQ(caixaRestante().size(), 1);
    EXPECT_EQ(produtosRestantes().size(), 1);
}

TEST_F(Limpeza, DataInvalidaAvisaAntesDeApagarQualquerCoisa)
{
    diaCom(QDate(2026, 1, 10));
    // Two wordings are told apart. An empty box or a complete but impossible date such as 31/02
    // gives the plain message; a date with a place left blank gives the one with "verifique" and
    // the exclamation icon. In each case just one end is wrong, and foco names the box that must
    // receive the focus.
    const struct { const char* de; const char* ate; const char* mensagem; int estilo; const char* foco; } casos[] = {
        {"31/02/2026", "31/01/2026", "Data Inválida", msg::OKOnly, "dtInicial"},
        {"", "31/01/2026", "Data Inválida", msg::OKOnly, "dtInicial"},
        {"01/1/2026", "31/01/2026", "Data Inválida, verifique!!!", msg::Exclamation, "dtInicial"},   // a blank left
        {"01/01/2026", "32/01/2026", "Data Inválida", msg::OKOnly, "dtFinal"},
        {"01/01/2026", "", "Data Inválida", msg::OKOnly, "dtFinal"},
        {"01/01/2026", "5/1/2026", "Data Inválida, verifique!!!", msg::Exclamation, "dtFinal"},
    };
    // One window serves all six cases, since a refused date leaves it open and confirma types both
    // boxes again.
    caixa::FrmLimpeza w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " - " + c.ate);
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8(c.mensagem));
        confirma(&w, c.de, c.ate);
        // Exactly one box means the confirmation question was never asked: the dates are checked
        // before it.
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].estilo, c.estilo);
        EXPECT_TRUE(data(&w, c.foco)->hasFocus());
    }
    EXPECT_EQ(caixaRestante().size(), 1);
    EXPECT_EQ(produtosRestantes().size(), 1);
}

TEST_F(Limpeza, FalhaAoApagarNaoDeixaNadaEAvisa)
{
    // Each pass hands DiscoCheio a different number, 1 to 3, so that the failure can strike at
    // different points of the purge. Neither seeded cash row is an open sale, so a purge left half
    // done would show in the lists compared afterwards.
    for (int escrita = 1; escrita <= 3; ++escrita) {
        SCOPED_TRACE(escrita);
        diaCom(QDate(2026, 1, 10));
        diaCom(QDate(2026, 1, 11), "PAGO");
        const QStringList antes = caixaRestante() + produtosRestantes();
        caixa::FrmLimpeza w;
        w.show();
        {
            teste::Mensagens msgs;
            msgs.espera("Confirma Exclusão Dos Movimentos ? ", msg::Yes);
            msgs.espera(QString::fromUtf8("Não foi possível realizar a limpeza dos movimentos, Verifique!!!"), msg::OK, true);
            teste::DiscoCheio cheio(escrita);
            confirma(&w, "01/01/2026", "31/01/2026");
            ASSERT_EQ(msgs.mostradas().size(), 2u);
            EXPECT_EQ(msgs.mostradas()[1].estilo, int(msg::Critical));
        }
        EXPECT_EQ(caixaRestante() + produtosRestantes(), antes);
        // The window is back as it was, to try again or leave.
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(teste::filho<QFrame>(&w, "Frame2")->isVisible());
        EXPECT_TRUE(teste::filho<QPushButton>(&w, "Confirmar")->isEnabled());
        EXPECT_TRUE(teste::filho<QPushButton>(&w, "Cancelar")->isEnabled());
        // The database lasts for the whole test, so both journals are emptied to let the next pass
        // start from the same two days.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovProd");
    }
}

TEST_F(Limpeza, OutraEstacaoLendoNaoDeixaApagarMetade)
{
    diaCom(QDate(2026, 1, 10));
    const QStringList antes = caixaRestante() + produtosRestantes();
    // Our own connections are closed and the lock wait is cut from the 5000 restored below to 300,
    // so that the purge gives up soon instead of waiting long for the other process. The purge is
    // called without its window to look at the returned result itself.
    banco::fechaTodos();
    banco::defineEsperaBloqueio(300);
    QProcess outra;
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"le", inst.raiz(), "20000"}));
    const limpeza::Resultado r = limpeza::limpa(QDate(2026, 1, 1), QDate(2026, 1, 31));
    outra.kill();
    // The other process must have ended, and its hold on the database with it, before the second
    // purge. That one succeeds with one row from each journal, which shows that only the reader
    // stood in the way.
    outra.waitForFinished();
    banco::defineEsperaBloqueio(5000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(bool(r.erro));
    EXPECT_EQ(caixaRestante() + produtosRestantes(), antes);
    const limpeza::Resultado depois = limpeza::limpa(QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_TRUE(depois.ok);
    EXPECT_EQ(depois.caixa, 1);
    EXPECT_EQ(depois.produtos, 1);
}

// The journals' windows are unloaded at the end: their next use reads what is left.
TEST_F(Limpeza, OsCursoresDosDiariosSaoLiberadosNoFim)
{
    diaCom(QDate(2026, 1, 10));
    (void)frmMovCaixa::dtaMovCaixa().cursor();
    (void)frmMovProd::dtaMovProd().cursor();
    caixa::FrmLimpeza w;
    w.show();
    teste::Mensagens msgs;
    msgs.espera("Confirma Exclusão Dos Movimentos ? ", msg::Yes);
    msgs.espera("Limpeza de Movimentos Realizado com Sucesso!!!");
    confirma(&w, "01/01/2026", "31/01/2026");
    EXPECT_FALSE(frmMovCaixa::dtaMovCaixa().emUso());
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
    // Asking for the cursor opens it again, so this comes after the emUso checks. The zero count
    // shows a fresh read and not the row that the cursor had loaded before the purge.
    EXPECT_EQ(frmMovCaixa::dtaMovCaixa().cursor().RecordCount(), 0);
}

TEST_F(Limpeza, CancelarFechaSemApagar)
{
    diaCom(QDate(2026, 1, 10));
    caixa::FrmLimpeza w;
    w.show();
    // Qt dialogs close on Esc by default; here the window must stay, and only the Cancelar button
    // leaves it.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Esc does nothing";
    clica(&w, "Cancelar");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(caixaRestante().size(), 1);
}

} // namespace
