// Sweda command strings, field by field, without a printer.
#include "data/Globais.h"
#include "fiscal/ComandosSweda.h"
#include "platform/CodePage.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>

namespace {

// The byte that opens each command; a closing brace ends it. Neither may appear inside a field.
const QString ESC = QString(QChar(27));

QString blanks(int n) { return QString(n, u' '); }

// The inputs are texts as the sales screen passes them, with a decimal comma; esperado is the full
// command built field by field, so a shifted field shows up in the comparison.
struct CasoItem {
    const char* nome;
    const char* codigo;
    const char* descricao;
    const char* pv;
    const char* aliquota;
    const char* qtde;
    QString esperado;
};

// Found by the test library through the parameter's namespace; it prints the case name where a
// dump of the struct's bytes would appear.
void PrintTo(const CasoItem& c, std::ostream* os) { *os << c.nome; }

// Empty on purpose: TEST_P needs a fixture class of this name, and the builder under test needs no
// setup.
class ItemSweda : public testing::TestWithParam<CasoItem> {};

TEST_P(ItemSweda, ComandoDeVendaTemSetentaETresBytesCampoACampo)
{
    const CasoItem& c = GetParam();
    const QString cmd = sweda::vendeItem(c.codigo, QString::fromUtf8(c.descricao), c.pv, c.aliquota, c.qtde);
    EXPECT_EQ(cmd, c.esperado);
    // The fields add up to 4 + 13 + 7 + 9 + 12 + 24 + 3 + 1 = 73: prefix, code, quantity, price,
    // line value, description, rate and closing brace. The size is taken after encoding because
    // the printer counts bytes, and an accented letter is one byte in Windows-1252 but two in
    // UTF-8.
    EXPECT_EQ(cp1252::codifica(cmd).size(), 73);
}

// Quantities go in thousandths, money in cents. For QuantidadeMilesimos, 2,996 x 0,35 = 1,0486
// goes as 105 cents. Descriptions are padded or cut to 24 letters, and braces and control
// characters each become one blank, so widths do not change. The last argument turns nome into the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, ItemSweda,
    testing::Values(
        CasoItem{"Arroz", "487", "ARROZ 5KG", "5,99", "18", "2,000",
                 ESC + ".01" + "0000000000487" + "0002000" + "000000599" + "000000001198" + "ARROZ 5KG" + blanks(15) +
                     "T18}"},
        CasoItem{"SubstituicaoTributaria", "487", "ARROZ 5KG", "5,99", "FF", "2,000",
                 ESC + ".01" + "0000000000487" + "0002000" + "000000599" + "000000001198" + "ARROZ 5KG" + blanks(15) +
                     "I  }"},
        // Weighed goods: the line value is the quantity sent times the price, 0,125 x 10,00.
        CasoItem{"Pesado", "12", "QUEIJO", "10,00", "7", "0,125",
                 ESC + ".01" + "0000000000012" + "0000125" + "000001000" + "000000000125" + "QUEIJO" + blanks(18) +
                     "T07}"},
        CasoItem{"QuantidadeMilesimos", "1", "PAO", "0,35", "17,5", "2,996",
                 ESC + ".01" + "0000000000001" + "0002996" + "000000035" + "000000000105" + "PAO" + blanks(21) +
                     "T18}"},
        CasoItem{"DescricaoCortada", "7", "DESCRICAO COM TRINTA LETRAS XX", "1,00", "18", "1,000",
                 ESC + ".01" + "0000000000007" + "0001000" + "000000100" + "000000000100" +
                     "DESCRICAO COM TRINTA LET" + "T18}"},
        CasoItem{"AcentosUmBytePorLetra", "5", "AÇÚCAR", "4,50", "18", "1,000",
                 ESC + ".01" + "0000000000005" + "0001000" + "000000450" + "000000000450" + QString::fromUtf8("AÇÚCAR") +
                     blanks(18) + "T18}"},
        // Text typed by users cannot end or break the frame.
        CasoItem{"TextoNaoQuebraOQuadro", "9", "CAFE}\x1b.14}", "8,00", "18", "1,000",
                 ESC + ".01" + "0000000000009" + "0001000" + "000000800" + "000000000800" + "CAFE  .14 " + blanks(14) +
                     "T18}"},
        // A code that is no number of at most 13 digits keeps its field width.
        CasoItem{"CodigoTexto", "AB-12", "X", "1,00", "18", "1,000",
                 ESC + ".01" + "AB-12" + blanks(8) + "0001000" + "000000100" + "000000000100" + "X" + blanks(23) +
                     "T18}"},
        CasoItem{"CodigoLongo", "12345678901234", "X", "1,00", "18", "1,000",
                 ESC + ".01" + "1234567890123" + "0001000" + "000000100" + "000000000100" + "X" + blanks(23) + "T18}"}),
    [](const testing::TestParamInfo<CasoItem>& i) { return std::string(i.param.nome); });

TEST(CamposSweda, AliquotaPagamentoENumeros)
{
    const std::pair<const char*, const char*> aliquotas[] = {
        {"18", "T18"}, {"7", "T07"}, {"17,5", "T18"}, {"12,4", "T12"}, {"FF", "I  "}, {"II", "I  "}, {"", "I  "}};
    for (const auto& [entrada, campo] : aliquotas) EXPECT_EQ(sweda::campoAliquota(entrada), campo) << entrada;

    // Names are matched with their exact letter case. An unknown one passes through, with only the
    // brace blanked, so "dinheiro" would go out as it is, not as 01. A single digit gets a leading
    // zero.
    const std::pair<const char*, const char*> pagamentos[] = {
        {"Dinheiro", "01"}, {"Cartão", "02"}, {"Convênio", "03"}, {"Cheque Pré", "04"}, {"Promissoria", "05"},
        {"Promissória", "05"}, {"Cheque a Vista", "06"}, {"Crediário", "07"}, {"5", "05"}, {"dinheiro", "dinheiro"},
        {"Vale}", "Vale "}};
    for (const auto& [tipo, codigo] : pagamentos)
        EXPECT_EQ(sweda::codigoPagamento(QString::fromUtf8(tipo)), QString::fromUtf8(codigo)) << tipo;

    EXPECT_EQ(sweda::centavos("12,50", 12), "000000001250");
    // The currency caption is ignored, so the screen's total can be passed as shown.
    EXPECT_EQ(sweda::centavos("R$ 35,50", 12), "000000003550");
    // Half a cent rounds up: 12,5 cents become 13, where rounding to even would give 12.
    EXPECT_EQ(sweda::centavos("0,125", 9), "000000013");
    EXPECT_EQ(sweda::centavos("1,2", 12), "000000000120");
    // The sign is dropped, so a caller must decide what a negative amount means before formatting
    // it.
    EXPECT_EQ(sweda::centavos("-3,00", 12), "000000000300");
    EXPECT_EQ(sweda::centavos("", 12), "000000000000");
    EXPECT_EQ(sweda::milesimos("2,5", 7), "0002500");
    // Thousandths round as cents do: 125,5 becomes 126.
    EXPECT_EQ(sweda::milesimos("0,1255", 7), "0000126");
    // No limit on the field: a larger number keeps all its digits.
    EXPECT_EQ(sweda::centavos("10000000,00", 9), "1000000000");
}

TEST(CamposSweda, ComandosFixosPorModelo)
{
    using sweda::Modelo;
    EXPECT_EQ(sweda::abreCupom(), ESC + ".17" + blanks(20) + "}");
    EXPECT_EQ(sweda::cancelaCupom(), ESC + ".05}");
    EXPECT_EQ(sweda::leituraParametros(), ESC + ".18}");
    EXPECT_EQ(sweda::abreGaveta(), ESC + ".21}");
    // Takes an amount already in its twelve-digit form and does not format it; callers run
    // centavos first.
    EXPECT_EQ(sweda::desconto("000000000120"), ESC + ".03DESCONTO  000000000120S}");
    // Here the formatting is done inside: the type becomes 05 and the amount 3550 cents in twelve
    // digits.
    EXPECT_EQ(sweda::pagamento("Promissoria", "R$ 35,50"), ESC + ".1005000000003550}");

    // Along with the closing command checked further down, these are the differences between the
    // two models: S7000I adds one or two N before the brace. A command sent in the other model's
    // form differs only there.
    struct {
        QString s7000, s7000i, obtido7000, obtido7000i;
    } difs[] = {
        {ESC + ".12}", ESC + ".12NN}", sweda::fechaPendente(Modelo::S7000), sweda::fechaPendente(Modelo::S7000I)},
        {ESC + ".13}", ESC + ".13N}", sweda::leituraX(Modelo::S7000), sweda::leituraX(Modelo::S7000I)},
        {ESC + ".14}", ESC + ".14N}", sweda::reducaoZ(Modelo::S7000), sweda::reducaoZ(Modelo::S7000I)},
    };
    for (const auto& d : difs) {
        EXPECT_EQ(d.obtido7000, d.s7000);
        EXPECT_EQ(d.obtido7000i, d.s7000i);
    }
    const QString texto = sweda::textoFechamento("OP", "a", "b", "c", "1");
    EXPECT_EQ(sweda::fechaCupom(Modelo::S7000, texto), ESC + ".12" + texto + "}");
    // Four characters of prefix, 7 x 41 = 287 of text and the brace make 292; the two N of S7000I
    // bring it to 294.
    EXPECT_EQ(sweda::fechaCupom(Modelo::S7000, texto).size(), 292);
    EXPECT_EQ(sweda::fechaCupom(Modelo::S7000I, texto), ESC + ".12NN" + texto + "}");
    EXPECT_EQ(sweda::fechaCupom(Modelo::S7000I, texto).size(), 294);
}

TEST(CamposSweda, TextoDeFechamentoSeteLinhasDe41)
{
    // Ten letters more than a line holds, to show that the excess is cut and does not spill into
    // the next line.
    const QString mens1 = QString(50, u'M');
    const QString t = sweda::textoFechamento("01 OPERADOR.: ANA", mens1, "Volte sempre", "", "5871");
    ASSERT_EQ(t.size(), 287);
    // Counts lines from 1. It works only because each line has exactly 41 characters: a leading 0
    // and 40 of text.
    const auto linha = [&](int n) { return t.mid((n - 1) * 41, 41); };
    EXPECT_EQ(linha(1), "0" + QString("01 OPERADOR.: ANA").leftJustified(40));
    EXPECT_EQ(linha(2), "0." + blanks(39));
    EXPECT_EQ(linha(3), "0" + QString(40, u'M'));
    EXPECT_EQ(linha(4), "0" + QString("Volte sempre").leftJustified(40));
    EXPECT_EQ(linha(5), "0" + blanks(40));
    EXPECT_EQ(linha(6), "0." + blanks(39));
    EXPECT_EQ(linha(7), "0Cupom de Venda.: 5871" + blanks(19));
    // A message holding a brace or a control character stays inside its line.
    const QString sujo = sweda::textoFechamento("A}B", "x\ry", "", "", "1");
    // The length is unchanged because each forbidden character is replaced, not removed.
    EXPECT_EQ(sujo.size(), 287);
    EXPECT_FALSE(sujo.contains(u'}'));
    EXPECT_FALSE(sujo.contains(u'\r'));
}

// What Vende_Item adds to the shared discount total, and the value each line goes at.
TEST(DescontoSweda, AcumulaPorLinha)
{
    // The four inputs of one line, then what the call must leave: the rewritten line value, the
    // running total so far and whether the line goes to the printer.
    struct Linha {
        const char *pv, *qtde, *desc, *valTot;
        const char* valTotDepois;
        const char* total;
        bool envia;
    };
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
    } casos[] = {
        {"LinhasNegativas", {{"5,00", "1,000", "0,00", "-5,00", "-5,00", "5", false},
                             {"2,50", "1,000", "0,00", "-2,50", "-2,50", "7,5", false}}},
        {"DescontoDaLinha", {{"10,00", "2,000", "3,00", "17,00", "20,00", "3", true}}},
        // The line goes at 1,26, what the customer pays: no correction is left in the total.
        {"PesadoSemArredondarQuantidade", {{"10,00", "0,126", "0,00", "1,26", "1,26", "0", true}}},
        {"DescontoDeDezPorCento", {{"5,99", "2,000", "1,20", "10,78", "11,98", "1,2", true}}},
        // The sale charged a cent less than the coupon's rounding of 1,235: the discount takes it.
        {"MeioCentavo", {{"0,50", "2,470", "0,00", "1,23", "1,24", "0,01", true}}},
    };
    for (const Caso& c : casos) {
        // Cleared once per case and not per line, so the second negative line adds 2,50 to the 5
        // left by the first.
        g::TotalDesconto.clear();
        for (const Linha& l : c.linhas) {
            QString pv = l.pv, qtde = l.qtde, desc = l.desc, valTot = l.valTot;
            // The result means the opposite of fiscal::acumulaDesconto's: true here says the line
            // is to be sent, true there says it is negative. The quantity also keeps its three
            // decimals here, so 10,00 x 0,126 stays 1,26 where the shared version makes it 1,30.
            EXPECT_EQ(sweda::acumulaDesconto(pv, qtde, desc, valTot), l.envia) << c.nome;
            EXPECT_EQ(valTot, l.valTotDepois) << c.nome;
            EXPECT_EQ(g::TotalDesconto, l.total) << c.nome;
        }
    }
}

// The discount total callers see: the sum of the line values less it equals the sum of the
// values the lines are charged at (each in "0.00"), for weighed goods and discounts alike. The
// amount the driver actually sends is settled against the sale's total (test_sweda_driver).
TEST(DescontoSweda, CupomSomaOValorDaVenda)
{
    struct Item {
        const char *pv, *qtde;
    };
    // Eight equal lines, each rounded on its own, so that a rounding difference repeated per line
    // would add up and show in the sum.
    std::vector<Item> pesados(8, Item{"10,01", "0,125"}); // 1,25125 each
    pesados.push_back({"5,99", "2,000"});
    const std::vector<std::vector<Item>> vendas = {
        {{"10,00", "0,125"}},
        {{"10,00", "0,125"}, {"7,99", "0,333"}, {"3,49", "1,245"}},
        {{"5,99", "2,000"}, {"12,90", "0,875"}},
        pesados,
    };
    for (int percentual : {0, 10, 15}) {
        for (size_t v = 0; v < vendas.size(); ++v) {
            SCOPED_TRACE(testing::Message() << "venda " << v << ", " << percentual << "%");
            // Starts at 0 for each sale and percentage; the lines below add to it.
            g::TotalDesconto = "0";
            // cupom follows what the printer adds up, cobrado what the customer pays. The discount
            // comes off cupom only when above zero, because centavos drops the sign and would turn
            // a negative total into a real discount. The factor 100 turns cents into the raw unit
            // of 1/10000.
            Currency cupom, cobrado;
            for (const Item& it : vendas[v]) {
                const Currency pv = Currency::fromText(it.pv);
                const Currency bruto = pv.vezes(Currency::fromText(it.qtde).toDouble());
                // Integer division cuts below the fourth decimal. For 11,98 at 10 percent, raw
                // 119800 gives 11980, so 1,198 comes off and the line is worth 10,782.
                const Currency abatido = Currency::fromRaw(bruto.raw() * percentual / 100);
                const Currency valor = bruto - abatido; // the sale line's own value
                // That line reaches the driver as value 10,78 with a discount of 1,20, both
                // rounded separately to two decimals.
                QString pvT = it.pv, qT = it.qtde, descT = br::formata00(bruto - valor), valT = br::formata00(valor);
                cobrado += Currency::fromText(valT);
                ASSERT_TRUE(sweda::acumulaDesconto(pvT, qT, descT, valT));
                // The value handed back is the full price of the line, not the charged one; the
                // discount travels only in the total.
                EXPECT_EQ(valT, br::formata00(sweda::valorLinha(it.pv, it.qtde)));
                cupom += sweda::valorLinha(it.pv, it.qtde);
            }
            // What ".03" carries, in cents, when the total is above zero.
            if (Currency::fromText(g::TotalDesconto) > Currency())
                cupom -= Currency::fromRaw(sweda::centavos(g::TotalDesconto, 12).toLongLong() * 100);
            // For the same line the coupon adds 11,98, the total of 1,2 becomes 120 cents, and
            // 10,78 remains, as charged.
            EXPECT_EQ(cupom, cobrado) << g::TotalDesconto.toStdString();
        }
    }
}

// A line value that is no number still leaves the line's own discount in the total.
TEST(DescontoSweda, ValorDaLinhaIlegivelUsaODesconto)
{
    g::TotalDesconto = "0";
    QString pv = "5,99", q = "2,000", desc = "1,20", valTot = "";
    // The line is still sent, at 5,99 x 2,000 = 11,98 worked out from price and quantity.
    EXPECT_TRUE(sweda::acumulaDesconto(pv, q, desc, valTot));
    EXPECT_EQ(valTot, "11,98");
    EXPECT_EQ(g::TotalDesconto, "1,2");
}

} // namespace
