/*
 * Turns money, numbers, dates and text into their Brazilian written form and back. Numbers go
 * through decimal::Numero, so rounding is done on decimal digits and the text is made from the
 * rounded result. Reading takes the opposite path: decimal::leTexto parses, and numeroDe() sends
 * stored texts there while it converts other types directly. The text helpers cut, pad and centre
 * by QChar count, for fixed-width lines.
 */
#include "TextoBR.h"
#include "CodePage.h"
#include "Decimal.h"
#include "Dinheiro.h"

#include <QRegularExpression>

namespace br {

QString formata00(Currency v)
{
    // raw() is the amount as an integer with four decimals: 12345678 stands for 1234,5678 and
    // gives "1234,57".
    return decimal::texto(decimal::arredonda(decimal::deInteiro(v.raw(), 4), 2));
}

QString formata00(double v)
{
    return decimal::texto(decimal::arredonda(decimal::deDouble(v), 2));
}

QString formata000(double v)
{
    return decimal::texto(decimal::arredonda(decimal::deDouble(v), 3));
}

namespace {
QString simples(decimal::Numero n)
{
    n = decimal::arredonda(n, 4);
    // 2,5000 becomes "2,5"; for a whole number all four zeros go and the fraction is left empty.
    while (n.fracao.endsWith(u'0'))
        n.fracao.chop(1);
    return decimal::texto(n);
}
} // namespace

QString numeroSimples(double v) { return simples(decimal::deDouble(v)); }
QString numeroSimples(Currency v) { return simples(decimal::deInteiro(v.raw(), 4)); }

QString moeda(Currency v)
{
    const decimal::Numero n = decimal::arredonda(decimal::deInteiro(v.raw(), 4), 2);
    QString grupos;
    const QString& d = n.inteiro;
    for (int i = 0; i < d.size(); ++i) {
        // A dot goes in where the digits still to come are a multiple of three: "1234567" gets one
        // at i = 1 (six left) and at i = 4 (three left), giving 1.234.567. The i > 0 test keeps
        // "123" from starting with a dot.
        if (i > 0 && (d.size() - i) % 3 == 0)
            grupos += u'.';
        grupos += d[i];
    }
    return QString(n.negativo ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + grupos + u',' + n.fracao;
}

bool soDigitos(QStringView s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool soDigitos(std::string_view bytes)
{
    if (bytes.empty()) return false;
    for (char c : bytes)
        if (c < '0' || c > '9') return false;
    return true;
}

QString zeros(const QString& digitos, int largura)
{
    QString s = digitos.trimmed();
    if (s.startsWith(u'-') || s.startsWith(u'+'))
        s = s.mid(1).trimmed();
    // With width 6, "-42" has lost its sign by now and gives "000042", while "12,5" is rounded to
    // 13 and gives "000013".
    if (!soDigitos(s)) {
        // A number with decimals is taken to the nearest whole one (half away from zero);
        // anything else is no number and stays as it is.
        decimal::Numero n;
        if (!decimal::leTexto(s, &n))
            return s;
        s = decimal::arredonda(n, 0).inteiro;
    }
    if (s.size() < largura)
        s = QString(largura - s.size(), u'0') + s;
    return s;
}

bool ehNumero(const QString& s)
{
    return decimal::leTexto(s, nullptr);
}

double paraNumero(const QString& s, bool* ok)
{
    decimal::Numero n;
    const bool leu = decimal::leTexto(s, &n);
    if (ok) *ok = leu;
    if (!leu) return 0.0;
    return decimal::texto(n, '.').toDouble();
}

double numeroDe(const QVariant& v, bool* ok)
{
    // Set first, so the early return for an invalid or null value already reports failure.
    if (ok) *ok = false;
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        if (ok) *ok = true;
        return v.value<Currency>().toDouble();
    }
    // Texts are taken out here because QVariant's own conversion to double does not accept a
    // decimal comma such as "12,50".
    switch (v.typeId()) {
    case QMetaType::QString: return paraNumero(v.toString(), ok);
    case QMetaType::QByteArray: return paraNumero(QString::fromUtf8(v.toByteArray()), ok);
    case QMetaType::Bool:
        if (ok) *ok = true;
        return v.toBool() ? 1.0 : 0.0;
    default: break;
    }
    bool leu = false;
    const double d = v.toDouble(&leu);
    if (ok) *ok = leu;
    return leu ? d : 0.0;
}

Currency moedaDe(const QVariant& v, bool* ok)
{
    const dinheiro::Lido l = dinheiro::de(v);
    if (ok) *ok = l.ok();
    return l.valor;
}

QString esquerda(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }
QString direita(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }

QString mid(const QString& s, int inicio1, int n)
{
    // A start below 1 counts as 1 and n is not shortened: mid("abc", 0, 2) gives "ab".
    if (inicio1 < 1) inicio1 = 1;
    if (n == 0) return QString();
    return n < 0 ? s.mid(inicio1 - 1) : s.mid(inicio1 - 1, n);
}

QString corta(const QString& s, int n) { return esquerda(s, n); }

QString padDireita(const QString& s, int n)
{
    if (n <= 0) return QString();
    return s.size() >= n ? s.left(n) : s + QString(n - s.size(), u' ');
}

QString padEsquerda(const QString& s, int n)
{
    if (n <= 0) return QString();
    // A text too long loses its beginning: "12345" in width 3 gives "345", where padDireita()
    // gives "123".
    return s.size() >= n ? s.right(n) : QString(n - s.size(), u' ') + s;
}

int espacosCentraliza(int largura, int comprimento)
{
    const int dobro = largura - comprimento; // twice the count
    int n;
    if (dobro % 2 == 0) {
        n = dobro / 2;
    } else {
        // x.5: to the even neighbour.
        const int chao = dobro >= 0 ? dobro / 2 : (dobro - 1) / 2;
        // Width 40 with 35 characters is 2.5 blanks: the floor 2 is even and stays. With 33
        // characters it is 3.5: the floor 3 is odd, so 4.
        n = (chao % 2 == 0) ? chao : chao + 1;
    }
    // A text wider than the line gets no blanks and is not cut.
    return n < 0 ? 0 : n;
}

QString centraliza(const QString& s, int largura)
{
    return QString(espacosCentraliza(largura, int(s.size())), u' ') + s;
}

QString data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString hora(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }

QDate lerData(const QString& ddmmyyyy)
{
    // The pattern checks only the shape, with a four-digit year; "31/02/2024" matches it and is
    // refused by isValid() below.
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const auto m = re.match(ddmmyyyy.trimmed());
    if (!m.hasMatch()) return QDate();
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? d : QDate();
}

QString dataIso(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
QString horaIso(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }

QString maiusculas(const QString& s)
{
    // Character by character, so the length never changes (fixed-width receipts); a letter of
    // the Windows code page whose capital is not in it stays as it is ("µ"), as the stored
    // texts and the password cipher expect.
    QString r = s;
    for (QChar& c : r) {
        const QChar m = c.toUpper();
        // The second test limits the exception to letters that are in the code page themselves;
        // one from outside it is still capitalised.
        if (cp1252::codigo(m) < 0 && cp1252::codigo(c) >= 0) continue;
        c = m;
    }
    return r;
}

} // namespace br
