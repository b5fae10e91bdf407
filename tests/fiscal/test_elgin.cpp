/*
 * Drives the Elgin driver object directly, with no window, and compares the calls recorded in two
 * journals: "Elgin" for its own library and "BemaFi32" for the one that opens the cash drawer. The
 * sale and closing methods write back into the strings they are given and into the globals
 * g::TotalDesconto and g::ClienteVenda, so the tests check those variables as well as the journal.
 * Message boxes go to the fixture's amb, where an expected question is queued with its answer
 * before the call that asks it. The journal keeps growing within a test, so loops that compare a
 * whole journal clear it before each case.
 */
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/ClsElginFit1E.h"

#include <gtest/gtest.h>

namespace {

const QString elgin = "Elgin";
const QString bema = "BemaFi32";

// GoogleTest builds a new fixture for each test, so the client number the driver keeps between
// Abre_Cupom and Fecha_Cupom never passes from one test to the next. amb is declared before d and
// is therefore destroyed after it.
class Elgin : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no driver call is tried
    // without both emulators.
    void SetUp() override
    {
        ASSERT_TRUE(diario::emuladorExiste(elgin) && diario::emuladorExiste(bema))
            << "emuladores Elgin/BemaFi32 não compilados";
    }
    // Closes a sale with fixed amounts and texts. Only the three values the tests inspect
    // afterwards are the caller's own variables; the driver's changes to them come back through
    // these references.
    void fecha(QString& tipRec, QString& totDesc, QString& mensagem)
    {
        QString total = "10,00", pagando = "10", troco = "0", vendedor = "01 OPERADOR.: ANA", operador = "Operador",
                m1 = "M1", m2 = "M2", m3 = "M3", vCod = "7", valRec = "10,00";
        d.Fecha_Cupom(mensagem, total, pagando, troco, totDesc, vendedor, operador, m1, m2, m3, vCod, tipRec, valRec);
    }
    diario::AmbienteFiscal amb;
    ClsElginFit1E d;
};

// The item goes out with the code zero-filled to 13 digits, the description padded or cut to 40
// characters, and the numbers in fixed decimals: price "2" becomes "2,00", quantity "1" becomes
// "1,000".
TEST_F(Elgin, VendeItemEnviaSoLinhasDeZeroOuMais)
{
    // In the first case the discount of 3,00 is not sent with the line, which carries "0,00"; it
    // shows up in g::TotalDesconto as "3". In the second, rate "FF" is sent as "-3". In the third,
    // the total of -5,00 marks a discount line: nothing is sent and 5 goes to the total. A null
    // chamada stands for that last outcome.
    const struct {
        const char* codigo; const char* descricao; const char* pv; const char* aliquota; const char* qtde;
        const char* desc; const char* valTot; const char* chamada; const char* totalDesconto;
    } casos[] = {
        {"123", "ARROZ", "10,00", "18", "2,000", "3,00", "17,00",
         R"(Elgin_VendeItem("0000000000123", "ARROZ                                   ", "18,00", "F", "2,000", 2, "10,00", "$", "0,00") = 1)",
         "3"},
        {"55", "DESCRICAO DE QUARENTA E CINCO LETRAS ATE AQUI", "2", "FF", "1", "0", "2",
         R"(Elgin_VendeItem("0000000000055", "DESCRICAO DE QUARENTA E CINCO LETRAS ATE", "-3", "F", "1,000", 2, "2,00", "$", "0,00") = 1)",
         "0"},
        {"9", "DESCONTO", "5,00", "II", "1,000", "0,00", "-5,00", nullptr, "5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        diario::limpa(elgin);
        // The running discount is a global, so without this the 3 of the first case would still be
        // there when the second expects "0".
        g::TotalDesconto.clear();
        QString codigo = c.codigo, descricao = c.descricao, pv = c.pv, aliquota = c.aliquota, qtde = c.qtde,
                desc = c.desc, valTot = c.valTot;
        d.Vende_Item(codigo, descricao, pv, aliquota, qtde, desc, valTot);
        if (c.chamada) {
            EXPECT_EQ(diario::le(elgin), QStringList{QString::fromUtf8(c.chamada)});
            // The driver also resets the caller's discount to what it sent.
            EXPECT_EQ(desc, "0,00");
        } else {
            EXPECT_TRUE(diario::le(elgin).isEmpty());
            EXPECT_EQ(descricao, c.descricao); // left as it came
            EXPECT_EQ(codigo, c.codigo);
        }
        EXPECT_EQ(g::TotalDesconto, c.totalDesconto);
    }
    EXPECT_TRUE(diario::le(bema).isEmpty());
}

// Scripts 0 and -1 as the library's answers. The second call still goes out after the first
// answered 0, and no box appears, so a caller learns nothing of these results from the driver.
TEST_F(Elgin, RespostasDaElginNaoSaoOlhadas)
{
    diario::roteiro(elgin, "Elgin_VendeItem", "0");
    diario::roteiro(elgin, "Elgin_LeituraX", "-1");
    QString codigo = "1", descricao = "X", pv = "1", aliquota = "18", qtde = "1", desc = "0", valTot = "1";
    d.Vende_Item(codigo, descricao, pv, aliquota, qtde, desc, valTot);
    d.Leitura_x();
    EXPECT_EQ(diario::funcoes(elgin), QStringList({"Elgin_VendeItem", "Elgin_LeituraX"}));
    EXPECT_EQ(amb.caixas.mostradas().size(), 0u);
}

// The payment name is translated in one step: a blank becomes "Dinheiro" and stops there, while an
// incoming "Dinheiro" becomes "01". Names outside the table pass unchanged, and the match is
// case-sensitive, as "dinheiro" shows.
TEST_F(Elgin, FechaCupomTrocaAFormaDePagamento)
{
    const struct { const char* antes; const char* depois; } casos[] = {
        {" ", "Dinheiro"}, {"Dinheiro", "01"}, {"Cartão", "02"}, {"Cheque a Vista", "03"},
        {"Promissoria", "04"}, {"Cheque Pré", "Cheque Pré"}, {"dinheiro", "dinheiro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes);
        diario::limpa(elgin);
        QString tipRec = QString::fromUtf8(c.antes), totDesc = "2,00", mensagem = "Mensagem";
        fecha(tipRec, totDesc, mensagem);
        EXPECT_EQ(tipRec, QString::fromUtf8(c.depois));
        // The discount of 2,00 is sent with the closing and only then cleared in the caller's
        // variable; the call checked below still carries "2,00".
        EXPECT_EQ(totDesc, "0");
        const QStringList j = diario::le(elgin);
        ASSERT_EQ(j.size(), 1);
        // mensagem is no longer "Mensagem" here: the driver has replaced it with the text it sent,
        // so the expected call is built from the variable as it came back.
        EXPECT_EQ(j[0], QString("Elgin_FechaCupom(\"%1\", \"D\", \"$\", \"2,00\", \"10,00\", \"%2\") = 1")
                            .arg(QString::fromUtf8(c.depois), mensagem));
    }
}

// The closing text is laid out in 48-column lines, 7 x 48 = 336 characters, so line n starts at 48
// x n. A spacer line is a dot followed by 47 blanks, which keeps the columns of the lines after
// it.
TEST_F(Elgin, TextoDeFechamento)
{
    QString tipRec = "Dinheiro", totDesc = "0,00", mensagem = "Mensagem";
    fecha(tipRec, totDesc, mensagem);
    ASSERT_EQ(mensagem.size(), 336);
    EXPECT_EQ(mensagem.left(48), QString("01 OPERADOR.: ANA").leftJustified(48));
    EXPECT_EQ(mensagem.mid(48, 48), "." + QString(47, ' '));
    EXPECT_EQ(mensagem.mid(96, 48), QString("M1").leftJustified(48));
    EXPECT_EQ(mensagem.mid(240, 48), "." + QString(47, ' '));
    EXPECT_EQ(mensagem.mid(288), QString("Cupom de Venda.: 7").leftJustified(48));
}

// Abre_Cupom keeps the client number in the driver and Fecha_Cupom puts it in g::ClienteVenda;
// with no opening before it, the closing writes 0 over the 99.
TEST_F(Elgin, ClienteGuardadoVoltaNoFechamento)
{
    QString tipRec = "Dinheiro", totDesc = "0", mensagem;
    g::ClienteVenda = 99;
    fecha(tipRec, totDesc, mensagem); // Abre_Cupom never ran on this object
    EXPECT_EQ(g::ClienteVenda, 0);

    QString a, b, c, e, f, h, tv, n, en, ba, te;
    int cod = 3;
    // The float is rounded to the nearest integer, ties to the even one: 7.6 gives 8, 2.5 gives 2
    // and 3.5 gives 4. 3.0e9 is beyond a 32-bit int and gives 0.
    for (const auto& [codigo, esperado] : {std::pair<float, int>{42.0f, 42}, {7.6f, 8}, {2.5f, 2}, {3.5f, 4}, {3.0e9f, 0}, {0.0f, 0}}) {
        float cli = codigo;
        d.Abre_Cupom(a, b, c, e, f, h, cod, tv, cli, n, en, ba, te);
        // -1 is none of the expected results, so a closing that left the global alone would be
        // noticed.
        g::ClienteVenda = -1;
        fecha(tipRec, totDesc, mensagem);
        EXPECT_EQ(g::ClienteVenda, esperado);
    }
    // One closing before the loop plus six inside it; the journal is not cleared in between.
    EXPECT_EQ(diario::funcoes(elgin).count("Elgin_FechaCupom"), 7); // Abre_Cupom sends nothing
}

// These three operations have no library call behind them: they show one and the same box, title
// included.
TEST_F(Elgin, RelatoriosMostramAMensagemDoAplicativo)
{
    for (auto op : {&ClsElginFit1E::Leitura_Par_ECF, &ClsElginFit1E::Programar_Aliquota, &ClsElginFit1E::LerMemoriaFiscal}) {
        teste::Mensagens caixas;
        caixas.espera("Use o aplicativo que veio junto com a impressora para esse relatório");
        (d.*op)();
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        EXPECT_EQ(caixas.mostradas()[0].titulo, "Talvo-Plus.: Função Leitura de Paramento ECF");
        EXPECT_EQ(caixas.mostradas()[0].icone(), msg::Exclamation);
        EXPECT_EQ(caixas.mostradas()[0].botoes(), msg::OKOnly);
    }
    // The loop's own box collector has gone out of scope by now, so the message service is pointed
    // back at the fixture's.
    msg::defineServico(&amb.caixas);
    EXPECT_TRUE(diario::le(elgin).isEmpty());
    EXPECT_TRUE(diario::le(bema).isEmpty());
}

// Cancelling a coupon and closing a pending one both send Elgin_CancelaCupom. Only the Z reduction
// asks first, so only that case queues an answer.
TEST_F(Elgin, OperacoesDoDia)
{
    const struct { void (ClsElginFit1E::*op)(); const char* chamada; } casos[] = {
        {&ClsElginFit1E::Leitura_x, "Elgin_LeituraX() = 1"},
        {&ClsElginFit1E::CancelarCupomFiscal, "Elgin_CancelaCupom() = 1"},
        {&ClsElginFit1E::FecharCupomPendente, "Elgin_CancelaCupom() = 1"},
        {&ClsElginFit1E::Reducao_Z, R"(Elgin_ReducaoZ("", "") = 1)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chamada);
        diario::limpa(elgin);
        if (c.op == &ClsElginFit1E::Reducao_Z) amb.caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::Yes);
        (d.*c.op)();
        EXPECT_EQ(diario::le(elgin), QStringList{c.chamada});
    }
    EXPECT_TRUE(diario::le(bema).isEmpty());
}

TEST_F(Elgin, ReducaoZRecusada)
{
    amb.caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::No);
    d.Reducao_Z();
    EXPECT_TRUE(diario::le(elgin).isEmpty());
}

// The drawer is opened through the Bematech library, followed by a status query there. When the
// command itself answers -5, the driver reports the port error in a box.
TEST_F(Elgin, GavetaPelaBematechComSeuRetorno)
{
    d.Abrir_Gaveta();
    EXPECT_EQ(diario::le(bema), QStringList({"Bematech_FI_AcionaGaveta() = 1", "Bematech_FI_RetornoImpressora(6, 0, 0) = 1"}));
    EXPECT_TRUE(diario::le(elgin).isEmpty());

    diario::limpa(bema);
    diario::roteiro(bema, "Bematech_FI_AcionaGaveta", "-5");
    amb.caixas.espera("Erro ao abrir a porta de comunicação.");
    d.Abrir_Gaveta();
    ASSERT_EQ(amb.caixas.mostradas().size(), 1u);
    EXPECT_EQ(amb.caixas.mostradas()[0].titulo, "Acionamento da Gaveta");
}

} // namespace
