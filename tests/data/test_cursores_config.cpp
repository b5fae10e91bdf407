// The settings and store cursors of the data layer, and the typed reading and writing of the
// workstation row every window goes through.
#include "support/Dados.h"
#include "support/Harness.h"
#include "data/CursoresConfig.h"

#include <gtest/gtest.h>

namespace {

// The hook is process-wide: each test that installs one takes it away again.
struct SemGancho {
    // Setting an empty function is how the hook is removed. Doing it in a destructor also covers a
    // test that returns early from a failed ASSERT.
    ~SemGancho() { configura::definePrimeiroUso({}); }
};

// The hook appends one entry each time it is called, so the size of vistos counts first uses: 1
// after the local cursor, 2 after the general one, 3 once the local one has been released and
// asked for again.
TEST(CursoresConfig, PrimeiroUsoDeCadaCursorChamaOGanchoDepoisDeLerALinha)
{
    // Declared before the hook guard and so destroyed after it: the hook is gone by the time the
    // installation is torn down.
    teste::Instalacao inst;
    SemGancho sem;
    QStringList vistos;
    configura::definePrimeiroUso([&] {
        // Called from inside the set-up: the cursor is pointed and read already.
        Cursor& local = configura::dtaConfLocal().semPreparo();
        // Reaching the cursor through semPreparo() does not call the hook again from inside
        // itself; the list expected below has one entry.
        vistos << local.RecordSource + ":" + local.campo("LOCALCUPOM").toString();
    });
    (void)configura::dtaConfLocal().cursor();
    (void)configura::dtaConfLocal().cursor();
    // Two cursor() calls give one entry. SEM is what a new installation holds in LOCALCUPOM, so
    // the row had been read when the hook ran.
    EXPECT_EQ(vistos, QStringList{"ParamLocal:SEM"});
    (void)configura::dtaConfGeral().cursor();
    // Only the count is compared, because the hook writes the local cursor's text whichever cursor
    // called it.
    EXPECT_EQ(vistos.size(), 2);
    EXPECT_EQ(configura::dtaConfGeral().cursor().RecordSource, "Configuracao");
    // Released (the settings window unloaded): the next reader calls it again.
    configura::dtaConfLocal().libera();
    (void)configura::dtaConfLocal().cursor();
    EXPECT_EQ(vistos.size(), 3);
    // Without a hook the cursors are only read.
    configura::definePrimeiroUso({});
    // Without this release the local cursor would still be in use from above, and an unchanged
    // count of 3 would not show that the hook is gone.
    compartilhados::liberaTodos();
    EXPECT_EQ(configura::dtaConfLocal().cursor().campo("LOCALCUPOM").toString(), "SEM");
    EXPECT_EQ(vistos.size(), 3);
    EXPECT_EQ(frmUsuario::DtaUsuario().cursor().RecordSource, "Usuario");
    EXPECT_EQ(frmUsuario::DtaUsuario().nome(), "frmUsuario.DtaUsuario");
    EXPECT_EQ(configura::dtaConfLocal().nome(), "frmConfigura.dtaConfLocal");
    EXPECT_EQ(configura::dtaConfGeral().nome(), "frmConfigura.dtaConfGeral");
}

TEST(CursoresConfig, LinhaDaEstacaoLidaComSeusTipos)
{
    teste::Instalacao inst;
    // Porta and TotEspacoCupom are moved away from the values of a new installation (COM1 and 5,
    // as the update test below reads them back), so a reader that returned those instead of the
    // row would be noticed.
    inst.sql(inst.bancoLocal(),
             "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1', TamanhoFonte = '9,5', TotEspacoCupom = '8', NomeFiscal = NULL, "
             "Fiscal = 'SIM', GavetaDin = 'SIM', LocalGaveta = 'COM1', UtilizarBalanca = 1, Porta = 'COM3', "
             "Velocidade = '4800', DataBits = '7', StopBits = '2', LogoMarca = 'C:\\logo.bmp'");
    // A marker text: a successful read must leave the caller's string untouched, so the same word
    // has to come back.
    QString motivo = "nenhum";
    const std::optional<configura::ParamLocal> p = configura::leParamLocal(&motivo);
    ASSERT_TRUE(p);
    EXPECT_EQ(motivo, "nenhum");
    EXPECT_EQ(p->localCupom, "LPT1");
    // The font size is kept as text, decimal comma included; nothing here turns it into a number.
    EXPECT_EQ(p->tamanhoFonte, "9,5");
    EXPECT_EQ(p->totEspacoCupom, "8");
    EXPECT_FALSE(p->nomeFiscal) << "an empty (Null) model key is no key";
    EXPECT_TRUE(p->estacaoFiscal());
    EXPECT_TRUE(p->usaGaveta());
    EXPECT_EQ(p->localGaveta, "COM1");
    EXPECT_TRUE(p->utilizarBalanca);
    EXPECT_EQ(QStringList({p->porta, p->velocidade, p->dataBits, p->stopBits}), QStringList({"COM3", "4800", "7", "2"}));
    EXPECT_EQ(p->logoMarca, "C:\\logo.bmp");

    // The switches compare exactly; an empty key is a key; the scale box reads as it is stored.
    const struct {
        const char* fiscal;
        const char* gaveta;
        QVariant balanca;
        bool estacaoFiscal, usaGaveta, utilizarBalanca;
    } casos[] = {
        {"sim", "Sim", 0, false, false, false},
        {"NÃO", "NÃO", QVariant(), false, false, false},
        {"SIM ", "", 1, false, false, true},
        {"SIM", "SIM", -1, true, true, true},
    };
    // In the third row the trailing blank of 'SIM ' is enough to make estacaoFiscal() false, while
    // its scale value 1 reads as true. The scale flag is true for -1 as well as 1, and false for 0
    // and for the empty variant.
    for (const auto& k : casos) {
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET Fiscal = ?, GavetaDin = ?, UtilizarBalanca = ?, NomeFiscal = ''",
                 {QString::fromUtf8(k.fiscal), QString::fromUtf8(k.gaveta), k.balanca});
        const std::optional<configura::ParamLocal> q = configura::leParamLocal();
        ASSERT_TRUE(q);
        EXPECT_EQ(q->estacaoFiscal(), k.estacaoFiscal) << k.fiscal;
        EXPECT_EQ(q->usaGaveta(), k.usaGaveta) << k.gaveta;
        EXPECT_EQ(q->utilizarBalanca, k.utilizarBalanca) << k.balanca.toString().toStdString();
        // An optional without a value is not equal to an empty QString, so this also proves that
        // the key is present, unlike the Null case above.
        EXPECT_EQ(q->nomeFiscal, QString());
    }
}

TEST(CursoresConfig, SemLinhaDizPorque)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoLocal(), "DELETE FROM ParamLocal");
    QString motivo;
    EXPECT_FALSE(configura::leParamLocal(&motivo));
    EXPECT_EQ(motivo, QString::fromUtf8("não há configuração desta estação"));
    // The form that takes a cursor has no reason to give: it returns an empty optional when there
    // is no row, so callers must test the result before using it.
    EXPECT_FALSE(configura::paramLocal(configura::dtaConfLocal().cursor()));

    // A table that cannot be read: the engine's reason.
    inst.sql(inst.bancoLocal(), "DROP TABLE ParamLocal");
    // The local cursor was opened above, while the table still existed. Releasing it makes its
    // next use start from the file as it is now.
    compartilhados::liberaTodos();
    EXPECT_FALSE(configura::leParamLocal(&motivo));
    EXPECT_FALSE(motivo.isEmpty());
    // motivo still held the no-row sentence from the first call, so the difference shows that the
    // second failure replaced it.
    EXPECT_NE(motivo, QString::fromUtf8("não há configuração desta estação"));
}

// A row can be read before the upgrade has reached its file: columns that are absent give empty
// text or false, and those present keep their values.
TEST(CursoresConfig, ArquivoAntigoSemAsColunasNovasLeVazioSemErro)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoLocal(), "DROP TABLE ParamLocal");
    inst.sql(inst.bancoLocal(), "CREATE TABLE ParamLocal (LOCALCUPOM TEXT, NomeFiscal TEXT, Fiscal TEXT, GavetaDin TEXT, LogoMarca TEXT)");
    // The values go in by position, in the column order of the CREATE just above.
    inst.sql(inst.bancoLocal(), "INSERT INTO ParamLocal VALUES ('COM1', 'BEMATECH', 'SIM', 'SIM', 'logo')");
    Cursor& c = configura::dtaConfLocal().cursor();
    const std::optional<configura::ParamLocal> p = configura::paramLocal(c);
    ASSERT_TRUE(p);
    // Asked after paramLocal() has run: looking for absent columns must not leave an error on the
    // cursor, which a caller would take for a failed read.
    EXPECT_FALSE(c.erro()) << c.erro().descricao.toStdString();
    EXPECT_EQ(p->localCupom, "COM1");
    EXPECT_EQ(p->nomeFiscal, QString("BEMATECH"));
    EXPECT_EQ(p->logoMarca, "logo");
    EXPECT_TRUE(p->tamanhoFonte.isEmpty());
    EXPECT_TRUE(p->porta.isEmpty());
    EXPECT_FALSE(p->utilizarBalanca);
}

TEST(CursoresConfig, AlteracaoGravaSoOsCamposDados)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET NomeFiscal = NULL, LocalGaveta = 'LPT1'");
    Cursor& c = configura::dtaConfLocal().cursor();
    ASSERT_TRUE(c.Edit());
    // Each field of the change is either given or not. An empty logoMarca counts as given and is
    // written, while nomeFiscal is left out here and its column must stay Null.
    configura::AlteracaoParamLocal a;
    a.localCupom = "Padrao";
    a.utilizarBalanca = true;
    a.tamanhoFonte = "12";
    a.logoMarca = "";
    EXPECT_TRUE(configura::defineParamLocal(c, a));
    ASSERT_TRUE(c.Update());
    // ifnull() makes the untouched Null visible as 'nulo'. TotEspacoCupom, LocalGaveta and Porta
    // were not given either, so 5, LPT1 and COM1 are the values from before the edit.
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(),
                                 "SELECT LOCALCUPOM, TamanhoFonte, TotEspacoCupom, ifnull(NomeFiscal, 'nulo'), LocalGaveta, "
                                 "UtilizarBalanca, Porta, LogoMarca FROM ParamLocal"),
              QStringList{"Padrao | 12 | 5 | nulo | LPT1 | 1 | COM1 | "});
    // Clears the fields given before, so the Padrao read back below comes from the first edit. A
    // false that is given is written as 0, which is not the same as a field left out.
    a = {};
    a.utilizarBalanca = false;
    a.nomeFiscal = "DarumaFS700";
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(configura::defineParamLocal(c, a));
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT LOCALCUPOM, NomeFiscal, UtilizarBalanca FROM ParamLocal"),
              QStringList{"Padrao | DarumaFS700 | 0"});
    // Outside an edit nothing is taken.
    EXPECT_FALSE(configura::defineParamLocal(c, a));
}

} // namespace
