/*
 * Turns a workstation's setting into its output sink: destinoDe() picks the kind, and the caller
 * owns the result, nullptr when there is none.
 */
#include "Destino.h"
#include "SaidaImpressora.h"

namespace saida {

std::unique_ptr<Saida> criaSaida(const ParametrosSaida& p)
{
    switch (destinoDe(p.localCupom)) {
    case Destino::Nenhum:
        return nullptr;
    case Destino::Porta:
        return std::make_unique<SaidaDispositivo>(p.localCupom, p.serial, p.limiteMs);
    case Destino::Impressora:
        return std::make_unique<SaidaImpressora>(p.tamanhoFonte);
    }
    return nullptr;
}

} // namespace saida
