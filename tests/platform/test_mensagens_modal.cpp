/*
 * Tests the message and input boxes and the modal wait under them. The first tests put a recording
 * service in place of the real one, so no window opens and the request itself is examined. The
 * Janelas tests open real windows: modal::mostra shows one and waits, and the function given to
 * modal::defineManipulador receives it and plays the user with keys and clicks. When that function
 * opens another window it is called again for it, so one function can serve nested windows.
 * Service, application title and handler are process-wide and are restored after each test.
 */
#include "apoio_platform.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"

#include <QDialog>
#include <QVBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QWindow>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Stands in for the message service: keeps each box it is asked to show and returns a prepared
// answer at once. The test sets resposta and aceita beforehand and reads the rest afterwards.
class Gravador : public msg::Servico {
public:
    int mostra(const msg::Caixa& c) override { caixas.push_back(c); return resposta; }
    QString entrada(const QString& p, const QString& t, const QString&, bool* ok) override
    {
        prompt = p;
        titulo = t;
        // The text is returned even when aceita is false, so an empty result in the cancel test
        // must come from msg::InputBox itself.
        if (ok) *ok = aceita;
        return QStringLiteral("digitado");
    }
    std::vector<msg::Caixa> caixas;
    int resposta = msg::Yes;
    bool aceita = true;
    QString prompt, titulo;
};

// Undoes the global settings a test may change. The service and the handler can refer to locals of
// the test, so they must not stay set after it ends.
struct Restaura {
    ~Restaura()
    {
        msg::defineServico(nullptr);
        msg::defineTituloAplicacao(QStringLiteral("Talvo-Plus"));
        modal::defineManipulador(nullptr);
    }
};

TEST(Mensagens, TituloDaAplicacaoQuandoNaoHaOutro)
{
    Restaura r;
    Gravador g;
    msg::defineServico(&g);
    EXPECT_EQ(msg::servico(), &g);
    // One style number carries buttons, icon and default button; the checks further down take it
    // apart again.
    EXPECT_EQ(msg::MsgBox("Confirma Exclusão -> X", msg::YesNo | msg::Question | msg::DefaultButton2), msg::Yes);
    msg::MsgBox("Salvo", msg::OKOnly, "Cadastro");
    msg::defineTituloAplicacao("Loja do Zé");
    msg::MsgBox("Outro");
    // ASSERT and not EXPECT, because the lines below index the vector.
    ASSERT_EQ(g.caixas.size(), 3u);
    EXPECT_EQ(g.caixas[0].titulo, "Talvo-Plus");
    EXPECT_EQ(g.caixas[0].botoes(), msg::YesNo);
    EXPECT_EQ(g.caixas[0].icone(), msg::Question);
    EXPECT_EQ(g.caixas[0].padrao(), msg::DefaultButton2);
    EXPECT_EQ(g.caixas[1].titulo, "Cadastro");
    // The title is looked up when the box is asked for: the third call sees the new name, while
    // the first box keeps the old one.
    EXPECT_EQ(g.caixas[2].titulo, "Loja do Zé");
}

TEST(Mensagens, InputBoxCanceladoDaTextoVazio)
{
    Restaura r;
    Gravador g;
    msg::defineServico(&g);
    bool ok = false;
    EXPECT_EQ(msg::InputBox("Quantidade", QString(), "1", &ok), "digitado");
    EXPECT_TRUE(ok);
    // An empty title was given, so the application's title takes its place.
    EXPECT_EQ(g.titulo, "Talvo-Plus");
    g.aceita = false;
    // The service still answers "digitado" here, but with ok false the caller must get an empty
    // text.
    EXPECT_EQ(msg::InputBox("Quantidade", "Venda", "1", &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(g.titulo, "Venda");
}

// Base of the tests with real windows. SetUp makes sure the application object exists before a
// widget is built, and the member r restores the globals when each test's fixture is destroyed.
class Janelas : public ::testing::Test {
protected:
    void SetUp() override { apoio::garanteApp(); }
    Restaura r;
};

// The button texts in sorted order, because the order in which a message box lists its buttons is
// not what is being tested.
QStringList textos(QMessageBox* m)
{
    QStringList t;
    for (QAbstractButton* b : m->buttons())
        t << b->text();
    t.sort();
    return t;
}

// The real box: Portuguese buttons, icon, default button, answered as a user would.
TEST_F(Janelas, CaixaRealComBotoesEmPortugues)
{
    // Each row is a style and what the box must look like and answer. DefaultButton3 picks the
    // third button where there is one: "Ignorar" in the Abort, Retry, Ignore box. The last row has
    // two buttons and the same flag, and the default falls back to the first, "OK". A row answers
    // either with a key or, when tecla is 0, by clicking the button whose text is in clica.
    const struct {
        int estilo;
        QStringList botoes;  // sorted
        QString padrao;
        QMessageBox::Icon icone;
        int tecla;           // 0: click 'clica'
        QString clica;
        int resposta;
    } casos[] = {
        {msg::OKOnly, {"OK"}, "OK", QMessageBox::NoIcon, Qt::Key_Return, {}, msg::OK},
        {msg::OKCancel | msg::Exclamation, {"Cancelar", "OK"}, "OK", QMessageBox::Warning, Qt::Key_Escape, {}, msg::Cancel},
        {msg::YesNo | msg::Question | msg::DefaultButton2, {"Não", "Sim"}, "Não", QMessageBox::Question, Qt::Key_Return, {}, msg::No},
        {msg::YesNo | msg::Question, {"Não", "Sim"}, "Sim", QMessageBox::Question, Qt::Key_Return, {}, msg::Yes},
        {msg::YesNoCancel | msg::Critical | msg::DefaultButton3, {"Cancelar", "Não", "Sim"}, "Cancelar", QMessageBox::Critical, 0, "Não", msg::No},
        {msg::AbortRetryIgnore | msg::DefaultButton3, {"Anular", "Ignorar", "Repetir"}, "Ignorar", QMessageBox::NoIcon, 0, "Repetir", msg::Retry},
        {msg::RetryCancel | msg::Information, {"Cancelar", "Repetir"}, "Repetir", QMessageBox::Information, Qt::Key_Escape, {}, msg::Cancel},
        {msg::OKCancel | msg::DefaultButton3, {"Cancelar", "OK"}, "OK", QMessageBox::NoIcon, 0, "Cancelar", msg::Cancel},
    };
    for (const auto& c : casos) {
        // Everything is copied out while the handler runs, since the box is no longer there to ask
        // once MsgBox returns.
        QString visto, padrao, titulo, texto;
        QStringList botoes;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        modal::defineManipulador([&](QWidget* w) {
            auto* m = qobject_cast<QMessageBox*>(w);
            // Inside a lambda, ASSERT leaves the lambda and not the test; the checks after MsgBox
            // still run.
            ASSERT_NE(m, nullptr);
            titulo = m->windowTitle();
            texto = m->text();
            botoes = textos(m);
            icone = m->icon();
            padrao = m->defaultButton() ? m->defaultButton()->text() : QString();
            if (c.tecla) {
                // The key goes to the default button, where a user's keyboard focus would be, or
                // to the box if it has none. Escape on the button may not close the box, so it is
                // sent once more to the box while that is still visible.
                QTest::keyClick(m->defaultButton() ? static_cast<QWidget*>(m->defaultButton()) : m, Qt::Key(c.tecla));
                if (c.tecla == Qt::Key_Escape && m->isVisible())
                    QTest::keyClick(m, Qt::Key_Escape);
            } else {
                for (QAbstractButton* b : m->buttons())
                    if (b->text() == c.clica)
                        QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        const int resp = msg::MsgBox("Linha 1\r\nLinha 2", c.estilo);
        EXPECT_EQ(resp, c.resposta) << c.estilo;
        EXPECT_EQ(botoes, c.botoes) << c.estilo;
        EXPECT_EQ(padrao, c.padrao) << c.estilo;
        EXPECT_EQ(icone, c.icone) << c.estilo;
        EXPECT_EQ(titulo, "Talvo-Plus");
        // The CR LF pair passed in must arrive in the box as a single line feed.
        EXPECT_EQ(texto, "Linha 1\nLinha 2");
    }
}

TEST_F(Janelas, InputBoxReal)
{
    modal::defineManipulador([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Preço");
        EXPECT_EQ(d->labelText(), "Digite o preço");
        auto* e = d->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), "1,00");
        // Selects the suggested "1,00" so that typing replaces it instead of adding to it.
        e->selectAll();
        QTest::keyClicks(e, "12,50");
        QTest::keyClick(e, Qt::Key_Return);
    });
    bool ok = false;
    EXPECT_EQ(msg::InputBox("Digite o preço", "Preço", "1,00", &ok), "12,50");
    EXPECT_TRUE(ok);

    QStringList nomesBotoes;
    modal::defineManipulador([&](QWidget* w) {
        for (auto* b : w->findChildren<QPushButton*>())
            nomesBotoes << b->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // The field still holds "1,00" when Escape is pressed, yet the caller gets an empty text and
    // ok false, not the suggestion.
    EXPECT_EQ(msg::InputBox("Digite o preço", QString(), "1,00", &ok), QString());
    EXPECT_FALSE(ok);
    nomesBotoes.sort();
    EXPECT_EQ(nomesBotoes, QStringList({"Cancelar", "OK"}));
}

// The box is as wide as its title (the window manager elides a title that does not fit) and
// its prompt, short default text or not.
TEST_F(Janelas, MsgBoxLargaParaOTitulo)
{
    const QString titulo = QString::fromUtf8("Excluir Movimento do Caixa de Hoje");
    int largura = 0, tituloNecessario = 0;
    modal::defineManipulador([&](QWidget* w) {
        // Measured in bold, which usually runs wider than the regular face, so the demand on the
        // width is on the generous side.
        QFont negrito = w->font();
        negrito.setBold(true);
        tituloNecessario = QFontMetrics(negrito).horizontalAdvance(titulo) + 100;   // and the buttons
        // Read inside the handler, while the box is on screen; frameGeometry includes the window
        // frame.
        largura = w->frameGeometry().width();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    (void)msg::MsgBox(QString::fromUtf8("Confirma Exclusão"), msg::YesNo | msg::Question, titulo);
    // Drops the handler that holds references to this test's locals.
    modal::defineManipulador({});
    EXPECT_GE(largura, tituloNecessario);
}

TEST_F(Janelas, InputBoxLargoParaTituloEPergunta)
{
    // Each row makes a different text the longer one: first the title, then the prompt. A box
    // sized for just one of them fails the other row.
    const struct {
        const char* titulo;
        const char* pergunta;
    } casos[] = {
        {"Lançamento no estoque", "Quantidade"},
        {"Preço", "Digite a quantidade de itens que entram no estoque agora"},
    };
    for (const auto& caso : casos) {
        const QString titulo = QString::fromUtf8(caso.titulo);
        int largura = 0, tituloNecessario = 0;
        bool perguntaInteira = false;
        modal::defineManipulador([&](QWidget* w) {
            QFont negrito = w->font();
            negrito.setBold(true);
            tituloNecessario = QFontMetrics(negrito).horizontalAdvance(titulo) + 100;   // and the buttons
            largura = w->frameGeometry().width();
            // Stays false unless a label with exactly the prompt's text is found, so a missing
            // label fails too. A label at least as wide as its size hint shows its text uncut.
            perguntaInteira = false;
            for (auto* l : w->findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(caso.pergunta))
                    perguntaInteira = l->width() >= l->sizeHint().width();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // Starts true, so the false checked below must have been written by the cancelled call.
        bool ok = true;
        (void)msg::InputBox(QString::fromUtf8(caso.pergunta), titulo, "1", &ok);
        EXPECT_FALSE(ok);
        EXPECT_GE(largura, tituloNecessario) << caso.titulo;
        EXPECT_TRUE(perguntaInteira) << caso.pergunta;
    }
}

// Under a window manager a window stays above the one it is transient for: each modal window
// is transient for the window that opened it, not for the application as a whole.
TEST_F(Janelas, ModalFicaSobreQuemAbriu)
{
    QWidget principal;
    principal.setObjectName("mdiPrincipal");
    principal.show();
    principal.activateWindow();
    // The main window has to be active before the first modal one opens, as it is then expected to
    // become that window's owner.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));

    QDialog externa;   // no parent, as the shop's windows are built
    externa.setObjectName("frmMovCaixa");
    // Its parent and its opener differ on purpose: the owner has to be the window waiting
    // underneath, not the parent.
    QDialog interna(&principal);   // parented to the main window, opened from the outer one
    interna.setObjectName("frmOpCaixa");
    QWindow *donoExterna = nullptr, *donoInterna = nullptr, *donoCaixa = nullptr;
    // Runs once for each window. The call for externa opens interna, which runs this same function
    // again; accepting interna ends the inner wait, and then externa is accepted.
    modal::defineManipulador([&](QWidget* w) {
        if (w == &externa) {
            donoExterna = w->windowHandle()->transientParent();
            modal::mostra(&interna);
            externa.accept();
        } else if (w == &interna) {
            donoInterna = w->windowHandle()->transientParent();
            interna.accept();
        } else {
            donoCaixa = w->windowHandle()->transientParent();
            QTest::keyClick(w, Qt::Key_Return);
        }
    });
    EXPECT_EQ(modal::mostra(&externa), QDialog::Accepted);
    EXPECT_EQ(donoExterna, principal.windowHandle());
    EXPECT_EQ(donoInterna, externa.windowHandle()) << "the inner window stays above the outer one";
    EXPECT_NE(donoInterna, principal.windowHandle());

    // A message box opened from the modal window stays above it, whichever window the platform
    // holds active at that moment.
    modal::defineManipulador([&](QWidget* w) {
        if (w == &externa) {
            msg::MsgBox(QString::fromUtf8("Um caixa deve ser Selecionado antes do recebimento"), msg::Exclamation);
            externa.accept();
        } else {
            donoCaixa = w->windowHandle()->transientParent();
            QTest::keyClick(w, Qt::Key_Return);
        }
    });
    EXPECT_EQ(modal::mostra(&externa), QDialog::Accepted);
    EXPECT_EQ(donoCaixa, externa.windowHandle());
}

// A plain widget has no result code, so mostra gives 0 for it. The window is application-modal
// during the wait, and NonModal again afterwards.
TEST_F(Janelas, WidgetSimplesFicaModalAteFechar)
{
    QWidget janela;
    janela.setObjectName("frmTeste");
    auto* sair = new QPushButton("Sair", &janela);
    QObject::connect(sair, &QPushButton::clicked, &janela, &QWidget::close);
    bool eraModal = false, visivel = false;
    modal::defineManipulador([&](QWidget* w) {
        EXPECT_EQ(w, &janela);
        visivel = w->isVisible();
        eraModal = w->windowModality() == Qt::ApplicationModal;
        QTest::mouseClick(sair, Qt::LeftButton);
    });
    EXPECT_TRUE(modal::haManipulador());
    EXPECT_EQ(modal::mostra(&janela), 0);
    EXPECT_TRUE(visivel);
    EXPECT_TRUE(eraModal);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.windowModality(), Qt::NonModal);
    modal::defineManipulador(nullptr);
    EXPECT_FALSE(modal::haManipulador());
    // A null window returns 0 at once, with nothing shown and no wait.
    EXPECT_EQ(modal::mostra(nullptr), 0);
}

// The window manager's minimise hides the window on screen but leaves it open: the caller
// still waits for the answer (a minimised price prompt must not pass for an answered one).
TEST_F(Janelas, MinimizadaNaoContaComoRespondida)
{
    QDialog d;
    d.setObjectName("frmAdaPreco");
    modal::defineManipulador([&](QWidget* w) {
        QHideEvent minimizada;   // what the window system sends: the window stays open for Qt
        QCoreApplication::sendEvent(w, &minimizada);
        // The answer comes 50 ms after the hide event. A wait that took the event for a closed
        // window would return before done(5) had set the result. Passing &d as context cancels the
        // timer if the dialog is gone.
        QTimer::singleShot(50, &d, [&] { d.done(5); });
    });
    EXPECT_EQ(modal::mostra(&d), 5);
    modal::defineManipulador(nullptr);
}

// The number given to done comes back unchanged, not reduced to accepted or rejected.
TEST_F(Janelas, DialogoDevolveOResultado)
{
    QDialog d;
    modal::defineManipulador([](QWidget* w) { static_cast<QDialog*>(w)->done(7); });
    EXPECT_EQ(modal::mostra(&d), 7);
}

// With no handler set, the wait runs on events alone. The timer fires inside it, and hide() is
// enough to end it; unlike the bare hide event of the minimised window, it makes the widget
// invisible for Qt.
TEST_F(Janelas, SemManipuladorAJanelaSeFechaSozinha)
{
    QWidget janela;
    QTimer::singleShot(0, &janela, [&] { janela.hide(); });
    EXPECT_EQ(modal::mostra(&janela), 0);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(Janelas, JanelaApagadaDuranteAEspera)
{
    // On the heap because the handler deletes it during the wait. mostra must notice that the
    // window is gone and return 0 without touching it again.
    auto* janela = new QWidget;
    modal::defineManipulador([](QWidget* w) { delete w; });
    EXPECT_EQ(modal::mostra(janela), 0);
}

// The inner wait has to end before the outer handler goes on, so "voltou" comes after both windows
// were opened.
TEST_F(Janelas, ModaisAninhados)
{
    QStringList ordem;
    QDialog externa;
    externa.setObjectName("frmExterna");
    QWidget interna;
    interna.setObjectName("frmInterna");
    modal::defineManipulador([&](QWidget* w) {
        ordem << "abre " + w->objectName();
        if (w == &externa) {
            modal::mostra(&interna);
            ordem << "voltou";
            externa.accept();
        } else {
            // The outer window is still up, waiting.
            EXPECT_TRUE(externa.isVisible());
            w->close();
        }
    });
    EXPECT_EQ(modal::mostra(&externa), QDialog::Accepted);
    EXPECT_EQ(ordem, QStringList({"abre frmExterna", "abre frmInterna", "voltou"}));
}

} // namespace

// Three widths to tell apart: too narrow, already wide enough, and fixed. The widths are read
// while the window is shown, since that is when the title must fit.
TEST_F(Janelas, ModalNuncaCortaOTitulo)
{
    QDialog estreita;
    estreita.setWindowTitle(QString::fromUtf8("Limpeza de movimentos de Caixa e Produtos..."));
    estreita.resize(120, 80);
    QDialog larga;
    larga.setWindowTitle("Curto");
    larga.resize(600, 80);
    // A fixed size means that minimum and maximum are equal, so widening it has to move both
    // limits; the last check makes sure that they still agree.
    QDialog fixa;   // not resizable, as the supervisor's password window
    fixa.setWindowTitle(QString::fromUtf8("Senha de Acesso Temporário..."));
    fixa.setFixedSize(90, 60);
    int vista = 0, vistaLarga = 0, vistaFixa = 0;
    // The nested conditional picks the variable to write to, according to the window received.
    modal::defineManipulador([&](QWidget* w) {
        (w == &estreita ? vista : w == &fixa ? vistaFixa : vistaLarga) = w->width();
        static_cast<QDialog*>(w)->accept();
    });
    modal::mostra(&estreita);
    modal::mostra(&larga);
    modal::mostra(&fixa);
    modal::defineManipulador({});
    EXPECT_GE(vista, modal::larguraParaTitulo(&estreita));
    EXPECT_EQ(vistaLarga, 600);   // a window already wide enough keeps its size
    EXPECT_GE(vistaFixa, modal::larguraParaTitulo(&fixa));
    EXPECT_EQ(fixa.minimumWidth(), fixa.maximumWidth()) << "still of fixed size";

}

// A window kept loaded after it closes (the settings window) must not pass for its opener's
// active child: the opener has the keyboard back, as a window manager gives it.
TEST_F(Janelas, ModalFechadoDevolveOTecladoAQuemAbriu)
{
    QWidget tela;
    tela.setObjectName("frmVendas");
    tela.show();
    tela.activateWindow();
    // Without this precondition the check at the end would prove nothing: the opener must have had
    // the keyboard before it can get it back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    QDialog configura;   // kept after closing, as a window loaded hidden is
    modal::defineManipulador([&](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    modal::mostra(&configura);
    modal::defineManipulador({});
    EXPECT_FALSE(configura.isVisible());
    // The dialog still exists and so does its native window; what has to be gone is the link to
    // the opener.
    EXPECT_EQ(configura.windowHandle()->transientParent(), nullptr);
    // Activation arrives through events, so it is waited for and not read straight away.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&tela));
    EXPECT_EQ(QApplication::activeWindow(), &tela);
}
