/*
 * Works out what a typed or scanned text means and what a sale row is worth, with no state and no
 * database. For a label, codigoDaEtiqueta gives the product and quantidadeDaEtiqueta, given its
 * price, the quantity; itemDaVenda then builds the row.
 */
#include "Itens.h"
#include "platform/TextoBR.h"
#include <cmath>

namespace vendas {

Entrada classifica(const QString& texto)
{
    if (!br::ehNumero(texto)) return Entrada::Descricao;
    // A label's fields are fixed positions: only thirteen plain digits make one.
    if (texto.size() == 13 && texto.startsWith(u'2') && br::soDigitos(texto)) return Entrada::Etiqueta;
    return Entrada::Codigo;
}

QString codigoDaEtiqueta(const QString& etiqueta) { return etiqueta.mid(1, 6); }

double tresCasas(double qde) { return std::round(qde * 1000.0) / 1000.0; }

std::optional<double> quantidadeDaEtiqueta(const QString& etiqueta, int tipoBalanca, Currency pv, QString* motivo)
{
    if (tipoBalanca == 1) {
        // Label 2001234012507 holds 01250, or 12.50 as a price; with a product price of 5.00 the
        // quantity is 2.5. Read as a weight below, the same digits give 01 and 250, or 1.25.
        const Currency preco = Currency::fromRaw(etiqueta.mid(7, 5).toLongLong() * 100);
        const Currency unitario = pv.arredondado(2);
        if (unitario <= Currency()) {
            if (motivo) *motivo = QString::fromUtf8("Produto sem preço de venda, a etiqueta não dá a quantidade");
            return std::nullopt;
        }
        return tresCasas(preco.toDouble() / unitario.toDouble());
    }
    return etiqueta.mid(7, 2).toInt() + etiqueta.mid(9, 3).toInt() / 1000.0;
}

Currency valorDaLinha(Currency pv, double qde, bool* ok)
{
    bool cabe = true;
    const Currency v = pv.vezes(tresCasas(qde), &cabe);
    if (ok) *ok = cabe;
    return cabe ? v.arredondado(2) : v;
}

std::optional<cupom::Item> itemDaVenda(const QString& codigo, const QString& produto, Currency preco, Currency custo, double qde,
                                       const QString& icms, Currency total)
{
    bool cabe = true;
    cupom::Item i;
    i.codigo = codigo;
    i.produto = produto;
    i.qde = tresCasas(qde);
    i.pv = preco.arredondado(2);
    i.pc = custo.arredondado(2);
    // Uses preco, not the rounded i.pv: 1.234 x 10 gives 12.34, where 1.23 would give 12.30.
    i.valor = valorDaLinha(preco, i.qde, &cabe);
    i.icms = icms;
    if (!cabe || !std::isfinite(i.qde) || !total.mais(i.valor) || !cupom::linhaCabe(i)) return std::nullopt;
    return i;
}

std::optional<Currency> totalDe(const QVector<cupom::Item>& itens)
{
    std::optional<Currency> t = Currency();
    // Must stop at the first overflow, as t is then empty and cannot be added to. No rows give
    // zero.
    for (const cupom::Item& i : itens)
        if (!(t = t->mais(i.valor))) break;
    return t;
}

std::optional<double> percentualDesconto(bool emDinheiro, Currency digitado, Currency base)
{
    double p = digitado.toDouble();
    if (emDinheiro) {
        if (base <= Currency()) return std::nullopt;
        // 5.00 off a base of 30.00 gives 16.667.
        p = std::round(digitado.toDouble() * 100.0 / base.toDouble() * 1000.0) / 1000.0;
    }
    // Written as a negation so that NaN is refused too.
    if (!(p >= 0 && p <= 100)) return std::nullopt;
    return p;
}

Currency valorComDesconto(Currency pv, double qde, double percentual)
{
    const Currency bruto = pv.vezes(qde);
    return bruto - bruto.percentual(percentual);
}

} // namespace vendas
