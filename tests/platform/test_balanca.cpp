/*
 * Reads weights from a scale on a serial port played by a pseudo-terminal. Each fixture test gets
 * a temporary root, where a name such as COM3 stands for a device under dosdevices, and a Balanca
 * made from five settings. A reading has three outcomes: no value when the port cannot be used,
 * with the reason in erro(); an empty reply when the scale says nothing; or the raw bytes, which
 * pesoDaResposta turns into a weight. The wait for the reply runs timers but leaves keys in the
 * queue.
 */
#include "apoio_platform.h"
#include "platform/Balanca.h"
#include "platform/Caminhos.h"
#include "support/BalancaPty.h"
#include "support/Restaura.h"

#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

// Queues a key press as the window system would, behind the events being handled; the only
// way to have real user input waiting in the queue without a display.
class QWindowSystemInterface {
public:
    // The class is declared here by hand and its definition comes from Qt's Gui library, so the
    // names, parameter types and their order must match what Qt exports or the test does not link.
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString& text, bool autorep, ushort count);
};

namespace {

class BalancaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application comes first: the key test makes a window and queues events, which need
        // one.
        apoio::garanteApp();
        ASSERT_TRUE(dir_.isValid());
        caminhos::defineRaiz(dir_.path());
        QDir().mkpath(dir_.path() + "/dosdevices");
    }
    static balanca::Configuracao config(const QString& porta, int esperaMs = 300)
    {
        return {porta, "9600", "8", "1", esperaMs};
    }
    QTemporaryDir dir_;
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

TEST_F(BalancaTest, PedeComEnqELeAResposta)
{
    // The literal is split because a hex escape takes in the hex digits that follow it:
    // "\x0201250" would be a single escape out of range, not the byte 2 and five digits.
    teste::BalancaPty fake("COM3", "\x02" "01250" "\x03");
    balanca::Balanca b(config("COM3"));
    const auto r = b.le();
    ASSERT_TRUE(r.has_value()) << b.erro().toStdString();
    EXPECT_EQ(*r, QByteArray("\x02" "01250" "\x03"));
    // The five digits after the first byte are thousandths: 01250 gives 01 and 250, and the
    // leading zero goes, hence 1,250.
    EXPECT_EQ(balanca::pesoDaResposta(*r).toStdString(), "1,250");
    EXPECT_EQ(fake.recebido(), QByteArray("\x05"));
    EXPECT_TRUE(b.aberta());

    // The port stays open; the next reading asks again and gets the new reply only.
    fake.defineResposta("\x02" "12005" "\x03");
    const auto r2 = b.le();
    ASSERT_TRUE(r2.has_value());
    EXPECT_EQ(*r2, QByteArray("\x02" "12005" "\x03"));
    // recebido() accumulates, so two readings leave two request bytes; a third would mean that a
    // reading asked twice.
    EXPECT_EQ(fake.recebido(), QByteArray("\x05\x05"));
    // The line was set as the settings say.
    const termios t = fake.pty().atributos();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
}

TEST_F(BalancaTest, BalancaCaladaDaRespostaVazia)
{
    teste::BalancaPty fake("COM4");
    balanca::Balanca b(config("COM4"));
    const auto r = b.le();
    ASSERT_TRUE(r.has_value()) << b.erro().toStdString();
    // Silence is not an error: the result has a value and it is empty, which callers must tell
    // apart from the missing value of a port that failed.
    EXPECT_TRUE(r->isEmpty());
    EXPECT_EQ(fake.pedidos(), 1);
}

TEST_F(BalancaTest, PortaQueNaoAbre)
{
    struct Caso { balanca::Configuracao c; const char* erro; };
    // The last three cases also name COM5, which has no device, yet the message expected is about
    // the bad setting and not about the port.
    const Caso casos[] = {
        {config("COM5"), "Não foi possível abrir a porta COM5 da balança: o dispositivo não existe"},  // nothing mapped
        {config("LPT2"), "Não foi possível abrir a porta COM2 da balança: "},  // only the number is read
        {config("XYZ"), "não é uma porta serial"},
        {config(""), "não é uma porta serial"},
        {{"COM5", "rapido", "8", "1", 300}, "velocidade inválido (\"rapido\")"},
        {{"COM5", "9600", "9", "1", 300}, "bits de dados inválido"},
        {{"COM5", "9600", "8", "3", 300}, "bits de parada inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.c.porta.toStdString() + " " + c.erro);
        balanca::Balanca b(c.c);
        EXPECT_FALSE(b.le().has_value());
        EXPECT_FALSE(b.aberta());
        EXPECT_TRUE(b.erro().contains(QString::fromUtf8(c.erro))) << b.erro().toStdString();
    }
}

TEST_F(BalancaTest, EsperaSemTomarTeclasMasComOsTimers)
{
    teste::BalancaPty fake("COM6", "\x02" "00350" "\x03");
    QWindow janela;
    janela.show();
    int teclas = 0;
    struct Contador : QObject {
        int* n;
        explicit Contador(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++*n;
            return false;
        }
    } contador(&teclas);
    // A filter on the application sees each event before its target does, so a key handled during
    // the reading would be counted whichever object it went to.
    qApp->installEventFilter(&contador);

    bool timer = false;
    // A zero timer fires only when events are processed, and nothing here does so before le(): if
    // it has fired by the end, the reading itself ran the event loop.
    QTimer::singleShot(0, [&] { timer = true; });
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        &janela, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", false, 1);

    balanca::Balanca b(config("COM6"));
    const auto r = b.le();
    EXPECT_TRUE(timer);       // the windows stayed alive
    EXPECT_EQ(teclas, 0);     // the key waited
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(balanca::pesoDaResposta(*r).toStdString(), "0,350");

    QCoreApplication::processEvents();
    EXPECT_EQ(teclas, 1);     // and is handled once the reading is over
    qApp->removeEventFilter(&contador);
}

TEST(BalancaPeso, PosicoesDoisASeis)
{
    // The first byte may be anything and what comes after the sixth is ignored, so x99999yyy gives
    // 99,999. Positions two to six must all be digits: a letter, a blank, a reply one digit short
    // or the final minus of 00035- gives an empty weight.
    const std::pair<QByteArray, const char*> casos[] = {
        {"\x02" "00350" "\x03", "0,350"}, {"\x02" "12005" "\x03", "12,005"}, {"\x02" "00000" "\x03", "0,000"},
        {"x01250", "1,250"},              {"x99999yyy", "99,999"},           {"\x02" "0a350" "\x03", ""},
        {"\x02" "0035", ""},              {"", ""},                          {"\x02" " 0350", ""},
        {"0" "0035-", ""},
    };
    for (const auto& [resposta, peso] : casos)
        EXPECT_EQ(balanca::pesoDaResposta(resposta).toStdString(), peso) << resposta.toStdString();
}

} // namespace
