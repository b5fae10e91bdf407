#pragma once
// The Brazilian text and number rules every window, receipt and report uses.
// One place for them: never format money or dates anywhere else.
#include "Currency.h"
#include <QDate>
#include <QVariant>
#include <QString>
#include <QTime>
#include <string_view>

namespace br {

// At least one character, and every one an ASCII digit 0-9 (no sign, blank or separator). The
// bytes form is for raw engine text and device answers.
bool soDigitos(QStringView s);
bool soDigitos(std::string_view bytes);

// "0.00" and "0.000": half away from zero, decimal comma, no grouping.
QString formata00(Currency v);
QString formata00(double v);
QString formata000(double v);
// VB's Format(x, "0.####"): plain number with at most four decimals, comma, no grouping.
QString numeroSimples(double v);
QString numeroSimples(Currency v);

// "R$ 1.234,56" (plain space, thousands dot, two decimals; "-R$ 1,00" for negatives).
QString moeda(Currency v);

// "000000"-style padding done on the digits of the text: keeps the digits of s
// (leading sign dropped), left-pads with zeros to width; a longer text keeps all digits.
QString zeros(const QString& digitos, int largura);

// True when the text reads as a number the way users type it in Brazil:
// optional sign, digits with optional thousands dots, optional comma decimals;
// also a plain dot decimal ("12.5") and a leading/trailing currency "R$". Blanks around are allowed.
bool ehNumero(const QString& s);
// Parses with the same rules; ok=false and 0 when it does not read as a number.
double paraNumero(const QString& s, bool* ok = nullptr);
// A number or money from any stored or typed value: a number, a Currency, a bool, or a text
// read by the rules above ("12,50", "9,5", "1.234,56"). ok=false and 0 for anything else
// (null included). Every place where stored text becomes a number goes through these; money
// is dinheiro::de's reading (Dinheiro.h), which also tells an empty value from no number.
double numeroDe(const QVariant& v, bool* ok = nullptr);
Currency moedaDe(const QVariant& v, bool* ok = nullptr);

// Counted in characters (QChar units of the BMP text the system uses).
QString esquerda(const QString& s, int n);   // Left$
QString direita(const QString& s, int n);    // Right$
QString mid(const QString& s, int inicio1, int n = -1); // Mid$, 1-based
QString corta(const QString& s, int n);      // cut to at most n
QString padDireita(const QString& s, int n); // pad with blanks on the right, cut to n
QString padEsquerda(const QString& s, int n);// right-align in n (blanks on the left), keeps the last n

// Centraliza: (largura - len)/2 blanks, half to even, then the text; nothing on the right.
QString centraliza(const QString& s, int largura);
int espacosCentraliza(int largura, int comprimento);

QString data(const QDate& d);   // dd/MM/yyyy
QString hora(const QTime& t);   // HH:mm:ss
QDate lerData(const QString& ddmmyyyy); // invalid QDate when not a real date
// ISO forms for storage.
QString dataIso(const QDate& d);
QString horaIso(const QTime& t);

// VB's UCase for Portuguese text (accented letters included).
QString maiusculas(const QString& s);

} // namespace br
