#pragma once
// The Bematech result display, shared by the Bematech driver and the Elgin drawer pulse.
#include "FiscalComum.h"
#include <QString>
#include <cstdint>

namespace fiscal {
// Return code of the last call into BemaFi32.dll, by any driver.
extern int16_t RetornoBematech;

// Shows the outcome of RetornoBematech: the error text of a failure code, or for 1 the printer's
// status bytes read back through Bematech_FI_RetornoImpressora. At most one box, button OK.
void MostraRetornoBematech(BibliotecaFiscal& bema, const QString& Texto1, const QString& Texto2, const QString& Titulo);

// The box for a return code other than 1 (empty for a code that shows nothing).
struct CaixaBematech { QString texto; int icone = 0; };
CaixaBematech textoRetornoBematech(int codigo);
// The box for the code 1 with the given status; empty text when nothing is shown.
QString textoStatusBematech(int ack, int st1, int st2, const QString& Texto1, const QString& Texto2);
}
