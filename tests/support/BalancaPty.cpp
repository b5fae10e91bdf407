/*
 * Opens a pseudo-terminal, links its slave end to a device name of the program and plays the scale
 * on the master end. BalancaPty prepares the line and the link, then starts a thread that logs
 * what arrives and answers requests. The mutex guards the reply and the log, which that thread
 * shares with the test.
 */
#include "BalancaPty.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace teste {

Pty::Pty()
{
    mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0)
        throw std::runtime_error("sem pseudo-terminal");
    char nome[128];
    if (::ptsname_r(mestre_, nome, sizeof nome) != 0)
        throw std::runtime_error("sem nome do pseudo-terminal");
    escravo_ = QString::fromLocal8Bit(nome);
    // While this end stays open, the master does not see a hang-up each time the program closes
    // the device.
    escravoAberto_ = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (escravoAberto_ < 0)
        throw std::runtime_error("pseudo-terminal não abre");
}

Pty::~Pty()
{
    if (escravoAberto_ >= 0)
        ::close(escravoAberto_);
    if (mestre_ >= 0)
        ::close(mestre_);
}

void Pty::mapeia(const QString& dispositivo) const
{
    const QString link = caminhos::dispositivo(dispositivo);
    if (link.isEmpty())
        throw std::runtime_error("não é um dispositivo");
    QDir().mkpath(QFileInfo(link).absolutePath());
    // QFile::link does not replace an existing name, so an older link has to go first.
    QFile::remove(link);
    if (!QFile::link(escravo_, link))
        throw std::runtime_error("link do dispositivo não criado");
}

termios Pty::atributos() const
{
    termios t{};
    ::tcgetattr(escravoAberto_, &t);
    return t;
}

void Pty::defineAtributos(const termios& t) const
{
    ::tcsetattr(escravoAberto_, TCSANOW, &t);
}

// The silence is counted anew after each piece. On a BalancaPty's terminal this would compete with
// its thread for the same bytes.
QByteArray Pty::le(int silencioMs) const
{
    QByteArray r;
    for (;;) {
        pollfd p{mestre_, POLLIN, 0};
        const int n = ::poll(&p, 1, silencioMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !(p.revents & POLLIN))
            return r;
        char b[4096];
        const ssize_t k = ::read(mestre_, b, sizeof b);
        if (k <= 0)
            return r;
        r.append(b, k);
    }
}

BalancaPty::BalancaPty(const QString& dispositivo, const QByteArray& resposta) : resposta_(resposta)
{
    // Raw from the start, so nothing is echoed back before the program sets the line.
    termios t = pty_.atributos();
    ::cfmakeraw(&t);
    pty_.defineAtributos(t);
    pty_.mapeia(dispositivo);
    // Started last, since the thread uses the terminal at once.
    fio_ = std::thread([this] { atende(); });
}

BalancaPty::~BalancaPty()
{
    // The thread polls for at most 20 ms, so it soon sees the flag. It must end before the members
    // it uses are destroyed.
    parar_ = true;
    fio_.join();
}

void BalancaPty::defineResposta(const QByteArray& r)
{
    std::lock_guard<std::mutex> l(m_);
    resposta_ = r;
}

QByteArray BalancaPty::recebido() const
{
    std::lock_guard<std::mutex> l(m_);
    return recebido_;
}

void BalancaPty::atende()
{
    while (!parar_) {
        pollfd p{pty_.mestre(), POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char b[256];
        const ssize_t k = ::read(pty_.mestre(), b, sizeof b);
        if (k <= 0)
            continue;
        QByteArray resposta;
        {
            std::lock_guard<std::mutex> l(m_);
            recebido_.append(b, k);
            // Copied under the lock so that writing to the terminal happens outside it.
            resposta = resposta_;
        }
        for (ssize_t i = 0; i < k; ++i) {
            if (b[i] != 5)
                continue;
            // Requests are counted even when the scale is silent.
            ++pedidos_;
            if (!resposta.isEmpty())
                (void)!::write(pty_.mestre(), resposta.constData(), size_t(resposta.size()));
        }
    }
}

} // namespace teste
