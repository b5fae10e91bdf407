#pragma once
// A port device ("LPT1", "COM1"…) written as a text file, through the installation's dosdevices.
// The device is opened without blocking and never becomes the program's terminal; a device
// that stops taking data is waited for up to a limit, then the write fails with a message
// instead of freezing the window. Text goes out in Windows-1252, each line ended by CR LF.
#include "Saida.h"

namespace saida {

// Serial line settings as the settings record stores them ("9600", "8", "1"); no parity.
// An empty value leaves that part as the device has it.
struct ConfiguracaoSerial {
    QString velocidade;
    QString dataBits;
    QString stopBits;
};

class SaidaDispositivo : public Saida {
public:
    // 'dispositivo' is a device name; anything else fails at abre().
    explicit SaidaDispositivo(const QString& dispositivo, ConfiguracaoSerial serial = {}, int limiteMs = 10000);
    ~SaidaDispositivo() override;

    bool abre() override;
    bool escreveLinha(const QString& linha) override;
    bool escreveBytes(const QByteArray& bytes) override;
    bool fecha() override;
    bool aberta() const override { return fd_ >= 0; }
    QString nome() const override { return nome_; }

    // How long a device that takes nothing more is waited for, per write.
    void defineLimite(int ms) { limiteMs_ = ms; }

private:
    bool configuraTerminal();
    // "Não foi possível <oQue> LPT1: <the system's reason>"
    bool falhaSistema(const QString& oQue, int erro);

    QString nome_;
    ConfiguracaoSerial serial_;
    int limiteMs_;
    int fd_ = -1;
};

// The bytes of one line on a port: Windows-1252, then CR LF.
QByteArray bytesDaLinha(const QString& linha);

} // namespace saida
