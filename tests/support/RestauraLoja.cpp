/*
 * Keeps the sales output factory found at construction and puts it back at destruction, before the
 * base class destructor restores the general state.
 */
#include "RestauraLoja.h"
#include "cash/FrmTotCaixa.h"
#include "pickers/Pesquisa.h"
#include "sales/Vendas.h"

namespace teste {

struct RestauraLoja::Guardado {
    relatorios::FabricaSaida fabrica = vendas::fabricaSaida();
};

RestauraLoja::RestauraLoja() : guardado_(std::make_unique<Guardado>()) {}

RestauraLoja::~RestauraLoja()
{
    vendas::defineFabricaSaida(guardado_->fabrica);
    caixa::FrmTotCaixa::defineDestino(nullptr);
    frmVendas::defineTxtPesquisa(QString());
}

} // namespace teste
