#include "RestauraLoja.h"
#include "cash/FrmTotCaixa.h"
#include "pickers/Pesquisa.h"
#include "sales/Vendas.h"
#include "shop/Fechamento.h"

namespace teste {

struct RestauraLoja::Guardado {
    relatorios::FabricaSaida fabrica = vendas::fabricaSaida();
    void (*aposEscrita)(int) = vendas::aposEscrita;
};

RestauraLoja::RestauraLoja() : guardado_(std::make_unique<Guardado>()) {}

RestauraLoja::~RestauraLoja()
{
    vendas::defineFabricaSaida(guardado_->fabrica);
    vendas::aposEscrita = guardado_->aposEscrita;
    caixa::FrmTotCaixa::defineDestino(nullptr);
    frmVendas::defineTxtPesquisa(QString());
}

} // namespace teste
