#pragma once
// The checkout scale on a serial port: one ENQ, a wait of about a second with the windows
// alive but no keys or clicks taken, then whatever the scale sent.
#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <optional>

namespace balanca {

// As the workstation settings store them: "COM1", "9600", "8", "1"; no parity.
struct Configuracao {
    QString porta;
    QString velocidade;
    QString dataBits;
    QString stopBits;
    int esperaMs = 1000;
};

class Balanca {
public:
    explicit Balanca(Configuracao c);
    ~Balanca();
    Balanca(const Balanca&) = delete;
    Balanca& operator=(const Balanca&) = delete;

    // Opens the port when it is not open yet; it then stays open.
    bool abre();
    bool aberta() const { return porta_.isOpen(); }
    // Sends ENQ, waits, and gives everything received since the last reading (empty when the
    // scale said nothing). No value when the port cannot be opened or written; see erro().
    std::optional<QByteArray> le();
    // Drops whatever the scale sent since the last reading (a late reply), so the next reading
    // takes only the answer to its own request.
    void descartaEntrada();
    QString erro() const { return erro_; }
    // The dosdevices path the port name maps to (empty when it names no serial port).
    QString caminho() const;
    // "COM<n>" from characters 4-5 of the setting ("COM1" gives COM1); empty when there is no number.
    QString nomePorta() const;

private:
    Configuracao c_;
    QSerialPort porta_;
    QString erro_;
};

// The weight of a reply: characters 2-3 whole kilograms, 4-6 thousandths, as the text "0,000"
// ("x01250…" gives "1,250"). Empty when those characters are not all digits.
QString pesoDaResposta(const QByteArray& resposta);

} // namespace balanca
