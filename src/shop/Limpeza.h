#pragma once
// The purge of old movements: the cash and product journal rows of a range of days.
#include "data/Banco.h"
#include <QDate>

namespace limpeza {

// What a range holds: every cash row and product row dated in it (the open credit sales
// among the cash rows included, as the bars count every row they pass).
struct Contagem {
    int caixa = 0;
    int produtos = 0;
};
Contagem conta(const QDate& primeiro, const QDate& ultimo, Erro* erro = nullptr);

struct Resultado {
    bool ok = false;
    int caixa = 0;         // cash rows deleted
    int produtos = 0;      // product rows deleted
    Erro erro;
};
// Deletes, in one transaction, the MovCaixa rows with Data in [primeiro, ultimo] whose Situacao
// is not exactly "EM ABERTO", and the MovProd rows with DT_BASE in the range. Both limits are
// included; a first day after the last deletes nothing. On a failure nothing is deleted.
Resultado limpa(const QDate& primeiro, const QDate& ultimo);

} // namespace limpeza
