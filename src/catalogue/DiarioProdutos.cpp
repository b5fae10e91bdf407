/*
 * Builds the product journal row for a stock movement and inserts journal rows into MovProd:
 * linhaDeEstoque fills a row in memory, insere writes one to the database.
 */
#include "DiarioProdutos.h"
#include "CodigoProduto.h"
#include "data/Globais.h"
#include <QDateTime>

namespace diario {

// Fields not set here, such as numVenda and codCli, keep the defaults of LinhaMovProd.
LinhaMovProd linhaDeEstoque(const QString& codigo, const QString& produto, Currency pv, Currency pc,
                            double quantid, const QDateTime& quando)
{
    LinhaMovProd l;
    l.hora = quando.time();
    l.dtBase = quando.date();
    l.produto = produto;
    l.pv = pv;
    l.quantid = quantid;
    // The sign follows the quantity: 2.50 times -3 gives -7.50, booked below as Saida.
    l.valor = pv.vezes(quantid).arredondado(2);
    l.codigo = codigo;
    l.pc = pc.arredondado(2);   // passed through the locale's currency format: two decimals
    l.tipo = quantid > 0 ? QStringLiteral("Entrada") : QStringLiteral("Saida");
    return l;
}

bool insere(const LinhaMovProd& l, Erro* erro)
{
    // The values are bound by position, so their order must match the column list.
    return banco::executa(
        g::CaminhoBanco,
        QStringLiteral("INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, "
                       "desconto, TP_VENDA, TP_PAGAM, CD_OPER, CodCli) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {l.numVenda, l.hora, l.dtBase, l.produto, QVariant::fromValue(l.pv), l.quantid, QVariant::fromValue(l.valor),
         catalogo::codigoZerado(l.codigo), QVariant::fromValue(l.pc), l.tipo, l.desconto, l.tpVenda, l.tpPagam,
         l.cdOper, l.codCli},
        erro);
}

} // namespace diario
