// The period lists: which rows each list and each filter selects (dates bound as dates, both
// days in), and their 48-column printouts byte for byte, wide amounts keeping every digit.
#include "support/Harness.h"
#include "shop/ListasPeriodo.h"
#include "data/Cursor.h"
#include "data/Globais.h"

#include <gtest/gtest.h>

// Two kinds of test share this code. The plain ones hand made-up rows of values to the print
// layouts and compare the resulting lines, with no database involved. The fixture ones insert rows
// into a test installation, run the queries the lists and filters give through a Cursor, and
// compare each row as one joined text. The order of a layout's field names ties the halves
// together, since values reach the printing by position. This printer lets a failed comparison
// show a QString as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kTraco(48, u'-');
// Both ends are tested: rows dated 1 and 31 March must come in, while 28 February and 1 April must
// stay out.
const periodo::Periodo Marco{QDate(2026, 3, 1), QDate(2026, 3, 31)};

// Money is built from text with a decimal comma, so no expected amount passes through a
// floating-point number.
QVariant m(const char* valor) { return QVariant::fromValue(Currency::fromText(QString::fromLatin1(valor))); }

QStringList linhas(const listas::Impresso& i, const QVariantList& valores) { return i.linhas(valores); }

TEST(ListasImpressas, CabecalhosComoDispostos)
{
    struct Caso {
        const listas::Impresso& i;
        QString titulo, colunas;
        // The order matters: these names pick the columns, and the layout takes the values in the
        // same positions.
        QStringList campos;
    };
    const Caso casos[] = {
        {listas::impressoDuplicatas(), "           Relatorio de Contas a Pagar",
         "Documento Descricao           Venvimento   Valor", {"Documento", "Descricao", "Vencimento", "Valor"}},
        {listas::impressoContasAReceber(), "          Relatorio de Contas a Receber",
         "Cliente                      Data Compra   Valor", {"CodCli", "Documento", "Data", "Valor"}},
        {listas::impressoAVencer(), "          Relatorio de estoque a Vencer",
         "Descricao                           Qde     Unit", {"Produto", "QE", "PV", "validade"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.i.cabeca, (QStringList{c.titulo, kTraco, c.colunas}));
        // Only the column heading fills the paper's 48 columns; the titles are centred by leading
        // spaces and have no padding after them.
        EXPECT_EQ(c.colunas.size(), 48);
        EXPECT_EQ(c.i.campos, c.campos);
        // An empty list: the head and the closing rule.
        EXPECT_EQ(listas::corpo(c.i, {}), (QStringList{c.titulo, kTraco, c.colunas, kTraco}));
    }
    // 11 spaces and 27 letters make 38; the other two titles have 10 spaces and 29 letters, so 39.
    EXPECT_EQ(listas::impressoDuplicatas().cabeca[0].size(), 38);
    EXPECT_EQ(listas::impressoContasAReceber().cabeca[0].size(), 39);
    EXPECT_EQ(listas::impressoAVencer().cabeca[0].size(), 39);
    EXPECT_EQ(listas::CaudaPorta, 11);
}

// One line per bill or open sale; the line's width is the layout's unless a field is missing.
TEST(ListasImpressas, LinhaDaDuplicataEDaContaAReceber)
{
    const QDate d(2026, 3, 5);
    // An invalid QVariant stands for a field with no value.
    const QVariant nada;
    const listas::Impresso& pagar = listas::impressoDuplicatas();
    const listas::Impresso& receber = listas::impressoContasAReceber();
    struct Caso {
        const char* nome;
        const listas::Impresso& i;
        QVariantList v;
        QString linha;
        // Kept apart from the text because a missing date or client code takes its columns away
        // instead of leaving blanks.
        int largura;
    };
    // A bill has 10 columns of document, 20 of description, 10 of date and 8 of amount, 48 in all.
    // The amount keeps a space before it, so 12345,67 needs 9 columns and the description drops
    // from 19 letters to 18; -123456,78 needs 11 and leaves 16. With no due date the line is 48 -
    // 10 = 38. An open sale has 6 + 23 + 10 + 8 = 47, and 42 without its five-digit code.
    const Caso casos[] = {
        {"documento de seis, valor de quatro digitos", pagar, {"123456", "LUZ", d, m("1234,5")},
         "123456    LUZ                 05/03/2026 1234,50", 48},
        {"valor curto", pagar, {"1", "AGUA", d, m("12,5")}, "1         AGUA                05/03/2026   12,50", 48},
        {"descricao de trinta", pagar, {"1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", d, m("1")},
         "1         ABCDEFGHIJKLMNOPQRS 05/03/2026    1,00", 48},
        {"documento longo cortado", pagar, {"12345678901", "X", d, m("1")},
         "123456789 X                   05/03/2026    1,00", 48},
        // Never a lost digit or sign: the description gives up the room.
        {"valor de dez mil", pagar, {"1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", d, m("12345,67")},
         "1         ABCDEFGHIJKLMNOPQR 05/03/2026 12345,67", 48},
        {"valor negativo largo", pagar, {"1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", d, m("-123456,78")},
         "1         ABCDEFGHIJKLMNOP 05/03/2026 -123456,78", 48},
        {"sem vencimento nem valor", pagar, {nada, nada, nada, nada}, QString(38, u' '), 38},
        {"sem vencimento", pagar, {"9", "X", nada, m("3")}, "9         X                       3,00", 38},
        {"sete caracteres", receber, {"00012", "JOSE", d, m("1234,56")}, "00012 JOSE                   05/03/2026 1234,56", 47},
        {"valor cinco", receber, {"00012", "JOSE", d, m("5")}, "00012 JOSE                   05/03/2026    5,00", 47},
        {"nome cortado em 22", receber, {"00001", "MARIA APARECIDA DOS SANTOS", d, m("1")},
         "00001 MARIA APARECIDA DOS SA 05/03/2026    1,00", 47},
        {"sem codigo: cinco colunas antes", receber, {nada, "JOSE", d, m("1")}, " JOSE                   05/03/2026    1,00", 42},
        {"dez mil inteiros", receber, {"00012", "MARIA APARECIDA DOS SANTOS", d, m("12345,67")},
         "00012 MARIA APARECIDA DOS S 05/03/2026 12345,67", 47},
        {"negativo", receber, {"00012", "JOSE", d, m("-9876,5")}, "00012 JOSE                  05/03/2026 -9876,50", 47},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(linhas(c.i, c.v), QStringList{c.linha});
        // Measures the expected text itself, so a space miscounted in the table above shows up as
        // such.
        EXPECT_EQ(c.linha.size(), c.largura);
    }
}

TEST(ListasImpressas, LinhasDoProdutoAVencer)
{
    const QDate d(2026, 12, 16);
    struct Caso {
        const char* nome;
        QVariantList v;
        QString primeira, segunda;
    };
    // The first line is 33 columns of description, 7 of quantity and 8 of price. At 1000,00 and
    // 10000,00 both numbers need one more column for their leading space, so the description keeps
    // 31 letters: 31 + 8 + 9 = 48.
    const Caso casos[] = {
        {"doze de tres e meio", {"LEITE", 12.0, m("3,5"), d},
         "LEITE                              12,00    3,50", " Data de Validade.: 16/12/2026"},
        {"descricao de trinta e tres", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1.0, m("1"), d},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456   1,00    1,00", " Data de Validade.: 16/12/2026"},
        {"sem validade", {"SAL", 2.5, m("2"), QVariant()},
         "SAL                                 2,50    2,00", " Data de Validade.: "},
        // A thousand units, a hundred below zero, ten thousand reais: every digit and the sign.
        {"quantidade de mil e preco de dez mil", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1000.0, m("10000"), d},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 1000,00 10000,00", " Data de Validade.: 16/12/2026"},
        {"quantidade de menos cem", {"CAFE", -100.0, m("8"), d},
         "CAFE                             -100,00    8,00", " Data de Validade.: 16/12/2026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each product takes three lines, the last one empty to set it apart from the next. A
        // product with no expiry date still prints the label.
        EXPECT_EQ(linhas(listas::impressoAVencer(), c.v), (QStringList{c.primeira, c.segunda, QString()}));
        EXPECT_EQ(c.primeira.size(), 48);
    }
}

// The test framework builds a new fixture for each test, so each one inserts the rows it needs.
struct Listas : ::testing::Test {
    teste::Instalacao inst;

    // Runs a query with its bound values and returns one text per row, the chosen fields joined by
    // spaces in the order given.
    QStringList le(const listas::Consulta& c, const QStringList& campos)
    {
        Cursor k;
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = c.sql;
        k.Parametros = c.valores;
        // An ASSERT cannot be used in a function that returns a value, so a failed query is
        // reported here and the reading goes on.
        EXPECT_TRUE(k.Refresh()) << k.erro().descricao.toStdString();
        QStringList r;
        for (const QVariantList& l : listas::linhasDe(k, campos)) {
            QStringList t;
            // Only a value that arrives as a real date is shortened to day and month. A date read
            // as text would keep its stored form and fail the comparison.
            for (const QVariant& v : l) t << (v.typeId() == QMetaType::QDate ? v.toDate().toString("dd/MM") : v.toString());
            r << t.join(' ');
        }
        return r;
    }
    void duplicata(const char* doc, const char* venc, const char* situacao)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO Duplicatas (Documento, Descricao, Vencimento, Valor, Situacao) VALUES (?, 'X', ?, 10, ?)",
                 {doc, venc, situacao});
    }
    // A null situacao is stored as SQL NULL, not as an empty text, which is how the cash sale
    // below is written.
    void caixa(const char* data, const char* codCli, const char* doc, const char* situacao, const char* tipo = "Venda A Prazo Promissoria")
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, Data, tipo, Valor, CodCli, Situacao, Documento) VALUES (1, ?, ?, 5, ?, ?, ?)",
                 {data, tipo, codCli, situacao ? QVariant(situacao) : QVariant(QMetaType::fromType<QString>()), doc});
    }
    void produto(const char* codigo, const char* nome, double qe, const char* validade)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, QE, PV, validade) VALUES (?, ?, ?, 1, ?)",
                 {codigo, nome, qe, validade ? QVariant(validade) : QVariant(QMetaType::fromType<QString>())});
    }
};

TEST_F(Listas, DuplicatasDoPeriodoPorVencimentoEFiltrosDeSituacao)
{
    // Inserted out of date order, so the expected lists also prove the sorting by due date.
    duplicata("5", "2026-03-31", "ABERTO");
    duplicata("1", "2026-03-01", "PAGO");
    duplicata("3", "2026-03-15 10:30:00", "aberto");   // a time of day on a stored date still counts
    duplicata("0", "2026-02-28", "ABERTO");
    duplicata("9", "2026-04-01", "PAGO");
    // A bill with no due date belongs to no period, and even the filter for all bills must leave
    // it out.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO Duplicatas (Documento, Descricao, Valor, Situacao) VALUES ('7', 'X', 1, 'ABERTO')");
    const QStringList campos{"Documento", "Vencimento", "Situacao"};
    EXPECT_EQ(le(listas::duplicatas(Marco), campos), (QStringList{"1 01/03 PAGO", "3 15/03 aberto", "5 31/03 ABERTO"}));
    const QList<listas::Filtro> f = listas::filtrosDuplicatas(Marco);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].texto, QString::fromUtf8("Duplicatas em aberto no período"));
    // The situation is matched without regard to case: the bill stored as "aberto" counts as open.
    EXPECT_EQ(le(f[0].consulta, campos), (QStringList{"3 15/03 aberto", "5 31/03 ABERTO"}));
    EXPECT_EQ(f[1].texto, QString::fromUtf8("Duplicatas pagas no período"));
    EXPECT_EQ(le(f[1].consulta, campos), (QStringList{"1 01/03 PAGO"}));
    EXPECT_EQ(f[2].texto, QString::fromUtf8("Todas as duplicatas do período"));
    EXPECT_EQ(le(f[2].consulta, campos), le(listas::duplicatas(Marco), campos));
    // A start after the end selects nothing.
    EXPECT_TRUE(le(listas::duplicatas({QDate(2026, 3, 31), QDate(2026, 3, 1)}), campos).isEmpty());
    // The dates reach SQL as bound values, never inside its text.
    EXPECT_FALSE(listas::duplicatas(Marco).sql.contains("2026"));
}

TEST_F(Listas, ContasAReceberSoEmAbertoPorClienteEUmClientePorFiltro)
{
    // The higher client code goes in first, so insertion order cannot pass for order by code.
    caixa("2026-03-10", "00020", "BETO", "EM ABERTO");
    caixa("2026-03-01", "00010", "ANA", "EM ABERTO");
    caixa("2026-03-31", "00010", "ANA", "EM ABERTO", "Restante de Pagamento");
    caixa("2026-03-05", "00010", "ANA", "PAGO");
    caixa("2026-03-05", "00000", "", nullptr, "Venda A Vista Dinheiro");
    caixa("2026-03-05", "00000", "", "PAGO", "Pagamento de duplicatas");
    caixa("2026-04-01", "00020", "BETO", "EM ABERTO");
    caixa("2026-02-28", "00030", "CARLA", "EM ABERTO");
    const QStringList campos{"CodCli", "Documento", "Data", "tipo"};
    const QStringList todas{"00010 ANA 01/03 Venda A Prazo Promissoria", "00010 ANA 31/03 Restante de Pagamento",
                            "00020 BETO 10/03 Venda A Prazo Promissoria"};
    QStringList lidas = le(listas::contasAReceber(Marco), campos);
    EXPECT_EQ(lidas.size(), 3);
    // One client's rows in any order among them; clients by code.
    std::sort(lidas.begin(), lidas.begin() + 2);
    EXPECT_EQ(lidas, todas);

    Erro erro;
    const QList<listas::Filtro> f = listas::filtrosContasAReceber(Marco, &erro);
    EXPECT_FALSE(erro);
    // One entry for everyone and one for each client with an open amount in the period. Client
    // 00030 owes only in February, and 00000 has nothing open, so neither is offered.
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].texto, "Todos os clientes");
    EXPECT_EQ(f[1].texto, "00010 - ANA");
    EXPECT_EQ(f[2].texto, "00020 - BETO");
    EXPECT_EQ(le(f[0].consulta, campos).size(), 3);
    EXPECT_EQ(le(f[1].consulta, campos).size(), 2);
    EXPECT_EQ(le(f[2].consulta, campos), (QStringList{todas[2]}));
}

TEST_F(Listas, ProdutosAVencerEmEstoqueEFiltrosDeEstoque)
{
    produto("1", "LEITE", 12, "2026-03-31");
    produto("2", "ARROZ", 0, "2026-03-10");
    produto("3", "CAFE", -2, "2026-03-10");
    produto("4", "SAL", 5, "2026-04-01");
    produto("5", "ACUCAR", 1, nullptr);
    produto("6", "BOLO", 0.5, "2026-03-01");
    const QStringList campos{"Codigo"};
    // Product 1 expires on the last day and product 6, with half a unit, on the first. The others
    // fall out for zero stock, negative stock, an April date and no date.
    QStringList periodo = le(listas::aVencer(Marco), campos);
    std::sort(periodo.begin(), periodo.end());   // no order asked for
    EXPECT_EQ(periodo, (QStringList{"1", "6"}));
    // Ordered by product name, not code: ACUCAR, ARROZ, BOLO, CAFE, LEITE, SAL.
    EXPECT_EQ(le(listas::todosOsProdutos(), campos), (QStringList{"5", "2", "6", "3", "1", "4"}));
    // These filters take no period, so products 4 and 5 appear in them despite the April date and
    // the missing one.
    const QList<listas::Filtro> f = listas::filtrosEstoque();
    const struct { const char* texto; QStringList codigos; } esperados[] = {
        {"Produtos com estoque igual a zero", {"2"}},
        {"Produtos com estoque menor que zero", {"3"}},
        {"Produtos com estoque maior que zero", {"5", "6", "1", "4"}},
        {"Produtos com estoque diferente de zero", {"5", "6", "3", "1", "4"}},
        {"Todos os Produtos", {"5", "2", "6", "3", "1", "4"}},
    };
    // Stops the test here on a wrong count, because the loop below indexes five filters.
    ASSERT_EQ(f.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f[i].texto, esperados[i].texto);
        EXPECT_EQ(le(f[i].consulta, campos), esperados[i].codigos) << esperados[i].texto;
    }
}

} // namespace
