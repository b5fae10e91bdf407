/*
 * Converts money between text, doubles and a 64-bit count of ten-thousandths, and does arithmetic
 * on it without wrapping. Doubles and text are first split into decimal digit strings (Numero),
 * rounded there half away from zero and packed into an integer by escalado(); text gets there
 * through dinheiro::deTexto(), which calls back into leTexto(). Products normally work on integers
 * in 128 bits and round once at the end. An operator, vezes() or percentual() that leaves the
 * range returns the nearest limit and reports it through ok if given, else through a sticky flag
 * of the thread.
 */
#include "Currency.h"
#include "Decimal.h"
#include "Dinheiro.h"
#include "TextoBR.h"

#include <QLocale>
#include <QMetaType>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace decimal {

namespace {

QString semZerosAEsquerda(const QString& d)
{
    int i = 0;
    while (i < d.size() - 1 && d[i] == u'0')
        ++i;
    QString r = d.mid(i);
    return r.isEmpty() ? QStringLiteral("0") : r;
}

// Adds one to a string of digits (carrying to the left).
QString maisUm(QString d)
{
    // "1299" becomes "1300"; when each digit is a 9, "999" turns to "000" and a 1 goes in front,
    // so the result can be one digit longer.
    int i = d.size() - 1;
    for (; i >= 0; --i) {
        if (d[i] == u'9') {
            d[i] = u'0';
        } else {
            d[i] = QChar(d[i].unicode() + 1);
            return d;
        }
    }
    return QStringLiteral("1") + d;
}

// A part of a number may be empty (",5", "12,").
bool digitos(const QString& s) { return s.isEmpty() || br::soDigitos(s); }

// "1.234.567": one to three digits, then groups of exactly three after each dot.
bool agrupado(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    return re.match(s).hasMatch();
}

bool branco(QChar c) { return c.isSpace() || c == QChar::Nbsp; }

QString aparado(const QString& s)
{
    int a = 0, b = s.size();
    while (a < b && branco(s[a])) ++a;
    while (b > a && branco(s[b - 1])) --b;
    return s.mid(a, b - a);
}

} // namespace

bool Numero::zero() const
{
    for (QChar c : inteiro)
        if (c != u'0') return false;
    for (QChar c : fracao)
        if (c != u'0') return false;
    return true;
}

Numero deDouble(double v)
{
    Numero n;
    // Infinity and NaN come out as a plain zero, so callers have to test isfinite() themselves.
    if (!std::isfinite(v)) {
        n.inteiro = QStringLiteral("0");
        return n;
    }
    n.negativo = std::signbit(v) && v != 0.0;
    // Shortest text that reads back as the same double: "2.675e+00".
    const QString e = QString::number(std::fabs(v), 'e', QLocale::FloatingPointShortest);
    const int pe = e.indexOf(u'e');
    QString mant = pe < 0 ? e : e.left(pe);
    const int exp = pe < 0 ? 0 : e.mid(pe + 1).toInt();
    mant.remove(u'.');
    // The exponent says how many mantissa digits stand before the point: 2.675e+00 gives "2" and
    // "675", 5e-02 gives "0" and "05", 1.5e+03 is filled up to "1500".
    const int inteiros = exp + 1;
    if (inteiros <= 0) {
        n.inteiro = QStringLiteral("0");
        n.fracao = QString(-inteiros, u'0') + mant;
    } else if (inteiros >= mant.size()) {
        n.inteiro = semZerosAEsquerda(mant + QString(inteiros - mant.size(), u'0'));
    } else {
        n.inteiro = semZerosAEsquerda(mant.left(inteiros));
        n.fracao = mant.mid(inteiros);
    }
    if (n.zero()) n.negativo = false;
    return n;
}

Numero deInteiro(int64_t raw, int casas)
{
    Numero n;
    n.negativo = raw < 0;
    // Magnitude without overflow for INT64_MIN.
    const uint64_t mag = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    // The padding below leaves at least one integer digit: raw -5 with four places becomes
    // "00005", split into "0" and "0005".
    QString d = QString::number(mag);
    if (d.size() <= casas)
        d = QString(casas - d.size() + 1, u'0') + d;
    n.inteiro = semZerosAEsquerda(d.left(d.size() - casas));
    n.fracao = d.right(casas);
    return n;
}

Numero arredonda(const Numero& n, int casas)
{
    if (casas < 0) casas = 0;
    Numero r;
    r.negativo = n.negativo;
    QString frac = n.fracao;
    if (frac.size() < casas + 1)
        frac += QString(casas + 1 - frac.size(), u'0');
    QString digitos = n.inteiro + frac.left(casas);
    // On the magnitude, a next digit of 5 or more is at least a half: away from zero.
    if (frac[casas] >= u'5')
        digitos = maisUm(digitos);
    // Cut from the right, since a carry may add a digit: 9.995 to two places goes "999", "1000",
    // then "10" and "00".
    r.inteiro = semZerosAEsquerda(digitos.left(digitos.size() - casas));
    r.fracao = digitos.right(casas);
    if (r.zero()) r.negativo = false;
    return r;
}

QString texto(const Numero& n, char separador)
{
    QString s;
    if (n.negativo && !n.zero()) s += u'-';
    s += n.inteiro.isEmpty() ? QStringLiteral("0") : n.inteiro;
    if (!n.fracao.isEmpty()) {
        s += QLatin1Char(separador);
        s += n.fracao;
    }
    return s;
}

int64_t escalado(const Numero& n, int casas, bool* ok)
{
    const Numero r = arredonda(n, casas);
    // arredonda() leaves exactly 'casas' fraction digits, so the joined string is the scaled
    // value: 12.34565 with four places reads 123457.
    const QString d = r.inteiro + r.fracao;
    // A negative value reaches one further than a positive one: -2^63.
    const unsigned __int128 teto = (unsigned __int128)std::numeric_limits<int64_t>::max() + (r.negativo ? 1 : 0);
    unsigned __int128 acc = 0;
    bool cabe = true;
    // Testing after each digit keeps acc small enough for the next times ten, however long the
    // string is.
    for (QChar c : d) {
        acc = acc * 10 + unsigned(c.unicode() - u'0');
        if (acc > teto) {
            cabe = false;
            break;
        }
    }
    if (ok) *ok = cabe;
    if (!cabe)
        return r.negativo ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become INT64_MIN without signed
    // overflow.
    return r.negativo ? int64_t(0 - uint64_t(acc)) : int64_t(acc);
}

bool leTexto(const QString& entrada, Numero* out)
{
    QString s = aparado(entrada);
    bool negativo = false;
    auto tiraSinal = [&]() {
        if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
            negativo = s[0] == u'-';
            s = aparado(s.mid(1));
            return true;
        }
        return false;
    };
    auto tiraMoeda = [&]() {
        if (s.startsWith(QLatin1String("R$"), Qt::CaseInsensitive)) {
            s = aparado(s.mid(2));
            return true;
        }
        if (s.endsWith(QLatin1String("R$"), Qt::CaseInsensitive)) {
            s = aparado(s.left(s.size() - 2));
            return true;
        }
        return false;
    };
    // "-R$ 1,00", "R$ -1,00", "1,00 R$"; one sign and one "R$" at most.
    const bool sinal = tiraSinal();
    tiraMoeda();
    // A second sign is not consumed, so "-R$ -1" fails the digit checks below.
    if (!sinal) tiraSinal();
    if (s.isEmpty()) return false;

    QString inteiro, fracao;
    const int virgula = s.indexOf(u',');
    // With a comma present, dots can only be thousands separators: "1.234,56" is read, "12.34,5"
    // is refused. A second comma ends up in fracao and fails there.
    if (virgula >= 0) {
        inteiro = s.left(virgula);
        fracao = s.mid(virgula + 1);
        if (!digitos(fracao)) return false;
        if (inteiro.contains(u'.')) {
            if (!agrupado(inteiro)) return false;
            inteiro.remove(u'.');
        } else if (!digitos(inteiro)) {
            return false;
        }
        if (inteiro.isEmpty() && fracao.isEmpty()) return false;
    } else if (s.contains(u'.')) {
        if (agrupado(s)) {
            // "1.234" is a thousands grouping: 1234.
            inteiro = s;
            inteiro.remove(u'.');
        } else {
            // A single dot that is no grouping is a decimal point: "12.5".
            const int ponto = s.indexOf(u'.');
            if (s.indexOf(u'.', ponto + 1) >= 0) return false;
            inteiro = s.left(ponto);
            fracao = s.mid(ponto + 1);
            if (!digitos(inteiro) || !digitos(fracao)) return false;
            if (inteiro.isEmpty() && fracao.isEmpty()) return false;
        }
    } else {
        if (!digitos(s)) return false;
        inteiro = s;
    }
    // Written only on success; a failed read leaves *out as it was.
    if (out) {
        out->negativo = negativo;
        out->inteiro = semZerosAEsquerda(inteiro.isEmpty() ? QStringLiteral("0") : inteiro);
        out->fracao = fracao;
        if (out->zero()) out->negativo = false;
    }
    return true;
}

} // namespace decimal

namespace {

using i128 = __int128;

// A clamped total looks like ordinary money, so this flag is the only trace the operators leave.
thread_local bool estourou = false;

constexpr int64_t Maximo = std::numeric_limits<int64_t>::max();
constexpr int64_t Minimo = std::numeric_limits<int64_t>::min();

int64_t limite(bool negativo) { return negativo ? Minimo : Maximo; }

// p / divisor, half away from zero.
i128 divideArredondado(i128 p, i128 divisor)
{
    // Division truncates towards zero and the remainder takes the sign of p, so the correction
    // moves away from zero: -25 / 10 gives -2 rest -5, then -3. The divisor must be positive.
    i128 q = p / divisor;
    const i128 resto = p % divisor;
    if ((resto < 0 ? -resto : resto) * 2 >= divisor) q += p < 0 ? -1 : 1;
    return q;
}

bool cabe(i128 v) { return v >= Minimo && v <= Maximo; }

// The result of an unchecked form: the value, or the nearest limit with the flag raised.
Currency ouLimite(bool* ok, bool coube, int64_t v)
{
    if (ok) *ok = coube;
    else if (!coube) estourou = true;
    return Currency::fromRaw(v);
}

void registraConversoes()
{
    // Callers that read a field with toDouble() or toString() keep working on money.
    QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    QMetaType::registerConverter<Currency, QString>(&Currency::texto);
    QMetaType::registerConverter<double, Currency>([](double d) { return Currency::fromDouble(d); });
    // Whole units, half away from zero; an int that cannot hold them is a failed conversion.
    QMetaType::registerConverter<Currency, qlonglong>(
        [](Currency c) { return qlonglong(c.arredondado(0).raw() / Currency::Escala); });
    QMetaType::registerConverterFunction(
        [](const void* de, void* para) {
            const int64_t n = static_cast<const Currency*>(de)->arredondado(0).raw() / Currency::Escala;
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
            *static_cast<int*>(para) = int(n);
            return true;
        },
        QMetaType::fromType<Currency>(), QMetaType::fromType<int>());
}

// Initialising this constant runs the registration once at start-up, with no explicit call needed.
const bool conversoesRegistradas = (registraConversoes(), true);

} // namespace

Currency Currency::fromDouble(double d, bool* ok)
{
    // NaN ends as zero and an infinity as the limit of its sign. Unlike the operators, this raises
    // no flag when ok is absent.
    bool coube = std::isfinite(d);
    int64_t v = 0;
    if (coube) v = decimal::escalado(decimal::deDouble(d), 4, &coube);
    else if (!std::isnan(d)) v = limite(d < 0);
    if (ok) *ok = coube;
    return fromRaw(v);
}

Currency Currency::fromText(const QString& s, bool* ok)
{
    const dinheiro::Lido l = dinheiro::deTexto(s);
    if (ok) *ok = l.ok();
    return l.valor;
}

QString Currency::texto() const
{
    (void)conversoesRegistradas;
    // All four decimals come out first, then trailing zeros go: raw 125000 is "12.5", raw 30000 is
    // "3" without a point.
    decimal::Numero n = decimal::deInteiro(v_, 4);
    while (n.fracao.endsWith(u'0')) n.fracao.chop(1);
    return decimal::texto(n, '.');
}

Currency Currency::arredondado(int casas) const
{
    if (casas >= 4) return *this;
    if (casas < 0) casas = 0;
    // div is the raw size of one step: 100 for cents, so 123450 (12.345) becomes 1235 steps, raw
    // 123500.
    int64_t div = 1;
    for (int i = casas; i < 4; ++i) div *= 10;
    const i128 q = divideArredondado(v_, div) * div;
    // Only the extremes of the range round past it.
    if (!cabe(q)) return fromRaw(limite(q < 0));
    return fromRaw(int64_t(q));
}

Currency Currency::vezes(double qtde, bool* ok) const
{
    // The quantity becomes an integer over a power of ten: 19.99 times 1.5 is 199900 * 15 / 10 =
    // 299850, or 29.985, with a single rounding.
    const decimal::Numero q = decimal::deDouble(qtde);
    QString digitos = q.inteiro + q.fracao;
    int i = 0;
    while (i < digitos.size() - 1 && digitos[i] == u'0') ++i;
    digitos = digitos.mid(i);
    const int casas = int(q.fracao.size());
    if (!std::isfinite(qtde)) return ouLimite(ok, false, std::isnan(qtde) ? 0 : limite((v_ < 0) != (qtde < 0)));
    // Up to 19 digits times a 64-bit value stays below 10^38, within the signed 128-bit range of
    // about 1.7 * 10^38; a scale of 10^36 fits as well.
    if (digitos.size() > 19 || casas > 36) {
        // Quantities this far out only occur by mistake; a long double is close enough.
        const long double r = std::round((long double)v_ * (long double)qtde);
        // The bound lies a little under 2^63, so the cast after it cannot overflow.
        if (std::fabs(r) >= 9.2e18L) return ouLimite(ok, false, limite(r < 0));
        return ouLimite(ok, true, int64_t(r));
    }
    i128 m = 0;
    for (QChar c : digitos) m = m * 10 + (c.unicode() - u'0');
    if (q.negativo) m = -m;
    i128 escala = 1;
    for (int k = 0; k < casas; ++k) escala *= 10;
    const i128 res = divideArredondado(i128(v_) * m, escala);
    if (!cabe(res)) return ouLimite(ok, false, limite(res < 0));
    return ouLimite(ok, true, int64_t(res));
}

Currency Currency::percentual(double p, bool* ok) const
{
    bool taxaCabe = std::isfinite(p);
    // 7.5% becomes 75000; on 19.99 the product 199900 * 75000 divided by 1000000 is 14992.5, which
    // rounds to 14993, or 1.4993. Two 64-bit factors cannot overflow 128 bits.
    const int64_t taxa = taxaCabe ? decimal::escalado(decimal::deDouble(p), 4, &taxaCabe) : 0;
    if (!taxaCabe) return ouLimite(ok, false, std::isnan(p) || v_ == 0 ? 0 : limite((v_ < 0) != (p < 0)));
    // value x rate/10^4 / 100, in one exact step.
    const i128 res = divideArredondado(i128(v_) * taxa, i128(100) * Escala);
    if (!cabe(res)) return ouLimite(ok, false, limite(res < 0));
    return ouLimite(ok, true, int64_t(res));
}

std::optional<Currency> Currency::mais(Currency o) const
{
    int64_t r;
    // The builtin reports overflow without the undefined behaviour of a signed sum; the flag is
    // not touched, as the empty optional tells the caller.
    if (__builtin_add_overflow(v_, o.v_, &r)) return std::nullopt;
    return fromRaw(r);
}

std::optional<Currency> Currency::menos(Currency o) const
{
    int64_t r;
    if (__builtin_sub_overflow(v_, o.v_, &r)) return std::nullopt;
    return fromRaw(r);
}

std::optional<Currency> Currency::multiplicado(int64_t n) const
{
    int64_t r;
    if (__builtin_mul_overflow(v_, n, &r)) return std::nullopt;
    return fromRaw(r);
}

Currency Currency::operator+(Currency o) const
{
    if (const auto r = mais(o)) return *r;
    estourou = true;
    // A sum overflows only when both operands have the same sign, so that of o names the limit.
    return fromRaw(limite(o.v_ < 0));
}

Currency Currency::operator-(Currency o) const
{
    if (const auto r = menos(o)) return *r;
    estourou = true;
    return fromRaw(limite(o.v_ > 0));
}

Currency Currency::operator*(int64_t n) const
{
    if (const auto r = multiplicado(n)) return *r;
    estourou = true;
    return fromRaw(limite((v_ < 0) != (n < 0)));
}

Currency Currency::operator-() const
{
    // The lowest value has no positive counterpart; negating it would be undefined, so it becomes
    // the highest one.
    if (v_ == Minimo) {
        estourou = true;
        return fromRaw(Maximo);
    }
    return fromRaw(-v_);
}

// Clear the flag, compute and read it on the same thread, or an earlier overflow is blamed on this
// total.
bool Currency::estouro() { return estourou; }
void Currency::limpaEstouro() { estourou = false; }
