#pragma once
// Pseudo-terminals standing in for the serial devices of a workstation: the program opens
// the slave through the installation's dosdevices ("COM3" -> <root>/dosdevices/com3 -> /dev/pts/N),
// the test reads and writes the master.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <termios.h>
#include <thread>

namespace teste {

class Pty {
public:
    Pty();   // throws std::runtime_error when the system gives no pseudo-terminal
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    QString escravo() const { return escravo_; }  // /dev/pts/N
    int mestre() const { return mestre_; }
    // Links <root>/dosdevices/<name in lower case> to the slave (replacing an older link).
    void mapeia(const QString& dispositivo) const;
    // The slave's line settings as they are now (a slave end is kept open for this, so
    // they survive the program closing its own).
    termios atributos() const;
    void defineAtributos(const termios& t) const;
    // Everything the master can read until nothing more comes for 'silencioMs'.
    QByteArray le(int silencioMs = 200) const;

private:
    int mestre_ = -1;
    int escravoAberto_ = -1;
    QString escravo_;
};

// A scale: answers each ENQ (byte 5) with the configured reply; an empty reply = silent.
class BalancaPty {
public:
    explicit BalancaPty(const QString& dispositivo, const QByteArray& resposta = QByteArray());
    ~BalancaPty();
    void defineResposta(const QByteArray& r);
    QByteArray recebido() const;  // every byte the program sent
    int pedidos() const { return pedidos_; }
    Pty& pty() { return pty_; }

private:
    void atende();

    Pty pty_;
    mutable std::mutex m_;
    QByteArray resposta_;
    QByteArray recebido_;
    std::atomic<int> pedidos_{0};
    std::atomic<bool> parar_{false};
    std::thread fio_;
};

} // namespace teste
