#include "Gaveta.h"

#include "CupomFiscal.h"
#include "data/CursoresConfig.h"
#include "data/Transacao.h"
#include "fiscal/ImpressoraFiscal.h"
#include "platform/Biblioteca.h"
#include "platform/Mensagens.h"

#include <QByteArray>
#include <cstdint>

namespace vendas {

namespace {
using FnIniciaPorta = int16_t (*)(char*);
using FnLeStatus = int16_t (*)();
using FnComandoTX = int16_t (*)(char*, int16_t);

// Loaded at the first pulse and kept: the library keeps the prepared port between pulses.
Biblioteca& mp2032()
{
    static Biblioteca b(QStringLiteral("mp2032.dll"));
    return b;
}

Gaveta falha(const QString& texto)
{
    msg::MsgBox(texto, msg::OKOnly);
    return Gaveta::Falhou;
}

Gaveta pulsoSemFiscal(const QString& localGaveta)
{
    Biblioteca& lib = mp2032();
    auto inicia = lib.funcao<FnIniciaPorta>("IniciaPorta");
    auto status = lib.funcao<FnLeStatus>("Le_Status");
    auto envia = lib.funcao<FnComandoTX>("ComandoTX");
    if (!inicia || !status || !envia) return falha(textoSemBibliotecaGaveta());
    QByteArray porta = portaGaveta(localGaveta).toLatin1();
    // Neither answer is looked at: a port that cannot be prepared shows as the send failing.
    (void)inicia(porta.data());
    (void)status();
    char pulso[] = {27, 118, char(140), 0};
    if (envia(pulso, 3) == 0) return falha(textoFalhaGaveta());
    return Gaveta::Pulsada;
}
} // namespace

QString portaGaveta(const QString& localGaveta)
{
    return localGaveta == QLatin1String("LPT1") ? QStringLiteral("LPT1") : QStringLiteral("COM1");
}

QString textoFalhaGaveta() { return QStringLiteral("Problemas de comunicação com a gaveta de dinheiro"); }

QString textoSemBibliotecaGaveta()
{
    return QStringLiteral("Problemas de comunicação com a gaveta de dinheiro: a biblioteca da impressora (%1) não "
                          "foi encontrada, Verifique!!!")
        .arg(mp2032().nome());
}

QString textoSemDriverGaveta()
{
    return QStringLiteral("Não foi possível abrir a gaveta: o modelo de impressora fiscal desta estação não está "
                          "configurado (Configurações), Verifique!!!");
}

Gaveta abreGaveta()
{
    Q_ASSERT(!banco::emTransacao());
    // A coupon or a fiscal wait is talking to the printer: no second conversation meanwhile.
    if (fiscalOcupada()) return Gaveta::Nenhuma;

    QString motivo;
    const std::optional<configura::ParamLocal> p = configura::leParamLocal(&motivo);
    if (!p) return falha(QStringLiteral("Não foi possível ler as configurações da gaveta: %1, Verifique!!!").arg(motivo));

    if (p->estacaoFiscal()) {
        // The model of this moment: one changed in the settings counts at the next pulse.
        std::unique_ptr<ImpressoraFiscal> impressora = driverAtual();
        if (!impressora) return falha(textoSemDriverGaveta());
        impressora->Abrir_Gaveta();
        return Gaveta::Pulsada;
    }
    if (!p->usaGaveta()) return Gaveta::Nenhuma;
    return pulsoSemFiscal(p->localGaveta);
}

} // namespace vendas
