/*
 * Builds each printer command as one string of fixed-width fields. Amounts and quantities pass
 * from text to Currency, then to whole cents or thousandths, then to padded digits; free text
 * passes through limpa. Only acumulaDesconto keeps state, in g::TotalDesconto. It must see a line
 * before the sale command is built, because it decides whether the line is sent at all.
 */
#include "ComandosSweda.h"

#include "data/Globais.h"
#include "platform/CodePage.h"
#include "platform/TextoBR.h"

#include <cmath>

namespace sweda {

namespace {

// Unreadable text counts as zero, so a numeric field still gets its full width of digits.
Currency moeda(const QString& s)
{
    bool ok = false;
    const Currency c = Currency::fromText(s.trimmed(), &ok);
    return ok ? c : Currency();
}

// Whole units of 10^-casas, rounded half away from zero (Currency keeps four decimals).
int64_t escala(Currency v, int casas)
{
    // The divisor turns ten-thousandths into the unit wanted: 100 for two places, 10 for three.
    // Rounding first makes the division exact: 1.2345 with three places becomes 1.2350, raw 12350,
    // and gives 1235.
    int64_t d = 1;
    for (int i = casas; i < 4; ++i) d *= 10;
    return v.arredondado(casas).raw() / d;
}

QString digitos(int64_t n, int largura)
{
    return br::zeros(QString::number(n < 0 ? -n : n), largura);
}

QString campoTexto(const QString& s, int largura) { return br::padDireita(limpa(s), largura); }

} // namespace

QString limpa(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        const ushort u = c.unicode();
        // U+0080 to U+009F are control characters in Unicode. Printable signs that the code page
        // stores at those byte values, such as the euro, have other Unicode numbers and pass on to
        // the next test.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || c == u'}')
            c = u' ';
        else if (cp1252::codigo(c) < 0)
            c = u'?';
    }
    return r;
}

QString centavos(Currency valor, int largura) { return digitos(escala(valor, 2), largura); }

QString centavos(const QString& valor, int largura) { return centavos(moeda(valor), largura); }

QString milesimos(const QString& qtde, int largura) { return digitos(escala(moeda(qtde), 3), largura); }

QString campoCodigo(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (br::soDigitos(c)) {
        // Leading zeros go first, so a long code still fits if its significant digits do: 17
        // characters ending in 123 become 0000000000123. The loop stops before the last character,
        // which leaves one zero of an all-zero code.
        int i = 0;
        while (i < c.size() - 1 && c[i] == u'0') ++i;
        const QString n = c.mid(i);
        if (n.size() <= 13) return br::zeros(n, 13);
    }
    return campoTexto(codigo, 13);
}

QString campoAliquota(const QString& aliquota)
{
    if (!br::ehNumero(aliquota)) return "I  ";
    // Halves round away from zero: a rate of 17.5 gives T18, and 7 gives T07.
    const long long taxa = std::llround(br::paraNumero(aliquota));
    return "T" + digitos(taxa, 2);
}

QString codigoPagamento(const QString& tipRec)
{
    if (tipRec == "Dinheiro") return "01";
    if (tipRec == "Cartão") return "02";
    if (tipRec == "Convênio") return "03";
    if (tipRec == "Cheque Pré") return "04";
    if (tipRec == "Promissoria" || tipRec == "Promissória") return "05";
    if (tipRec == "Cheque a Vista") return "06";
    if (tipRec == "Crediário") return "07";
    if (br::ehNumero(tipRec)) return digitos(std::llround(br::paraNumero(tipRec)), 2);
    return limpa(tipRec);
}

Currency valorLinha(const QString& PV, const QString& Qtde)
{
    // Integer arithmetic on the fields as sent: cents x thousandths = 10^-5 units.
    const int64_t pv = escala(moeda(PV), 2);
    const int64_t qt = escala(moeda(Qtde), 3);
    const int64_t p = pv * qt;
    // Integer division cuts toward zero, so half a cent is added with the sign of the product. For
    // 1.25 x 0.500, 125 x 500 = 62500, plus 500 is 63000, which gives 63 cents.
    const int64_t cents = (p >= 0 ? p + 500 : p - 500) / 1000;
    return Currency::fromRaw(cents * 100);
}

bool acumulaDesconto(QString& PV, QString& Qtde, QString& Desc, QString& ValTot)
{
    if (g::TotalDesconto.isEmpty()) g::TotalDesconto = "0";
    Currency total = moeda(g::TotalDesconto);
    // Rounded before the sign test, so -0.004 counts as zero and the line is sent.
    const Currency valor = moeda(ValTot).arredondado(2);
    bool envia = true;
    if (valor < Currency()) {
        total += -valor;
        envia = false;
    } else {
        // The line goes at its gross value and the coupon discount carries the difference to what
        // the sale charges for it, so the coupon ends at the amount paid to the cent.
        bool ok = false;
        // Parsed again because moeda hides a failure behind zero. It must happen before ValTot is
        // overwritten below.
        Currency cobrado = Currency::fromText(ValTot.trimmed(), &ok);
        if (!ok) cobrado = moeda(PV).vezes(moeda(Qtde).toDouble()) - moeda(Desc);
        const Currency linha = valorLinha(PV, Qtde);
        ValTot = br::formata00(linha);
        // Can also lower the total. A price of 10.00 and quantity 0.335 make a line of 3.35:
        // charged at 3.00 it adds 0.35, charged at 3.36 it takes off 0.01.
        total += linha - cobrado.arredondado(2);
    }
    g::TotalDesconto = br::numeroSimples(total);
    return envia;
}

QString comando(const QString& numero, const QString& campos)
{
    // The fields go in unchecked, so free text must already have been through limpa.
    return QChar(27) + QString(".") + numero + campos + "}";
}

QString abreCupom() { return comando("17", QString(20, u' ')); }

QString vendeItem(const QString& Codigo, const QString& Descricao, const QString& PV,
                  const QString& Aliquota, const QString& Qtde)
{
    // The fields take 13 + 7 + 9 + 12 + 24 + 3 = 68 characters, and the frame five more. A
    // quantity of 1.5 at 2.00 gives 0001500, 000000200 and 000000000300.
    return comando("01", campoCodigo(Codigo) + milesimos(Qtde, 7) + centavos(PV, 9) +
                             centavos(valorLinha(PV, Qtde), 12) + campoTexto(Descricao, 24) +
                             campoAliquota(Aliquota));
}

QString desconto(const QString& centavos12) { return comando("03", "DESCONTO  " + centavos12 + "S"); }

QString pagamento(const QString& tipRec, const QString& valRec)
{
    return comando("10", codigoPagamento(tipRec) + centavos(valRec, 12));
}

QString textoFechamento(const QString& Vendedor, const QString& mens1, const QString& mens2,
                        const QString& mens3, const QString& vCod)
{
    const QString linhas[7] = {Vendedor, ".", mens1, mens2, mens3, ".", "Cupom de Venda.: " + vCod};
    QString r;
    // The digit is outside the 40 characters, so each line takes 41 and the whole text 287.
    for (const QString& l : linhas) r += "0" + campoTexto(l, 40);
    return r;
}

QString fechaCupom(Modelo m, const QString& texto)
{
    return comando(m == Modelo::S7000I ? "12NN" : "12", limpa(texto));
}

QString fechaPendente(Modelo m) { return comando(m == Modelo::S7000I ? "12NN" : "12"); }
QString cancelaCupom() { return comando("05"); }
QString leituraX(Modelo m) { return comando(m == Modelo::S7000I ? "13N" : "13"); }
QString reducaoZ(Modelo m) { return comando(m == Modelo::S7000I ? "14N" : "14"); }
QString leituraParametros() { return comando("18"); }
QString abreGaveta() { return comando("21"); }

} // namespace sweda
