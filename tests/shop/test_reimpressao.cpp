// The receipt of a past sale rebuilt: which kinds print again, the body line by line, the total
// from the items as sold, and the reads of the items and the client.
#include "support/Dados.h"
#include "support/Harness.h"
#include "shop/Reimpressao.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>
#include <ostream>

// Failures show the lines as text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using reimpressao::Item;
using reimpressao::Recibo;

// The receipt is 48 columns wide; this dotted rule closes the kind of sale and, when there is a
// client, the client block too.
const QString kPontos(48, u'.');
const QString kIgual(48, u'=');
// The heading fixes the columns that the item lines follow: the code takes 6, the unit price ends
// at column 33, the quantity at 40 and the value at 48.
const QString kTitulo = QStringLiteral("Codigo Descricao do Produto  Unit   Qtde   Valor");

// Amounts are typed with a decimal comma and parsed by Currency::fromText, so four-decimal values
// such as "0,3333" stay exact. A line with absent amounts cannot be made here; it is built
// directly from Item.
Item item(const char* codigo, const char* produto, const char* pv, double q, const char* valor)
{
    return Item{QString::fromUtf8(codigo), QString::fromUtf8(produto), Currency::fromText(pv), q, Currency::fromText(valor)};
}

// A plain sale as the starting point: no client and no discount. Tests change one part of it and
// check what moves in the body.
Recibo recibo(const QString& tipo = QStringLiteral("Venda A Vista Dinheiro"))
{
    Recibo r;
    r.venda = {QStringLiteral("40"), QDate(2026, 3, 5), QStringLiteral("10:20:30"), tipo, QStringLiteral("00000"),
               Currency::fromText("19,00")};
    // Price times quantity equals each value (2 x 5,00 = 10,00 and 2 x 4,50 = 9,00), so no
    // discount line appears, and the sum matches the 19,00 of the cash row.
    r.itens = {item("123", "ARROZ", "5,00", 2, "10,00"), item("7", "FEIJAO", "4,50", 2, "9,00")};
    r.operador = QStringLiteral("01 OPERADOR.: MARIA");
    r.mens1 = QStringLiteral("OBRIGADO");
    r.mens2 = QStringLiteral("VOLTE SEMPRE");
    // An empty message still takes a line: the body ends with "" because of this one.
    r.mens3 = QString();
    return r;
}

// The indentation is half of 45 minus the length, with a tie going to the even number. 22 letters
// give 11,5 and so 12 spaces, but 28 letters give 8,5 and so 8; 25 letters give 10 exactly.
TEST(Reimpressao, SeteTiposExatosCentradosEm45)
{
    const struct { const char* tipo; int espacos; } tipos[] = {
        {"Venda A Vista Dinheiro", 12},  {"Venda A vista Cheque A vista", 8}, {"Venda A Prazo Cartão", 12},
        {"Venda A Prazo Promissoria", 10}, {"Venda A Prazo Crediário", 11},  {"Venda A Prazo Cheque Pré", 10},
        {"Venda A Prazo Convênio", 12}};
    for (const auto& t : tipos) {
        // Decoding first matters for the centring: "Cartão" counts as 6 characters, though it
        // takes 7 bytes in UTF-8.
        const QString tipo = QString::fromUtf8(t.tipo);
        SCOPED_TRACE(t.tipo);
        EXPECT_TRUE(reimpressao::reimprimivel(tipo));
        EXPECT_EQ(reimpressao::corpo(recibo(tipo)).at(2), QString(t.espacos, u' ') + tipo);
    }
    // The match is exact: a change of capitals, a trailing space or an empty text is enough to
    // refuse the reprint.
    for (const char* outro : {"Outros Recebimentos", "Outros Pagamentos", "Recebimento de vendas a prazo",
                              "Restante de Pagamento", "Pagamento de duplicatas", "venda a vista dinheiro",
                              "Venda A Vista Dinheiro ", ""})
        EXPECT_FALSE(reimpressao::reimprimivel(QString::fromUtf8(outro))) << outro;
    // The refusal puts the kind in capitals; an empty kind leaves two spaces in a row in the
    // sentence.
    EXPECT_EQ(reimpressao::recusa(QStringLiteral("Outros Pagamentos")),
              QStringLiteral("Essa movimentação é do tipo OUTROS PAGAMENTOS e não pode ser re-impressa"));
    EXPECT_EQ(reimpressao::recusa(QString()), QStringLiteral("Essa movimentação é do tipo  e não pode ser re-impressa"));
}

TEST(Reimpressao, CorpoSemClienteNemDesconto)
{
    // Without a client the dotted rule under the kind is followed at once by the heading.
    // Comparing the whole list also fixes the number of lines, which a search for single lines
    // would not.
    EXPECT_EQ(reimpressao::corpo(recibo()),
              (QStringList{" Cupom.:40 Data.: 05/03/2026 Hora.: 10:20:30", kPontos, QString(12, u' ') + "Venda A Vista Dinheiro",
                           kPontos, kTitulo,
                           "000123 ARROZ                 5,00   2,00   10,00",
                           "000007 FEIJAO                4,50   2,00    9,00",
                           "", QString(14, u' ') + "TOTAL.....: " + QString(8, u' ') + "R$ 19,00", kIgual,
                           "Operador(a):       01 OPERADOR.: MARIA", "OBRIGADO", "VOLTE SEMPRE", ""}));
}

TEST(Reimpressao, ClienteEDescontoComSuasLinhas)
{
    Recibo r = recibo();
    // The list value is 1 x 10,00 and the item was sold at 9,00, so the discount line has to say
    // 1,00.
    r.itens = {item("1", "CAFE", "10,00", 1, "9,00")};
    r.cliente = reimpressao::Cliente{"00042", "JOSE DA SILVA SAURO DE OLIVEIRA MAGALHAES", "RUA A, 1", "CENTRO", "33334444"};
    const QStringList c = reimpressao::corpo(r);
    // The client block starts at index 4, after the rule at 3, and pushes the heading down to 9.
    // The phone gets a dash after its fourth digit.
    EXPECT_EQ(c.mid(3, 7), (QStringList{kPontos, "Cliente..: 00042  JOSE DA SILVA SAURO DE OLI", "Endereço.: RUA A, 1",
                                        "Bairro...: CENTRO", "Telefone.: 3333-4444", kPontos, kTitulo}));
    // 11 characters of label, 5 of code, 2 spaces and the first 26 of the name make 44.
    EXPECT_EQ(c.at(4).size(), 44);
    // The total is the item as sold; the discount from its list value, then a second rule.
    EXPECT_EQ(c.mid(12, 4), (QStringList{QString(14, u' ') + "TOTAL.....: " + QString(8, u' ') + "R$ 9,00", kIgual,
                                         "    Voce teve um desconto de: " + QString(4, u' ') + "R$ 1,00", kIgual}));

    r.cliente->telefone.clear();
    // Index 7 held the phone before; no blank line is left in its place.
    EXPECT_EQ(reimpressao::corpo(r).at(7), kPontos) << "no phone: the block ends at the district";
    // No operator: the label and blanks only.
    r.operador.clear();
    EXPECT_TRUE(reimpressao::corpo(r).contains("Operador(a):       "));
}

// Codes zero-padded to six and long ones whole; the description cut at 19; a wide price or
// value keeps its digits and takes the room from the description; lines that fit are 48.
TEST(Reimpressao, LinhasDeItem)
{
    // Two rows traced: with "1234,56" the price starts right after the 19 characters of the
    // description (6 + 1 + 19 + 7 = 33). For "SACO" the three figures and their separating spaces
    // take 30 columns, which leaves 11 for the description. Absent amounts leave blank columns, so
    // that line is 48 wide too.
    const struct { Item i; const char* linha; } casos[] = {
        {item("123", "ARROZ", "5,00", 0.5, "2,50"), "000123 ARROZ                 5,00   0,50    2,50"},
        {item("7896000000017", "QUEIJO", "8,50", 1, "8,50"), "7896000000017 QUEIJO                8,50   1,00    8,50"},
        {item("12", "DESCRICAO DE TRINTA CARACTERES", "1,00", 1, "1,00"), "000012 DESCRICAO DE TRINTA   1,00   1,00    1,00"},
        {item("12", "DESCRICAO LONGA DO PRODUTO", "1234,56", 1, "1234,56"), "000012 DESCRICAO LONGA DO 1234,56   1,00 1234,56"},
        {item("12", "SACO", "-12345,67", -1000, "12345670,00"), "000012 SACO       -12345,67 -1000,00 12345670,00"},
        {Item{"5", "SEM PRECO", std::nullopt, std::nullopt, std::nullopt}, "000005 SEM PRECO                                "},
    };
    for (const auto& c : casos) {
        const QString l = reimpressao::linhaItem(c.i);
        EXPECT_EQ(l, QString::fromUtf8(c.linha));
        if (c.i.codigo.size() <= 6) EXPECT_EQ(l.size(), 48) << c.linha;
    }
    // A code of 13 digits is 7 over the six reserved, and the whole line shifts by those 7: 48 + 7
    // = 55.
    EXPECT_EQ(reimpressao::linhaItem(item("7896000000017", "QUEIJO", "8,50", 1, "8,50")).size(), 55);
}

// The items as sold, to the cent, whatever the cash row holds now; the row's value without items.
TEST(Reimpressao, TotalDosItensVendidos)
{
    Recibo r = recibo();
    r.venda.valor = Currency::fromText("5,00");   // what a later settlement left in the row
    // The exact sum 0,6666 is rounded once, to 0,67; rounding each item first would give 0,66. The
    // raw value counts ten-thousandths, hence 6700.
    r.itens = {item("1", "A", "0,3333", 1, "0,3333"), item("2", "B", "0,3333", 1, "0,3333")};
    EXPECT_EQ(br::formata00(*reimpressao::total(r)), "0,67");
    EXPECT_EQ(reimpressao::total(r)->raw(), 6700);
    r.itens.clear();
    EXPECT_EQ(reimpressao::total(r), Currency::fromText("5,00"));
    const QStringList c = reimpressao::corpo(r);
    // No items: the heading, then at once the empty line and the total.
    const int t = int(c.indexOf(kTitulo));
    EXPECT_EQ(c.at(t + 1), "");
    EXPECT_EQ(c.at(t + 2), QString(14, u' ') + "TOTAL.....: " + QString(8, u' ') + "R$ 5,00");
    // With neither items nor a cash value the total line keeps its label and padding, but drops
    // "R$" and the figure.
    r.venda.valor.reset();
    EXPECT_EQ(reimpressao::corpo(r).at(t + 2), QString(14, u' ') + "TOTAL.....: " + QString(8, u' '));
    // A zero or negative discount prints no discount line.
    r.itens = {item("1", "A", "10,00", 1, "11,00")};
    EXPECT_FALSE(reimpressao::corpo(r).join('\n').contains("desconto"));
}

TEST(Reimpressao, ClienteLidoPeloCodigo)
{
    // A code of zeros, an empty one and one that is no number all mean a sale without a client.
    for (const char* c : {"00000", "", "ABCDE"}) EXPECT_FALSE(reimpressao::temCliente(c)) << c;
    EXPECT_TRUE(reimpressao::temCliente("00042"));
}

// Each test gets its own Instalacao, since the fixture is built anew. Rows are written through
// inst.bancoPrincipal() and read back through g::CaminhoBanco, so both have to lead to the same
// database.
struct LeituraDaVenda : ::testing::Test {
    teste::Instalacao inst;
};

TEST_F(LeituraDaVenda, ItensPorDescricaoEClienteDoCadastro)
{
    // The rows go in out of order and with one of another sale, so the checks below show both the
    // sort by description (ARROZ, CAFE, FEIJAO) and the filter by sale number.
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO MovProd (NumVenda, Codigo, Produto, PV, Quantid, Valor, Tipo) VALUES "
             "(7, '000002', 'FEIJAO', 4.5, 2, 9, 'Saida'), (7, '000001', 'ARROZ', 5, 1.5, 7.5, 'Saida'),"
             " (8, '000003', 'OUTRA VENDA', 1, 1, 1, 'Saida'), (7, '000004', 'CAFE', NULL, 1, NULL, 'Saida')");
    // Two clients share the code and ZECA is inserted first, so finding ANA cannot come from the
    // insertion order.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome, Endereco, Bairro, Telefone) VALUES "
                                    "('00042', 'ZECA', 'RUA B', 'VILA', '12345678'), ('00042', 'ANA', 'RUA A', 'CENTRO', NULL)");
    Recibo r = recibo();
    r.venda.numero = "7";
    // The text after the five digits does not keep client 00042 from being found.
    r.venda.codCli = "00042XYZ";
    Erro e;
    ASSERT_TRUE(reimpressao::le(g::CaminhoBanco, &r, &e)) << e.descricao.toStdString();
    ASSERT_EQ(r.itens.size(), 3);
    EXPECT_EQ(r.itens[0].produto, "ARROZ");
    EXPECT_EQ(r.itens[0].quantid, 1.5);
    EXPECT_EQ(r.itens[0].pv, Currency::fromText("5"));
    EXPECT_EQ(r.itens[1].produto, "CAFE");
    // A NULL amount stays absent instead of becoming zero, which is what leaves its column blank
    // on the receipt.
    EXPECT_FALSE(r.itens[1].pv);
    EXPECT_FALSE(r.itens[1].valor);
    EXPECT_EQ(r.itens[2].valor, Currency::fromText("9"));
    ASSERT_TRUE(r.cliente);
    EXPECT_EQ(r.cliente->nome, "ANA") << "the first by name";
    EXPECT_EQ(r.cliente->telefone, "");

    // A client no longer registered: the sale's code with empty lines.
    r.venda.codCli = "00099";
    // The same Recibo is read again, so the client of the previous call has to be replaced: ANA
    // must not remain under code 00099, nor any client under 00000.
    ASSERT_TRUE(reimpressao::le(g::CaminhoBanco, &r, &e));
    ASSERT_TRUE(r.cliente);
    EXPECT_EQ(r.cliente->codigo, "00099");
    EXPECT_EQ(r.cliente->nome, "");
    r.venda.codCli = "00000";
    ASSERT_TRUE(reimpressao::le(g::CaminhoBanco, &r, &e));
    EXPECT_FALSE(r.cliente);

    // The code is still "00000", so no client is looked up and the failure has to come from
    // reading the items.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE MovProd");
    EXPECT_FALSE(reimpressao::le(g::CaminhoBanco, &r, &e));
    EXPECT_TRUE(e);
}

} // namespace
