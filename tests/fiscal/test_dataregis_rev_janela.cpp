// The DataRegis driver as the user meets it outside a sale: the fiscal operations window, one
// item chosen with the keys, and what reaches DLLG2.dll.
#include "apoio_abertura_fiscal.h"
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/ClsDataRegis.h"
#include "fiscal/FrmImpFiscal.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the window as the main window does; Down 'linha' times, then Enter.
void escolhe(int linha)
{
    Abertura a(linha);
    EXPECT_EQ(a.modais.abertas(), QStringList{"frmImpFiscal"});
}

class JanelaFiscalDataRegis : public testing::Test {
protected:
    void SetUp() override
    {
        if (!diario::emuladorExiste("DLLG2")) GTEST_SKIP() << "libDLLG2.so não construída";
        teste::garanteAplicacao();
        dataregis::limpa();
    }
    void TearDown() override { dataregis::limpa(); }
};

// Each item opens "COM1", runs its command and gives the port back, so a sale can follow.
TEST_F(JanelaFiscalDataRegis, CadaItemDevolveAPorta)
{
    const QStringList passo = {"DLLG2_LimpaParams", "DLLG2_ExecutaComando", "DLLG2_ObtemCodErro"};
    const QStringList abre = {"DLLG2_IniciaDriver", "DLLG2_DefineTimeout"};
    const QStringList fecha = {"DLLG2_EncerraDriver"};
    const QString reducao = "Essa Operação Encerra o dia, Deseja Continuar!!! ";
    struct Caso {
        int linha;
        QStringList chamadas;
        const char* comando; // nullptr: none executed
        int resposta;        // 0: no question
    } casos[] = {
        {0, abre + passo + fecha, "EmiteLeituraX", 0},
        {1, abre + fecha, nullptr, 0},
        {2, abre + passo + fecha, "CancelaCupom", 0},
        {3, abre + passo + fecha, "CancelaCupom", 0},
        {4, {}, nullptr, 0},
        {5, {}, nullptr, 0},
        {6, abre + passo + fecha, "EmiteReducaoZ", msg::Yes},
        {6, {}, nullptr, msg::No},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "linha " << c.linha);
        diario::AmbienteFiscal amb;
        g::ModeloFiscal = "DataRegisQuick";
        if (c.resposta) amb.caixas.espera(reducao, c.resposta);
        escolhe(c.linha);
        EXPECT_EQ(diario::funcoes("DLLG2"), c.chamadas);
        const QStringList linhas = diario::le("DLLG2");
        if (!c.chamadas.isEmpty()) {
            EXPECT_EQ(linhas.first(), "DLLG2_IniciaDriver(\"COM1\") = 1");
            EXPECT_EQ(linhas.at(1), "DLLG2_DefineTimeout(1, 40) = 1");
            EXPECT_EQ(linhas.last(), "DLLG2_EncerraDriver(1) = 1");
        }
        if (c.comando) {
            EXPECT_TRUE(linhas.contains(QString("DLLG2_ExecutaComando(1, \"%1\") = 1").arg(c.comando)));
        }
        EXPECT_FALSE(dataregis::CanalAberto);
        EXPECT_FALSE(fiscalOcupada());
    }
}

// An error the printer reports is shown with its code, name and circumstance; the window closes
// as usual and the port is free again.
TEST_F(JanelaFiscalDataRegis, ErroDaImpressoraNaLeituraX)
{
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "DataRegisQuick";
    diario::roteiro("DLLG2", "DLLG2_ObtemCodErro", "7");
    diario::roteiro("DLLG2", "DLLG2_ObtemNomeErro", "ERRO");
    diario::roteiro("DLLG2", "DLLG2_ObtemCircunstancia", "PAPEL");
    amb.caixas.espera("7 - ERRO - PAPEL");
    escolhe(0);
    ASSERT_EQ(amb.caixas.mostradas().size(), 1u);
    EXPECT_EQ(amb.caixas.mostradas()[0].titulo, "Exemplo Simples");
    EXPECT_EQ(amb.caixas.mostradas()[0].estilo, msg::OKOnly);
    EXPECT_EQ(diario::funcoes("DLLG2").last(), "DLLG2_EncerraDriver");
    // The name and circumstance are asked for with the last ones the driver holds.
    EXPECT_TRUE(diario::le("DLLG2").contains("DLLG2_ObtemNomeErro(1, \"\", 0) = 0"));
    EXPECT_FALSE(dataregis::CanalAberto);
}

// Two day operations in a row and then the drawer: each gets "COM1", none is refused.
TEST_F(JanelaFiscalDataRegis, OperacoesSeguidasNaoPrendemAPorta)
{
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "DataRegisQuick";
    escolhe(0);
    escolhe(2);
    auto gaveta = criaImpressoraFiscal("DataRegisQuick");
    gaveta->Abrir_Gaveta();
    QStringList aberturas = diario::le("DLLG2").filter("DLLG2_IniciaDriver");
    EXPECT_EQ(aberturas, (QStringList{"DLLG2_IniciaDriver(\"COM1\") = 1", "DLLG2_IniciaDriver(\"COM1\") = 2",
                                      "DLLG2_IniciaDriver(\"COM1\") = 3"}));
    EXPECT_TRUE(amb.caixas.mostradas().empty());
}

} // namespace
