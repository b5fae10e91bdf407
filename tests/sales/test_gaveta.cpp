// The cash drawer: through the fiscal printer's driver of the current model on a fiscal
// workstation, through the emulated mp2032.dll on the drawer's port otherwise.
#include "shell/apoio_config.h"
#include "support/Diario.h"
#include "support/Restaura.h"

#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "fiscal/ImpressoraFiscal.h"
#include "sales/Gaveta.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

const QStringList pulsoLPT1{"IniciaPorta(\"LPT1\") = 1", "Le_Status() = 24", "ComandoTX(<27><118><140>, 3) = 1"};
const QStringList pulsoCOM1{"IniciaPorta(\"COM1\") = 1", "Le_Status() = 24", "ComandoTX(<27><118><140>, 3) = 1"};

class GavetaDinheiro : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* e : {"mp2032", "BemaFi32", "DarumaFramework"})
            ASSERT_TRUE(diario::emuladorExiste(e)) << e;
        diario::usaEmuladores();
        diario::limpaTudo();
    }
    void estacao(const char* fiscal, const char* nomeFiscal, const char* gavetaDin, const char* localGaveta)
    {
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET Fiscal = ?, NomeFiscal = ?, GavetaDin = ?, LocalGaveta = ?",
                 {QString::fromUtf8(fiscal), QString::fromUtf8(nomeFiscal), QString::fromUtf8(gavetaDin),
                  QString::fromUtf8(localGaveta)});
        g::ModeloFiscal = QString::fromUtf8(nomeFiscal);
    }
    teste::Instalacao inst;
    teste::Mensagens caixas;
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// Where each setting sends the pulse.
TEST_F(GavetaDinheiro, RotaPelasConfiguracoes)
{
    struct Caso {
        const char* nome;
        const char *fiscal, *modelo, *gavetaDin, *localGaveta;
        vendas::Gaveta resultado;
        QStringList mp2032;
        QStringList bematech;   // function names only
    };
    const QStringList acionaBema{"Bematech_FI_AcionaGaveta", "Bematech_FI_RetornoImpressora"};
    const Caso casos[] = {
        {"PortaLPT1", "NÃO", "NÃO", "SIM", "LPT1", vendas::Gaveta::Pulsada, pulsoLPT1, {}},
        {"PortaCOM1", "NÃO", "NÃO", "SIM", "COM1", vendas::Gaveta::Pulsada, pulsoCOM1, {}},
        {"ECFVaiParaCOM1", "NÃO", "NÃO", "SIM", "ECF", vendas::Gaveta::Pulsada, pulsoCOM1, {}},
        {"lpt1MinusculoVaiParaCOM1", "NÃO", "NÃO", "SIM", "lpt1", vendas::Gaveta::Pulsada, pulsoCOM1, {}},
        {"SemGaveta", "NÃO", "NÃO", "NÃO", "LPT1", vendas::Gaveta::Nenhuma, {}, {}},
        {"GavetaMinuscula", "NÃO", "NÃO", "sim", "LPT1", vendas::Gaveta::Nenhuma, {}, {}},
        // a fiscal printer pulses its own drawer, whatever GavetaDin says
        {"FiscalSemGaveta", "SIM", "BEMATECH", "NÃO", "LPT1", vendas::Gaveta::Pulsada, {}, acionaBema},
        {"FiscalComGaveta", "SIM", "BEMATECH", "SIM", "LPT1", vendas::Gaveta::Pulsada, {}, acionaBema},
        // only "SIM" is a fiscal workstation: anything else takes the receipt printer's route
        {"FiscalMinusculo", "sim", "BEMATECH", "SIM", "LPT1", vendas::Gaveta::Pulsada, pulsoLPT1, {}},
        {"FiscalVazio", "", "BEMATECH", "SIM", "COM1", vendas::Gaveta::Pulsada, pulsoCOM1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        diario::limpaTudo();
        estacao(c.fiscal, c.modelo, c.gavetaDin, c.localGaveta);
        EXPECT_EQ(vendas::abreGaveta(), c.resultado);
        EXPECT_EQ(diario::le("mp2032"), c.mp2032);
        EXPECT_EQ(diario::funcoes("BemaFi32"), c.bematech);
        EXPECT_EQ(caixas.mostradas().size(), 0u);
    }
}

// A pulse that was not sent tells the cashier, in an OK box with no title of its own.
TEST_F(GavetaDinheiro, PulsoNaoEnviadoAvisa)
{
    estacao("NÃO", "NÃO", "SIM", "LPT1");
    const struct { const char* nome; const char* funcao; } casos[] = {
        {"ComandoTXZero", "ComandoTX"},
        {"PortaNaoPreparada", "IniciaPorta"},   // shows only as the send failing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        diario::limpaTudo();
        diario::roteiro("mp2032", c.funcao, "0");
        caixas.espera("Problemas de comunicação com a gaveta de dinheiro");
        EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Falhou);
        EXPECT_EQ(diario::funcoes("mp2032"), (QStringList{"IniciaPorta", "Le_Status", "ComandoTX"}));
        ASSERT_FALSE(caixas.mostradas().empty());
        EXPECT_EQ(caixas.mostradas().back().botoes(), msg::OKOnly);
        EXPECT_EQ(caixas.mostradas().back().titulo, msg::tituloAplicacao());
    }
    // the next pulse goes again
    diario::limpaTudo();
    EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Pulsada);
    EXPECT_EQ(diario::le("mp2032"), pulsoLPT1);
}

// A fiscal workstation whose model key names no driver: a clear message, nothing sent.
TEST_F(GavetaDinheiro, FiscalSemDriverAvisa)
{
    for (const char* modelo : {"NÃO", "", "bematech"}) {
        SCOPED_TRACE(modelo);
        diario::limpaTudo();
        estacao("SIM", modelo, "SIM", "LPT1");
        caixas.espera(vendas::textoSemDriverGaveta());
        EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Falhou);
        EXPECT_TRUE(diario::le("mp2032").isEmpty());
        EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    }
}

// Each pulse takes the driver of the model of that moment.
TEST_F(GavetaDinheiro, ModeloTrocadoValeNoProximoPulso)
{
    estacao("SIM", "BEMATECH", "NÃO", "LPT1");
    EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Pulsada);
    EXPECT_EQ(diario::funcoes("BemaFi32").value(0), "Bematech_FI_AcionaGaveta");
    diario::limpaTudo();
    g::ModeloFiscal = "DarumaFS700";
    EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Pulsada);
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    EXPECT_FALSE(diario::le("DarumaFramework").isEmpty());
}

// The model and the fiscal flag stored in the settings window count at the next Ctrl+G.
TEST_F(GavetaDinheiro, ModeloGravadoNaJanelaDeConfiguracoes)
{
    teste::SemEncerrar semEncerrar;
    estacao("NÃO", "NÃO", "SIM", "LPT1");
    configura::descarrega();
    g::TipoUsuario = "ADMINISTRADOR";
    EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Pulsada);
    EXPECT_EQ(diario::le("mp2032"), pulsoLPT1);
    diario::limpaTudo();
    configura_teste::gravaModeloFiscal("BEMATECH - TODAS");
    for (const msg::Caixa& m : caixas.mostradas()) ADD_FAILURE() << m.texto.toStdString();
    EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Pulsada);
    EXPECT_TRUE(diario::le("mp2032").isEmpty());
    EXPECT_EQ(diario::funcoes("BemaFi32").value(0), "Bematech_FI_AcionaGaveta");
    configura::descarrega();
}

// While a coupon talks to the printer, Ctrl+G starts no second conversation.
TEST_F(GavetaDinheiro, NadaDuranteUmaSequenciaFiscal)
{
    estacao("SIM", "BEMATECH", "SIM", "LPT1");
    {
        SequenciaFiscal ocupada;
        EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Nenhuma);
    }
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    EXPECT_EQ(vendas::abreGaveta(), vendas::Gaveta::Pulsada);
}

TEST(Gaveta, PortaDaGaveta)
{
    const struct { const char* local; const char* porta; } casos[] = {
        {"LPT1", "LPT1"}, {"COM1", "COM1"}, {"ECF", "COM1"}, {"lpt1", "COM1"}, {"", "COM1"}};
    for (const auto& c : casos) EXPECT_EQ(vendas::portaGaveta(c.local), c.porta) << c.local;
}

} // namespace
