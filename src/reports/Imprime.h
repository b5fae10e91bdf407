#pragma once
// The end of every report window's Imprimir: the text out through ImprimirTexto, and the user
// told when it failed ("SEM" is no failure).
#include "printing/ImprimirTexto.h"

namespace relatorios {

// An empty factory prints to the sink the settings choose.
void imprimeRelatorio(const Texto& t, const FabricaSaida& fabrica);

} // namespace relatorios
