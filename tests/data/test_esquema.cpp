// The one list of tables: what the installer creates is exactly that list, and the forms the
// upgrades use keep the widths.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/OutraEstacao.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Returns a set because group_concat() promises no order. The filter on sql drops the indexes
// SQLite makes by itself for keys, which have no CREATE text. With no match the value is Null, the
// text is empty and the set is empty too.
QSet<QString> nomes(const QString& caminho, const char* tipo)
{
    const QString lista = banco::valor(caminho, QStringLiteral("SELECT group_concat(name, '|') FROM %1.sqlite_master "
                                                               "WHERE type = ? AND sql IS NOT NULL")
                                                    .arg(banco::esquema(caminho)),
                                       {QString::fromLatin1(tipo)})
                              .toString();
    const QStringList l = lista.split(u'|', Qt::SkipEmptyParts);
    return QSet<QString>(l.begin(), l.end());
}

TEST(Esquema, AInstalacaoCriaExatamenteALista)
{
    teste::Instalacao inst;
    // The sets must be equal in both files, so a table or index that is in the file but not in the
    // list fails just like one that is missing.
    for (const esquema::Base b : {esquema::Base::Principal, esquema::Base::Local}) {
        const QString caminho = esquema::caminho(b);
        QSet<QString> tabelas, indices;
        for (const esquema::Tabela& t : esquema::tabelas())
            if (t.base == b) tabelas << t.nome;
        // SQLite makes this table itself, so the list does not have it, but sqlite_master keeps a
        // CREATE text for it and nomes() returns it.
        tabelas << "sqlite_sequence";   // where AUTOINCREMENT keeps the last rowid given
        // An index takes its file from the table it belongs to.
        for (const esquema::Indice& i : esquema::indices())
            if (esquema::tabela(i.tabela)->base == b) indices << i.nome;
        EXPECT_EQ(nomes(caminho, "table"), tabelas) << caminho.toStdString();
        EXPECT_EQ(nomes(caminho, "index"), indices) << caminho.toStdString();
        for (const esquema::Tabela& t : esquema::tabelas()) {
            if (t.base != b) continue;
            QStringList esperadas;
            for (const esquema::Coluna& c : t.colunas) esperadas << c.nome;
            // These are lists, not sets, so the order of the columns counts as well.
            // banco::colunas() does not report the _Id key, while teste::colunas(), used further
            // down, does.
            EXPECT_EQ(banco::colunas(caminho, t.nome), esperadas) << t.nome.toStdString();
        }
    }
    // The sum is 167 tables over both files; a table added to or taken from the list has to change
    // it.
    EXPECT_EQ(esquema::tabelas().size(), size_t(14 + 150 + 3));
}

TEST(Esquema, AtualizacaoEFormasComLarguras)
{
    // Every column an upgrade adds is one of its table's, and the settings upgrade adds these.
    for (const esquema::Tabela& t : esquema::tabelas())
        for (const QString& c : t.atualizacao) EXPECT_NE(t.coluna(c), nullptr) << c.toStdString();
    // The lower-case name finds ParamLocal: table names are looked up without regard to case. An
    // unknown name gives a null pointer, as checked below.
    EXPECT_EQ(esquema::tabela("paramlocal")->atualizacao,
              (QStringList{"UtilizarBalanca", "Porta", "Velocidade", "DataBits", "StopBits", "TamanhoFonte",
                           "TotEspacoCupom", "LocalGaveta"}));
    EXPECT_EQ(esquema::tabela("CadProdutos")->atualizacao, (QStringList{"UnidMedida", "EMax", "Balanca"}));
    EXPECT_EQ(esquema::tabela("Inexistente"), nullptr);

    const esquema::Tabela& param = *esquema::tabela("ParamLocal");
    // A text column carries its width and the NOCASE collation into the ALTER, while the BIT
    // column that follows has neither.
    EXPECT_EQ(esquema::sqlAdiciona(param, *param.coluna("Porta")),
              "ALTER TABLE \"ParamLocal\" ADD COLUMN \"Porta\" TEXT (5) COLLATE NOCASE");
    EXPECT_EQ(esquema::sqlAdiciona(param, *param.coluna("UtilizarBalanca")),
              "ALTER TABLE \"ParamLocal\" ADD COLUMN \"UtilizarBalanca\" BIT");
    // The optional last argument names the schema the table is in and is quoted like the other
    // names.
    EXPECT_EQ(esquema::sqlAdiciona(param, *param.coluna("Porta"), "local"),
              "ALTER TABLE \"local\".\"ParamLocal\" ADD COLUMN \"Porta\" TEXT (5) COLLATE NOCASE");
    // The two CREATE forms differ only in the width: TEXT (50) here and plain TEXT in sqlCria(),
    // the one the installer uses. SQLite does not enforce the width, so both accept the same data.
    EXPECT_EQ(esquema::sqlCriaComLarguras(*esquema::tabela("Temas")),
              "CREATE TABLE \"Temas\" (\"Arquivo\" TEXT (50) COLLATE NOCASE, \"_Id\" INTEGER PRIMARY KEY AUTOINCREMENT)");
    EXPECT_EQ(esquema::sqlCria(*esquema::tabela("Temas")), "CREATE TABLE \"Temas\" (\"Arquivo\" TEXT COLLATE NOCASE, \"_Id\" INTEGER PRIMARY KEY AUTOINCREMENT)");
    EXPECT_EQ(instalacao::sqlTabela("Temas"), esquema::sqlCria(*esquema::tabela("Temas")));

    // An upgrade's forms applied to an older file give the same columns as the installer's.
    teste::Instalacao inst;
    inst.sql(inst.bancoLocal(), "DROP TABLE ParamLocal");
    inst.sql(inst.bancoLocal(), "CREATE TABLE ParamLocal (LOCALCUPOM TEXT, NomeFiscal TEXT, Fiscal TEXT, GavetaDin TEXT, LogoMarca TEXT)");
    for (const QString& c : param.atualizacao) inst.sql(inst.bancoLocal(), esquema::sqlAdiciona(param, *param.coluna(c)));
    QStringList tem = banco::colunas(inst.bancoLocal(), "ParamLocal"), todas;
    for (const esquema::Coluna& c : param.colunas) todas << c.nome;
    // ALTER TABLE adds columns at the end, so an upgraded file has them in another order than a
    // new one. Both lists are sorted to compare the names alone.
    tem.sort(Qt::CaseInsensitive);
    todas.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tem, todas);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The in-place upgrade of older files, without any window.

namespace {

// The columns each upgraded table lacks on a file (empty when it has them all).
QStringList faltando(const QString& banco, const QString& tabela)
{
    // A table that does not exist has no columns, so all its upgrade columns are returned as
    // lacking. The name must be one from the list, since the table found is used without a test.
    const QStringList tem = teste::colunas(banco, tabela);
    QStringList f;
    for (const QString& c : esquema::tabela(tabela)->atualizacao)
        if (!tem.contains(c, Qt::CaseInsensitive)) f << c;
    return f;
}

// Older journals, without the client column (rows kept, to see them survive).
void diariosAntigos(const teste::Instalacao& inst)
{
    // The rows go in before the columns are dropped, while the tables still have their current
    // form.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo, Valor) VALUES (7, 'Venda A Vista Dinheiro', 12.5)");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, Codigo, Quantid) VALUES (7, '000123', 2)");
    for (const char* t : {"MovCaixa", "MovProd"}) {
        // The index has to go first: SQLite refuses to drop a column that an index uses.
        inst.sql(inst.bancoPrincipal(), QStringLiteral("DROP INDEX IF EXISTS %1_CodCli").arg(t));
        inst.sql(inst.bancoPrincipal(), QStringLiteral("ALTER TABLE %1 DROP COLUMN CodCli").arg(t));
    }
}

QStringList estrutura(const QString& banco)
{
    // An added column changes the CREATE text kept in sqlite_master, so comparing two of these
    // lists reveals any change of structure, even in a table whose name stayed the same.
    return teste::linhasTexto(banco, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
}

} // namespace

// Takes the rows before the upgrade, confirms that each table really lacks something, upgrades,
// and compares the same columns again. A second run must then find nothing to do.
TEST(EsquemaAtualiza, ArquivosAntigosGanhamAsColunasEGuardamAsLinhas)
{
    teste::Instalacao inst;
    teste::tabelasAntigas(inst);
    diariosAntigos(inst);
    // The columns are named because the upgrade adds others, and a SELECT * would differ
    // afterwards even with the rows intact.
    const QStringList produtos = teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Produto, PV, QE FROM CadProdutos");
    const QStringList caixa = teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, tipo, Valor FROM MovCaixa");
    for (const char* t : {"CadProdutos", "MovProd", "MovCaixa"}) EXPECT_FALSE(faltando(inst.bancoPrincipal(), t).isEmpty()) << t;
    EXPECT_FALSE(faltando(inst.bancoLocal(), "ParamLocal").isEmpty());

    // Only the path of the main file is passed, yet the local file is upgraded too. The result
    // lists the failures, so an empty list means success.
    EXPECT_EQ(esquema::atualizaBancos(g::CaminhoBanco), QStringList{});
    for (const char* t : {"CadProdutos", "MovProd", "MovCaixa"}) EXPECT_EQ(faltando(inst.bancoPrincipal(), t), QStringList{}) << t;
    EXPECT_EQ(faltando(inst.bancoLocal(), "ParamLocal"), QStringList{});
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Produto, PV, QE FROM CadProdutos"), produtos);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, tipo, Valor FROM MovCaixa"), caixa);
    // The old row keeps its values and reads Null in the added Porta, as no default is given to
    // it.
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT LOCALCUPOM, NomeFiscal, Porta FROM ParamLocal"),
              QStringList{"LPT1 | BEMATECH | <nulo>"});
    // Added as the installer declares them: text compares without regard to case.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET UnidMedida = 'kg'");
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT count(*) FROM CadProdutos WHERE UnidMedida = 'KG'").toInt(), 1);

    // Again on files already current: nothing changes.
    const QStringList principal = estrutura(inst.bancoPrincipal());
    const QStringList local = estrutura(inst.bancoLocal());
    EXPECT_EQ(esquema::atualizaBancos(g::CaminhoBanco), QStringList{});
    EXPECT_EQ(esquema::atualiza(esquema::Base::Principal, g::CaminhoBanco), QStringList{});
    EXPECT_EQ(estrutura(inst.bancoPrincipal()), principal);
    EXPECT_EQ(estrutura(inst.bancoLocal()), local);
}

TEST(EsquemaAtualiza, SoOArquivoPedidoESoATabelaDele)
{
    teste::Instalacao inst;
    teste::tabelasAntigas(inst);
    // An older main file holding a table named like the local one: only the local file's is upgraded.
    inst.sql(inst.bancoPrincipal(), "CREATE TABLE ParamLocal (LOCALCUPOM TEXT)");
    EXPECT_EQ(esquema::atualiza(esquema::Base::Local, QString::fromLatin1(banco::CaminhoLocal)), QStringList{});
    EXPECT_EQ(faltando(inst.bancoLocal(), "ParamLocal"), QStringList{});
    // The table of the same name in the main file keeps its single column: the file a table
    // belongs to counts, not just its name.
    EXPECT_EQ(teste::colunas(inst.bancoPrincipal(), "ParamLocal"), QStringList{"LOCALCUPOM"});
    EXPECT_EQ(faltando(inst.bancoPrincipal(), "CadProdutos"), (QStringList{"UnidMedida", "EMax", "Balanca"}))
        << "the main file was not asked for";
}

TEST(EsquemaAtualiza, OQueNaoPodeSerFeitoVoltaEmLinhas)
{
    teste::Instalacao inst;
    teste::tabelasAntigas(inst);
    // A missing table lacks every column; a view takes none. The other tables are upgraded.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE MovCaixa");
    inst.sql(inst.bancoPrincipal(), "ALTER TABLE MovProd DROP COLUMN CodCli");
    // The view takes over the name MovProd and shows the old columns without CodCli. The upgrade
    // therefore finds the column lacking and tries to add it, which SQLite does not allow on a
    // view.
    inst.sql(inst.bancoPrincipal(), "ALTER TABLE MovProd RENAME TO MovProdAntigo");
    inst.sql(inst.bancoPrincipal(), "CREATE VIEW MovProd AS SELECT * FROM MovProdAntigo");
    // One line comes back for each table, in a fixed order. A single column is announced as
    // "coluna"; the locked file test below has three and gets "colunas".
    EXPECT_EQ(esquema::atualiza(esquema::Base::Principal, g::CaminhoBanco),
              (QStringList{QString::fromUtf8("Não foi possível atualizar a estrutura da tabela MovProd (coluna CodCli)."),
                           QString::fromUtf8("Não foi possível atualizar a estrutura da tabela MovCaixa (coluna CodCli).")}));
    // The failures in the other two tables did not keep this one from being upgraded.
    EXPECT_EQ(faltando(inst.bancoPrincipal(), "CadProdutos"), QStringList{});
    EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "MovCaixa").isEmpty()) << "never created here";
}

TEST(EsquemaAtualiza, OutraEstacaoComOArquivoBloqueadoDepoisTerminaSozinha)
{
    teste::Instalacao inst;
    teste::tabelasAntigas(inst);
    // Read with * while the table still has its old form. After the upgrade the same columns must
    // be named one by one, in this order, because three more have joined them.
    const QStringList produtos = teste::linhasTexto(inst.bancoPrincipal(), "SELECT * FROM CadProdutos");
    // A short wait lets the upgrade give up soon while the other process holds the file. The
    // longer one is set once that process is gone, before the second attempt.
    banco::defineEsperaBloqueio(100);
    QProcess outra;
    // The upgrade may start only when the other process is holding the file; if it started sooner
    // it could succeed and there would be no failure to look at.
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"segura", inst.raiz(), "60000"}));
    const QStringList falhas = esquema::atualiza(esquema::Base::Principal, g::CaminhoBanco);
    outra.kill();
    // The locks go with the process, so its end is awaited before the upgrade is tried again.
    outra.waitForFinished();
    banco::defineEsperaBloqueio(5000);
    // Looks for one line instead of comparing the whole list, since other tables of the locked
    // file may have failed too.
    EXPECT_TRUE(falhas.contains(
        QString::fromUtf8("Não foi possível atualizar a estrutura da tabela CadProdutos (colunas UnidMedida, EMax, Balanca).")))
        << falhas.join('\n').toStdString();
    // Its killed transaction is undone; the next upgrade does what was left, rows kept.
    EXPECT_EQ(esquema::atualiza(esquema::Base::Principal, g::CaminhoBanco), QStringList{});
    EXPECT_EQ(faltando(inst.bancoPrincipal(), "CadProdutos"), QStringList{});
    QStringList depois = teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Produto, CM, MARGEM, PV, ICMS, EM, QE, "
                                                                   "validade, dtUltVenda, dtAltPreco FROM CadProdutos");
    EXPECT_EQ(depois, produtos);
}

// criaTabela() makes the table with its indexes and also brings the rest of the file up to date:
// the old journals regain CodCli although this test never calls the upgrade itself.
TEST(EsquemaAtualiza, TabelaCriadaPeloSistemaComIndicesEOArquivoAtualizado)
{
    teste::Instalacao inst;
    diariosAntigos(inst);
    // Dropping the table takes its indexes with it, so those found below were made by
    // criaTabela().
    inst.sql(inst.bancoPrincipal(), "DROP TABLE CadClientes");
    esquema::criaTabela("CadClientes", g::CaminhoBanco);
    QStringList esperadas;
    for (const esquema::Coluna& c : esquema::tabela("CadClientes")->colunas) esperadas << c.nome;
    // The key column is not in the list's columns; it is added after them, and teste::colunas()
    // shows it.
    esperadas << "_Id";
    EXPECT_EQ(teste::colunas(inst.bancoPrincipal(), "CadClientes"), esperadas);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(),
                                 "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CadClientes' ORDER BY name"),
              (QStringList{"CadClientes_Codigo", "CadClientes_Nome"}));
    // SQLite keeps the text of the CREATE statement, so this tells the two forms apart: a table
    // made here carries the widths, unlike one made by the installer.
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT sql FROM sqlite_master WHERE name = 'CadClientes'").toString(),
              esquema::sqlCriaComLarguras(*esquema::tabela("CadClientes")));
    EXPECT_EQ(faltando(inst.bancoPrincipal(), "MovCaixa"), QStringList{});
    EXPECT_EQ(faltando(inst.bancoPrincipal(), "MovProd"), QStringList{});

    // A table already there is left as it is.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome) VALUES ('00001', 'PRIMEIRO')");
    // If the call dropped and made the table again, the row just inserted would be lost.
    esquema::criaTabela("CadClientes", g::CaminhoBanco);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Nome FROM CadClientes"), QStringList{"00001 | PRIMEIRO"});
}
