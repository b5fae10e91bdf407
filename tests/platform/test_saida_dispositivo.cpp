#include "platform/Caminhos.h"
#include "platform/SaidaDispositivo.h"
#include "support/BalancaPty.h"
#include "support/Restaura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A workstation root of its own with an empty dosdevices folder.
class SaidaDispositivoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so nothing runs against a root
        // that does not exist.
        ASSERT_TRUE(dir_.isValid());
        caminhos::defineRaiz(dir_.path());
        // Neither QFile::link nor mkfifo creates missing parent folders, so the folder has to be
        // there before a test maps a port.
        QDir().mkpath(dir_.path() + "/dosdevices");
    }
    QString dispositivo(const QString& nome) const { return caminhos::dispositivo(nome); }
    QTemporaryDir dir_;
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// The marker returned when the file cannot be opened keeps a missing file apart from an empty one,
// which a comparison with QByteArray() relies on.
QByteArray arquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// One line for each conversion case: accented letters, an empty line, characters that Windows-1252
// puts in 0x80 to 0x9F, and one it lacks, which has to come out as a question mark.
const QStringList kLinhas = {QString::fromUtf8("Açúcar cristal   R$ 1,50"), QString(), QString::fromUtf8("€ – ü"),
                             QString::fromUtf8("fora: ☺")};
// The literal is split after \xFA because a hex escape takes every hex digit that follows: the
// "ca" of "car" would be swallowed into it.
const QByteArray kBytes = QByteArray("A\xE7\xFA" "car cristal   R$ 1,50\r\n"
                                     "\r\n"
                                     "\x80 \x96 \xFC\r\n"
                                     "fora: ?\r\n");

TEST_F(SaidaDispositivoTest, LinhasEmWindows1252ComCrLfNumArquivo)
{
    // The device mapped to a plain file: what reaches it is exactly the code page bytes,
    // and a new stream replaces what was there.
    const QString alvo = dir_.path() + "/impressora.txt";
    {
        // 500 bytes are far more than the 47 written later (44 of text and 3 raw), so a stream
        // that did not truncate would leave x's at the end. The block closes the file before the
        // device opens it.
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(500, 'x'));
    }
    ASSERT_TRUE(QFile::link(alvo, dispositivo("LPT1")));

    saida::SaidaDispositivo s("LPT1");
    ASSERT_TRUE(s.abre()) << s.erro().toStdString();
    EXPECT_TRUE(s.aberta());
    EXPECT_TRUE(s.escreveLinhas(kLinhas));
    // Raw bytes go out with neither code page conversion nor an added CR LF. The length is given
    // so that exactly these three are sent.
    EXPECT_TRUE(s.escreveBytes(QByteArray("\x1B\x76\x8C", 3)));
    EXPECT_TRUE(s.fecha());
    EXPECT_FALSE(s.aberta());
    EXPECT_EQ(arquivo(alvo), kBytes + QByteArray("\x1B\x76\x8C", 3));
    EXPECT_EQ(s.nome(), "LPT1");
    EXPECT_TRUE(s.erro().isEmpty());
}

// The port name is normalized before use: "com1:" is reported as COM1, upper-cased and without its
// colon. Names that are not ports come back upper-cased in the message as well, so the row with
// the temporary path compares the reason alone.
TEST_F(SaidaDispositivoTest, NomesQueNaoSaoPortaOuPortaAusente)
{
    struct Caso { QString nome; QString erro; };
    const Caso casos[] = {
        {"LPT1", QString::fromUtf8("Não foi possível abrir a porta LPT1: o dispositivo não existe")},
        {"com1:", QString::fromUtf8("Não foi possível abrir a porta COM1: o dispositivo não existe")},
        // A path is never opened as a port, not even one that exists.
        {"C:\\Talvo-Plus\\x.txt", QString::fromUtf8("Não foi possível abrir a porta C:\\TALVO-PLUS\\X.TXT: não é o nome de uma porta")},
        {dir_.path() + "/existe", QString::fromUtf8("não é o nome de uma porta")},
    };
    // The file must exist, so that its row is refused for the form of the name and not because
    // nothing is there.
    QFile f(dir_.path() + "/existe");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        saida::SaidaDispositivo s(c.nome);
        EXPECT_FALSE(s.abre());
        EXPECT_FALSE(s.aberta());
        EXPECT_TRUE(s.erro().contains(c.erro)) << s.erro().toStdString();
        EXPECT_FALSE(s.escreveLinha("x"));
        // The failed write replaces the message left by abre(), so a caller has to read the reason
        // for a failed open before trying to write.
        EXPECT_EQ(s.erro().toStdString(), QString(QString::fromUtf8("A porta %1 não está aberta").arg(s.nome())).toStdString());
        // Closing a port that did not open counts as success, so callers can close without
        // checking first.
        EXPECT_TRUE(s.fecha());
    }
    // Still empty, and not the missing-file marker: the refused path was neither written to nor
    // removed.
    EXPECT_EQ(arquivo(dir_.path() + "/existe"), QByteArray());
}

TEST_F(SaidaDispositivoTest, TerminalEmModoCruNaVelocidadeDada)
{
    struct Caso { saida::ConfiguracaoSerial serial; speed_t velocidade; tcflag_t bits; bool doisStop; };
    const Caso casos[] = {
        {{"9600", "8", "1"}, B9600, CS8, false},
        {{"2400", "8", "2"}, B2400, CS8, true},  // a pseudo-terminal keeps 8 bits whatever is asked
        {{"115200", " 8 ", "1"}, B115200, CS8, false},
        {{}, B38400, CS8, false},  // nothing given: the line keeps its speed, but is still raw
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.serial.velocidade.toStdString());
        teste::Pty pty;
        termios antes = pty.atributos();
        ASSERT_TRUE(antes.c_oflag & ONLCR);  // a fresh terminal would turn "\n" into "\r\n"
        // A known starting speed that no configured row asks for. The first three rows thus show
        // the speed being changed, and the empty configuration shows it being kept.
        cfsetospeed(&antes, B38400);
        cfsetispeed(&antes, B38400);
        pty.defineAtributos(antes);
        pty.mapeia("COM1");

        saida::SaidaDispositivo s("COM1", c.serial);
        ASSERT_TRUE(s.abre()) << s.erro().toStdString();
        EXPECT_TRUE(s.escreveLinhas(kLinhas));
        // Taken while the port is still open, so these are the settings the lines were written
        // under.
        const termios t = pty.atributos();
        EXPECT_TRUE(s.fecha());
        EXPECT_EQ(pty.le(), kBytes);  // no "\r\r\n"
        EXPECT_EQ(cfgetospeed(&t), c.velocidade);
        EXPECT_EQ(t.c_cflag & CSIZE, c.bits);
        EXPECT_EQ(bool(t.c_cflag & CSTOPB), c.doisStop);
        EXPECT_FALSE(t.c_cflag & PARENB);
        EXPECT_FALSE(t.c_oflag & OPOST);
        // CLOCAL makes the line ignore modem control signals, so a device that does not raise
        // carrier detect can still be used.
        EXPECT_TRUE(t.c_cflag & CLOCAL);
    }
}

TEST_F(SaidaDispositivoTest, ConfiguracaoInvalidaNaoAbre)
{
    // Each row has a single bad field: a number that is no line speed, a speed that is no number,
    // nine data bits, three stop bits. The terminal itself is mapped and usable, so the refusal
    // comes from the configuration, and the message says "configurar" instead of "abrir".
    const saida::ConfiguracaoSerial casos[] = {{"9601", "8", "1"}, {"rapido", "8", "1"}, {"9600", "9", "1"}, {"9600", "8", "3"}};
    teste::Pty pty;
    pty.mapeia("COM2");
    for (const auto& c : casos) {
        SCOPED_TRACE((c.velocidade + "," + c.dataBits + "," + c.stopBits).toStdString());
        saida::SaidaDispositivo s("COM2", c);
        EXPECT_FALSE(s.abre());
        EXPECT_FALSE(s.aberta());
        EXPECT_TRUE(s.erro().startsWith(QString::fromUtf8("Não foi possível configurar a porta COM2: "))) << s.erro().toStdString();
    }
}

// Writes far more than any pipe or terminal buffer holds.
void escreveAteFalhar(saida::SaidaDispositivo& s)
{
    // Each line is 202 bytes with its CR LF, so the 10000 rounds offer about 2 MB. The loop ends
    // at the first failed write, which leaves that failure's text in erro() for the caller.
    const QString linha(200, u'x');
    bool ok = true;
    for (int i = 0; i < 10000 && ok; ++i)
        ok = s.escreveLinha(linha);
    EXPECT_FALSE(ok);
}

TEST_F(SaidaDispositivoTest, DispositivoCheioEsperaAteOLimiteEFalha)
{
    const QString tempoLimite = QString::fromUtf8("o dispositivo não recebeu os dados no tempo limite");
    {
        SCOPED_TRACE("FIFO sem quem leia");
        const QString fifo = dispositivo("LPT1");
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The reader has to be open first, since the output refuses a FIFO without one. O_NONBLOCK
        // keeps this open from waiting for a writer that the same thread has yet to create.
        const int leitor = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(leitor, 0);
        saida::SaidaDispositivo s("LPT1", {}, 300);
        ASSERT_TRUE(s.abre()) << s.erro().toStdString();
        escreveAteFalhar(s);
        EXPECT_EQ(s.erro().toStdString(), QString(QString::fromUtf8("Não foi possível escrever na porta LPT1: ") + tempoLimite).toStdString());
        // A timed-out write does not make the close fail: the error was already reported by the
        // write.
        EXPECT_TRUE(s.fecha());
        // The reader got what fitted, in order.
        char b[16];
        ASSERT_EQ(read(leitor, b, sizeof b), ssize_t(sizeof b));
        EXPECT_EQ(QByteArray(b, 16), QByteArray(16, 'x'));
        close(leitor);
    }
    {
        SCOPED_TRACE("terminal cujo outro lado não lê");
        teste::Pty pty;
        pty.mapeia("COM1");
        saida::SaidaDispositivo s("COM1", {"9600", "8", "1"}, 300);
        ASSERT_TRUE(s.abre()) << s.erro().toStdString();
        escreveAteFalhar(s);
        EXPECT_EQ(s.erro().toStdString(), QString(QString::fromUtf8("Não foi possível escrever na porta COM1: ") + tempoLimite).toStdString());
        EXPECT_TRUE(s.fecha());
    }
}

TEST_F(SaidaDispositivoTest, FifoSemLeitorOuLeitorQueSai)
{
    const QString fifo = dispositivo("LPT2");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        // Opening does not hang waiting for a reader.
        saida::SaidaDispositivo s("LPT2");
        // For a FIFO without a reader, a non-blocking open for writing fails at once where a
        // blocking one would wait.
        EXPECT_FALSE(s.abre());
        EXPECT_EQ(s.erro().toStdString(), QString(QString::fromUtf8("Não foi possível abrir a porta LPT2: o dispositivo não está conectado")).toStdString());
    }
    {
        // The reader goes away: an error, not the end of the program by SIGPIPE.
        const int leitor = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(leitor, 0);
        saida::SaidaDispositivo s("LPT2");
        ASSERT_TRUE(s.abre());
        EXPECT_TRUE(s.escreveLinha("um"));
        // This was the last reader, so the next write meets a broken pipe, whose default signal
        // would kill the whole test program.
        close(leitor);
        EXPECT_FALSE(s.escreveLinha("dois"));
        EXPECT_EQ(s.erro().toStdString(), QString(QString::fromUtf8("Não foi possível escrever na porta LPT2: o dispositivo foi desconectado")).toStdString());
    }
}

// In a child that leads a session of its own and has no terminal, opens the pty slave
// mapped as COM1 and tells whether the pty became the terminal of the child's session.
bool viraTerminalDoProcesso(bool pelaSaida)
{
    // The child answers through its exit code: 1 if the pty became its terminal, 0 if not, 3 or 4
    // if it could not get as far as the check.
    teste::Pty pty;
    pty.mapeia("COM1");
    const QByteArray caminho = QFile::encodeName(pty.escravo());
    const pid_t filho = fork();
    if (filho == 0) {
        // A session leader without a terminal is the process that can acquire one by merely
        // opening it, so the child has to become one first.
        if (setsid() < 0)
            _exit(3);
        if (pelaSaida) {
            saida::SaidaDispositivo s("COM1", {"9600", "8", "1"});
            if (!s.abre() || !s.escreveLinha("x"))
                _exit(4);
        } else if (open(caminho.constData(), O_WRONLY) < 0) {
            _exit(4);
        }
        // O_NOCTTY keeps this probe from taking the terminal itself. tcgetsid then gives the
        // child's own pid if the earlier open had taken it.
        const int outro = open(caminho.constData(), O_RDONLY | O_NOCTTY);
        // _exit leaves without running the destructors and exit handlers copied from the parent,
        // which could touch its temporary folder or repeat its output.
        _exit(outro >= 0 && tcgetsid(outro) == getpid() ? 1 : 0);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado));
    EXPECT_LE(WEXITSTATUS(estado), 1) << "o filho não chegou a abrir";
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 1;
}

TEST_F(SaidaDispositivoTest, NuncaViraTerminalDeControle)
{
    // Only where a plain open does take the terminal can the check below tell anything.
    if (!viraTerminalDoProcesso(false))
        GTEST_SKIP() << "este sistema não dá o terminal a quem o abre";
    EXPECT_FALSE(viraTerminalDoProcesso(true));
}

// The match is exact in case and spaces: "lpt1" and "LPT1 " go to the printer. So does "COM2",
// although SaidaDispositivo itself accepts that name.
TEST(SaidaDestino, DestinoDoCupom)
{
    using saida::Destino;
    const std::pair<QString, Destino> casos[] = {
        {"SEM", Destino::Nenhum},   {"LPT1", Destino::Porta},       {"COM1", Destino::Porta},
        {"lpt1", Destino::Impressora}, {"COM2", Destino::Impressora}, {"Padrao", Destino::Impressora},
        {"", Destino::Impressora},  {"sem", Destino::Impressora},   {"LPT1 ", Destino::Impressora},
    };
    for (const auto& [valor, destino] : casos)
        EXPECT_EQ(saida::destinoDe(valor), destino) << valor.toStdString();
}

} // namespace
