// The Daruma driver ("Daruma") through our emulated Daruma32 and DarumaFramework libraries.
#include "support/Diario.h"
#include "support/Harness.h"

#include "data/Globais.h"
#include "fiscal/ClsDaruma.h"
#include "fiscal/FrmRetornoDaruma.h"
#include "fiscal/TextosDaruma.h"
#include "platform/Mensagens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the Daruma driver against emulated libraries and checks the exact calls that reach them.
// A test calls a method on drv_, then compares the journal lines read by diario::le(), which hold
// function, arguments and result, with the expected text. Item sales travel through
// DarumaFramework, while coupon closing, reports, cancelling and the drawer go through Daruma32.
// Answers can be scripted with diario::roteiro(), and message boxes are answered from the queue
// filled by msgs_.espera(). The discount total, the two RetornoDaruma variables and the answer
// window are global, so SetUp() and the loops reset them before a sale or operation is judged.
const QString Q = QStringLiteral("\"");
QString aspas(const QString& s) { return Q + s + Q; }

class DarumaDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        teste::garanteAplicacao();
        diario::usaEmuladores();
        // GTEST_SKIP() returns from SetUp() here, so drv_ stays null and the test body does not
        // run, but TearDown() still does.
        if (!diario::emuladorExiste("Daruma32") || !diario::emuladorExiste("DarumaFramework"))
            GTEST_SKIP() << "emuladores Daruma não construídos";
        daruma::limpaRetornos();
        daruma::RetornoDaruma32 = 0;
        g::TotalDesconto = "0";
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
        // Built last, because a driver keeps the library names in force at its construction, as
        // BibliotecaAusenteAvisaUmaVezENadaQuebra relies on.
        drv_ = std::make_unique<ClsDaruma>();
    }
    void TearDown() override
    {
        // The answer window outlives the driver that showed it, so it is hidden here. The pointer
        // is null when no test has created the window yet.
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
    }
    static QStringList classica() { return diario::le("Daruma32"); }
    static QStringList framework() { return diario::le("DarumaFramework"); }

    // Members are destroyed in reverse order, so the driver goes first, while the message service
    // and the installation still exist.
    teste::Instalacao inst_{false};
    teste::Mensagens msgs_;
    std::unique_ptr<ClsDaruma> drv_;
};

// One sale: the seven texts handed to Vende_Item, then what must come out of it. Numbers are texts
// with a decimal comma, as the driver receives them.
struct Linha {
    const char* nome;
    const char *codigo, *descricao, *pv, *aliquota, *qtde, *desc, *valTot;
    const char* enviada;         // the framework call's arguments
    const char* totalDesconto;   // TotalDesconto after the line, starting from "0"
    const char* valTotDepois;
};

TEST_F(DarumaDriver, VendeItemPreparaEEnviaCadaLinhaUmaVezPeloFramework)
{
    // In ordinary lines a numeric code is zero-filled to 13 digits ("789" becomes
    // "0000000000789"), while "ABC" stays as it is. The description is padded or cut to 19
    // characters, price and numeric tax get two decimals, quantity gets three, and both "FF" and
    // "I" go out as "II". A line discount is sent as "0,00" and moved to the total: 2 x 10 with
    // discount 3 arrives as 17, ends as 20,00 and leaves 3 in TotalDesconto. In the last negative
    // line the discount of 1 is not added, so the total is 2,5.
    const Linha casos[] = {
        {"simples", "789", "ARROZ", "10", "18", "1,5", "0", "15",
         "\"18,00\", \"1,500\", \"10,00\", \"$\", \"0,00\", \"0000000000789\", \"\", \"ARROZ              \"", "0",
         "15,00"},
        {"letra e descricao longa", "7891234567890", "DESCRICAO COM TRINTA CARACTERE", "2,5", "FF", "1", "0", "2,5",
         "\"II\", \"1,000\", \"2,50\", \"$\", \"0,00\", \"7891234567890\", \"\", \"DESCRICAO COM TRINT\"", "0", "2,50"},
        {"desconto da linha vai no total", "12", "FEIJAO", "10", "7", "2", "3", "17",
         "\"7,00\", \"2,000\", \"10,00\", \"$\", \"0,00\", \"0000000000012\", \"\", \"FEIJAO             \"", "3",
         "20,00"},
        {"bruto em dois decimais", "5", "QUEIJO", "10", "18", "0,126", "0", "1,26",
         "\"18,00\", \"0,126\", \"10,00\", \"$\", \"0,00\", \"0000000000005\", \"\", \"QUEIJO             \"",
         "-0,04", "1,30"},
        {"acentos em Windows-1252", "ABC", "AÇÚCAR", "4", "I", "1", "0", "4",
         "\"II\", \"1,000\", \"4,00\", \"$\", \"0,00\", \"ABC\", \"\", \"AÇÚCAR             \"", "0", "4,00"},
        // below zero: sent with the description and tax code as they came, its value in the total
        {"linha abaixo de zero", "99", "DESCONTO", "-5", "FF", "1", "0", "-5",
         "\"FF\", \"1,000\", \"-5,00\", \"$\", \"0,00\", \"0000000000099\", \"\", \"DESCONTO\"", "5", "-5"},
        {"linha abaixo de zero com taxa e desconto", "98", "VALE TROCA COM MAIS DE DEZENOVE", "-2,5", "18", "1", "1",
         "-2,50",
         "\"18\", \"1,000\", \"-2,50\", \"$\", \"0,00\", \"0000000000098\", \"\", "
         "\"VALE TROCA COM MAIS DE DEZENOVE\"",
         "2,5", "-2,50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the journal would still hold the previous case's sale, and the one-line
        // comparison below would fail.
        diario::limpaTudo();
        // Sales accumulate into this global, so every case has to start from zero for its expected
        // total to hold.
        g::TotalDesconto = "0";
        // Hidden first, so that finding it visible afterwards proves that this very sale showed
        // it.
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
        // Fresh copies for each case, since Vende_Item writes back into its arguments: the
        // discount ends as "0,00" and the line total is reformatted.
        QString cod = c.codigo, desc = QString::fromUtf8(c.descricao), pv = c.pv, aliq = c.aliquota, qtde = c.qtde,
                d = c.desc, tot = c.valTot;
        drv_->Vende_Item(cod, desc, pv, aliq, qtde, d, tot);
        // Comparing the whole list also proves that the item was sent exactly once.
        EXPECT_EQ(framework(), QStringList{"iCFVender_ECF_Daruma(" + QString::fromUtf8(c.enviada) + ") = 1"});
        EXPECT_TRUE(classica().isEmpty()) << "o item chegou à impressora por duas bibliotecas";
        EXPECT_EQ(g::TotalDesconto, c.totalDesconto);
        EXPECT_EQ(tot, c.valTotDepois);
        EXPECT_EQ(d, "0,00");
        // Fatal on purpose, because the next line dereferences the window.
        ASSERT_TRUE(FrmRetornoDaruma::janela());
        EXPECT_TRUE(FrmRetornoDaruma::janela()->isVisible()) << "a resposta do item não foi mostrada";
    }
    EXPECT_TRUE(msgs_.mostradas().empty());
}

// The total is not reset between the two sales, so the second adds to the first without its sign:
// 5, then 5 + 2,5 = 7,5.
TEST_F(DarumaDriver, LinhasAbaixoDeZeroSomamAoDescontoSemSinal)
{
    g::TotalDesconto = "";
    QString c1 = "1", d1 = "X", p1 = "-5", a1 = "FF", q1 = "1", x1 = "0", t1 = "-5,00";
    drv_->Vende_Item(c1, d1, p1, a1, q1, x1, t1);
    EXPECT_EQ(g::TotalDesconto, "5");
    QString c2 = "2", d2 = "Y", p2 = "-2,5", a2 = "FF", q2 = "1", x2 = "0", t2 = "-2,50";
    drv_->Vende_Item(c2, d2, p2, a2, q2, x2, t2);
    EXPECT_EQ(g::TotalDesconto, "7,5");
}

TEST_F(DarumaDriver, CadaItemMostraARespostaDoFramework)
{
    // A scripted answer serves one call: the first sale gets -3, and the second, further down,
    // gets the usual 1 again.
    diario::roteiro("DarumaFramework", "iCFVender_ECF_Daruma", "-3");
    // The status reply carries two numbers, error then warning. "90,0" is split into 90 for
    // lblErro and 0 for lblAviso.
    diario::roteiro("DarumaFramework", "rStatusUltimoCmdInt_ECF_Daruma", "90,0");
    QString cod = "1", desc = "ARROZ", pv = "1", aliq = "25", qtde = "1", d = "0", tot = "1";
    drv_->Vende_Item(cod, desc, pv, aliq, qtde, d, tot);
    EXPECT_EQ(daruma::RetornoDaruma, -3);
    FrmRetornoDaruma* w = FrmRetornoDaruma::janela();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(teste::filho<QLabel>(w, "lblRetorno")->text().toStdString(),
              "Retorno do Metodo = [-3] - Alíquota (Situação tributária) nÃo programada");
    EXPECT_EQ(teste::filho<QLabel>(w, "lblErro")->text().toStdString(), "Num.Erro = [90] - Totalizador sem alíquota programada");
    EXPECT_EQ(teste::filho<QLabel>(w, "lblAviso")->text().toStdString(), "Num.Aviso = [0] - Sem Aviso");

    // The same window object is reused, so it is hidden to show that a successful sale brings it
    // up again with new text.
    w->hide();
    QString cod2 = "2", desc2 = "FEIJAO", pv2 = "1", aliq2 = "18", qtde2 = "1", d2 = "0", tot2 = "1";
    drv_->Vende_Item(cod2, desc2, pv2, aliq2, qtde2, d2, tot2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(teste::filho<QLabel>(w, "lblRetorno")->text().toStdString(), "Retorno do Metodo = [1] - Operação realizada com sucesso");
}

TEST_F(DarumaDriver, FechaCupomComTextoDeSeteLinhasEODescontoUmaVez)
{
    QString mensagem = "Mensagem", total = "50", pagando = "60", troco = "10", totDesc = "3,00",
            vendedor = "01 OPERADOR.: ANA", operador = "Operador", m1 = "OBRIGADO PELA PREFERENCIA",
            m2 = "VOLTE SEMPRE", m3 = "", vCod = "12", tipRec = "Dinheiro", valRec = "60,00";
    drv_->Fecha_Cupom(mensagem, total, pagando, troco, totDesc, vendedor, operador, m1, m2, m3, vCod, tipRec, valRec);
    // Seven rows of 48 characters make 7 x 48 = 336: seller, a dot, the three messages, another
    // dot and the sale number. leftJustified() pads but does not cut, so the size is asserted
    // before the text is used.
    const QString esperado = vendedor.leftJustified(48) + QString(".").leftJustified(48) + m1.leftJustified(48)
                             + m2.leftJustified(48) + QString(48, ' ') + QString(".").leftJustified(48)
                             + QString("Cupom de Venda.: 12").leftJustified(48);
    ASSERT_EQ(esperado.size(), 336);
    // The message argument is also an output: the placeholder passed in is replaced by the text
    // that was sent.
    EXPECT_EQ(mensagem, esperado);
    // One call carries discount, payment and text together, so the discount of 3,00 appears once.
    EXPECT_EQ(classica(), QStringList{"Daruma_FI_FechaCupom(\"Dinheiro\", \"D\", \"$\", \"3,00\", \"60,00\", "
                                      + aspas(esperado) + ") = 1"});
    EXPECT_TRUE(framework().isEmpty());
}

TEST_F(DarumaDriver, TextoDeFechamentoSempreTem336Caracteres)
{
    const QString longo(80, 'X');
    // The 80-character value shows that rows are cut as well as padded. If the first row kept its
    // 80 characters, the dot expected at offset 48 would move to 80 and the total would pass 336.
    for (const QString& v : {QString(), QString("A"), longo}) {
        const QString t = daruma::textoFechamento(v, v, v, v, "123456");
        EXPECT_EQ(t.size(), 336);
        EXPECT_TRUE(t.right(48).startsWith("Cupom de Venda.: 123456"));
        EXPECT_EQ(t.mid(48, 48), "." + QString(47, ' '));
    }
}

TEST_F(DarumaDriver, OperacoesDoDia)
{
    // An empty expected list means that the operation must send nothing and leave the stored
    // answer untouched.
    struct Caso {
        const char* nome;
        std::function<void(ClsDaruma&)> op;
        QStringList classica;
    } casos[] = {
        {"Leitura_x", [](ClsDaruma& d) { d.Leitura_x(); }, {"Daruma_FI_LeituraX() = 1"}},
        {"Leitura_Par_ECF", [](ClsDaruma& d) { d.Leitura_Par_ECF(); },
         {"Daruma_FI_ImprimeConfiguracoesImpressora() = 1"}},
        {"CancelarCupomFiscal", [](ClsDaruma& d) { d.CancelarCupomFiscal(); }, {"Daruma_FI_CancelaCupom() = 1"}},
        {"Abrir_Gaveta", [](ClsDaruma& d) { d.Abrir_Gaveta(); }, {"Daruma_FI_AcionaGaveta() = 1"}},
        {"FecharCupomPendente", [](ClsDaruma& d) { d.FecharCupomPendente(); },
         {"Daruma_FI_FechaCupomResumido(\"01-Dinheiro\", \"Obrigado!!\") = 1"}},
        {"desconto", [](ClsDaruma& d) { d.desconto(); }, {}},
        {"IniciaPorta/FechaPorta", [](ClsDaruma& d) { QString p = "COM1"; d.IniciaPorta(p); d.FechaPorta(); }, {}},
        {"Abre_Cupom", [](ClsDaruma& d) {
             QString s = "X"; int cod = 5; float cli = 3;
             d.Abre_Cupom(s, s, s, s, s, s, cod, s, cli, s, s, s, s);
         }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        diario::limpaTudo();
        // Starting at 0 lets the last check tell an operation that stored the library's answer of
        // 1 from one that made no call.
        daruma::RetornoDaruma32 = 0;
        c.op(*drv_);
        EXPECT_EQ(classica(), c.classica);
        EXPECT_TRUE(framework().isEmpty());
        EXPECT_EQ(daruma::RetornoDaruma32, c.classica.isEmpty() ? 0 : 1);
    }
    EXPECT_TRUE(msgs_.mostradas().empty());
}

// A refusal such as -6 is only stored for the caller to read; the driver raises no message about
// it.
TEST_F(DarumaDriver, RespostaDaImpressoraFicaEmRetornoDaruma32SemMensagem)
{
    diario::roteiro("Daruma32", "Daruma_FI_LeituraX", "-6");
    drv_->Leitura_x();
    EXPECT_EQ(daruma::RetornoDaruma32, -6);
    EXPECT_TRUE(msgs_.mostradas().empty());
}

// Totaliza formats the received amount in place, "12,5" to "12,50", and neither library is called.
TEST_F(DarumaDriver, TotalizaSoReescreveValRec)
{
    QString m = " ", tip = "Dinheiro", val = "12,5";
    drv_->Totaliza(m, tip, val);
    EXPECT_EQ(val, "12,50");
    EXPECT_EQ(tip, "Dinheiro");
    EXPECT_TRUE(classica().isEmpty());
    EXPECT_TRUE(framework().isEmpty());
}

TEST_F(DarumaDriver, ReducaoZPerguntaAntes)
{
    msgs_.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::No);
    // 77 is a marker that no call here returns, so finding it unchanged proves that answering No
    // skips the printer and leaves the stored answer alone.
    daruma::RetornoDaruma32 = 77;
    drv_->Reducao_Z();
    EXPECT_TRUE(classica().isEmpty());
    EXPECT_EQ(daruma::RetornoDaruma32, 77);
    ASSERT_EQ(msgs_.mostradas().size(), 1u);
    // DefaultButton2 makes No the default, so pressing Enter by habit does not close the day.
    EXPECT_EQ(msgs_.mostradas()[0].estilo, msg::YesNo | msg::Question | msg::DefaultButton2);
    EXPECT_EQ(msgs_.mostradas()[0].titulo, " >>>>> Redução_Z <<<<< ");

    msgs_.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::Yes);
    drv_->Reducao_Z();
    EXPECT_EQ(classica(), QStringList{"Daruma_FI_ReducaoZ(\" \", \" \") = 1"});
    EXPECT_EQ(daruma::RetornoDaruma32, 1);
}

// Records whether a fiscal sequence was marked while the box was up.
class ServicoOcupado : public msg::Servico {
public:
    // Installs itself for its lifetime. The destructor leaves no service at all, not the previous
    // one, so whoever uses this class must set the next service.
    ServicoOcupado() { msg::defineServico(this); }
    ~ServicoOcupado() override { msg::defineServico(nullptr); }
    // Samples the mark at the moment the question is asked, then answers No so that Reducao_Z
    // stops before the printer.
    int mostra(const msg::Caixa&) override { ocupada = fiscalOcupada(); return msg::No; }
    // Behaves like a cancelled input box; ok may be null.
    QString entrada(const QString&, const QString&, const QString&, bool* ok) override { if (ok) *ok = false; return {}; }
    bool ocupada = false;
};

TEST_F(DarumaDriver, OperacoesMarcamASequenciaFiscal)
{
    {
        ServicoOcupado s;
        drv_->Reducao_Z();
        EXPECT_TRUE(s.ocupada);
    }
    // Needed because the destructor above cleared the service, and msgs_ has to receive messages
    // again.
    msg::defineServico(&msgs_);
    EXPECT_FALSE(fiscalOcupada());
    teste::Modais modais;
    bool ocupada = false;
    // The handler runs while the window is open, so it sees the mark set. It must close the
    // window, or Programar_Aliquota would not return.
    modais.quando("frmDarumaAliquota", [&](QWidget* w) { ocupada = fiscalOcupada(); w->close(); });
    drv_->Programar_Aliquota();
    EXPECT_TRUE(ocupada);
    EXPECT_FALSE(fiscalOcupada());
}

TEST_F(DarumaDriver, BibliotecaAusenteAvisaUmaVezENadaQuebra)
{
    const QString antes = daruma::nomeClassica(), antesFw = daruma::nomeFramework();
    // The names are changed only while d is built and restored straight after. The messages
    // expected below still carry the missing names, which shows that the driver took them at
    // construction.
    daruma::nomeClassica() = "DarumaAusente.dll";
    daruma::nomeFramework() = "DarumaFrameworkAusente.dll";
    ClsDaruma d;
    daruma::nomeClassica() = antes;
    daruma::nomeFramework() = antesFw;
    // The framework comes first because the sales run before the Daruma32 operations.
    msgs_.espera("Biblioteca da impressora fiscal não encontrada: DarumaFrameworkAusente.dll")
        .espera("Biblioteca da impressora fiscal não encontrada: DarumaAusente.dll");
    // Seeded with 1, the success value, so that the 0 checked later must have been written by the
    // failed sales.
    daruma::RetornoDaruma = 1;
    // Two sales, yet one message: the second attempt on the same missing library stays quiet.
    for (int i = 0; i < 2; ++i) {
        QString cod = "1", desc = "ARROZ", pv = "1", aliq = "18", qtde = "1", x = "0", tot = "1";
        d.Vende_Item(cod, desc, pv, aliq, qtde, x, tot);
    }
    EXPECT_EQ(daruma::RetornoDaruma, 0);
    EXPECT_TRUE(!FrmRetornoDaruma::janela() || !FrmRetornoDaruma::janela()->isVisible());
    daruma::RetornoDaruma32 = 1;
    d.Leitura_x();
    d.CancelarCupomFiscal();
    d.FecharCupomPendente();
    EXPECT_EQ(daruma::RetornoDaruma32, 0);
    // Five calls were made, two sales and three Daruma32 operations, but each missing library is
    // reported once.
    EXPECT_EQ(msgs_.mostradas().size(), 2u);
    EXPECT_EQ(msgs_.mostradas()[0].icone(), msg::Critical);
}

TEST_F(DarumaDriver, ProgramarAliquotaPelaJanelaPropria)
{
    teste::Modais modais;
    // The queue follows the handler's steps: "abc" and "100" are refused by the window, 18 by the
    // scripted -2, and 5,5 succeeds.
    msgs_.espera("Digite a alíquota em percentual, entre 0,01 e 99,99.")
        .espera("Digite a alíquota em percentual, entre 0,01 e 99,99.")
        .espera("A impressora não programou a alíquota (retorno -2).")
        .espera("Alíquota 5,50% programada na impressora.");
    diario::roteiro("Daruma32", "Daruma_FI_ProgramaAliquota", "-2");
    bool fechou = false;
    modais.quando("frmDarumaAliquota", [&](QWidget* w) {
        auto* txt = teste::filho<QLineEdit>(w, "txtAliquota");
        auto* programar = teste::filho<QPushButton>(w, "cmdProgramar");
        QTest::keyClicks(txt, "abc");
        QTest::mouseClick(programar, Qt::LeftButton);
        // keyClicks() types after the existing text, so the field is emptied between attempts.
        txt->clear();
        QTest::keyClicks(txt, "100");
        QTest::keyClick(txt, Qt::Key_Return);
        // Neither invalid entry may reach the printer; checking here, before the valid ones,
        // separates the two stages.
        EXPECT_TRUE(diario::le("Daruma32").isEmpty());
        txt->clear();
        QTest::keyClicks(txt, "18");
        QTest::mouseClick(programar, Qt::LeftButton); // the printer refuses: the window stays
        EXPECT_TRUE(w->isVisible());
        txt->clear();
        QTest::keyClicks(txt, "5,5");
        // Choosing this option turns the second argument of the library call from 0 into 1.
        QTest::mouseClick(teste::filho<QRadioButton>(w, "optISS"), Qt::LeftButton);
        QTest::keyClick(txt, Qt::Key_Return);
        fechou = !w->isVisible();
        // If the success path failed to close the window, the modal call would hang; closing it
        // lets the test report the failure instead.
        if (!fechou) w->close();
    });
    drv_->Programar_Aliquota();
    EXPECT_TRUE(fechou);
    EXPECT_EQ(modais.abertas(), QStringList{"frmDarumaAliquota"});
    // The rate is sent as four digits in hundredths of a percent: 18 becomes "1800" and 5,5
    // becomes "0550". The 99,99 limit keeps it within four digits.
    EXPECT_EQ(classica(), (QStringList{"Daruma_FI_ProgramaAliquota(\"1800\", 0) = -2",
                                       "Daruma_FI_ProgramaAliquota(\"0550\", 1) = 1"}));
}

TEST_F(DarumaDriver, LerMemoriaFiscalPelaJanelaPropria)
{
    // Fixes the clock, since both date fields open with the current day and the final date is left
    // at that default.
    teste::Relogio relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    teste::Modais modais;
    msgs_.espera("Data inválida. Digite a data no formato dd/mm/aaaa.")
        .espera("A data inicial não pode ser maior que a data final.");
    QString inicialMostrada, finalMostrada;
    modais.quando("frmDarumaMemoriaFiscal", [&](QWidget* w) {
        auto* ini = teste::filho<QLineEdit>(w, "TX_Data_Inicial");
        auto* fim = teste::filho<QLineEdit>(w, "TX_Data_Final");
        auto* imprimir = teste::filho<QPushButton>(w, "cmdImprimir");
        inicialMostrada = ini->text();
        finalMostrada = fim->text();
        // Selecting all makes the typed digits replace the default date; they are typed without
        // slashes.
        ini->selectAll();
        // 31 February does not exist, so this gives the first message. The next entry, 16/03, is a
        // real date but later than the final 15/03 and gives the second.
        QTest::keyClicks(ini, "31022024");
        QTest::mouseClick(imprimir, Qt::LeftButton);
        ini->selectAll();
        QTest::keyClicks(ini, "16032024");
        QTest::mouseClick(imprimir, Qt::LeftButton);
        EXPECT_TRUE(diario::le("Daruma32").isEmpty());
        ini->selectAll();
        QTest::keyClicks(ini, "01032024");
        QTest::keyClick(ini, Qt::Key_Return);
        if (w->isVisible()) {
            // A non-fatal failure, so that the close() after it still runs and LerMemoriaFiscal
            // can return.
            ADD_FAILURE() << "a janela ficou aberta";
            w->close();
        }
    });
    drv_->LerMemoriaFiscal();
    EXPECT_EQ(inicialMostrada, "15/03/2024");
    EXPECT_EQ(finalMostrada, "15/03/2024");
    EXPECT_EQ(classica(), QStringList{"Daruma_FI_LeituraMemoriaFiscalData(\"01/03/2024\", \"15/03/2024\") = 1"});
}

} // namespace
