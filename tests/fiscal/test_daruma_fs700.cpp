// The Daruma FS700 driver ("DarumaFS700") through our emulated DarumaFramework library.
#include "support/Diario.h"
#include "support/Harness.h"

#include "data/Globais.h"
#include "fiscal/ClsDarumaFS700.h"
#include "fiscal/FrmRetornoDaruma.h"
#include "fiscal/ImpressoraFiscal.h"
#include "fiscal/TextosDaruma.h"
#include "platform/Mensagens.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the Daruma FS700 driver through the emulated DarumaFramework library, and the names under
// which the printer factory creates both Daruma drivers. The fixture tests call drv_ and compare
// the framework's journal with the exact calls expected, in order. Sales are converted as in the
// other Daruma driver, but their answer stays in daruma::RetornoDaruma and no answer window
// appears. That variable, g::TotalDesconto and the window are global, so SetUp() resets them, and
// the loops reset what their cases compare.
class DarumaFS700 : public ::testing::Test {
protected:
    void SetUp() override
    {
        teste::garanteAplicacao();
        diario::usaEmuladores();
        // The skip returns at once, leaving the resets below undone; that is harmless because the
        // test body does not run either.
        if (!diario::emuladorExiste("DarumaFramework")) GTEST_SKIP() << "emulador DarumaFramework não construído";
        daruma::limpaRetornos();
        g::TotalDesconto = "0";
        // The window is shared by the whole process, so one left open by an earlier test would
        // make janelaVisivel() true here.
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
    }
    static QStringList framework() { return diario::le("DarumaFramework"); }
    // The pointer is tested first because the window may never have been created in this run.
    static bool janelaVisivel() { return FrmRetornoDaruma::janela() && FrmRetornoDaruma::janela()->isVisible(); }

    teste::Instalacao inst_{false};
    teste::Mensagens msgs_;
    teste::Modais modais_; // any modal window would fail the test
    // Held by value, so it is constructed before SetUp() runs and destroyed before the modal
    // watcher, the message service and the installation.
    ClsDarumaFS700 drv_;
};

TEST(DarumaFabrica, ChavesDosDoisDriversDaruma)
{
    // A null class means that the factory must return nothing. Keys match exactly: a lower-case
    // initial or a trailing space is enough to miss.
    struct Caso { const char* chave; const char* classe; } casos[] = {
        {"Daruma", "clsDaruma"}, {"DarumaFS700", "clsDarumaFS700"}, {"daruma", nullptr},
        {"DARUMA - FS700", nullptr}, {"DarumaFS700 ", nullptr},
    };
    for (const auto& c : casos) {
        auto d = criaImpressoraFiscal(c.chave);
        if (c.classe) {
            // Fatal, because the next line calls a method on the returned driver.
            ASSERT_TRUE(d) << c.chave;
            EXPECT_EQ(d->classe(), c.classe);
        } else {
            EXPECT_FALSE(d) << c.chave;
        }
    }
}

TEST_F(DarumaFS700, VendeItemEnviaCadaLinhaComDescontoNoTotalENadaMostrado)
{
    // Differs from the other driver in the discount type "D$" and the unit "UN". The rest follows
    // the same conversion: "FEIJAO CARIOCA TIPO UM 1KG" is cut to 19 characters, "FF" goes out as
    // "II", and the discount of 3 is sent as "0,00" and kept in TotalDesconto. In the last line
    // only the 2,5 of the negative value is counted, not the discount of 1.
    struct Caso {
        const char *codigo, *descricao, *pv, *aliquota, *qtde, *desc, *valTot;
        const char* enviada;
        const char* totalDesconto;
    } casos[] = {
        {"789", "ARROZ", "10", "18", "1,5", "0", "15",
         "\"18,00\", \"1,500\", \"10,00\", \"D$\", \"0,00\", \"0000000000789\", \"UN\", \"ARROZ              \"", "0"},
        {"12", "FEIJAO CARIOCA TIPO UM 1KG", "10", "FF", "2", "3", "17",
         "\"II\", \"2,000\", \"10,00\", \"D$\", \"0,00\", \"0000000000012\", \"UN\", \"FEIJAO CARIOCA TIPO\"", "3"},
        // below zero: sent with the description and tax code as they came, its value in the total
        {"99", "DESCONTO", "-5", "FF", "1", "0", "-5",
         "\"FF\", \"1,000\", \"-5,00\", \"D$\", \"0,00\", \"0000000000099\", \"UN\", \"DESCONTO\"", "5"},
        {"98", "VALE TROCA COM MAIS DE DEZENOVE", "-2,5", "18", "1", "1", "-2,50",
         "\"18\", \"1,000\", \"-2,50\", \"D$\", \"0,00\", \"0000000000098\", \"UN\", "
         "\"VALE TROCA COM MAIS DE DEZENOVE\"",
         "2,5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Each case expects a journal of exactly one line, so earlier sales have to be cleared.
        diario::limpaTudo();
        g::TotalDesconto = "0";
        QString cod = c.codigo, desc = c.descricao, pv = c.pv, aliq = c.aliquota, qtde = c.qtde, d = c.desc,
                tot = c.valTot;
        drv_.Vende_Item(cod, desc, pv, aliq, qtde, d, tot);
        EXPECT_EQ(framework(), QStringList{"iCFVender_ECF_Daruma(" + QString(c.enviada) + ") = 1"});
        EXPECT_EQ(g::TotalDesconto, c.totalDesconto);
        EXPECT_EQ(d, "0,00");
        EXPECT_TRUE(diario::le("Daruma32").isEmpty());
    }
    EXPECT_FALSE(janelaVisivel());
    EXPECT_TRUE(msgs_.mostradas().empty());
}

// After a refusal the driver stores -2 and stops there. The list of called functions holds the
// sale alone, so no status query follows it.
TEST_F(DarumaFS700, RespostaFicaEmRetornoDarumaSemJanela)
{
    diario::roteiro("DarumaFramework", "iCFVender_ECF_Daruma", "-2");
    QString cod = "1", desc = "X", pv = "1", aliq = "18", qtde = "1", d = "0", tot = "1";
    drv_.Vende_Item(cod, desc, pv, aliq, qtde, d, tot);
    EXPECT_EQ(daruma::RetornoDaruma, -2);
    EXPECT_FALSE(janelaVisivel());
    EXPECT_EQ(diario::funcoes("DarumaFramework"), QStringList{"iCFVender_ECF_Daruma"});
}

TEST_F(DarumaFS700, FechaCupomTotalizaPagaEEncerra)
{
    QString mensagem = "Mensagem", total = "50", pagando = "60", troco = "10", totDesc = "3,00",
            vendedor = "01 OPERADOR.: ANA", operador = "Operador", m1 = "M1", m2 = "M2", m3 = "M3", vCod = "7",
            tipRec = "Cartão", valRec = "60,00";
    drv_.Fecha_Cupom(mensagem, total, pagando, troco, totDesc, vendedor, operador, m1, m2, m3, vCod, tipRec, valRec);
    // Fatal, since the checks below rely on the message having been replaced by the full closing
    // text of 7 x 48 characters.
    ASSERT_EQ(mensagem.size(), 336);
    EXPECT_TRUE(mensagem.right(48).startsWith("Cupom de Venda.: 7"));
    // Closing takes three calls whose order matters: totalize with the discount, register the
    // payment, then end the coupon with the text. The comparison fails if one is missing, repeated
    // or out of place.
    EXPECT_EQ(framework(), (QStringList{
                               "iCFTotalizarCupom_ECF_Daruma(\"D$\", \"3,00\") = 1",
                               "iCFEfetuarPagamento_ECF_Daruma(\"Cartão\", \"60,00\") = 1",
                               "iCFEncerrar_ECF_Daruma(\"0\", \"" + mensagem + "\") = 1",
                           }));
    EXPECT_EQ(daruma::RetornoDaruma, 1);
}

TEST_F(DarumaFS700, OperacoesDoDia)
{
    // An empty list marks operations that do nothing on this driver, Programar_Aliquota and
    // LerMemoriaFiscal among them.
    struct Caso {
        const char* nome;
        std::function<void(ClsDarumaFS700&)> op;
        QStringList chamadas;
    } casos[] = {
        {"Leitura_x", [](ClsDarumaFS700& d) { d.Leitura_x(); }, {"iLeituraX_ECF_Daruma() = 1"}},
        {"CancelarCupomFiscal", [](ClsDarumaFS700& d) { d.CancelarCupomFiscal(); }, {"iCFCancelar_ECF_Daruma() = 1"}},
        {"Abrir_Gaveta", [](ClsDarumaFS700& d) { d.Abrir_Gaveta(); }, {"eAbrirGaveta_ECF_Daruma() = 1"}},
        {"Leitura_Par_ECF", [](ClsDarumaFS700& d) { d.Leitura_Par_ECF(); }, {}},
        {"FecharCupomPendente", [](ClsDarumaFS700& d) { d.FecharCupomPendente(); }, {}},
        {"Programar_Aliquota", [](ClsDarumaFS700& d) { d.Programar_Aliquota(); }, {}},
        {"LerMemoriaFiscal", [](ClsDarumaFS700& d) { d.LerMemoriaFiscal(); }, {}},
        {"desconto", [](ClsDarumaFS700& d) { d.desconto(); }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        diario::limpaTudo();
        // From 0, a final 1 proves that the call's answer was stored, and a final 0 that an idle
        // operation left it alone.
        daruma::RetornoDaruma = 0;
        c.op(drv_);
        EXPECT_EQ(framework(), c.chamadas);
        EXPECT_EQ(daruma::RetornoDaruma, c.chamadas.isEmpty() ? 0 : 1);
    }
    EXPECT_TRUE(msgs_.mostradas().empty());
    // Confirms that the rate and fiscal memory operations open no window here, unlike in the other
    // driver.
    EXPECT_TRUE(modais_.abertas().isEmpty());
    EXPECT_FALSE(janelaVisivel());
}

TEST_F(DarumaFS700, ReducaoZ)
{
    // Answers are taken in order: the first Reducao_Z is declined, the second accepted.
    msgs_.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::No)
        .espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::Yes);
    // A marker value: it must survive the declined attempt and be replaced by 1 only once the
    // reduction is sent.
    daruma::RetornoDaruma = 55;
    drv_.Reducao_Z();
    EXPECT_TRUE(framework().isEmpty());
    EXPECT_EQ(daruma::RetornoDaruma, 55);
    drv_.Reducao_Z();
    EXPECT_EQ(framework(), QStringList{"iReducaoZ_ECF_Daruma(\"\", \"\") = 1"});
    EXPECT_EQ(daruma::RetornoDaruma, 1);
}

} // namespace
