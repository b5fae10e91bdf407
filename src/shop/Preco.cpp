/*
 * Works out a sale price from the texts of cost and margin, using integers scaled to four decimals
 * so that no binary fraction enters. vendaPelaMargem calls precoPelaMargem, which multiplies the
 * cost by fatorDaMargem. An unreadable margin gives factor zero and so a price of zero, whereas an
 * unreadable cost gives no price.
 */
#include "Preco.h"
#include "platform/TextoBR.h"

namespace catalogo {

namespace {
// n / d to the nearest integer; a tie goes to the even one.
int64_t divideParAoPar(int64_t n, int64_t d)
{
    int64_t q = n / d;
    const int64_t r = n % d;
    const int64_t sinal = n < 0 ? -1 : 1;
    const int64_t dobro = 2 * (r < 0 ? -r : r);
    // 1000150 / 100 leaves q = 10001 and r = 50, a tie on an odd q, so the result is 10002;
    // 1000050 / 100 ties on 10000 and stays there.
    if (dobro > d || (dobro == d && (q % 2) != 0)) q += sinal;
    return q;
}
} // namespace

Currency fatorDaMargem(const QString& margem)
{
    bool ok = false;
    const Currency m = Currency::fromText(margem, &ok);
    if (!ok) return Currency();
    const std::optional<Currency> soma = m.mais(Currency::fromInt(100));
    if (!soma) return Currency();
    return Currency::fromRaw(divideParAoPar(soma->raw(), 100));
}

std::optional<Currency> precoPelaMargem(const QString& custo, const QString& margem)
{
    bool ok = false;
    const Currency c = Currency::fromText(custo, &ok);
    if (!ok) return std::nullopt;
    const Currency f = fatorDaMargem(margem);
    // Both factors carry the scale, so the product carries it twice and may pass 64 bits before
    // one scale is divided out.
    const __int128 p = static_cast<__int128>(c.raw()) * f.raw();
    __int128 q = p / Currency::Escala;
    const __int128 r = p % Currency::Escala;
    if (2 * (r < 0 ? -r : r) >= Currency::Escala) q += p < 0 ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN) return std::nullopt;
    return Currency::fromRaw(static_cast<int64_t>(q));
}

std::optional<QString> vendaPelaMargem(const QString& custo, const QString& margem, const QString& venda)
{
    bool ok = false;
    const Currency v = Currency::fromText(venda, &ok);
    if (ok && v != Currency()) return std::nullopt;
    const std::optional<Currency> p = precoPelaMargem(custo, margem);
    if (!p) return std::nullopt;
    return br::formata00(*p);
}

} // namespace catalogo
