/*
 * Builds the lines of a sale receipt from the values of one sale, for the screen and for paper. On
 * screen a header, the item lines and a closing block are built by separate calls; on paper
 * corpoImpresso lays out the whole receipt and the two recibo functions add what goes before and
 * after it. Both forms share the column heading, amount line, client block and discount sum, so a
 * change to one of those shows in both. Nothing is kept between calls.
 */
#include "Cupom.h"
#include "shop/CodigoProduto.h"
#include "platform/TextoBR.h"
#include "printing/Colunas.h"

namespace cupom {

namespace {

QString regua(QChar c) { return QString(Largura, c); }

QString codigoDaLinha(const QString& codigo)
{
    // The code is text: padded on its digits, never through a number.
    return catalogo::codigoZerado(codigo).left(6);
}

} // namespace

QString tituloColunas(bool deDesconto)
{
    return deDesconto ? QStringLiteral("Codigo Descricao do Produto  Unit   Qtde   Valor")
                      : QStringLiteral("Codigo Descricao do Produto  Unit  Qtde    Valor");
}

// The item line's fields.
constexpr int LarguraCodigo = 6, LarguraProduto = 19, LarguraPreco = 6, LarguraQde = 6, LarguraValor = 7;

QString linhaItem(const QString& codigo, const QString& produto, Currency pv, const QString& qde, Currency valor)
{
    const QString um = QStringLiteral(" ");
    // The fields and blanks add up to 6+1+19+1+6+1+6+1+7 = 48. A 13-digit bar code shows its first
    // six digits, while a text that is not a code comes back unpadded and is filled with blanks
    // here.
    return relatorios::Linha()
        .fixo(br::padDireita(codigoDaLinha(codigo), LarguraCodigo))
        .fixo(um)
        .texto(produto, LarguraProduto)
        .fixo(um)
        .numero(br::formata00(pv), LarguraPreco)
        .fixo(um)
        .numero(qde, LarguraQde)
        .fixo(um)
        .numero(br::formata00(valor), LarguraValor);
}

QString linhaItem(const Item& i) { return linhaItem(i.codigo, i.produto, i.pv, br::formata000(i.qde), i.valor); }

bool linhaCabe(const Item& i)
{
    auto alem = [](const QString& numero, int largura) { return qMax(0, int(numero.size()) - largura); };
    const int falta = alem(br::formata00(i.pv), LarguraPreco) + alem(br::formata000(i.qde), LarguraQde)
                      + alem(br::formata00(i.valor), LarguraValor);
    // A price two characters too long and a value one too long take 3 of the 19 columns, leaving
    // 16; at 19 the description would have no letter left.
    return falta < LarguraProduto;
}

QStringList cabecalhoTela(const relatorios::Loja& loja, const QDateTime& quando, bool deDesconto)
{
    QStringList r = relatorios::cabecalhoDe(loja);
    r << QStringLiteral(" Cupom.: Data.: ") + br::data(quando.date()) + QStringLiteral(" Hora.: ") + br::hora(quando.time());
    r << regua(u'.');
    r << relatorios::Centraliza(QStringLiteral("Cupom de Vendas"), Largura);
    r << regua(u'.');
    r << tituloColunas(deDesconto);
    return r;
}

Currency descontoTotal(const QVector<Item>& itens)
{
    Currency t;
    // A row of 2 at 10.00 with a value of 18.00 adds 2.00; a row valued above price times quantity
    // lowers the sum.
    for (const Item& i : itens) t += i.pv.vezes(i.qde) - i.valor;
    return t;
}

QString linhaValor(int recuo, const QString& rotulo, const QString& valor, int largura)
{
    return relatorios::Linha().brancos(recuo).fixo(rotulo).numero(valor, largura);
}

namespace {

QStringList blocoCliente(const Cliente& c)
{
    QStringList r;
    // The label, a five-digit code and two blanks take 18 columns, so the cut at 44 leaves 26 for
    // the name.
    r << (QStringLiteral("Cliente..: ") + br::zeros(QString::number(c.codigo), 5) + QStringLiteral("  ") + c.nome).left(44);
    r << QStringLiteral("Endereço.: ") + c.endereco;
    r << QStringLiteral("Bairro...: ") + c.bairro;
    if (!c.telefone.isEmpty()) r << QStringLiteral("Telefone.: ") + c.telefone.left(15);
    return r;
}

QString centrado(const QString& s) { return relatorios::Centraliza(s, Largura); }

QString tipoImpresso(const Dados& d)
{
    return d.tipoVenda.isEmpty() ? QStringLiteral("Cupom Orcamento") : d.tipoVenda;
}

} // namespace

QStringList fechamentoTela(const Dados& d)
{
    QStringList r;
    r << regua(u'.');
    if (d.cliente) {
        r << centrado(QStringLiteral("Venda com entrega a domicilio"));
        r << blocoCliente(*d.cliente);
        r << regua(u'.');
    }
    // Without a sale type the screen keeps the row as blanks, where the paper prints "Cupom
    // Orcamento".
    r << (d.tipoVenda.isEmpty() ? QString(24, u' ') : centrado(d.tipoVenda));
    r << regua(u'.');
    r << linhaValor(6, QStringLiteral("TOTAL...:   "), d.total, 13);
    bool ok = false;
    const Currency pago = br::moedaDe(d.pagando, &ok);
    // Text that does not read as money is shown as typed; the paper shows the typed text in either
    // case.
    r << linhaValor(6, QStringLiteral("PAGO....:   "), ok ? br::moeda(pago) : d.pagando, 13);
    r << linhaValor(6, QStringLiteral("Troco...:   "), d.troco, 13);
    r << regua(u'=');
    const Currency desconto = descontoTotal(d.itens);
    // A zero or negative sum prints no discount line.
    if (desconto > Currency()) {
        r << QStringLiteral("     Voce teve um desconto de: R$ ") + br::formata00(desconto);
        r << regua(u'=');
    }
    r << d.operador << d.mens1 << d.mens2 << d.mens3;
    r << QStringLiteral(" ");
    return r;
}

QStringList corpoImpresso(const Dados& d)
{
    QStringList r = relatorios::cabecalhoDe(d.loja);
    // reciboPorta and reciboImpressora put their own first line in place of this rule. The store
    // header must hold at least one line, since removeFirst needs a non-empty list.
    r.removeFirst();
    r << QStringLiteral(" Cupom.:") + d.numero + QStringLiteral(" Data.: ") + br::data(d.quando.date())
             + QStringLiteral(" Hora.: ") + br::hora(d.quando.time());
    r << regua(u'.');
    r << centrado(tipoImpresso(d));
    // Centred by the caption's own length, then written in upper case.
    r << QString(br::espacosCentraliza(Largura, int(d.cabecalhoVenda.size())), u' ') + br::maiusculas(d.cabecalhoVenda);
    r << regua(u'.');
    if (d.cliente) {
        r << blocoCliente(*d.cliente);
        r << QString();
        r << regua(u'.');
    }
    r << tituloColunas(true);
    for (const Item& i : d.itens) r << linhaItem(i);
    r << QString();
    r << linhaValor(14, QStringLiteral("TOTAL...: "), d.total, 13);
    r << linhaValor(14, QStringLiteral("PAGO....: "), d.pagando, 13);
    r << linhaValor(14, QStringLiteral("Troco...: "), d.troco, 13);
    r << regua(u'-');
    const Currency desconto = descontoTotal(d.itens);
    if (desconto > Currency()) {
        const QString texto = QStringLiteral("    Voce teve um desconto de: ");
        // The text has 30 characters, so 4 blanks follow and "R$ " starts in column 35.
        r << texto + QString(qMax(0, 34 - int(texto.size())), u' ') + QStringLiteral("R$ ") + br::formata00(desconto);
        r << regua(u'-');
    }
    if (!d.comentario.isEmpty()) {
        r << d.comentario.left(Largura);
        r << regua(u'-');
    }
    r << d.operador << d.mens1 << d.mens2 << d.mens3;
    return r;
}

QStringList reciboPorta(const Dados& d)
{
    QStringList r{regua(u'=')};
    r << corpoImpresso(d);
    for (int i = 0; i < 12; ++i) r << QString();
    return r;
}

QStringList reciboImpressora(const Dados& d, int pontos)
{
    // The list starts with one empty line; it is not an empty list.
    QStringList r{QString()};
    r << corpoImpresso(d);
    for (int i = 0; i < pontos; ++i) r << QStringLiteral(".");
    return r;
}

} // namespace cupom
