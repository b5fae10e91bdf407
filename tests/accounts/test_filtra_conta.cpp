// The settlement of a client's credit sales as its user meets it: opened from the client
// register ("Dívidas" or Enter in the list), F3 marking, the receive panel, the supervisor for a
// discount, the closing with its voucher on the port and on the printer, and the rows it leaves.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "support/SaidaGravada.h"
#include "accounts/Contas.h"
#include "accounts/FrmFiltraConta.h"
#include "catalogue/FrmCadClientes.h"
#include "data/Globais.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"
#include "shell/Sessao.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QString's own
// namespace, outside the anonymous one below. With it, a failed comparison shows the text in
// quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using teste::clica;
using teste::digita;
using teste::tecla;

// Returns the text exactly as displayed, so the tests tell a formatted "20,00" from a plain "20".
// The label is looked up by its object name.
QString rotulo(QWidget* w, const char* nome) { return teste::filho<QLabel>(w, nome)->text(); }
QTableView* grade(QWidget* w) { return teste::filho<QTableView>(w, "DataGrid1"); }

// A click on a line of the list, as the user picks it.
void clicaLinha(QTableView* g, int linha)
{
    // Column 2 is "Tipo de Operação"; any column would pick the line. visualRect answers in
    // viewport coordinates, which is why the click goes to the viewport and not to the view
    // itself.
    const QRect r = g->visualRect(g->model()->index(linha, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// GoogleTest builds a new fixture for each test, so every test starts from its own members and
// from the rows SetUp writes. The globals, the registered opener, the output factory and the main
// window are shared by the whole process, and TearDown has to put those back.
struct FiltraConta : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    // One recording takes whatever the settlement window sends out: the tests read the raw port
    // bytes, the printer documents and the number of openings from it. Its name matches the
    // LOCALCUPOM value set in SetUp.
    teste::SaidaGravada saida{"LPT1"};

    void SetUp() override
    {
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        contas::registra();
        // 00012 is the client under test. 00013 is there so that a sale of somebody else can be
        // shown to stay out of the list and the totals.
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome, Telefone) VALUES "
                                        "('00012', 'FULANO DE TAL', '33334444'), ('00013', 'BELTRANO', '5555')");
        // These values make up the voucher's heading, so changing one changes the bytes expected
        // in RecebimentoParcialComDescontoEComprovanteNaPorta.
        inst.sql(inst.bancoPrincipal(),
                 "UPDATE Usuario SET RazSocial = 'MERCADINHO TESTE', tel = '5555-1234', endereco = 'RUA DAS FLORES, 10', "
                 "Bairro = 'CENTRO', estado = 'SP', cnpj = '12.345.678/0001-90'");
        // The default is the port. Tests that need no voucher set "SEM", with which no number of
        // copies is asked, and the printer test sets "Padrao"; both do so before the window opens.
        parametro("LOCALCUPOM", "LPT1");
        shell::MdiPrincipal::carrega();
        operador("01 OPERADOR.: ZE");
        // The factory hands out a new forwarding object for each output the window asks for, all
        // writing to the one recording. It captures this fixture, so it must not outlive the test.
        contas::FrmFiltraConta::defineFabricaSaida(
            [this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
    }
    void TearDown() override
    {
        // Drops the lambda that holds a pointer to this fixture before the fixture is destroyed;
        // left in place, the next output opened would write through a dangling pointer.
        contas::FrmFiltraConta::defineFabricaSaida({});
        shell::MdiPrincipal::descarrega();
        shell::registraAbridor("frmFiltraConta", nullptr);
        g::OperadorCaixa.clear();
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement and only
    // the value is bound. There is no WHERE: every row of ParamLocal changes.
    void parametro(const QString& campo, const QVariant& valor) { inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET " + campo + " = ?", {valor}); }
    // Sets the operator in both places that hold it, the global and the status bar panel. A
    // closing empties the global but leaves the panel, so tests that start from "no operator" must
    // clear both through here.
    void operador(const QString& texto)
    {
        g::OperadorCaixa = texto;
        shell::atualizaBarraStatus();
    }
    // Numbers a sale as the highest NumVenda plus one, so the first in an empty table is 1, and
    // numbering starts again after a DELETE. The bound order is client, then situation, the
    // reverse of the parameters. With no mark given, Verifica is stored as NULL. Documento is the
    // same name for either client.
    void venda(const QDate& data, double valor, const QString& situacao = "EM ABERTO", const QString& cliente = "00012",
               const QVariant& marca = {})
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, Situacao, "
                 "Documento, Verifica) VALUES ((SELECT coalesce(max(NumVenda), 0) + 1 FROM MovCaixa), ?, '10:00:00', "
                 "'Venda A Prazo Promissoria', 'A Prazo', 'Promissoria', ?, '01', ?, ?, 'FULANO DE TAL', ?)",
                 {data.toString(Qt::ISODate), valor, cliente, situacao, marca});
    }
    // Gives the rows as text in the order they were inserted, fields joined by " | ". IFNULL makes
    // a NULL and an empty text read alike, so an unmarked row shows an empty field either way. The
    // condition is raw SQL, and the default "1" takes all rows.
    QStringList caixa(const QString& onde = "1")
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, tipo, Valor, IFNULL(Situacao, ''), IFNULL(Verifica, ''), "
                                                         "IFNULL(CD_OPER, '') FROM MovCaixa WHERE " + onde + " ORDER BY rowid");
    }
    // The client register on the client, then "Dívidas"; 'usuario' is what the user does in the
    // settlement window, which is left with Sair when still open.
    void naJanela(const QString& cliente, std::function<void(QWidget*)> usuario, bool pelaLista = false)
    {
        catalogo::FrmCadClientes cad;
        cad.show();
        // The settlement opens on the register's current client, so the row whose first column
        // holds the wanted code is made current first. A code that is not in the list would leave
        // the current row as it was.
        QTableView* lista = teste::filho<QTableView>(&cad, "DBGrid1");
        for (int r = 0; r < lista->model()->rowCount(); ++r)
            if (lista->model()->index(r, 0).data().toString() == cliente) lista->setCurrentIndex(lista->model()->index(r, 0));
        teste::Modais m;
        // Registered before the click or the Enter below, because the handler is what drives the
        // window while it is open. The window's test body therefore runs inside that click, and
        // the locals it captures by reference are still alive.
        m.quando("frmFiltraConta", teste::eFecha([&](QWidget* w) {
                     // The tests send keys without naming a widget and read
                     // QApplication::focusWidget(), and both depend on this window being the
                     // active one.
                     w->activateWindow();
                     EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                     usuario(w);
                     // A window that has already closed itself must not be clicked again.
                     if (w->isVisible()) clica(w, "Sair");
                 }));
        if (pelaLista) {
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Return);
        } else {
            clica(&cad, "Divida");
        }
        // Exactly one settlement window, whichever way it was opened; this also catches the case
        // where it never opened and the body never ran.
        EXPECT_EQ(m.abertas(), QStringList{"frmFiltraConta"});
    }
    // Receive: the amount typed, the question answered Yes, the copies (none asked: nullptr),
    // then Enter in the discount and in the total; 'aviso' is a box expected after the copies.
    static void recebe(QWidget* w, teste::Mensagens& m, const char* valor, const char* pergunta, const char* vias,
                       const char* aviso = nullptr)
    {
        // The answers are queued in the order the boxes come up, and before the click, since the
        // first box already appears during it. The rows must have been marked by then.
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", valor);
        m.espera(pergunta, msg::Yes);
        if (vias) m.esperaEntrada("Quantidade de vias para ser impressa", vias);
        // The last argument accepts a box that only begins with this text, as the failure notices
        // go on with the reason after a line break.
        if (aviso) m.espera(QString::fromUtf8(aviso), msg::OK, true);
        clica(w, "Recebe");
        // No widget is named: once the amount is confirmed the focus is in txtDesconto, the first
        // Enter moves it to txtTotal and the second one closes.
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
    }
    // F3 on each line, in order.
    static void marca(QWidget* w, std::initializer_list<int> linhas)
    {
        // F3 toggles, so a line given in a second call loses its mark. The click is needed each
        // time because F3 acts only on a row the user has picked.
        for (int l : linhas) {
            clicaLinha(grade(w), l);
            tecla(Qt::Key_F3);
        }
    }
    // Declared last, so it is constructed after the other members and destroyed before them.
    teste::Restaura restaura;
};

// The sales go in out of date order (7, 5, 6 January) to show that the list sorts by date. The 99
// of client 00013 must appear nowhere: 10 paid plus 30 and 20 open give 10,00, 50,00 and 60,00.
TEST_F(FiltraConta, DividasDoClienteAtualComTotais)
{
    venda(QDate(2026, 1, 7), 20);
    venda(QDate(2026, 1, 5), 10, "PAGO");
    venda(QDate(2026, 1, 6), 30);
    venda(QDate(2026, 1, 6), 99, "EM ABERTO", "00013");
    // The button and Enter in the list must lead to the same window. The body only reads, so both
    // passes can share the same rows.
    for (bool pelaLista : {false, true}) {
        SCOPED_TRACE(pelaLista);
        naJanela("00012", [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Movimento Financeiro...");
            EXPECT_EQ(rotulo(w, "Codigo"), "00012");
            EXPECT_EQ(rotulo(w, "nome"), "FULANO DE TAL");
            EXPECT_EQ(rotulo(w, "Tel"), "33334444");
            // Each line starts with an empty F3 column because nothing is marked yet.
            EXPECT_EQ(teste::linhasDaGrade(grade(w)),
                      (QStringList{" | 05/01/2026 | Venda A Prazo Promissoria | Promissoria | 10,00 | PAGO",
                                   " | 06/01/2026 | Venda A Prazo Promissoria | Promissoria | 30,00 | EM ABERTO",
                                   " | 07/01/2026 | Venda A Prazo Promissoria | Promissoria | 20,00 | EM ABERTO"}));
            QStringList titulos;
            for (int c = 0; c < grade(w)->model()->columnCount(); ++c)
                titulos << grade(w)->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(titulos, (QStringList{"F3", "Data", QString::fromUtf8("Tipo de Operação"), "Pagamento", "Valor", "Situacao"}));
            EXPECT_EQ(rotulo(w, "Pago"), "10,00");
            EXPECT_EQ(rotulo(w, "APAGAR"), "50,00");
            EXPECT_EQ(rotulo(w, "TotCompras"), "60,00");
            // The receive panel stays hidden until "Recebe" has been clicked and an amount
            // accepted or the sum kept.
            EXPECT_FALSE(teste::filho<QFrame>(w, "FrameRecebe")->isVisible());
            EXPECT_TRUE(teste::colunasCortadas(grade(w)).isEmpty()) << teste::colunasCortadas(grade(w)).join(", ").toStdString();
        }, pelaLista);
    }
}

TEST_F(FiltraConta, F3MarcaEDesmarcaMasNaoContaPaga)
{
    venda(QDate(2026, 1, 5), 10, "PAGO");
    venda(QDate(2026, 1, 6), 30);
    naJanela("00012", [this](QWidget* w) {
        marca(w, {1});
        EXPECT_EQ(teste::linhasDaGrade(grade(w)).value(1).left(4), "x | ");
        // The mark is written to the database at the keypress and not held in the window, so it
        // can be checked while the window is still open.
        EXPECT_EQ(caixa("Verifica = 'x'").size(), 1);
        marca(w, {1});
        EXPECT_EQ(caixa("Verifica = 'x'").size(), 0);
        teste::Mensagens m;
        m.espera("Esta conta ja foi paga");
        marca(w, {0});
        // The refusal must also leave the paid row unmarked in the database; the message alone
        // would not prove that.
        EXPECT_EQ(caixa("Verifica = 'x'").size(), 0);
        EXPECT_EQ(m.mostradas().at(0).icone(), msg::Information);
    });
}

// F3 marks only the row the user picked, with a click or the keyboard, and that shows picked:
// none right after the window opens or after the list is read again, whatever has the focus.
TEST_F(FiltraConta, F3SoMarcaALinhaQueOUsuarioEscolheu)
{
    venda(QDate(2026, 4, 1), 50);
    venda(QDate(2026, 4, 2), 70);
    venda(QDate(2026, 4, 3), 30);
    naJanela("00012", [this](QWidget* w) {
        QTableView* g = grade(w);
        // Reads the selection afresh at each call, because the list may have been read again in
        // between.
        auto selecionadas = [g] {
            QList<int> r;
            for (const QModelIndex& i : g->selectionModel()->selectedRows()) r << i.row();
            return r;
        };
        // A Qt item view may make a row current merely by taking the keyboard focus, without
        // selecting it. F3 must not act on such a row, so the window is tried with two reasons for
        // the focus to arrive.
        for (Qt::FocusReason foco : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
            SCOPED_TRACE(foco);
            if (!g->hasFocus()) g->setFocus(foco);
            EXPECT_TRUE(selecionadas().isEmpty());
            tecla(Qt::Key_F3);
            EXPECT_EQ(caixa("Verifica = 'x'").size(), 0) << "no row picked yet";
            // Without giving up the focus here, the next pass would find the grid already focused
            // and no new focus event would take place.
            g->clearFocus();
        }
        g->setFocus(Qt::TabFocusReason);
        // The first arrow down picks the first row, shown selected.
        tecla(Qt::Key_Down);
        EXPECT_EQ(selecionadas(), QList<int>{0});
        tecla(Qt::Key_F3);
        // Only sale 1 carries the mark; its value is read straight from the table, hence "50" and
        // not "50,00".
        EXPECT_EQ(caixa("Verifica = 'x'"), QStringList{"1 | Venda A Prazo Promissoria | 50 | EM ABERTO | x | 01"});
        EXPECT_EQ(selecionadas(), QList<int>{0}) << "the marked row stays picked";
        clicaLinha(g, 2);
        EXPECT_EQ(selecionadas(), QList<int>{2});
        tecla(Qt::Key_F3);
        EXPECT_EQ(caixa("Verifica = 'x'").size(), 2);
        // The receive step reads the list again: no row is picked until the user picks one,
        // also when the grid gets the focus back.
        teste::Mensagens m;
        // The last argument answers with Cancel. That is enough for the receive step to read the
        // list again without any payment being recorded.
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "", false);
        clica(w, "Recebe");
        g->clearFocus();
        g->setFocus(Qt::ActiveWindowFocusReason);
        EXPECT_TRUE(selecionadas().isEmpty());
        tecla(Qt::Key_F3);
        // Still the two marks made earlier: F3 with nothing picked neither adds a mark nor removes
        // one.
        EXPECT_EQ(caixa("Verifica = 'x'").size(), 2);
    });
    // The marks live in the table, so they are still there after the window has closed.
    EXPECT_EQ(caixa("Verifica = 'x'").size(), 2);
}

TEST_F(FiltraConta, ReceberSemOperadorOuSemMarca)
{
    venda(QDate(2026, 1, 6), 30);
    naJanela("00012", [this](QWidget* w) {
        {
            // No row is marked in either attempt, yet this one brings up only the operator
            // message: the operator is checked before the marks. The dialog that follows is closed
            // without opening a till.
            operador("");
            teste::Mensagens m;
            m.espera("Um caixa deve ser aberto antes de iniciar as vendas!!!");
            teste::Modais modais;
            modais.quando("frmOpCaixa", teste::eFecha([](QWidget* o) { o->close(); }));
            clica(w, "Recebe");
            EXPECT_EQ(modais.abertas(), QStringList{"frmOpCaixa"});
        }
        // With an operator in place the same click gets as far as the check on the marks.
        operador("01 OPERADOR.: ZE");
        teste::Mensagens m;
        m.espera("Antes de clicar em comprar você deve marcar com F3 a conta desejada");
        clica(w, "Recebe");
        // ASSERT and not EXPECT, since the lines below index the first box.
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_EQ(m.mostradas()[0].titulo, "Recebimento de contas");
        EXPECT_EQ(m.mostradas()[0].icone(), msg::Exclamation);
    });
}

// Rows 50 and 70 marked, 100 typed, discount 5: rows 50 and 50 "PAGO", a receipt of 95, a
// remainder of 20; the voucher on the port byte for byte; the operator emptied, panel 7 kept.
TEST_F(FiltraConta, RecebimentoParcialComDescontoEComprovanteNaPorta)
{
    // The 100 settles the 50 in full and leaves 50 for the 70, so that row is cut down to 50 and
    // the other 20 becomes a new open row. The discount changes the receipt only (100 - 5 = 95)
    // and gets no row of its own.
    venda(QDate(2026, 4, 1), 50);
    venda(QDate(2026, 4, 2), 70);
    // Fixes the clock, as the voucher prints the day of payment.
    teste::Relogio relogio(QDateTime(QDate(2026, 5, 20), QTime(15, 30, 0)));
    naJanela("00012", [this](QWidget* w) {
        marca(w, {0, 1});
        teste::Mensagens m;
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "100");
        m.espera("Confirma Recebimento.: R$ 95,00", msg::Yes);
        m.esperaEntrada("Quantidade de vias para ser impressa", "1");
        clica(w, "Recebe");
        EXPECT_TRUE(teste::filho<QFrame>(w, "FrameRecebe")->isVisible());
        // The gross amount stays in this label; the discount shows in txtTotal alone.
        EXPECT_EQ(rotulo(w, "lblPagando"), "R$ 100,00");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtDesconto");
        digita(w, "txtDesconto", "5");
        tecla(Qt::Key_Return);
        EXPECT_EQ(teste::filho<QLineEdit>(w, "txtDesconto")->text(), "5,00");
        EXPECT_EQ(teste::filho<QLineEdit>(w, "txtTotal")->text(), "95,00");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtTotal");
        tecla(Qt::Key_Return);
        // Index 0 is the box that asked for the amount, index 1 the confirmation.
        const msg::Caixa& pergunta = m.mostradas().at(1);
        EXPECT_EQ(pergunta.titulo, "Recebimento de Contas ");
        EXPECT_EQ(pergunta.botoes(), msg::YesNo);
        // The second button of a Yes/No box is No, so one Enter too many does not record a
        // payment.
        EXPECT_EQ(pergunta.padrao(), msg::DefaultButton2);
        EXPECT_FALSE(teste::filho<QFrame>(w, "FrameRecebe")->isVisible());
        // The list read again: the remainder is the client's open debt.
        EXPECT_EQ(rotulo(w, "APAGAR"), "20,00");
        // Both rows now at 50 count as paid. The receipt of 95 is left out of the totals,
        // otherwise the purchases would read more than the original 50 + 70 = 120.
        EXPECT_EQ(rotulo(w, "Pago"), "100,00");
        EXPECT_EQ(rotulo(w, "TotCompras"), "120,00");
    });
    EXPECT_EQ(caixa(), (QStringList{"1 | Venda A Prazo Promissoria | 50 | PAGO |  | 01", "2 | Venda A Prazo Promissoria | 50 | PAGO |  | 01",
                                    "3 | Recebimento de vendas a prazo | 95 |  |  | 01",
                                    "4 | Restante de Pagamento | 20 | EM ABERTO |  | 01"}));
    // The global is emptied by the closing while the panel keeps its text; a second receipt in the
    // same window relies on this.
    EXPECT_EQ(g::OperadorCaixa, "");
    EXPECT_EQ(shell::operadorDoPainel(), "01 OPERADOR.: ZE");
    // The heading lines are filled out to 48 columns: 16 for the name, 17 spaces and 15 for the
    // phone. The amount printed is the one after the discount, and ten empty lines feed the paper
    // at the end.
    const QByteArray esperado =
        "================================================\r\n"
        "MERCADINHO TESTE                 Fone: 5555-1234\r\n"
        "RUA DAS FLORES, 10                   CENTRO - SP\r\n"
        "            CNPJ.: 12.345.678/0001-90\r\n"
        "------------------------------------------------\r\n"
        "Cliente.: 00012 FULANO DE TAL\r\n"
        "------------------------------------------------\r\n"
        "          Recebimento de Venda a Prazo\r\n"
        "------------------------------------------------\r\n"
        "    Pagamento  20/05/2026\r\n"
        "    Valor      R$ 95,00\r\n"
        "------------------------------------------------\r\n"
        "\r\n\r\n"
        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    // Read as Latin-1, which maps every byte to one character, so a difference shows up as
    // readable text.
    EXPECT_EQ(QString::fromLatin1(saida.bytes()).toStdString(), QString::fromLatin1(esperado).toStdString());
    EXPECT_EQ(saida.aberturas(), 1);
}

// Enter in the total right after a partial amount records the amount typed (less the
// discount), never the whole debt with a remainder on top.
TEST_F(FiltraConta, EnterNoTotalLogoDepoisDoValorParcial)
{
    // One row of 120 with 100 received is cut to 100 and paid, and the other 20 goes into a new
    // open row. The three rows add up only if the closing uses the typed amount.
    venda(QDate(2026, 4, 1), 120);
    parametro("LOCALCUPOM", "SEM");
    naJanela("00012", [](QWidget* w) {
        marca(w, {0});
        teste::Mensagens m;
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "100");
        m.espera("Confirma Recebimento.: R$ 100,00", msg::Yes);
        clica(w, "Recebe");
        // The total must hold the typed amount at once, because this test never presses Enter in
        // the discount, which would be another chance to fill it.
        EXPECT_EQ(teste::filho<QLineEdit>(w, "txtTotal")->text(), "100,00");
        auto* total = teste::filho<QLineEdit>(w, "txtTotal");
        QTest::mouseClick(total, Qt::LeftButton);
        total->setFocus();
        tecla(Qt::Key_Return);
    });
    EXPECT_EQ(caixa(), (QStringList{"1 | Venda A Prazo Promissoria | 100 | PAGO |  | 01",
                                    "2 | Recebimento de vendas a prazo | 100 |  |  | 01",
                                    "3 | Restante de Pagamento | 20 | EM ABERTO |  | 01"}));
    EXPECT_TRUE(saida.bytes().isEmpty()) << "SEM: no copies asked, nothing printed";
}

TEST_F(FiltraConta, ValoresRecusadosNaoGravamNemEncerram)
{
    venda(QDate(2026, 4, 1), 50);
    venda(QDate(2026, 4, 2), 70);
    naJanela("00012", [](QWidget* w) {
        marca(w, {0, 1});
        auto* painel = teste::filho<QFrame>(w, "FrameRecebe");
        {
            teste::Mensagens m;
            // Ten more than the marked 50 + 70 = 120.
            m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "130");
            m.espera(QString::fromUtf8("O Valor de recebimento não pode ser maior que o da dÍvida"));
            clica(w, "Recebe");
            EXPECT_FALSE(painel->isVisible());
            // A refused amount also clears the sum that was counted, so nothing remains that could
            // be closed.
            EXPECT_EQ(rotulo(w, "lblPagando"), "0");
        }
        {
            teste::Mensagens m;
            m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "-5");
            m.espera(QString::fromUtf8("O Valor de recebimento não pode ser negativo, Verifique!!!"));
            clica(w, "Recebe");
            EXPECT_FALSE(painel->isVisible());
        }
        {
            teste::Mensagens m;
            m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "", false);   // Cancel: the panel stays with the sum
            clica(w, "Recebe");
            EXPECT_TRUE(painel->isVisible());
            // After Cancel the label shows the counted sum as a plain number; an amount that was
            // confirmed shows as "R$ 120,00".
            EXPECT_EQ(rotulo(w, "lblPagando"), "120");
        }
        teste::Mensagens m;
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "100");
        clica(w, "Recebe");
        // One case for each rule, the last a single cent above the 100 received.
        const struct {
            const char* desconto;
            const char* mensagem;
        } casos[] = {
            {"abc", "O Desconto deve ser um valor, Verifique!!!"},
            {"-1", "O Desconto não pode ser negativo, Verifique!!!"},
            {"100,01", "O Desconto não pode ser maior que o valor recebido, Verifique!!!"},
        };
        for (const auto& k : casos) {
            SCOPED_TRACE(k.desconto);
            m.espera(QString::fromUtf8(k.mensagem));
            digita(w, "txtDesconto", k.desconto);
            tecla(Qt::Key_Return);
            // The focus must not move on to the total with a discount that was refused.
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtDesconto");
            // Nor is it taken from the total.
            m.espera(QString::fromUtf8(k.mensagem));
            // Goes around the Enter in the discount: the closing has to check the field again by
            // itself, and no confirmation question is expected here.
            teste::filho<QLineEdit>(w, "txtTotal")->setFocus();
            tecla(Qt::Key_Return);
            EXPECT_TRUE(painel->isVisible());
        }
    });
    // The values, the situations and the marks are all as they were before the first refusal.
    EXPECT_EQ(caixa(), (QStringList{"1 | Venda A Prazo Promissoria | 50 | EM ABERTO | x | 01",
                                    "2 | Venda A Prazo Promissoria | 70 | EM ABERTO | x | 01"}));
}

// The totals read "0" until a row adds to them, then "0.00"; the rows counted by the receive
// step are summed into lblPagando and txtTotal as the plain number.
TEST_F(FiltraConta, TextosDosTotaisEDaSomaContada)
{
    // In the fourth case 10 is paid and 10.5 + 85 = 95.5 is open: the totals read "10,00" and
    // "95,50", the counted sum "95,5". The last case shows that thousands get no separator. A null
    // soma means there is nothing open to mark.
    const struct Caso {
        std::vector<double> pagas, abertas;
        QString compras, pago, aPagar, soma;
    } casos[] = {
        {{}, {}, "0", "0", "0", {}},
        {{60}, {}, "60,00", "60,00", "0", {}},
        {{}, {50, 70}, "120,00", "0", "120,00", "120"},
        {{10}, {10.5, 85}, "105,50", "10,00", "95,50", "95,5"},
        {{}, {0.25, 10}, "10,25", "0", "10,25", "10,25"},
        {{2000}, {1000, 234.56}, "3234,56", "2000,00", "1234,56", "1234,56"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.compras.toStdString());
        // Also removes the marks the previous case left behind, since its receive step was
        // cancelled.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        int dia = 1;
        // Paid sales fall in March and open ones in April, so by date the paid ones come first and
        // the open ones start at line pagas.size().
        for (double v : k.pagas) venda(QDate(2026, 3, dia++), v, "PAGO");
        for (double v : k.abertas) venda(QDate(2026, 4, dia++), v);
        naJanela("00012", [&](QWidget* w) {
            EXPECT_EQ(rotulo(w, "TotCompras"), k.compras);
            EXPECT_EQ(rotulo(w, "Pago"), k.pago);
            EXPECT_EQ(rotulo(w, "APAGAR"), k.aPagar);
            EXPECT_EQ(rotulo(w, "lblPagando"), "0,00");
            EXPECT_EQ(teste::filho<QLineEdit>(w, "txtTotal")->text(), "0,00");
            // Without an open row the receive step has no sum to show, so the case ends with the
            // totals.
            if (k.soma.isEmpty()) return;
            for (int i = 0; i < int(k.abertas.size()); ++i) marca(w, {int(k.pagas.size()) + i});
            teste::Mensagens m;
            // Cancel leaves the counted sum on screen, which is the text to be checked.
            m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "", false);
            clica(w, "Recebe");
            EXPECT_TRUE(teste::filho<QFrame>(w, "FrameRecebe")->isVisible());
            EXPECT_EQ(rotulo(w, "lblPagando"), k.soma);
            EXPECT_EQ(teste::filho<QLineEdit>(w, "txtTotal")->text(), k.soma);
        });
    }
}

// The marks changed after the amount was confirmed: the closing records nothing, says so and
// goes back to the receive step over the marks as they are; the amount confirmed there pays
// exactly those rows. The same marks again (un-marked and marked back) close as confirmed.
TEST_F(FiltraConta, MarcasMudadasDepoisDoValorConfirmado)
{
    parametro("LOCALCUPOM", "SEM");
    const QString aviso =
        QString::fromUtf8("As contas marcadas foram alteradas depois da confirmação do valor, nada foi gravado, Verifique!!!");
    const struct Caso {
        const char* nome;
        std::vector<int> depois;    // the lines F3 is pressed on after the amount was confirmed
        const char* nova;           // the sum counted again; nullptr: the closing goes through
        QStringList situacoes;      // the three sales at the end
    } casos[] = {
        {"desmarca", {1}, "50", {"50 | PAGO | ", "70 | EM ABERTO | ", "30 | EM ABERTO | "}},
        {"marca outra", {2}, "150", {"50 | PAGO | ", "70 | PAGO | ", "30 | PAGO | "}},
        {"desmarca e marca de novo", {1, 1}, nullptr, {"50 | PAGO | ", "70 | PAGO | ", "30 | EM ABERTO | "}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        venda(QDate(2026, 4, 1), 50);
        venda(QDate(2026, 4, 2), 70);
        venda(QDate(2026, 4, 3), 30);
        naJanela("00012", [&](QWidget* w) {
            marca(w, {0, 1});
            teste::Mensagens m;
            m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "120");
            clica(w, "Recebe");
            // A failed ASSERT leaves only this lambda; naJanela still closes the window
            // afterwards.
            ASSERT_EQ(rotulo(w, "lblPagando"), "R$ 120,00");
            for (int l : k.depois) {
                clicaLinha(grade(w), l);
                tecla(Qt::Key_F3);
            }
            // Taken after the marks were changed, so the comparison below covers the marks as well
            // as the rows.
            const QStringList antes = caixa();
            if (k.nova) {
                m.espera(aviso);
                // The closing goes back to the receive step by itself and asks for the amount
                // again; Cancel here keeps the panel open with the new sum.
                m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "", false);
            } else {
                m.espera("Confirma Recebimento.: R$ 120,00", msg::Yes);
            }
            teste::filho<QLineEdit>(w, "txtDesconto")->setFocus();
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
            if (!k.nova) return;
            // Index 0 is the first amount box, index 1 the notice, and index 2 the amount asked
            // for again.
            EXPECT_EQ(m.mostradas().at(1).icone(), msg::Exclamation);
            EXPECT_EQ(caixa(), antes) << "nothing written, every mark as it was";
            // Back in the receive step over the new marks.
            EXPECT_TRUE(teste::filho<QFrame>(w, "FrameRecebe")->isVisible());
            EXPECT_EQ(rotulo(w, "lblPagando"), QString::fromUtf8(k.nova));
            // The ",00" is simply appended, which works because the sums in the table are whole
            // numbers. No copies are expected, as LOCALCUPOM is "SEM".
            recebe(w, m, k.nova, qPrintable(QStringLiteral("Confirma Recebimento.: R$ %1,00").arg(k.nova)), nullptr);
        });
        // Rows that were paid have lost their mark, and the row left out shows none either. The
        // filter on the type keeps the receipt out of this list.
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Valor, IFNULL(Situacao, ''), IFNULL(Verifica, '') FROM MovCaixa "
                                                            "WHERE tipo = 'Venda A Prazo Promissoria' ORDER BY Data"),
                  k.situacoes);
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Valor FROM MovCaixa WHERE tipo <> 'Venda A Prazo Promissoria'"),
                  QStringList{k.nova ? k.nova : "120"})
            << "one receipt, of the amount confirmed over the rows it pays, and no remainder";
    }
}

TEST_F(FiltraConta, SupervisorParaDescontoDeOperadorAcimaDeUm)
{
    venda(QDate(2026, 4, 1), 50);
    parametro("LOCALCUPOM", "SEM");
    // The number at the start of this text decides whether a discount needs a supervisor, and it
    // is also what the receipt stores as CD_OPER.
    operador("02 OPERADOR.: MARIA");
    naJanela("00012", [this](QWidget* w) {
        marca(w, {0});
        teste::Mensagens m;
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "50");
        clica(w, "Recebe");
        digita(w, "txtDesconto", "5");
        tecla(Qt::Key_Return);
        {
            teste::Modais modais;
            // Cancelling the password must end the closing before the confirmation question, for
            // which no answer has been queued yet.
            modais.quando("frmSenhaTemp", teste::eFecha([](QWidget* d) { clica(d, "cancelar"); }));
            tecla(Qt::Key_Return);
            EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
            EXPECT_TRUE(teste::filho<QFrame>(w, "FrameRecebe")->isVisible());
        }
        EXPECT_EQ(caixa("tipo = 'Recebimento de vendas a prazo'").size(), 0);
        // The password dialog took the activation, and the keys that follow need it back in this
        // window.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        // An administrator's password lets it go on.
        teste::Modais modais;
        modais.quando("frmSenhaTemp", teste::eFecha([](QWidget* d) {
            QTest::keyClicks(teste::filho<QLineEdit>(d, "txtSenha"), teste::Instalacao::senhaAdmin());
            clica(d, "ok");
        }));
        m.espera("Confirma Recebimento.: R$ 45,00", msg::Yes);
        teste::filho<QLineEdit>(w, "txtTotal")->setFocus();
        tecla(Qt::Key_Return);
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    });
    // 50 less the discount of 5. The receipt carries the till operator, 02, and not the supervisor
    // who allowed the discount.
    EXPECT_EQ(caixa("tipo = 'Recebimento de vendas a prazo'"), QStringList{"2 | Recebimento de vendas a prazo | 45 |  |  | 02"});
}

TEST_F(FiltraConta, NaoNaPerguntaNadaMudaEMarcasFicam)
{
    venda(QDate(2026, 4, 1), 50);
    naJanela("00012", [](QWidget* w) {
        marca(w, {0});
        teste::Mensagens m;
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "50");
        m.espera("Confirma Recebimento.: R$ 50,00", msg::No);
        clica(w, "Recebe");
        // Goes straight to the total; with no discount there is nothing to recalculate.
        teste::filho<QLineEdit>(w, "txtTotal")->setFocus();
        tecla(Qt::Key_Return);
        EXPECT_EQ(teste::linhasDaGrade(grade(w)).value(0).left(4), "x | ");
    });
    // After No, the row keeps its value, situation and mark, so the user can close again without
    // pressing F3. The operator is not emptied either, as that belongs to a recorded payment.
    EXPECT_EQ(caixa(), QStringList{"1 | Venda A Prazo Promissoria | 50 | EM ABERTO | x | 01"});
    EXPECT_EQ(g::OperadorCaixa, "01 OPERADOR.: ZE");
}

// Settled in two payments, each with its voucher; the client's totals follow.
TEST_F(FiltraConta, AcertoEmDuasPartesComOsDoisComprovantes)
{
    // Sale 1 is cut to 100 and paid, row 2 is its receipt, row 3 the open 20 and row 4 the second
    // receipt. The second payment covers its row in full, so no further remainder follows.
    venda(QDate(2026, 4, 1), 120);
    // With this value the voucher goes to the printer, where the recording keeps one document per
    // copy and not port bytes.
    parametro("LOCALCUPOM", "Padrao");
    parametro("TotEspacoCupom", "3");
    naJanela("00012", [](QWidget* w) {
        marca(w, {0});
        {
            teste::Mensagens m;
            recebe(w, m, "100", "Confirma Recebimento.: R$ 100,00", "2");
        }
        EXPECT_EQ(rotulo(w, "APAGAR"), "20,00");
        EXPECT_EQ(rotulo(w, "Pago"), "100,00");
        // The remainder is the last line.
        marca(w, {1});
        // The first closing emptied the operator global and nothing sets it again here, so this
        // payment depends on the operator shown in the panel.
        teste::Mensagens m;
        recebe(w, m, "20", "Confirma Recebimento.: R$ 20,00", "1");
        EXPECT_EQ(rotulo(w, "APAGAR"), "0");
        EXPECT_EQ(rotulo(w, "Pago"), "120,00");
        EXPECT_EQ(rotulo(w, "TotCompras"), "120,00");
    });
    EXPECT_EQ(caixa("tipo = 'Recebimento de vendas a prazo'"),
              (QStringList{"2 | Recebimento de vendas a prazo | 100 |  |  | 01", "4 | Recebimento de vendas a prazo | 20 |  |  | 01"}))
        << "the second receipt goes through on panel 7's operator";
    // Three printer documents: two copies of the first, one of the second.
    ASSERT_EQ(saida.documentos().size(), 3);
    EXPECT_EQ(saida.documentos()[0].value(10), "        Valor      R$ 100,00");
    // The second copy begins with six lines holding a dot, followed by its copy number.
    EXPECT_EQ(saida.documentos()[1].mid(0, 7), (QStringList{".", ".", ".", ".", ".", ".", "    2-VIA"}));
    EXPECT_EQ(saida.documentos()[2].value(10), "        Valor      R$ 20,00");
    EXPECT_EQ(saida.documentos()[2].size(), 15);
}

// Another workstation settles the same rows between the count and the closing: nothing is
// written here and the user is told.
TEST_F(FiltraConta, OutraEstacaoAcertouAsMesmasContasAntes)
{
    venda(QDate(2026, 4, 1), 50);
    venda(QDate(2026, 4, 2), 70);
    parametro("LOCALCUPOM", "SEM");
    naJanela("00012", [this](QWidget* w) {
        marca(w, {0, 1});
        teste::Mensagens m;
        // The count and the confirmed amount are taken here while both rows are still open, which
        // is the state the other station is about to change.
        m.esperaEntrada("CONFIRME O VALOR OU DIGITE UM NOVO.", "120");
        clica(w, "Recebe");
        QProcess outra;
        outra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A separate process works on the same installation, so the conflict goes through the real
        // database and not through objects shared with this test.
        outra.start(QString::fromUtf8(TALVO_BIN_DIR) + "/talvo-teste-acerto", {"fecha", inst.raiz(), "00012", "120", "0"});
        ASSERT_TRUE(outra.waitForStarted(10000));
        ASSERT_TRUE(outra.waitForReadyRead(30000));
        // The other process reports that it is ready and waits for "vai", so the two steps cannot
        // overlap by chance.
        EXPECT_EQ(outra.readLine().trimmed(), "pronto 2");
        outra.write("vai\n");
        // Its payment must be finished before this window tries to close; otherwise the outcome
        // would depend on timing.
        ASSERT_TRUE(outra.waitForFinished(30000));
        ASSERT_EQ(outra.exitCode(), 0);
        // The question is still asked: the conflict is found only when the closing goes to write,
        // after the Yes.
        m.espera("Confirma Recebimento.: R$ 120,00", msg::Yes);
        m.espera(QString::fromUtf8("Uma das contas marcadas já foi paga ou alterada em outra estação, nada foi gravado, Verifique!!!"));
        teste::filho<QLineEdit>(w, "txtTotal")->setFocus();
        tecla(Qt::Key_Return);
        // The list is read again after the refusal and shows what the other station recorded.
        EXPECT_EQ(rotulo(w, "APAGAR"), "0");
    });
    // One receipt only, with operator 09 of the other process; a second one would mean the debt
    // had been received twice.
    EXPECT_EQ(caixa("tipo = 'Recebimento de vendas a prazo'"), QStringList{"3 | Recebimento de vendas a prazo | 120 |  |  | 09"});
    EXPECT_EQ(g::OperadorCaixa, "01 OPERADOR.: ZE") << "nothing recorded here";
}

// A closing the database refuses records nothing and says why; a voucher that cannot be
// printed is told after the rows are recorded.
TEST_F(FiltraConta, FalhaAoGravarOuAoImprimir)
{
    venda(QDate(2026, 4, 1), 50);
    venda(QDate(2026, 4, 2), 70);
    // Fails only the insert of the remainder. RAISE(ABORT) undoes just that statement in SQLite,
    // so finding no paid row and no receipt afterwards shows that the closing undoes its other
    // writes too.
    inst.sql(inst.bancoPrincipal(), "CREATE TRIGGER falha BEFORE INSERT ON MovCaixa WHEN new.tipo = 'Restante de Pagamento' "
                                    "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    auto fecha = [](QWidget* w, teste::Mensagens& m, const char* aviso) {
        // 100 received of 120 leaves a remainder of 20, which is what sets off the trigger.
        recebe(w, m, "100", "Confirma Recebimento.: R$ 100,00", "1", aviso);
    };
    naJanela("00012", [&](QWidget* w) {
        marca(w, {0, 1});
        {
            teste::Mensagens m;
            fecha(w, m, "Não foi possível registrar o recebimento, Verifique!!!\n");
            EXPECT_TRUE(m.mostradas().back().texto.contains("disco cheio")) << m.mostradas().back().texto.toStdString();
        }
        // Neither a row set to paid nor a receipt may be left behind from the failed closing.
        EXPECT_EQ(caixa("Situacao = 'PAGO' OR tipo <> 'Venda A Prazo Promissoria'").size(), 0);
        EXPECT_EQ(g::OperadorCaixa, "01 OPERADOR.: ZE");
        EXPECT_TRUE(saida.bytes().isEmpty()) << "nothing printed for what was not recorded";
        // The marks survived the failure, so the second closing runs without F3. This time the
        // database accepts it and opening the output fails.
        inst.sql(inst.bancoPrincipal(), "DROP TRIGGER falha");
        saida.falhaAoAbrir();
        teste::Mensagens m;
        fecha(w, m, "Não foi possível imprimir o comprovante de pagamento, Verifique!!!\n");
    });
    // The receipt and the remainder both stay: a voucher that does not print does not undo the
    // payment.
    EXPECT_EQ(caixa("tipo <> 'Venda A Prazo Promissoria'").size(), 2);
}

} // namespace
