#pragma once
// The shared cash journal cursor: the cash book's, re-pointed by the client register (a client's
// purchases), the cash totals and the purge.
#include "data/CursoresCompartilhados.h"

namespace frmMovCaixa {
// The whole journal by sale number, on its last row, as the cash book's load opens it.
compartilhados::Compartilhado& dtaMovCaixa();
}

namespace caixa {
// The number the next sale, receipt, remainder or bill payment takes: the highest NumVenda of
// the whole journal plus one, 1 when it is empty (manual rows carry 0 and count for nothing).
// Read it inside the writer's transaction, just before its row is added, so that two
// workstations never take the same number. 0 with 'erro' set when the journal cannot be read.
qint64 proximoNumero(Erro* erro = nullptr);
}
