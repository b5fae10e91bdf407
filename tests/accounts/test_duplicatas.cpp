// The bills register as its user meets it: opened from the main window after the access check,
// its grid, menu and tool bar, the three orders and the filters, adding, deleting and deleting
// by due date, Esc closing the frames first.
#include "apoio_duplicatas.h"
#include "accounts/Contas.h"
#include "reports/Relatorios.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

using apoio::atual;
using apoio::enter;
using apoio::grade;
using apoio::linhas;
using apoio::texto;
using apoio::visivel;
using teste::clica;

// These tests drive the bills window through its own widgets and check what it shows against what
// the database holds. A test usually stores bills with conta, opens the window with abre, acts by
// key, click or menu, and then compares the grid rows with the stored row. Bills are stored before
// abre because the window reads its list on opening; a later change made by SQL reaches the grid
// only after a command that reads again. Message boxes and modal windows block their caller, so
// the expected answers are set up before the action that raises them.
struct Registro : apoio::BaseDuplicatas {};

// The bills go in as second, first, third, so neither insertion order nor the descriptions could
// pass for issue-date order, and the current row must be the last one, not the first.
TEST_F(Registro, AbreNaOrdemDeEmissaoNaUltimaContaComAsColunasDoSistema)
{
    conta({"SEGUNDA", 20, "ABERTO", QDate(2026, 2, 1), QDate(2026, 3, 5), "000002"});
    conta({"PRIMEIRA", 10, "PAGO", QDate(2026, 1, 1), QVariant(), "000001"});
    conta({"TERCEIRA", 12.5, "ABERTO", QDate(2026, 3, 1), QDate(2026, 4, 1), "000003"});
    // The payment columns are filled by SQL here, which gives one row with every date and amount
    // showing while the other two leave those cells empty.
    inst.sql(inst.bancoPrincipal(), "UPDATE Duplicatas SET Pagamento = '2026-01-10', Juros = 1, Desconto = 0.5 WHERE Descricao = 'PRIMEIRA'");
    auto w = abre();
    EXPECT_EQ(w->objectName(), "frmDuplicatas");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Contas a Pagar.: Ordem de Emissão"));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Nulls show as empty cells, dates as day/month/year, and amounts with a decimal comma and two
    // places, so the stored 12.5 reads 12,50.
    EXPECT_EQ(linhas(w.get()), (QStringList{"PRIMEIRA | 000001 | 01/01/2026 |  | 10/01/2026 | 1,00 | 0,50 | 10,00 | PAGO",
                                           "SEGUNDA | 000002 | 01/02/2026 | 05/03/2026 |  |  |  | 20,00 | ABERTO",
                                           "TERCEIRA | 000003 | 01/03/2026 | 01/04/2026 |  |  |  | 12,50 | ABERTO"}));
    EXPECT_EQ(atual(w.get()), "TERCEIRA");
    QTableView* g = grade(w.get());
    QStringList titulos;
    for (int c = 0; c < g->model()->columnCount(); ++c) titulos << g->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QString::fromUtf8("Descrição"), "Documento", QString::fromUtf8("Emissão"), "Vencimento",
                                    "Pagamento", "Juros", "Desc", "Valor", QString::fromUtf8("Situação")}));
    // Widths in twips (15 to a pixel), never narrower than a value shows.
    const int twips[] = {2715, 1080, 1050, 1140, 1065, 915, 885, 945, 945};
    // Integer division turns twips into pixels, for example 1080 / 15 = 72. The test is "at least"
    // because a column may be wider than its nominal size to fit its text.
    for (int c = 0; c < 9; ++c) EXPECT_GE(g->horizontalHeader()->sectionSize(c), twips[c] / 15) << c;
    // The first and last columns must be exact: 2715 / 15 = 181 and 945 / 15 = 63 pixels. Widening
    // is therefore not applied to the whole grid alike.
    EXPECT_EQ(g->horizontalHeader()->sectionSize(0), 2715 / 15);
    EXPECT_EQ(g->horizontalHeader()->sectionSize(8), 945 / 15);
    EXPECT_TRUE(teste::colunasCortadas(g).isEmpty()) << teste::colunasCortadas(g).join(", ").toStdString();
    EXPECT_FALSE(g->verticalHeader()->isVisible()) << "no record selectors";
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (const char* f : {"frameIncluir", "FrameExcluir", "framePagamento"}) EXPECT_FALSE(visivel(w.get(), f)) << f;
    // The frames' headings and buttons as the system writes them.
    const struct { const char* nome; const char* texto; } titulos2[] = {
        {"frameIncluir", "   =-=-=-=-=-=-=-=- INCLUSÃO DE CONTAS A PAGAR -=-=-=-=-=-=-=-=="},
        {"FrameExcluir", "=-= Exclusão por vencimento=-="}, {"Frame2", "Período"},
        {"framePagamento", "=-=-=-=-=-= CONFIRMAÇÃO DE PAGAMENTO =-=-=-=-=-="}};
    for (const auto& t : titulos2) EXPECT_EQ(teste::filho<QGroupBox>(w.get(), t.nome)->title(), QString::fromUtf8(t.texto));
    const struct { const char* nome; const char* texto; } botoes[] = {
        {"salvar", "&Salvar"}, {"cancelar", "&Cancelar"}, {"ExcluiData", "&OK"}, {"CancelExclui", "&Cancelar"},
        {"PAG", "&Confirmar"}, {"NOPAG", "Cancelar"}, {"sair", "Sair"}};
    // The ampersand is part of text() and marks the Alt mnemonic, so these comparisons also pin
    // which buttons have one: "&Cancelar" on two frames, plain "Cancelar" on the payment frame.
    for (const auto& b : botoes) EXPECT_EQ(teste::filho<QPushButton>(w.get(), b.nome)->text(), b.texto);
    EXPECT_FALSE(teste::filho<QPushButton>(w.get(), "sair")->isVisible()) << "never on screen; Esc reaches it";
    EXPECT_EQ(teste::filho<QLineEdit>(w.get(), "doc")->maxLength(), 20);
    // In a Qt input mask each 9 demands a digit and the part after the semicolon is the blank
    // character. The slashes are fixed, which is why the tests type dates as bare digits such as
    // 05042026.
    for (const char* d : {"vencimento", "Inicial", "Final", "pagamento"})
        EXPECT_EQ(teste::filho<QLineEdit>(w.get(), d)->inputMask(), "99/99/9999;_") << d;
}

TEST_F(Registro, ListaQueNaoSePodeLerDizPorqueEmVezDeParecerVazia)
{
    // Dropping the table before the window opens makes its first read fail, while the database
    // itself stays open.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE Duplicatas");
    teste::Mensagens msgs;
    // The expected text ends at the line break because what follows is the database's own reason,
    // whose wording is not pinned here.
    msgs.espera(QString::fromUtf8("Não foi possível ler as contas a pagar, Verifique!!!\n"), msg::OK, true);
    auto w = abre();
    EXPECT_EQ(msgs.mostradas().at(0).estilo, int(msg::Critical));
    EXPECT_TRUE(linhas(w.get()).isEmpty());
    // Nothing to act on: the commands do nothing.
    clica(w.get(), "EfetPag");
    // The one expected message has already been used, so a delete question here would have no
    // answer waiting for it. With no current row the command must stop before asking.
    clica(w.get(), "Excluir");
    EXPECT_FALSE(visivel(w.get(), "framePagamento"));
}

TEST_F(Registro, MenuEBarraDeFerramentasComoOSistema)
{
    auto w = abre();
    QMenuBar* barra = w->findChild<QMenuBar*>();
    ASSERT_NE(barra, nullptr);
    QStringList topo;
    for (QAction* a : barra->actions()) topo << a->text();
    EXPECT_EQ(topo, (QStringList{QString::fromUtf8("&Função"), "Sair"}));
    // The second entry of the bar is an action of its own, not a menu, so it is checked by its
    // object name.
    EXPECT_EQ(barra->actions()[1]->objectName(), "mnuSair");
    auto* funcao = w->findChild<QMenu*>("mnuFuncao");
    ASSERT_NE(funcao, nullptr);
    QStringList itens;
    // Each entry becomes name=text=shortcut, and a separator a dash. An entry without a shortcut
    // therefore ends in "=", and the comparison covers order, grouping and keys at once.
    for (QAction* a : funcao->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + "=" + a->text() + "=" + a->shortcut().toString());
    EXPECT_EQ(itens, (QStringList{"mnuinclui=&Incluir=F2", "mnuExcluir=&Excluir=", "mnuAlterar=&Alterar Dados=F4",
                                  "mnuExcluiData=Excluir por &data=", "mnuEfetPag=&Efetuar Pagamento=",
                                  QString::fromUtf8("mnuRelVenc=Relatório de Vencimentos="), "-",
                                  "mnuFiltPag=Filtrar &pagas=", "mnuFiltAbert=Filtrar &Abertas=",
                                  "mnuRemFilt=&Remover Filtros=", "-", "mnuMudarOrdem=Mudar a Ordem=F9"}));
    auto* Toolbar1 = teste::filho<QWidget>(w.get(), "Toolbar1");
    QStringList botoes;
    // Qt's tool bar owns an internal overflow button whose name starts with "qt_". It is skipped
    // so that only the window's own buttons are compared.
    for (QToolButton* b : Toolbar1->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (!b->objectName().startsWith("qt_")) botoes << b->objectName() + "=" + b->toolTip();
    EXPECT_EQ(botoes, (QStringList{"Incluir=Incluir Conta", "Excluir=Excluir Conta", "ExcluirData=Excluir Conta Por Data...",
                                   "EfetPag=Efetuar Pagamento", "FiltPagas=Filtrar Contas Pagas",
                                   "FiltAberto=Filtrar Contas Em Aberto", "RemFiltro=Remover Filtro",
                                   QString::fromUtf8("MudaOrdem=Muda a Ordem de Visualização   F9"), "Sair=Sair"}));
}

// The dates are chosen so that issue order, GAMA, BETA, ALFA, is the reverse of due-date order.
// Name order equals due-date order, so between those two only the caption tells which is in force.
TEST_F(Registro, F9TrocaAOrdemERemoverFiltrosNaoTocaNaLegenda)
{
    conta({"BETA", 1, "ABERTO", QDate(2026, 1, 2), QDate(2026, 5, 1)});
    conta({"ALFA", 1, "PAGO", QDate(2026, 1, 3), QDate(2026, 4, 1)});
    conta({"GAMA", 1, "ABERTO", QDate(2026, 1, 1), QDate(2026, 6, 1)});
    auto w = abre();
    // Keeps just the description, the first field of each row, and joins them, so that a whole
    // ordering compares as one string.
    auto ordem = [&] {
        QStringList r;
        for (const QString& l : linhas(w.get())) r << l.section(" | ", 0, 0);
        return r.join(",");
    };
    EXPECT_EQ(ordem(), "GAMA,BETA,ALFA");
    // The window opens in issue-date order, yet the first F9 goes to due date, then issue date,
    // then name, and the fourth press is back at due date. The opening state thus stands just
    // before the first step of the cycle.
    const struct { const char* sufixo; const char* ordem; } ciclo[] = {
        {".: Ordem de Vencimento", "ALFA,BETA,GAMA"}, {".: Ordem de Emissão", "GAMA,BETA,ALFA"},
        {".: Ordem de Nome", "ALFA,BETA,GAMA"}, {".: Ordem de Vencimento", "ALFA,BETA,GAMA"}};
    for (const auto& c : ciclo) {
        teste::tecla(Qt::Key_F9);
        EXPECT_EQ(w->windowTitle(), "Contas a Pagar" + QString::fromUtf8(c.sufixo));
        EXPECT_EQ(ordem(), c.ordem);
        // With three bills the last row has index 2; each change of order moves the current row
        // there instead of following the bill that was current.
        EXPECT_EQ(apoio::linhaAtual(w.get()), 2) << "on the last row";
    }
    // The filters leave the caption and the cycle alone; removing them gives issue-date order.
    ASSERT_TRUE(teste::escolheMenu(w.get(), "mnuFiltPag"));
    EXPECT_EQ(ordem(), "ALFA");
    clica(w.get(), "FiltAberto");
    EXPECT_EQ(ordem(), "BETA,GAMA");
    EXPECT_EQ(atual(w.get()), "GAMA");
    clica(w.get(), "RemFiltro");
    EXPECT_EQ(ordem(), "GAMA,BETA,ALFA");
    EXPECT_EQ(apoio::linhaAtual(w.get()), 0) << "on the first row";
    // Four presses left the caption at due date, and it stays so although the rows are now in
    // issue-date order. The next change goes on from the caption's step, so it gives Emissão and
    // not Nome.
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Contas a Pagar.: Ordem de Vencimento"));
    clica(w.get(), "MudaOrdem");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Contas a Pagar.: Ordem de Emissão"));
}

// Goes through one inclusion with each refusal in turn, repairing one box at a time, so the order
// of the checks is visible: description, then document, then amount.
TEST_F(Registro, InclusaoPeloTecladoComAsRecusasNaOrdem)
{
    auto w = abre();
    teste::tecla(Qt::Key_F2);
    ASSERT_TRUE(visivel(w.get(), "frameIncluir"));
    EXPECT_EQ(teste::filho<QGroupBox>(w.get(), "frameIncluir")->title(),
              QString::fromUtf8("   =-=-=-=-=-=-=-=- INCLUSÃO DE CONTAS A PAGAR -=-=-=-=-=-=-=-=="));
    // The due date is offered as the test's current day, 10 March 2026, the same day that is later
    // stored as the issue date.
    EXPECT_EQ(texto(w.get(), "vencimento"), "10/03/2026");
    auto* salvar = teste::filho<QPushButton>(w.get(), "salvar");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Descricao");
    // An empty description: Enter walks on to "&Salvar", which does nothing and says nothing.
    for (int i = 0; i < 3; ++i) enter();
    // Three Enters go from description to document to amount to the button. The due date is left
    // out of this path, since it already has a value.
    EXPECT_EQ(QApplication::focusWidget(), salvar);
    {
        // No message is expected in this scope: the empty description is refused without a word
        // and the frame stays open.
        teste::Mensagens msgs;
        enter();
    }
    EXPECT_TRUE(visivel(w.get(), "frameIncluir"));
    teste::filho<QLineEdit>(w.get(), "Descricao")->setFocus();
    teste::teclasNoFoco("aluguel");
    enter();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "doc");
    teste::teclasNoFoco("A1");
    enter();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "valor");
    // The boxes accept any text while typing; "A1" and "abc" are judged only when the button is
    // pressed.
    teste::teclasNoFoco("abc");
    enter();
    EXPECT_EQ(QApplication::focusWidget(), salvar);
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("O campo documento deve ser numérico"));
        enter();
        // Document and amount are both wrong at this point, yet one message appears: the first
        // refusal ends the attempt and puts the focus on its box.
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::OKOnly));
        EXPECT_EQ(msgs.mostradas()[0].titulo, msg::tituloAplicacao());
    }
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "doc");
    teste::digita(w.get(), "doc", "12");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Valor inválido, verifique!!!"));
        clica(w.get(), "salvar");
        EXPECT_EQ(msgs.mostradas().at(0).estilo, int(msg::Exclamation));
    }
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "valor");
    // Brazilian notation, with a dot for thousands and a comma for decimals: 1.234,5 is stored as
    // 1234.5.
    teste::digita(w.get(), "valor", "1.234,5");
    teste::digita(w.get(), "vencimento", "05042026");
    enter();   // the due date moves on to "&Salvar" too
    EXPECT_EQ(QApplication::focusWidget(), salvar);
    enter();
    EXPECT_FALSE(visivel(w.get(), "frameIncluir"));
    EXPECT_TRUE(salvar->isEnabled());
    // The description is stored in capitals and the document 12 is padded with zeros to six
    // digits, 000012. The fields are description, document, issue, due, payment, interest,
    // discount, amount and status, with <nulo> for a database null.
    EXPECT_EQ(noBanco(1), "ALUGUEL | 000012 | 2026-03-10 | 2026-04-05 | <nulo> | <nulo> | <nulo> | 1234.5 | ABERTO");
    EXPECT_EQ(atual(w.get()), "ALUGUEL");
    // A seven-digit document keeps six; a due date emptied stores none; the list keeps its filter.
    clica(w.get(), "FiltPagas");
    clica(w.get(), "Incluir");
    teste::digita(w.get(), "Descricao", "luz");
    teste::digita(w.get(), "doc", "1234567");
    teste::digita(w.get(), "valor", "10");
    teste::filho<QLineEdit>(w.get(), "vencimento")->clear();
    clica(w.get(), "salvar");
    // The seventh digit is cut from the right, 1234567 giving 123456, and the emptied due date
    // becomes a null rather than an error.
    EXPECT_EQ(noBanco(2), "LUZ | 123456 | 2026-03-10 | <nulo> | <nulo> | <nulo> | <nulo> | 10 | ABERTO");
    EXPECT_TRUE(linhas(w.get()).isEmpty()) << "the paid filter still applies";
    // Cancel hides the frame and stores nothing.
    clica(w.get(), "Incluir");
    teste::digita(w.get(), "Descricao", "agua");
    clica(w.get(), "cancelar");
    EXPECT_FALSE(visivel(w.get(), "frameIncluir"));
    // The count is read from the table because the paid filter hides both open bills, so the grid
    // could not show whether a third was stored.
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT count(*) FROM Duplicatas").toInt(), 2);
}

TEST_F(Registro, InclusaoQueOBancoRecusaDizPorqueEMantemODigitado)
{
    // The trigger aborts every insert with a known reason while reads still work, so the window
    // opens normally and fails only on saving.
    inst.sql(inst.bancoPrincipal(), "CREATE TRIGGER recusa BEFORE INSERT ON Duplicatas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    auto w = abre();
    clica(w.get(), "Incluir");
    teste::digita(w.get(), "Descricao", "luz");
    teste::digita(w.get(), "doc", "1");
    teste::digita(w.get(), "valor", "10");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Não foi possível incluir a conta, Verifique!!!\ndisco cheio"), msg::OK, true);
        clica(w.get(), "salvar");
    }
    EXPECT_TRUE(visivel(w.get(), "frameIncluir"));
    // The text is still in small letters as typed: the capitals are applied to what is stored, not
    // to the box, so a failed save leaves the entry untouched for another try.
    EXPECT_EQ(texto(w.get(), "Descricao"), "luz");
}

TEST_F(Registro, ExcluirPerguntaComNaoPorPadraoEApagaAContaAtual)
{
    conta({"A"});
    const qint64 b = conta({"B"});
    conta({"C"});
    auto w = abre();
    // B is the middle row, so the test can tell deletion of the current bill from deletion of the
    // first or the last.
    apoio::selecionaLinha(w.get(), 1);
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::No);
        clica(w.get(), "Excluir");
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].titulo, "Excluir Clientes");
        // DefaultButton2 makes No the default button, so an Enter pressed by habit does not
        // delete.
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::YesNo | msg::Question | msg::DefaultButton2));
    }
    EXPECT_EQ(linhas(w.get()).size(), 3);
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
        ASSERT_TRUE(teste::escolheMenu(w.get(), "mnuExcluir"));
    }
    // An empty string from noBanco means that no row with that code is left.
    EXPECT_EQ(noBanco(b), "");
    EXPECT_EQ(linhas(w.get()).size(), 2);
    // C has moved up into the place of the deleted B and becomes current, so the user's position
    // in the list is kept.
    EXPECT_EQ(atual(w.get()), "C");
    // An empty list: nothing to ask about.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM Duplicatas");
    // The SQL delete happens behind the window's back; removing the filters makes it read again
    // and find the list empty.
    clica(w.get(), "RemFiltro");
    teste::Mensagens nenhuma;
    clica(w.get(), "Excluir");
}

TEST_F(Registro, ExclusaoPorVencimentoNaVistaEmVigorComMensagens)
{
    conta({"DEZ", 1, "ABERTO", QDate(2023, 12, 1), QDate(2023, 12, 31)});
    conta({"PRIMEIRO", 1, "ABERTO", QDate(2023, 12, 2), QDate(2024, 1, 1)});
    conta({"PAGA", 1, "PAGO", QDate(2023, 12, 3), QDate(2024, 1, 15)});
    conta({"ULTIMO", 1, "ABERTO", QDate(2023, 12, 4), QDate(2024, 1, 31)});
    conta({"SEM", 1, "ABERTO", QDate(2023, 12, 5), QVariant()});
    auto w = abre();
    // The filter is set before the deletion because it limits it: PRIMEIRO and ULTIMO also fall
    // due in January 2024, but only PAGA is in the paid view.
    clica(w.get(), "FiltPagas");
    clica(w.get(), "ExcluirData");
    ASSERT_TRUE(visivel(w.get(), "FrameExcluir"));
    EXPECT_EQ(texto(w.get(), "Inicial"), "10/03/2026");
    EXPECT_EQ(texto(w.get(), "Final"), "10/03/2026");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Inicial");
    QApplication::processEvents();   // entering the box selected its text
    teste::teclasNoFoco("01012024");
    enter();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Final");
    QApplication::processEvents();
    teste::teclasNoFoco("31012024");
    enter();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "ExcluiData");
    {
        teste::Mensagens msgs;
        msgs.espera("Excluido com sucesso !!!");
        enter();
        EXPECT_EQ(msgs.mostradas().at(0).estilo, int(msg::Exclamation));
    }
    EXPECT_FALSE(visivel(w.get(), "FrameExcluir"));
    // Reads the table and not the grid, since bills outside the current view must be seen to
    // survive. Ordering by Codigo gives the order of insertion.
    auto restam = [&] { return teste::linhasTexto(inst.bancoPrincipal(), "SELECT Descricao FROM Duplicatas ORDER BY Codigo").join(","); };
    EXPECT_EQ(restam(), "DEZ,PRIMEIRO,ULTIMO,SEM") << "only the paid view's bills";
    // An invalid date does nothing; a start after the end deletes nothing and says it succeeded.
    clica(w.get(), "RemFiltro");
    clica(w.get(), "ExcluirData");
    // Four digits fill just day and month, 31/02 without a year, which is no date. The frame stays
    // open and nothing is said.
    teste::digita(w.get(), "Inicial", "3102");
    {
        teste::Mensagens nenhuma;
        clica(w.get(), "ExcluiData");
    }
    EXPECT_TRUE(visivel(w.get(), "FrameExcluir"));
    // From 31 January back to 1 January no due date can match. Deleting no rows counts as success,
    // so the message is the same as after a real deletion.
    teste::digita(w.get(), "Inicial", "31012024");
    teste::digita(w.get(), "Final", "01012024");
    {
        teste::Mensagens msgs;
        msgs.espera("Excluido com sucesso !!!");
        clica(w.get(), "ExcluiData");
    }
    EXPECT_EQ(restam(), "DEZ,PRIMEIRO,ULTIMO,SEM");
    // A delete that fails says so; the frame stays for another try.
    inst.sql(inst.bancoPrincipal(), "CREATE TRIGGER recusa BEFORE DELETE ON Duplicatas BEGIN SELECT RAISE(ABORT, 'base bloqueada'); END");
    // No filter is in force now, so the January range does find bills. That matters because an
    // SQLite trigger fires per row, and a range without bills would not raise the error.
    clica(w.get(), "ExcluirData");
    teste::digita(w.get(), "Inicial", "01012024");
    teste::digita(w.get(), "Final", "31012024");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Não foi possível excluir as contas, Verifique!!!\nbase bloqueada"), msg::OK, true);
        clica(w.get(), "ExcluiData");
        EXPECT_EQ(msgs.mostradas().at(0).estilo, int(msg::Critical));
    }
    EXPECT_TRUE(visivel(w.get(), "FrameExcluir"));
    // The button must be usable after the failure, or the user could not try again without
    // reopening the frame.
    EXPECT_TRUE(teste::filho<QPushButton>(w.get(), "ExcluiData")->isEnabled());
    EXPECT_EQ(restam(), "DEZ,PRIMEIRO,ULTIMO,SEM");
    clica(w.get(), "CancelExclui");
    EXPECT_FALSE(visivel(w.get(), "FrameExcluir"));
}

// With two frames open, a single Esc hides both, leaves the window on screen and returns the focus
// to the grid.
TEST_F(Registro, EscEscondeOsQuadrosPrimeiroDepoisFecha)
{
    conta({"A"});
    auto w = abre();
    clica(w.get(), "Incluir");
    clica(w.get(), "ExcluirData");
    teste::tecla(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(visivel(w.get(), "frameIncluir"));
    EXPECT_FALSE(visivel(w.get(), "FrameExcluir"));
    EXPECT_EQ(QApplication::focusWidget(), grade(w.get()));
    clica(w.get(), "Sair");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Registro, MenuEBotaoPagarDaJanelaPrincipalAbremDepoisDaVerificacao)
{
    contas::registra();
    // The opener registry outlives the test, so the destructor takes the entry out again even when
    // an ASSERT leaves the function early.
    struct Volta { ~Volta() { shell::registraAbridor("frmDuplicatas", nullptr); } } volta;
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaDisponiveis();
    EXPECT_TRUE(m->findChild<QAction*>("mnuContPag")->isEnabled());
    {
        teste::Modais modais;
        // The handler is set before the menu is used, because the modal window holds the caller
        // until something closes it.
        modais.quando("frmDuplicatas", teste::eFecha([](QWidget* w) { clica(w, "Sair"); }));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuContPag"));
        clica(m, "Pagar");
        // The name appears twice, once for the menu entry and once for the Pagar button: both ways
        // lead to the same window.
        EXPECT_EQ(modais.abertas(), (QStringList{"frmDuplicatas", "frmDuplicatas"}));
    }
    g::TipoUsuario = "OPERADOR";
    {
        teste::Modais modais;
        // For a user of type OPERADOR the password dialog comes first. Cancelling it must end the
        // matter, so it is the sole window opened.
        modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
        modais.quando("frmDuplicatas", [](QWidget* w) {
            ADD_FAILURE() << "opened without the supervisor";
            // Should the register open after all, it is closed here so that the test reports a
            // failure instead of waiting on a modal window.
            w->close();
        });
        ASSERT_TRUE(teste::escolheMenu(m, "mnuContPag"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    }
    shell::MdiPrincipal::descarrega();
}

TEST_F(Registro, RelatorioDeVencimentosSoComQuemOAbra)
{
    auto w = abre();
    auto* item = w->findChild<QAction*>("mnuRelVenc");
    EXPECT_FALSE(item->isEnabled());
    static int aberto = 0;
    // The counter is static, so it keeps its value if the test runs again in the same process and
    // has to be reset.
    aberto = 0;
    shell::registraAbridor("frmRelatApagar", [] { ++aberto; });
    struct Volta { ~Volta() { shell::registraAbridor("frmRelatApagar", nullptr); } } volta;
    // The opener was registered after the window opened, and the entry works in that same window:
    // availability is not fixed at opening.
    ASSERT_TRUE(teste::escolheMenu(w.get(), "mnuRelVenc"));
    EXPECT_EQ(aberto, 1);
}

// The real payables report from the register's menu: Enter three times lists the bills due today.
TEST_F(Registro, RelatorioDeVencimentosAbreOPeriodoELista)
{
    // LUZ falls due on the test's current day and AGUA one day later, so the default period must
    // list the first and leave out the second.
    conta({.descricao = "LUZ", .valor = 80.5, .vencimento = QDate(2026, 3, 10), .documento = "000123"});
    conta({.descricao = "AGUA", .valor = 30, .vencimento = QDate(2026, 3, 11), .documento = "000124"});
    relatorios::registra();
    struct Volta {
        ~Volta()
        {
            for (const char* n : {"frmRelatApagar", "frmRelatReceber", "frmRelartValidade", "frmCenterRel"})
                shell::registraAbridor(n, nullptr);
        }
    } volta;
    auto w = abre();
    QStringList lista;
    teste::Modais modais;
    modais.quando("frmRelatApagar", teste::eFecha([](QWidget* d) {
        QApplication::setActiveWindow(d);
        for (int i = 0; i < 3; ++i) teste::tecla(Qt::Key_Return);
        // The third Enter opens the list, which is modal and has been closed by the time this line
        // runs. The period window has to be active again to receive Esc.
        QApplication::setActiveWindow(d);
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    modais.quando("frmListaDupli", teste::eFecha([&](QWidget* l) {
        // The rows are copied while the list window still exists, since it is gone by the time
        // they are compared.
        lista = teste::linhasDaGrade(teste::filho<QTableView>(l, "DBGrid1"));
        clica(l, "Sair");
    }));
    ASSERT_TRUE(teste::escolheMenu(w.get(), "mnuRelVenc"));
    EXPECT_EQ(modais.abertas(), (QStringList{"frmRelatApagar", "frmListaDupli"}));
    EXPECT_EQ(lista, QStringList{"000123 | LUZ | 10/03/2026 | 80,50"});
}

} // namespace
