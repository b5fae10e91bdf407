// The in-place upgrade of an older local database and product table.
#include "support/Dados.h"
#include "support/Harness.h"
#include "apoio_config.h"
#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "shell/FrmConfigura.h"
#include "shell/Configuracao.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Column names and every row of a table, as text, to compare before and after.
struct Retrato {
    QStringList colunas;
    QStringList linhas;
    // The default comparison covers both lists in order, so an added column, a changed value or a
    // moved row makes two snapshots differ.
    bool operator==(const Retrato&) const = default;
};
Retrato retrato(const QString& banco, const QString& tabela)
{
    // SQLite promises no row order without ORDER BY; rowid makes two snapshots of the same table
    // comparable.
    return {teste::colunas(banco, tabela), teste::linhasTexto(banco, "SELECT * FROM " + tabela + " ORDER BY rowid")};
}

void tabelasAntigas(teste::Instalacao& inst)
{
    // The settings window's state is shared by the whole process, so it is unloaded before the
    // tables are replaced under it.
    configura::descarrega();
    teste::tabelasAntigas(inst);
}

// Every test starts from the old table layouts with the settings window unloaded. TearDown unloads
// it again while the installation still exists.
struct Atualiza : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override { tabelasAntigas(inst); }
    void TearDown() override { configura::descarrega(); }
};

const QStringList NovasLocais = {"UtilizarBalanca", "Porta", "Velocidade", "DataBits",
                                 "StopBits", "TamanhoFonte", "TotEspacoCupom", "LocalGaveta"};
const QStringList NovasProdutos = {"UnidMedida", "EMax", "Balanca"};

bool temTodas(const Retrato& r, const QStringList& colunas)
{
    // SQLite does not tell column names apart by case, so neither does this search.
    for (const QString& c : colunas)
        if (!r.colunas.contains(c, Qt::CaseInsensitive)) return false;
    return true;
}

} // namespace

TEST_F(Atualiza, CargaSobreBaseAntigaAtualizaEDepoisCarrega)
{
    // Makes sure that the tables really are old; on current ones the rest would pass without any
    // upgrade.
    EXPECT_FALSE(temTodas(retrato(inst.bancoLocal(), "ParamLocal"), NovasLocais));
    // The upgrade tells nothing and leaves the window unloaded.
    teste::Mensagens nenhuma;
    // False is the expected answer here: this call spends itself on the upgrade, and the next one
    // loads the window and returns true.
    EXPECT_FALSE(shell::carregaConfigura());
    EXPECT_FALSE(configura::carregado());

    const Retrato local = retrato(inst.bancoLocal(), "ParamLocal");
    const Retrato produtos = retrato(inst.bancoPrincipal(), "CadProdutos");
    EXPECT_TRUE(temTodas(local, NovasLocais));
    EXPECT_TRUE(temTodas(produtos, NovasProdutos));
    ASSERT_EQ(produtos.linhas.size(), 1);
    // The new columns come after the existing ones, so the old values must still open the row
    // unchanged; only this beginning is compared.
    EXPECT_TRUE(produtos.linhas[0].startsWith("000123 | ARROZ 5KG | 10.5 | 30 | 13.65 | FF | 2 | 40")) << produtos.linhas[0].toStdString();
    ASSERT_EQ(local.linhas.size(), 1);
    EXPECT_TRUE(local.linhas[0].startsWith("LPT1 | BEMATECH | SIM | SIM | ")) << local.linhas[0].toStdString();

    // The next use loads the window over the new columns, with the printer defaults.
    EXPECT_TRUE(shell::carregaConfigura());
    EXPECT_EQ(g::ModeloFiscal, "BEMATECH");
    Cursor& c = configura::dtaConfLocal().cursor();
    EXPECT_EQ(c.campo("TamanhoFonte").toString(), "9");
    EXPECT_EQ(c.campo("TotEspacoCupom").toString(), "8");
    EXPECT_EQ(configura::estado().impressora, "optLPT1");
}

TEST_F(Atualiza, RepetirNaoMudaNada)
{
    // The first call does the upgrade and the snapshots after it are the baseline; the two further
    // calls must find nothing to do.
    configura::AtualizaEstrutura();
    const Retrato local = retrato(inst.bancoLocal(), "ParamLocal");
    const Retrato produtos = retrato(inst.bancoPrincipal(), "CadProdutos");
    configura::AtualizaEstrutura();
    configura::AtualizaEstrutura();
    EXPECT_EQ(retrato(inst.bancoLocal(), "ParamLocal"), local);
    EXPECT_EQ(retrato(inst.bancoPrincipal(), "CadProdutos"), produtos);
    // A current installation is left as it is too.
    EXPECT_TRUE(shell::carregaConfigura());
}

TEST_F(Atualiza, LeitorQueCarregaAJanelaVeAsColunasNovas)
{
    // Another window's first use of the cursor runs the load, which upgrades.
    Cursor& c = configura::dtaConfLocal().cursor();
    // The cursor was handed over by the same call that upgraded the table, so it must already show
    // a column that did not exist when the call began.
    EXPECT_TRUE(c.temCampo("TamanhoFonte"));
    EXPECT_EQ(c.campo("LOCALCUPOM").toString(), "LPT1");
    EXPECT_FALSE(configura::carregado());
    EXPECT_TRUE(shell::carregaConfigura());
}

TEST_F(Atualiza, MenuMostraAJanelaDepoisDaAtualizacao)
{
    configura_teste::naJanela([](FrmConfigura* j) {
        // LPT1 and SIM come from the old row, so the controls were filled after the upgrade and in
        // the same opening, with no second attempt by the user.
        EXPECT_TRUE(teste::filho<QRadioButton>(j, "optLPT1")->isChecked());
        EXPECT_EQ(teste::filho<QComboBox>(j, "GavDin")->currentText(), "SIM");
        QTest::mouseClick(teste::filho<QPushButton>(j, "sair"), Qt::LeftButton);
    });
    EXPECT_TRUE(temTodas(retrato(inst.bancoLocal(), "ParamLocal"), NovasLocais));
}

TEST_F(Atualiza, BaseIntermediariaGanhaSoAsColunasQueFaltam)
{
    // A version that already had the scale columns and the unit, but not the printer ones.
    banco::fechaTodos();
    // The connections are closed first because SQLite cannot drop a table while another connection
    // is still reading from the file.
    inst.sql(inst.bancoLocal(), "DROP TABLE ParamLocal");
    inst.sql(inst.bancoLocal(),
             "CREATE TABLE ParamLocal (LOCALCUPOM TEXT, NomeFiscal TEXT, Fiscal TEXT, GavetaDin TEXT, LogoMarca TEXT, "
             "UtilizarBalanca BIT, Porta TEXT, Velocidade TEXT, DataBits TEXT, StopBits TEXT)");
    // The port values are chosen to be recognisable, so the checks at the end can tell a kept
    // setting from one written anew by the upgrade.
    inst.sql(inst.bancoLocal(),
             "INSERT INTO ParamLocal VALUES ('Padrao', 'Daruma', 'SIM', 'NÃO', '', 1, 'COM2', '4800', '7', '2')");
    inst.sql(inst.bancoPrincipal(), "ALTER TABLE CadProdutos ADD COLUMN UnidMedida TEXT");
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET UnidMedida = 'KG'");

    teste::Mensagens nenhuma;
    EXPECT_FALSE(shell::carregaConfigura()) << "the first load upgrades";
    EXPECT_TRUE(temTodas(retrato(inst.bancoLocal(), "ParamLocal"), NovasLocais));
    EXPECT_TRUE(temTodas(retrato(inst.bancoPrincipal(), "CadProdutos"), NovasProdutos));
    // A column that was already there keeps its content; the upgrade adds only EMax and Balanca
    // beside it.
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT UnidMedida FROM CadProdutos").toString(), "KG");

    ASSERT_TRUE(shell::carregaConfigura());
    EXPECT_EQ(g::ModeloFiscal, "Daruma");
    const configura::Estado& e = configura::estado();
    EXPECT_TRUE(e.utilBal);
    EXPECT_EQ(e.impressora, "Padrao");
    // The two columns missing from this table get 9 and 8, the same defaults as in a fully old
    // one.
    EXPECT_EQ(e.tamFonte, "9");
    EXPECT_EQ(e.totEspaco, "8");
    Cursor& c = configura::dtaConfLocal().cursor();
    EXPECT_EQ(c.campo("Porta").toString(), "COM2");
    EXPECT_EQ(c.campo("StopBits").toString(), "2");
    // LocalGaveta is added without a value, unlike the two printer columns above.
    EXPECT_TRUE(c.campo("LocalGaveta").isNull());
}

// A plain TEST without the fixture, because each case spoils the tables in its own way and builds
// its own installation inside the loop.
TEST(AtualizaSemSucesso, OQueNaoPodeSerAcrescentadoEDitoNumaMensagem)
{
    // A view named like the table takes no column; the other table is upgraded as usual.
    const QString velhosProdutos =
        "CREATE TABLE ProdutosAntigos (Codigo TEXT, Produto TEXT, CM CURRENCY, MARGEM REAL, PV CURRENCY, "
        "ICMS TEXT, EM REAL, QE REAL, validade DATE, dtUltVenda DATE, dtAltPreco DATE)";
    // The old layouts are made under other names so that the views can take the names the program
    // looks for; SQLite refuses to add a column to a view.
    const QString velhoParam =
        "CREATE TABLE ParamAntigo (LOCALCUPOM TEXT, NomeFiscal TEXT, Fiscal TEXT, GavetaDin TEXT, LogoMarca TEXT)";
    // The message names the columns that are still missing, all three of them when the view shows
    // only the old layout.
    const QString erroProdutos = QString::fromUtf8(
        "Não foi possível atualizar a estrutura da tabela CadProdutos (colunas UnidMedida, EMax, Balanca).");
    const QString erroParam = QString::fromUtf8(
        "Não foi possível atualizar a estrutura da tabela ParamLocal (colunas UtilizarBalanca, Porta, Velocidade, "
        "DataBits, StopBits, TamanhoFonte, TotEspacoCupom, LocalGaveta).");
    struct Caso {
        const char* nome;
        QString visaoProdutos;   // empty: the old table stays
        bool visaoParam;
        QString mensagem;
    };
    // In the second case the view already offers UnidMedida and EMax, so only Balanca is named and
    // the word turns singular. When both tables fail there is one message, with ParamLocal's line
    // before CadProdutos's.
    const Caso casos[] = {
        {"produtos numa visão", "SELECT * FROM ProdutosAntigos", false, erroProdutos},
        {"só falta uma coluna", "SELECT *, '' AS UnidMedida, 0 AS EMax FROM ProdutosAntigos", false,
         QString::fromUtf8("Não foi possível atualizar a estrutura da tabela CadProdutos (coluna Balanca).")},
        {"parâmetros numa visão", "", true, erroParam},
        {"as duas", "SELECT * FROM ProdutosAntigos", true, erroParam + "\n" + erroProdutos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::Instalacao inst;
        tabelasAntigas(inst);
        if (!c.visaoProdutos.isEmpty()) {
            inst.sql(inst.bancoPrincipal(), "DROP TABLE CadProdutos");
            inst.sql(inst.bancoPrincipal(), "DROP TABLE IF EXISTS ProdutosAntigos");
            inst.sql(inst.bancoPrincipal(), velhosProdutos);
            // The view can take this name only once the table that held it has been dropped.
            inst.sql(inst.bancoPrincipal(), "CREATE VIEW CadProdutos AS " + c.visaoProdutos);
        }
        if (c.visaoParam) {
            inst.sql(inst.bancoLocal(), "DROP TABLE ParamLocal");
            inst.sql(inst.bancoLocal(), "DROP TABLE IF EXISTS ParamAntigo");
            inst.sql(inst.bancoLocal(), velhoParam);
            inst.sql(inst.bancoLocal(), "INSERT INTO ParamAntigo VALUES ('LPT1', 'BEMATECH', 'SIM', 'SIM', '')");
            inst.sql(inst.bancoLocal(), "CREATE VIEW ParamLocal AS SELECT * FROM ParamAntigo");
        }
        {
            teste::Mensagens m;
            m.espera(c.mensagem);
            EXPECT_FALSE(shell::carregaConfigura());
            // back() on an empty list is undefined, so the test stops here if no message was
            // shown.
            ASSERT_FALSE(m.mostradas().empty());
            EXPECT_EQ(m.mostradas().back().icone(), msg::Critical);
            EXPECT_EQ(m.mostradas().back().titulo, QString::fromUtf8("Configurações do Sistema"));
        }
        EXPECT_FALSE(configura::carregado());
        // What could be done was done.
        if (!c.visaoParam) {
            // A failure in one table does not hold back the other: in the first two cases
            // ParamLocal is complete although CadProdutos could not be changed, and in the third
            // it is the reverse.
            EXPECT_TRUE(temTodas(retrato(inst.bancoLocal(), "ParamLocal"), NovasLocais));
        }
        if (c.visaoProdutos.isEmpty()) {
            EXPECT_TRUE(temTodas(retrato(inst.bancoPrincipal(), "CadProdutos"), NovasProdutos));
        }
        // Unloaded before this round's installation is destroyed, so the next case starts with
        // nothing held over from it.
        configura::descarrega();
    }
}
