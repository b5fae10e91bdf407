// The one list of tables: what the installer creates is exactly that list, and the forms the
// upgrades use keep the widths.
#include "support/Harness.h"
#include "data/Banco.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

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
    for (const esquema::Base b : {esquema::Base::Principal, esquema::Base::Local}) {
        const QString caminho = esquema::caminho(b);
        QSet<QString> tabelas, indices;
        for (const esquema::Tabela& t : esquema::tabelas())
            if (t.base == b) tabelas << t.nome;
        tabelas << "sqlite_sequence";   // where AUTOINCREMENT keeps the last rowid given
        for (const esquema::Indice& i : esquema::indices())
            if (esquema::tabela(i.tabela)->base == b) indices << i.nome;
        EXPECT_EQ(nomes(caminho, "table"), tabelas) << caminho.toStdString();
        EXPECT_EQ(nomes(caminho, "index"), indices) << caminho.toStdString();
        for (const esquema::Tabela& t : esquema::tabelas()) {
            if (t.base != b) continue;
            QStringList esperadas;
            for (const esquema::Coluna& c : t.colunas) esperadas << c.nome;
            EXPECT_EQ(banco::colunas(caminho, t.nome), esperadas) << t.nome.toStdString();
        }
    }
    EXPECT_EQ(esquema::tabelas().size(), size_t(14 + 150 + 3));
}

TEST(Esquema, AtualizacaoEFormasComLarguras)
{
    // Every column an upgrade adds is one of its table's, and the settings upgrade adds these.
    for (const esquema::Tabela& t : esquema::tabelas())
        for (const QString& c : t.atualizacao) EXPECT_NE(t.coluna(c), nullptr) << c.toStdString();
    EXPECT_EQ(esquema::tabela("paramlocal")->atualizacao,
              (QStringList{"UtilizarBalanca", "Porta", "Velocidade", "DataBits", "StopBits", "TamanhoFonte",
                           "TotEspacoCupom", "LocalGaveta"}));
    EXPECT_EQ(esquema::tabela("CadProdutos")->atualizacao, (QStringList{"UnidMedida", "EMax", "Balanca"}));
    EXPECT_EQ(esquema::tabela("Inexistente"), nullptr);

    const esquema::Tabela& param = *esquema::tabela("ParamLocal");
    EXPECT_EQ(esquema::sqlAdiciona(param, *param.coluna("Porta")),
              "ALTER TABLE \"ParamLocal\" ADD COLUMN \"Porta\" TEXT (5) COLLATE NOCASE");
    EXPECT_EQ(esquema::sqlAdiciona(param, *param.coluna("UtilizarBalanca")),
              "ALTER TABLE \"ParamLocal\" ADD COLUMN \"UtilizarBalanca\" BIT");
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
    tem.sort(Qt::CaseInsensitive);
    todas.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tem, todas);
}

} // namespace
