#pragma once
// Fixed-point money: 64-bit, four decimals, as the stored files hold it.
#include <QString>
#include <cstdint>

class Currency {
public:
    static constexpr int64_t Escala = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t v) { Currency c; c.v_ = v; return c; }
    // Rounds half away from zero to four decimals.
    static Currency fromDouble(double d);
    static constexpr Currency fromInt(int64_t i) { return fromRaw(i * Escala); }
    // Accepts what a Brazilian user types ("1.234,56", "12,5", "12.5", "R$ 3,00");
    // ok=false (and zero) when the text does not read as a number.
    static Currency fromText(const QString& s, bool* ok = nullptr);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return double(v_) / Escala; }
    // Half away from zero to 2 decimals (cents), result still four-decimal.
    Currency arredondado(int casas = 2) const;
    // Exact product with a quantity, rounded half away from zero to four decimals.
    Currency vezes(double qtde) const;

    Currency operator+(Currency o) const { return fromRaw(v_ + o.v_); }
    Currency operator-(Currency o) const { return fromRaw(v_ - o.v_); }
    Currency operator-() const { return fromRaw(-v_); }
    Currency& operator+=(Currency o) { v_ += o.v_; return *this; }
    Currency& operator-=(Currency o) { v_ -= o.v_; return *this; }
    auto operator<=>(const Currency&) const = default;

private:
    int64_t v_ = 0;
};
