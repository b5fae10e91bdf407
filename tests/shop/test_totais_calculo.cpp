// The cash totals computation: rows in, totals out, in Currency to the cent; the bound
// selections of a period read in one pass.
#include "cash/apoio_totais.h"
#include "support/Dados.h"
#include "shop/TotaisCaixa.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>

namespace {

using caixa::LinhaCaixa;
using caixa::Totais;

Currency m(const char* t) { return Currency::fromText(QString::fromUtf8(t)); }
// Two decimals with a comma. Comparing through this text hides digits below the cent; tests about
// rounding compare the Currency itself.
QString txt(Currency c) { return br::formata00(c); }

// A null valor leaves the amount absent, which stands for a value that could not be read, not for
// zero. Kind and document are decoded as UTF-8 because kinds such as "Venda A Prazo Cartão" are
// matched with their accents.
LinhaCaixa linha(const char* tipo, const char* valor, const char* operador = "01", QDate data = QDate(2026, 12, 10),
                 const char* doc = "")
{
    LinhaCaixa l;
    l.tipo = QString::fromUtf8(tipo);
    if (valor) l.valor = m(valor);
    l.operador = QString::fromLatin1(operador);
    l.data = data;
    l.documento = QString::fromUtf8(doc);
    return l;
}

TEST(TotaisCaixa, ExemploDoCaixa)
{
    // Sales add up to 10 + 5 + 7 = 22,00, while the cash balance takes the money that moved: 10 +
    // 4 - 3 - 2 = 9,00. Payments arrive already negative, so they are added, not subtracted.
    const std::vector<LinhaCaixa> rows = {
        linha("Venda A Vista Dinheiro", "10,00"), linha("Venda A Prazo Cartão", "5,00"),
        linha("Venda A Prazo Crediário", "7,00"), linha("Recebimento de vendas a prazo", "4,00"),
        linha("Outros Pagamentos", "-3,00", "01", QDate(2026, 12, 10), "LUZ"),
        linha("Pagamento de duplicatas", "-2,00")};
    // Operator 0 means all operators.
    const Totais t = caixa::totaliza(rows, 0, QDate(2026, 12, 10));
    EXPECT_EQ(txt(t.vendaTot), "22,00");
    EXPECT_EQ(txt(t.saldo), "9,00");
    EXPECT_EQ(txt(t.vendaDin), "10,00");
    EXPECT_EQ(txt(t.vendaCartao), "5,00");
    EXPECT_EQ(txt(t.recebePrazo), "4,00");
    EXPECT_EQ(txt(t.pagDiversos), "-3,00");
    EXPECT_EQ(txt(t.pagDuplicatas), "-2,00");
    EXPECT_EQ(t.vendasDinheiro, 1);
    EXPECT_EQ(t.vendasCartao, 1);
    EXPECT_EQ(t.recebimentosPrazo, 1);
    // The payment of duplicatas has a total but no counter, so it does not raise saidas; it still
    // counts among the six operations.
    EXPECT_EQ(t.saidas, 1);
    EXPECT_EQ(t.vendasCheque + t.vendasPromissoria + t.outrosRecebimentos, 0);
    EXPECT_EQ(t.operacoes, 6);
    // The detail list takes the row of "Outros Pagamentos"; the duplicatas payment is not listed.
    ASSERT_EQ(t.pagamentos.size(), 1);
    EXPECT_EQ(t.pagamentos[0].documento, "LUZ");
    EXPECT_TRUE(t.recebimentos.isEmpty());
    EXPECT_FALSE(t.estouro);
}

TEST(TotaisCaixa, CadaTipoVaiParaOSeuTotalEContador)
{
    // Pointers to members let each row name the total and the counter it expects, so one loop can
    // check all the fields against it.
    struct Caso {
        const char* tipo;
        Currency Totais::*total;   // nullptr: no labelled total
        int32_t Totais::*contador; // nullptr: not counted
        bool venda;                // part of the grand total of sales
        bool dinheiro;             // part of the cash balance
    };
    // A sale can join the grand total without a labelled total of its own, as Convênio, Cheque Pré
    // and Crediário do. Among sales, the one in "Dinheiro" is also part of the cash balance; a
    // cheque at sight is not.
    const Caso casos[] = {
        {"Venda A Vista Dinheiro", &Totais::vendaDin, &Totais::vendasDinheiro, true, true},
        {"Venda A vista Cheque A vista", &Totais::vendaCheque, &Totais::vendasCheque, true, false},
        {"Venda A Prazo Cartão", &Totais::vendaCartao, &Totais::vendasCartao, true, false},
        {"Venda A Prazo Promissoria", &Totais::vendaPrazo, &Totais::vendasPromissoria, true, false},
        {"Venda A Prazo Convênio", nullptr, nullptr, true, false},
        {"Venda A Prazo Cheque Pré", nullptr, nullptr, true, false},
        {"Venda A Prazo Crediário", nullptr, nullptr, true, false},
        {"Recebimento de vendas a prazo", &Totais::recebePrazo, &Totais::recebimentosPrazo, false, true},
        {"Outros Recebimentos", &Totais::recebeOutro, &Totais::outrosRecebimentos, false, true},
        {"Outros Pagamentos", &Totais::pagDiversos, &Totais::saidas, false, true},
        {"Pagamento de duplicatas", &Totais::pagDuplicatas, nullptr, false, true},
        // Other capitals, other kinds and none at all add to nothing.
        {"Venda A Vista Cheque A Vista", nullptr, nullptr, false, false},
        {"venda a vista dinheiro", nullptr, nullptr, false, false},
        {"Restante de Pagamento", nullptr, nullptr, false, false},
        {"", nullptr, nullptr, false, false},
    };
    // All labelled totals are checked for each kind, so an amount that lands in the wrong one, or
    // in two at once, is caught. A new labelled total needs an entry here to be covered.
    Currency Totais::*todos[] = {&Totais::vendaDin, &Totais::vendaCheque, &Totais::vendaCartao, &Totais::vendaPrazo,
                                 &Totais::recebePrazo, &Totais::recebeOutro, &Totais::pagDiversos, &Totais::pagDuplicatas};
    int32_t Totais::*contadores[] = {&Totais::vendasDinheiro, &Totais::vendasCheque, &Totais::vendasCartao,
                                     &Totais::vendasPromissoria, &Totais::outrosRecebimentos,
                                     &Totais::recebimentosPrazo, &Totais::saidas};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Two rows of different amounts tell adding from overwriting: 7,25 + 1,50 = 8,75, and the
        // counter must reach 2.
        const Totais t = caixa::totaliza({linha(c.tipo, "7,25"), linha(c.tipo, "1,50")}, 0, QDate(2026, 12, 10));
        // A null member pointer equals none of the listed ones, so for a kind without a labelled
        // total each field is expected to be zero.
        for (auto k : todos) EXPECT_EQ(t.*k, k == c.total ? m("8,75") : Currency());
        for (auto k : contadores) EXPECT_EQ(t.*k, k == c.contador ? 2 : 0);
        EXPECT_EQ(t.vendaTot, c.venda ? m("8,75") : Currency());
        EXPECT_EQ(t.saldo, c.dinheiro ? m("8,75") : Currency());
        // The number of operations is the number of rows, even for kinds that add to nothing.
        EXPECT_EQ(t.operacoes, 2);
    }
}

TEST(TotaisCaixa, SomasParciaisEmCentavosComoOTextoDoRotulo)
{
    // Three amounts of half a cent: each partial sum brought to cents (0,01; 0,02; 0,03), not
    // the exact sum 0,015 rounded once. The sales without a label keep their four decimals.
    const std::vector<LinhaCaixa> rows = {linha("Venda A Vista Dinheiro", "0,005"), linha("Venda A Vista Dinheiro", "0,005"),
                                          linha("Venda A Vista Dinheiro", "0,005"), linha("Venda A Prazo Convênio", "0,004"),
                                          linha("Venda A Prazo Convênio", "0,004")};
    // With operator 0 a null final date shuts no row out.
    const Totais t = caixa::totaliza(rows, 0, QDate());
    EXPECT_EQ(t.vendaDin, m("0,03"));
    EXPECT_EQ(t.outrasVendas, m("0,008"));
    EXPECT_EQ(t.vendaTot, m("0,04"));   // 0,03 + 0,008 to cents
    // Negative halves go away from zero, as the "0.00" text does.
    const Totais n = caixa::totaliza({linha("Outros Pagamentos", "-0,005"), linha("Outros Pagamentos", "-0,005")}, 0, {});
    EXPECT_EQ(n.pagDiversos, m("-0,02"));
    EXPECT_EQ(n.saldo, m("-0,02"));
}

TEST(TotaisCaixa, ValorIlegivelNaoSomaMasConta)
{
    // The first row has no amount: the total ignores it, yet the counter includes it, so count and
    // total can rest on different numbers of rows.
    const Totais t = caixa::totaliza({linha("Venda A Vista Dinheiro", nullptr), linha("Venda A Vista Dinheiro", "2,00")}, 0, {});
    EXPECT_EQ(t.vendaDin, m("2,00"));
    EXPECT_EQ(t.vendasDinheiro, 2);
}

// The operator number and the final date are tested together, and a row has to pass both. With
// operator 0 neither test applies.
TEST(TotaisCaixa, GuardaDoOperadorEDaDataFinal)
{
    const QDate fim(2026, 12, 10);
    // Amounts are powers of two, so a sum tells exactly which rows went in: 9 = 1 + 8 leaves out
    // operator 02, the day after the end and the unreadable "XX".
    const std::vector<LinhaCaixa> rows = {
        linha("Venda A Vista Dinheiro", "1,00", "01", fim), linha("Venda A Vista Dinheiro", "2,00", "02", fim),
        linha("Venda A Vista Dinheiro", "4,00", "01", fim.addDays(1)), linha("Venda A Vista Dinheiro", "8,00", "1", fim),
        linha("Venda A Vista Dinheiro", "16,00", "XX", fim)};
    const Totais um = caixa::totaliza(rows, 1, fim);
    EXPECT_EQ(um.vendaDin, m("9,00"));   // "01" and "1" read as the number 1
    EXPECT_EQ(um.vendasDinheiro, 2);
    // Rows turned away by the guard still count as operations.
    EXPECT_EQ(um.operacoes, 5);
    // The same end date is passed, but 31 = 1 + 2 + 4 + 8 + 16 shows that the row of the following
    // day is included too.
    const Totais todos = caixa::totaliza(rows, 0, fim);
    EXPECT_EQ(todos.vendaDin, m("31,00"));
    EXPECT_EQ(todos.vendasDinheiro, 5);
}

TEST(TotaisCaixa, SelecaoVaziaEZeroEmTudo)
{
    // An empty selection is a valid input and gives plain zeros.
    const Totais t = caixa::totaliza({}, 0, {});
    for (Currency c : {t.vendaDin, t.vendaCheque, t.vendaCartao, t.vendaPrazo, t.vendaTot, t.recebePrazo, t.recebeOutro,
                       t.pagDiversos, t.pagDuplicatas, t.saldo})
        EXPECT_EQ(c, Currency());
    EXPECT_EQ(t.operacoes, 0);
}

TEST(TotaisCaixa, EstouroFicaNoLimiteEAvisado)
{
    // Raw values are 64-bit ten-thousandths. One such amount fits, but adding two passes the
    // maximum.
    const Currency grande = Currency::fromRaw(INT64_MAX - 5);
    LinhaCaixa a = linha("Venda A Vista Dinheiro", nullptr);
    a.valor = grande;
    const Totais t = caixa::totaliza({a, a}, 0, {});
    EXPECT_TRUE(t.estouro);
    // A sum that wrapped around would be negative; a positive one together with the flag shows it
    // was held at the limit.
    EXPECT_GT(t.vendaDin, Currency());
}

TEST(VendidosCaixa, SoItensDeVendaEmCentavos)
{
    using caixa::LinhaProduto;
    // tpVenda is a QVariant so that a missing term (NULL) can be told from the text "0"; both keep
    // the row out of the sums.
    auto item = [](const char* tipo, QVariant tp, double pc, std::optional<double> q, double valor) {
        LinhaProduto l;
        l.tipo = QString::fromLatin1(tipo);
        l.tpVenda = tp;
        l.pc = Currency::fromDouble(pc);
        l.quantid = q;
        l.valor = Currency::fromDouble(valor);
        return l;
    };
    // Two rows count. The first costs 1,5 x 2 = 3,00 and sold for 5,00; the last adds 1,00 to the
    // sales but no cost. Hence 3,00, 6,00 and a profit of 3,00.
    const caixa::Vendidos v = caixa::somaVendidos({
        item("Saida", "A vista", 1.5, 2.0, 5.0),
        item("Saida", "0", 9, 1.0, 9),            // a manual stock exit
        item("Entrada", "0", 9, 1.0, 9),          // a stock entry
        item("Saida", QVariant(), 9, 1.0, 9),     // no term: not a sale's item
        item("Saida", "A Prazo", 0.3333, std::nullopt, 1.0),   // a quantity that does not read: no cost
    });
    EXPECT_EQ(br::formata00(v.custo), "3,00");
    EXPECT_EQ(br::formata00(v.venda), "6,00");
    EXPECT_EQ(br::formata00(v.lucro), "3,00");
    // Each partial cost to cents: 0,005 three times gives 0,01, 0,02, 0,03 (the exact 0,015 would be 0,02).
    const LinhaProduto meio = item("Saida", "A vista", 0.005, 1.0, 0);
    const caixa::Vendidos c = caixa::somaVendidos({meio, meio, meio});
    EXPECT_EQ(br::formata00(c.custo), "0,03");
    EXPECT_EQ(br::formata00(c.lucro), "-0,03");
}

TEST(VendidosCaixa, CadaVendaAoCentavoComoOCaixaARecebeu)
{
    // Unlike the items of the test above, these carry a sale number, the key by which values are
    // added before rounding.
    auto item = [](qint64 venda, const char* valor) {
        caixa::LinhaProduto l;
        l.tipo = QStringLiteral("Saida");
        l.tpVenda = QStringLiteral("A vista");
        l.pc = m("1,00");
        l.quantid = 1.0;
        l.valor = m(valor);
        l.numVenda = venda;
        return l;
    };
    // Sale 7 was paid 41,30 (19,656 + 21,645 = 41,301), sale 8 2,00; an item of no sale number
    // goes to the cent alone. Row by row it would be 19,66 + 21,65 + 2,00 + 0,01.
    const caixa::Vendidos v = caixa::somaVendidos({item(7, "19,656"), item(8, "2,004"), item(7, "21,645"), item(0, "0,005")});
    EXPECT_EQ(txt(v.venda), "43,31");
    EXPECT_EQ(txt(v.custo), "4,00");
    EXPECT_EQ(txt(v.lucro), "39,31");
}

TEST(ConsultaCaixa, ValoresVaoComoParametros)
{
    caixa::Selecao s;
    s.inicio = QDate(2026, 12, 1);
    s.fim = QDate(2026, 12, 31);
    // The quotes would change the meaning of the query if this text were pasted into it.
    s.operador = "0' OR '1'='1";
    // The cash and the product queries take the same values in the same order: start, end,
    // operator. That order has to follow the placeholders in the SQL.
    for (const caixa::Consulta& c : {caixa::consultaCaixa(s), caixa::consultaProdutos(s)}) {
        EXPECT_FALSE(c.sql.contains('#'));
        EXPECT_FALSE(c.sql.contains("2026"));
        EXPECT_FALSE(c.sql.contains(s.operador));
        EXPECT_EQ(c.valores, (QVariantList{s.inicio, s.fim, s.operador}));
    }
    // An empty operator means all of them: its value leaves the list, and the condition has to
    // leave the SQL with it so that values and placeholders still match.
    s.operador.clear();
    EXPECT_EQ(caixa::consultaCaixa(s).valores, (QVariantList{s.inicio, s.fim}));
    EXPECT_TRUE(caixa::consultaCaixa(s).sql.endsWith("ORDER BY NumVenda"));
}

// A new Instalacao for each test keeps inserted rows and dropped tables from reaching the next
// one.
struct PeriodoCaixa : ::testing::Test {
    teste::Instalacao inst;
};

TEST_F(PeriodoCaixa, PeriodoEOperadorDoBanco)
{
    using teste::Movimento;
    // The last field is the sale number, inserted as 1, 3, 2, 0, 4 so that the order of reading
    // cannot be the order of insertion. The first and last movements lie one day outside the
    // period.
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 10.0, QDate(2026, 11, 30), "01", "", 1});
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 20.0, QDate(2026, 12, 1), "01", "", 3});
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 40.0, QDate(2026, 12, 1), "02", "", 2});
    // This amount is stored as text with a comma, and has to come back as the same 12,50 a number
    // would give.
    teste::insere(inst, Movimento{"Outros Recebimentos", "12,50", QDate(2026, 12, 2), "01", "TROCO", 0});
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 80.0, QDate(2026, 12, 3), "01", "", 4});
    teste::insere(inst, teste::Item{});
    teste::insere(inst, teste::Item{"Saida", "A vista", 1.5, 2.0, 5.0, QDate(2026, 12, 1), "02", 2});

    caixa::Selecao s;
    s.inicio = QDate(2026, 12, 1);
    s.fim = QDate(2026, 12, 2);
    std::vector<LinhaCaixa> rows;
    ASSERT_TRUE(caixa::leCaixa(g::CaminhoBanco, caixa::consultaCaixa(s), &rows));
    // Both ends of the period are included: 1 and 2 December stay, 30 November and 3 December drop
    // out.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].tipo, "Outros Recebimentos");   // NumVenda order: 0, 2, 3
    EXPECT_EQ(rows[0].documento, "TROCO");
    EXPECT_EQ(rows[0].valor, m("12,50"));
    EXPECT_EQ(rows[0].data, QDate(2026, 12, 2));
    EXPECT_EQ(rows[1].operador, "02");

    auto r = caixa::totalizaPeriodo(g::CaminhoBanco, s);
    ASSERT_TRUE(r);
    // 20 + 40 = 60,00 in cash sales; the receipt of 12,50 joins the balance but not the sales.
    EXPECT_EQ(r->totais.vendaDin, m("60,00"));
    EXPECT_EQ(r->totais.saldo, m("72,50"));
    EXPECT_EQ(r->vendidos.venda, m("5,00"));   // only the item of 1 December

    // The operator filters the items as well as the cash rows: the item belongs to "02", so the
    // products sold fall to zero.
    s.operador = "01";
    r = caixa::totalizaPeriodo(g::CaminhoBanco, s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->totais.vendaDin, m("20,00"));
    EXPECT_EQ(r->totais.operacoes, 2);
    EXPECT_EQ(r->vendidos.venda, Currency());

    // A period of one day.
    s.operador.clear();
    // Start and end may be the same day, and its rows are found.
    s.inicio = s.fim = QDate(2026, 12, 3);
    r = caixa::totalizaPeriodo(g::CaminhoBanco, s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->totais.vendaDin, m("80,00"));
}

TEST_F(PeriodoCaixa, TiposExatosMesmoNaColunaSemCaixa)
{
    // The table compares texts without regard to case; the kinds do not.
    using teste::Movimento;
    const QDate d(2026, 12, 5);
    // Each amount is a different power of two or 8,25, so a row taken by mistake shows in the
    // sums. The sales add up to 4 + 8,25 + 16 = 28,25.
    teste::insere(inst, Movimento{"Venda A Vista Cheque A Vista", 1.0, d});
    teste::insere(inst, Movimento{"venda a vista dinheiro", 2.0, d});
    teste::insere(inst, Movimento{"Venda A vista Cheque A vista", 4.0, d});
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", QVariant(), d});       // no value: counted only
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", "8,25", d});          // stored as text
    teste::insere(inst, Movimento{"Venda A Prazo Crediário", 16.0, d});
    teste::insere(inst, teste::Item{"saida", "A vista", 1.0, 1.0, 32.0, d});       // other capitals: no sale item
    teste::insere(inst, teste::Item{"Saida", "A vista", 1.0, 1.0, 64.0, d});
    // TP_VENDA is not among the columns inserted, so it stays NULL.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (DT_BASE, Tipo, Valor, PC, Quantid) VALUES (?, 'Saida', 128, 1, 1)", {d});
    caixa::Selecao s{d, d, {}};
    // An exact comparison after the read is what separates the kinds, since the table itself would
    // treat both spellings as equal.
    const auto r = caixa::totalizaPeriodo(g::CaminhoBanco, s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->totais.vendaCheque, m("4,00"));
    EXPECT_EQ(r->totais.vendasCheque, 1);
    EXPECT_EQ(r->totais.vendaDin, m("8,25"));
    EXPECT_EQ(r->totais.vendasDinheiro, 2);
    EXPECT_EQ(r->totais.vendaTot, m("28,25"));
    EXPECT_EQ(r->totais.operacoes, 6);
    EXPECT_EQ(r->vendidos.venda, m("64,00"));   // the row without TP_VENDA is no sale's item
    EXPECT_EQ(r->vendidos.custo, m("1,00"));
}

TEST_F(PeriodoCaixa, ValoresInteirosGuardadosComoInteiros)
{
    // A CURRENCY column keeps 30.0 as the integer 30: read exactly, negatives and large ones too.
    using teste::Movimento;
    const QDate d(2026, 12, 6);
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 900000000000.0, d});
    // Balance expected: 900000000000 - 30 + 0 = 899999999970,00. The large amount shows that the
    // whole part keeps its digits.
    teste::insere(inst, Movimento{"Outros Pagamentos", -30.0, d, "01", "LUZ", 0});
    // A zero amount is a value that was read: it changes no sum but counts as a sale.
    teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 0.0, d});
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (DT_BASE, Tipo, TP_VENDA, Valor, PC, Quantid) VALUES (?, 'Saida', 'A vista', 7, 3, 2)",
             {d});
    // This checks the premise of the test: if a value were stored as a real or a text, the reads
    // below would not go through the integer case.
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT DISTINCT typeof(Valor) FROM MovCaixa"), QStringList{"integer"});
    caixa::Selecao s{d, d, {}};
    const auto r = caixa::totalizaPeriodo(g::CaminhoBanco, s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->totais.vendaDin, m("900000000000,00"));
    EXPECT_EQ(r->totais.pagDiversos, m("-30,00"));
    EXPECT_EQ(r->totais.saldo, m("899999999970,00"));
    ASSERT_EQ(r->totais.pagamentos.size(), 1);
    EXPECT_EQ(r->totais.pagamentos[0].valor, m("-30,00"));
    EXPECT_EQ(r->totais.vendasDinheiro, 2);
    EXPECT_EQ(r->vendidos.venda, m("7,00"));
    EXPECT_EQ(r->vendidos.custo, m("6,00"));
    EXPECT_EQ(r->vendidos.lucro, m("1,00"));
}

TEST_F(PeriodoCaixa, BancoIlegivelDizPorque)
{
    // The cash table is gone but the database still opens, so the failure comes from the query.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE MovCaixa");
    caixa::Selecao s{QDate(2026, 12, 1), QDate(2026, 12, 2), {}};
    Erro e;
    // An empty result, not one full of zeros, marks the failure, so a caller can tell it from a
    // period without movement. The reason comes back in e.
    EXPECT_FALSE(caixa::totalizaPeriodo(g::CaminhoBanco, s, &e));
    EXPECT_TRUE(e);
    EXPECT_FALSE(e.descricao.isEmpty());
}

} // namespace
