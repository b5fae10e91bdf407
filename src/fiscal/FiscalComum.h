#pragma once
// Steps every fiscal driver shares: one copy here, not seven.
#include "platform/Biblioteca.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>

namespace fiscal {
// What Vende_Item adds to TotalDesconto. A line whose ValTot (two decimals) is below zero adds
// its value without sign (unless somaNegativa is false); any other line has ValTot rewritten as
// the two-decimal gross value and adds PV*Qtde (exact to four decimals) less (ValTot - Desc).
// Returns true for a line below zero (ValTot then left as it came).
bool acumulaDesconto(QString& PV, QString& Qtde, QString& Desc, QString& ValTot, bool somaNegativa = true);
// "Essa Operação Encerra o dia, Deseja Continuar!!! " Yes/No, question icon, No default.
bool confirmaReducaoZ();

// The one message a driver shows when its vendor library (or one of its functions) is missing.
QString textoBibliotecaAusente(const QString& nomeWindows);            // "Biblioteca da impressora fiscal não encontrada: X.dll"
QString textoFuncaoAusente(const QString& nomeWindows, const char* funcao); // "Função … não encontrada em X.dll"

// A driver's vendor library: each function looked up at its first call. When the library or a
// function is missing, funcao() returns nullptr and the user is told once for this object; the
// caller then treats the call as a printer failure.
class BibliotecaFiscal {
public:
    explicit BibliotecaFiscal(const QString& nomeWindows) : lib_(nomeWindows) {}
    void* funcao(const char* nome);
    template <class F> F funcao(const char* n) { return reinterpret_cast<F>(funcao(n)); }
    QString nome() const { return lib_.nome(); }
    bool avisou() const { return avisou_; }
private:
    Biblioteca lib_;
    bool avisou_ = false;
};

// Zero-terminated Windows-1252 copy of a text for a library that may write into it; at least
// 'minimo' bytes (not counting the terminator) so fixed-size answers fit.
QByteArray buffer8(const QString& s, int minimo = 0);
// The text a library left in a buffer, up to its first zero.
QString de8(const QByteArray& b);

// The number in a text the way the sales screen hands amounts over ("12,5"); 0 when none.
double numero(const QString& s);

// Closing texts: each line padded with blanks and cut to 'largura', joined with no separator.
QString textoFechamento(const QStringList& linhas, int largura = 48);
// Format(Codigo, "0000000000000"): a numeric code zero-filled to 13 digits, any other unchanged.
QString codigo13(const QString& codigo);
// A tax rate in percent written "0.00"; any other tax code becomes 'outra'.
QString aliquota(const QString& aliquota, const QString& outra);

// Texts handed to a library as 8-bit buffers it may write into; devolve() copies each buffer
// back into the variable it came from. Buffers stay valid for the life of the object.
class Textos8 {
public:
    char* operator()(QString& variavel);
    char* operator()(const char* constante);
    void devolve();
private:
    struct Item { QString* origem; QByteArray dados; };
    std::deque<Item> itens_;
};

// A sale line in the form the item-selling libraries take, after the TotalDesconto step:
// description fitted to 'largura', a tax rate "0.00" (any other code 'outraAliquota'), 13-digit
// code, "0.000" and "0.00", and no discount of its own, because the coupon's discount total goes
// once with the closing. A line below zero keeps its description and tax code; it is sent when
// 'enviaNegativa' (false returned otherwise: it only adds to TotalDesconto).
bool preparaLinha(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                  QString& Desc, QString& ValTot, int largura, const QString& outraAliquota,
                  bool enviaNegativa);
using FnVendeItem = int16_t (*)(char*, char*, char*, char*, char*, int16_t, char*, char*, char*);
// f(Codigo, Descricao, Aliquota, "F", Qtde, 2, PV, "$", Desc), buffers copied back.
int16_t vendeItem(FnVendeItem f, QString& Codigo, QString& Descricao, QString& Aliquota, QString& Qtde,
                  QString& PV, QString& Desc);
using FnFechaCupom = int16_t (*)(char*, char*, char*, char*, char*, char*);
// f(TipRec, "D", "$", TotDesc, ValRec, Mensagem), buffers copied back.
int16_t fechaCupom(FnFechaCupom f, QString& TipRec, QString& TotDesc, QString& ValRec, QString& Mensagem);
}
