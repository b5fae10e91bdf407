/*
 * Turns a report's body into the lines one destination needs and writes them to a sink. The public
 * ImprimirTexto forms all go through imprime, which reads the settings, stops early when they
 * cannot be read or the destination is none, settles on a sink, and hands header and body to
 * escreve. Failures travel back as an Impressao value, never as a message. The header is taken
 * from the current row of the shared DtaUsuario cursor, so that cursor must already stand on the
 * store's row.
 */
#include "ImprimirTexto.h"

#include "data/CursoresConfig.h"
#include "platform/Destino.h"
#include "platform/TextoBR.h"

#include <cmath>
#include <memory>

namespace relatorios {

namespace {
constexpr int kLargura = 48;

// Pads before cutting, so the result has exactly n characters: a longer text loses its right end
// here and its left end in direita.
QString esquerda(const QString& s, int n) { return (s + QString(n, u' ')).left(n); }
QString direita(const QString& s, int n) { return (QString(n, u' ') + s).right(n); }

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
    if (d == saida::Destino::Nenhum)
        return r;
    // Owns a sink created here until the lines are written; one passed in by the caller stays the
    // caller's.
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

QString Centraliza(const QString& texto, int largura) { return br::centraliza(texto, largura); }

QStringList cabecalhoDe(const Loja& l)
{
    QStringList r;
    r << QString(kLargura, u'=');
    if (l.existe) {
        // The paired widths, 30 + 18 here and 24 + 24 below, must add up to kLargura, or the line
        // no longer matches the rules.
        r << esquerda(l.razsocial, 30) + direita(QStringLiteral("Fone: ") + l.tel, 18);
        r << esquerda(l.endereco, 24) + direita(l.bairro + QStringLiteral(" - ") + l.estado, 24);
        r << Centraliza(QStringLiteral("CNPJ.: ") + l.cnpj, kLargura);
    }
    r << QString(kLargura, u'-');
    return r;
}

Loja lojaAtual()
{
    Cursor& c = frmUsuario::DtaUsuario().cursor();
    Loja l;
    // Tested before any field is read, since a cursor without a current row has no values to give.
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

int pontosDe(const QString& totEspacoCupom)
{
    bool ok = false;
    // The test that follows is written !(v >= 1) so that a NaN gives 0 as well; v < 1 would let it
    // reach the int conversion.
    const double v = br::numeroDe(totEspacoCupom, &ok);
    // A counted loop from 1 to the value: "8,5" runs 8 times.
    if (!ok || !(v >= 1))
        return 0;
    return v >= 1e6 ? 1000000 : int(std::floor(v));   // the field holds 5 characters; never overflow int
}

QStringList linhasNaPorta(const QStringList& cabecalho, const Texto& t)
{
    QStringList r = cabecalho;
    r << t.corpo;
    for (int i = 0; i < t.caudaPorta; ++i)
        r << QString();
    return r;
}

QStringList linhasNaImpressora(const QStringList& cabecalho, const Texto& t, int pontos)
{
    // The printer's document starts with an empty line before the header, and caudaPorta plays no
    // part in it.
    QStringList r{QString()};
    r << cabecalho;
    // Only the presence of corpoImpressora is tested, so a list that is present but empty still
    // replaces corpo.
    r << (t.corpoImpressora ? *t.corpoImpressora : t.corpo);
    for (int i = 0; i < pontos; ++i)
        r << QStringLiteral(".");
    return r;
}

Impressao escreve(saida::Saida& s, const QStringList& linhas)
{
    if (!s.abre())
        return falha(s.erro());
    Impressao r;
    for (const QString& l : linhas) {
        if (!s.escreveLinha(l)) {
            // This first error is the one reported: fecha still runs, being the left operand of
            // the &&, but its own failure cannot replace the text.
            r = falha(s.erro());
            break;
        }
    }
    // Closing ends the printer's document; a failure there is the printout's failure too.
    if (!s.fecha() && !r.falhou)
        r = falha(s.erro());
    return r;
}

Impressao ImprimirTexto(const Texto& t) { return imprime(t, nullptr, {}); }
Impressao ImprimirTexto(const Texto& t, saida::Saida& destino) { return imprime(t, &destino, {}); }
Impressao ImprimirTexto(const Texto& t, const FabricaSaida& fabrica) { return imprime(t, nullptr, fabrica); }

} // namespace relatorios
