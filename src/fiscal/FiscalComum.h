#pragma once
// Steps every fiscal driver shares: one copy here, not seven.
#include <QString>

namespace fiscal {
// What Vende_Item adds to TotalDesconto. A line whose ValTot (two decimals) is below zero adds
// its value without sign (unless somaNegativa is false); any other line has ValTot rewritten as
// the two-decimal gross value and adds PV*Qtde (exact to four decimals) less (ValTot - Desc).
void acumulaDesconto(QString& PV, QString& Qtde, QString& Desc, QString& ValTot, bool somaNegativa = true);
// "Essa Operação Encerra o dia, Deseja Continuar!!! " Yes/No, question icon, No default.
bool confirmaReducaoZ();
}
