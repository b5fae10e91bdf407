#include "SaidaDispositivo.h"
#include "Caminhos.h"
#include "CodePage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace saida {

namespace {

QString descricaoErro(int e)
{
    switch (e) {
    case ENOENT: return QStringLiteral("o dispositivo não existe");
    case EACCES:
    case EPERM: return QStringLiteral("acesso negado");
    case EBUSY: return QStringLiteral("o dispositivo está em uso");
    case ENXIO:
    case ENODEV: return QStringLiteral("o dispositivo não está conectado");
    case EIO: return QStringLiteral("erro de comunicação com o dispositivo");
    case EPIPE: return QStringLiteral("o dispositivo foi desconectado");
    case ENOSPC: return QStringLiteral("não há espaço no dispositivo");
    case EISDIR: return QStringLiteral("o nome aponta para uma pasta");
    default: return QString::fromLocal8Bit(std::strerror(e));
    }
}

// A device whose reader went away raises SIGPIPE, which would end the program; for the
// time of a write it is held back here and the write fails with EPIPE instead.
class SemSigpipe {
public:
    SemSigpipe()
    {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &s, &antes_);
        sigset_t p;
        sigpending(&p);
        jaPendente_ = sigismember(&p, SIGPIPE) == 1;
    }
    ~SemSigpipe()
    {
        if (!jaPendente_) {
            sigset_t p;
            sigpending(&p);
            if (sigismember(&p, SIGPIPE) == 1) {
                sigset_t s;
                sigemptyset(&s);
                sigaddset(&s, SIGPIPE);
                const timespec zero{0, 0};
                sigtimedwait(&s, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    SemSigpipe(const SemSigpipe&) = delete;
    SemSigpipe& operator=(const SemSigpipe&) = delete;
private:
    sigset_t antes_;
    bool jaPendente_ = false;
};

bool velocidadeDe(const QString& texto, speed_t* v)
{
    static const struct { int bps; speed_t codigo; } tabela[] = {
        {110, B110}, {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800},
        {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
    };
    bool ok = false;
    const int bps = texto.trimmed().toInt(&ok);
    if (!ok)
        return false;
    for (const auto& t : tabela)
        if (t.bps == bps) {
            *v = t.codigo;
            return true;
        }
    return false;
}

QString nomeDaPorta(const QString& dispositivo)
{
    QString n = dispositivo.trimmed().toUpper();
    if (n.endsWith(u':'))
        n.chop(1);
    return n;
}

} // namespace

QByteArray bytesDaLinha(const QString& linha)
{
    return cp1252::codifica(linha) + QByteArrayLiteral("\r\n");
}

SaidaDispositivo::SaidaDispositivo(const QString& dispositivo, ConfiguracaoSerial serial, int limiteMs)
    : nome_(nomeDaPorta(dispositivo)), serial_(std::move(serial)), limiteMs_(limiteMs)
{
}

SaidaDispositivo::~SaidaDispositivo()
{
    fecha();
}

bool SaidaDispositivo::falhaSistema(const QString& oQue, int erro)
{
    return falha(QStringLiteral("Não foi possível %1 %2: %3").arg(oQue, nome_, descricaoErro(erro)));
}

bool SaidaDispositivo::abre()
{
    fecha();
    limpaErro();
    // Only a device name reaches the disk, and only under the installation's dosdevices.
    const QString caminho = caminhos::dispositivo(nome_);
    if (caminho.isEmpty())
        return falha(QStringLiteral("Não foi possível abrir a porta %1: não é o nome de uma porta").arg(nome_));
    const QByteArray c = QFile::encodeName(caminho);
    int fd;
    do {
        // Never blocking (a FIFO without reader, a line without carrier) and never taking the
        // device as our terminal. Nothing is created: a missing device is an error.
        fd = ::open(c.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_TRUNC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return falhaSistema(QStringLiteral("abrir a porta"), errno);
    fd_ = fd;
    if (::isatty(fd_) && !configuraTerminal()) {
        const QString e = erro();
        fecha();
        return falha(e);
    }
    return true;
}

bool SaidaDispositivo::configuraTerminal()
{
    termios t{};
    if (::tcgetattr(fd_, &t) != 0)
        return falhaSistema(QStringLiteral("configurar a porta"), errno);
    // Raw: the bytes go out as written ("\r\n" must not become "\r\r\n"), no parity,
    // and the modem lines are not waited for.
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(PARENB | PARODD | CRTSCTS);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);

    const auto invalido = [this](const QString& oQue, const QString& valor) {
        return falha(QStringLiteral("Não foi possível configurar a porta %1: %2 inválido (\"%3\")").arg(nome_, oQue, valor));
    };
    if (!serial_.velocidade.trimmed().isEmpty()) {
        speed_t v;
        if (!velocidadeDe(serial_.velocidade, &v))
            return invalido(QStringLiteral("velocidade"), serial_.velocidade);
        ::cfsetispeed(&t, v);
        ::cfsetospeed(&t, v);
    }
    if (!serial_.dataBits.trimmed().isEmpty()) {
        bool ok = false;
        const int bits = serial_.dataBits.trimmed().toInt(&ok);
        if (!ok || bits < 5 || bits > 8)
            return invalido(QStringLiteral("número de bits de dados"), serial_.dataBits);
        static const tcflag_t tamanhos[] = {CS5, CS6, CS7, CS8};
        t.c_cflag = (t.c_cflag & ~CSIZE) | tamanhos[bits - 5];
    }
    const QString stop = serial_.stopBits.trimmed();
    if (stop == QLatin1String("1"))
        t.c_cflag &= ~CSTOPB;
    else if (stop == QLatin1String("2"))
        t.c_cflag |= CSTOPB;
    else if (!stop.isEmpty())
        return invalido(QStringLiteral("número de bits de parada"), serial_.stopBits);

    int r;
    do {
        r = ::tcsetattr(fd_, TCSANOW, &t);
    } while (r != 0 && errno == EINTR);
    if (r != 0)
        return falhaSistema(QStringLiteral("configurar a porta"), errno);
    return true;
}

bool SaidaDispositivo::escreveLinha(const QString& linha)
{
    return escreveBytes(bytesDaLinha(linha));
}

bool SaidaDispositivo::escreveBytes(const QByteArray& bytes)
{
    if (fd_ < 0)
        return falha(QStringLiteral("A porta %1 não está aberta").arg(nome_));
    const SemSigpipe semSigpipe;
    const char* p = bytes.constData();
    qsizetype resta = bytes.size();
    // The limit counts from the last byte the device took: a slow printer that keeps
    // taking data is not cut off.
    QDeadlineTimer prazo(limiteMs_);
    const auto esgotado = [this] {
        return falha(QStringLiteral("Não foi possível escrever na porta %1: o dispositivo não recebeu os dados no tempo limite").arg(nome_));
    };
    while (resta > 0) {
        const ssize_t n = ::write(fd_, p, size_t(resta));
        if (n > 0) {
            p += n;
            resta -= n;
            prazo.setRemainingTime(limiteMs_);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return falhaSistema(QStringLiteral("escrever na porta"), errno);
        // Full: wait until the device takes more, or the limit.
        if (prazo.hasExpired())
            return esgotado();
        pollfd pfd{fd_, POLLOUT, 0};
        const int r = ::poll(&pfd, 1, int(qMax<qint64>(1, prazo.remainingTime())));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return falhaSistema(QStringLiteral("escrever na porta"), errno);
        if (r == 0)
            return esgotado();
        if (!(pfd.revents & POLLOUT) && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return falhaSistema(QStringLiteral("escrever na porta"), EPIPE);
    }
    return true;
}

bool SaidaDispositivo::fecha()
{
    if (fd_ < 0)
        return true;
    // What a device refused is dropped, so closing a terminal does not wait for it to drain.
    if (::isatty(fd_) && !erro().isEmpty())
        ::tcflush(fd_, TCOFLUSH);
    const int fd = fd_;
    fd_ = -1;
    // No retry on EINTR: Linux has released the descriptor already.
    if (::close(fd) != 0 && errno != EINTR)
        return falhaSistema(QStringLiteral("fechar a porta"), errno);
    return true;
}

} // namespace saida
