// The cash totals and the period report over the same day, as their users read them: the sales
// value of the report is what the cash book took from the customers, to the cent, with discounted
// lines of four decimals and weighed goods; the entries count at their cost.
#include "apoio_caixa.h"
#include "support/RestauraLoja.h"
#include "support/VendaEmDinheiro.h"
#include "cash/FrmMovCaixa.h"
#include "catalogue/FrmMovProd.h"
#include "platform/Relogio.h"
#include "shop/Entrada.h"
#include "shop/Fechamento.h"
#include "shop/Itens.h"
#include "shop/VendaAberta.h"

#include <QLabel>
#include <map>
#include <string>

namespace {

const QDateTime Dia(QDate(2026, 3, 10), QTime(8, 0));

struct Produto {
    const char* codigo;
    const char* nome;
    const char* pv;   // a unit's or a kilo's price
    const char* cm;
    bool pesado;
};
const Produto kProdutos[] = {
    {"101", "PICANHA KG", "21,84", "14,20", true}, {"102", "QUEIJO MINAS KG", "24,05", "15,10", true},
    {"103", "ARROZ 5KG", "5,49", "2,80", false},   {"104", "CAFE 500G", "12,45", "8,35", false},
    {"105", "BANANA KG", "3,29", "1,40", true},    {"106", "DETERGENTE", "2,15", "1,05", false},
};
// The discounts the cashier gives, in percent: 10% of a price of an odd five cents leaves half a
// cent (12,45 less 10% is 11,205).
const double kDescontos[] = {0, 10, 0, 7.5, 10, 3.333, 12.5, 0, 10};

struct TotaisERelatorio : apoio::BaseCaixa {
    teste::Relogio relogio{Dia};
    const vendas::VendaAberta aberta{QString::fromLatin1(banco::CaminhoLocal), QStringLiteral("venda")};
    Currency cobrado;   // what the customers paid, sale by sale
    int linhas = 0;

    void SetUp() override
    {
        BaseCaixa::SetUp();
        for (const Produto& p : kProdutos)
            teste::insere(inst, teste::Produto{p.codigo, p.nome, Currency::fromText(p.pv).toDouble(),
                                               Currency::fromText(p.cm).toDouble(), 1000});
    }
    // An item added as the sales screen adds it: the catalogue's price, the quantity to the gram.
    void inclui(const Produto& p, double qde)
    {
        QVector<vendas::LinhaAberta> abertas;
        ASSERT_TRUE(vendas::leVendaAberta(aberta, &abertas));
        const std::optional<cupom::Item> item = vendas::itemDaVenda(p.codigo, p.nome, Currency::fromText(p.pv),
                                                                    Currency::fromText(p.cm), qde, "FF",
                                                                    *vendas::totalDe(vendas::itensDe(abertas)));
        ASSERT_TRUE(item);
        Erro e;
        ASSERT_GT(vendas::incluiNaVenda(aberta, *item, &e), 0) << e.descricao.toStdString();
        ++linhas;
    }
    // The open sale closed at what the screen shows and the cashier takes: its rows' sum to the cent.
    void fecha(const QDateTime& quando, bool cartao = false)
    {
        QVector<vendas::LinhaAberta> abertas;
        ASSERT_TRUE(vendas::leVendaAberta(aberta, &abertas));
        const Currency valor = vendas::totalDe(vendas::itensDe(abertas))->arredondado(2);
        vendas::Venda venda = teste::vendaEmDinheiro(aberta, valor, quando);
        if (cartao) {
            venda.tipo = QString::fromUtf8("Venda A Prazo Cartão");
            venda.tipVenda = QStringLiteral("A Prazo");
            venda.tipPagam = QString::fromUtf8("Cartão");
        }
        const vendas::Registro r = vendas::registraVenda(venda);
        ASSERT_TRUE(r) << r.erro.descricao.toStdString();
        cobrado += valor;
    }
    // A day of sales: weighed goods and units, a discount on some sales, cash and card.
    void vendeODia(int nVendas)
    {
        unsigned semente = 12345;
        auto sorteio = [&](unsigned n) {
            semente = semente * 1103515245u + 12345u;
            return (semente >> 16) % n;
        };
        for (int v = 0; v < nVendas; ++v) {
            const int itens = 1 + int(sorteio(9));
            for (int i = 0; i < itens; ++i) {
                const Produto& p = kProdutos[sorteio(std::size(kProdutos))];
                inclui(p, p.pesado ? (100 + sorteio(1900)) / 1000.0 : 1 + sorteio(4));
            }
            if (const double d = kDescontos[v % std::size(kDescontos)]; d > 0) {
                Erro e;
                ASSERT_TRUE(vendas::descontaVenda(aberta, d, &e)) << e.descricao.toStdString();
            }
            fecha(Dia.addSecs(60 * v), v % 3 == 1);
        }
    }
    // The totals window of today, every operator, as the cash book's Fechar gives it.
    std::map<std::string, std::string> totaisDoCaixa()
    {
        std::map<std::string, std::string> r;
        caixa::FrmMovCaixa livro;
        livro.show();
        teste::clica(&livro, "Fechar");
        teste::Modais modais;
        modais.quando("frmTotCaixa", teste::eFecha([&](QWidget* w) {
            for (const char* n : {"VendaTot", "Venda"})
                r[n] = teste::filho<QLabel>(w, n)->text().trimmed().toStdString();
            teste::clica(w, "Sair");
        }));
        teste::clica(livro.findChild<QWidget*>("FrameTot"), "TotOk");
        EXPECT_EQ(modais.abertas(), QStringList{"frmTotCaixa"});
        return r;
    }
    // The period report of today, as the journal window's OK gives it.
    std::map<std::string, std::string> relatorio()
    {
        std::map<std::string, std::string> r;
        catalogo::FrmMovProd diario;
        diario.show();
        teste::clica(&diario, "Relatorio");
        teste::Modais modais;
        modais.quando("frmRelatVendas", teste::eFecha([&](QWidget* w) {
            for (const char* n : {"Custo", "Venda", "CustoEntrada"}) r[n] = teste::filho<QLabel>(w, n)->text().toStdString();
            teste::clica(w, "Sair");
        }));
        teste::clica(&diario, "RelOk");
        EXPECT_EQ(modais.abertas(), QStringList{"frmRelatVendas"});
        return r;
    }
    teste::RestauraLoja restaura;   // last: put back first, as a TearDown
};

TEST_F(TotaisERelatorio, VendasDoRelatorioSaoAsDoCaixaAoCentavo)
{
    vendeODia(60);
    ASSERT_GE(linhas, 250);
    const std::string pago = br::formata00(cobrado).toStdString();
    std::map<std::string, std::string> caixa = totaisDoCaixa();
    EXPECT_EQ(caixa["VendaTot"], pago);
    EXPECT_EQ(caixa["Venda"], pago) << "the sold items' value on the totals' printout";
    std::map<std::string, std::string> rel = relatorio();
    EXPECT_EQ(rel["Venda"], pago);
}

TEST_F(TotaisERelatorio, EntradaContaPeloCustoNovoENaoPeloPreco)
{
    // Sold at the old cost, then 12 received at a cost of 3,10 to sell at 5,99.
    inclui(kProdutos[2], 2);
    fecha(Dia);
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO EntraProd (codigo, descricao, custo, Venda, Margem, Qde, validade) "
             "VALUES ('103', 'ARROZ 5KG', 3.10, 5.99, 93.23, 12, '2027-01-31')");
    const entrada::Resultado e = entrada::lanca(entrada::linhasPendentes(), Dia.addSecs(3600));
    ASSERT_TRUE(e.ok) << e.mensagem.toStdString();
    std::map<std::string, std::string> rel = relatorio();
    EXPECT_EQ(rel["CustoEntrada"], "37,20");   // 12 x 3,10, not 12 x 5,99
    EXPECT_EQ(rel["Custo"], "5,60");           // 2 x 2,80, the cost the sale was made at
    EXPECT_EQ(rel["Venda"], "10,98");
}

} // namespace
