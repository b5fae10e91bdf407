/*
 * Talks to the scale over QSerialPort and turns its reply into a weight text. le opens the port on
 * demand through abre, sends the request, waits out the configured time and returns the raw bytes;
 * pesoDaResposta, which needs no port, reads the weight from them. The port stays open between
 * readings, but failures in abre and le leave it closed with the reason in erro_, so the next
 * reading starts from a fresh open. A caller that wants no late bytes calls descartaEntrada before
 * le.
 */
#include "Balanca.h"
#include "Caminhos.h"
#include "TextoBR.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace balanca {

namespace {
// The port number is in characters 4-5 of the setting ("COM1" gives 1).
int numeroDaPorta(const QString& porta)
{
    // Reading stops at the first non-digit: "COM12" gives 12, "COM1:" gives 1, and "COM" gives 0,
    // which nomePorta turns into an empty name.
    const QString s = porta.mid(3, 2);
    int n = 0;
    for (QChar c : s) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}
QString motivo(const QSerialPort& p)
{
    switch (p.error()) {
    case QSerialPort::DeviceNotFoundError: return QStringLiteral("o dispositivo não existe");
    case QSerialPort::PermissionError: return QStringLiteral("acesso negado ou a porta está em uso");
    case QSerialPort::OpenError: return QStringLiteral("a porta já está aberta");
    case QSerialPort::ResourceError: return QStringLiteral("o dispositivo foi desconectado");
    case QSerialPort::WriteError: return QStringLiteral("erro ao enviar o pedido");
    case QSerialPort::ReadError: return QStringLiteral("erro ao receber a resposta");
    default: return p.errorString();
    }
}
} // namespace

Balanca::Balanca(Configuracao c) : c_(std::move(c)) {}

Balanca::~Balanca()
{
    if (porta_.isOpen())
        porta_.close();
}

QString Balanca::nomePorta() const
{
    const int n = numeroDaPorta(c_.porta);
    return n > 0 ? QStringLiteral("COM%1").arg(n) : QString();
}

QString Balanca::caminho() const
{
    return caminhos::dispositivo(nomePorta());
}

bool Balanca::abre()
{
    // An open port keeps the settings it was opened with; the checks below run only on a new open.
    if (porta_.isOpen())
        return true;
    erro_.clear();
    const QString c = caminho();
    // caminho is empty both for a setting without a number and for a number that
    // caminhos::dispositivo does not accept: "COM12" has a name but no path.
    if (c.isEmpty()) {
        erro_ = QStringLiteral("Não foi possível abrir a porta da balança: \"%1\" não é uma porta serial").arg(c_.porta);
        return false;
    }
    const QString nome = nomePorta();
    // Quotes the setting as it was stored, untrimmed, so the user can find it in the
    // configuration.
    const auto invalido = [&](const QString& oQue, const QString& valor) {
        erro_ = QStringLiteral("Não foi possível configurar a porta %1 da balança: %2 inválido (\"%3\")").arg(nome, oQue, valor);
        return false;
    };
    bool ok = false;
    const int velocidade = c_.velocidade.trimmed().toInt(&ok);
    // The settings are checked before the port is touched, so a bad value never leaves it half
    // configured.
    if (!ok || velocidade <= 0)
        return invalido(QStringLiteral("velocidade"), c_.velocidade);
    const int bits = c_.dataBits.trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return invalido(QStringLiteral("número de bits de dados"), c_.dataBits);
    const QString stop = c_.stopBits.trimmed();
    QSerialPort::StopBits parada;
    if (stop == QLatin1String("1"))
        parada = QSerialPort::OneStop;
    else if (stop == QLatin1String("2"))
        parada = QSerialPort::TwoStop;
    else if (stop == QLatin1String("1,5") || stop == QLatin1String("1.5"))
        parada = QSerialPort::OneAndHalfStop;
    else
        return invalido(QStringLiteral("número de bits de parada"), c_.stopBits);

    porta_.setPortName(c);
    if (!porta_.open(QIODevice::ReadWrite)) {
        erro_ = QStringLiteral("Não foi possível abrir a porta %1 da balança: %2").arg(nome, motivo(porta_));
        return false;
    }
    if (!porta_.setBaudRate(velocidade) || !porta_.setDataBits(QSerialPort::DataBits(bits)) ||
        !porta_.setStopBits(parada) || !porta_.setParity(QSerialPort::NoParity) ||
        !porta_.setFlowControl(QSerialPort::NoFlowControl)) {
        // The reason is taken before close, which clears the device's error string.
        erro_ = QStringLiteral("Não foi possível configurar a porta %1 da balança: %2").arg(nome, motivo(porta_));
        porta_.close();
        return false;
    }
    return true;
}

void Balanca::descartaEntrada()
{
    if (!porta_.isOpen())
        return;
    // Pulls pending bytes into Qt's buffer without waiting, empties that buffer, then clears what
    // the driver still holds.
    porta_.waitForReadyRead(0);
    porta_.readAll();
    porta_.clear(QSerialPort::Input);
}

std::optional<QByteArray> Balanca::le()
{
    if (!abre())
        return std::nullopt;
    const char enq = 5;
    if (porta_.write(&enq, 1) != 1) {
        erro_ = QStringLiteral("Não foi possível escrever na porta %1 da balança: %2").arg(nomePorta(), motivo(porta_));
        porta_.close();  // the next reading opens it again
        return std::nullopt;
    }
    porta_.flush();
    if (QCoreApplication::instance()) {
        // Timers, painting and the port's own reads go on; keys and clicks wait, so no second
        // item can start in the middle of this reading.
        QEventLoop espera;
        // The loop ends by this timer alone, so the full wait passes even when the scale answers
        // at once; the reply may come in several pieces.
        QTimer::singleShot(c_.esperaMs, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        // Without an application object there is no event loop to run, so the port is polled until
        // the deadline. The floor of 1 ms keeps the timeout positive if time runs out between the
        // test and the call.
        QDeadlineTimer prazo(c_.esperaMs);
        while (!prazo.hasExpired())
            porta_.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())));
    }
    porta_.waitForReadyRead(0);  // what arrived just as the wait ended
    // A timeout is the normal result of the waits above when no byte came, so it does not count as
    // an error.
    if (porta_.error() != QSerialPort::NoError && porta_.error() != QSerialPort::TimeoutError) {
        erro_ = QStringLiteral("Erro na porta %1 da balança: %2").arg(nomePorta(), motivo(porta_));
        const QByteArray lido = porta_.readAll();
        porta_.close();
        if (lido.isEmpty())
            return std::nullopt;
        // Bytes that came before the error are still returned, with erro_ set as well; only an
        // empty reading gives no value.
        return lido;
    }
    return porta_.readAll();
}

QString pesoDaResposta(const QByteArray& resposta)
{
    // The first character is skipped and not checked, so five digits after it need at least six
    // bytes.
    if (resposta.size() < 6)
        return QString();
    if (!br::soDigitos(std::string_view(resposta.constData() + 1, 5)))
        return QString();
    // "x12345" gives 1 * 10 + 2 = 12 kilograms and the thousandths "345", so "12,345". The number
    // drops a leading zero: "01" reads as 1.
    const int quilos = (resposta[1] - '0') * 10 + (resposta[2] - '0');
    return QStringLiteral("%1,%2").arg(quilos).arg(QString::fromLatin1(resposta.mid(3, 3)));
}

} // namespace balanca
