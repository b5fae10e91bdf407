// The period sales and entries report window: the grid over this workstation's RelVendas, its
// kind filters, the totals its opener writes and the 40-column printout, byte for byte.
#include "apoio_relatorios.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/SaidaGravada.h"
#include "reports/FrmRelatVendas.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>


namespace {

using relatorios::LinhaRelVendas;
using relatorios::TotaisRelVendas;

// The report is 40 columns wide, and the body test holds every line to that limit.
const QString kTraco40(40, u'-');
const QString kTitulo = QString(10, u' ') + "Relatorio de Vendas";
// This is 59 characters long, too wide for the paper. The report keeps the last 33, so the cut
// falls inside the word Período and leaves "íodo de.:".
const QString kCaption = QString::fromUtf8("Relatório de Vendas no Período de.: 01/03/2026 à 31/03/2026");
// The caption's last 33 characters, after 4 blanks.
const QString kPeriodo = QString(4, u' ') + QString::fromUtf8("íodo de.: 01/03/2026 à 31/03/2026");

// Builds the closing block of the report. Each label takes 31 columns, which leaves 9 for the
// amount within the 40.
QStringList totaisEsperados(const TotaisRelVendas& t)
{
    return {kTraco40, "Tot. de Vendas Preco de Custo: " + t.custo, "Tot. de Vendas Preco de Venda: " + t.venda,
            "Tot. de Vendas Lucro Liquido.: " + t.lucro, "Tot. de Entradas Em Pc Custo.: " + t.custoEntrada};
}

// Checks the body builder without window or database. Rows are grouped by runs of the same code:
// neighbours share one kinds line, while a code that comes back later starts a new group.
TEST(CorpoRelatVendas, GruposPorCorridaDeCodigo)
{
    // Amounts arrive already formatted as text; the body only places them after their labels.
    const TotaisRelVendas t{"12,50", "20,00", "7,50", "3,25"};
    struct Caso {
        const char* nome;
        QString titulo;
        QList<LinhaRelVendas> linhas;
        QStringList grupos;
        QString periodo;
    };
    // 30 characters, cut to 22 in the report: 13 for the code, 5 for " .:> " and 22 for the name
    // make exactly 40.
    const QString trinta = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    // Quantities print without padding zeros, so 2.5 gives 2,5, and a null one leaves its place
    // empty. The indent of the period line fits half the free width rounded up: (40 - 33) / 2
    // gives 4 and, for a one-blank caption, (40 - 1) / 2 gives 20.
    const Caso casos[] = {
        {"vazio", kCaption, {}, {}, kPeriodo},
        {"entrada e saida numa linha", kCaption,
         {{"000123", "ARROZ", "Entrada", 10}, {"000123", "ARROZ", "Saida", 2.5}},
         {"0000000000123 .:> ARROZ", "Entrada .: 10 => Saida .: 2,5", ""}, kPeriodo},
        {"descricao cortada em 22", kCaption,
         {{"000007", trinta, "Saida", 1}},
         {"0000000000007 .:> ABCDEFGHIJKLMNOPQRSTUV", "Saida .: 1", ""}, kPeriodo},
        {"codigos intercalados se repetem", kCaption,
         {{"000001", "SAL", "Saida", 1}, {"000002", "SAL", "Saida", 2}, {"000001", "SAL", "Entrada", 3}},
         {"0000000000001 .:> SAL", "Saida .: 1", "", "0000000000002 .:> SAL", "Saida .: 2", "",
          "0000000000001 .:> SAL", "Entrada .: 3", ""}, kPeriodo},
        {"codigos longos e nao numericos inteiros", kCaption,
         {{"78912345678901234567", "LONGO", "Saida", 0.125}, {"AB-1", "TEXTO", "Saida", -2}, {"", "", "Saida", QVariant()}},
         {"78912345678901234567 .:> LONGO", "Saida .: 0,125", "", "AB-1 .:> TEXTO", "Saida .: -2", "",
          " .:> ", "Saida .: ", ""}, kPeriodo},
        {"caption de um branco", " ", {}, {}, QString(20, u' ') + " "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList corpo = relatorios::corpoRelatVendas(c.titulo, c.linhas, t);
        // Whole bodies are compared, so an extra or missing line fails too; with no rows the
        // totals follow the rule directly.
        EXPECT_EQ(corpo, QStringList({kTitulo, c.periodo, kTraco40}) + c.grupos + totaisEsperados(t));
        for (const QString& l : corpo) EXPECT_LE(l.size(), 40) << l.toStdString();
    }
    // Codes made only of digits are filled with zeros on the left up to 13, the length of a bar
    // code.
    EXPECT_EQ(relatorios::codigoDoRelatorio("123456"), "0000000123456");
    // Zeros already present count towards the 13: seven digits receive six more.
    EXPECT_EQ(relatorios::codigoDoRelatorio("0000123"), "0000000000123");
    EXPECT_EQ(relatorios::codigoDoRelatorio("7891234567890"), "7891234567890");
    // The blank makes it non-numeric, so it stays as it is, neither trimmed nor filled.
    EXPECT_EQ(relatorios::codigoDoRelatorio("12 3"), "12 3");
}

// The same table name exists in both databases here, so each test also shows which of the two the
// window reads.
struct RelatVendas : ::testing::Test {
    teste::Instalacao inst;
    teste::SaidaGravada saida;
    void SetUp() override
    {
        apoio_relatorios::preparaLoja(inst);
        // This workstation's rows, in an order that is neither product nor kind.
        linha("000010", "FEIJAO", 3, 30, "Saida");
        // Saida goes in before Entrada for the same product, so the expected order can only come
        // from sorting.
        linha("000020", "ARROZ", 5, 50, "Saida");
        linha("000020", "ARROZ", 8, 40, "Entrada");
        linha("000030", "CAFE", 0.5, 9.9, "Entrada");
        // An older shared file still holding a RelVendas of its own: never read.
        inst.sql(inst.bancoPrincipal(), "CREATE TABLE RelVendas (NumVenda long, Codigo text (20), Qde Long, Valor Currency,"
                                        " Produto text (50), Tipo Text (15))");
        inst.sql(inst.bancoPrincipal(), "INSERT INTO RelVendas (Codigo, Produto, Qde, Valor, Tipo) VALUES"
                                        " ('000099', 'DE OUTRA ESTACAO', 1, 1, 'Saida')");
    }
    // Adds a row to the workstation's own table; tests may call it while the window is open to see
    // when the data is read again.
    void linha(const char* cod, const char* prod, double qde, double valor, const char* tipo)
    {
        // Named with its schema: the older shared table would be found first otherwise.
        inst.sql(inst.bancoLocal(), "INSERT INTO local.RelVendas (Codigo, Produto, Qde, Valor, Tipo) VALUES (?, ?, ?, ?, ?)",
                 {cod, prod, qde, valor, tipo});
    }
    QStringList grade(relatorios::FrmRelatVendas& w)
    {
        return teste::linhasDaGrade(teste::filho<QTableView>(&w, "GridRelVendas"));
    }
    // Clicks the place where the item is drawn on the bar, so the window must be shown first. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void menu(relatorios::FrmRelatVendas& w, const char* nome)
    {
        auto* barra = w.findChild<QMenuBar*>();
        auto* a = w.findChild<QAction*>(nome);
        ASSERT_TRUE(barra && a);
        ASSERT_TRUE(barra->actions().contains(a));
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(a).center());
    }
};

const QStringList& kCabecalho = apoio_relatorios::cabecalho();

TEST_F(RelatVendas, CarregaComOsTotaisZeradosEOsFiltrosDeTipo)
{
    // Built without its opener: no totals are given and the title stays a single blank, the same
    // caption the body test covers.
    relatorios::FrmRelatVendas w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmRelatVendas");
    EXPECT_EQ(w.windowTitle(), " ");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    for (const char* l : {"Custo", "Venda", "Lucro", "CustoEntrada"})
        EXPECT_EQ(teste::filho<QLabel>(&w, l)->text(), "0,00") << l;
    const struct { const char* nome; const char* texto; } itens[] = {
        {"mnuSaidas", "|  Só Saídas  |"}, {"mnuEntra", "|  Só Entradas  |"}, {"mnuTodas", "|  Todas  |"}};
    auto acoes = w.findChild<QMenuBar*>()->actions();
    ASSERT_EQ(acoes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(acoes[i]->objectName(), itens[i].nome);
        EXPECT_EQ(acoes[i]->text(), QString::fromUtf8(itens[i].texto));
        // The items have no submenu, so one click on the bar applies the filter.
        EXPECT_EQ(acoes[i]->menu(), nullptr);
    }
    auto* m = teste::filho<QTableView>(&w, "GridRelVendas")->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Codigo", "Produto", "Qde", "Valor", "Tipo"}));

    // By product, then kind ("Entrada" before "Saida"); only this workstation's rows.
    // Quantities to the gram, as the stock keeps them.
    const QStringList todas = {"000020 | ARROZ | 8,000 | 40,00 | Entrada", "000020 | ARROZ | 5,000 | 50,00 | Saida",
                               "000030 | CAFE | 0,500 | 9,90 | Entrada", "000010 | FEIJAO | 3,000 | 30,00 | Saida"};
    // The order follows the product name, not the code: FEIJAO has the lowest code and comes last.
    // The row planted in the shared file must not appear.
    EXPECT_EQ(grade(w), todas);
    menu(w, "mnuSaidas");
    EXPECT_EQ(grade(w), (QStringList{todas[1], todas[3]}));
    menu(w, "mnuEntra");
    EXPECT_EQ(grade(w), (QStringList{todas[0], todas[2]}));
    menu(w, "mnuTodas");
    // Going back to all kinds restores the first list, so the filters do not build on one another.
    EXPECT_EQ(grade(w), todas);

    teste::clica(&w, "Sair");
    EXPECT_FALSE(w.isVisible());
}

// The product column reads whole in the window's own size, whichever filter is in force; bar
// codes, weighed quantities and large values read whole too.
TEST_F(RelatVendas, ProdutoLegivelNaGrade)
{
    // These rows stretch every column: a 20-digit code, quantities with three decimals and a value
    // above a hundred thousand.
    linha("7896000000017", "QUEIJO MINAS", 2.662, 22.63, "Saida");
    linha("78960000000000000123", "CODIGO DE VINTE", 1250.5, 123456.78, "Entrada");
    relatorios::FrmRelatVendas w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    auto* g = teste::filho<QTableView>(&w, "GridRelVendas");
    // Measured with the grid's own font, so the limit follows the look in use instead of a fixed
    // number of pixels.
    const int nome = g->fontMetrics().horizontalAdvance(QStringLiteral("ARROZ TIPO 1 PACOTE 5KG"));
    for (const char* filtro : {"mnuTodas", "mnuSaidas", "mnuEntra"}) {
        menu(w, filtro);
        // Lets pending layout work finish, so the widths measured are those of the rows the new
        // filter shows.
        QCoreApplication::processEvents();
        EXPECT_GE(g->columnWidth(1), nome) << filtro;
        // Sections no wider in total than the viewport mean that nothing needs horizontal
        // scrolling.
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width()) << "every column on screen: " << filtro;
        EXPECT_EQ(teste::colunasCortadas(g), QStringList()) << filtro;
    }
}

TEST_F(RelatVendas, ImprimeNaPortaOFiltroEmVigorByteAByte)
{
    relatorios::FrmRelatVendas w;
    w.porProduto();
    // Passed in the order cost, sale, profit, entries at cost. The last one has three decimals to
    // show the rounding: -3,456 becomes -3,46.
    w.defineTotais(Currency::fromInt(12), Currency::fromText("20,5"), Currency::fromText("8,5"), Currency::fromText("-3,456"));
    // The period printed is taken from the window title, so it has to be set before printing.
    w.setWindowTitle(kCaption);
    w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
    w.show();
    const TotaisRelVendas t{"12,00", "20,50", "8,50", "-3,46"};
    EXPECT_EQ(w.totais().custoEntrada, "-3,46");

    menu(w, "mnuEntra");
    // A row added since the filter was chosen: the printout reads the query again.
    linha("000005", "ACUCAR", 1.25, 5, "Entrada");
    teste::clica(&w, "Imprimir");
    // On paper quantities drop the zeros the grid shows: 8,000 becomes 8 and 0,500 becomes 0,5.
    // Only entries are listed, as the filter is still on.
    QByteArray esperado;
    for (const QString& l : kCabecalho + QStringList{kTitulo, kPeriodo, kTraco40, "0000000000005 .:> ACUCAR", "Entrada .: 1,25", "",
                                                   "0000000000020 .:> ARROZ", "Entrada .: 8", "", "0000000000030 .:> CAFE",
                                                   "Entrada .: 0,5", ""} + totaisEsperados(t))
        esperado += l.toLatin1() + "\r\n";
    // The report ends with eight empty lines and no backspace line after them.
    esperado += QByteArray("\r\n").repeated(8);
    EXPECT_EQ(saida.bytes(), esperado);
    EXPECT_EQ(saida.documentos().size(), 1);

    // All kinds: one kinds line for a product with both, "Entrada" first.
    teste::SaidaGravada segunda;
    // A second recorder starts empty, so its line positions count from the start of this printout
    // alone.
    w.defineFabricaSaida([&segunda](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(segunda); });
    menu(w, "mnuTodas");
    teste::clica(&w, "Imprimir");
    // 15 lines are 3 of heading plus 4 products with 3 lines each: name, kinds and a blank.
    const QStringList corpo = segunda.linhas().mid(kCabecalho.size(), 15);
    EXPECT_EQ(corpo, (QStringList{kTitulo, kPeriodo, kTraco40, "0000000000005 .:> ACUCAR", "Entrada .: 1,25", "",
                                  "0000000000020 .:> ARROZ", "Entrada .: 8 => Saida .: 5", "", "0000000000030 .:> CAFE",
                                  "Entrada .: 0,5", "", "0000000000010 .:> FEIJAO", "Saida .: 3", ""}));
}

TEST_F(RelatVendas, NadaImpressoComSemEFalhaDaPortaDita)
{
    relatorios::FrmRelatVendas w;
    w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
    w.show();
    // Changed with the window already open: the destination is read at each printout, not once on
    // loading.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'SEM'");
    teste::clica(&w, "Imprimir");
    EXPECT_EQ(saida.aberturas(), 0);

    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1'");
    // The destination is a port again by now, so the failure comes from opening it and not from
    // SEM.
    saida.falhaAoAbrir();
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Não foi possível imprimir o relatório, Verifique!!!"), msg::OK, true);
    teste::clica(&w, "Imprimir");
}

TEST_F(RelatVendas, TabelaAusenteDeixaAGradeVazia)
{
    // Only the workstation's table is dropped. The shared file still has one with a row, so an
    // empty grid shows that the window does not fall back to it.
    inst.sql(inst.bancoLocal(), "DROP TABLE local.RelVendas");
    relatorios::FrmRelatVendas w;
    w.show();
    EXPECT_TRUE(grade(w).isEmpty()) << grade(w).join(",").toStdString();
    // Choosing a filter runs the query again, and this too must leave the grid empty when the
    // table is absent.
    menu(w, "mnuSaidas");
    EXPECT_TRUE(grade(w).isEmpty());
}

} // namespace
