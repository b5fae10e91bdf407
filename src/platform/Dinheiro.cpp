/*
 * Reads a stored value of many possible types as money and says why when it cannot. de() sorts by
 * the variant's type and hands over to the integer, real or text reader; each returns a Lido whose
 * amount is zero unless the reading succeeded.
 */
#include "Dinheiro.h"
#include "Decimal.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace dinheiro {

namespace {
Lido valor(Currency c) { return Lido{Leitura::Valor, c}; }
Lido sem(Leitura l) { return Lido{l, Currency()}; }
} // namespace

Lido deInteiro(int64_t unidades)
{
    // Multiplying the raw value by the scale is checked: 8 becomes raw 80000, a count too large
    // becomes ForaDaFaixa.
    const std::optional<Currency> c = Currency::fromRaw(unidades).multiplicado(Currency::Escala);
    return c ? valor(*c) : sem(Leitura::ForaDaFaixa);
}

Lido deReal(double v)
{
    // A double written from a four-decimal value lies within a hair of its step, up to where a
    // double stops holding every step.
    const double escalado = v * double(Currency::Escala);
    // 19.99 scales to about 199900 and takes that step; 1.00005 scales to about 10000.5 and goes
    // on to the digit rounding. Infinity and NaN fail both comparisons and end as ForaDaFaixa.
    const double passo = std::round(escalado);
    if (std::abs(escalado - passo) < 1e-6 && std::abs(passo) < 9.0e15) return valor(Currency::fromRaw(int64_t(passo)));
    bool ok = false;
    const Currency c = Currency::fromDouble(v, &ok);
    return ok ? valor(c) : sem(Leitura::ForaDaFaixa);
}

Lido deTexto(const QString& s)
{
    decimal::Numero n;
    if (!decimal::leTexto(s, &n)) return sem(s.trimmed().isEmpty() ? Leitura::Vazio : Leitura::NaoNumero);
    bool cabe = false;
    const int64_t v = decimal::escalado(n, 4, &cabe);
    return cabe ? valor(Currency::fromRaw(v)) : sem(Leitura::ForaDaFaixa);
}

Lido de(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sem(Leitura::Vazio);
    if (v.metaType() == QMetaType::fromType<Currency>()) return valor(v.value<Currency>());
    switch (v.typeId()) {
    case QMetaType::Bool: return deInteiro(v.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Long: case QMetaType::Short:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UInt: case QMetaType::UShort: case QMetaType::UChar:
        return deInteiro(v.toLongLong());
    case QMetaType::ULongLong: case QMetaType::ULong:
        // Tested while still unsigned, because toLongLong() could not hold the upper half of the
        // range.
        if (v.toULongLong() > uint64_t(std::numeric_limits<int64_t>::max())) return sem(Leitura::ForaDaFaixa);
        return deInteiro(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return deReal(v.toDouble());
    case QMetaType::QString: return deTexto(v.toString());
    case QMetaType::QByteArray: return deTexto(QString::fromUtf8(v.toByteArray()));
    default: break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? deReal(d) : sem(Leitura::NaoNumero);
}

} // namespace dinheiro
