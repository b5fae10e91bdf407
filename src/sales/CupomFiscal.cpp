/*
 * Prints a recorded sale as a fiscal coupon through an ImpressoraFiscal driver and gathers what
 * the coupon needs: items, client, store texts and discounts. The shorter imprimeCupomFiscal reads
 * settings and store, then calls the longer one, which drives the printer in a fixed order:
 * drawer, opening, items, discount, totals, closing. Globals are shared with the drivers, so
 * g::TotalDesconto is reset before the items and g::ClienteVenda is put back at the end.
 */
#include "CupomFiscal.h"

#include "shop/CursorClientes.h"
#include "data/CursoresConfig.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"

namespace vendas {

namespace {
// The coupon's client texts: one blank stands for no value (the printers refuse empty fields).
QString ouBranco(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

// pv x qde - valor, all three as money.
Currency descontoDaLinha(const cupom::Item& i)
{
    // A pv of 2,50 x 3 with a valor of 7,00 gives 0,50; a line charged above its price gives a
    // negative amount. The quantity passes through Currency first, so it is multiplied at money
    // precision.
    return i.pv.vezes(Currency::fromDouble(i.qde).toDouble()) - i.valor;
}
} // namespace

// Reads the cursor's current row without moving it; the caller places it on the line wanted.
cupom::Item itemDaLinha(const Cursor& linha)
{
    cupom::Item i;
    i.codigo = linha.campo(QStringLiteral("Codigo")).toString();
    i.produto = linha.campo(QStringLiteral("Produto")).toString();
    i.pv = linha.moeda(QStringLiteral("pv"));
    i.qde = linha.numero(QStringLiteral("qde"));
    i.valor = linha.moeda(QStringLiteral("Valor"));
    i.icms = linha.campo(QStringLiteral("ICMS")).toString();
    return i;
}

// The model is read from g::ModeloFiscal at each call, and the caller owns the driver returned.
std::unique_ptr<ImpressoraFiscal> driverAtual() { return criaImpressoraFiscal(g::ModeloFiscal); }

bool estacaoFiscal()
{
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    // Settings that cannot be read count as a station that is not fiscal.
    return p && p->estacaoFiscal();
}

QString textoSemDriverFiscal()
{
    return QStringLiteral("Não foi possível encerrar a venda: o modelo de impressora fiscal desta estação não "
                          "está configurado (Configurações), Verifique!!!");
}

cupom::Cliente clienteDaVenda()
{
    cupom::Cliente c;
    // Code 0 means a sale without a client, so the client cursor is not consulted.
    if (g::ClienteVenda == 0) return c;
    Cursor& k = frmCadClientes::dtaCadCli().cursor();
    // Set before the cursor test, so the code survives even when there is no row to give name and
    // address. Those texts come from the current row, which is not searched by code: the cursor
    // must already stand on this client.
    c.codigo = g::ClienteVenda;
    if (k.EOF_() || k.BOF() || k.posicao() < 0) return c;
    auto campo = [&k](const char* nome) { return k.campo(QString::fromLatin1(nome)).toString(); };
    c.nome = campo("nome");
    c.endereco = campo("endereco");
    c.bairro = campo("bairro");
    c.telefone = campo("Telefone");
    return c;
}

LojaCupom lojaDoCupom()
{
    LojaCupom l;
    Cursor& c = frmUsuario::DtaUsuario().cursor();
    // Fresh: store data edited since the last sale is printed on this one.
    if (!c.Refresh() || c.EOF_()) return l;
    // Assigns only the Loja part of l; the three messages are filled in below. lojaAtual does not
    // refresh the cursor, so it has to come after the Refresh above.
    static_cast<relatorios::Loja&>(l) = relatorios::lojaAtual();
    auto campo = [&c](const char* nome) { return c.campo(QString::fromLatin1(nome)).toString(); };
    l.mens1 = campo("mens1");
    l.mens2 = campo("mens2");
    l.mens3 = campo("mens3");
    return l;
}

Currency descontoDoCupom(const QList<cupom::Item>& itens)
{
    Currency total;
    // Rounded after each line, exactly as imprimeCupomFiscal does, so both reach the same total;
    // rounding only the final sum could differ by a cent.
    for (const cupom::Item& i : itens) total = (total + descontoDaLinha(i)).arredondado(2);
    return total;
}

void imprimeCupomFiscal(ImpressoraFiscal& impressora, const VendaRegistrada& venda)
{
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    // Unreadable settings leave the drawer shut, but the coupon is still printed.
    imprimeCupomFiscal(impressora, venda, lojaDoCupom(), p && p->usaGaveta());
}

void imprimeCupomFiscal(ImpressoraFiscal& impressora, const VendaRegistrada& venda, const LojaCupom& loja,
                        bool abreGaveta)
{
    // The sale is committed before this runs; the printer's waits never hold the write lock.
    Q_ASSERT(!banco::emTransacao());
    // Held for the whole coupon: the screen refuses another closing or a drawer pulse meanwhile.
    SequenciaFiscal ocupada;
    // A driver that writes the coupon's client back into g::ClienteVenda (Elgin) must not attach
    // this recorded sale's client to the next one.
    const int32_t clienteDaTela = g::ClienteVenda;

    if (abreGaveta) impressora.Abrir_Gaveta();

    const cupom::Cliente& cli = venda.cliente;
    // Without a client code the texts sent are single blanks, whatever the other client fields
    // hold.
    const bool comCliente = cli.codigo != 0;
    {
        // Local copies go to the driver here and in the calls below, so nothing it does to its
        // arguments can reach loja or venda.
        QString razsocial = loja.razsocial, tel = loja.tel, endereco = loja.endereco, bairro = loja.bairro,
                estado = loja.estado, cnpj = loja.cnpj;
        int numero = venda.numVenda;
        QString tipVenda = venda.descricaoVenda;
        float codigoCli = comCliente ? float(cli.codigo) : 0.0f;
        QString nome = comCliente ? ouBranco(cli.nome) : QStringLiteral(" ");
        QString endCli = comCliente ? ouBranco(cli.endereco) : QStringLiteral(" ");
        QString bairroCli = comCliente ? ouBranco(cli.bairro) : QStringLiteral(" ");
        QString telCli = comCliente ? ouBranco(cli.telefone) : QStringLiteral(" ");
        impressora.Abre_Cupom(razsocial, tel, endereco, bairro, estado, cnpj, numero, tipVenda, codigoCli, nome, endCli,
                              bairroCli, telCli);
    }

    // What the drivers add up in Vende_Item belongs to this coupon alone.
    g::TotalDesconto = QStringLiteral("0");
    Currency descontoTotal;
    for (const cupom::Item& item : venda.itens) {
        const Currency desc = descontoDaLinha(item);
        QString codigo = item.codigo, produto = item.produto, pv = br::formata00(item.pv), icms = item.icms,
                qde = br::formata000(item.qde), descLinha = br::formata00(desc), valor = br::formata00(item.valor);
        impressora.Vende_Item(codigo, produto, pv, icms, qde, descLinha, valor);
        descontoTotal = (descontoTotal + desc).arredondado(2);
    }
    // The call carries no amount; descontoTotal only decides whether it is made. Lines offset each
    // other: 1,00 of discount and a line charged 1,00 above its price add up to zero, and the call
    // is skipped.
    if (descontoTotal > Currency()) impressora.desconto();

    const QString total = br::moeda(venda.total);
    {
        // Here valRec is the sale's total, while Fecha_Cupom below gets the amount paid under the
        // same name: for a sale of 18,00 paid with 20,00, first 18,00 and then 20,00.
        QString mensagem = QStringLiteral(" "), tipRec = venda.tipPagam, valRec = total;
        impressora.Totaliza(mensagem, tipRec, valRec);
    }
    {
        // The amount paid goes out as the text typed at the screen when there is one, otherwise as
        // venda.pago formatted.
        QString mensagem = QStringLiteral("Mensagem"), tot = total,
                pagando = venda.pagoDigitado.isEmpty() ? br::formata00(venda.pago) : venda.pagoDigitado,
                troco = br::moeda(venda.troco), totDesc = br::formata00(descontoTotal), vendedor = venda.vendedor,
                operador = QStringLiteral("Operador"), mens1 = loja.mens1, mens2 = loja.mens2, mens3 = loja.mens3,
                vCod = QString::number(venda.numVenda), tipRec = venda.tipPagam, valRec = br::formata00(venda.pago);
        impressora.Fecha_Cupom(mensagem, tot, pagando, troco, totDesc, vendedor, operador, mens1, mens2, mens3, vCod,
                               tipRec, valRec);
    }
    // Comes after the last driver call, since a write-back in a later call would undo it.
    g::ClienteVenda = clienteDaTela;
}

} // namespace vendas
