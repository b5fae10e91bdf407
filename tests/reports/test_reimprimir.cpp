// The receipt reprint as the cashier meets it: the journal in a grid on the last sale, Enter on a
// sale printing its receipt again (the port's bytes exactly, the printer's lines) and closing,
// the refusal for other rows, the empty journal, and its light cyan under every look.
#include "support/Aparencia.h"
#include "apoio_relatorios.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "support/SaidaGravada.h"
#include "reports/FrmReimprimir.h"
#include "platform/Caminhos.h"
#include "platform/Modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Header lines expected ahead of the receipt body; the port test joins them to kCorpoAPrazo and to
// the port's own tail before comparing.
const QStringList& kCabecalho = apoio_relatorios::cabecalho();
// 48 characters is the receipt's full width: the column heading and the product lines expected
// below are exactly that long.
const QString kPontos(48, u'.');
const QString kIgual(48, u'=');

// Each test gets its own installation and recording sink. Rows go straight into the tables, so a
// test must insert its journal before it builds the window or calls the opener.
struct Reimprimir : ::testing::Test {
    teste::Instalacao inst;
    teste::SaidaGravada saida;
    void SetUp() override
    {
        apoio_relatorios::preparaLoja(inst);
        // The receipt body ends with these three messages. The NULL third one still takes a line,
        // which is why kCorpoAPrazo finishes with an empty string.
        inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET mens1 = 'OBRIGADO', mens2 = 'VOLTE SEMPRE', mens3 = NULL");
    }
    // Adds one journal row. Date and time are fixed, so the receipt heading and the first grid
    // column can be compared as plain text.
    void caixa(int numero, const char* tipo, double valor, const char* codCli = "00000")
    {
        // A null tipo is allowed: fromUtf8 turns it into a null QString, which gives the refusal
        // test a row with no kind to name.
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, Valor, CodCli) VALUES (?, '2026-03-05', '10:20:30', ?, ?, ?)",
                 {numero, QString::fromUtf8(tipo), valor, codCli});
    }
    // Price, quantity and value are passed separately and not checked against each other, so a
    // value below price times quantity stands for a discount.
    void item(int numero, const char* codigo, const char* produto, double pv, double q, double valor)
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO MovProd (NumVenda, Codigo, Produto, PV, Quantid, Valor, Tipo) VALUES (?, ?, ?, ?, ?, ?, 'Saida')",
                 {numero, codigo, produto, pv, q, valor});
    }
    // A credit sale of a client, settled later (the row's value rewritten), with a discount and
    // a unit price of four digits.
    void vendaAPrazo()
    {
        // The phone is stored as eight bare digits; the dash in 3333-4444 is added by the
        // printout.
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome, Endereco, Bairro, Telefone) VALUES "
                                        "('00042', 'ANA', 'RUA A, 1', 'CENTRO', '33334444')");
        // 5.0 is far from what the items add up to, so a receipt that took its total from this row
        // would show at once.
        caixa(41, "Venda A Prazo Promissoria", 5.0, "00042");
        // Inserted before 000001 on purpose: the receipt is expected in code order, not insertion
        // order. Here 10 x 1 - 9 leaves the discount of 1,00.
        item(41, "000002", "CAFE", 10, 1, 9);
        item(41, "000001", "ARROZ", 1234.56, 1, 1234.56);
    }
    QTableView* grade(QWidget* w) { return teste::filho<QTableView>(w, "GridImprimir"); }
    // Selects a row with a real click, so the window sees the same selection change the cashier
    // would cause.
    void vaiPara(QWidget* w, int linha)
    {
        QTableView* g = grade(w);
        const QModelIndex i = g->model()->index(linha, 0);
        // Scrolling comes first because visualRect is relative to the viewport; for a row out of
        // view the click would land outside it.
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    // The key goes to the grid, not to the window, since that is where the focus rests when the
    // window is used.
    void enter(QWidget* w) { QTest::keyClick(grade(w), Qt::Key_Return); }
    // Members are destroyed in reverse order, so being last this one goes first, while saida and
    // inst still exist.
    teste::Restaura restaura;
};

// Receipt body expected for sale 41 from vendaAPrazo. The total is 1234,56 + 9,00 = 1.243,56 and
// the discount is 10,00 - 9,00 = 1,00. Product lines carry no thousands separator, while the R$
// amounts do.
const QStringList kCorpoAPrazo = {
    " Cupom.:41 Data.: 05/03/2026 Hora.: 10:20:30",
    kPontos,
    QString(10, u' ') + "Venda A Prazo Promissoria",
    kPontos,
    "Cliente..: 00042  ANA",
    QString::fromUtf8("Endereço.: RUA A, 1"),
    "Bairro...: CENTRO",
    "Telefone.: 3333-4444",
    kPontos,
    "Codigo Descricao do Produto  Unit   Qtde   Valor",
    "000001 ARROZ              1234,56   1,00 1234,56",   // the price keeps its thousands
    "000002 CAFE                 10,00   1,00    9,00",
    "",
    QString(14, u' ') + "TOTAL.....: " + QString(8, u' ') + "R$ 1.243,56",   // the items, not the settled row
    kIgual,
    "    Voce teve um desconto de: " + QString(4, u' ') + "R$ 1,00",
    kIgual,
    "Operador(a): " + QString(6, u' '),   // no main window: no cash operator shown
    "OBRIGADO",
    "VOLTE SEMPRE",
    "",
};

// Turns lines into what the port receives: Latin-1, one byte per character, so the ç of Endereço
// is a single byte. Every line ends in CR LF, the last one included.
QByteArray bytesDe(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& l : linhas) b += l.toLatin1() + "\r\n";
    return b;
}

TEST_F(Reimprimir, DiarioVazioAvisaSemAbrirJanela)
{
    teste::Mensagens msgs;
    // The expected message is registered before the opener runs, because the box appears while
    // abre is still executing.
    msgs.espera(QString::fromUtf8("Não há vendas registrada"));
    teste::Modais modais;
    relatorios::FrmReimprimir::abre();
    EXPECT_TRUE(modais.abertas().isEmpty());
    // Must be an ASSERT: the next lines index the first message, which would be out of range if
    // none was shown.
    ASSERT_EQ(msgs.mostradas().size(), 1u);
    EXPECT_EQ(msgs.mostradas()[0].titulo, QString::fromUtf8("Não há dados para impressão!!!"));
    EXPECT_EQ(msgs.mostradas()[0].icone(), int(msg::Information));
}

TEST_F(Reimprimir, AbreNaUltimaVendaComOsLancamentosManuaisNoAlto)
{
    // Sales go in from 40 down to 1, so a grid that merely kept insertion order would fail. Each
    // value equals its sale number, which makes a row easy to recognise.
    for (int n = 40; n >= 1; --n) caixa(n, "Venda A Vista Dinheiro", n);
    // Manual entries carry number 0, so ordering by number puts both above sale 1 although they
    // were inserted last.
    caixa(0, "Outros Pagamentos", -12.5);
    caixa(0, "Outros Recebimentos", 1234.5);
    relatorios::FrmReimprimir w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.objectName(), "frmReimprimir");
    EXPECT_EQ(w.windowTitle(), "=-=-=-= Reimprimir Cupom=-=-=-=");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed size";
    QTableView* g = grade(&w);
    QStringList titulos;
    for (int c = 0; c < g->model()->columnCount(); ++c) titulos << g->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"DT Venda", "Cupom", "Valor"}));
    EXPECT_FALSE(g->verticalHeader()->isVisible());
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QStringList linhas = teste::linhasDaGrade(g);
    // 40 sales plus 2 manual entries; the last row is therefore index 41, checked below as the
    // current one.
    ASSERT_EQ(linhas.size(), 42);
    EXPECT_EQ(linhas.mid(0, 3), (QStringList{"05/03/2026 | 0 | -12,50", "05/03/2026 | 0 | 1234,50", "05/03/2026 | 1 | 1,00"}));
    EXPECT_EQ(g->currentIndex().row(), 41);
    EXPECT_EQ(teste::colunasCortadas(g), QStringList());
    // With the focus already on the grid, Enter and the arrows work without a click first.
    EXPECT_TRUE(g->hasFocus());
    // Esc leaves.
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Reimprimir, RecusaOQueNaoEVendaEFicaAberta)
{
    // Numbers 0, 0 and 1 fix the grid order, so the rows match indexes 0, 1 and 2 in the table of
    // cases.
    caixa(0, "Outros Pagamentos", -12.5);
    caixa(0, nullptr, 1);
    // Differs from a printable kind only in its letter case and is still refused: the kind is
    // compared case-sensitively, although the message shows it in capitals.
    caixa(1, "venda a vista dinheiro", 3);
    relatorios::FrmReimprimir w;
    // Each output the window asks for is passed on to the fixture's saida, which outlives this
    // local window.
    w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct { int linha; const char* texto; } casos[] = {
        {0, "Essa movimentação é do tipo OUTROS PAGAMENTOS e não pode ser re-impressa"},
        {1, "Essa movimentação é do tipo  e não pode ser re-impressa"},
        {2, "Essa movimentação é do tipo VENDA A VISTA DINHEIRO e não pode ser re-impressa"},
    };
    for (const auto& c : casos) {
        vaiPara(&w, c.linha);
        // A fresh recorder for each case keeps the count at exactly one message per Enter.
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8(c.texto));
        enter(&w);
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].icone(), int(msg::Information));
        EXPECT_EQ(msgs.mostradas()[0].titulo, msg::tituloAplicacao());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(grade(&w)->currentIndex().row(), c.linha);
    }
    // Counted once after all three refusals: none of them may even open the output.
    EXPECT_EQ(saida.aberturas(), 0);
}

// Reached through its opener, printed on the real LPT1 (a plain file here): the header, the
// body, eight empty lines and the backspace line, byte for byte; then the window closes.
TEST_F(Reimprimir, VendaAPrazoLiquidadaNaPortaByteAByte)
{
    // Sale 41 is placed between two other rows. The window opens on 42, so a single Up reaches the
    // sale to print.
    caixa(40, "Venda A Vista Dinheiro", 3);
    vendaAPrazo();
    caixa(42, "Recebimento de vendas a prazo", 5);
    const QString lpt1 = caminhos::dispositivo("LPT1");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lpt1).path()));
    ASSERT_TRUE(QFile(lpt1).open(QIODevice::WriteOnly));
    teste::Modais modais;
    // The keys must be scripted before abre is called, since they have to be pressed while the
    // window is open.
    modais.quando("frmReimprimir", teste::eFecha([this](QWidget* w) {
                      QTest::keyClick(grade(w), Qt::Key_Up);
                      enter(w);
                  }));
    relatorios::FrmReimprimir::abre();
    ASSERT_EQ(modais.abertas(), QStringList{"frmReimprimir"});
    QFile f(lpt1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The tail adds 8 x 2 bytes of empty lines and 3 bytes for the backspace line, 19 in all.
    const QByteArray esperado = bytesDe(kCabecalho + kCorpoAPrazo) + QByteArray("\r\n").repeated(8) + QByteArray("\x08\r\n");
    const QByteArray lido = f.readAll();
    EXPECT_EQ(lido, esperado) << lido.toStdString();
}

TEST_F(Reimprimir, NaImpressoraSemCaudaDaPortaESemNadaComSem)
{
    vendaAPrazo();
    // Sends the receipt to the printer instead of the port, which changes what surrounds the body
    // but not the body itself.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'Padrao'");
    {
        relatorios::FrmReimprimir w;
        w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
        w.show();
        // The journal has one row, already current on opening, so Enter needs no selection first.
        enter(&w);
        EXPECT_FALSE(w.isVisible());
    }
    ASSERT_EQ(saida.documentos().size(), 1);
    // On the printer the document starts with an empty line, and eight lines holding a dot take
    // the place of the port's empty ones; no backspace line follows.
    QStringList esperado{QString()};
    esperado << kCabecalho << kCorpoAPrazo;
    for (int i = 0; i < 8; ++i) esperado << ".";
    EXPECT_EQ(saida.documentos()[0], esperado);

    // "SEM": nothing, and the window still closes.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'SEM'");
    relatorios::FrmReimprimir w;
    w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
    w.show();
    enter(&w);
    EXPECT_FALSE(w.isVisible());
    // Still 1, from the printer run above: the second window opened no output.
    EXPECT_EQ(saida.aberturas(), 1);
}

// A sale whose items were purged prints the row's value; the store row is read afresh at each
// printout; a port that fails is told.
TEST_F(Reimprimir, SemItensORegistroDaLinhaELojaRelidaEFalhaDita)
{
    caixa(7, "Venda A Vista Dinheiro", 12.3);
    // Opens a new window for each printout and expects it to close after Enter; this also holds
    // for the last call, where the port fails.
    auto imprime = [this] {
        relatorios::FrmReimprimir w;
        w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
        w.show();
        enter(&w);
        EXPECT_FALSE(w.isVisible());
    };
    imprime();
    // value() gives an empty list when nothing was printed, so the search below returns -1 and the
    // ASSERT fails instead of an index going out of range.
    const QStringList linhas = saida.documentos().value(0);
    const int t = int(linhas.indexOf("Codigo Descricao do Produto  Unit   Qtde   Valor"));
    ASSERT_GT(t, 0);
    // No product line stands between the column heading and the total, and the 12.3 of the journal
    // row becomes R$ 12,30.
    EXPECT_EQ(linhas.mid(t + 1, 2), (QStringList{"", QString(14, u' ') + "TOTAL.....: " + QString(8, u' ') + "R$ 12,30"}));

    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET RazSocial = 'OUTRO NOME', mens1 = 'NOVA'");
    imprime();
    const QStringList segunda = saida.documentos().value(1);
    ASSERT_GT(segunda.size(), 2);
    EXPECT_TRUE(segunda[1].startsWith("OUTRO NOME"));
    EXPECT_TRUE(segunda.contains("NOVA"));

    // Set only after the two good printouts, so just the third one meets the failure.
    saida.falhaAoAbrir();
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Não foi possível imprimir o cupom da venda 7"), msg::OK, true);
    imprime();
}

TEST_F(Reimprimir, AzulClaroEmTodaAparencia)
{
    for (int n = 1; n <= 3; ++n) caixa(n, "Venda A Vista Dinheiro", n);
    for (const QString& a : teste::aparencias()) {
        SCOPED_TRACE(a.toStdString());
        // The look is applied before the window is built and lasts until the end of the iteration,
        // so each pass draws under one look only.
        const teste::Aparencia aparencia(a);
        ASSERT_TRUE(aparencia.carregada());
        relatorios::FrmReimprimir w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        // The colour is read from a picture of the viewport, so it is what was really painted and
        // not just a palette entry.
        EXPECT_EQ(teste::corDeFundo(teste::foto(grade(&w)->viewport())), qRgb(0xC0, 0xFF, 0xFF));
    }
}

} // namespace

namespace {

// Items that cannot be read print no receipt with a wrong total: the cashier is told.
TEST_F(Reimprimir, ItensIlegiveisNaoImprimemCupomErrado)
{
    caixa(7, "Venda A Vista Dinheiro", 12.3);
    // The journal row survives, so the window still opens on sale 7. An empty item table would
    // print the row's 12,30; a failed read must print nothing.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE MovProd");
    relatorios::FrmReimprimir w;
    w.defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
    w.show();
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Não foi possível ler a venda 7."), msg::OK, true);
    enter(&w);
    EXPECT_EQ(saida.aberturas(), 0);
}

} // namespace
