// The cash totals listing, byte for byte: the list's lines (which the Windows printer prints
// as shown) and the port's own version; wide figures never lose digits.
#include "shop/RelatorioCaixa.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>

// It sits at global scope beside QString so that googletest finds it by argument-dependent lookup;
// inside the unnamed namespace it would not be found.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using caixa::LinhaCaixa;

// Operator and date are fixed because the listing takes neither from the rows: its heading comes
// from Cabecalho.
LinhaCaixa linha(const char* tipo, const char* valor, const char* doc = "")
{
    LinhaCaixa l;
    l.tipo = QString::fromUtf8(tipo);
    if (valor) l.valor = Currency::fromText(QString::fromLatin1(valor));
    l.operador = "01";
    l.data = QDate(2026, 12, 10);
    l.documento = QString::fromUtf8(doc);
    return l;
}

// The nine rows give the figures of both listings. The grand total is 10 + 3,50 + 5 + 7 + 1 =
// 26,50: the Crediário sale of 1,00 has no line of its own, so the four printed sales add up to
// 25,50. The balance is 10 + 4 + 12,50 - 3 - 2 = 21,50.
caixa::Totais exemplo()
{
    return caixa::totaliza({linha("Venda A Vista Dinheiro", "10,00"), linha("Venda A vista Cheque A vista", "3,50"),
                            linha("Venda A Prazo Cartão", "5,00"), linha("Venda A Prazo Promissoria", "7,00"),
                            linha("Venda A Prazo Crediário", "1,00"), linha("Recebimento de vendas a prazo", "4,00"),
                            linha("Outros Recebimentos", "12,50", "TROCO INICIAL"),
                            linha("Outros Pagamentos", "-3,00", "CONTA DE LUZ COM DESCRICAO LONGA"),
                            linha("Pagamento de duplicatas", "-2,00")},
                           0, QDate(2026, 12, 31));
}

caixa::Cabecalho todos()
{
    caixa::Cabecalho c;
    c.dtinicial = "01/12/2026";
    c.dtfinal = "31/12/2026";
    return c;
}

// A line of totals has 5 spaces, a label of 33 characters and a figure right-aligned in 10, which
// makes 48. The detail lines put their figure straight after the document, so it moves with the
// length of that text, and the cash balance is printed without padding. The payment details come
// after both payment totals, and a blank line closes the list.
const QStringList kTela = {
    QString::fromUtf8("        Totalizacao do Caixa..: 0 TODOS"),
    QString::fromUtf8("    No Periodo de..: 01/12/2026  a 31/12/2026"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8("1. VENDAS"),
    QString::fromUtf8("     Vendas a Vista Dinheiro.........:     10,00"),
    QString::fromUtf8("     Vendas a Vista Cheque...........:      3,50"),
    QString::fromUtf8("     Vendas a Cartao.................:      5,00"),
    QString::fromUtf8("     Vendas Promissoria (Fiado)......:      7,00"),
    QString::fromUtf8(""),
    QString::fromUtf8("     TOTAL GERAL DO CAIXA............:     26,50"),
    QString::fromUtf8(""),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8("2. RECEBIMENTOS"),
    QString::fromUtf8("     Recebimentos de Vendas a Prazo.::      4,00"),
    QString::fromUtf8("     Outros Recebimentos.............:     12,50"),
    QString::fromUtf8("      TROCO INICIAL     12,50"),
    QString::fromUtf8(""),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8("3. PAGAMENTOS"),
    QString::fromUtf8("     Pagamentos diversos.............:     -3,00"),
    QString::fromUtf8("     Pagamentos de duplicatas........:     -2,00"),
    QString::fromUtf8("      CONTA DE LUZ COM DESCRICAO LONGA     -3,00"),
    QString::fromUtf8(""),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8("4. ESTATISTICA"),
    QString::fromUtf8("     Total de operacoes..............:         9"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8("       Venda Dinheiro................:         1"),
    QString::fromUtf8("       Venda Cheque Avista...........:         1"),
    QString::fromUtf8("       Venda Cartao..................:         1"),
    QString::fromUtf8("       Venda Promissoria.............:         1"),
    QString::fromUtf8("       Outros Recebimentos...........:         1"),
    QString::fromUtf8("       Recebimentos A prazo..........:         1"),
    QString::fromUtf8("       Saidas do Caixa...............:         1"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8(""),
    QString::fromUtf8("5. SALDO DO CAIXA EM DINHEIRO"),
    QString::fromUtf8("       Saldo do caixa em dinheiro......:21,50"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8("6. Assinatura"),
    QString::fromUtf8(""),
    QString::fromUtf8(""),
    QString::fromUtf8("    _________________________________________"),
    QString::fromUtf8("                      TODOS"),
    QString::fromUtf8(""),
};

// The port indents one space less than the screen and adds the block of cost, sale and profit from
// Vendidos. Grand total, that block and the balance are printed without padding. Detail figures
// stand in a fixed column here: "TROCO INICIAL" ends before it, while the longer document (5 + 32
// = 37 characters) runs past it and sends its figure to the next line, in the same column. There
// is no blank line at the end.
const QStringList kPorta = {
    QString::fromUtf8("        Totalizacao do Caixa..: 0 TODOS"),
    QString::fromUtf8("    No Periodo de..: 01/12/2026  a 31/12/2026"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8("1. VENDAS"),
    QString::fromUtf8("    Vendas a Vista Dinheiro.........:     10,00"),
    QString::fromUtf8("    Vendas a Vista Cheque...........:      3,50"),
    QString::fromUtf8("    Vendas a Cartao.................:      5,00"),
    QString::fromUtf8("    Vendas Promissoria (Fiado)......:      7,00"),
    QString::fromUtf8(""),
    QString::fromUtf8("    TOTAL GERAL DO CAIXA............:26,50"),
    QString::fromUtf8(""),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8("    Total de Vendas Preço de Custo..:3,00"),
    QString::fromUtf8("    Total de Vendas Preço de Venda..:5,00"),
    QString::fromUtf8("    Total de Vendas Lucro Líquido...:2,00"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8(""),
    QString::fromUtf8("2. RECEBIMENTOS"),
    QString::fromUtf8("    Recebimentos de Vendas a Prazo.::      4,00"),
    QString::fromUtf8("    Outros Recebimentos.............:     12,50"),
    QString::fromUtf8("     TROCO INICIAL                12,50"),
    QString::fromUtf8(""),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8("3. PAGAMENTOS"),
    QString::fromUtf8("    Pagamentos diversos.............:     -3,00"),
    QString::fromUtf8("    Pagamentos de duplicatas........:     -2,00"),
    QString::fromUtf8("     CONTA DE LUZ COM DESCRICAO LONGA     "),
    QString::fromUtf8("                                  -3,00"),
    QString::fromUtf8(""),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8("4. ESTATISTICA"),
    QString::fromUtf8("    Total de operacoes..............:         9"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8("      Venda Dinheiro................:         1"),
    QString::fromUtf8("      Venda Cheque Avista...........:         1"),
    QString::fromUtf8("      Venda Cartao..................:         1"),
    QString::fromUtf8("      Venda Promissoria.............:         1"),
    QString::fromUtf8("      Outros Recebimentos...........:         1"),
    QString::fromUtf8("      Recebimentos A prazo..........:         1"),
    QString::fromUtf8("      Saidas do Caixa...............:         1"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8(""),
    QString::fromUtf8("5. SALDO DO CAIXA EM DINHEIRO"),
    QString::fromUtf8("    Saldo do caixa em dinheiro......:21,50"),
    QString::fromUtf8("------------------------------------------------"),
    QString::fromUtf8(""),
    QString::fromUtf8("6. Assinatura"),
    QString::fromUtf8(""),
    QString::fromUtf8(""),
    QString::fromUtf8("    _________________________________________"),
    QString::fromUtf8("                      TODOS"),
};

TEST(ListagemCaixa, TelaLinhaALinha)
{
    const QStringList l = caixa::linhasNaTela(todos(), exemplo());
    EXPECT_EQ(l, kTela);
    // The comparison above decides the test; this loop names each line that differs. qMin keeps
    // the index inside both lists when their lengths differ.
    for (int i = 0; i < qMin(l.size(), kTela.size()); ++i) EXPECT_EQ(l[i], kTela[i]) << "linha " << i;
}

TEST(ListagemCaixa, PortaLinhaALinha)
{
    // These figures are set by hand and not derived from the example, which is why the 5,00 sold
    // need not agree with the 26,50 of the cash rows.
    caixa::Vendidos v;
    v.custo = Currency::fromText("3,00");
    v.venda = Currency::fromText("5,00");
    v.lucro = Currency::fromText("2,00");
    const QStringList l = caixa::linhasNaPorta(todos(), exemplo(), v);
    // Both texts and order have to match, including the detail that is split over two lines.
    EXPECT_EQ(l, kPorta);
    for (int i = 0; i < qMin(l.size(), kPorta.size()); ++i) EXPECT_EQ(l[i], kPorta[i]) << "linha " << i;
}

TEST(ListagemCaixa, SemDetalhesOsTotaisVemSeguidosDaRegra)
{
    // No rows at all: no details to list, and each amount is zero.
    const QStringList l = caixa::linhasNaTela(todos(), caixa::totaliza({}, 0, {}));
    const int r = l.indexOf("2. RECEBIMENTOS");
    ASSERT_GE(r, 0);
    // After the title and its two totals, r + 3 is where the first detail would stand. The blank
    // line and the rule move up to it, so nothing marks the missing details.
    EXPECT_EQ(l.mid(r + 3, 3), (QStringList{"", QString(48, u'-'), ""}));
    const int p = l.indexOf("3. PAGAMENTOS");
    // The fourth line checked is the next title, which shows that no extra blank line slips in
    // between the sections.
    EXPECT_EQ(l.mid(p + 3, 4), (QStringList{"", QString(48, u'-'), "", "4. ESTATISTICA"}));
    // Zero is printed as "0,00" in the full width of 10, not left blank.
    EXPECT_EQ(l[r + 1], "     Recebimentos de Vendas a Prazo.::      0,00");
}

TEST(ListagemCaixa, FiguraLargaNuncaPerdeDigitos)
{
    // Eight integer digits, and a negative of seven: the figure keeps them all, the indentation
    // gives up the room, the line stays 48 wide.
    caixa::Totais t = caixa::totaliza({linha("Venda A Vista Dinheiro", "12345678,90"),
                                       linha("Outros Pagamentos", "-1234567,89", "X")}, 0, {});
    const QStringList l = caixa::linhasNaTela(todos(), t);
    EXPECT_TRUE(l.contains("    Vendas a Vista Dinheiro.........:12345678,90"));
    EXPECT_TRUE(l.contains("    TOTAL GERAL DO CAIXA............:12345678,90"));
    EXPECT_TRUE(l.contains("    Pagamentos diversos.............:-1234567,89"));
    // 12345678,90 - 1234567,89 = 11111111,01. The balance has no padding to begin with, so its
    // line keeps its seven spaces and simply grows longer.
    EXPECT_TRUE(l.contains("       Saldo do caixa em dinheiro......:11111111,01"));
    // Ten is a minimum width: shorter figures are filled on the left, longer ones come back whole.
    EXPECT_EQ(caixa::alinhada(t.vendaDin), "12345678,90");
    EXPECT_EQ(caixa::alinhada(Currency::fromText("1,5")), "      1,50");
    caixa::Vendidos v;
    const QStringList p = caixa::linhasNaPorta(todos(), t, v);
    // The port starts from 4 spaces, so here 3 remain: 3 + 33 + 11 = 47, the width its other lines
    // of totals have.
    EXPECT_TRUE(p.contains("   Vendas a Vista Dinheiro.........:12345678,90"));
}

TEST(ListagemCaixa, TituloCentradoLongoFicaInteiroNaColuna1)
{
    // Title and signature are centred in the same 48 columns but take different fields: codCaixa
    // and nomeCaixa go into the title, oper under the signature line.
    caixa::Cabecalho c = todos();
    c.codCaixa = "01";
    c.nomeCaixa = "MARIA DA CONCEICAO DOS SANTOS OLIVEIRA";
    c.oper = c.nomeCaixa;
    const QStringList l = caixa::linhasNaTela(c, caixa::totaliza({}, 1, {}));
    // The title is 24 + 2 + 1 + 38 = 65 characters, more than the 48 available, so it gets no
    // indentation and is not cut.
    EXPECT_EQ(l[0], "Totalizacao do Caixa..: 01 MARIA DA CONCEICAO DOS SANTOS OLIVEIRA");
    // The name alone has 38 characters, which leaves (48 - 38) / 2 = 5 spaces before it. It is the
    // last line but one because the screen listing ends with a blank.
    EXPECT_EQ(l[l.size() - 2], "     MARIA DA CONCEICAO DOS SANTOS OLIVEIRA");
}

} // namespace
