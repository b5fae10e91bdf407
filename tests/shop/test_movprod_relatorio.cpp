// The period sales and entries report builder: the journal of a range of days summed per code
// and kind into this workstation's RelVendas, with the four totals to the cent.
#include "catalogue/apoio_movprod.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "shop/RelatorioPeriodo.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>

namespace {

const QDate D1(2026, 3, 1), D15(2026, 3, 15), D20(2026, 3, 20), D31(2026, 3, 31);
const periodo::Periodo Marco{D1, D31};

struct Relatorio : ::testing::Test {
    teste::Instalacao inst;
    QStringList relVendas()
    {
        return teste::linhasTexto(inst.bancoLocal(),
                                  "SELECT Codigo, Produto, printf('%.4f', Qde), printf('%.2f', Valor), Tipo FROM RelVendas"
                                  " ORDER BY Tipo DESC, Codigo");
    }
    // A month of the shop: sales with a discount and weighed goods, entries, a manual decrease and
    // increase, and rows just outside the period.
    void mes()
    {
        using namespace teste;
        grava({
            // Written first but sold later: the description comes from the lowest sale number.
            vendido(2, D15, "10", "ARROZ TIPO 1", 1, "5,00", "3,00", "4,50", 10),
            vendido(1, D1, "10", "ARROZ", 2, "5,00", "3,00", "10,00"),
            vendido(2, D15, "30", "QUEIJO", 0.125, "40,00", "30,00", "5,00"),
            vendido(3, D31, "30", "QUEIJO", 0.25, "40,00", "30,00", "10,00"),
            estoque(QDate(2026, 3, 5), "10", "ARROZ", 10, "5,00", "3,00", "Entrada"),
            estoque(D20, "20", "CAFE", -1, "8,00", "6,00"),
            estoque(D20, "20", "CAFE", 4, "8,00", "6,00"),
            vendido(4, QDate(2026, 2, 28), "10", "ARROZ", 100, "5,00", "3,00", "500,00"),
            vendido(5, QDate(2026, 4, 1), "10", "ARROZ", 100, "5,00", "3,00", "500,00"),
            estoque(QDate(2026, 4, 1), "20", "CAFE", 7, "8,00", "6,00"),
        });
    }
};

TEST_F(Relatorio, SomaOPeriodoPorCodigoETipoComOsTotaisAoCentavo)
{
    mes();
    std::vector<std::pair<int, int>> passos;
    const periodo::Resultado r = periodo::monta(Marco, [&](int i, int n) { passos.emplace_back(i, n); });
    ASSERT_TRUE(r.ok) << r.erro.descricao.toStdString();
    EXPECT_EQ(relVendas(), (QStringList{"000010 | ARROZ | 3.0000 | 14.50 | Saida", "000020 | CAFE | -1.0000 | -8.00 | Saida",
                                        "000030 | QUEIJO | 0.3750 | 15.00 | Saida", "000010 | ARROZ | 10.0000 | 50.00 | Entrada",
                                        "000020 | CAFE | 4.0000 | 32.00 | Entrada"}));
    // Cost 2x3 + 1x3 + 0,125x30 + 0,25x30 - 1x6; value after discounts; entries 10x3 + 4x6.
    EXPECT_EQ(br::formata00(r.totais.custo), "14,25");
    EXPECT_EQ(br::formata00(r.totais.venda), "21,50");
    EXPECT_EQ(br::formata00(r.totais.lucro), "7,25");
    EXPECT_EQ(br::formata00(r.totais.custoEntrada), "54,00");
    // Summing the period's 7 rows, then replacing what the table held (nothing yet).
    EXPECT_EQ(passos, (std::vector<std::pair<int, int>>{{0, 7}, {7, 7}, {0, 0}, {0, 0}}));
    EXPECT_EQ(periodo::contador(3, 10), "Contando.: 3->10");
    // Goods out first, each group in the order of its first row (the manual decrease has number 0).
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT Codigo || ' ' || Tipo FROM RelVendas ORDER BY rowid"),
              (QStringList{"000020 Saida", "000010 Saida", "000030 Saida", "000010 Entrada", "000020 Entrada"}));

    // A second build replaces the first one's rows.
    passos.clear();
    const periodo::Resultado abril = periodo::monta({QDate(2026, 4, 1), QDate(2026, 4, 30)},
                                                    [&](int i, int n) { passos.emplace_back(i, n); });
    ASSERT_TRUE(abril.ok);
    EXPECT_EQ(relVendas(), (QStringList{"000010 | ARROZ | 100.0000 | 500.00 | Saida", "000020 | CAFE | 7.0000 | 56.00 | Entrada"}));
    EXPECT_EQ(passos, (std::vector<std::pair<int, int>>{{0, 2}, {2, 2}, {0, 5}, {5, 5}}));
    EXPECT_EQ(br::formata00(abril.totais.custoEntrada), "42,00");
}

TEST_F(Relatorio, PeriodoSemLinhasOuInvertidoDeixaTudoZerado)
{
    mes();
    ASSERT_TRUE(periodo::monta(Marco).ok);
    for (const periodo::Periodo& p : {periodo::Periodo{QDate(2026, 5, 1), QDate(2026, 5, 31)}, periodo::Periodo{D31, D1}}) {
        const periodo::Resultado r = periodo::monta(p);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(relVendas().isEmpty());
        for (Currency c : {r.totais.custo, r.totais.venda, r.totais.lucro, r.totais.custoEntrada})
            EXPECT_EQ(br::formata00(c), "0,00");
    }
}

TEST_F(Relatorio, CadaLinhaLevadaAoCentavoELucroNegativo)
{
    using namespace teste;
    grava({
        // 3 x 1,235 = 3,705 -> 3,71; 0,5 x 0,3333 = 0,16665 -> 0,1667 -> 0,17.
        vendido(1, D15, "40", "PREGO", 3, "1,00", "1,235", "3,00"),
        vendido(1, D15, "41", "PARAFUSO", 0.5, "0,10", "0,3333", "0,05"),
    });
    // A sale with a cost the journal left empty adds nothing to the cost.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, DT_BASE, Produto, Codigo, Quantid, Valor, Tipo, TP_VENDA)"
                                    " VALUES (2, '2026-03-15', 'SEM CUSTO', '000042', 1, 2, 'Saida', 'A Vista')");
    const periodo::Resultado r = periodo::monta(Marco);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(br::formata00(r.totais.custo), "3,88");
    EXPECT_EQ(br::formata00(r.totais.venda), "5,05");
    EXPECT_EQ(br::formata00(r.totais.lucro), "1,17");
    grava({vendido(3, D20, "43", "PERDA", 1, "1,00", "9,00", "1,00")});
    const periodo::Resultado p = periodo::monta(Marco);
    EXPECT_EQ(br::formata00(p.totais.lucro), "-6,83");
}

TEST_F(Relatorio, VendaComDescontoContaOQueOClientePagou)
{
    using namespace teste;
    grava({
        // Two lines less 10%, kept with four decimals: the sale was paid 41,30 (41,301), not
        // 19,66 + 21,65.
        vendido(1, D15, "50", "PICANHA", 0.9, "21,84", "14,00", "19,656", 10),
        vendido(1, D15, "51", "QUEIJO", 0.9, "24,05", "15,00", "21,645", 10),
        vendido(2, D20, "51", "QUEIJO", 0.1, "24,05", "15,00", "2,004", 16.67),
        // A row of no sale goes to the cent on its own.
        estoque(D20, "20", "CAFE", -1, "8,00", "6,00"),
    });
    const periodo::Resultado r = periodo::monta(Marco);
    ASSERT_TRUE(r.ok) << r.erro.descricao.toStdString();
    EXPECT_EQ(br::formata00(r.totais.venda), "35,30");   // 41,30 + 2,00 - 8,00
    EXPECT_EQ(br::formata00(r.totais.custo), "21,60");   // 0,9 x 14 + 1 x 15 - 6
    EXPECT_EQ(br::formata00(r.totais.lucro), "13,70");
}

TEST_F(Relatorio, CodigosDeTextoAgrupamSemDiferencaDeCaixaEOutrosTiposFicamFora)
{
    using namespace teste;
    grava({
        vendido(1, D15, "ab-1", "PECA", 1, "1,00", "0,50", "1,00"),
        vendido(2, D15, "AB-1", "PECA NOVA", 2, "1,00", "0,50", "2,00"),
        vendido(3, D15, "000123", "SEM ZEROS", 1, "1,00", "0,50", "1,00"),
    });
    // A kind written in another case still counts; a kind that is neither is no movement.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, DT_BASE, Produto, Codigo, Quantid, Valor, PC, Tipo, TP_VENDA)"
                                    " VALUES (4, '2026-03-15', 'SAIDA MAIUSCULA', '000123', 4, 4, 0.5, 'SAIDA', 'A Vista'),"
                                    " (5, '2026-03-15', 'OUTRO', '000123', 8, 8, 0.5, 'Troca', 'A Vista')");
    const periodo::Resultado r = periodo::monta(Marco);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(relVendas(), (QStringList{"000123 | SEM ZEROS | 5.0000 | 5.00 | Saida", "ab-1 | PECA | 3.0000 | 3.00 | Saida"}));
    EXPECT_EQ(br::formata00(r.totais.venda), "8,00");
    EXPECT_EQ(br::formata00(r.totais.custo), "4,00");
}

TEST_F(Relatorio, AcentosCamposVaziosETextoEmCamposDeNumeroSomamComoOBancoLe)
{
    using namespace teste;
    grava({
        vendido(2, D15, QString::fromUtf8("maçã-1"), "MACA VERDE", 1, "1,00", "0,50", "1,00"),
        vendido(1, D15, QString::fromUtf8("MAÇÃ-1"), "MACA", 2, "1,00", "0,50", "2,00"),
    });
    // Older imports: empty texts where numbers belong, fields left empty, a kind in lower case.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, DT_BASE, Produto, Codigo, Quantid, Valor, PC, Tipo, TP_VENDA)"
                                    " VALUES (3, '2026-03-15', 'VAZIO', '000050', '', 3, '', 'Saida', 'A Vista'),"
                                    " (4, '2026-03-15', 'SEM NADA', '000051', NULL, NULL, NULL, 'Saida', 'A Vista'),"
                                    " (5, '2026-03-15', 'MINUSCULA', '000052', 2, 0, 1.5, 'entrada', 'A Vista'),"
                                    " (6, '2026-03-15', 'MINUSCULA 2', '000052', 1, 0, 1.5, 'Entrada', 'A Vista')");
    const periodo::Resultado r = periodo::monta(Marco);
    ASSERT_TRUE(r.ok) << r.erro.descricao.toStdString();
    EXPECT_EQ(relVendas(), (QStringList{"000050 | VAZIO | 0.0000 | 3.00 | Saida", "000051 | SEM NADA | 0.0000 | 0.00 | Saida",
                                        QString::fromUtf8("MAÇÃ-1 | MACA | 3.0000 | 3.00 | Saida"),
                                        "000052 | MINUSCULA | 3.0000 | 0.00 | entrada"}));
    // A group whose rows all left a field empty keeps it empty.
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT Codigo || ' ' || typeof(Qde) || ' ' || typeof(Valor) FROM RelVendas"
                                                     " WHERE Codigo IN ('000050', '000051') ORDER BY Codigo"),
              (QStringList{"000050 real integer", "000051 null null"}));
    EXPECT_EQ(br::formata00(r.totais.venda), "6,00");
    EXPECT_EQ(br::formata00(r.totais.custo), "1,50");
    EXPECT_EQ(br::formata00(r.totais.custoEntrada), "4,50");
}

TEST_F(Relatorio, DinheiroGuardadoComoTextoSomaComoOCursorLe)
{
    // Older imports left money as text: read as every other reader of money reads it; what is
    // no number adds nothing, and a value at a decimal half goes away from zero.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, DT_BASE, Produto, Codigo, Quantid, Valor, PC, Tipo, TP_VENDA)"
                                    " VALUES (1, '2026-03-15', 'VIRGULA', '000070', 1, '12,50', '0,50', 'Saida', 'A Vista'),"
                                    " (2, '2026-03-15', 'VIRGULA', '000070', 2, '1.234,56', '0,25', 'Saida', 'A Vista'),"
                                    " (3, '2026-03-15', 'LETRAS', '000071', 1, 'abc', 'x', 'Saida', 'A Vista'),"
                                    " (4, '2026-03-15', 'PONTO', '000072', 4, '2.50', 1.00495, 'Saida', 'A Vista')");
    const periodo::Resultado r = periodo::monta(Marco);
    ASSERT_TRUE(r.ok) << r.erro.descricao.toStdString();
    EXPECT_EQ(relVendas(), (QStringList{"000070 | VIRGULA | 3.0000 | 1247.06 | Saida", "000071 | LETRAS | 1.0000 | 0.00 | Saida",
                                        "000072 | PONTO | 4.0000 | 2.50 | Saida"}));
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT typeof(Valor) FROM RelVendas WHERE Codigo = '000071'"),
              QStringList{"null"});
    // Cost 1 x 0,50 + 2 x 0,25 + 4 x 1,0050 (1,00495 to four decimals, then to the cent).
    EXPECT_EQ(br::formata00(r.totais.custo), "5,02");
    EXPECT_EQ(br::formata00(r.totais.venda), "1249,56");
}

TEST_F(Relatorio, DinheiroForaDaFaixaNaoDeixaSomarORelatorio)
{
    mes();
    ASSERT_TRUE(periodo::monta(Marco).ok);
    const QStringList antes = relVendas();
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, DT_BASE, Produto, Codigo, Quantid, Valor, PC, Tipo, TP_VENDA)"
                                    " VALUES (9, '2026-03-15', 'ENORME', '000080', 1, 1e300, 1, 'Saida', 'A Vista')");
    const periodo::Resultado r = periodo::monta(Marco);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro.numero, ErroConversao);
    EXPECT_EQ(relVendas(), antes);
}

TEST_F(Relatorio, VendaDeNumeroFracionarioNaoSaiDoRelatorio)
{
    // A sale number an older import left fractional still is a sale of the period.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, DT_BASE, Produto, Codigo, Quantid, Valor, PC, Tipo, TP_VENDA)"
                                    " VALUES (2.5, '2026-03-15', 'MEIA', '000060', 1, 7, 2, 'Saida', 'A Vista'),"
                                    " (3, '2026-03-16', 'INTEIRA', '000060', 1, 5, 2, 'Saida', 'A Vista')");
    const periodo::Resultado r = periodo::monta(Marco);
    ASSERT_TRUE(r.ok) << r.erro.descricao.toStdString();
    EXPECT_EQ(relVendas(), (QStringList{"000060 | MEIA | 2.0000 | 12.00 | Saida"}));
    EXPECT_EQ(br::formata00(r.totais.venda), "12,00");
    EXPECT_EQ(br::formata00(r.totais.custo), "4,00");
}

TEST_F(Relatorio, TabelaAntigaDeInteirosERecriadaEAusenteECriada)
{
    mes();
    inst.sql(inst.bancoLocal(), "DROP TABLE local.RelVendas");
    inst.sql(inst.bancoLocal(), "CREATE TABLE RelVendas (NumVenda long, Codigo text (20), Qde Long, Valor Currency,"
                                " Produto text (50) ,Tipo Text (15))");
    inst.sql(inst.bancoLocal(), "INSERT INTO local.RelVendas (Codigo, Qde, Tipo) VALUES ('000099', 1, 'Saida')");
    ASSERT_TRUE(periodo::monta(Marco).ok);
    EXPECT_EQ(teste::valor(inst.bancoLocal(), "SELECT type FROM pragma_table_info('RelVendas') WHERE name = 'Qde'").toString(),
              "REAL");
    EXPECT_EQ(relVendas().size(), 5);
    EXPECT_TRUE(relVendas().contains("000030 | QUEIJO | 0.3750 | 15.00 | Saida"));

    inst.sql(inst.bancoLocal(), "DROP TABLE local.RelVendas");
    ASSERT_TRUE(periodo::monta(Marco).ok);
    EXPECT_EQ(relVendas().size(), 5);
    // Nothing of the report is ever written to the shared file.
    EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "RelVendas").isEmpty());
}

TEST_F(Relatorio, FalhaAoGravarDeixaOsDadosAnteriores)
{
    mes();
    ASSERT_TRUE(periodo::monta(Marco).ok);
    const QStringList antes = relVendas();
    for (int escrita : {1, 2, 3}) {
        SCOPED_TRACE(escrita);
        teste::DiscoCheio cheio(escrita);
        const periodo::Resultado r = periodo::monta({QDate(2026, 4, 1), QDate(2026, 4, 30)});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.erro);
    }
    EXPECT_EQ(relVendas(), antes);
}

TEST(PeriodoDe, DuasDatasReais)
{
    EXPECT_TRUE(periodo::periodoDe("01/03/2026", "31/03/2026"));
    for (const auto& [a, b] : std::vector<std::pair<QString, QString>>{
             {"31/02/2026", "01/03/2026"}, {"01/03/2026", "  /  /    "}, {"", "01/03/2026"}, {"00/00/0000", "01/01/2026"}})
        EXPECT_FALSE(periodo::periodoDe(a, b)) << a.toStdString() << " " << b.toStdString();
    EXPECT_EQ(periodo::titulo("01/03/2026", "31/03/2026"),
              QString::fromUtf8("Relatório de Vendas no Período de.: 01/03/2026 à 31/03/2026"));
}

} // namespace
