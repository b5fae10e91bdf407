/*
 * Takes a finished body of text to the configured output. The three ImprimirTexto overloads differ
 * only in where the sink comes from and meet in imprime, which reads the settings, picks the
 * destination, makes a sink if none was given, puts the store header in front and hands the lines
 * to escreve. Failures travel back in the returned Impressao.
 */
#include "ImprimirTexto.h"

#include "data/CursoresConfig.h"
#include "platform/Destino.h"
#include "platform/TextoBR.h"

#include <memory>

namespace relatorios {

namespace {
Impressao falha(const QString& texto) { return Impressao{true, texto}; }

struct Configuracao {
    saida::ParametrosSaida parametros;
    int pontos = 0;
};

// Always fresh, so a destination saved a moment ago by the settings window is seen.
std::optional<Configuracao> leConfiguracao(Impressao* erro)
{
    QString motivo;
    const std::optional<configura::ParamLocal> p = configura::leParamLocal(&motivo);
    if (!p) {
        *erro = falha(QStringLiteral("Não foi possível ler as configurações de impressão: %1").arg(motivo));
        return std::nullopt;
    }
    Configuracao k;
    k.parametros.localCupom = p->localCupom;
    k.parametros.tamanhoFonte = p->tamanhoFonte;
    // A receipt port gets no line settings: those of ParamLocal are the scale's.
    k.pontos = pontosDe(p->totEspacoCupom);
    return k;
}

Impressao imprime(const Texto& t, saida::Saida* destino, const FabricaSaida& fabrica)
{
    Impressao r;
    const std::optional<Configuracao> k = leConfiguracao(&r);
    if (!k)
        return r;
    const saida::Destino d = saida::destinoDe(k->parametros.localCupom);
    // Leaves before a sink is made or the store row is read, with r still in its default state,
    // which counts as success.
    if (d == saida::Destino::Nenhum)
        return r;
    // Owns only a sink made here and keeps it alive until escreve has returned; a caller's sink is
    // just borrowed.
    std::unique_ptr<saida::Saida> propria;
    if (!destino) {
        propria = fabrica ? fabrica(k->parametros) : saida::criaSaida(k->parametros);
        destino = propria.get();
        if (!destino)
            return falha(QStringLiteral("Não foi possível preparar a impressão em %1").arg(k->parametros.localCupom));
    }
    const QStringList cabecalho = CabecalhoLoja();
    return escreve(*destino, d == saida::Destino::Porta ? linhasNaPorta(cabecalho, t)
                                                        : linhasNaImpressora(cabecalho, t, k->pontos));
}
} // namespace

Loja lojaAtual()
{
    Cursor& c = frmUsuario::DtaUsuario().cursor();
    Loja l;
    // Fields are read only when the cursor stands on a row; otherwise they stay empty and
    // cabecalhoDe leaves them out.
    l.existe = !c.EOF_() && !c.BOF() && c.posicao() >= 0;
    if (!l.existe)
        return l;
    auto campo = [&c](const char* nome) { return c.campo(QString::fromLatin1(nome)).toString(); };
    l.razsocial = campo("razsocial");
    l.tel = campo("Tel");
    l.endereco = campo("Endereco");
    l.bairro = campo("bairro");
    l.estado = campo("estado");
    l.cnpj = campo("CNPJ");
    return l;
}

QStringList CabecalhoLoja() { return cabecalhoDe(lojaAtual()); }

// The empty factory makes imprime fall back to saida::criaSaida.
Impressao ImprimirTexto(const Texto& t) { return imprime(t, nullptr, {}); }
Impressao ImprimirTexto(const Texto& t, saida::Saida& destino) { return imprime(t, &destino, {}); }
Impressao ImprimirTexto(const Texto& t, const FabricaSaida& fabrica) { return imprime(t, nullptr, fabrica); }

} // namespace relatorios
