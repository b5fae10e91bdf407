// The closing of a sale apart from the screen: the open sale's identity recorded with the sale
// and renewed when the open sale is emptied, a table's bill in one transaction, older files
// without the identity's tables, and an open sale already recorded never recorded again.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/VendaEmDinheiro.h"
#include "support/disco/Disco.h"
#include "data/Globais.h"
#include "shop/Fechamento.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using teste::disco::Efeito;
using teste::disco::Operacao;

struct Fechamento : ::testing::Test {
    teste::Instalacao inst;
    const QString Local = QString::fromLatin1(banco::CaminhoLocal);

    void SetUp() override
    {
        teste::insere(inst, teste::Produto{"000042", "ARROZ", 5.99, 3.10, 20});
        teste::insere(inst, teste::Produto{"000487", "FEIJAO", 9.99, 5, 10});
    }
    void TearDown() override { teste::disco::responde({}); }
    vendas::Venda venda(const QString& banco, const QString& tabela)
    {
        return teste::vendaEmDinheiro({banco, tabela}, Currency::fromDouble(11.98), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    vendas::Venda avulsa() { return venda(Local, "venda"); }
    QString principal(const QString& sql) { return teste::linhasTexto(inst.bancoPrincipal(), sql).join(" / "); }
    QString local(const QString& sql) { return teste::linhasTexto(inst.bancoLocal(), sql).join(" / "); }
    QString identidade() { return local("SELECT Identidade FROM IdentidadeVenda"); }
    // Once the record's commit point (the main journal's deletion) has come, every write to the
    // local file fails: the sale is recorded and its open sale not emptied.
    void localCheioDepoisDoRegistro()
    {
        auto passou = std::make_shared<bool>(false);
        teste::disco::responde([passou](int, Operacao op, const char* arquivo) {
            const QString nome = QString::fromUtf8(arquivo);
            if (op == Operacao::Remocao && nome.endsWith("Base de dados.mdb-journal")) *passou = true;
            return *passou && op == Operacao::Escrita && nome.contains("BaseLocal.mdb") ? Efeito::Cheio : Efeito::Segue;
        });
    }
};

TEST_F(Fechamento, CadaVendaAvulsaGravaSuaIdentidadeEAVendaAbertaGanhaOutra)
{
    QStringList vistas;
    for (int n = 1; n <= 2; ++n) {
        teste::vendaAberta(inst, {{"000042", "ARROZ", 2, 5.99}});
        const QString antes = identidade();
        const vendas::Registro r = vendas::registraVenda(avulsa());
        ASSERT_TRUE(r) << r.erro.descricao.toStdString();
        EXPECT_EQ(r.numero, n);
        const QString gravada = principal(QStringLiteral("SELECT Identidade FROM VendasRegistradas WHERE NumVenda = %1").arg(n));
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(gravada).hasMatch()) << gravada.toStdString();
        if (!antes.isEmpty()) {
            EXPECT_EQ(gravada, antes) << "recorded under the identity the open sale had";
        }
        // The open sale emptied and given a new identity in one transaction of the local file.
        EXPECT_EQ(local("SELECT count(*) FROM venda"), "0");
        EXPECT_NE(identidade(), gravada);
        EXPECT_EQ(local("SELECT count(*) FROM IdentidadeVenda"), "1");
        vistas << gravada;
    }
    EXPECT_NE(vistas[0], vistas[1]);
    EXPECT_EQ(principal("SELECT group_concat(UltimaLinha) FROM (SELECT UltimaLinha FROM VendasRegistradas ORDER BY rowid)"), "1,2");
}

TEST_F(Fechamento, ContaDeMesaGravaEEsvaziaNaMesmaTransacao)
{
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        inst.sql(inst.bancoPrincipal(), "INSERT INTO \"007\" (Codigo, Produto, qde, pv, Valor) VALUES ('000042', 'ARROZ', 2, 5.99, 11.98)");
        // The second time the commit's folder sync fails after the journal went: recorded all the same.
        if (n == 2)
            teste::disco::responde([](int, Operacao op, const char* arquivo) {
                return op == Operacao::Remocao && QString::fromUtf8(arquivo).endsWith("Base de dados.mdb-journal") ? Efeito::FeitaEFalha
                                                                                                              : Efeito::Segue;
            });
        const vendas::Registro r = vendas::registraVenda(venda(g::CaminhoBanco, "007"));
        teste::disco::responde({});
        ASSERT_TRUE(r) << r.erro.descricao.toStdString();
        EXPECT_EQ(r.numero, n);
        EXPECT_EQ(r.itens.size(), 1);
        EXPECT_EQ(principal("SELECT count(*) FROM \"007\""), "0");
        EXPECT_EQ(principal(QStringLiteral("SELECT count(*) || ':' || coalesce(UltimaLinha, 'nula') FROM VendasRegistradas WHERE NumVenda = %1").arg(n)),
                  "1:nula");
    }
    EXPECT_EQ(identidade(), "") << "a table's bill keeps nothing in the local file";
}

TEST_F(Fechamento, ArquivosAntigosSemAsTabelasDaIdentidadeAsGanham)
{
    inst.sql(inst.bancoPrincipal(), "DROP TABLE VendasRegistradas");
    inst.sql(inst.bancoLocal(), "DROP TABLE IdentidadeVenda");
    teste::vendaAberta(inst, {{"000042", "ARROZ", 2, 5.99}});
    // Nothing recorded under an identity yet: nothing to take out.
    const vendas::Retirada nada = vendas::retiraVendaRegistrada(avulsa().aberta);
    EXPECT_FALSE(nada.erro) << nada.erro.descricao.toStdString();
    EXPECT_EQ(nada.numero, 0);
    const vendas::Registro r = vendas::registraVenda(avulsa());
    ASSERT_TRUE(r) << r.erro.descricao.toStdString();
    EXPECT_EQ(principal("SELECT count(*) FROM VendasRegistradas"), "1");
    EXPECT_EQ(principal("SELECT count(*) FROM sqlite_master WHERE name = 'VendasRegistradas_Identidade'"), "1");
    EXPECT_EQ(local("SELECT count(*) FROM IdentidadeVenda"), "1");
    EXPECT_EQ(local("SELECT count(*) FROM venda"), "0");
    // In the files they belong to, only there.
    EXPECT_EQ(principal("SELECT count(*) FROM sqlite_master WHERE name = 'IdentidadeVenda'"), "0");
    EXPECT_EQ(local("SELECT count(*) FROM sqlite_master WHERE name = 'VendasRegistradas'"), "0");
}

TEST_F(Fechamento, VendaAbertaJaGravadaNuncaEGravadaDeNovo)
{
    teste::vendaAberta(inst, {{"000042", "ARROZ", 2, 5.99}});
    localCheioDepoisDoRegistro();
    const vendas::Registro r = vendas::registraVenda(avulsa());
    teste::disco::responde({});
    ASSERT_TRUE(r) << "recorded, though its open sale was not emptied";
    EXPECT_EQ(local("SELECT count(*) FROM venda"), "1");
    // A closing that did not look first (the screen does) records nothing, and takes it out.
    const vendas::Registro outra = vendas::registraVenda(avulsa());
    EXPECT_FALSE(outra);
    EXPECT_EQ(outra.erro.descricao, QString::fromUtf8("A venda 1 já estava registrada"));
    EXPECT_EQ(principal("SELECT count(*) FROM MovCaixa"), "1");
    EXPECT_EQ(principal("SELECT QE FROM CadProdutos WHERE Codigo = '000042'"), "18");
    EXPECT_EQ(local("SELECT count(*) FROM venda"), "0");
    // The next sale goes on under a new identity.
    teste::vendaAberta(inst, {{"000487", "FEIJAO", 1, 9.99}});
    const vendas::Registro nova = vendas::registraVenda(avulsa());
    ASSERT_TRUE(nova) << nova.erro.descricao.toStdString();
    EXPECT_EQ(nova.numero, 2);
    EXPECT_EQ(principal("SELECT count(DISTINCT Identidade) FROM VendasRegistradas"), "2");
}

TEST_F(Fechamento, RetiradaTiraSoOQueFoiGravadoEDizONumero)
{
    teste::vendaAberta(inst, {{"000042", "ARROZ", 2, 5.99}});
    localCheioDepoisDoRegistro();
    ASSERT_TRUE(vendas::registraVenda(avulsa()));
    teste::disco::responde({});
    teste::vendaAberta(inst, {{"000487", "FEIJAO", 1, 9.99}});   // typed after it
    const QString gravada = identidade();
    const vendas::Retirada r = vendas::retiraVendaRegistrada(avulsa().aberta);
    EXPECT_FALSE(r.erro) << r.erro.descricao.toStdString();
    EXPECT_EQ(r.numero, 1);
    EXPECT_EQ(local("SELECT Codigo FROM venda"), "000487");
    EXPECT_NE(identidade(), gravada);
    // Looked at again: nothing of a recorded sale is left, and a table's bill never has any.
    EXPECT_EQ(vendas::retiraVendaRegistrada(avulsa().aberta).numero, 0);
    EXPECT_EQ(vendas::retiraVendaRegistrada({g::CaminhoBanco, "007"}).numero, 0);
    EXPECT_EQ(local("SELECT Codigo FROM venda"), "000487");
}

} // namespace
