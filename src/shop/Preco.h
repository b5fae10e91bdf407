#pragma once
// The sale price worked out from cost and margin, as the product register's margin box does it:
// everything in the four-decimal money type.
#include "platform/Currency.h"
#include <QString>
#include <optional>

namespace catalogo {

// (margem + 100) / 100: the sum taken in money, divided by 100 and brought back to four
// decimals with halves to even (33,3333 gives 1,3333). A margin that is not a number gives 0.
Currency fatorDaMargem(const QString& margem);

// custo x fatorDaMargem(margem), rounded half away from zero to four decimals. Nothing when
// the cost is not a number or the product does not fit the money type.
std::optional<Currency> precoPelaMargem(const QString& custo, const QString& margem);

// Enter in the margin box: the new text of the price box ("0.00"), or nothing to leave it as
// it is (a price other than zero is already there, or the cost is not a number).
std::optional<QString> vendaPelaMargem(const QString& custo, const QString& margem, const QString& venda);

} // namespace catalogo
