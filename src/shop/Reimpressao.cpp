/*
 * Rebuilds the receipt of a past sale as lines of text. The caller fills in the sale, le adds its
 * items and client from the database, and corpo lays everything out, taking the amounts from total
 * and desconto. Neither le nor corpo looks at the type of sale, so reimprimivel has to be asked
 * first, and recusa words the answer when it says no. Values that cannot be read stay unset all
 * the way through and print as blanks instead of zeros.
 */
#include "Reimpressao.h"
#include "shop/CodigoProduto.h"
#include "platform/Dinheiro.h"
#include "platform/TextoBR.h"
#include "printing/Colunas.h"
#include "printing/Texto.h"

#include <vector>

namespace reimpressao {

namespace {

QString regua(QChar c) { return QString(Largura, c); }

// A label, blanks up to column 'coluna' - 1, then the text from that column.
QString aPartirDe(const QString& inicio, int coluna, const QString& texto)
{
    // Columns count from 1: the TOTAL label has 26 characters and is padded to 34, so its amount
    // starts at column 35. qMax keeps the width from falling below the label's own length.
    return br::padDireita(inicio, qMax(int(inicio.size()), coluna - 1)) + texto;
}

// At least six places; a longer code is written whole and moves the rest of the line.
QString codigoDaLinha(const QString& codigo)
{
    const QString c = catalogo::codigoZerado(codigo);
    return c.size() < 6 ? br::padDireita(c, 6) : c;
}

QString dinheiro00(const std::optional<Currency>& v) { return v ? br::formata00(*v) : QString(); }

} // namespace

const QStringList& tiposReimprimiveis()
{
    static const QStringList t{QStringLiteral("Venda A Vista Dinheiro"),   QStringLiteral("Venda A vista Cheque A vista"),
                               QStringLiteral("Venda A Prazo Cartão"),     QStringLiteral("Venda A Prazo Promissoria"),
                               QStringLiteral("Venda A Prazo Crediário"),  QStringLiteral("Venda A Prazo Cheque Pré"),
                               QStringLiteral("Venda A Prazo Convênio")};
    return t;
}

bool reimprimivel(const QString& tipo) { return tiposReimprimiveis().contains(tipo, Qt::CaseSensitive); }

QString recusa(const QString& tipo)
{
    return QStringLiteral("Essa movimentação é do tipo ") + br::maiusculas(tipo) + QStringLiteral(" e não pode ser re-impressa");
}

bool temCliente(const QString& codCli)
{
    // Only the first five characters count, the same part le uses to look the client up. Text that
    // is no number, or a zero code, means a sale without a client.
    bool ok = false;
    const double n = br::numeroDe(codCli.left(5), &ok);
    return ok && n != 0;
}

std::optional<Currency> total(const Recibo& r)
{
    // With no items read, the value stored with the sale stands in; it may be unset too, and corpo
    // then prints the label with no amount.
    if (r.itens.isEmpty()) return r.venda.valor;
    Currency soma;
    for (const Item& i : r.itens)
        if (i.valor) soma += *i.valor;
    // Rounded once, on the sum: three items of 0.3333 make 0.9999 and print 1.00, where rounding
    // each first would give 0.99.
    return soma.arredondado(2);
}

Currency desconto(const QVector<Item>& itens)
{
    Currency t;
    // Two units at 10.00 sold for 18.00 add 2.00. An item sold above its list price subtracts, so
    // the result can be negative, and corpo prints the discount only when it is above zero. An
    // item lacking any of the three values is left out.
    for (const Item& i : itens)
        if (i.pv && i.quantid && i.valor) t += i.pv->vezes(*i.quantid) - *i.valor;
    return t;
}

QString linhaItem(const Item& i)
{
    // 6 + 1 + 19 + 1 + 6 + 1 + 6 + 1 + 7 = 48 columns. The numbers end at columns 33, 40 and 48,
    // under the ends of Unit, Qtde and Valor in corpo's heading, so the two must change together.
    const QString um = QStringLiteral(" ");
    return relatorios::Linha()
        .fixo(codigoDaLinha(i.codigo))
        .fixo(um)
        .texto(i.produto, 19)
        .fixo(um)
        .numero(dinheiro00(i.pv), 6)
        .fixo(um)
        .numero(i.quantid ? br::formata00(*i.quantid) : QString(), 6)
        .fixo(um)
        .numero(dinheiro00(i.valor), 7);
}

QStringList corpo(const Recibo& r)
{
    const Venda& v = r.venda;
    QStringList c;
    c << QStringLiteral(" Cupom.:") + v.numero + QStringLiteral(" Data.: ") + (v.data.isValid() ? br::data(v.data) : QString())
             + QStringLiteral(" Hora.: ") + v.hora;
    c << regua(u'.');
    c << relatorios::Centraliza(v.tipo, 45);
    if (r.cliente) {
        const Cliente& k = *r.cliente;
        c << regua(u'.');
        c << (QStringLiteral("Cliente..: ") + k.codigo.left(5) + QStringLiteral("  ") + k.nome).left(44);
        c << QStringLiteral("Endereço.: ") + k.endereco;
        c << QStringLiteral("Bairro...: ") + k.bairro;
        if (!k.telefone.isEmpty()) c << QStringLiteral("Telefone.: ") + k.telefone.left(4) + u'-' + k.telefone.right(4);
    }
    c << regua(u'.');
    c << QStringLiteral("Codigo Descricao do Produto  Unit   Qtde   Valor");
    for (const Item& i : r.itens) c << linhaItem(i);
    c << QString();
    const std::optional<Currency> t = total(r);
    c << aPartirDe(QString(14, u' ') + QStringLiteral("TOTAL.....: "), 35, t ? br::moeda(*t) : QString());
    c << regua(u'=');
    const Currency d = desconto(r.itens);
    if (d > Currency()) {
        c << aPartirDe(QStringLiteral("    Voce teve um desconto de: "), 35, br::moeda(d));
        c << regua(u'=');
    }
    c << aPartirDe(QStringLiteral("Operador(a): "), 20, r.operador);
    c << r.mens1 << r.mens2 << r.mens3;
    return c;
}

bool le(const QString& caminho, Recibo* r, Erro* erro)
{
    // Emptied first, so a Recibo used again cannot keep the items or client of an earlier sale.
    r->itens.clear();
    r->cliente.reset();
    std::vector<QVariantList> linhas;
    bool ok = false;
    const qlonglong numero = r->venda.numero.toLongLong(&ok);
    // A sale number that is not a whole number skips the query and is no error: the receipt simply
    // has no items, and total falls back on the sale's own value.
    if (ok) {
        if (!banco::linhas(caminho,
                           QStringLiteral("SELECT Codigo, Produto, PV, Quantid, Valor FROM MovProd WHERE NumVenda = ? ORDER BY Produto"),
                           {numero}, &linhas, erro))
            return false;
    }
    for (const QVariantList& l : linhas) {
        Item i;
        i.codigo = l.value(0).toString();
        i.produto = l.value(1).toString();
        i.pv = dinheiro::de(l.value(2)).opcional();
        bool q = false;
        const double quantid = br::numeroDe(l.value(3), &q);
        if (q) i.quantid = quantid;
        i.valor = dinheiro::de(l.value(4)).opcional();
        r->itens.push_back(i);
    }
    if (!temCliente(r->venda.codCli)) return true;
    const QString codigo = r->venda.codCli.left(5);
    // The vector still holds the product rows, which must not be taken for a client's below.
    linhas.clear();
    if (!banco::linhas(caminho,
                       QStringLiteral("SELECT Codigo, nome, Endereco, bairro, Telefone FROM CadClientes WHERE Codigo = ?"
                                      " ORDER BY nome LIMIT 1"),
                       {codigo}, &linhas, erro))
        return false;
    // A client no longer in the register still gets a block on the receipt, with the code from the
    // sale and the other fields empty.
    Cliente k;
    k.codigo = codigo;
    if (!linhas.empty()) {
        const QVariantList& l = linhas.front();
        k = Cliente{l.value(0).toString(), l.value(1).toString(), l.value(2).toString(), l.value(3).toString(),
                    l.value(4).toString()};
    }
    r->cliente = k;
    return true;
}

} // namespace reimpressao
