#pragma once
// The shared product journal cursor: the journal window's, re-pointed by the cash book, the
// cash totals, the period report and the purge, appended to by stock changes.
#include "data/CursoresCompartilhados.h"

namespace frmMovProd {
// The journal window's own query: the whole journal by sale number.
inline constexpr const char* ConsultaPadrao = "SELECT * FROM MovProd ORDER BY NumVenda";
// The whole journal by sale number, on its last row, as the journal window's load opens it.
compartilhados::Compartilhado& dtaMovProd();
// The cursor back on the window's own query (nothing bound), read again and on its last row.
bool voltaAoPadrao(Cursor& c);
}
