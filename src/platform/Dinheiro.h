#pragma once
// The one reader of stored money. A money field may hold a Currency, whole units (the engine
// keeps 8.0 as 8 in a CURRENCY column), a real, or text that another program or an import left
// ("12,50", "12.50", "1.234,56", "R$ 3,00"); every reader of stored money goes through here: the
// cursor's CURRENCY columns, the cash totals, the period report and br::moedaDe.
#include "Currency.h"

#include <QString>
#include <cstdint>
#include <optional>

class QVariant;

namespace dinheiro {

enum class Leitura {
    Valor,        // money
    Vazio,        // Null, or a text of blanks only: no value
    NaoNumero,    // no number by the Brazilian rules (letters, a blob, a date…)
    ForaDaFaixa,  // a number beyond Currency's range, or not finite
};

struct Lido {
    Leitura leitura = Leitura::Vazio;
    Currency valor;   // zero unless leitura is Valor
    bool ok() const { return leitura == Leitura::Valor; }
    std::optional<Currency> opcional() const { return ok() ? std::optional<Currency>(valor) : std::nullopt; }
};

// Whole units, exactly.
Lido deInteiro(int64_t unidades);
// A real. Money is stored as its four-decimal value in a double: on that grid the nearest step is
// the value; anything else is its shortest decimal text rounded half away from zero (1.00005 is
// 1,0001), as the user would read it.
Lido deReal(double v);
// Text by the Brazilian rules of Currency::fromText: sign, "R$", thousands dots, decimal comma,
// or a plain decimal dot when the dots are no thousands grouping ("12.50" but "1.234" is 1234).
Lido deTexto(const QString& s);
// Any value: a Currency, a bool (1 or 0), the integer types, double and float, text (QString, or
// UTF-8 in a QByteArray); Null is Vazio; anything else as its toDouble() reads, else NaoNumero.
Lido de(const QVariant& v);

} // namespace dinheiro
