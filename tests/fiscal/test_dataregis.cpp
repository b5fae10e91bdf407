// The DataRegis driver through the emulated DLLG2.dll: channel, named commands and their typed
// parameters in the journal, the boxes shown and the program's end on channel failures.
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/ClsDataRegis.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Padding for expected texts of fixed width.
QString blanks(int n) { return QString(n, u' '); }

// Runs the driver with a fresh environment for each test. The channel state lives in the dataregis
// namespace and not in the driver object, so it has to be cleared on both sides of a test. Members
// are destroyed in reverse order: the driver goes before the environment it works in.
class DriverDataRegis : public testing::Test {
protected:
    void SetUp() override
    {
        // Skips before anything is created. TearDown still runs then, so it must not touch amb or
        // imp, which are null.
        if (!diario::emuladorExiste("DLLG2")) GTEST_SKIP() << "libDLLG2.so não construída";
        amb = std::make_unique<diario::AmbienteFiscal>();
        dataregis::limpa();
        // Starts empty, so a "0" found later was written by the driver during the test.
        g::TotalDesconto.clear();
        imp = criaImpressoraFiscal("DataRegisQuick");
        ASSERT_TRUE(imp);
    }
    void TearDown() override
    {
        // Leave no channel for the next test's fresh installation.
        dataregis::limpa();
    }

    void abreCupom()
    {
        QString a = "LOJA", b, c, d, e, f, tv = "Venda A Vista Dinheiro", n = " ", ec = " ", bc = " ", tc = " ";
        int v = 1;
        float cli = 0;
        imp->Abre_Cupom(a, b, c, d, e, f, v, tv, cli, n, ec, bc, tc);
    }
    void vende(QString c, QString d, QString pv, QString a, QString q, QString ds, QString v)
    {
        imp->Vende_Item(c, d, pv, a, q, ds, v);
    }
    // Closes the coupon and returns the message argument, which the driver has replaced with the
    // full closing text. The discount argument is written to as well: it must come back as "0".
    QString fecha(QString totDesc, QString tipRec, QString valRec = "20,00", QString vCod = "5871")
    {
        QString men = "Mensagem", tot = "R$ 10,78", pag = "20", troco = "R$ 9,22", vend = "01 OPERADOR.: ANA",
                op = "Operador", m1 = "Obrigado", m2 = "Volte", m3 = "";
        imp->Fecha_Cupom(men, tot, pag, troco, totDesc, vend, op, m1, m2, m3, vCod, tipRec, valRec);
        EXPECT_EQ(totDesc, "0");
        return men;
    }
    // The lines of the journal from the n-th on, without the ones every command step repeats.
    static QStringList comandos()
    {
        QStringList r;
        for (const QString& l : diario::le("DLLG2"))
            if (l.startsWith("DLLG2_ExecutaComando(") || l.startsWith("DLLG2_AdicionaParam(")) r << l;
        return r;
    }

    // Declared before imp so that it is destroyed after it.
    std::unique_ptr<diario::AmbienteFiscal> amb;
    std::unique_ptr<ImpressoraFiscal> imp;
    // Turns the program's end into an exception, which the channel tests catch as
    // ProgramaEncerrado.
    teste::SemEncerrar semEncerrar;
};

// One whole coupon checked call by call, so an extra call fails as surely as a missing one. The
// line's discount of 1,20 does not go with the item; it comes at the closing as an increase of
// "-1,20" on the subtotal. Each command starts by clearing the parameters of the one before.
TEST_F(DriverDataRegis, CupomInteiroNoCanalDoCOM1)
{
    // No channel is open yet, so the drawer opens and closes one of its own. The coupon then gets
    // number 2.
    imp->Abrir_Gaveta();
    abreCupom();
    vende("487", "ARROZ 5KG", "5,99", "18", "2,000", "1,20", "10,78");
    // Price and quantity are positive here; only the value is below zero, and that keeps the line
    // from the printer.
    vende("9", "DEVOLUCAO", "3,00", "18", "1,000", "0,00", "-3,00");
    // Kept because the closing command must carry exactly this text.
    const QString texto = fecha("1,20", "Promissoria");

    const QStringList esperado = {
        // The drawer before the coupon has a channel of its own, closed again.
        "DLLG2_IniciaDriver(\"COM1\") = 1",
        "DLLG2_DefineTimeout(1, 40) = 1",
        "DLLG2_LimpaParams(1) = 1",
        "DLLG2_ExecutaComando(1, \"AbreGaveta\") = 1",
        "DLLG2_ObtemCodErro(1) = 0",
        "DLLG2_EncerraDriver(1) = 1",
        // So the coupon can open the port.
        "DLLG2_IniciaDriver(\"COM1\") = 2",
        "DLLG2_DefineTimeout(2, 40) = 1",
        "DLLG2_LimpaParams(2) = 1",
        "DLLG2_AdicionaParam(2, \"CodAliquota\", \"-2\", 4) = 1",
        "DLLG2_AdicionaParam(2, \"CodProduto\", \"0000000000487\", 7) = 1",
        "DLLG2_AdicionaParam(2, \"NomeProduto\", \"ARROZ 5KG" + blanks(11) + "\", 7) = 1",
        "DLLG2_AdicionaParam(2, \"PrecoUnitario\", \"5,99\", 6) = 1",
        "DLLG2_AdicionaParam(2, \"Quantidade\", \"2,000\", 6) = 1",
        "DLLG2_ExecutaComando(2, \"VendaDeItem\") = 1",
        "DLLG2_ObtemCodErro(2) = 0",
        "DLLG2_LimpaParams(2) = 1",
        "DLLG2_AdicionaParam(2, \"Cancelar\", \"false\", 0) = 1",
        "DLLG2_AdicionaParam(2, \"ValorAcrescimo\", \"-1,20\", 6) = 1",
        "DLLG2_ExecutaComando(2, \"AcresceSubtotal\") = 1",
        "DLLG2_ObtemCodErro(2) = 0",
        "DLLG2_LimpaParams(2) = 1",
        "DLLG2_AdicionaParam(2, \"CodMeioPagamento\", \"04\", 4) = 1",
        "DLLG2_AdicionaParam(2, \"Valor\", \"20,00\", 6) = 1",
        "DLLG2_ExecutaComando(2, \"PagaCupom\") = 1",
        "DLLG2_ObtemCodErro(2) = 0",
        "DLLG2_LimpaParams(2) = 1",
        "DLLG2_AdicionaParam(2, \"TextoPromocional\", \"" + texto + "\", 7) = 1",
        "DLLG2_ExecutaComando(2, \"EncerraDocumento\") = 1",
        "DLLG2_ObtemCodErro(2) = 0",
        "DLLG2_EncerraDriver(2) = 1",
    };
    EXPECT_EQ(diario::le("DLLG2"), esperado);
    // The line below zero sent nothing and left the discount total alone.
    EXPECT_EQ(g::TotalDesconto, "1,2");
    EXPECT_FALSE(dataregis::CanalAberto);
}

// The closing text has seven lines of 48 characters without line breaks, 7 x 48 = 336, so line n
// starts at (n - 1) x 48. A line one character too long or too short would shift all those after
// it.
TEST_F(DriverDataRegis, TextoDeFechamentoSeteLinhasDe48)
{
    abreCupom();
    const QString t = fecha("0,00", "Dinheiro", "20,00", "5871");
    ASSERT_EQ(t.size(), 336);
    EXPECT_EQ(t.mid(0, 48), QString("01 OPERADOR.: ANA").leftJustified(48));
    // The second and the sixth line hold just a dot, padded to full width.
    EXPECT_EQ(t.mid(48, 48), "." + blanks(47));
    EXPECT_EQ(t.mid(5 * 48, 48), "." + blanks(47));
    // "Cupom de Venda.: 5871" has 21 characters, and 27 blanks fill it up to 48.
    EXPECT_EQ(t.mid(6 * 48), "Cupom de Venda.: 5871" + blanks(27));
    // A text longer than its line is cut, not wrapped: 60 characters leave 48.
    EXPECT_EQ(dataregis::textoFechamento(QString(60, u'V'), "", "", "", "1").left(48), QString(48, u'V'));
}

// The payment name is matched exactly, case included: "Promissoria" gives "04", but "promissoria"
// gives no code at all. A single blank gives "-2". Even without a code the payment command is sent
// once. A discount of "0,00" or "0" sends no subtotal command.
TEST_F(DriverDataRegis, PagamentoEDescontoNoFechamento)
{
    struct Caso {
        const char* totDesc;
        const char* tipo;
        bool acrescimo;
        const char* codigo; // nullptr: no CodMeioPagamento
    } casos[] = {
        {"0,00", "Dinheiro", false, "01"}, {"1,20", "Cartão", true, "02"}, {"0", "Cheque a Vista", false, "03"},
        {"0,00", "Promissoria", false, "04"}, {"0,00", " ", false, "-2"}, {"0,00", "Cheque Pré", false, nullptr},
        {"0,00", "promissoria", false, nullptr},
    };
    for (const Caso& c : casos) {
        // The counts below are for one coupon, so each case starts with an empty journal.
        diario::limpa("DLLG2");
        abreCupom();
        fecha(c.totDesc, QString::fromUtf8(c.tipo));
        const QStringList cmds = comandos();
        EXPECT_EQ(cmds.filter("\"AcresceSubtotal\"").size(), c.acrescimo ? 1 : 0) << c.tipo;
        const QStringList meio = cmds.filter("\"CodMeioPagamento\"");
        if (c.codigo) {
            // Stops here when the list does not have exactly one entry, since the next line reads
            // its first.
            ASSERT_EQ(meio.size(), 1) << c.tipo;
            EXPECT_TRUE(meio[0].contains(QString("\"%1\", 4)").arg(c.codigo))) << meio[0].toStdString();
        } else {
            EXPECT_TRUE(meio.isEmpty()) << c.tipo;
        }
        EXPECT_EQ(cmds.filter("\"PagaCupom\"").size(), 1);
    }
}

// The tax rate handed to the sale does not reach the printer: "18" and "FF" must produce the same
// commands.
TEST_F(DriverDataRegis, AliquotaNaoMudaOsParametros)
{
    abreCupom();
    vende("487", "ARROZ 5KG", "5,99", "18", "2,000", "0,00", "11,98");
    const QStringList com18 = comandos();
    // Only the journal is cleared. The channel stays open under the same number, which lets the
    // two lists be compared line by line.
    diario::limpa("DLLG2");
    vende("487", "ARROZ 5KG", "5,99", "FF", "2,000", "0,00", "11,98");
    EXPECT_EQ(comandos(), com18);
    // A description longer than 20 is cut; accents go as one byte each.
    diario::limpa("DLLG2");
    // "AÇÚCAR CRISTAL UNIÃO" is exactly 20 characters, so the cut drops " 5KG".
    vende("1", QString::fromUtf8("AÇÚCAR CRISTAL UNIÃO 5KG"), "4,50", "18", "1,000", "0,00", "4,50");
    EXPECT_EQ(comandos().filter("NomeProduto").value(0),
              QString::fromUtf8("DLLG2_AdicionaParam(1, \"NomeProduto\", \"AÇÚCAR CRISTAL UNIÃO\", 7) = 1"));
}

// Unlike the Daruma drivers, which send such a line as an item, this one sends nothing at all.
TEST_F(DriverDataRegis, LinhaNegativaNaoEnviaNada)
{
    abreCupom();
    diario::limpa("DLLG2");
    vende("9", "X", "3,00", "18", "1,000", "0,00", "-3,00");
    EXPECT_TRUE(diario::le("DLLG2").isEmpty());
    // The line's amount is not added to the discount total either.
    EXPECT_EQ(g::TotalDesconto, "0");
}

// When the port cannot be opened the user sees one box and the program ends. The driver tries
// nothing more on the channel.
TEST_F(DriverDataRegis, CanalQueNaoAbreEncerraOPrograma)
{
    diario::roteiro("DLLG2", "DLLG2_IniciaDriver", "-1");
    amb->caixas.espera("Erro na inicialização do canal");
    EXPECT_THROW(abreCupom(), teste::ProgramaEncerrado);
    EXPECT_EQ(diario::funcoes("DLLG2"), QStringList{"DLLG2_IniciaDriver"});
    ASSERT_EQ(amb->caixas.mostradas().size(), 1u);
    EXPECT_EQ(amb->caixas.mostradas()[0].titulo, "Exemplo Simples");
    EXPECT_EQ(amb->caixas.mostradas()[0].estilo, msg::OKOnly);
    // The busy mark must be released even though the opening was left through an exception.
    EXPECT_FALSE(fiscalOcupada());
}

// A command that fails to go out is treated as a lost connection and ends the program, unlike an
// error the printer itself reports.
TEST_F(DriverDataRegis, ComandoQueNaoChegaEncerraOPrograma)
{
    abreCupom();
    // Set after the coupon is open, so the failure hits the sale.
    diario::roteiro("DLLG2", "DLLG2_ExecutaComando", "0");
    amb->caixas.espera("Problemas de Comunicação");
    EXPECT_THROW(vende("487", "ARROZ", "5,99", "18", "2,000", "0,00", "11,98"), teste::ProgramaEncerrado);
    // The error code is not asked for once the command itself has failed.
    EXPECT_EQ(diario::funcoes("DLLG2").last(), "DLLG2_ExecutaComando");
    EXPECT_EQ(amb->caixas.mostradas().at(0).titulo, "Exemplo Simples");
}

// An error reported by the printer is shown as code, name and circumstance joined by dashes, and
// the program goes on. The code and the name stay readable in the globals.
TEST_F(DriverDataRegis, ErroDaImpressoraEMostradoEOCupomSegue)
{
    abreCupom();
    diario::roteiro("DLLG2", "DLLG2_ObtemCodErro", "7");
    diario::roteiro("DLLG2", "DLLG2_ObtemNomeErro", "ERRO");
    diario::roteiro("DLLG2", "DLLG2_ObtemCircunstancia", "PAPEL");
    amb->caixas.espera("7 - ERRO - PAPEL");
    vende("487", "ARROZ", "5,99", "18", "2,000", "0,00", "11,98");
    EXPECT_EQ(amb->caixas.mostradas().at(0).titulo, "Exemplo Simples");
    EXPECT_EQ(dataregis::CodErroDataRegis, 7);
    EXPECT_EQ(dataregis::NomeErroDataRegis, "ERRO");
    fecha("0,00", "Dinheiro");
    // The discount is "0,00", so no subtotal command adds to these three.
    EXPECT_EQ(comandos().filter("ExecutaComando").size(), 3); // sale, payment, closing
}

// The Z reduction ends the fiscal day, so the question comes first: after No the port is not even
// opened. After Yes the command gets a channel of its own, which is closed again.
TEST_F(DriverDataRegis, ReducaoZPerguntaAntes)
{
    amb->caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::No);
    imp->Reducao_Z();
    EXPECT_TRUE(diario::le("DLLG2").isEmpty());
    amb->caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::Yes);
    imp->Reducao_Z();
    EXPECT_EQ(diario::funcoes("DLLG2"),
              (QStringList{"DLLG2_IniciaDriver", "DLLG2_DefineTimeout", "DLLG2_LimpaParams", "DLLG2_ExecutaComando",
                           "DLLG2_ObtemCodErro", "DLLG2_EncerraDriver"}));
    EXPECT_EQ(comandos(), QStringList{"DLLG2_ExecutaComando(1, \"EmiteReducaoZ\") = 1"});
}

// Every day operation gives its channel back, so the next sale opens "COM1" again.
TEST_F(DriverDataRegis, OperacoesDoDiaDeixamAPortaLivre)
{
    struct Caso {
        const char* nome;
        // Called through the base class, so the driver's own version of each operation runs.
        void (ImpressoraFiscal::*op)();
        const char* comando; // nullptr: sends nothing
    } casos[] = {
        {"Leitura_x", &ImpressoraFiscal::Leitura_x, "EmiteLeituraX"},
        {"Leitura_Par_ECF", &ImpressoraFiscal::Leitura_Par_ECF, nullptr},
        {"CancelarCupomFiscal", &ImpressoraFiscal::CancelarCupomFiscal, "CancelaCupom"},
        {"FecharCupomPendente", &ImpressoraFiscal::FecharCupomPendente, "CancelaCupom"},
        {"Abrir_Gaveta", &ImpressoraFiscal::Abrir_Gaveta, "AbreGaveta"},
    };
    for (const Caso& c : casos) {
        diario::limpa("DLLG2");
        // The window drops its driver after one operation; the sales screen makes its own.
        {
            // A second driver next to imp, gone at the end of this block. Both share the one
            // channel state, so a port left open here would be in the way of imp's next coupon.
            auto janela = criaImpressoraFiscal("DataRegisQuick");
            ((*janela).*c.op)();
        }
        const QStringList fs = diario::funcoes("DLLG2");
        // The channel is opened and closed even for Leitura_Par_ECF, which sends no command in
        // between.
        EXPECT_EQ(fs.first(), "DLLG2_IniciaDriver") << c.nome;
        EXPECT_EQ(fs.last(), "DLLG2_EncerraDriver") << c.nome;
        const QStringList executados = comandos().filter("ExecutaComando");
        ASSERT_EQ(executados.size(), c.comando ? 1 : 0) << c.nome;
        if (c.comando) {
            EXPECT_TRUE(executados[0].contains(QString("\"%1\"").arg(c.comando))) << c.nome;
        }
        EXPECT_FALSE(dataregis::CanalAberto) << c.nome;
        // The sale that follows gets the port.
        diario::limpa("DLLG2");
        abreCupom();
        EXPECT_TRUE(diario::le("DLLG2").value(0).startsWith("DLLG2_IniciaDriver(\"COM1\") = ")) << c.nome;
        // The channel number itself varies, so only the failure value -1 is ruled out.
        EXPECT_FALSE(diario::le("DLLG2").value(0).endsWith("= -1")) << c.nome;
        // Closing the coupon frees the port for the next operation in the table.
        fecha("0,00", "Dinheiro");
    }
    EXPECT_TRUE(amb->caixas.mostradas().empty());
}

// With a channel already open, the drawer borrows it and leaves it open. Closing it here would cut
// off a coupon in progress.
TEST_F(DriverDataRegis, GavetaUsaOCanalQueEstaAberto)
{
    QString porta = "COM1";
    imp->IniciaPorta(porta);
    diario::limpa("DLLG2");
    imp->Abrir_Gaveta();
    EXPECT_EQ(diario::funcoes("DLLG2"),
              (QStringList{"DLLG2_LimpaParams", "DLLG2_ExecutaComando", "DLLG2_ObtemCodErro"}));
    EXPECT_TRUE(dataregis::CanalAberto);
    imp->FechaPorta();
    EXPECT_EQ(diario::le("DLLG2").last(), "DLLG2_EncerraDriver(1) = 1");
    // The return global holds the result of closing the channel.
    EXPECT_EQ(dataregis::RetornoDataRegis, 1);
    // Closing again reaches nothing: the channel is gone.
    diario::limpa("DLLG2");
    imp->FechaPorta();
    EXPECT_TRUE(diario::le("DLLG2").isEmpty());
}

// These operations must work without a channel and send nothing. Totaliza must also leave the
// amount it was given unchanged, as the caller goes on using it for the closing.
TEST_F(DriverDataRegis, OperacoesQueNaoFalamComAImpressora)
{
    imp->desconto();
    QString m = " ", t = "Dinheiro", v = "1,00";
    imp->Totaliza(m, t, v);
    imp->Programar_Aliquota();
    imp->LerMemoriaFiscal();
    EXPECT_TRUE(diario::le("DLLG2").isEmpty());
    EXPECT_EQ(v, "1,00");
}

} // namespace
