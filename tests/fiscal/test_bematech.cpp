/*
 * Checks the Bematech driver behind ClsImpressao against the BemaFi32 emulator. Arguments go in as
 * text with a decimal comma, and each library call comes out as a journal line with its arguments
 * and return code. Answers queued with diario::roteiro make the emulator fail or report a status,
 * and the boxes that follow are compared with those expected. The discount total lives in the
 * global g::TotalDesconto, so tests that check it set its starting value first.
 */
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/ClsImpressao.h"
#include "fiscal/RetornoBematech.h"

#include <gtest/gtest.h>

namespace {

const QString bema = "BemaFi32";

class Bematech : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so here a missing emulator
        // fails the test, where the window tests skip.
        ASSERT_TRUE(diario::emuladorExiste(bema)) << "emulador BemaFi32 não compilado";
    }
    // Declared before the driver, so it is set up first and outlives it.
    diario::AmbienteFiscal amb;
    ClsImpressao d;
};

// The fields are plain literals because Vende_Item writes to its arguments; each test copies them
// to QStrings and can still compare with the original.
struct Linha {
    const char* codigo; const char* descricao; const char* pv; const char* aliquota; const char* qtde;
    const char* desc; const char* valTot;
    const char* chamada;       // the journal line
    const char* totalDesconto; // starting from empty
};

// Fixes the form of a sold line. In the first row code 123 is filled with zeros to 13 digits,
// ARROZ with spaces to 20 characters, rate 18 becomes 18,00, quantity 2 becomes 2,000 and price 10
// becomes 10,00. A longer description is cut at 20, a code with letters is left as it is, and II
// goes out as FF.
TEST_F(Bematech, VendeItemEnviaALinhaFormatada)
{
    // The line's discount stays in TotalDesconto for the closing: each line goes with "0,00".
    const Linha casos[] = {
        {"123", "ARROZ", "10", "18", "2", "3", "17,00",
         R"(Bematech_FI_VendeItem("0000000000123", "ARROZ               ", "18,00", "F", "2,000", 2, "10,00", "$", "0,00") = 1)",
         "3"},
        {"7891234567890", "DESCRICAO COM MAIS DE VINTE LETRAS", "1,5", "FF", "1,000", "0,00", "1,50",
         R"(Bematech_FI_VendeItem("7891234567890", "DESCRICAO COM MAIS D", "FF", "F", "1,000", 2, "1,50", "$", "0,00") = 1)",
         "0"},
        {"ABC", "PÃO", "10,00", "II", "0,126", "0,00", "1,26",
         R"(Bematech_FI_VendeItem("ABC", "PÃO                 ", "FF", "F", "0,126", 2, "10,00", "$", "0,00") = 1)",
         "-0,04"},
        // every digit of a long code survives
        {"12345678901234567890", "LONGO", "1", "FF", "1", "0", "1",
         R"(Bematech_FI_VendeItem("12345678901234567890", "LONGO               ", "FF", "F", "1,000", 2, "1,00", "$", "0,00") = 1)",
         "0"},
    };
    for (const Linha& c : casos) {
        SCOPED_TRACE(c.descricao);
        diario::limpa(bema);
        // Emptied for every row, so that the expected total is that of the row alone.
        g::TotalDesconto.clear();
        QString codigo = c.codigo, descricao = c.descricao, pv = c.pv, aliquota = c.aliquota, qtde = c.qtde,
                desc = c.desc, valTot = c.valTot;
        d.Vende_Item(codigo, descricao, pv, aliquota, qtde, desc, valTot);
        const QStringList j = diario::le(bema);
        // A successful sale leaves two lines, the sale itself and the reading of the printer's
        // status after it.
        ASSERT_EQ(j.size(), 2);
        EXPECT_EQ(j[0], QString::fromUtf8(c.chamada));
        EXPECT_EQ(j[1], "Bematech_FI_RetornoImpressora(6, 0, 0) = 1");
        // The total is not simply the sum of the discounts passed: the third row passes 0,00 and
        // still ends at -0,04.
        EXPECT_EQ(g::TotalDesconto, c.totalDesconto);
        EXPECT_EQ(amb.caixas.mostradas().size(), 0u);
    }
}

// A line below zero is still sent, with its description and tax code as they came, and adds its
// value without sign to TotalDesconto; its own discount goes as "0,00" like any other line's.
TEST_F(Bematech, LinhaAbaixoDeZeroVaiComoVeioESomaAoDesconto)
{
    // It is the sign of valTot that marks these lines: the first row has a price of 5,00 and a
    // total of -5,00. Compared with an ordinary line, the description is not padded, 18 does not
    // become 18,00 and II does not become FF. Code, quantity and price are still formatted.
    const Linha casos[] = {
        {"7", "DESCONTO", "5,00", "II", "1,000", "0,00", "-5,00",
         R"(Bematech_FI_VendeItem("0000000000007", "DESCONTO", "II", "F", "1,000", 2, "5,00", "$", "0,00") = 1)",
         "5"},
        // a tax rate and a discount of its own: neither is rewritten into the line, nor added
        {"8", "VALE", "-2,5", "18", "1", "1", "-2,50",
         R"(Bematech_FI_VendeItem("0000000000008", "VALE", "18", "F", "1,000", 2, "-2,50", "$", "0,00") = 1)",
         "7,5"},
    };
    // Cleared once, before the loop, because the second row expects the running total: 5 from the
    // first line plus 2,50 from the second gives 7,5, without the second line's own discount of 1.
    g::TotalDesconto.clear();
    for (const Linha& c : casos) {
        SCOPED_TRACE(c.descricao);
        diario::limpa(bema);
        QString codigo = c.codigo, descricao = c.descricao, pv = c.pv, aliquota = c.aliquota, qtde = c.qtde,
                desc = c.desc, valTot = c.valTot;
        d.Vende_Item(codigo, descricao, pv, aliquota, qtde, desc, valTot);
        EXPECT_EQ(diario::le(bema), (QStringList{QString::fromUtf8(c.chamada),
                                                 "Bematech_FI_RetornoImpressora(6, 0, 0) = 1"}));
        EXPECT_EQ(g::TotalDesconto, c.totalDesconto); // summed over the lines
        EXPECT_EQ(descricao, c.descricao);
        EXPECT_EQ(aliquota, c.aliquota);
        EXPECT_EQ(valTot, c.valTot);
        EXPECT_EQ(desc, "0,00");
    }
    EXPECT_EQ(amb.caixas.mostradas().size(), 0u);
}

// A whole coupon as the sales screen runs it: every line is sent once, none with a discount of
// its own, and the discount reaches the printer once, as the closing is given it.
TEST_F(Bematech, DescontoDoCupomVaiUmaVezSo)
{
    // Starts from zero so that the sum checked at the end comes from these three lines only.
    g::TotalDesconto = "0";
    // The first two lines carry discounts of 2,00 and 1,00. The third has a negative total, so its
    // 3,00 also goes into TotalDesconto.
    const struct { const char* pv; const char* qtde; const char* desc; const char* valTot; } linhas[] = {
        {"10,00", "2,000", "2,00", "18,00"}, {"5,00", "1,000", "1,00", "4,00"}, {"3,00", "1,000", "0,00", "-3,00"}};
    for (const auto& l : linhas) {
        QString codigo = "1", descricao = "ITEM", pv = l.pv, aliquota = "18", qtde = l.qtde, desc = l.desc,
                valTot = l.valTot;
        d.Vende_Item(codigo, descricao, pv, aliquota, qtde, desc, valTot);
    }
    QString m = " ", tip = "Dinheiro", val = "22,00";
    // Sends nothing to the printer; it only puts the received value in its final form.
    d.Totaliza(m, tip, val);
    QString mensagem = "Mensagem", total = "22,00", pagando = "30", troco = "8,00", totDesc = "3,00", vendedor = "V",
            operador = "Operador", m1, m2, m3, vCod = "1", tipRec = "Dinheiro", valRec = "30,00";
    // The discount printed is the totDesc argument. It is 3,00 here while TotalDesconto already
    // stands at 6, which shows that the closing does not take it from the global.
    d.Fecha_Cupom(mensagem, total, pagando, troco, totDesc, vendedor, operador, m1, m2, m3, vCod, tipRec, valRec);

    QStringList vendas, fechamentos;
    // Only sales and closings are kept, as the status reads between them would get in the way of
    // the comparison.
    for (const QString& l : diario::le(bema)) {
        if (l.startsWith("Bematech_FI_VendeItem(")) vendas << l;
        if (l.startsWith("Bematech_FI_FechaCupom(")) fechamentos << l;
    }
    EXPECT_EQ(vendas, (QStringList{
        R"(Bematech_FI_VendeItem("0000000000001", "ITEM                ", "18,00", "F", "2,000", 2, "10,00", "$", "0,00") = 1)",
        R"(Bematech_FI_VendeItem("0000000000001", "ITEM                ", "18,00", "F", "1,000", 2, "5,00", "$", "0,00") = 1)",
        R"(Bematech_FI_VendeItem("0000000000001", "ITEM", "18", "F", "1,000", 2, "3,00", "$", "0,00") = 1)",
    }));
    ASSERT_EQ(fechamentos.size(), 1);
    // TotDesc as passed, nothing of the line below zero added to it
    EXPECT_TRUE(fechamentos[0].startsWith(R"(Bematech_FI_FechaCupom("Dinheiro", "D", "$", "3,00", "30,00", )"));
    // 2 and 1 from the ordinary lines plus 3 from the line below zero.
    EXPECT_EQ(g::TotalDesconto, "6");
    EXPECT_EQ(amb.caixas.mostradas().size(), 0u);
}

TEST_F(Bematech, VendeItemReescreveOsArgumentos)
{
    // The arguments are references, so after the sale the caller holds the formatted values: a
    // quantity of 1,5 comes back as 1,500 and a total of 10,5 as 10,50. Code that uses them after
    // the call must expect the zero-filled code and the padded description.
    QString codigo = "42", descricao = "FEIJAO", pv = "7", aliquota = "12", qtde = "1,5", desc = "0", valTot = "10,5";
    d.Vende_Item(codigo, descricao, pv, aliquota, qtde, desc, valTot);
    EXPECT_EQ(codigo, "0000000000042");
    EXPECT_EQ(descricao, "FEIJAO              ");
    EXPECT_EQ(aliquota, "12,00");
    EXPECT_EQ(qtde, "1,500");
    EXPECT_EQ(pv, "7,00");
    EXPECT_EQ(desc, "0,00");
    EXPECT_EQ(valTot, "10,50");
}

TEST_F(Bematech, CadaLinhaQueFalhaMostraSuaCaixa)
{
    // Each queued answer serves one call, so the first two sales fail with -3 and the third gets
    // the emulator's normal success.
    diario::roteiro(bema, "Bematech_FI_VendeItem", "-3");
    diario::roteiro(bema, "Bematech_FI_VendeItem", "-3");
    amb.caixas.espera("Alíquota não programada.").espera("Alíquota não programada.");
    for (int i = 0; i < 3; ++i) {
        QString codigo = "1", descricao = "X", pv = "1,00", aliquota = "99", qtde = "1,000", desc = "0,00", valTot = "1,00";
        d.Vende_Item(codigo, descricao, pv, aliquota, qtde, desc, valTot);
    }
    // A failed sale is not followed by a status read, hence three sales and a single
    // RetornoImpressora, after the last.
    EXPECT_EQ(diario::funcoes(bema), QStringList({"Bematech_FI_VendeItem", "Bematech_FI_VendeItem",
                                                  "Bematech_FI_VendeItem", "Bematech_FI_RetornoImpressora"}));
    ASSERT_EQ(amb.caixas.mostradas().size(), 2u);
    EXPECT_EQ(amb.caixas.mostradas()[0].titulo, "Emissão de Cupom Fiscal");
    EXPECT_EQ(amb.caixas.mostradas()[0].icone(), msg::Exclamation);
}

TEST_F(Bematech, FechaCupomComTextoDeSeteLinhas)
{
    // The message sent has seven lines of 48 characters with no line breaks, each kept in place by
    // its padding: the seller, a blank, m1, m2, m3, a blank and the coupon number. The empty m2
    // still takes its 48 spaces, otherwise the lines after it would move up.
    QString mensagem = "Mensagem", total = "30,00", pagando = "50", troco = "20,00", totDesc = "3,00",
            vendedor = "01 OPERADOR.: ANA", operador = "Operador", m1 = "OBRIGADO", m2 = "", m3 = "VOLTE SEMPRE",
            vCod = "15", tipRec = "Cartão", valRec = "50,00";
    d.Fecha_Cupom(mensagem, total, pagando, troco, totDesc, vendedor, operador, m1, m2, m3, vCod, tipRec, valRec);
    const QString texto = QString("01 OPERADOR.: ANA").leftJustified(48) + QString(48, ' ') +
                          QString("OBRIGADO").leftJustified(48) + QString(48, ' ') +
                          QString("VOLTE SEMPRE").leftJustified(48) + QString(48, ' ') +
                          QString("Cupom de Venda.: 15").leftJustified(48);
    // The text passed in as mensagem is replaced by the one built, and the caller gets it back.
    EXPECT_EQ(mensagem, texto);
    const QStringList j = diario::le(bema);
    ASSERT_EQ(j.size(), 2);
    // Neither the total nor the change is among the arguments of the call.
    EXPECT_EQ(j[0], QString("Bematech_FI_FechaCupom(\"Cartão\", \"D\", \"$\", \"3,00\", \"50,00\", \"%1\") = 1").arg(texto));
    EXPECT_EQ(tipRec, "Cartão");
}

TEST_F(Bematech, TotalizaSoReescreveValRec)
{
    QString m = " ", tip = "Dinheiro", val = "12,5";
    d.Totaliza(m, tip, val);
    EXPECT_EQ(val, "12,50");
    EXPECT_EQ(tip, "Dinheiro");
    // The payment reaches the printer with the closing, so nothing may be recorded yet.
    EXPECT_TRUE(diario::le(bema).isEmpty());
}

TEST_F(Bematech, OperacoesQueNaoFalamComAImpressora)
{
    // Placeholders for the long argument list; no call is expected whatever they hold.
    QString a, b, c, e, f, h, tv, n, en, ba, te, porta = "COM1";
    int cod = 1;
    float cli = 3;
    d.Abre_Cupom(a, b, c, e, f, h, cod, tv, cli, n, en, ba, te);
    d.desconto();
    d.IniciaPorta(porta);
    d.FechaPorta();
    d.Programar_Aliquota();
    d.LerMemoriaFiscal();
    // The same holds in the window's tests, where rows 4 and 5 of this model leave the journal
    // empty and show no box.
    EXPECT_TRUE(diario::le(bema).isEmpty());
    EXPECT_EQ(amb.caixas.mostradas().size(), 0u);
}

// Each operation's call and the title of its result display (a failure code makes it show).
TEST_F(Bematech, OperacoesDoDiaETitulos)
{
    // Pointers to members let one loop run all five operations. Each journal line ends in -1, the
    // code queued for it, and that code is what brings up the box carrying the title.
    const struct { void (ClsImpressao::*op)(); const char* chamada; const char* funcao; const char* titulo; } casos[] = {
        {&ClsImpressao::Leitura_x, "Bematech_FI_LeituraX() = -1", "Bematech_FI_LeituraX", "Leitura X"},
        {&ClsImpressao::CancelarCupomFiscal, "Bematech_FI_CancelaCupom() = -1", "Bematech_FI_CancelaCupom",
         "Emissão de Cupom Fiscal"},
        {&ClsImpressao::FecharCupomPendente,
         R"(Bematech_FIR_FechaCupomResumidoRestaurante("Dinheiro", ".") = -1)",
         "Bematech_FIR_FechaCupomResumidoRestaurante", "Emissão de Cupom Fiscal"},
        {&ClsImpressao::Abrir_Gaveta, "Bematech_FI_AcionaGaveta() = -1", "Bematech_FI_AcionaGaveta",
         "Acionamento da Gaveta"},
        {&ClsImpressao::Reducao_Z, R"(Bematech_FI_ReducaoZ("", "") = -1)", "Bematech_FI_ReducaoZ", "Redução Z"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.funcao);
        diario::limpa(bema);
        diario::roteiro(bema, c.funcao, "-1");
        // A new set of boxes for each row, so that the last one shown belongs to this operation.
        teste::Mensagens caixas;
        // The Z reduction asks before it sends, so its question is queued ahead of the error box
        // and answered Yes; with No the function would never be called.
        if (c.op == &ClsImpressao::Reducao_Z) caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::Yes);
        caixas.espera("Erro de execução da função.");
        (d.*c.op)();
        // Exactly one line, because the status is not read after a failure.
        EXPECT_EQ(diario::le(bema), QStringList{QString::fromUtf8(c.chamada)});
        ASSERT_FALSE(caixas.mostradas().empty());
        // The last box and not the first: for the Z reduction the first is the question.
        const msg::Caixa& cx = caixas.mostradas().back();
        EXPECT_EQ(cx.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(cx.icone(), msg::Critical);
        EXPECT_EQ(cx.botoes(), msg::OKOnly);
    }
}

TEST_F(Bematech, ReducaoZRecusadaNaoEnviaNada)
{
    amb.caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::No);
    d.Reducao_Z();
    EXPECT_TRUE(diario::le(bema).isEmpty());
    // Only the question appears; with no call made there is no result to display.
    EXPECT_EQ(amb.caixas.mostradas().size(), 1u);
}

TEST_F(Bematech, ParametrosMostramAsAliquotas)
{
    amb.caixas.espera("Alíquotas Cadastradas: 1800,1200,0700,2500");
    d.Leitura_Par_ECF();
    const QStringList j = diario::le(bema);
    ASSERT_EQ(j.size(), 2);
    // The driver hands over a buffer of 79 spaces for the library to fill. The journal shows it as
    // it was passed, and the rates written into it appear in the box.
    EXPECT_EQ(j[0], QString("Bematech_FI_RetornoAliquotas(\"%1\") = 1").arg(QString(79, ' ')));
    ASSERT_EQ(amb.caixas.mostradas().size(), 1u);
    EXPECT_EQ(amb.caixas.mostradas()[0].titulo, "Informações da Impressora");
    EXPECT_EQ(amb.caixas.mostradas()[0].icone(), msg::Information);
}

TEST_F(Bematech, ParametrosComStatusDeErro)
{
    // For this function the queued text is what goes into the buffer, not a return code.
    diario::roteiro(bema, "Bematech_FI_RetornoAliquotas", "1800,1700");
    diario::roteiro(bema, "Bematech_FI_RetornoImpressora", "6,2,0");
    // Status and rates share one box. The second number, 2, gives the open coupon text, which ends
    // in its own carriage return; the line break before the rates follows it, hence the two in a
    // row.
    amb.caixas.espera("Status da Impressora: 6,2,0\r\nCupom fiscal aberto\r\r\nAlíquotas Cadastradas: 1800,1700");
    d.Leitura_Par_ECF();
}

// The result display, through the X reading.
TEST_F(Bematech, TextosDoRetorno)
{
    // After code 1 the three status numbers decide. In 6,130,0 the 130 is 128 + 2, giving the end
    // of paper and the open coupon; in 6,64,129 the 129 is 128 + 1, giving the invalid type and
    // the command not executed. With 21 in first place the other two are not decoded, even at 255.
    // Any other code goes by its own text, and the codes with nullptr show no box.
    const struct { const char* codigo; const char* status; const char* texto; int icone; } casos[] = {
        {"1", "6,0,0", nullptr, 0},
        {"1", "6,130,0", "Status da Impressora: 6,130,0\r\nFim de Papel\rCupom fiscal aberto\r", msg::Information},
        {"1", "6,64,129",
         "Status da Impressora: 6,64,129\r\nPouco Papel\rTipo de Parâmetro de comando inválido\rComando não executado\r",
         msg::Information},
        {"1", "6,0,1", "Status da Impressora: 6,0,1\r\nComando não executado\r", msg::Information},
        {"1", "21,255,255", "Status da Impressora: 21\r\nComando não executado", msg::Information},
        {"0", nullptr, "Erro de comunicação com a impressora.", msg::Critical},
        {"-1", nullptr, "Erro de execução da função.", msg::Critical},
        {"-2", nullptr, "Parâmetro inválido na função.", msg::Exclamation},
        {"-4", nullptr,
         "O arquivo de inicialização BemaFI32.ini não foi encontrado no diretório default. \r"
         "Por favor, copie esse arquivo para o diretório de sistema do Windows.\r"
         "Se for o Windows 95 ou 98 é o diretório 'System' se for o Windows NT é o diretório 'System32'.",
         msg::Exclamation},
        {"-6", nullptr, "Impressora desligada ou cabo de comunicação desconectado.", msg::Exclamation},
        {"-8", nullptr, "Erro ao criar ou gravar no arquivo status.txt ou retorno.txt.", msg::Exclamation},
        {"-18", nullptr, "Não foi possível abrir arquivo INTPOS.001 !", msg::Exclamation},
        {"-22", nullptr, "Não foi possível terminal a Impressão !", msg::Exclamation},
        {"-27", nullptr, "Status diferente de 6,0,0.", msg::Exclamation},
        {"-28", nullptr, "Não há dados para serem impressos.", msg::Exclamation},
        {"-9", nullptr, nullptr, 0},
        {"-17", nullptr, nullptr, 0},
        {"-29", nullptr, nullptr, 0},
        {"2", nullptr, nullptr, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + (c.status ? c.status : ""));
        diario::limpa(bema);
        // Drops any answer still queued, which would otherwise be given to this row in place of
        // its own.
        diario::limpaRoteiro(bema);
        diario::roteiro(bema, "Bematech_FI_LeituraX", c.codigo);
        if (c.status) diario::roteiro(bema, "Bematech_FI_RetornoImpressora", c.status);
        teste::Mensagens caixas;
        if (c.texto) caixas.espera(QString::fromUtf8(c.texto));
        d.Leitura_x();
        if (c.texto) {
            ASSERT_EQ(caixas.mostradas().size(), 1u);
            EXPECT_EQ(caixas.mostradas()[0].icone(), c.icone);
            EXPECT_EQ(caixas.mostradas()[0].titulo, "Leitura X");
        } else {
            // Covers both the clean status 6,0,0 and the codes that have no text, such as -9 or 2.
            EXPECT_EQ(caixas.mostradas().size(), 0u);
        }
        // The status is read back only after the code 1.
        EXPECT_EQ(diario::funcoes(bema).contains("Bematech_FI_RetornoImpressora"), QString(c.codigo) == "1");
    }
}

TEST(RetornoBematech, TextosDeTodosOsBitsNaOrdem)
{
    const QString t = fiscal::textoStatusBematech(6, 255, 255, "A", "B");
    // Each of the sixteen bit texts ends in a carriage return, so the pieces are the heading,
    // eight texts of the first status byte from the highest bit down, then eight of the second.
    // Piece 17 is empty because the line break before the extra texts comes right after the last
    // of them.
    const QStringList partes = t.split('\r');
    EXPECT_EQ(partes[0], "Status da Impressora: 6,255,255");
    EXPECT_EQ(partes[1], "\nFim de Papel");
    EXPECT_EQ(partes[8], "Número de parâmetros inválido no comando");
    EXPECT_EQ(partes[9], "Tipo de Parâmetro de comando inválido");
    EXPECT_EQ(partes[16], "Comando não executado");
    EXPECT_EQ(partes[17], "");
    EXPECT_EQ(partes[18], "\nAB");
    // With status 0,0 the texts show only when both are given.
    EXPECT_EQ(fiscal::textoStatusBematech(6, 0, 0, "A", "B"), "AB");
    // One text alone is not enough, and the result is empty.
    EXPECT_EQ(fiscal::textoStatusBematech(6, 0, 0, "A", ""), "");
    // The same goes when a bit is set: B is dropped for lack of A, and the message stops after the
    // bit's text.
    EXPECT_EQ(fiscal::textoStatusBematech(6, 1, 0, "", "B"), "Status da Impressora: 6,1,0\r\nNúmero de parâmetros inválido no comando\r");
}

TEST_F(Bematech, OcupadaEnquantoFalaComAImpressora)
{
    // Code 0 makes the driver show the communication error box, and that gives the spy its moment
    // to look.
    diario::roteiro(bema, "Bematech_FI_LeituraX", "0");
    bool ocupada = false;
    struct Espiao : msg::Servico {
        bool* o;
        // Runs while the driver's box is up, so it records whether the printer still counts as
        // busy during the result display and not just during the library call.
        int mostra(const msg::Caixa&) override { *o = fiscalOcupada(); return msg::OK; }
        QString entrada(const QString&, const QString&, const QString&, bool*) override { return {}; }
    } espiao;
    espiao.o = &ocupada;
    msg::defineServico(&espiao);
    d.Leitura_x();
    // Put back before the spy, a local object, goes out of scope and leaves the service pointing
    // at nothing.
    msg::defineServico(&amb.caixas);
    EXPECT_TRUE(ocupada);
    // The busy state has to end with the operation, even one that failed.
    EXPECT_FALSE(fiscalOcupada());
}

} // namespace
