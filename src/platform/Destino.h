#pragma once
// The receipt and report destination of a workstation, from its settings values.
#include "Saida.h"
#include "SaidaDispositivo.h"

#include <memory>

namespace saida {

struct ParametrosSaida {
    QString localCupom;     // "LPT1", "COM1", "SEM", "Padrao"…
    QString tamanhoFonte;   // the printer's font size, "9,5"
    ConfiguracaoSerial serial;  // for a port that is a serial line; empty keeps the line as it is
    int limiteMs = 10000;   // how long a port that takes nothing more is waited for
};

// The sink for the setting as destinoDe() reads it; none (nullptr) for "SEM".
std::unique_ptr<Saida> criaSaida(const ParametrosSaida& p);

} // namespace saida
