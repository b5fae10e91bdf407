/*
 * Tests that encerrar::programa does not come back to its caller, whatever ends it. A handler that
 * throws unwinds the stack with the exit code, no handler ends the process with that code, and a
 * handler that returns aborts it. The last test throws through two nested modal waits, then opens
 * another window to show that the event loop still works. The handlers are process-wide, so guards
 * put them back even when a test leaves early.
 */
#include "apoio_platform.h"
#include "platform/Encerrar.h"
#include "platform/Modal.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// Carries the exit code from the handler to the catch in the test.
struct Encerrado {
    int codigo;
};

// Clears the handler on leaving the scope, so that the next test doesn't inherit one that throws.
struct SemManipulador {
    ~SemManipulador() { encerrar::defineManipulador(nullptr); }
};

TEST(Encerrar, ManipuladorQueLancaNaoVoltaAoChamador)
{
    SemManipulador s;
    encerrar::defineManipulador([](int c) { throw Encerrado{c}; });
    bool continuou = false;
    try {
        encerrar::programa(7);
        // Runs if programa returns after the handler has thrown, which the test forbids.
        continuou = true;
    } catch (const Encerrado& e) {
        EXPECT_EQ(e.codigo, 7);
    }
    EXPECT_FALSE(continuou);
}

TEST(EncerrarDeathTest, SemManipuladorSaiComOCodigo)
{
    // This style runs the test binary again for the child process instead of going on from a bare
    // fork, which is risky once threads exist. The handler set inside the statement changes the
    // child, not this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text on stderr shows that the child got as far as the call, so the code 3 comes from
    // programa and not from an earlier failure.
    EXPECT_EXIT(
        {
            encerrar::defineManipulador(nullptr);
            std::fputs("antes de sair", stderr);
            encerrar::programa(3);
        },
        ::testing::ExitedWithCode(3), "antes de sair");
}

TEST(EncerrarDeathTest, ManipuladorQueRetornaAborta)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT_DEATH refuses an exit with code 0. Asking for code 0 therefore shows that a returning
    // handler is not taken for a normal ending.
    EXPECT_DEATH(
        {
            encerrar::defineManipulador([](int) {});
            encerrar::programa(0);
        },
        "manipulador retornou");
}

// The ending reached inside a modal window opened from inside another: both waits are left,
// nothing after either wait runs, no window stays modal, and the next modal window still works.
TEST(Encerrar, DentroDeUmModalAbertoPorOutroModal)
{
    apoio::garanteApp();
    teste::SemEncerrar semEncerrar;
    // Qt says so when an exception reaches its event loop.
    static QStringList avisosDoQt;
    // The list is static because a Qt message handler is a plain function pointer and its lambda
    // can't capture. Being static it outlives the test, so a repeated run must empty it.
    avisosDoQt.clear();
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        avisosDoQt << m;
    });
    // Declared after semEncerrar and so destroyed before it. It drops the modal handler and gives
    // Qt's messages back even if an assertion or an exception ends the test.
    struct Restaura {
        QtMessageHandler anterior;
        ~Restaura()
        {
            modal::defineManipulador(nullptr);
            qInstallMessageHandler(anterior);
        }
    } restaura{anterior};
    // Two places for the exception to start: inside the handler that plays the user, or in a timer
    // event run by the inner window's own wait.
    enum class Como { BotaoDoManipulador, TimerDaPropriaJanela };
    for (const Como como : {Como::BotaoDoManipulador, Como::TimerDaPropriaJanela}) {
        const int caso = int(como);
        QStringList passos;
        QDialog externa;
        externa.setObjectName("frmExterna");
        auto* abre = new QPushButton("Abre", &externa);
        QDialog interna;
        interna.setObjectName("frmInterna");
        auto* sair = new QPushButton("Sair", &interna);
        QObject::connect(sair, &QPushButton::clicked, [&] {
            passos << "encerra";
            // The codes are 5 and 6, so each round must deliver its own.
            encerrar::programa(5 + caso);
        });
        QObject::connect(abre, &QPushButton::clicked, [&] {
            passos << "abre interna";
            // Queued before the inner wait starts, so the click is delivered by that wait's event
            // loop and not by the handler.
            if (como == Como::TimerDaPropriaJanela)
                QTimer::singleShot(0, sair, &QPushButton::click);
            modal::mostra(&interna);
            passos << "depois da interna";
        });
        modal::defineManipulador([&](QWidget* w) {
            passos << w->objectName();
            if (w == &externa) {
                QTest::mouseClick(abre, Qt::LeftButton);
                passos << "depois do clique";
            } else if (como == Como::BotaoDoManipulador) {
                QTest::mouseClick(sair, Qt::LeftButton);
            }
        });
        int codigo = -1;
        try {
            modal::mostra(&externa);
            passos << "depois da externa";
        } catch (const teste::ProgramaEncerrado& e) {
            codigo = e.codigo;
        }
        EXPECT_EQ(codigo, 5 + caso) << caso;
        // With the timer, "frmInterna" is missing because the click comes before the handler is
        // given the inner window. None of the "depois" steps may appear in either case, since each
        // stands after a call that must not return.
        const QStringList esperados = como == Como::BotaoDoManipulador
            ? QStringList{"frmExterna", "abre interna", "frmInterna", "encerra"}
            : QStringList{"frmExterna", "abre interna", "encerra"};
        EXPECT_EQ(passos, esperados) << caso;
        EXPECT_FALSE(externa.isVisible()) << caso;
        EXPECT_FALSE(interna.isVisible()) << caso;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << caso;
        EXPECT_EQ(externa.windowModality(), Qt::NonModal) << caso;
        EXPECT_TRUE(avisosDoQt.filter("exception").isEmpty()) << avisosDoQt.join('\n').toStdString();

        // The event loop is whole: the next window waits and answers as usual.
        QDialog depois;
        // Also replaces the handler that holds references to this round's locals, before they go
        // out of scope.
        modal::defineManipulador([](QWidget* w) { static_cast<QDialog*>(w)->done(4); });
        EXPECT_EQ(modal::mostra(&depois), 4) << caso;
        // A timer served after the exception shows that the event loop still delivers events.
        bool rodou = false;
        QTimer::singleShot(0, [&] { rodou = true; });
        EXPECT_TRUE(teste::aguarda([&] { return rodou; }, 1000)) << caso;
    }
}

} // namespace
