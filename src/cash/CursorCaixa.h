#pragma once
// The shared cash journal cursor: the cash book's, re-pointed by the client register (a client's
// purchases), the cash totals and the purge.
#include "data/CursoresCompartilhados.h"

namespace frmMovCaixa {
// The whole journal by sale number, on its last row, as the cash book's load opens it.
compartilhados::Compartilhado& dtaMovCaixa();
}
