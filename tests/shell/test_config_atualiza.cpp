// The in-place upgrade of an older local database and product table.
#include "support/Harness.h"
#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "shell/FrmConfigura.h"
#include "shell/Shell.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Column names and every row of a table, as text, to compare before and after.
struct Retrato {
    QStringList colunas;
    QStringList linhas;
    bool operator==(const Retrato&) const = default;
};

Retrato retrato(const QString& banco, const QString& tabela)
{
    Retrato r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "retrato");
        db.setDatabaseName(banco);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT * FROM " + tabela + " ORDER BY rowid"));
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) r.colunas << rec.fieldName(i);
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < rec.count(); ++i) l << (q.value(i).isNull() ? "<nulo>" : q.value(i).toString());
            r.linhas << l.join('|');
        }
    }
    QSqlDatabase::removeDatabase("retrato");
    return r;
}

struct Atualiza : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        configura::descarrega();
        shell::registraCursoresConfig();
        // The tables as an older installation has them.
        banco::fechaTodos();
        inst.sql(inst.bancoLocal(), "DROP TABLE ParamLocal");
        inst.sql(inst.bancoLocal(),
                 "CREATE TABLE ParamLocal (LOCALCUPOM TEXT, NomeFiscal TEXT, Fiscal TEXT, GavetaDin TEXT, LogoMarca TEXT)");
        inst.sql(inst.bancoLocal(), "INSERT INTO ParamLocal VALUES ('LPT1', 'BEMATECH', 'SIM', 'SIM', '')");
        inst.sql(inst.bancoPrincipal(), "DROP TABLE CadProdutos");
        inst.sql(inst.bancoPrincipal(),
                 "CREATE TABLE CadProdutos (Codigo TEXT, Produto TEXT, CM CURRENCY, MARGEM REAL, PV CURRENCY, "
                 "ICMS TEXT, EM REAL, QE REAL, validade DATE, dtUltVenda DATE, dtAltPreco DATE)");
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO CadProdutos VALUES ('000123', 'ARROZ 5KG', 10.5, 30, 13.65, 'FF', 2, 40, NULL, NULL, NULL)");
    }
    void TearDown() override { configura::descarrega(); }
};

const QStringList NovasLocais = {"UtilizarBalanca", "Porta", "Velocidade", "DataBits",
                                 "StopBits", "TamanhoFonte", "TotEspacoCupom", "LocalGaveta"};
const QStringList NovasProdutos = {"UnidMedida", "EMax", "Balanca"};

bool temTodas(const Retrato& r, const QStringList& colunas)
{
    for (const QString& c : colunas)
        if (!r.colunas.contains(c, Qt::CaseInsensitive)) return false;
    return true;
}

} // namespace

TEST_F(Atualiza, CargaSobreBaseAntigaAtualizaEDepoisCarrega)
{
    EXPECT_FALSE(temTodas(retrato(inst.bancoLocal(), "ParamLocal"), NovasLocais));
    // The upgrade tells nothing and leaves the window unloaded.
    teste::Mensagens nenhuma;
    EXPECT_FALSE(shell::carregaConfigura());
    EXPECT_FALSE(configura::carregado());

    const Retrato local = retrato(inst.bancoLocal(), "ParamLocal");
    const Retrato produtos = retrato(inst.bancoPrincipal(), "CadProdutos");
    EXPECT_TRUE(temTodas(local, NovasLocais));
    EXPECT_TRUE(temTodas(produtos, NovasProdutos));
    ASSERT_EQ(produtos.linhas.size(), 1);
    EXPECT_TRUE(produtos.linhas[0].startsWith("000123|ARROZ 5KG|10.5|30|13.65|FF|2|40")) << produtos.linhas[0].toStdString();
    ASSERT_EQ(local.linhas.size(), 1);
    EXPECT_TRUE(local.linhas[0].startsWith("LPT1|BEMATECH|SIM|SIM|")) << local.linhas[0].toStdString();

    // The next use loads the window over the new columns, with the printer defaults.
    EXPECT_TRUE(shell::carregaConfigura());
    EXPECT_EQ(g::ModeloFiscal, "BEMATECH");
    Cursor& c = compartilhados::cursor(configura::CursorLocal);
    EXPECT_EQ(c.campo("TamanhoFonte").toString(), "9");
    EXPECT_EQ(c.campo("TotEspacoCupom").toString(), "8");
    EXPECT_EQ(configura::estado().impressora, "optLPT1");
}

TEST_F(Atualiza, RepetirNaoMudaNada)
{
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
    Cursor& c = compartilhados::cursor(configura::CursorLocal);
    EXPECT_TRUE(c.temCampo("TamanhoFonte"));
    EXPECT_EQ(c.campo("LOCALCUPOM").toString(), "LPT1");
    EXPECT_FALSE(configura::carregado());
    EXPECT_TRUE(shell::carregaConfigura());
}

TEST_F(Atualiza, MenuMostraAJanelaDepoisDaAtualizacao)
{
    teste::Modais modais;
    bool aberta = false;
    modais.quando("frmConfigura", [&](QWidget* w) {
        aberta = true;
        auto* j = qobject_cast<FrmConfigura*>(w);
        ASSERT_NE(j, nullptr);
        EXPECT_TRUE(j->optLPT1->isChecked());
        EXPECT_EQ(j->GavDin->currentText(), "SIM");
        QTest::mouseClick(j->sair, Qt::LeftButton);
    });
    shell::abreConfigura();
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(temTodas(retrato(inst.bancoLocal(), "ParamLocal"), NovasLocais));
}
