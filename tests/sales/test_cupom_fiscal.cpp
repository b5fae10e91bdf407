// The fiscal coupon of a recorded sale: the calls in their order with the committed number, the
// rows, the discount and the payment, on a recording driver and on real drivers over the emulated
// vendor libraries; the store and the drawer setting read from the installation.
#include "support/Dados.h"
#include "support/Diario.h"
#include "support/Restaura.h"

#include "shop/CursorClientes.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "fiscal/ComandosSweda.h"
#include "fiscal/FiscalComum.h"
#include "platform/Relogio.h"
#include "sales/CupomFiscal.h"

#include <gtest/gtest.h>

namespace {

// Every call with its arguments, in order; each argument is rewritten afterwards, as drivers do
// with their working variables, so a caller that shared one between calls would show it.
class Gravador : public ImpressoraFiscal {
public:
    QStringList chamadas;
    // Starts true and is narrowed by every recorded call, so a single call made outside a fiscal
    // sequence leaves it false for the rest of the run. With no calls at all it stays true, which
    // is why the tests also compare the call list.
    bool sempreOcupada = true;   // fiscalOcupada() during every call
    // Works like sempreOcupada: one call made while a database transaction is open turns it false
    // for good.
    bool nuncaEmTransacao = true;

    void Abre_Cupom(QString& a, QString& b, QString& c, QString& d, QString& e, QString& f, int& vCod, QString& tip,
                    float& cli, QString& n, QString& en, QString& ba, QString& te) override
    {
        // Recorded before the arguments are overwritten, so the text shows what the caller handed
        // over. The client code goes through QString::number(double), which keeps six significant
        // digits: 42 gives "42", but a code such as 1234567 would appear in exponent form.
        anota("Abre_Cupom", {a, b, c, d, e, f, QString::number(vCod), tip, QString::number(double(cli)), n, en, ba, te});
        for (QString* s : {&a, &b, &c, &d, &e, &f, &tip, &n, &en, &ba, &te}) *s = "X";
        vCod = -1;
        cli = -1;
    }
    void Vende_Item(QString& a, QString& b, QString& c, QString& d, QString& e, QString& f, QString& h) override
    {
        anota("Vende_Item", {a, b, c, d, e, f, h});
        for (QString* s : {&a, &b, &c, &d, &e, &f, &h}) *s = "X";
    }
    void desconto() override { anota("desconto", {}); }
    // The kind and the value are changed after being recorded. A caller that reused either
    // variable for the closing would pass "01" or "0,00" to Fecha_Cupom, where the expected lists
    // hold "Dinheiro" and "R$ 11,98".
    void Totaliza(QString& m, QString& t, QString& v) override
    {
        anota("Totaliza", {m, t, v});
        t = "01"; // a driver turning the payment kind into its printer's code
        v = "0,00";
    }
    void Fecha_Cupom(QString& a, QString& b, QString& c, QString& d, QString& e, QString& f, QString& h, QString& i,
                     QString& j, QString& k, QString& l, QString& m, QString& n) override
    {
        anota("Fecha_Cupom", {a, b, c, d, e, f, h, i, j, k, l, m, n});
        for (QString* s : {&a, &b, &c, &d, &e, &f, &h, &i, &j, &k, &l, &m, &n}) *s = "X";
    }
    // The port argument is left out of the record. None of the expected lists contains this call
    // or the other maintenance calls below, except Abrir_Gaveta, so a stray one breaks the
    // comparison.
    void IniciaPorta(QString&) override { anota("IniciaPorta", {}); }
    void FechaPorta() override { anota("FechaPorta", {}); }
    void Leitura_x() override { anota("Leitura_x", {}); }
    void Leitura_Par_ECF() override { anota("Leitura_Par_ECF", {}); }
    void CancelarCupomFiscal() override { anota("CancelarCupomFiscal", {}); }
    void FecharCupomPendente() override { anota("FecharCupomPendente", {}); }
    void Reducao_Z() override { anota("Reducao_Z", {}); }
    void Abrir_Gaveta() override { anota("Abrir_Gaveta", {}); }
    void Programar_Aliquota() override { anota("Programar_Aliquota", {}); }
    void LerMemoriaFiscal() override { anota("LerMemoriaFiscal", {}); }
    QString classe() const override { return "Gravador"; }

private:
    // Samples the busy flag and the transaction state at the moment of the call, because both may
    // have changed by the time the coupon function returns to the test.
    void anota(const char* op, const QStringList& args)
    {
        sempreOcupada = sempreOcupada && fiscalOcupada();
        nuncaEmTransacao = nuncaEmTransacao && !banco::emTransacao();
        QStringList q;
        // The quotes make a blank argument " " distinguishable from an empty one "", a difference
        // that several cases depend on.
        for (const QString& a : args) q << '"' + a + '"';
        // Both places are filled by one arg() call, so a percent sign followed by a digit inside
        // an argument is not taken for a placeholder.
        chamadas << QString("%1(%2)").arg(op, q.join(", "));
    }
};

// Builds a coupon line from text amounts with a decimal comma. No discount is passed: it is
// implied by valor being lower than pv times qde, so 5,99 x 2 with valor "10,782" stands for a
// discount of 1,198.
cupom::Item item(const char* codigo, const char* produto, const char* pv, double qde, const char* valor,
                 const char* icms = "18")
{
    cupom::Item i;
    i.codigo = codigo;
    i.produto = QString::fromUtf8(produto);
    i.pv = Currency::fromText(pv);
    i.qde = qde;
    i.valor = Currency::fromText(valor);
    i.icms = icms;
    return i;
}

// Code 487, 2,000 x 5,99, cash, paid "20", sale 58.
vendas::VendaRegistrada vendaDeUmItem(const char* valor = "11,98")
{
    vendas::VendaRegistrada v;
    v.numVenda = 58;
    v.itens = {item("487", "ARROZ TIPO 1", "5,99", 2.0, valor)};
    v.descricaoVenda = "Venda A Vista Dinheiro";
    v.tipPagam = "Dinheiro";
    v.total = Currency::fromText(valor).arredondado(2);
    v.pago = Currency::fromText("20");
    // Kept apart from pago because the closing receives both: this text as typed, "20", and the
    // amount formatted as "20,00".
    v.pagoDigitado = "20";
    v.troco = v.pago - v.total;
    v.vendedor = "01 OPERADOR.: ANA";
    return v;
}

// Serves two routes: some tests pass it straight to the coupon, while the fixture writes the same
// values into the Usuario table. The same expected text therefore holds whether the store is
// handed over or read from the database.
const vendas::LojaCupom loja{{true, "MERCADO BOM PRECO LTDA", "3333-4444", "RUA DAS FLORES, 10", "CENTRO", "SP",
                              "12.345.678/0001-90"}, "OBRIGADO PELA PREFERENCIA", "VOLTE SEMPRE", "TROCAS EM 7 DIAS"};

// The opening for a sale with no client: code "0" and one blank, not an empty string, for each of
// the four client texts.
const QString abreSemCliente = R"(Abre_Cupom("MERCADO BOM PRECO LTDA", "3333-4444", "RUA DAS FLORES, 10", "CENTRO", )"
                               R"("SP", "12.345.678/0001-90", "58", "Venda A Vista Dinheiro", "0", " ", " ", " ", " "))";

// The calls of the coupon on a recording driver, case by case.
TEST(CupomFiscal, ChamadasNaOrdemComOsValoresDaVendaGravada)
{
    teste::garanteAplicacao();
    struct Caso {
        const char* nome;
        vendas::VendaRegistrada venda;
        bool gaveta;
        QStringList esperado;
    };
    vendas::VendaRegistrada comDesconto = vendaDeUmItem("10,782");
    vendas::VendaRegistrada comCliente = vendaDeUmItem();
    comCliente.cliente = {42, "MARIA DA SILVA", "RUA B, 5", "JARDIM", ""};
    comCliente.descricaoVenda = "Venda A Prazo Promissoria";
    comCliente.tipPagam = "Promissoria";
    // Nothing is paid at a credit sale. The empty typed text must reach the closing as "0,00", the
    // same as the formatted payment, and not as an empty argument.
    comCliente.pago = Currency();
    comCliente.pagoDigitado = "";
    comCliente.troco = Currency();
    vendas::VendaRegistrada clienteSemNada = vendaDeUmItem();
    // A client with a code but no other data: the code 7 is still printed and each missing text
    // becomes one blank.
    clienteSemNada.cliente = {7, "", "", "", ""};
    vendas::VendaRegistrada duasLinhas = vendaDeUmItem();
    // 0,35 x 39,90 is exactly 13,965, so the value at four decimals implies no discount, although
    // the printed 13,97 differs from it by half a cent.
    duasLinhas.itens << item("7896004700015", "QUEIJO PRATO KG", "39,90", 0.35, "13,965", "FF");
    // 11,98 + 13,965 = 25,945, which rounds up to 25,95; the change from 30 is then 4,05.
    duasLinhas.total = Currency::fromText("25,95");
    duasLinhas.pago = Currency::fromText("30");
    duasLinhas.pagoDigitado = "30,00";
    duasLinhas.troco = Currency::fromText("4,05");

    // The fourth argument is the change, 20 - 11,98 = 8,02, and the fifth is the discount of the
    // whole coupon, which is zero here.
    const QString fechaSimples = R"(Fecha_Cupom("Mensagem", "R$ 11,98", "20", "R$ 8,02", "0,00", "01 OPERADOR.: ANA", )"
                                 R"("Operador", "OBRIGADO PELA PREFERENCIA", "VOLTE SEMPRE", "TROCAS EM 7 DIAS", "58", )"
                                 R"("Dinheiro", "20,00"))";
    // Quantity goes with three decimals, then the line's discount, then the value after that
    // discount. The tax code sits between price and quantity.
    const QString vendeSimples = R"(Vende_Item("487", "ARROZ TIPO 1", "5,99", "18", "2,000", "0,00", "11,98"))";
    // Each list is the complete conversation, so a missing, extra or misplaced call fails.
    // desconto() is expected once, after the rows, and only where the coupon has a discount.
    const Caso casos[] = {
        {"UmItemSemDesconto", vendaDeUmItem(), false,
         {abreSemCliente, vendeSimples, R"(Totaliza(" ", "Dinheiro", "R$ 11,98"))", fechaSimples}},
        {"GavetaAntesDoCupom", vendaDeUmItem(), true,
         {"Abrir_Gaveta()", abreSemCliente, vendeSimples, R"(Totaliza(" ", "Dinheiro", "R$ 11,98"))", fechaSimples}},
        // 10 % on the item: 11,98 - 10,782 = 1,198, handed over as 1,20, and desconto is called
        {"DezPorCento", comDesconto, false,
         {abreSemCliente, R"(Vende_Item("487", "ARROZ TIPO 1", "5,99", "18", "2,000", "1,20", "10,78"))", "desconto()",
          R"(Totaliza(" ", "Dinheiro", "R$ 10,78"))",
          R"(Fecha_Cupom("Mensagem", "R$ 10,78", "20", "R$ 9,22", "1,20", "01 OPERADOR.: ANA", "Operador", )"
          R"("OBRIGADO PELA PREFERENCIA", "VOLTE SEMPRE", "TROCAS EM 7 DIAS", "58", "Dinheiro", "20,00"))"}},
        // a credit sale to a client without a telephone: one blank for it
        {"ClienteSemTelefone", comCliente, false,
         {R"(Abre_Cupom("MERCADO BOM PRECO LTDA", "3333-4444", "RUA DAS FLORES, 10", "CENTRO", "SP", )"
          R"("12.345.678/0001-90", "58", "Venda A Prazo Promissoria", "42", "MARIA DA SILVA", "RUA B, 5", "JARDIM", " "))",
          vendeSimples, R"(Totaliza(" ", "Promissoria", "R$ 11,98"))",
          R"(Fecha_Cupom("Mensagem", "R$ 11,98", "0,00", "R$ 0,00", "0,00", "01 OPERADOR.: ANA", "Operador", )"
          R"("OBRIGADO PELA PREFERENCIA", "VOLTE SEMPRE", "TROCAS EM 7 DIAS", "58", "Promissoria", "0,00"))"}},
        {"ClienteSemDados", clienteSemNada, false,
         {R"(Abre_Cupom("MERCADO BOM PRECO LTDA", "3333-4444", "RUA DAS FLORES, 10", "CENTRO", "SP", )"
          R"("12.345.678/0001-90", "58", "Venda A Vista Dinheiro", "7", " ", " ", " ", " "))",
          vendeSimples, R"(Totaliza(" ", "Dinheiro", "R$ 11,98"))", fechaSimples}},
        // rows in their order; a weighed line's value at four decimals goes in cents, no discount
        {"DuasLinhas", duasLinhas, false,
         {abreSemCliente, vendeSimples,
          R"(Vende_Item("7896004700015", "QUEIJO PRATO KG", "39,90", "FF", "0,350", "0,00", "13,97"))",
          R"(Totaliza(" ", "Dinheiro", "R$ 25,95"))",
          R"(Fecha_Cupom("Mensagem", "R$ 25,95", "30,00", "R$ 4,05", "0,00", "01 OPERADOR.: ANA", "Operador", )"
          R"("OBRIGADO PELA PREFERENCIA", "VOLTE SEMPRE", "TROCAS EM 7 DIAS", "58", "Dinheiro", "30,00"))"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Gravador d;
        // A leftover from an earlier coupon. The closings expect "0,00" or "1,20", so the coupon
        // has to work out its own discount instead of carrying this one on.
        g::TotalDesconto = "99";
        vendas::imprimeCupomFiscal(d, c.venda, loja, c.gaveta);
        EXPECT_EQ(d.chamadas, c.esperado) << d.chamadas.join("\n").toStdString();
        EXPECT_TRUE(d.sempreOcupada);
        EXPECT_TRUE(d.nuncaEmTransacao);
        // The busy state must end with the coupon; if it stayed set, later fiscal work would find
        // the printer occupied.
        EXPECT_FALSE(fiscalOcupada());
    }
}

// The order of rounding matters here. For three lines of 0,3333 the running sum goes 0,33, then
// 0,6633 to 0,66, then 0,9933 to 0,99, whereas rounding once at the end would turn 0,9999 into
// 1,00. Half a cent goes up (10 - 9,995 = 0,005 gives 0,01), and a negative line whose value
// equals price times quantity adds no discount.
TEST(CupomFiscal, DescontoDoCupomSomaEmCentavosPassoAPasso)
{
    const struct {
        const char* nome;
        QList<cupom::Item> itens;
        const char* desconto;
    } casos[] = {
        {"SemDesconto", {item("1", "A", "5,99", 2, "11,98")}, "0"},
        {"DezPorCento", {item("1", "A", "5,99", 2, "10,782")}, "1,2"},
        // 0,3333 three times: each step rounds the running sum (0,33, 0,66, 0,99)
        {"UmRealEmTres", {item("1", "A", "1", 1, "0,6667"), item("2", "B", "1", 1, "0,6667"),
                          item("3", "C", "1", 1, "0,6667")}, "0,99"},
        {"MeioCentavoSobe", {item("1", "A", "10", 1, "9,995")}, "0,01"},
        {"LinhaNegativa", {item("1", "A", "5,99", 2, "11,98"), item("9", "VALE", "-5", 1, "-5")}, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(vendas::descontoDoCupom(c.itens), Currency::fromText(c.desconto));
    }
}

// The installation holds the store and the drawer setting; the coupon reads them at the call.
class CupomNaInstalacao : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so a missing emulator is
        // reported here and not as a list of odd journal differences.
        ASSERT_TRUE(diario::emuladorExiste("BemaFi32"));
        diario::usaEmuladores();
        diario::limpaTudo();
        // Stores the same values as the loja constant, in a statement without a WHERE clause, so
        // that every row of the table carries them.
        inst().sql(inst().bancoPrincipal(),
                   "UPDATE Usuario SET RazSocial = ?, tel = ?, endereco = ?, Bairro = ?, estado = ?, cnpj = ?, "
                   "mens1 = ?, mens2 = ?, mens3 = ?",
                   {loja.razsocial, loja.tel, loja.endereco, loja.bairro, loja.estado, loja.cnpj, loja.mens1,
                    loja.mens2, loja.mens3});
    }
    teste::Instalacao& inst() { return instalacao; }
    // Makes the workstation a fiscal one with a Bematech printer and leaves only the drawer
    // setting to the caller. It writes the database alone: g::ModeloFiscal, which driverAtual()
    // goes by, has to be set separately.
    void gaveta(const char* gavetaDin)
    {
        inst().sql(inst().bancoLocal(), "UPDATE ParamLocal SET Fiscal = 'SIM', NomeFiscal = 'BEMATECH', GavetaDin = ?",
                   {QString::fromUtf8(gavetaDin)});
    }
    // Declared first and therefore destroyed last, after the box checker and the restorer, which
    // C++ destroys in reverse order of declaration.
    teste::Instalacao instalacao;   // journals in its root, apart per test
    teste::Mensagens caixas;        // an unexpected box fails
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// Bematech: the drawer when GavetaDin says so, the line, and the closing with the seven-line
// text carrying the committed number, even when the journal already holds higher numbers (the
// coupon never works the number out again).
TEST_F(CupomNaInstalacao, BematechImprimeONumeroGravado)
{
    for (const char* gavetaDin : {"SIM", "NÃO"}) {
        SCOPED_TRACE(gavetaDin);
        // Empties the journal for each pass, so the exact comparison below sees one coupon only.
        diario::limpa("BemaFi32");
        gaveta(gavetaDin);
        // Puts sale 120 in the cash journal while the coupon is for sale 58. A coupon that derived
        // its number from the highest one stored would print something other than 58.
        inst().sql(inst().bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, Valor, tipo) VALUES (120, 1, 'Outros')");
        g::ModeloFiscal = "BEMATECH";
        std::unique_ptr<ImpressoraFiscal> d = vendas::driverAtual();
        ASSERT_TRUE(d);
        // Called without store and drawer arguments, so both come from the rows written by SetUp
        // and gaveta().
        vendas::imprimeCupomFiscal(*d, vendaDeUmItem());
        // The expected text is built with the program's own function. This checks which seven
        // lines are passed and in what order, not how that function lays them out.
        const QString texto = fiscal::textoFechamento({"01 OPERADOR.: ANA", "", loja.mens1, loja.mens2, loja.mens3, "",
                                                       "Cupom de Venda.: 58"});
        QStringList esperado;
        if (QString::fromUtf8(gavetaDin) == "SIM")
            esperado << "Bematech_FI_AcionaGaveta() = 1" << "Bematech_FI_RetornoImpressora(6, 0, 0) = 1";
        // The driver pads the code with zeros to 13 digits and the name with blanks to 20
        // characters, and turns the tax code "18" into "18,00". Each command is followed by a
        // status read. Opening and totals leave no entry of their own in this journal.
        esperado << R"(Bematech_FI_VendeItem("0000000000487", "ARROZ TIPO 1        ", "18,00", "F", "2,000", 2, "5,99", "$", "0,00") = 1)"
                 << "Bematech_FI_RetornoImpressora(6, 0, 0) = 1"
                 << QString(R"(Bematech_FI_FechaCupom("Dinheiro", "D", "$", "0,00", "20,00", "%1") = 1)").arg(texto)
                 << "Bematech_FI_RetornoImpressora(6, 0, 0) = 1";
        EXPECT_EQ(diario::le("BemaFi32"), esperado) << diario::le("BemaFi32").join("\n").toStdString();
        EXPECT_EQ(caixas.mostradas().size(), 0u);
        // A coupon without discount leaves the shared total at "0".
        EXPECT_EQ(g::TotalDesconto, "0");
    }
}

// Elgin: its payment code and the client it keeps from the opening; the client it writes back
// into g::ClienteVenda at the closing does not stay there for the next sale.
TEST_F(CupomNaInstalacao, ElginNaoDeixaOClienteParaAProximaVenda)
{
    ASSERT_TRUE(diario::emuladorExiste("Elgin"));
    // Two starting values, because they catch different mistakes: from 0 a leaked client 42 would
    // show, and from 9 both a leaked 42 and a reset to 0 would.
    const struct { const char* nome; int32_t naTela; } casos[] = {{"TelaJaLimpa", 0}, {"TelaComOutro", 9}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        diario::limpaTudo();
        vendas::VendaRegistrada v = vendaDeUmItem();
        v.cliente = {42, "MARIA", "RUA B", "JARDIM", "5555"};
        v.tipPagam = "Promissoria";
        g::ClienteVenda = c.naTela;
        std::unique_ptr<ImpressoraFiscal> d = criaImpressoraFiscal("ELGINFIT1E");
        ASSERT_TRUE(d);
        vendas::imprimeCupomFiscal(*d, v, loja, false);
        EXPECT_EQ(g::ClienteVenda, c.naTela);
        const QStringList j = diario::le("Elgin");
        // The function list is asserted first because j[1] below needs two entries. Only the item
        // and the closing reach the library; the client given at the opening has to be remembered
        // by the driver until then.
        ASSERT_EQ(diario::funcoes("Elgin"), (QStringList{"Elgin_VendeItem", "Elgin_FechaCupom"})) << j.join("\n").toStdString();
        EXPECT_TRUE(j[1].startsWith(R"(Elgin_FechaCupom("04", "D", "$", "0,00", "20,00", )")) << j[1].toStdString();
    }
    // Back to zero, the value that stands for a sale without a client, so the 9 of the last case
    // does not remain set.
    g::ClienteVenda = 0;
}

// The open sale's rows become the coupon's lines as stored: a weighed quantity, a value at four
// decimals after a discount, an empty tax code.
TEST_F(CupomNaInstalacao, LinhasDaVendaAberta)
{
    // The first row has 10 % off, 11,98 down to 10,782. The second leaves its value unset and is
    // still expected back as 0,35 x 39,90 = 13,965.
    teste::vendaAberta(inst(), {{"487", "ARROZ TIPO 1", 2, 5.99, 10.782, 10, "18"},
                                {"7896004700015", "QUEIJO PRATO KG", 0.35, 39.9, {}, 0, ""}});
    Cursor k;
    k.DatabaseName = QString::fromLatin1(banco::CaminhoLocal);
    k.RecordSource = "venda";
    ASSERT_TRUE(k.Refresh());
    QList<cupom::Item> itens;
    // itemDaLinha takes the row the cursor stands on, so each line must be read before MoveNext.
    for (; !k.EOF_(); (void)k.MoveNext()) itens << vendas::itemDaLinha(k);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].codigo, "487");
    EXPECT_EQ(itens[0].produto, "ARROZ TIPO 1");
    EXPECT_EQ(itens[0].pv, Currency::fromText("5,99"));
    EXPECT_DOUBLE_EQ(itens[0].qde, 2);
    EXPECT_EQ(itens[0].valor, Currency::fromText("10,782"));
    EXPECT_EQ(itens[0].icms, "18");
    EXPECT_EQ(itens[1].codigo, "7896004700015");
    EXPECT_DOUBLE_EQ(itens[1].qde, 0.35);
    // The four decimals survive the reading; rounding to 13,97 happens only when the line is
    // handed to the driver.
    EXPECT_EQ(itens[1].valor, Currency::fromText("13,965"));
    EXPECT_EQ(itens[1].icms, "");
    Gravador d;
    // Only the items are replaced. The total and payment are still those of the one-item sale and
    // do not match these rows, so the closing is not compared here.
    vendas::VendaRegistrada v = vendaDeUmItem();
    v.itens = itens;
    vendas::imprimeCupomFiscal(d, v, loja, false);
    // Opening, two items, desconto, totals and closing make six. It is asserted first because the
    // checks below index into the list.
    ASSERT_EQ(d.chamadas.size(), 6);
    EXPECT_EQ(d.chamadas[1], R"(Vende_Item("487", "ARROZ TIPO 1", "5,99", "18", "2,000", "1,20", "10,78"))");
    EXPECT_EQ(d.chamadas[2], R"(Vende_Item("7896004700015", "QUEIJO PRATO KG", "39,90", "", "0,350", "0,00", "13,97"))");
    EXPECT_EQ(d.chamadas[3], "desconto()");
}

// The store record is read afresh: a change since the last coupon is on the next one.
TEST_F(CupomNaInstalacao, DadosDaLojaLidosACadaCupom)
{
    // With the drawer off, the opening is the first call; with it on, Abrir_Gaveta would come
    // before it.
    gaveta("NÃO");
    Gravador d1;
    vendas::imprimeCupomFiscal(d1, vendaDeUmItem());
    ASSERT_FALSE(d1.chamadas.isEmpty());
    EXPECT_EQ(d1.chamadas.first(), abreSemCliente);
    inst().sql(inst().bancoPrincipal(), "UPDATE Usuario SET RazSocial = 'NOVA RAZAO', mens3 = 'FIM'");
    Gravador d2;
    vendas::imprimeCupomFiscal(d2, vendaDeUmItem());
    ASSERT_EQ(d2.chamadas.size(), 4);
    EXPECT_TRUE(d2.chamadas[0].startsWith(R"(Abre_Cupom("NOVA RAZAO", )"));
    // Checks the second message, the changed third one and the sale number side by side, so the
    // unchanged field is seen to keep its place as well.
    EXPECT_TRUE(d2.chamadas[3].contains(R"("VOLTE SEMPRE", "FIM", "58")"));
}

// The client of the sale from the client cursor the picker positioned.
TEST_F(CupomNaInstalacao, ClienteDaVendaDoCursorDeClientes)
{
    // Codes are stored as text padded with zeros, while g::ClienteVenda is a plain number. The
    // NULL columns are there to check that missing data is read as empty text.
    inst().sql(inst().bancoPrincipal(),
               "INSERT INTO CadClientes (Codigo, Nome, Endereco, Bairro, Telefone) VALUES ('00042', 'MARIA', 'RUA B', "
               "'JARDIM', NULL), ('00043', 'ZECA', NULL, NULL, '5555')");
    g::ClienteVenda = 0;
    // Zero means no client was picked, and the result then has code 0.
    EXPECT_EQ(vendas::clienteDaVenda().codigo, 0);
    Cursor& k = frmCadClientes::dtaCadCli().cursor();
    // Moves to the second client on purpose: if the cursor's position were ignored, MARIA's data
    // could turn up instead.
    ASSERT_TRUE(k.FindFirst("Codigo = ?", {"00043"}));
    g::ClienteVenda = 43;
    const cupom::Cliente c = vendas::clienteDaVenda();
    EXPECT_EQ(c.codigo, 43);
    EXPECT_EQ(c.nome, "ZECA");
    EXPECT_EQ(c.endereco, "");
    EXPECT_EQ(c.telefone, "5555");
    g::ClienteVenda = 0;
}

// Sweda: what the coupon adds up to is what the sale charges (lines less the discount command
// equal the payment), with or without a coupon discount.
TEST_F(CupomNaInstalacao, SwedaFechaNoTotalDaVenda)
{
    ASSERT_TRUE(diario::emuladorExiste("SWECF"));
    QDateTime instante(QDate(2024, 3, 1), QTime(10, 0, 0));
    // Each reading of the clock moves one second on from a fixed start, so the driver sees time
    // pass without the test waiting for it. The source keeps a reference to the local instante.
    relogio::defineFonte([&instante] { return instante = instante.addSecs(1); });
    struct Caso {
        const char* nome;
        QList<cupom::Item> itens;
        // All three amounts are in whole cents, as they are read from the printer commands.
        long long linhas, desconto, pago;
    };
    // For ten percent, the lines are 11,98 + 1,25 = 13,23 and the sale is 10,782 + 1,125 = 11,907,
    // or 11,91, which leaves 1,32 to discount. For the three thirds, the sale is 2,0001, or 2,00,
    // against lines of 3,00. The discount command must carry 1,00 there, although descontoDoCupom
    // gives 0,99 for the same items; otherwise the coupon would close one cent away from the
    // payment.
    const Caso casos[] = {
        {"SemDesconto", {item("487", "ARROZ", "5,99", 2, "11,98"), item("12", "PAO", "10", 0.125, "1,25")}, 1323, 0, 1323},
        {"DezPorCento", {item("487", "ARROZ", "5,99", 2, "10,782"), item("12", "PAO", "10", 0.125, "1,125")}, 1323, 132,
         1191},
        {"UmRealEmTres", {item("1", "A", "1", 1, "0,6667"), item("2", "B", "1", 1, "0,6667"),
                          item("3", "C", "1", 1, "0,6667")}, 300, 100, 200},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        diario::limpa("SWECF");
        vendas::VendaRegistrada v = vendaDeUmItem();
        v.itens = c.itens;
        Currency total;
        for (const auto& i : c.itens) total += i.valor;
        v.total = total.arredondado(2);
        // Paid exactly, so the payment command can be compared with the sale's total.
        v.pago = v.total;
        v.pagoDigitado.clear();
        v.troco = Currency();
        std::unique_ptr<ImpressoraFiscal> d = criaImpressoraFiscal("SWEDA");
        ASSERT_TRUE(d);
        vendas::imprimeCupomFiscal(*d, v, loja, false);
        // The payment starts at -1 so that a coupon without any payment command fails, since none
        // of the cases expects that value. Lines and discounts are added up, while the payment is
        // the last one seen.
        long long linhas = 0, desconto = 0, pago = -1;
        for (const QString& l : diario::le("SWECF")) {
            if (!l.startsWith("ECFWrite(\"")) continue;
            // Ten is the length of the prefix up to and including the opening quote. The end is
            // searched from the right, so a quote inside the command does not cut it short.
            const QString cmd = l.mid(10, l.lastIndexOf("\") = ") - 10);
            // Positions are counted after the four characters "<27>", which is how the journal
            // writes the escape byte. Text that is not a number reads as 0, so a shifted field
            // shows up as a wrong amount.
            auto campo = [&cmd](int inicio, int largura) { return cmd.mid(4 + inicio, largura).toLongLong(); };
            // Skips the three characters of ".01" and fields of 13, 7 and 9 characters to reach
            // the 12 digits of the line's amount. If the driver's command layout changes, these
            // offsets have to change with it.
            if (cmd.startsWith("<27>.01")) linhas += campo(3 + 13 + 7 + 9, 12);
            // The prefix after the escape is 13 characters long, its two trailing blanks included,
            // so the amount starts at 13.
            if (cmd.startsWith("<27>.03DESCONTO  ")) desconto += campo(13, 12);
            if (cmd.startsWith("<27>.10")) pago = campo(5, 12);
        }
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(desconto, c.desconto);
        EXPECT_EQ(pago, c.pago);
    }
    // Restores the real clock while instante still exists, since the replaced source refers to
    // that local variable.
    relogio::real();
}

// The driver comes from the model key of this moment; a key that names none gives none.
TEST(CupomFiscal, DriverDoModeloAtual)
{
    // Keys are matched exactly, capitals included: "BEMATECH" gives a driver and "bematech" does
    // not. A null class name marks the keys for which an empty pointer is expected.
    const struct { const char* chave; const char* classe; } casos[] = {
        {"BEMATECH", "clsImpressao"}, {"ELGINFIT1E", "clsElginFit1E"}, {"DataRegisQuick", "clsDataRegis"},
        {"bematech", nullptr}, {"NÃO", nullptr}, {"", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        g::ModeloFiscal = QString::fromUtf8(c.chave);
        std::unique_ptr<ImpressoraFiscal> d = vendas::driverAtual();
        if (c.classe) {
            // Stops the test before the pointer is used in the next check.
            ASSERT_TRUE(d);
            EXPECT_EQ(d->classe(), c.classe);
        } else {
            EXPECT_FALSE(d);
        }
    }
    g::ModeloFiscal.clear();
}

// Only the exact text "SIM" makes a fiscal workstation; "sim" and an empty value count as no. The
// setting is changed in the database between calls with nothing reloaded, so a remembered answer
// would fail from the second case on.
TEST_F(CupomNaInstalacao, EstacaoFiscalLidaNaHora)
{
    const struct { const char* fiscal; bool sim; } casos[] = {{"SIM", true}, {"NÃO", false}, {"sim", false}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fiscal);
        inst().sql(inst().bancoLocal(), "UPDATE ParamLocal SET Fiscal = ?", {QString::fromUtf8(c.fiscal)});
        EXPECT_EQ(vendas::estacaoFiscal(), c.sim);
    }
}

} // namespace
