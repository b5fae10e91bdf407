/*
 * Holds the steps shared by drivers that call a printer library directly. A sale line is prepared
 * by preparaLinha, which also updates g::TotalDesconto, and then sent by vendeItem; fechaCupom
 * ends the coupon. Both senders use Textos8 to lend the library writable 8-bit copies of the
 * strings and to bring its changes back. BibliotecaFiscal finds the functions and tells the user
 * when one is missing.
 */
#include "FiscalComum.h"

#include "data/Globais.h"
#include "platform/CodePage.h"
#include "platform/Currency.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"

#include <cmath>

namespace fiscal {

double numero(const QString& s)
{
    bool ok = false;
    const double v = br::paraNumero(s, &ok);
    return ok ? v : 0.0;
}

// Used for the sums, while numero serves formatting: decimal values keep binary fractions out of
// the running discount.
static Currency moeda(const QString& s)
{
    bool ok = false;
    const Currency c = Currency::fromText(s.trimmed(), &ok);
    return ok ? c : Currency();
}

// Returns true for a line below zero, whether or not somaNegativa lets its value into the total.
bool acumulaDesconto(QString& PV, QString& Qtde, QString& Desc, QString& ValTot, bool somaNegativa)
{
    if (g::TotalDesconto.isEmpty()) g::TotalDesconto = "0";
    Currency total = moeda(g::TotalDesconto);
    const Currency valor = moeda(ValTot).arredondado(2);
    if (valor < Currency()) {
        if (!somaNegativa) return true;
        total += -valor;
        g::TotalDesconto = br::numeroSimples(total);
        return true;
    } else {
        const Currency pv = moeda(PV);
        const Currency qtde = moeda(Qtde);
        // Gross value as the printer computes it: both factors at two decimals.
        const Currency bruto = pv.arredondado(2).vezes(qtde.arredondado(2).toDouble()).arredondado(2);
        ValTot = br::formata00(bruto);
        const Currency exato = pv.vezes(qtde.toDouble());
        // Adds the line's discount plus what rounding took from the gross value. For 2.00 x 1.234
        // with 0.50 off, ValTot becomes 2.46 and the total grows by 2.468 - (2.46 - 0.50) = 0.508.
        total += exato - (moeda(ValTot) - moeda(Desc));
    }
    g::TotalDesconto = br::numeroSimples(total);
    return false;
}

bool confirmaReducaoZ()
{
    // The second button is the default, so pressing Enter without reading does not end the day.
    return msg::MsgBox("Essa Operação Encerra o dia, Deseja Continuar!!! ",
                       msg::YesNo | msg::Question | msg::DefaultButton2,
                       " >>>>> Redução_Z <<<<< ") == msg::Yes;
}

QString textoBibliotecaAusente(const QString& nomeWindows)
{
    return QString("Biblioteca da impressora fiscal não encontrada: %1").arg(nomeWindows);
}

QString textoFuncaoAusente(const QString& nomeWindows, const char* funcao)
{
    return QString("Função %1 não encontrada na biblioteca da impressora fiscal %2")
        .arg(QString::fromLatin1(funcao), nomeWindows);
}

void* BibliotecaFiscal::funcao(const char* nome)
{
    void* f = lib_.funcao(nome);
    // One message per library object, not per function: later failures return null silently, so
    // callers must test the pointer.
    if (!f && !avisou_) {
        avisou_ = true;
        msg::MsgBox(lib_.carregada() ? textoFuncaoAusente(lib_.nome(), nome) : textoBibliotecaAusente(lib_.nome()),
                    msg::OKOnly | msg::Critical);
    }
    return f;
}

QByteArray buffer8(const QString& s, int minimo)
{
    const QByteArray texto = cp1252::codifica(s);
    QByteArray b;
    // Own storage even for an empty text, with room for the zero QByteArray keeps after its data.
    b.reserve(qMax<qsizetype>(texto.size(), minimo) + 1);
    b.append(texto);
    // The blanks give the library room to write an answer longer than the text.
    if (b.size() < minimo) b.append(minimo - b.size(), ' ');
    return b;
}

QString de8(const QByteArray& b)
{
    // A shorter answer ends at its zero byte; what lies after it is left over from the earlier
    // content.
    const int fim = b.indexOf('\0');
    return cp1252::decodifica(fim < 0 ? b : b.left(fim));
}

QString textoFechamento(const QStringList& linhas, int largura)
{
    QString r;
    // No separator is added, so the width alone tells where a line ends.
    for (const QString& l : linhas) r += br::padDireita(l, largura);
    return r;
}

QString codigo13(const QString& codigo)
{
    if (!br::ehNumero(codigo)) return codigo;
    // On the digits: codes run to 20 digits, more than a double holds.
    const QString t = codigo.trimmed();
    const QString digitos = br::zeros(t, 13);
    // The minus is put back only if the padded text holds something other than zeros.
    const bool negativo = t.startsWith(u'-') && digitos.count(u'0') != digitos.size();
    return negativo ? "-" + digitos : digitos;
}

QString aliquota(const QString& aliquota, const QString& outra)
{
    return br::ehNumero(aliquota) ? br::formata00(br::paraNumero(aliquota)) : outra;
}

char* Textos8::operator()(QString& variavel)
{
    // Keeps the variable's address and a copy of its text. The variable must live until devolve(),
    // and this object until the library returns.
    itens_.push_back({&variavel, buffer8(variavel)});
    return itens_.back().dados.data();
}

char* Textos8::operator()(const char* constante)
{
    // A null origin makes devolve() skip the constant.
    itens_.push_back({nullptr, buffer8(QString::fromUtf8(constante))});
    return itens_.back().dados.data();
}

void Textos8::devolve()
{
    // Each buffer knows its own variable, so the order in which the compiler evaluated the
    // arguments does not matter.
    for (Item& i : itens_)
        if (i.origem) *i.origem = de8(i.dados);
}

bool preparaLinha(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                  QString& Desc, QString& ValTot, int largura, const QString& outraAliquota,
                  bool enviaNegativa)
{
    // Must come first: it reads the price, quantity and discount as the sale gave them, before
    // they are reformatted and Desc is cleared.
    if (acumulaDesconto(PV, Qtde, Desc, ValTot)) {
        if (!enviaNegativa) return false;
    } else {
        Descricao = br::padDireita(Descricao, largura);
        Aliquota = aliquota(Aliquota, outraAliquota);
    }
    Codigo = codigo13(Codigo);
    Qtde = br::formata000(numero(Qtde));
    PV = br::formata00(numero(PV));
    // The discount is already in g::TotalDesconto; sending it with the line too would deduct it
    // twice.
    Desc = br::formata00(0.0);
    return true;
}

int16_t vendeItem(FnVendeItem f, QString& Codigo, QString& Descricao, QString& Aliquota, QString& Qtde,
                  QString& PV, QString& Desc)
{
    Textos8 t;
    const int16_t r = f(t(Codigo), t(Descricao), t(Aliquota), t("F"), t(Qtde), 2, t(PV), t("$"), t(Desc));
    // Copies back after the call, so the caller's strings end up holding what the library left in
    // them.
    t.devolve();
    return r;
}

int16_t fechaCupom(FnFechaCupom f, QString& TipRec, QString& TotDesc, QString& ValRec, QString& Mensagem)
{
    Textos8 t;
    const int16_t r = f(t(TipRec), t("D"), t("$"), t(TotDesc), t(ValRec), t(Mensagem));
    t.devolve();
    return r;
}

} // namespace fiscal
