#pragma once
// Where a receipt or a report is written: a port device or the Windows printer.
// Each step answers whether it worked; the text of the last failure stays in erro(),
// so a caller that skips failing steps silently still has something to log or show.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace saida {

class Saida {
public:
    virtual ~Saida();
    Saida(const Saida&) = delete;
    Saida& operator=(const Saida&) = delete;

    // Opens the destination (a new document, a fresh stream to the device).
    virtual bool abre() = 0;
    // One text line; an empty text gives an empty line.
    virtual bool escreveLinha(const QString& linha) = 0;
    bool escreveLinhas(const QStringList& linhas);  // stops at the first failure
    // Bytes as they are, for the destinations that take them.
    virtual bool escreveBytes(const QByteArray& bytes) = 0;
    // Ends the document or closes the device; harmless when not open.
    virtual bool fecha() = 0;
    virtual bool aberta() const = 0;

    // What the destination is called in messages ("LPT1", "impressora").
    virtual QString nome() const = 0;
    QString erro() const { return erro_; }

protected:
    Saida() = default;
    bool falha(const QString& texto);  // keeps the text, gives false
    void limpaErro() { erro_.clear(); }

private:
    QString erro_;
};

// Where the receipt setting sends the text: "SEM" nothing, exactly "LPT1" or "COM1" that port,
// anything else (the settings window writes "Padrao"; empty too) the Windows printer.
// Letter case counts: "lpt1" is the printer.
enum class Destino { Nenhum, Porta, Impressora };
Destino destinoDe(const QString& localCupom);

} // namespace saida
