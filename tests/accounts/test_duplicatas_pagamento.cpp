// Paying a bill and editing one, as the register's user does it: the payment frame by keys,
// the bill chosen when the frame opened paid whatever the grid does, a bill already paid (or
// paid meanwhile at another workstation) never paid twice, a failure between the two writes
// leaving nothing; the edit dialog's checks and its result stored on the bill it showed.
#include "apoio_duplicatas.h"
#include "support/OutraEstacao.h"
#include "accounts/FrmDuplicatasAlterar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>

namespace {

using apoio::atual;
using apoio::enter;
using apoio::grade;
using apoio::linhas;
using apoio::texto;
using apoio::visivel;
using teste::clica;

// These tests pay and edit bills through the register and check the effect on the bill, on the
// cash movements and on the screen. A payment runs from EfetPag, which opens the frame on the
// current bill, through PAG and its question, to a changed bill plus one cash row. Several tests
// alter the grid, the database or the operator between those steps, because the frame must keep to
// the bill it was opened on and the stored state must be checked again on writing. The edit tests
// run the modal dialog through a shared helper that activates it before handing it to the test.
struct Pagamento : apoio::BaseDuplicatas {
    QString rotulo(QWidget* w, const char* nome) { return teste::filho<QLabel>(w, nome)->text(); }
    // "&Confirmar" and the question answered.
    void confirma(QWidget* w, int resposta = msg::Yes)
    {
        teste::Mensagens msgs;
        // The answer is queued before the click, because the question appears while the click is
        // still being handled.
        msgs.espera("Confirma Pagamento ", resposta);
        clica(w, "PAG");
    }
};

TEST_F(Pagamento, PagaPeloTecladoComJurosEDescontoEALinhaDoCaixa)
{
    conta({"OUTRA", 10});
    const qint64 c = conta({"FORNECEDOR", 100, "ABERTO", QDate(2026, 3, 1), QDate(2026, 3, 20), "000777"});
    auto w = abre();
    clica(w.get(), "EfetPag");
    ASSERT_TRUE(visivel(w.get(), "framePagamento"));
    EXPECT_EQ(rotulo(w.get(), "lblDescricao"), "FORNECEDOR");
    EXPECT_EQ(rotulo(w.get(), "lblDocumento"), "000777");
    EXPECT_EQ(rotulo(w.get(), "lblEmissao"), "01/03/2026");
    EXPECT_EQ(rotulo(w.get(), "lblVencimento"), "20/03/2026");
    EXPECT_EQ(rotulo(w.get(), "lblValor"), "R$ 100,00");
    EXPECT_EQ(texto(w.get(), "pagamento"), "10/03/2026");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "juros");
    // The payment date is set two days after the test's current day, 10 March, so that the date on
    // the bill and the date on the cash row can be told apart.
    teste::digita(w.get(), "pagamento", "12032026");
    teste::filho<QLineEdit>(w.get(), "juros")->setFocus();
    // Lets pending events run so that entering the box has taken full effect before keys are typed
    // into it.
    QApplication::processEvents();
    teste::teclasNoFoco("5");
    enter();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "desconto");
    teste::teclasNoFoco("2,5");
    enter();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "PAG");
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Pagamento ", msg::Yes);
        enter();
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].titulo, "Pagamento");
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::YesNo | msg::Question | msg::DefaultButton2));
    }
    EXPECT_FALSE(visivel(w.get(), "framePagamento"));
    // The amount is replaced by the total paid, 100 + 5 - 2.5 = 102.5, and the interest and
    // discount are kept in their own columns.
    EXPECT_EQ(noBanco(c), "FORNECEDOR | 000777 | 2026-03-01 | 2026-03-20 | 2026-03-12 | 5 | 2.5 | 102.5 | PAGO");
    // The cash row carries the day of the operation, 10 March, and not the payment date typed. The
    // amount is negative because money leaves the cash.
    EXPECT_EQ(pagamentosNoCaixa(), QStringList{"1 | 2026-03-10 | 14:30:05 | -102.5 | 0 | 0 | 0 | 0 | PAGO"});
    // A completed payment empties both boxes, so its interest and discount cannot slip into the
    // next bill.
    EXPECT_EQ(texto(w.get(), "juros"), "");
    EXPECT_EQ(texto(w.get(), "desconto"), "");
    // The paid bill in place, still current.
    EXPECT_EQ(linhas(w.get()).last(), "FORNECEDOR | 000777 | 01/03/2026 | 20/03/2026 | 12/03/2026 | 5,00 | 2,50 | 102,50 | PAGO");
    EXPECT_EQ(atual(w.get()), "FORNECEDOR");
    // Paying it again is refused at the start.
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Pagamento já efetuado, Verifique!!!"));
        clica(w.get(), "EfetPag");
        EXPECT_EQ(msgs.mostradas().at(0).estilo, int(msg::Information));
    }
    EXPECT_FALSE(visivel(w.get(), "framePagamento"));
    // Still one cash row: the second attempt was refused before the frame opened.
    EXPECT_EQ(pagamentosNoCaixa().size(), 1);
}

TEST_F(Pagamento, NaoMantemOQuadroEOsValoresQueNaoSaoNumeroParamCalados)
{
    const qint64 c = conta({"LUZ", 80});
    auto w = abre();
    ASSERT_TRUE(teste::escolheMenu(w.get(), "mnuEfetPag"));
    teste::digita(w.get(), "juros", "abc");
    // Answering No leaves the frame and its text as they were; the numeric checks and the filling
    // of empty boxes wait for a Yes.
    confirma(w.get(), msg::No);
    EXPECT_TRUE(visivel(w.get(), "framePagamento"));
    EXPECT_EQ(texto(w.get(), "juros"), "abc");
    EXPECT_EQ(texto(w.get(), "desconto"), "") << "nothing done before the answer";
    confirma(w.get());   // stops at the numeric test, silently
    EXPECT_TRUE(visivel(w.get(), "framePagamento"));
    // After Yes the empty discount is first turned into 0, and then "abc" fails the numeric test,
    // so this box has changed although nothing was stored.
    EXPECT_EQ(texto(w.get(), "desconto"), "0");
    EXPECT_TRUE(noBanco(c).endsWith("| 80 | ABERTO"));
    // Both empty: paid at its amount; an interest of -3 lowers it.
    teste::filho<QLineEdit>(w.get(), "juros")->clear();
    teste::filho<QLineEdit>(w.get(), "desconto")->clear();
    confirma(w.get());
    // Empty boxes count as zero: interest 0, discount 0 and the amount unchanged at 80.
    EXPECT_TRUE(noBanco(c).endsWith("| 0 | 0 | 80 | PAGO")) << noBanco(c).toStdString();
    const qint64 d = conta({"AGUA", 30});
    // The new bill was inserted directly into the table, so the list has to be read again before
    // its row can be selected.
    clica(w.get(), "RemFiltro");
    apoio::selecionaLinha(w.get(), 1);
    clica(w.get(), "EfetPag");
    teste::digita(w.get(), "juros", "-3");
    confirma(w.get());
    // Negative interest is accepted and simply added: 30 + (-3) - 0 = 27.
    EXPECT_TRUE(noBanco(d).endsWith("| -3 | 0 | 27 | PAGO")) << noBanco(d).toStdString();
    EXPECT_EQ(pagamentosNoCaixa(), (QStringList{"1 | 2026-03-10 | 14:30:05 | -80 | 0 | 0 | 0 | 0 | PAGO",
                                                "2 | 2026-03-10 | 14:30:05 | -27 | 0 | 0 | 0 | 0 | PAGO"}));
}

TEST_F(Pagamento, SemOperadorAvisaAbreOOperadorENaoAbreOQuadro)
{
    conta({"LUZ", 80});
    // Without a cash operator a payment cannot start; this is tested before the frame opens, not
    // on confirming.
    g::OperadorCaixa.clear();
    auto w = abre();
    {
        teste::Mensagens msgs;
        msgs.espera("Um caixa deve ser Selecionado antes do recebimento");
        teste::Modais modais;
        // Even with an operator chosen there, the user starts the payment again.
        modais.quando("frmOpCaixa", teste::eFecha([](QWidget* o) {
            // The operator is set inside the dialog's handler, so it is already known when the
            // dialog returns, and still the interrupted payment does not go on by itself.
            g::OperadorCaixa = "02 OPERADOR.: JOSE";
            o->close();
        }));
        clica(w.get(), "EfetPag");
        EXPECT_EQ(modais.abertas(), QStringList{"frmOpCaixa"});
        EXPECT_EQ(msgs.mostradas().at(0).estilo, int(msg::Exclamation));
    }
    EXPECT_FALSE(visivel(w.get(), "framePagamento"));
    // The second click finds the operator chosen a moment ago and opens the frame without a
    // message.
    clica(w.get(), "EfetPag");
    EXPECT_TRUE(visivel(w.get(), "framePagamento"));
}

TEST_F(Pagamento, PagaAContaEscolhidaMesmoComAGradeEmOutraLinha)
{
    const qint64 a = conta({"PRIMEIRA", 10, "ABERTO", QDate(2026, 3, 1)});
    const qint64 b = conta({"SEGUNDA", 20, "ABERTO", QDate(2026, 3, 2)});
    auto w = abre();
    // SEGUNDA has the later issue date, so it is the last row and thus current on opening.
    ASSERT_EQ(atual(w.get()), "SEGUNDA");
    clica(w.get(), "EfetPag");
    teste::digita(w.get(), "juros", "1");
    // The user clicks another bill in the grid while the frame is open.
    QTableView* g = grade(w.get());
    // The click goes to the viewport, the child widget that receives mouse events in a Qt item
    // view, at the centre of the first cell.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    ASSERT_EQ(atual(w.get()), "PRIMEIRA");
    EXPECT_EQ(rotulo(w.get(), "lblDescricao"), "SEGUNDA") << "the frame shows the bill it pays";
    confirma(w.get());
    // The interest of 1 goes to the bill held by the frame, 20 + 1 = 21, while the bill under the
    // grid's cursor keeps its 10 and stays open.
    EXPECT_TRUE(noBanco(b).endsWith("| 1 | 0 | 21 | PAGO")) << noBanco(b).toStdString();
    EXPECT_TRUE(noBanco(a).endsWith("| 10 | ABERTO")) << noBanco(a).toStdString();
    EXPECT_EQ(pagamentosNoCaixa(), QStringList{"1 | 2026-03-10 | 14:30:05 | -21 | 0 | 0 | 0 | 0 | PAGO"});
    // After paying, the current row goes back from the clicked bill to the one that was paid.
    EXPECT_EQ(atual(w.get()), "SEGUNDA");
}

TEST_F(Pagamento, DataDePagamentoInvalidaNaoGravaNada)
{
    const qint64 c = conta({"LUZ", 80});
    auto w = abre();
    clica(w.get(), "EfetPag");
    // One date that does not exist (31 February), one empty and one without a year (12/03). Each
    // has to be refused in the same way.
    for (const char* data : {"31022026", "", "1203"}) {
        teste::digita(w.get(), "pagamento", data);
        teste::Mensagens msgs;
        msgs.espera("Confirma Pagamento ", msg::Yes);
        // The two messages are queued in the order they appear: the date is judged after the
        // question has been answered Yes, so the refusal is the second one.
        msgs.espera(QString::fromUtf8("Data do pagamento inválida, Verifique!!!"));
        clica(w.get(), "PAG");
        EXPECT_EQ(msgs.mostradas().at(1).estilo, int(msg::Exclamation)) << data;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "pagamento");
    }
    EXPECT_TRUE(visivel(w.get(), "framePagamento"));
    // Payment date, interest and discount are all still null, so the bill was not written even in
    // part.
    EXPECT_TRUE(noBanco(c).endsWith("| <nulo> | <nulo> | <nulo> | 80 | ABERTO"));
    EXPECT_TRUE(pagamentosNoCaixa().isEmpty());
}

TEST_F(Pagamento, OutraEstacaoPagouAntesNadaEGravadoEOUsuarioESabe)
{
    const qint64 c = conta({"ALUGUEL", 100});
    auto w = abre();
    clica(w.get(), "EfetPag");
    teste::digita(w.get(), "juros", "5");
    QProcess outra;
    // A separate process pays the same bill while the frame is open here, so the conflict comes
    // through a second connection, as from another machine.
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"duplicata", inst.raiz(), QString::number(c), "0"}));
    // The other process must have ended before PAG is pressed; otherwise it would be open which
    // payment came first.
    ASSERT_TRUE(outra.waitForFinished(30000));
    ASSERT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    {
        teste::Mensagens msgs;
        // The question is still asked, because the frame knows nothing of the other payment; the
        // state is tested when the payment is written.
        msgs.espera("Confirma Pagamento ", msg::Yes);
        msgs.espera(QString::fromUtf8("Pagamento já efetuado, Verifique!!!"));
        clica(w.get(), "PAG");
    }
    EXPECT_FALSE(visivel(w.get(), "framePagamento"));
    // The amount is 100 + 1 = 101 from the other payment. Had this one gone through with its
    // interest of 5, the row would show other figures.
    EXPECT_TRUE(noBanco(c).endsWith("| 1 | 0 | 101 | PAGO")) << "the other workstation's payment";
    ASSERT_EQ(pagamentosNoCaixa().size(), 1);
    EXPECT_TRUE(pagamentosNoCaixa()[0].contains("| -101 |"));
    EXPECT_TRUE(linhas(w.get()).last().endsWith("101,00 | PAGO")) << "the list shows it as it is now";
}

TEST_F(Pagamento, ContaAlteradaOuExcluidaEmOutraEstacaoNaoEPaga)
{
    const qint64 a = conta({"ALTERADA", 100, "ABERTO", QDate(2026, 3, 1)});
    const qint64 b = conta({"EXCLUIDA", 50, "ABERTO", QDate(2026, 3, 2)});
    auto w = abre();
    clica(w.get(), "EfetPag");
    // EXCLUIDA has the later issue date and is the bill in the frame; its row disappears between
    // opening the frame and confirming.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM Duplicatas WHERE Codigo = ?", {b});
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Pagamento ", msg::Yes);
        msgs.espera(QString::fromUtf8("Não foi possível efetuar o pagamento, Verifique!!!\nA conta foi excluída em outra estação."));
        clica(w.get(), "PAG");
    }
    // The refusal also refreshes the list, which now holds just the remaining bill, so the next
    // EfetPag acts on ALTERADA.
    EXPECT_EQ(linhas(w.get()).size(), 1);
    clica(w.get(), "EfetPag");
    // The frame was opened at 100 and the stored amount is now 120. Paying would settle a figure
    // the user has not seen, so the payment is refused.
    inst.sql(inst.bancoPrincipal(), "UPDATE Duplicatas SET Valor = 120 WHERE Codigo = ?", {a});
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Pagamento ", msg::Yes);
        msgs.espera(QString::fromUtf8("Não foi possível efetuar o pagamento, Verifique!!!\nA conta foi alterada"), msg::OK, true);
        clica(w.get(), "PAG");
    }
    EXPECT_TRUE(noBanco(a).endsWith("| 120 | ABERTO"));
    EXPECT_TRUE(pagamentosNoCaixa().isEmpty());
    // Opened again, the frame shows the amount as it is now.
    clica(w.get(), "EfetPag");
    EXPECT_EQ(rotulo(w.get(), "lblValor"), "R$ 120,00");
}

TEST_F(Pagamento, FalhaEntreAContaEOCaixaNaoDeixaNadaEDizPorque)
{
    const qint64 c = conta({"LUZ", 80});
    // The trigger fails the insert of the cash row and leaves the bill's own update alone, so the
    // test shows that the two writes stand or fall together.
    inst.sql(inst.bancoPrincipal(), "CREATE TRIGGER recusa BEFORE INSERT ON MovCaixa BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    auto w = abre();
    clica(w.get(), "EfetPag");
    teste::digita(w.get(), "juros", "2");
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Pagamento ", msg::Yes);
        msgs.espera(QString::fromUtf8("Não foi possível efetuar o pagamento, Verifique!!!\ndisco cheio"), msg::OK, true);
        clica(w.get(), "PAG");
        EXPECT_EQ(msgs.mostradas().at(1).estilo, int(msg::Critical));
    }
    EXPECT_TRUE(visivel(w.get(), "framePagamento"));
    EXPECT_EQ(texto(w.get(), "juros"), "2");
    // The bill reads as before, with no payment date, interest or discount, although its table
    // accepts updates: its part was undone with the failed one.
    EXPECT_TRUE(noBanco(c).endsWith("| <nulo> | <nulo> | <nulo> | 80 | ABERTO")) << noBanco(c).toStdString();
    EXPECT_TRUE(pagamentosNoCaixa().isEmpty());
    inst.sql(inst.bancoPrincipal(), "DROP TRIGGER recusa");
    // With the trigger gone, the same open frame pays on the next try, 80 + 2 = 82, so the failure
    // leaves nothing behind that blocks a new attempt.
    confirma(w.get());
    EXPECT_TRUE(noBanco(c).endsWith("| 2 | 0 | 82 | PAGO"));
}

TEST_F(Pagamento, CancelarGuardaOsJurosParaOProximoEEscFechaOQuadro)
{
    conta({"LUZ", 80});
    auto w = abre();
    clica(w.get(), "EfetPag");
    teste::digita(w.get(), "juros", "7");
    clica(w.get(), "NOPAG");
    EXPECT_FALSE(visivel(w.get(), "framePagamento"));
    clica(w.get(), "EfetPag");
    // Unlike a completed payment, a cancelled one keeps the interest typed, and the next opening
    // of the frame shows it again.
    EXPECT_EQ(texto(w.get(), "juros"), "7");
    teste::tecla(Qt::Key_Escape);
    EXPECT_FALSE(visivel(w.get(), "framePagamento"));
    // With the frame open, Esc closes just the frame; the register itself stays.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(pagamentosNoCaixa().isEmpty());
}

// ---- the edit dialog ----

struct Alteracao : apoio::BaseDuplicatas {
    // F4 on the register with the dialog handled by 'h'.
    QStringList altera(QWidget* w, std::function<void(QWidget*)> h)
    {
        // The dialog is modal and runs inside the F4 key press, so its handler has to be in place
        // before the key is sent.
        teste::Modais modais;
        modais.quando("frmDuplicatasAlterar", teste::eFecha([h = std::move(h)](QWidget* d) {
            // The offscreen platform does not activate a tool window it shows; a window manager does.
            QApplication::setActiveWindow(d);
            // Waits for real activation, since Qt reports a focus widget only for the active
            // window and the typed keys go to that widget.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            h(d);
        }));
        QApplication::setActiveWindow(w);   // back from an earlier dialog, as a window manager gives it
        teste::tecla(Qt::Key_F4);
        // Returns the names of the windows opened, so a caller can check that F4 brought up the
        // dialog exactly once and nothing else.
        return modais.abertas();
    }
};

TEST_F(Alteracao, PreencheComAContaEGravaODigitadoComoDigitado)
{
    const qint64 c = conta({"FORNECEDOR", 102.5, "ABERTO", QDate(2026, 3, 1), QDate(2026, 3, 20), "000012"});
    auto w = abre();
    const QStringList abertas = altera(w.get(), [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Alteraração de dados"));
        EXPECT_EQ(teste::filho<QLabel>(d, "nome")->text(), "FORNECEDOR");
        EXPECT_EQ(texto(d, "emissao"), "01/03/2026");
        EXPECT_EQ(texto(d, "vencimento"), "20/03/2026");
        EXPECT_EQ(texto(d, "documento"), "000012");
        // The edit box shows the amount without padding, 102,5, where the grid would write 102,50.
        EXPECT_EQ(texto(d, "valor"), "102,5");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "emissao");
        QApplication::processEvents();
        teste::teclasNoFoco("02032026");
        enter();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "vencimento");
        enter();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "documento");
        QApplication::processEvents();
        // Here the document is free text, stored as typed: the dialog neither demands digits nor
        // pads to six places, as the inclusion frame does.
        teste::teclasNoFoco("A-17");
        enter();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "valor");
        QApplication::processEvents();
        teste::teclasNoFoco("12,3456");
        enter();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "ok");
        enter();
    });
    EXPECT_EQ(abertas, QStringList{"frmDuplicatasAlterar"});
    // The amount is rounded to two places on storing, 12,3456 becoming 12.35, and the due date
    // passed over with Enter keeps its value.
    EXPECT_EQ(noBanco(c), "FORNECEDOR | A-17 | 2026-03-02 | 2026-03-20 | <nulo> | <nulo> | <nulo> | 12.35 | ABERTO");
    EXPECT_EQ(linhas(w.get()).last(), "FORNECEDOR | A-17 | 02/03/2026 | 20/03/2026 |  |  |  | 12,35 | ABERTO");
}

TEST_F(Alteracao, RecusasNaOrdemComOFocoNaCaixaErrada)
{
    const qint64 c = conta({"SEM VENCIMENTO", 10, "ABERTO", QDate(2026, 3, 1), QVariant()});
    auto w = abre();
    altera(w.get(), [](QWidget* d) {
        EXPECT_FALSE(texto(d, "vencimento").contains(QRegularExpression("[0-9]"))) << "only the mask's prompts";
        // Each case spoils one box while the others are valid, so the message and the focus can
        // come from that box alone.
        const struct { const char* caixa; const char* texto; const char* mensagem; } casos[] = {
            {"emissao", "3102", "Data Errada"},
            {"vencimento", "", "Data Errada"},
            {"valor", "abc", "Valor Incorreto"},
            {"documento", "", "Não Pode ser Nulo"},
        };
        teste::digita(d, "emissao", "01032026");
        teste::digita(d, "vencimento", "05042026");
        for (const auto& k : casos) {
            // The slashes are removed because the mask supplies them: 01/03/2026 is typed back as
            // 01032026.
            const QString antes = texto(d, k.caixa).remove(u'/');
            teste::digita(d, k.caixa, k.texto);
            teste::Mensagens msgs;
            msgs.espera(QString::fromUtf8(k.mensagem));
            clica(d, "ok");
            EXPECT_EQ(msgs.mostradas().at(0).estilo, int(msg::Exclamation)) << k.caixa;
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), k.caixa);
            teste::digita(d, k.caixa, k.caixa == QLatin1String("vencimento") ? "05042026" : antes);
        }
        // All boxes have been restored by now, so this OK goes through, and the row below shows
        // that no refused value was stored.
        clica(d, "ok");
    });
    EXPECT_EQ(noBanco(c), "SEM VENCIMENTO | 000001 | 2026-03-01 | 2026-04-05 | <nulo> | <nulo> | <nulo> | 10 | ABERTO");
}

TEST_F(Alteracao, CancelarEscEACaixaDeFecharNaoMudamNada)
{
    const qint64 c = conta({"LUZ", 10});
    const QString antes = noBanco(c);
    auto w = abre();
    // Three ways out without OK: the button, Esc and the window's close box. Each types a new
    // document first, so that a stray save would show in the stored row.
    const std::function<void(QWidget*)> saidas[] = {
        [](QWidget* d) { teste::digita(d, "documento", "X"); clica(d, "cancelar"); },
        [](QWidget* d) { teste::digita(d, "documento", "X"); teste::tecla(Qt::Key_Escape); },
        [](QWidget* d) { teste::digita(d, "documento", "X"); d->close(); },
    };
    for (const auto& s : saidas) {
        EXPECT_EQ(altera(w.get(), s), QStringList{"frmDuplicatasAlterar"});
        EXPECT_EQ(noBanco(c), antes);
    }
}

TEST_F(Alteracao, ContaPagaGuardaOPagamentoETrocaOValor)
{
    const qint64 c = conta({"PAGA", 10, "PAGO"});
    inst.sql(inst.bancoPrincipal(), "UPDATE Duplicatas SET Pagamento = '2026-03-05', Juros = 1, Desconto = 0.5 WHERE Codigo = ?", {c});
    auto w = abre();
    altera(w.get(), [](QWidget* d) {
        teste::digita(d, "valor", "9");
        clica(d, "ok");
    });
    // The typed 9 is stored as it is. It is not combined with the interest and discount again,
    // which would give 9 + 1 - 0.5 = 9.5, and the payment stays on the bill.
    EXPECT_EQ(noBanco(c), "PAGA | 000001 | 2026-03-01 | 2026-03-20 | 2026-03-05 | 1 | 0.5 | 9 | PAGO");
}

TEST_F(Alteracao, GravaNaContaMostradaMesmoQueAGradeTenhaAndado)
{
    const qint64 a = conta({"PRIMEIRA", 10, "ABERTO", QDate(2026, 3, 1)});
    const qint64 b = conta({"SEGUNDA", 20, "ABERTO", QDate(2026, 3, 2)});
    auto w = abre();
    QWidget* registro = w.get();
    // The dialog opens on SEGUNDA, the last row; the handler then moves the register to the first
    // row before saving.
    altera(registro, [registro](QWidget* d) {
        // The register's list moves beneath the dialog (a refresh, another view).
        apoio::selecionaLinha(registro, 0);
        ASSERT_EQ(atual(registro), "PRIMEIRA");
        teste::digita(d, "documento", "B-2");
        clica(d, "ok");
    });
    // The new document lands on the bill the dialog was opened for, so the save goes by that
    // bill's identity and not by the grid's current row.
    EXPECT_TRUE(noBanco(b).startsWith("SEGUNDA | B-2 |")) << noBanco(b).toStdString();
    EXPECT_TRUE(noBanco(a).startsWith("PRIMEIRA | 000001 |")) << noBanco(a).toStdString();
}

} // namespace
