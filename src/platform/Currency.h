#pragma once
// Fixed-point money: 64-bit, four decimals, as the stored files hold it.
#include <QString>
#include <cstdint>
#include <optional>

class Currency {
public:
    static constexpr int64_t Escala = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t v) { Currency c; c.v_ = v; return c; }
    // Rounds half away from zero to four decimals. Beyond the 64-bit range (or not a number)
    // ok=false: the result stays at the nearest limit (zero for NaN), never wraps.
    static Currency fromDouble(double d, bool* ok = nullptr);
    static constexpr Currency fromInt(int64_t i) { return fromRaw(i * Escala); }
    // Accepts what a Brazilian user types ("1.234,56", "12,5", "12.5", "R$ 3,00");
    // ok=false (and zero) when the text does not read as a number or does not fit.
    static Currency fromText(const QString& s, bool* ok = nullptr);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return double(v_) / Escala; }
    // The plain number with a decimal point and at most four decimals ("12.5", "-0.0001"),
    // as a double's text would read: what QVariant's toString() gives for money.
    QString texto() const;
    // Half away from zero to 2 decimals (cents), result still four-decimal.
    Currency arredondado(int casas = 2) const;
    // Exact product with a quantity, rounded half away from zero to four decimals.
    // A product beyond 64 bits: ok=false (or, without ok, the overflow flag) and the nearest limit.
    Currency vezes(double qtde, bool* ok = nullptr) const;
    // p percent of the value. The rate is taken to four decimals (12.34565 -> 12.3457%), the
    // product is exact and rounded half away from zero to four decimals: 19,99 x 7,5% = 1,4993.
    // Overflow as in vezes().
    Currency percentual(double p, bool* ok = nullptr) const;

    // Checked arithmetic: no value when the exact result does not fit in 64 bits.
    std::optional<Currency> mais(Currency o) const;
    std::optional<Currency> menos(Currency o) const;
    std::optional<Currency> multiplicado(int64_t n) const;

    // The operators never wrap: a result beyond 64 bits stays at the nearest limit and raises
    // this thread's overflow flag, which stays up until limpaEstouro(). A total computed with
    // them is checked once at the end.
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(int64_t n) const;
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    auto operator<=>(const Currency&) const = default;

    static bool estouro();
    static void limpaEstouro();

private:
    int64_t v_ = 0;
};
