/*
 * Lays out the store header and the line lists for port and printer, then sends a list to a sink.
 * Either list starts from the header lines it is given. Only escreve deals with the sink; the
 * other functions work from their arguments alone.
 */
#include "Texto.h"

#include "platform/TextoBR.h"

#include <cmath>

namespace relatorios {

namespace {
constexpr int kLargura = 48;

QString esquerda(const QString& s, int n) { return (s + QString(n, u' ')).left(n); }
QString direita(const QString& s, int n) { return (QString(n, u' ') + s).right(n); }

Impressao falha(const QString& texto) { return Impressao{true, texto}; }
} // namespace

QString Centraliza(const QString& texto, int largura) { return br::centraliza(texto, largura); }

QStringList cabecalhoDe(const Loja& l)
{
    QStringList r;
    r << QString(kLargura, u'=');
    if (l.existe) {
        // 30 + 18 makes 48. "Fone: " takes 6 of the 18, and direita cuts at the front, so a phone
        // longer than 12 characters pushes the label out, not its own last digits.
        r << esquerda(l.razsocial, 30) + direita(QStringLiteral("Fone: ") + l.tel, 18);
        r << esquerda(l.endereco, 24) + direita(l.bairro + QStringLiteral(" - ") + l.estado, 24);
        r << Centraliza(QStringLiteral("CNPJ.: ") + l.cnpj, kLargura);
    }
    r << QString(kLargura, u'-');
    return r;
}

int pontosDe(const QString& totEspacoCupom)
{
    bool ok = false;
    const double v = br::numeroDe(totEspacoCupom, &ok);
    // A counted loop from 1 to the value: "8,5" runs 8 times.
    if (!ok || !(v >= 1))
        return 0;
    // The limit is tested before the cast, because converting a double beyond int's range is
    // undefined.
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
    QStringList r{QString()};
    r << cabecalho;
    // A corpoImpressora that is set replaces the body even when its list is empty.
    r << (t.corpoImpressora ? *t.corpoImpressora : t.corpo);
    for (int i = 0; i < pontos; ++i)
        r << QStringLiteral(".");
    return r;
}

Impressao escreve(saida::Saida& s, const QStringList& linhas)
{
    // A sink that did not open is not closed; past this point fecha always runs, and the first
    // error is the one kept.
    if (!s.abre())
        return falha(s.erro());
    Impressao r;
    for (const QString& l : linhas) {
        if (!s.escreveLinha(l)) {
            r = falha(s.erro());
            break;
        }
    }
    // Closing ends the printer's document; a failure there is the printout's failure too.
    if (!s.fecha() && !r.falhou)
        r = falha(s.erro());
    return r;
}

} // namespace relatorios
