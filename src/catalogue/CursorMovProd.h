#pragma once
// The shared product journal cursor: the journal window's, re-pointed by the cash book, the
// cash totals, the period report and the purge, appended to by stock changes.
#include "data/CursoresCompartilhados.h"

namespace frmMovProd {
// The whole journal by sale number, on its last row, as the journal window's load opens it.
compartilhados::Compartilhado& dtaMovProd();
}
