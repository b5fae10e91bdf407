#pragma once
// A cash sale as the tests record it without the screen: "Venda A Vista Dinheiro", operator
// "01", no client. Header-only: the helper processes, which link no test library, use it too.
#include "shop/Fechamento.h"

namespace teste {
inline vendas::Venda vendaEmDinheiro(const vendas::VendaAberta& aberta, Currency valor, const QDateTime& quando)
{
    vendas::Venda v;
    v.aberta = aberta;
    v.tipo = QStringLiteral("Venda A Vista Dinheiro");
    v.tipVenda = QStringLiteral("A vista");
    v.tipPagam = QStringLiteral("Dinheiro");
    v.valor = valor;
    v.cdOper = QStringLiteral("01");
    v.quando = quando;
    return v;
}
} // namespace teste
