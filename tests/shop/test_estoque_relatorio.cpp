// The stock report: the product lines, the four totals over stock above zero (each step rounded
// as the text formats round, exactly over a large catalogue), the filters and the two bodies.
#include "support/Dados.h"
#include "support/Harness.h"
#include "shop/RelatorioEstoque.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>
#include <ostream>

// Failures show the lines as text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using estoque::Filtro;

std::optional<Currency> m(const char* t) { return Currency::fromText(QString::fromUtf8(t)); }

TEST(EstoqueTotais, CadaPassoArredondadoComoOsFormatos)
{
    estoque::Totais t;
    // 1,5 units at 1,99 add 2,99 (2,985 rounded); the cost 1,5 x 0,33 = 0,495 adds 0,50.
    t.soma(1.5, m("0,33"), m("1,99"));
    EXPECT_EQ(br::formata00(t.venda()), "2,99");
    EXPECT_EQ(br::formata00(t.custo()), "0,50");
    // The quantity to three decimals at each step, shown with two.
    estoque::Totais q;
    for (double v : {0.5, 0.25, 0.125}) q.soma(v, std::nullopt, std::nullopt);
    EXPECT_EQ(q.quantidade().raw(), 8750);
    EXPECT_EQ(br::formata00(q.quantidade()), "0,88");
    // Zero, negative and empty stock add nothing; an empty price adds nothing to its total only.
    estoque::Totais z;
    z.soma(0.0, m("1"), m("2"));
    z.soma(-3.0, m("1"), m("2"));
    z.soma(std::nullopt, m("1"), m("2"));
    EXPECT_EQ(z.quantidade(), Currency());
    EXPECT_EQ(z.venda(), Currency());
    z.soma(2.0, std::nullopt, m("3"));
    EXPECT_EQ(z.custo(), Currency());
    EXPECT_EQ(br::formata00(z.venda()), "6,00");
    EXPECT_EQ(br::formata00(z.lucro()), "6,00");
    // The cost above the sale value: a negative profit.
    estoque::Totais n;
    n.soma(1.0, m("5"), m("3"));
    EXPECT_EQ(br::formata00(n.lucro()), "-2,00");
}

// A million units of 0,001 and prices far beyond what single precision keeps: no unit lost.
TEST(EstoqueTotais, PrecisaoSobreUmGrandeCatalogo)
{
    estoque::Totais t;
    const auto cm = m("0,01"), pv = m("99999,99");
    for (int i = 0; i < 1'000'000; ++i) t.soma(i % 2 ? 0.001 : 12345.678, cm, pv);
    EXPECT_EQ(br::formata00(t.quantidade()), "6172839500,00");
    EXPECT_TRUE(t.cabem());
    estoque::Totais grande;
    grande.soma(1e9, m("922337203"), std::nullopt);
    EXPECT_FALSE(grande.cabem());
}

TEST(EstoqueLinhas, ProdutoTitulosETotais)
{
    EXPECT_EQ(estoque::cabecalho(),
              (QStringList{QString(14, u' ') + "Relatorio de estoque", QString(48, u'-'),
                           "Descricao                           Qde     Unit"}));
    EXPECT_EQ(estoque::cabecalho().at(2).size(), 48);
    const struct { const char* produto; std::optional<double> qe; std::optional<Currency> pv; const char* linha; } casos[] = {
        {"ARROZ", 12.0, m("3,5"), "ARROZ                              12,00    3,50"},
        {"FEIJAO", -3.0, m("10"), "FEIJAO                             -3,00   10,00"},
        {"DESCRICAO COM MAIS DE TRINTA E TRES LETRAS", 1.0, m("1"), "DESCRICAO COM MAIS DE TRINTA E TR   1,00    1,00"},
        {"SEM PRECO", 2.0, std::nullopt, "SEM PRECO                           2,00        "},
        // Wider numbers keep every digit and the sign; the description gives up the room.
        {"CAIXA GRANDE", 1000.0, m("10000"), "CAIXA GRANDE                    1000,00 10000,00"},
        {"DEVOLVIDO", -150.0, m("1"), "DEVOLVIDO                        -150,00    1,00"},
    };
    for (const auto& c : casos) {
        const QString l = estoque::linhaProduto(QString::fromUtf8(c.produto), c.qe, c.pv);
        EXPECT_EQ(l, QString::fromUtf8(c.linha));
        EXPECT_EQ(l.size(), 48) << c.linha;
    }
    estoque::Totais t;
    t.soma(2.0, m("1,5"), m("3"));
    const QStringList com = estoque::rodape(t, true);
    EXPECT_EQ(com, (QStringList{QString(48, u'-'), "    Total em qde Produtos.:         2,00",
                                "    Total em Prc Custo....:         3,00", "    Total em Prc Venda....:         6,00",
                                "    Total em Lucro........:         3,00", QString(48, u'-')}));
    EXPECT_EQ(estoque::rodape(t, false), (QStringList{com[0], com[1], com[2], com[3], com[5]}));
    estoque::Totais enorme;
    enorme.soma(1.0, std::nullopt, m("123456789012,34"));
    EXPECT_EQ(estoque::rodape(enorme, true).at(3), " Total em Prc Venda....: 123456789012,34");
}

struct RelatorioEstoque : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        // Written out of order; a text quantity as an import leaves it.
        teste::insere(inst, {"1", "FEIJAO", 10.0, 6.0, 0.0});
        teste::insere(inst, {"2", "ARROZ", 1.99, 1.0, 1.5});
        teste::insere(inst, {"3", "CAFE", 8.0, 5.0, -2.0});
        teste::insere(inst, {"4", "ACUCAR", QVariant(), 2.0, 3.0});
        teste::insere(inst, {"5", "BOLACHA", 2.5, 1.0, QStringLiteral("4,5")});
    }
    QStringList produtos(const estoque::Relatorio& r)
    {
        QStringList l;
        for (int i = 0; i < r.produtos(); ++i) l << r.linha(i).section(u' ', 0, 0);
        return l;
    }
};

TEST_F(RelatorioEstoque, FiltrosPorSinalDoEstoqueEmOrdemDeDescricao)
{
    EXPECT_EQ(estoque::nomesDosFiltros(),
              (QStringList{"Produtos com estoque igual a zero", "Produtos com estoque menor que zero",
                           "Produtos com estoque maior que zero", "Produtos com estoque diferente de zero", "Todos os Produtos"}));
    const struct { Filtro f; QStringList nomes; } casos[] = {
        {Filtro::Todos, {"ACUCAR", "ARROZ", "BOLACHA", "CAFE", "FEIJAO"}},
        {Filtro::IgualAZero, {"FEIJAO"}},
        {Filtro::MenorQueZero, {"CAFE"}},
        {Filtro::MaiorQueZero, {"ACUCAR", "ARROZ", "BOLACHA"}},
        {Filtro::DiferenteDeZero, {"ACUCAR", "ARROZ", "BOLACHA", "CAFE"}},
    };
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET QE = 4.5 WHERE Codigo = '5'");
    for (const auto& c : casos) {
        estoque::Relatorio r;
        Erro e;
        ASSERT_TRUE(estoque::le(c.f, {}, &r, &e)) << e.descricao.toStdString();
        EXPECT_EQ(produtos(r), c.nomes) << int(c.f);
    }
}

TEST_F(RelatorioEstoque, TotaisSoDoEstoqueAcimaDeZeroEOsDoisCorpos)
{
    std::vector<std::pair<int, int>> passos;
    estoque::Relatorio r;
    ASSERT_TRUE(estoque::le(Filtro::Todos, [&](int f, int n) { passos.emplace_back(f, n); }, &r));
    // ARROZ 1,5 x 1,99 = 2,99; ACUCAR 3 units without price; BOLACHA 4,5 (text) x 2,5 = 11,25.
    EXPECT_EQ(br::formata00(r.totais().quantidade()), "9,00");
    EXPECT_EQ(br::formata00(r.totais().venda()), "14,24");
    EXPECT_EQ(br::formata00(r.totais().custo()), "12,00");
    EXPECT_EQ(r.linha(0), "ACUCAR                              3,00        ");
    EXPECT_EQ(r.linha(2), "BOLACHA                             4,50    2,50");
    ASSERT_FALSE(passos.empty());
    EXPECT_EQ(passos.front(), std::make_pair(0, 5));
    EXPECT_EQ(passos.back(), std::make_pair(5, 5));

    const estoque::Relatorio::Corpos c = r.corpos();
    EXPECT_EQ(c.impressora.size(), 3 + 5 + 6);
    EXPECT_EQ(c.impressora.mid(0, 3), estoque::cabecalho());
    EXPECT_EQ(c.impressora.at(12), "    Total em Lucro........:         2,24");
    QStringList semLucro = c.impressora;
    semLucro.removeAt(12);
    EXPECT_EQ(c.porta, semLucro);

    // Nothing kept: the heading, the rules and totals of zero.
    estoque::Relatorio vazio;
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos");
    ASSERT_TRUE(estoque::le(Filtro::Todos, {}, &vazio));
    EXPECT_EQ(vazio.corpos().impressora.size(), 3 + 6);
    EXPECT_EQ(vazio.corpos().impressora.at(4), "    Total em qde Produtos.:         0,00");
}

TEST_F(RelatorioEstoque, CatalogoIlegivelDizPorque)
{
    inst.sql(inst.bancoPrincipal(), "DROP TABLE CadProdutos");
    estoque::Relatorio r;
    Erro e;
    EXPECT_FALSE(estoque::le(Filtro::Todos, {}, &r, &e));
    EXPECT_TRUE(e);
    EXPECT_EQ(r.produtos(), 0);
}

} // namespace
