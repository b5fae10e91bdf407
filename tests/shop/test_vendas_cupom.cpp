// The receipt's lines and the item arithmetic, apart from the screen.
#include "shop/Cupom.h"
#include "shop/Itens.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>
#include <limits>

// GoogleTest looks for PrintTo in the type's own namespace, which for QString is the global one,
// so this stays outside the unnamed namespace below. With it a failed comparison shows the text
// between quotes, where leading and trailing blanks can be seen.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Short form for the tables below. The amount is not cut to cents here: m(10.782) keeps its third
// decimal, which the discount tests rely on.
Currency m(double v) { return Currency::fromDouble(v); }

TEST(CupomLinhas, LinhaDeItemNasColunasEAlargaSemPerderDigitos)
{
    // Each expected line adds up to 48 columns: 6 for the code, a blank, 19 for the description,
    // then 7, 7 and 8 for price, quantity and value, right-aligned. The air conditioner needs 8
    // and 9 columns for price and value with the blank in front of each, so the description drops
    // from 19 to 17. The refrigerator needs 10, 8 and 12, which leaves 11.
    const struct { const char* codigo; const char* produto; double pv; const char* qde; double valor; const char* esperado; } casos[] = {
        {"42", "ARROZ TIPO 1", 5.99, "1,000", 5.99, "000042 ARROZ TIPO 1          5,99  1,000    5,99"},
        // A bar code shows its first six digits; a long description is cut at 19.
        {"7896004700015", "REFRIGERANTE COLA 2 LITROS", 4.50, "0,350", 1.58, "789600 REFRIGERANTE COLA 2   4,50  0,350    1,58"},
        // Numbers longer than their fields widen left; the description gives up the room.
        {"5003", "AR CONDICIONADO 12000 BTUS", 2149.90, "5,000", 10749.50, "005003 AR CONDICIONADO 1 2149,90  5,000 10749,50"},
        {"1", "X", 1.00, "-2,000", -2.00, "000001 X                     1,00 -2,000   -2,00"},
        {"1", "GELADEIRA DUPLEX", 123456.78, "100,000", 12345678.00, "000001 GELADEIRA D 123456,78 100,000 12345678,00"},
    };
    for (const auto& k : casos) {
        const QString l = cupom::linhaItem(k.codigo, k.produto, m(k.pv), k.qde, m(k.valor));
        EXPECT_EQ(l, QString::fromUtf8(k.esperado)) << k.produto;
        // The length is checked apart from the text so that a row typed wrongly in the table is
        // caught too. QString counts characters and not UTF-8 bytes, so an accented letter would
        // count as one column.
        EXPECT_EQ(l.size(), 48) << k.produto;
    }
}

TEST(CupomLinhas, LinhaDeValorAlargaParaAEsquerda)
{
    // Six blanks, a label of 12 and a field of 13 make 31 columns. "R$ 17,97" takes 8 of the
    // field, so 5 blanks of padding follow the 3 that end the label.
    EXPECT_EQ(cupom::linhaValor(6, "TOTAL...:   ", "R$ 17,97", 13), "      TOTAL...:        R$ 17,97");
    EXPECT_EQ(cupom::linhaValor(14, "TOTAL...: ", "R$ 17,97", 13), "              TOTAL...:      R$ 17,97");
    // 15 characters in a field of 13: the leading blanks give two up, the line keeps its width.
    const QString l = cupom::linhaValor(6, "TOTAL...:   ", "R$ 1.234.567,89", 13);
    EXPECT_EQ(l, "    TOTAL...:   R$ 1.234.567,89");
    EXPECT_EQ(l.size(), 31);
}

TEST(CupomLinhas, CabecalhoDaTelaTemDezLinhasEOTituloDeCadaAcao)
{
    relatorios::Loja loja{true, "MERCADO BOM PRECO", "3333-4444", "RUA A 10", "CENTRO", "SP", "12.345.678/0001-90"};
    const QStringList c = cupom::cabecalhoTela(loja, QDateTime(QDate(2026, 3, 10), QTime(14, 30, 5)), false);
    // Stops the test here when the count is wrong, because the lines below index the list up to 9.
    ASSERT_EQ(c.size(), 10);
    EXPECT_EQ(c[0], QString(48, '='));
    EXPECT_EQ(c[1], "MERCADO BOM PRECO                Fone: 3333-4444");
    EXPECT_EQ(c[2], "RUA A 10                             CENTRO - SP");
    EXPECT_EQ(c[3], QString(12, ' ') + "CNPJ.: 12.345.678/0001-90");
    EXPECT_EQ(c[4], QString(48, '-'));
    // The screen header is given no receipt number, so nothing stands between "Cupom.:" and
    // "Data.:". The printed form further down has "Cupom.:58" in the same place.
    EXPECT_EQ(c[5], " Cupom.: Data.: 10/03/2026 Hora.: 14:30:05");
    EXPECT_EQ(c[7], QString(16, ' ') + "Cupom de Vendas");
    EXPECT_EQ(c[9], "Codigo Descricao do Produto  Unit  Qtde    Valor");
    EXPECT_EQ(cupom::cabecalhoTela(loja, QDateTime::currentDateTime(), true)[9], "Codigo Descricao do Produto  Unit   Qtde   Valor");
}

TEST(CupomLinhas, FechamentoComClienteDescontoEReciboNaPorta)
{
    cupom::Dados d;
    d.loja = {true, "MERCADO BOM PRECO", "3333-4444", "RUA A 10", "CENTRO", "SP", "12.345.678/0001-90"};
    d.mens1 = "OBRIGADO";
    d.mens2 = "VOLTE SEMPRE";
    d.mens3 = "TROCAS EM 7 DIAS";
    d.numero = "58";
    d.quando = QDateTime(QDate(2026, 3, 10), QTime(14, 31, 0));
    d.tipoVenda = "Venda A Vista Dinheiro";
    d.cabecalhoVenda = "caixa";
    // The discount lines expected below come from this item: 2 x 5.99 is 11.98, less 10% is
    // 10.782, and the difference of 1.198 is shown as R$ 1,20. The total shows 10.782 as 10,78.
    d.itens = {{"42", "ARROZ TIPO 1", 2, m(5.99), m(3.1), m(10.782), 10, "T18"}};
    d.total = "R$ 10,78";
    // Kept as typed, without decimals, because the two outputs treat it differently: the screen
    // closing formats it as "R$ 20,00" and the receipt prints the bare "20".
    d.pagando = "20";
    d.troco = "R$ 9,22";
    d.operador = "01 OPERADOR.: MARIA";

    const QStringList f = cupom::fechamentoTela(d);
    EXPECT_EQ(f, (QStringList{QString(48, '.'), QString(13, ' ') + "Venda A Vista Dinheiro", QString(48, '.'),
                              "      TOTAL...:        R$ 10,78", "      PAGO....:        R$ 20,00", "      Troco...:         R$ 9,22",
                              QString(48, '='), "     Voce teve um desconto de: R$ 1,20", QString(48, '='), "01 OPERADOR.: MARIA",
                              "OBRIGADO", "VOLTE SEMPRE", "TROCAS EM 7 DIAS", " "}));

    // Set only after the screen closing has been checked, so the client and the comment count for
    // the receipts alone. The code 42 comes out padded to five digits, "00042".
    d.cliente = cupom::Cliente{42, "JOSE DA SILVA", "RUA B 20", "JARDIM", ""};
    d.comentario = "ENTREGAR APOS AS 18H";
    const QStringList p = cupom::reciboPorta(d);
    const QStringList esperado{
        QString(48, '='), "MERCADO BOM PRECO                Fone: 3333-4444", "RUA A 10                             CENTRO - SP",
        QString(12, ' ') + "CNPJ.: 12.345.678/0001-90", QString(48, '-'), " Cupom.:58 Data.: 10/03/2026 Hora.: 14:31:00",
        QString(48, '.'), QString(13, ' ') + "Venda A Vista Dinheiro", QString(22, ' ') + "CAIXA", QString(48, '.'),
        "Cliente..: 00042  JOSE DA SILVA", QString::fromUtf8("Endereço.: RUA B 20"), "Bairro...: JARDIM", "", QString(48, '.'),
        "Codigo Descricao do Produto  Unit   Qtde   Valor", "000042 ARROZ TIPO 1          5,99  2,000   10,78", "",
        "              TOTAL...:      R$ 10,78", "              PAGO....:            20", "              Troco...:       R$ 9,22",
        QString(48, '-'), "    Voce teve um desconto de:     R$ 1,20", QString(48, '-'), "ENTREGAR APOS AS 18H", QString(48, '-'),
        "01 OPERADOR.: MARIA", "OBRIGADO", "VOLTE SEMPRE", "TROCAS EM 7 DIAS"};
    // Twelve empty lines follow the last message. The size is asserted first so that the
    // comparison and the loop after it cover the whole receipt, with no extra line left unnoticed.
    ASSERT_EQ(p.size(), esperado.size() + 12);
    EXPECT_EQ(p.mid(0, esperado.size()), esperado);
    for (int i = esperado.size(); i < p.size(); ++i) EXPECT_TRUE(p[i].isEmpty());
    // On the printer: an empty line, no first rule, the dots.
    const QStringList imp = cupom::reciboImpressora(d, 2);
    EXPECT_EQ(imp.first(), "");
    EXPECT_EQ(imp[1], "MERCADO BOM PRECO                Fone: 3333-4444");
    // The second argument of reciboImpressora is the number of dot lines at the end, here 2. They
    // take the place of the twelve empty lines of the other receipt.
    EXPECT_EQ(imp.mid(imp.size() - 3), (QStringList{"TROCAS EM 7 DIAS", ".", "."}));
    // A quote without a kind prints "Cupom Orcamento".
    d.tipoVenda.clear();
    // The title is at index 6 here and at 7 in the list above, because the printed body starts at
    // the shop's name without the first rule.
    EXPECT_EQ(cupom::corpoImpresso(d)[6], QString(16, ' ') + "Cupom Orcamento");
}

TEST(ItensVenda, ClassificaOQueFoiDigitado)
{
    using vendas::Entrada;
    // The one label has 13 digits and starts with 2. Its neighbours fail one condition each: 12
    // digits, 14 digits, 13 characters with a comma among them, or 13 digits starting with 7. A
    // single letter or an apostrophe is enough to make the text a description.
    const struct { const char* texto; Entrada e; } casos[] = {
        {"42", Entrada::Codigo}, {"7896004700015", Entrada::Codigo}, {"2000487004567", Entrada::Etiqueta},
        {"200048700456", Entrada::Codigo}, {"20004870045671", Entrada::Codigo}, {"2000487,04567", Entrada::Codigo},
        {"arroz", Entrada::Descricao}, {"D'AVILA", Entrada::Descricao}, {"12a", Entrada::Descricao}};
    for (const auto& k : casos) EXPECT_EQ(vendas::classifica(k.texto), k.e) << k.texto;
}

TEST(ItensVenda, QuantidadeDaEtiquetaPorPrecoOuPeso)
{
    // The label splits as 2, 000487, 00456 and 7: the code is the six digits after the first, and
    // the five after it carry a price or a weight. The last digit enters neither result.
    EXPECT_EQ(vendas::codigoDaEtiqueta("2000487004567"), "000487");
    // Kind 1 reads 00456 as a price of 4.56, and 4.56 / 9.99 = 0.45645 is kept to three decimals
    // as 0.456. Kind 2 reads 01250 as thousandths, giving 1.25 whatever the unit price.
    EXPECT_DOUBLE_EQ(*vendas::quantidadeDaEtiqueta("2000487004567", 1, m(9.99)), 0.456);
    EXPECT_DOUBLE_EQ(*vendas::quantidadeDaEtiqueta("2000487012506", 2, m(9.99)), 1.25);
    QString motivo;
    // With a zero unit price the label's price cannot be divided, so no quantity comes back and
    // the reason is written to motivo.
    EXPECT_FALSE(vendas::quantidadeDaEtiqueta("2000487004567", 1, Currency(), &motivo));
    EXPECT_FALSE(motivo.isEmpty());
}

TEST(ItensVenda, DescontoContraOsPrecosDosItensEntreZeroECem)
{
    // With true the second argument is an amount of money and is turned into a percentage of the
    // third: 10 of 50 is 20, and 1 of 3 is 33.333 at three decimals. With false it already is the
    // percentage.
    EXPECT_DOUBLE_EQ(*vendas::percentualDesconto(true, m(10), m(50)), 20);
    EXPECT_DOUBLE_EQ(*vendas::percentualDesconto(true, m(1), m(3)), 33.333);
    EXPECT_DOUBLE_EQ(*vendas::percentualDesconto(false, m(5), m(50)), 5);
    // The refusals, in order: above 100, below 0, an amount larger than the total (60 of 50 would
    // be 120%), and a total of zero, which has no percentage.
    EXPECT_FALSE(vendas::percentualDesconto(false, m(100.01), m(50)));
    EXPECT_FALSE(vendas::percentualDesconto(false, m(-1), m(50)));
    EXPECT_FALSE(vendas::percentualDesconto(true, m(60), m(50)));
    EXPECT_FALSE(vendas::percentualDesconto(true, m(1), Currency()));
    EXPECT_EQ(vendas::valorComDesconto(m(50), 1, 20), m(40));
    // valorComDesconto does not round to cents: 5.99 x 2 x 0.9 stays 10.782. valorDaLinha does:
    // 9.99 x 0.456 = 4.55544 becomes 4.56.
    EXPECT_EQ(vendas::valorComDesconto(m(5.99), 2, 10), m(10.782));
    EXPECT_EQ(vendas::valorDaLinha(m(9.99), 0.456), m(4.56));
    EXPECT_EQ(vendas::valorDaLinha(m(5.99), 3), m(17.97));
}

// The row an item becomes: price and cost in the currency format (two decimals, half away from
// zero), the value from the price as given, to the cent; refused when the receipt line could not
// keep its 48 columns (its description squeezed out) or money cannot hold the value or the total.
TEST(ItensVenda, ItemDaVendaEmDuasCasasERecusadoQuandoOCupomNaoOMostra)
{
    // The largest amount the 64-bit integer behind Currency can hold. The last two rows work
    // against it: 5.99 does not fit in the 5 left free, but does fit in 6.
    const Currency limite = Currency::fromRaw(std::numeric_limits<int64_t>::max());
    // A refused row stops at 'aceito', which leaves its remaining fields null or zero. A new
    // accepted row has to fill all of them, since each is compared below.
    const struct {
        const char* preco; const char* custo; double qde; Currency total;
        bool aceito; const char* pv; const char* pc; double qdeGuardada; const char* valor;
    } casos[] = {
        {"5,99", "3,10", 1, {}, true, "5,99", "3,10", 1, "5,99"},
        {"5,995", "3,1234", 1, {}, true, "6,00", "3,12", 1, "6,00"},
        {"5,995", "3,125", 3, {}, true, "6,00", "3,13", 3, "17,99"},          // 17,985 from the price as given
        {"-5,995", "0", 1, {}, true, "-6,00", "0,00", 1, "-6,00"},
        {"2,4949", "1,0049", 0.3334, {}, true, "2,49", "1,00", 0.333, "0,83"},
        {"3,555", "0", 2, {}, true, "3,56", "0,00", 2, "7,11"},               // a price typed in the prompt
        {"5,99", "3,10", -2, {}, true, "5,99", "3,10", -2, "-11,98"},
        {"5,99", "3,10", 1000, {}, true, "5,99", "3,10", 1000, "5990,00"},
        // The widest that keeps a letter of the description: 6 + 5 columns beyond the fields.
        {"5,99", "3,10", 99999999, {}, true, "5,99", "3,10", 99999999, "598999994,01"},
        // A bar code scanned into the quantity prompt: the description would be gone.
        {"5,99", "3,10", 999999999999, {}, false},
        {"2149,90", "0", 99999999999, {}, false},                               // wider than 48 columns
        {"5,99", "3,10", 1e20, {}, false},                                      // beyond what money holds
        {"5,99", "3,10", 1, limite - Currency::fromInt(5), false},              // the total beyond it
        {"5,99", "3,10", 1, limite - Currency::fromInt(6), true, "5,99", "3,10", 1, "5,99"},
    };
    for (const auto& k : casos) {
        // Names the row in every failure of this pass. Without it the many checks below would not
        // say which case they belong to.
        SCOPED_TRACE(std::to_string(k.qde) + " x " + k.preco);
        const std::optional<cupom::Item> i = vendas::itemDaVenda("000042", "ARROZ TIPO 1", Currency::fromText(k.preco),
                                                                 Currency::fromText(k.custo), k.qde, "T18", k.total);
        ASSERT_EQ(bool(i), k.aceito);
        // Keeps refused rows away from the checks: there is no item to read, and their expected
        // texts are null pointers.
        if (!i) continue;
        EXPECT_EQ(br::formata00(i->pv), k.pv);
        // raw() counts ten-thousandths, so a remainder of 0 by 100 means nothing is left beyond
        // the second decimal. The formatted text alone could not show this, as it has two decimals
        // anyway.
        EXPECT_EQ(i->pv.raw() % 100, 0) << "two decimals";
        EXPECT_EQ(br::formata00(i->pc), k.pc);
        EXPECT_EQ(i->pc.raw() % 100, 0) << "two decimals";
        EXPECT_DOUBLE_EQ(i->qde, k.qdeGuardada);
        EXPECT_EQ(br::formata00(i->valor), k.valor);
        EXPECT_EQ(i->valor.raw() % 100, 0) << "to the cent";
        EXPECT_EQ(i->desconto, 0);
        EXPECT_EQ(i->icms, "T18");
        const QString linha = cupom::linhaItem(*i);
        EXPECT_EQ(linha.size(), 48) << linha.toStdString();
        // Column 7 is the first of the description, after six digits of code and a blank. An "A"
        // there proves that at least one letter of "ARROZ TIPO 1" survived the widened numbers.
        EXPECT_TRUE(linha.mid(7, 1) == "A") << linha.toStdString();
    }
}

TEST(ItensVenda, TotalDasLinhasSemEstourar)
{
    cupom::Item a, b;
    a.valor = m(5.99);
    b.valor = m(-1.5);
    // An empty list has a total of zero, which is different from no total at all, the answer given
    // below when the sum overflows.
    EXPECT_EQ(vendas::totalDe({}), Currency());
    EXPECT_EQ(vendas::totalDe({a, b, a}), m(10.48));
    b.valor = Currency::fromRaw(std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(vendas::totalDe({a, b}));
    // Starts as true so that the final check proves the call cleared it: 5.99 x 1e20 is more than
    // Currency holds. The returned amount has no use then and is dropped.
    bool ok = true;
    (void)vendas::valorDaLinha(m(5.99), 1e20, &ok);
    EXPECT_FALSE(ok);
}

} // namespace
