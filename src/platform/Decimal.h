#pragma once
// Decimal digits of a number, for rounding and formatting without binary floating-point
// surprises (2.675 is "2.675", not 2.67499999…). Used by Currency, Dinheiro and TextoBR only.
#include <QString>
#include <cstdint>

namespace decimal {

struct Numero {
    bool negativo = false;
    QString inteiro;   // digits, no leading zeros except a lone "0"
    QString fracao;    // digits
    bool zero() const;
};

// The shortest decimal text that reads back as v (what the user or the code wrote).
Numero deDouble(double v);
// A fixed-point value with 'casas' decimals (raw / 10^casas).
Numero deInteiro(int64_t raw, int casas);
// Half away from zero to exactly 'casas' decimals; a result of zero is never negative.
Numero arredonda(const Numero& n, int casas);
// "123,45" style (decimal comma, no grouping); casas = 0 leaves out the comma.
QString texto(const Numero& n, char separador = ',');
// The value scaled by 10^casas, already rounded to 'casas'; ok=false when it does not fit.
int64_t escalado(const Numero& n, int casas, bool* ok = nullptr);

// What a user types in Brazil: optional sign, "R$" before or after, thousands dots,
// a decimal comma, or a plain decimal dot when the dots are no thousands grouping.
bool leTexto(const QString& s, Numero* n);

} // namespace decimal
