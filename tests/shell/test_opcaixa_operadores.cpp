// Cash operators: the register, the choice of the active operator and the shared cursor.
#include "apoio_principal.h"
#include "support/Dados.h"
#include "support/Janelas.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "shell/FrmOpCaixa.h"
#include "shell/MdiPrincipal.h"
#include "shell/Configuracao.h"
#include "shell/Janelas.h"
#include "ui/ModeloCursor.h"

#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Par = std::pair<QString, QString>;

// Reads the table straight from the database, past the window and its cursor, so it shows what was
// really stored. Rows come in rowid order, which for these inserts is the order of insertion, and
// repeated codes stay as separate pairs.
std::vector<Par> operadores(const teste::Instalacao& inst)
{
    std::vector<Par> r;
    for (const QVariantList& l : teste::linhas(inst.bancoPrincipal(), "SELECT CD_OPER, NOME FROM OpeCaixa ORDER BY rowid"))
        r.emplace_back(l[0].toString(), l[1].toString());
    return r;
}

// Takes the texts through the grid's model, in row order, so the result can be compared directly
// with operadores(). It walks all the rows, so calling it in the large-table test would defeat the
// read limits checked there.
std::vector<Par> grade(QWidget* w)
{
    auto* m = teste::filho<QTableView>(w, "GridOpCaixa")->model();
    std::vector<Par> r;
    for (int i = 0; i < m->rowCount(); ++i)
        r.emplace_back(m->index(i, 0).data().toString(), m->index(i, 1).data().toString());
    return r;
}

QPushButton* botao(QWidget* w, const char* n) { return teste::filho<QPushButton>(w, n); }
using teste::clica;
using teste::digita;
// linha counts from zero, so 1 is the second operator. Changing the current index also moves the
// shared cursor behind the grid, which the last test of this group checks before it relies on it.
void selecionaLinha(QWidget* w, int linha)
{
    auto* g = teste::filho<QTableView>(w, "GridOpCaixa");
    g->setCurrentIndex(g->model()->index(linha, 1));
}

struct OpCaixa : ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so rows inserted by one test are not
    // there for the next.
    teste::Instalacao inst;
    void SetUp() override
    {
        // With this role the tests can press "Incluir" and "Excluir" without meeting the
        // supervisor's password window. The test for a common operator overwrites it in its own
        // body, after SetUp has run.
        g::TipoUsuario = "ADMINISTRADOR";
    }
    // Writes the row as given, without the padding and upper-casing that the window's "Gravar"
    // applies, so callers pass codes already in two digits. The tests insert before they build the
    // window, which then finds the rows on opening.
    void insere(const QString& cod, const QString& nome)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES (?, ?)", {cod, nome});
    }
};

TEST_F(OpCaixa, JanelaListaOsOperadoresNaOrdemDaTabela)
{
    // The rows are sorted neither by code nor by name: ordering by code would put JOAO first and
    // ordering by name would put CARLA first, so only table order satisfies the comparison below.
    insere("03", "MARIA");
    insere("01", "JOAO");
    insere("03", "CARLA");   // codes need not be unique
    shell::FrmOpCaixa w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmOpCaixa");
    EXPECT_EQ(w.windowTitle(), "Cadastro de Operador de Caixa");
    auto* m = teste::filho<QTableView>(&w, "GridOpCaixa")->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Cod. Operador");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(grade(&w), (std::vector<Par>{{"03", "MARIA"}, {"01", "JOAO"}, {"03", "CARLA"}}));
    EXPECT_FALSE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
    const struct { const char* nome; const char* dica; } dicas[] = {
        {"Incluir", "Incluir Novo Operador de Caixa"}, {"Excluir", "Excluir Operador de Caixa"}, {"sair", "Sair"}};
    for (const auto& d : dicas) EXPECT_EQ(botao(&w, d.nome)->toolTip(), d.dica);
    EXPECT_EQ(botao(&w, "AtivCaixa")->text(), "Ativar Caixa");
}

TEST_F(OpCaixa, GradeLeSoAsLinhasQueMostraESegueOCursor)
{
    // A table far larger than any shop keeps: opening the window reads what the grid shows.
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO OpeCaixa (CD_OPER, NOME) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
             "WHERE i < 200000) SELECT printf('%02d', i % 100), 'OPERADOR ' || i FROM n");
    shell::FrmOpCaixa w;
    w.show();
    // The grid asks for rows when it is painted. Without this wait the limit on rows read could
    // hold merely because nothing had been drawn yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* g = teste::filho<QTableView>(&w, "GridOpCaixa");
    auto* m = qobject_cast<ui::ModeloCursor*>(g->model());
    ASSERT_NE(m, nullptr);
    // The model reports the full 200000 rows while having read no more than two blocks, so the
    // count must not come from fetching the table.
    EXPECT_EQ(m->rowCount(), 200000);
    EXPECT_LE(m->linhasLidas(), 2 * ui::ModeloCursor::LinhasPorBloco);
    EXPECT_EQ(g->currentIndex().row(), 0);

    // Choosing a row far down and activating it takes that operator.
    g::OperadorCaixa.clear();
    // Row 150000 counts from zero, so it is the record generated with i = 150001. Its code is
    // 150001 % 100 = 1, printed as "01", and its name is "OPERADOR 150001".
    selecionaLinha(&w, 150000);
    clica(&w, "AtivCaixa");
    EXPECT_EQ(g::OperadorCaixa, shell::FrmOpCaixa::textoOperador("01", "OPERADOR 150001"));
    // The allowance grows from two blocks to four, which leaves room for the jump and the
    // activation but not for reading the 150000 rows in between.
    EXPECT_LE(m->linhasLidas(), 4 * ui::ModeloCursor::LinhasPorBloco);
    g::OperadorCaixa.clear();
}

TEST_F(OpCaixa, GravarValidaCodigoENomeEFormataOsDados)
{
    // The last two fields matter only when mensagem is null. Codes are trimmed and padded to two
    // digits (" 3" gives "03") and zero is accepted as "00", while a sign or a comma is refused.
    // With both boxes empty the code's message comes first, so the code is checked before the
    // name. A name of blanks counts as empty, and upper-casing must also cover accented letters.
    const struct {
        const char* codigo; const char* nome;
        const char* mensagem;          // nullptr: stored
        const char* codigoGravado; const char* nomeGravado;
    } casos[] = {
        {"7", "fulano", nullptr, "07", "FULANO"},
        {"12", "Beltrano", nullptr, "12", "BELTRANO"},
        {"0", "ze", nullptr, "00", "ZE"},
        {" 3", "joão da conceição", nullptr, "03", "JOÃO DA CONCEIÇÃO"},
        {"x", "fulano", "O Campo Código Deve Ser Numérico", nullptr, nullptr},
        {"", "fulano", "O Campo Código Deve Ser Numérico", nullptr, nullptr},
        {"", "", "O Campo Código Deve Ser Numérico", nullptr, nullptr},
        {"-1", "fulano", "O Campo Código Deve Ser Numérico", nullptr, nullptr},
        {"1,", "fulano", "O Campo Código Deve Ser Numérico", nullptr, nullptr},
        {"5", "", "O Campo Nome é Obrigatório", nullptr, nullptr},
        {"5", "   ", "O Campo Nome é Obrigatório", nullptr, nullptr},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo + std::string(" / ") + k.nome);
        // Removes what the previous case stored, before the window is built, so the table and the
        // grid can be compared with this one case alone.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM OpeCaixa");
        shell::FrmOpCaixa w;
        w.show();
        clica(&w, "Incluir");
        ASSERT_TRUE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
        EXPECT_EQ(w.focusWidget(), teste::filho<QLineEdit>(&w, "txtCodigo"));
        digita(&w, "txtCodigo", k.codigo);
        digita(&w, "txtNome", QString::fromUtf8(k.nome));
        teste::Mensagens m;
        // The expected message has to be announced before the click, because "Gravar" raises it
        // while the click is still being handled.
        if (k.mensagem) m.espera(QString::fromUtf8(k.mensagem));
        clica(&w, "Gravar");
        if (k.mensagem) {
            // Stops the test here if no message came up, since the next lines index the first one.
            ASSERT_EQ(m.mostradas().size(), 1u);
            EXPECT_EQ(m.mostradas()[0].estilo, int(msg::OKOnly));
            EXPECT_EQ(m.mostradas()[0].titulo, msg::tituloAplicacao());
            EXPECT_TRUE(operadores(inst).empty()) << k.codigo;
            EXPECT_TRUE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
            // The message itself tells which box is at fault. A bad code is cleared and gets the
            // focus back; a missing name moves the focus to the name box.
            const bool numerico = QString::fromUtf8(k.mensagem).contains("Numérico");
            if (numerico) {
                EXPECT_EQ(teste::filho<QLineEdit>(&w, "txtCodigo")->text(), "");
                EXPECT_EQ(w.focusWidget(), teste::filho<QLineEdit>(&w, "txtCodigo"));
            } else {
                EXPECT_EQ(w.focusWidget(), teste::filho<QLineEdit>(&w, "txtNome"));
            }
        } else {
            EXPECT_EQ(operadores(inst), (std::vector<Par>{{k.codigoGravado, QString::fromUtf8(k.nomeGravado)}}));
            // The window is still the same one, so the grid must have picked up the new row
            // without being reopened.
            EXPECT_EQ(grade(&w), operadores(inst));
            EXPECT_FALSE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
        }
    }
}

TEST_F(OpCaixa, CancelarEEscAbandonamOOperadorComecado)
{
    shell::FrmOpCaixa w;
    w.show();
    clica(&w, "Incluir");
    digita(&w, "txtCodigo", "4");
    digita(&w, "txtNome", "ana");
    clica(&w, "Cancelar");
    EXPECT_FALSE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
    clica(&w, "Incluir");
    digita(&w, "txtCodigo", "4");
    // The key goes to the text box, where the user would be typing, and must close the entry frame
    // without reaching the dialog's own handling of Esc.
    QTest::keyClick(teste::filho<QLineEdit>(&w, "txtCodigo"), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Esc first closes the entry frame";
    EXPECT_FALSE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
    // With the frame already closed, the same key now closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(operadores(inst).empty());
}

// Only the keyboard: Enter moves from box to box without storing, Enter on "Gravar" stores.
TEST_F(OpCaixa, CadastroSoPeloTecladoComOsDoisEnter)
{
    // Qt gives the main Enter key and the keypad one different key codes, and the keypad one also
    // carries a modifier. A handler that looks at just one of them, or that demands no modifier,
    // fails one of the two passes.
    const struct { Qt::Key tecla; Qt::KeyboardModifiers mod; } enters[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& e : enters) {
        inst.sql(inst.bancoPrincipal(), "DELETE FROM OpeCaixa");
        shell::FrmOpCaixa w;
        w.show();
        QTest::keyClick(botao(&w, "Incluir"), e.tecla, e.mod);
        ASSERT_TRUE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
        QTest::keyClicks(teste::filho<QLineEdit>(&w, "txtCodigo"), "4");
        QTest::keyClick(teste::filho<QLineEdit>(&w, "txtCodigo"), e.tecla, e.mod);
        EXPECT_EQ(w.focusWidget(), teste::filho<QLineEdit>(&w, "txtNome"));
        QTest::keyClicks(teste::filho<QLineEdit>(&w, "txtNome"), "ana");
        QTest::keyClick(teste::filho<QLineEdit>(&w, "txtNome"), e.tecla, e.mod);
        EXPECT_EQ(w.focusWidget(), botao(&w, "Gravar"));
        // Two Enters have been pressed by now. A dialog's default button answers Enter, so a row
        // here would mean the key went past the text boxes and stored the entry early.
        EXPECT_TRUE(operadores(inst).empty());
        QTest::keyClick(botao(&w, "Gravar"), e.tecla, e.mod);
        EXPECT_EQ(operadores(inst), (std::vector<Par>{{"04", "ANA"}}));
        EXPECT_FALSE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
        // Storing by Enter must not also close the dialog.
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(OpCaixa, FecharAJanelaDuranteAInclusaoNaoGrava)
{
    shell::FrmOpCaixa w;
    w.show();
    clica(&w, "Incluir");
    digita(&w, "txtCodigo", "4");
    digita(&w, "txtNome", "ana");
    // close() returns true, so a half-typed entry neither holds the window open nor gets written.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(operadores(inst).empty());
}

TEST_F(OpCaixa, AtivarPeloBotaoOuPeloEnterNaListaDefineOOperadorEOPainel7)
{
    insere("05", "FULANO");
    insere("07", "BELTRANO");
    // The main window has to exist for the panels to be checked. Panels 5 and 6 are given known
    // texts so that an unwanted change to them would show.
    auto* mdi = shell::MdiPrincipal::carrega();
    mdi->definePainel(5, "CHEFE");
    mdi->definePainel(6, "ADMINISTRADOR");
    for (bool peloEnter : {false, true}) {
        // Cleared on both passes, so the Enter pass cannot succeed on the value the button left
        // behind.
        g::OperadorCaixa.clear();
        shell::FrmOpCaixa w;
        w.show();
        selecionaLinha(&w, 1);
        if (peloEnter)
            QTest::keyClick(teste::filho<QTableView>(&w, "GridOpCaixa"), Qt::Key_Return);
        else
            clica(&w, "AtivCaixa");
        // The text is the code, " OPERADOR.: " and the name. Row 1 is the second insert, hence 07
        // and BELTRANO.
        EXPECT_EQ(g::OperadorCaixa, "07 OPERADOR.: BELTRANO");
        EXPECT_EQ(shell::MdiPrincipal::atual()->painel(7), "07 OPERADOR.: BELTRANO");
        EXPECT_EQ(mdi->painel(5), "CHEFE") << "only panel 7 changes";
        EXPECT_EQ(mdi->painel(6), "ADMINISTRADOR");
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    // Takes down the main window loaded above; mdi must not be used after this.
    shell::MdiPrincipal::descarrega();
}

TEST_F(OpCaixa, OutrasTeclasNaListaESairNaoMudamOOperador)
{
    insere("05", "FULANO");
    // No row in the table could produce this text, so an activation by mistake would replace it
    // and be noticed.
    g::OperadorCaixa = "09 OPERADOR.: ANTIGO";
    shell::FrmOpCaixa w;
    w.show();
    QTest::keyClick(teste::filho<QTableView>(&w, "GridOpCaixa"), Qt::Key_A);
    QTest::keyClick(teste::filho<QTableView>(&w, "GridOpCaixa"), Qt::Key_Space);
    EXPECT_TRUE(w.isVisible());
    clica(&w, "sair");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(g::OperadorCaixa, "09 OPERADOR.: ANTIGO");
}

// With no row there is nothing to activate: the user is told, the window stays open and the active
// operator stays empty.
TEST_F(OpCaixa, AtivarComListaVaziaAvisa)
{
    shell::FrmOpCaixa w;
    w.show();
    teste::Mensagens m;
    m.espera("Nenhum Operador de Caixa Selecionado!!!");
    clica(&w, "AtivCaixa");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(g::OperadorCaixa.isEmpty());
}

TEST_F(OpCaixa, OperadorComumAtivaMasNaoIncluiEExcluiSoComSupervisor)
{
    apoio::insereUsuario(inst, "FULANO", "fulano1", "Operador");
    g::TipoUsuario = "OPERADOR";
    // resposta has two uses: it is the answer given to the confirmation, and 0 means that the
    // confirmation must not appear at all because the password was refused first.
    const struct { const char* senha; int resposta; bool excluido; } casos[] = {
        {"fulano1", 0, false},             // his own password: refused in silence
        {"senha123", msg::No, false},      // the administrator's; No is the default answer
        {"senha123", msg::Yes, true},
    };
    for (const auto& k : casos) {
        inst.sql(inst.bancoPrincipal(), "DELETE FROM OpeCaixa");
        insere("05", "FULANO");
        insere("07", "BELTRANO");
        g::OperadorCaixa.clear();
        shell::FrmOpCaixa w;
        w.show();
        {
            // The inner block ends this object before the deletion creates its own, so the count
            // of one message further down concerns the confirmation alone.
            teste::Mensagens m;
            m.espera("Somente Para Senha de Administrador");
            clica(&w, "Incluir");
            EXPECT_FALSE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
        }
        selecionaLinha(&w, 1);
        {
            teste::Modais modais;
            modais.quando("frmSenhaTemp", apoio::supervisor(k.senha));
            teste::Mensagens m;
            if (k.resposta) m.espera("Confirma Exclusão -> BELTRANO", k.resposta);
            clica(&w, "Excluir");
            EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
            if (k.resposta) {
                ASSERT_EQ(m.mostradas().size(), 1u);
                EXPECT_EQ(m.mostradas()[0].titulo, "Excluir Operador(a) de Caixa");
                EXPECT_EQ(m.mostradas()[0].estilo, int(msg::YesNo | msg::Question | msg::DefaultButton2));
            } else {
                EXPECT_TRUE(m.mostradas().empty());
            }
        }
        const auto esperado = k.excluido ? std::vector<Par>{{"05", "FULANO"}}
                                         : std::vector<Par>{{"05", "FULANO"}, {"07", "BELTRANO"}};
        EXPECT_EQ(operadores(inst), esperado) << k.senha;
        EXPECT_EQ(grade(&w), esperado);
        // Row 0 is FULANO in all three cases, since the deletion can remove only the second row.
        // Activating needs no password, even right after a refusal.
        selecionaLinha(&w, 0);
        clica(&w, "AtivCaixa");
        EXPECT_EQ(g::OperadorCaixa, "05 OPERADOR.: FULANO");
    }
}

TEST_F(OpCaixa, ExcluirOOperadorAtivoNaoMudaOOperadorCaixa)
{
    insere("07", "BELTRANO");
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    shell::FrmOpCaixa w;
    w.show();
    teste::Mensagens m;
    m.espera("Confirma Exclusão -> BELTRANO", msg::Yes);
    // No row is selected first: the window opens with the first row current, and here that is the
    // only one.
    clica(&w, "Excluir");
    EXPECT_TRUE(operadores(inst).empty());
    // g::OperadorCaixa holds a text and not a link to the row, so it outlives the deleted
    // operator.
    EXPECT_EQ(g::OperadorCaixa, "07 OPERADOR.: BELTRANO");
}

TEST_F(OpCaixa, GravarQueFalhaAvisaEMantemAEntrada)
{
    // The trigger makes the database itself refuse the insert, so the failure arises after the
    // window's own checks have passed.
    inst.sql(inst.bancoPrincipal(),
             "CREATE TRIGGER recusa BEFORE INSERT ON OpeCaixa BEGIN SELECT RAISE(ABORT, 'base bloqueada'); END");
    shell::FrmOpCaixa w;
    w.show();
    clica(&w, "Incluir");
    digita(&w, "txtCodigo", "3");
    digita(&w, "txtNome", "ana");
    {
        teste::Mensagens m;
        m.espera("Não foi possível gravar o operador de caixa", msg::OK, true);
        clica(&w, "Gravar");
    }
    EXPECT_TRUE(teste::filho<QGroupBox>(&w, "fraIncluir")->isVisible());
    EXPECT_TRUE(operadores(inst).empty());
    inst.sql(inst.bancoPrincipal(), "DROP TRIGGER recusa");
    // Nothing is typed again. Storing "03" and "ANA" now proves that the boxes kept their contents
    // through the failed attempt.
    clica(&w, "Gravar");
    EXPECT_EQ(operadores(inst), (std::vector<Par>{{"03", "ANA"}}));
}

TEST_F(OpCaixa, GaranteOperadorCaixaPedeAJanelaSoQuandoFalta)
{
    insere("07", "BELTRANO");
    // ativa chooses the button pressed in the window and esperado is the function's result: true
    // after activating, false after leaving with "sair".
    const struct { bool ativa; bool esperado; } casos[] = {{true, true}, {false, false}};
    for (const auto& k : casos) {
        g::OperadorCaixa.clear();
        teste::Mensagens m;
        m.espera("Selecione O Operador de Caixa Atuante");
        teste::Modais modais;
        // The handler runs while garanteOperadorCaixa() is waiting on the window, so it must be
        // registered before the call. The single row is already current, so "AtivCaixa" needs no
        // selection.
        modais.quando("frmOpCaixa", [&](QWidget* w) { clica(w, k.ativa ? "AtivCaixa" : "sair"); });
        EXPECT_EQ(shell::garanteOperadorCaixa(), k.esperado);
        EXPECT_EQ(modais.abertas(), QStringList{"frmOpCaixa"});
        EXPECT_EQ(g::OperadorCaixa, k.ativa ? "07 OPERADOR.: BELTRANO" : "");
    }
    // With one active, nothing is asked.
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    teste::Mensagens m;
    teste::Modais modais;
    EXPECT_TRUE(shell::garanteOperadorCaixa());
    EXPECT_TRUE(modais.abertas().isEmpty());
    // A caller's own message.
    g::OperadorCaixa.clear();
    m.espera("Um caixa deve ser Selecionado antes do recebimento");
    modais.quando("frmOpCaixa", [](QWidget* w) { clica(w, "AtivCaixa"); });
    // Both the text and the icon come from the caller here, in place of the default message seen
    // in the loop.
    EXPECT_TRUE(shell::garanteOperadorCaixa("Um caixa deve ser Selecionado antes do recebimento", msg::Exclamation));
    EXPECT_EQ(m.mostradas().back().icone(), int(msg::Exclamation));
}

TEST_F(OpCaixa, CursorCompartilhadoProcuraPorCodigo)
{
    insere("05", "FULANO");
    insere("07", "BELTRANO");
    // This cursor is reached without any window having been opened, so other parts of the program
    // can look operators up on their own.
    Cursor& c = frmOpCaixa::dtaOpCaixa().cursor();
    EXPECT_EQ(c.RecordCount(), 2);
    EXPECT_TRUE(c.FindFirst("CD_OPER = ?", {"07"}));
    ASSERT_FALSE(c.NoMatch());
    EXPECT_EQ(c.campo("NOME").toString(), "BELTRANO");
    // A failed search reports itself twice, through the return value and through NoMatch(), and
    // the two must agree.
    EXPECT_FALSE(c.FindFirst("CD_OPER = ?", {"08"}));
    EXPECT_TRUE(c.NoMatch());

    // An operator added in the window is seen by the next reader.
    teste::Modais modais;
    modais.quando("frmOpCaixa", [](QWidget* w) {
        clica(w, "Incluir");
        digita(w, "txtCodigo", "8");
        digita(w, "txtNome", "ciclano");
        clica(w, "Gravar");
        clica(w, "sair");
    });
    shell::abreOpCaixa();
    // The cursor is asked for again, as a later reader would do. The code typed as "8" was stored
    // as "08", so the very search that failed above must now succeed.
    Cursor& d = frmOpCaixa::dtaOpCaixa().cursor();
    EXPECT_TRUE(d.FindFirst("CD_OPER = ?", {"08"}));
    ASSERT_FALSE(d.NoMatch());
    EXPECT_EQ(d.campo("NOME").toString(), "CICLANO");
}

// Another workstation deleted the operator the window shows and added one in its place: the
// window's "Excluir" says it could not, and the other operator stays.
TEST_F(OpCaixa, ExcluirOperadorQueOutraEstacaoTrocouNaoApagaOutro)
{
    insere("01", "ANA");
    insere("02", "BETO");
    shell::FrmOpCaixa w;
    w.show();
    selecionaLinha(&w, 1);
    // Checks that the shared cursor stands on BETO before the table changes behind it; otherwise
    // the rest of the test would prove nothing.
    ASSERT_EQ(frmOpCaixa::dtaOpCaixa().cursor().campo("NOME").toString(), "BETO");
    // A separate process makes the change, so it reaches the database without passing through this
    // program's cursors.
    QProcess p;
    p.start(QStringLiteral(TALVO_BIN_DIR) + "/talvo-teste-banco", {"troca", inst.raiz(), "1"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Taken after the swap, this is the state the deletion must leave untouched. There are still
    // two rows, but the second now belongs to someone else.
    const auto depois = operadores(inst);
    ASSERT_EQ(depois.size(), 2u);
    ASSERT_TRUE(depois[1].second.startsWith("OUTRO-"));
    teste::Mensagens m;
    // The question still names BETO because the window has not reread the row. The mismatch comes
    // out only when the deletion is tried, which is why a second message follows the "Yes".
    m.espera("Confirma Exclusão -> BETO", msg::Yes);
    m.espera("Não foi possível excluir o operador de caixa, Verifique!!!", msg::OK, true);
    clica(&w, "Excluir");
    EXPECT_EQ(operadores(inst), depois);
}

} // namespace
