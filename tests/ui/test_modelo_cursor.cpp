/*
 * Checks the model that shows a cursor in a grid, the bar that moves through it, and the formats
 * that turn values into text and back. The tests wrap the cursor in a ui::Dados, refresh it, build
 * the model over it and attach a view. From then on a row chosen in the view moves the cursor,
 * while finds, refreshes and announced moves travel back to the view. The count of rows read is
 * what shows that the model fetches blocks on demand and not the whole table.
 */
#include "support/Harness.h"
#include "platform/Currency.h"
#include "ui/BarraDados.h"
#include "ui/Formatos.h"
#include "ui/ModeloCursor.h"

#include <QDate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A catalogue of n rows: Codigo "000001"…, Preco = i * 0.25, Dia = 2024-01-01 + i days.
void criaTabela(const teste::Instalacao& inst, int n)
{
    inst.sql(inst.bancoPrincipal(), "CREATE TABLE Grande (Codigo TEXT, Preco CURRENCY, Dia DATE, Qtd REAL)");
    // The recursion starts at 1 and stops at n, so n must be at least 1: zero would still insert
    // the starting row. Grid rows count from 0, so row r holds i = r + 1; row 1 has code 000002,
    // price 0.5 and quantity 1.
    inst.sql(inst.bancoPrincipal(),
             QString("INSERT INTO Grande (Codigo, Preco, Dia, Qtd) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < %1) SELECT printf('%06d', i), i * 0.25, "
                     "date('2024-01-01', '+' || i || ' days'), i / 2.0 FROM n").arg(n));
}

struct Grade : ::testing::Test {
    void SetUp() override { teste::garanteAplicacao(); }
    teste::Instalacao inst;
    Cursor c;
    // Only names the source; the set opens when the test calls refresh on its ui::Dados.
    void abre(int n)
    {
        criaTabela(inst, n);
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "Grande";
    }
    // The last column names a field the table does not have, to show that such a cell stays empty.
    const QList<ui::Coluna> colunas{{"Codigo", "Código"},
                                    {"Preco", "Preço", ui::Formato::Moeda},
                                    {"Dia", "Data", ui::Formato::Data},
                                    {"Qtd", "Qtd", ui::Formato::Numero},
                                    {"NaoExiste", "Nada"}};
};

TEST_F(Grade, MuitasLinhasSoLeOQueATelaMostra)
{
    abre(200000);
    ui::Dados dados(c);
    ASSERT_TRUE(dados.refresh());
    ui::ModeloCursor m(dados, colunas);
    EXPECT_EQ(m.linhasLidas(), 0) << "building the model reads no row";
    EXPECT_EQ(m.rowCount(), 200000);
    EXPECT_EQ(m.columnCount(), 5);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Preço");

    QTableView v;
    m.acompanha(&v);
    v.resize(600, 400);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // Lets the view lay itself out and paint, which is what asks the model for rows.
    QCoreApplication::processEvents();
    EXPECT_GT(m.linhasLidas(), 0);
    EXPECT_LE(m.linhasLidas(), 2 * ui::ModeloCursor::LinhasPorBloco) << "showing a screen reads a block or two";

    // The last row, read on demand; the current record stays where it was.
    EXPECT_EQ(c.posicao(), 0);
    EXPECT_EQ(m.data(m.index(199999, 0)).toString(), "200000");
    // Row 199999 holds i = 200000, and 200000 * 0.25 is 50000.
    EXPECT_EQ(m.data(m.index(199999, 1)).toString(), "50000,00");
    EXPECT_EQ(c.posicao(), 0);
    EXPECT_EQ(c.campo("Codigo").toString(), "000001");

    // Going down the whole grid keeps only a few blocks: reading back the top reads again.
    v.scrollToBottom();
    QCoreApplication::processEvents();
    // Taken after the bottom has been painted, so the loop below is charged with its own reads
    // alone.
    const qint64 antes = m.linhasLidas();
    // Steps one block at a time from row 1000, far from the top and the bottom already shown. Each
    // step lands in a block not yet held, so it costs one full block, one block more in all than
    // the model keeps.
    for (int b = 0; b <= ui::ModeloCursor::BlocosGuardados; ++b)
        (void)m.data(m.index(1000 + b * ui::ModeloCursor::LinhasPorBloco, 0));
    EXPECT_EQ(m.linhasLidas(), antes + (ui::ModeloCursor::BlocosGuardados + 1) * ui::ModeloCursor::LinhasPorBloco);
    EXPECT_LT(m.linhasLidas(), 2000) << "nowhere near every row";
}

TEST_F(Grade, CelulasNoFormatoDaColuna)
{
    abre(3);
    ui::Dados dados(c);
    ASSERT_TRUE(dados.refresh());
    ui::ModeloCursor m(dados, colunas);
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "000002");
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "0,50");
    // Row 1 holds i = 2, and two days after 2024-01-01 is 3 January.
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), "03/01/2024");
    EXPECT_EQ(m.data(m.index(2, 3)).toString(), "1,5");
    EXPECT_EQ(m.data(m.index(2, 4)).toString(), "") << "a field the set lacks shows empty";
    // The cell answers for display but gives nothing for editing.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::EditRole).isValid());
}

TEST_F(Grade, GradeECursorSeguemUmAoOutro)
{
    abre(500);
    ui::Dados dados(c);
    ASSERT_TRUE(dados.refresh());
    ui::ModeloCursor m(dados, colunas);
    QTableView v;
    m.acompanha(&v);
    v.show();
    // Attaching the view is enough to place it on the cursor's current record.
    EXPECT_EQ(v.currentIndex().row(), 0);

    // Selecting a row moves the cursor.
    v.setCurrentIndex(m.index(7, 0));
    EXPECT_EQ(c.posicao(), 7);
    EXPECT_EQ(c.campo("Codigo").toString(), "000008");
    // A find moves the grid.
    ASSERT_TRUE(dados.procura("Codigo = ?", {"000321"}));
    // Codes start at 1 and rows at 0, so 000321 is on row 320.
    EXPECT_EQ(v.currentIndex().row(), 320);
    EXPECT_FALSE(dados.procura("Codigo = ?", {"999999"}));
    EXPECT_EQ(v.currentIndex().row(), 320) << "no match keeps the place";
    // A refresh resets the model: rows added elsewhere appear, the first record is current.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO Grande (Codigo) VALUES ('NOVO')");
    ASSERT_TRUE(dados.refresh());
    EXPECT_EQ(m.rowCount(), 501);
    EXPECT_EQ(m.data(m.index(500, 0)).toString(), "NOVO");
    EXPECT_EQ(v.currentIndex().row(), 0);
    // A move made on the cursor elsewhere, announced, moves the grid too.
    ASSERT_TRUE(c.MoveLast());
    // A direct move on the cursor sends nothing to the grid; without this call the view would stay
    // on row 0.
    dados.mudouRegistro();
    EXPECT_EQ(v.currentIndex().row(), 500);
    // While a record is pending the cursor does not follow the grid.
    ASSERT_TRUE(c.AddNew());
    // The view may go to row 3, but the cursor must stay on the record being added, which the
    // check on editando confirms.
    v.setCurrentIndex(m.index(3, 0));
    EXPECT_TRUE(c.editando());
    ASSERT_TRUE(c.CancelUpdate());
}

TEST_F(Grade, GradeDeLeituraSelecionaALinhaInteiraDesdeOComeco)
{
    // The record current when the window opens shows as a whole row, as every later one does.
    abre(10);
    ui::Dados dados(c);
    ASSERT_TRUE(dados.refresh());
    // Moves before the model exists, so the opening selection must come from the cursor's position
    // and not default to row 0.
    ASSERT_TRUE(c.MoveLast());
    ui::ModeloCursor m(dados, colunas);
    QWidget janela;
    QTableView* v = ui::gradeDeLeitura(&janela, "Grade", &m);
    janela.show();
    EXPECT_EQ(v->objectName(), "Grade");
    EXPECT_EQ(v->currentIndex().row(), 9);
    // As many selected cells as columns means exactly one whole row.
    EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), m.columnCount());
    EXPECT_TRUE(v->selectionModel()->isRowSelected(9, QModelIndex()));
    v->setCurrentIndex(m.index(2, 1));
    EXPECT_TRUE(v->selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), m.columnCount()) << "one row at a time";
    EXPECT_EQ(v->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(Grade, BarraDeDadosMoveEParaNasPontas)
{
    abre(3);
    ui::Dados dados(c);
    ASSERT_TRUE(dados.refresh());
    ui::BarraDados barra(dados, "dtaGrande", "legenda");
    int antes = 0;
    barra.antesDeMover([&] { ++antes; });
    // The bar names its buttons with its own name plus the direction, as in dtaGrandeProximo.
    auto clica = [&](const char* b) { QTest::mouseClick(teste::filho<QToolButton>(&barra, QString("dtaGrande") + b), Qt::LeftButton); };
    EXPECT_EQ(teste::filho<QToolButton>(&barra, "dtaGrandeProximo")->toolTip(), "Próximo");
    struct Passo { const char* botao; int posicao; };
    // Each step starts where the last one ended. The first Anterior stays on 0 and the third
    // Proximo stays on 2, the last of the three rows.
    const Passo passos[] = {{"Anterior", 0}, {"Proximo", 1}, {"Proximo", 2}, {"Proximo", 2},
                            {"Primeiro", 0}, {"Ultimo", 2}, {"Anterior", 1}};
    for (const Passo& p : passos) {
        clica(p.botao);
        EXPECT_EQ(c.posicao(), p.posicao) << p.botao;
    }
    // Seven clicks give seven calls: the callback runs even for the two that could not move.
    EXPECT_EQ(antes, 7);
    EXPECT_EQ(barra.legenda()->text(), "legenda");
}

TEST(Formatos, ValoresComoOUsuarioLe)
{
    struct Caso { QVariant valor; ui::Formato f; const char* texto; };
    // Moeda has no thousands point while Reais has one and puts the sign before R$. The half cent
    // in 1234.565 goes up to 1234,57, where rounding to even would give 1234,56. Text that reads
    // as a number is formatted, so "0,5" becomes 0,500, and text that does not, like "abc", comes
    // back unchanged.
    const Caso casos[] = {
        {12.5, ui::Formato::Moeda, "12,50"},
        {QVariant::fromValue(Currency::fromDouble(1234.565)), ui::Formato::Moeda, "1234,57"},
        {QVariant::fromValue(Currency::fromDouble(1234.5)), ui::Formato::Reais, "R$ 1.234,50"},
        {-1.0, ui::Formato::Reais, "-R$ 1,00"},
        {QDate(2024, 2, 29), ui::Formato::Data, "29/02/2024"},
        {"2024-02-29", ui::Formato::Data, "29/02/2024"},
        {2.5, ui::Formato::Numero, "2,5"},
        {2.662, ui::Formato::Quantidade, "2,662"},
        {8, ui::Formato::Quantidade, "8,000"},
        {"0,5", ui::Formato::Quantidade, "0,500"},
        {"00789", ui::Formato::Codigo, "00789"},
        {"texto", ui::Formato::Texto, "texto"},
        {QVariant(), ui::Formato::Moeda, ""},
        {"abc", ui::Formato::Moeda, "abc"},
    };
    for (const Caso& k : casos) EXPECT_EQ(ui::formata(k.valor, k.f), k.texto) << k.texto;

    EXPECT_EQ(ui::le("12,50", ui::Formato::Moeda).value<Currency>(), Currency::fromDouble(12.5));
    EXPECT_EQ(ui::le("29/02/2024", ui::Formato::Data).toDate(), QDate(2024, 2, 29));
    // Blanks alone mean no value for a number, while plain text keeps its spaces, as the last
    // check shows.
    EXPECT_FALSE(ui::le("  ", ui::Formato::Numero).isValid());
    EXPECT_EQ(ui::le("31/02/2024", ui::Formato::Data).toString(), "31/02/2024") << "left for the cursor to refuse";
    EXPECT_EQ(ui::le(" a ", ui::Formato::Texto).toString(), " a ");
}

} // namespace

namespace {

// The description column reads whole: it takes the spare width of a wide grid and never goes
// below its own width in a narrow one (the grid scrolls instead); widths survive a refresh.
TEST_F(Grade, ColunaDescricaoLegivelEmQualquerLargura)
{
    abre(300);
    ui::Dados dados(c);
    ASSERT_TRUE(dados.refresh());
    // The fourth value is a width in twips, with 0 for none given; the fifth marks the column that
    // takes the spare width.
    const QList<ui::Coluna> cols{{"Codigo", "Código"},
                                 {"Codigo", "Descrição", ui::Formato::Texto, 0, true},
                                 {"Preco", "Preço", ui::Formato::Moeda},
                                 {"Dia", "Data", ui::Formato::Data},
                                 {"Qtd", "Quantidade vendida", ui::Formato::Numero, 1500}};
    ui::ModeloCursor m(dados, cols);
    QTableView v;
    m.acompanha(&v);
    EXPECT_EQ(m.linhasLidas(), 0) << "widths come from titles and formats, not from rows";
    const QFontMetrics fm = v.fontMetrics();
    const int minimo = m.larguraInicial(&v, 1);
    EXPECT_GE(minimo, fm.horizontalAdvance(QString(20, u'X')));
    // Fifteen twips make one pixel here: 1500 / 15 = 100.
    EXPECT_EQ(m.larguraInicial(&v, 4), 100) << "1500 twips";
    // Drawn narrower than its values in our font: a code column still takes 20 digits, a
    // formatted one its sample; a text one keeps the width drawn.
    const QList<ui::Coluna> estreitas{{"Codigo", "Cod", ui::Formato::Codigo, 300},
                                      {"Codigo", "Cod", ui::Formato::Codigo},
                                      {"Qtd", "Q", ui::Formato::Quantidade, 150},
                                      {"Codigo", "T", ui::Formato::Texto, 150}};
    ui::ModeloCursor n(dados, estreitas);
    EXPECT_GE(n.larguraInicial(&v, 0), fm.horizontalAdvance(QString(20, u'0')));
    // The 300 twips drawn would be 20 pixels, too few for 20 digits, so both code columns end at
    // the same minimum.
    EXPECT_EQ(n.larguraInicial(&v, 1), n.larguraInicial(&v, 0));
    EXPECT_GE(n.larguraInicial(&v, 2), fm.horizontalAdvance("1234,567"));
    // 150 twips give 10 pixels, kept because a text column has no sample to fit, while the
    // quantity column of the same drawn width is widened.
    EXPECT_EQ(n.larguraInicial(&v, 3), 10);
    EXPECT_GE(m.larguraInicial(&v, 3), fm.horizontalAdvance("00/00/0000"));
    EXPECT_GE(m.larguraInicial(&v, 0), v.horizontalHeader()->fontMetrics().horizontalAdvance("Código"));

    for (const int largura : {200, 500, 1200}) {
        v.resize(largura, 300);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        QCoreApplication::processEvents();
        QHeaderView* h = v.horizontalHeader();
        EXPECT_GE(h->sectionSize(1), minimo) << largura;
        // If the columns at their initial widths fit, the description grows until the header fills
        // the view exactly. If not, it stays at its minimum and the grid scrolls.
        if (m.larguraColunas(&v) <= v.viewport()->width())
            EXPECT_EQ(h->length(), v.viewport()->width()) << "the description takes the spare width at " << largura;
        else
            EXPECT_EQ(h->sectionSize(1), minimo) << largura;
        for (int i : {0, 2, 3}) EXPECT_EQ(h->sectionSize(i), m.larguraInicial(&v, i)) << largura;
    }

    // A width the window or the user set stays when the cursor is refreshed.
    v.setColumnWidth(0, 77);
    ASSERT_TRUE(dados.refresh());
    QCoreApplication::processEvents();
    EXPECT_EQ(v.horizontalHeader()->sectionSize(0), 77);
    // Equal to the larger of the two means that the columns are not shorter than the view, so no
    // gap is left at the right.
    EXPECT_EQ(v.horizontalHeader()->length(), qMax(v.viewport()->width(), v.horizontalHeader()->length()));
    EXPECT_GE(v.horizontalHeader()->sectionSize(1), minimo);
    EXPECT_LE(m.linhasLidas(), 4 * ui::ModeloCursor::LinhasPorBloco);
}

// A grid without a description column keeps the section modes its window gave it across a refresh.
TEST_F(Grade, RefreshGuardaOModoDasColunas)
{
    abre(10);
    ui::Dados dados(c);
    ASSERT_TRUE(dados.refresh());
    ui::ModeloCursor m(dados, colunas);
    QTableView v;
    m.acompanha(&v);
    // Set after the view is attached, as a window would do it, so the model reset that comes with
    // the refresh must leave both the mode and the 91 pixels alone.
    v.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v.setColumnWidth(2, 91);
    ASSERT_TRUE(dados.refresh());
    EXPECT_EQ(v.horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(v.horizontalHeader()->sectionSize(2), 91);
}

}
