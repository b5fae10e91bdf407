#pragma once
// Item entry and discount arithmetic of the sales screen, apart from the widgets.
#include "Cupom.h"
#include "platform/Currency.h"
#include <QString>
#include <optional>

namespace vendas {

// What Enter in the search box holds: a number is a product code, except 13 digits beginning
// with "2", an in-store scale label; anything else is the beginning of a description.
enum class Entrada { Descricao, Codigo, Etiqueta };
Entrada classifica(const QString& texto);

// The product code of a label: positions 2 to 7, as text.
QString codigoDaEtiqueta(const QString& etiqueta);
// The quantity a label carries: with TipoBalanca 1 its price (positions 8-10 units, 11-12
// cents) divided by the product's price, to three decimals; otherwise its weight (8-9 kg,
// 10-12 g). No value, with the reason, when it cannot give one above zero (no price).
std::optional<double> quantidadeDaEtiqueta(const QString& etiqueta, int tipoBalanca, Currency pv, QString* motivo = nullptr);

// A quantity taken to three decimals, as "0.000" keeps it.
double tresCasas(double qde);
// The line value: price x quantity (three decimals), to the cent. ok false (the value at the
// nearest limit) when money cannot hold it.
Currency valorDaLinha(Currency pv, double qde, bool* ok = nullptr);

// The open-sale row of a product sold at 'preco' (the catalogue's PV or the price typed in the
// prompt) and 'qde': pv and pc in the currency format (two decimals), the quantity to three
// decimals, the value preco x quantity to the cent, desconto 0. No row when it cannot enter a sale
// whose rows add up to 'total': its value or the new total beyond what money holds, or a receipt
// line that could not keep its 48 columns (cupom::linhaCabe).
std::optional<cupom::Item> itemDaVenda(const QString& codigo, const QString& produto, Currency preco, Currency custo, double qde,
                                       const QString& icms, Currency total);
// The sum of the rows' values; no value when money cannot hold it.
std::optional<Currency> totalDe(const QVector<cupom::Item>& itens);

// The percentage of a coupon discount: typed as money against the sum of pv x qde of the
// priced rows (to three decimals), or typed as percent. No value when it falls outside 0 to
// 100 or the base is zero.
std::optional<double> percentualDesconto(bool emDinheiro, Currency digitado, Currency base);
// A priced row's value after the discount: pv x qde less the percentage, to four decimals.
Currency valorComDesconto(Currency pv, double qde, double percentual);

} // namespace vendas
