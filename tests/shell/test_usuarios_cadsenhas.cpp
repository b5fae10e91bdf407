// The user register as its user meets it: browsing, adding, deleting, and what the rows hold.
#include "apoio_principal.h"
#include "support/Dados.h"
#include "support/Janelas.h"
#include "shell/FrmCadSenhas.h"
#include "shell/FrmSenhaTemp.h"
#include "shell/Acesso.h"
#include "shell/Janelas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives the operator register window through its widgets and checks the result both on screen and
// in the CadSenhas table. Each test gets its own installation from the fixture, builds the form,
// finds children by object name, clicks and types, then reads the table back through a separate
// query that deciphers it. The login state lives in globals, which the fixture sets before each
// test and some tests change on the way. Modal dialogs and message boxes block the click that
// opens them, so their answers are registered before that click.
struct Linha { QString usuario, senha, tipo; };

// Every CadSenhas row in table order, deciphered.
std::vector<Linha> linhas(const teste::Instalacao& inst)
{
    std::vector<Linha> r;
    // Only Senha and tipo go through Criptografa with mode 2; usuario is stored in plain text and
    // is taken as it is.
    for (const QVariantList& l : teste::linhas(inst.bancoPrincipal(), "SELECT usuario, Senha, tipo FROM CadSenhas ORDER BY rowid"))
        r.push_back({l[0].toString(), Criptografa(2, l[1].toString()), Criptografa(2, l[2].toString())});
    return r;
}

// Callers dereference the result at once, so the name must belong to a child of class T.
template <class T> T* c(QWidget* w, const char* nome) { return teste::filho<T>(w, nome); }

using teste::clica;
using teste::digita;

void digitaTipo(QWidget* w, const QString& texto)
{
    auto* t = c<QComboBox>(w, "Tipo");
    // Selecting first makes the typed text replace the current one; after "Incluir" the box
    // already shows "Administrador". With an empty texto no key is sent and the old text stays, so
    // a test that needs an empty type must delete it itself.
    t->lineEdit()->selectAll();
    QTest::keyClicks(t->lineEdit(), texto);
}

struct Fixture : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        // These globals outlive the fixture object, and tests here leave TipoUsuario as
        // "OPERADOR", so they are set again before each test.
        g::UsuarioLogado = "ADMINISTRADOR";
        g::TipoUsuario = "ADMINISTRADOR";
    }
};

using CadSenhas = Fixture;

TEST_F(CadSenhas, AbreNavegandoComOPrimeiroUsuario)
{
    shell::FrmCadSenhas w;
    w.show();
    // The object name is also the key by which the modal helper recognises this window in
    // AbrePeloShellDeFormaModal.
    EXPECT_EQ(w.objectName(), "frmCadSenhas");
    EXPECT_EQ(w.windowTitle(), "...::Cadastro de Operadores::...");
    EXPECT_EQ(c<QLabel>(&w, "dtaSenhasLegenda")->text(), "              << Movimentar-se Entre Registros >>");
    EXPECT_FALSE(c<QGroupBox>(&w, "Frame1")->isEnabled());
    // "Gravar" is enabled on opening although nothing is being entered;
    // GravarSemIncluirNaoGravaETrocaOsBotoes covers what a click on it does then.
    for (const char* b : {"Incluir", "Gravar", "Excluir", "Sair"})
        EXPECT_TRUE(c<QPushButton>(&w, b)->isEnabled()) << b;
    EXPECT_EQ(c<QLineEdit>(&w, "Usuario")->text(), "ADMINISTRADOR");
    EXPECT_EQ(c<QComboBox>(&w, "Tipo")->currentText(), "Administrador");
    EXPECT_EQ(c<QLineEdit>(&w, "Senha")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(c<QLineEdit>(&w, "Usuario")->maxLength(), 20);
    EXPECT_EQ(c<QLineEdit>(&w, "Senha")->maxLength(), 13);
}

TEST_F(CadSenhas, NavegarNuncaPoeASenhaDecifradaNaCaixa)
{
    apoio::insereUsuario(inst, "FULANO", "fulano1", "Operador");
    apoio::insereUsuario(inst, "BELTRANO", "senha123", "SoVendas");   // same password as the administrator
    shell::FrmCadSenhas w;
    w.show();
    // The steps form one walk, each starting where the previous one ended. From the administrator,
    // two steps forward reach BELTRANO and a third stays there; going back from the first row
    // likewise stays on it.
    const struct { const char* botao; const char* usuario; const char* tipo; } passos[] = {
        {"dtaSenhasProximo", "FULANO", "Operador"},
        {"dtaSenhasProximo", "BELTRANO", "SoVendas"},
        {"dtaSenhasProximo", "BELTRANO", "SoVendas"},        // stays on the last
        {"dtaSenhasPrimeiro", "ADMINISTRADOR", "Administrador"},
        {"dtaSenhasAnterior", "ADMINISTRADOR", "Administrador"},
        {"dtaSenhasUltimo", "BELTRANO", "SoVendas"},
        {"dtaSenhasAnterior", "FULANO", "Operador"},
    };
    for (const auto& p : passos) {
        QTest::mouseClick(c<QToolButton>(&w, p.botao), Qt::LeftButton);
        EXPECT_EQ(c<QLineEdit>(&w, "Usuario")->text(), p.usuario) << p.botao;
        EXPECT_EQ(c<QComboBox>(&w, "Tipo")->currentText(), p.tipo) << p.botao;
        const QString senha = c<QLineEdit>(&w, "Senha")->text();
        // The box must show something for a stored password without showing the password itself,
        // so it is neither empty nor equal to a known secret.
        EXPECT_FALSE(senha.isEmpty());
        // Both spellings are tried because the form saves passwords upper-cased while the rows
        // above were given theirs in lower case.
        for (const char* segredo : {"FULANO1", "SENHA123", "fulano1", "senha123"})
            EXPECT_NE(senha, segredo) << p.usuario;
    }
}

TEST_F(CadSenhas, IncluirGravaNomeSenhaETipoCifradosEOUsuarioEntra)
{
    shell::FrmCadSenhas w;
    w.show();
    // "Incluir" opens the frame for typing and blocks a second "Incluir" and "Excluir" until the
    // entry is saved or abandoned.
    clica(&w, "Incluir");
    EXPECT_TRUE(c<QGroupBox>(&w, "Frame1")->isEnabled());
    EXPECT_FALSE(c<QPushButton>(&w, "Incluir")->isEnabled());
    EXPECT_FALSE(c<QPushButton>(&w, "Excluir")->isEnabled());
    EXPECT_TRUE(c<QPushButton>(&w, "Gravar")->isEnabled());
    EXPECT_EQ(c<QLineEdit>(&w, "Senha")->text(), "");
    EXPECT_EQ(c<QComboBox>(&w, "Tipo")->currentText(), "Administrador");
    // Focus lands on the name, the first field of the Enter order tested further down.
    EXPECT_EQ(w.focusWidget(), c<QLineEdit>(&w, "Usuario"));

    digita(&w, "Usuario", "fulano");
    digita(&w, "Senha", "segredo1");
    digitaTipo(&w, "Operador");
    clica(&w, "Gravar");

    const auto r = linhas(inst);
    // The installation starts with the administrator's row, so one insertion makes two and the new
    // one is r[1]. The assertion stops the test before an index past the end.
    ASSERT_EQ(r.size(), 2u);
    // Name and password are upper-cased on saving, but the type keeps the case it was typed in.
    EXPECT_EQ(r[1].usuario, "FULANO");
    EXPECT_EQ(r[1].senha, "SEGREDO1");
    EXPECT_EQ(r[1].tipo, "Operador");
    // Back to browsing, the password no longer in the box.
    EXPECT_FALSE(c<QGroupBox>(&w, "Frame1")->isEnabled());
    EXPECT_TRUE(c<QPushButton>(&w, "Incluir")->isEnabled());
    EXPECT_TRUE(c<QPushButton>(&w, "Excluir")->isEnabled());
    // After a save "Gravar" is disabled, unlike on opening, so the same entry cannot be sent twice
    // by a second click.
    EXPECT_FALSE(c<QPushButton>(&w, "Gravar")->isEnabled());
    EXPECT_EQ(c<QLineEdit>(&w, "Usuario")->text(), "FULANO");
    EXPECT_NE(c<QLineEdit>(&w, "Senha")->text(), "SEGREDO1");

    // The stored cipher is the one the supervisor check looks for, typed in either case.
    Cursor senhas;
    senhas.DatabaseName = g::CaminhoBanco;
    senhas.RecordSource = "CadSenhas";
    for (const char* digitada : {"segredo1", "SEGREDO1", "SeGrEdO1"}) {
        // confere reports through these two globals. Without the reset, an approval from the
        // previous spelling would hide a failure of this one.
        g::TipoUsuarioTemp.clear();
        g::SupervisorAprovou = false;
        shell::FrmSenhaTemp::confere(senhas, digitada);
        // The flag is set even for an operator's password, so here it means that the password
        // matched. The type is judged apart, from TipoUsuarioTemp, which comes back upper-cased.
        EXPECT_TRUE(g::SupervisorAprovou) << digitada;
        EXPECT_EQ(g::TipoUsuarioTemp, "OPERADOR") << digitada;
    }
}

// Accented letters are upper-cased too, so the cipher the supervisor check makes from what is
// typed (in any case) meets the stored one.
TEST_F(CadSenhas, NomeESenhaComAcentoVoltamMaiusculosEConferem)
{
    {
        // The inner block destroys the window before the table is read, so the check rests on what
        // was saved.
        shell::FrmCadSenhas w;
        w.show();
        clica(&w, "Incluir");
        digita(&w, "Usuario", QString::fromUtf8("joão"));
        digita(&w, "Senha", QString::fromUtf8("ação€1"));
        digitaTipo(&w, "Administrador");
        clica(&w, "Gravar");
    }
    const auto r = linhas(inst);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].usuario, QString::fromUtf8("JOÃO"));
    // "ã" and "ç" change case while "€" and the digit have none and stay as typed.
    EXPECT_EQ(r[1].senha, QString::fromUtf8("AÇÃO€1"));
    Cursor senhas;
    senhas.DatabaseName = g::CaminhoBanco;
    senhas.RecordSource = "CadSenhas";
    for (const char* digitada : {"ação€1", "AÇÃO€1", "aÇãO€1"}) {
        g::TipoUsuarioTemp.clear();
        g::SupervisorAprovou = false;
        shell::FrmSenhaTemp::confere(senhas, QString::fromUtf8(digitada));
        EXPECT_TRUE(g::SupervisorAprovou) << digitada;
        EXPECT_EQ(g::TipoUsuarioTemp, "ADMINISTRADOR") << digitada;
    }
}

TEST_F(CadSenhas, OperadorNovoNaoPassaPeloSupervisorMasAdministradorNovoPassa)
{
    const struct { const char* nome; const char* senha; const char* tipo; bool passa; } casos[] = {
        {"ze", "caixa9", "Operador", false},
        {"chefe", "chefe77", "Administrador", true},
        {"mv", "mv1", "ModuloVendas", false},
    };
    for (const auto& k : casos) {
        {
            // The previous pass ended with an operator logged in, so the administrator is put back
            // before the form is used.
            g::TipoUsuario = "ADMINISTRADOR";
            shell::FrmCadSenhas w;
            w.show();
            clica(&w, "Incluir");
            digita(&w, "Usuario", k.nome);
            digita(&w, "Senha", k.senha);
            digitaTipo(&w, k.tipo);
            clica(&w, "Gravar");
        }
        // Users pile up over the passes; the last row by rowid is the one just added.
        EXPECT_EQ(linhas(inst).back().tipo, k.tipo);   // stored as typed
        // With an operator logged in, ExigeAdministrador has to ask for a supervisor's password,
        // and the answer given is the new user's own. Only the "Administrador" case may pass.
        g::TipoUsuario = "OPERADOR";
        teste::Modais modais;
        modais.quando("frmSenhaTemp", apoio::supervisor(k.senha));
        EXPECT_EQ(shell::ExigeAdministrador(), k.passa) << k.nome;
    }
}

TEST_F(CadSenhas, GravarSemNomeSenhaOuTipoAvisaENaoGrava)
{
    const struct { const char* usuario; const char* senha; const char* tipo; } casos[] = {
        {"", "x1", "Operador"},
        {"FULANO", "", "Operador"},
        {"FULANO", "x1", ""},
    };
    for (const auto& k : casos) {
        shell::FrmCadSenhas w;
        w.show();
        clica(&w, "Incluir");
        digita(&w, "Usuario", k.usuario);
        digita(&w, "Senha", k.senha);
        auto* tipo = c<QComboBox>(&w, "Tipo");
        tipo->lineEdit()->selectAll();
        // keyClicks with an empty string sends nothing, so the preselected type is deleted by a
        // key of its own; otherwise the third case would still hold "Administrador".
        QTest::keyClick(tipo->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(tipo->lineEdit(), k.tipo);
        {
            teste::Mensagens m;
            // The expected message is registered before the click, because the box opens inside
            // the click and waits for an answer.
            m.espera("Dados incorreto, Verifique!!!");
            clica(&w, "Gravar");
            ASSERT_EQ(m.mostradas().size(), 1u);
            EXPECT_EQ(m.mostradas()[0].icone(), int(msg::Exclamation));
        }
        // Focus returns to the name whichever of the three fields was empty.
        EXPECT_EQ(w.focusWidget(), c<QLineEdit>(&w, "Usuario"));
        EXPECT_TRUE(c<QGroupBox>(&w, "Frame1")->isEnabled()) << "still entering";
        EXPECT_TRUE(c<QPushButton>(&w, "Gravar")->isEnabled());
        EXPECT_EQ(linhas(inst).size(), 1u);
    }
}

// A password the cipher cannot carry would be stored and never match at the login.
TEST_F(CadSenhas, SenhaQueACifraNaoGuardaEAvisadaENaoGrava)
{
    shell::FrmCadSenhas w;
    w.show();
    clica(&w, "Incluir");
    digita(&w, "Usuario", "FULANO");
    digita(&w, "Senha", QString::fromUtf8("senha\u03a91"));   // a Greek capital: not in the code page
    digitaTipo(&w, "Operador");
    {
        teste::Mensagens m;
        m.espera("A senha ou o tipo contém caracteres que não podem ser usados, Verifique!!!");
        clica(&w, "Gravar");
    }
    // Here focus goes to the offending field, not to the name as it does for an empty one.
    EXPECT_EQ(w.focusWidget(), c<QLineEdit>(&w, "Senha"));
    EXPECT_TRUE(c<QGroupBox>(&w, "Frame1")->isEnabled()) << "still entering";
    EXPECT_EQ(linhas(inst).size(), 1u);

    // "µ" has no capital in the code page: it stays, and the stored password is typed back.
    auto* senha = c<QLineEdit>(&w, "Senha");
    // Only the password is replaced. The name and type typed before the refusal are still in their
    // boxes, so the second "Gravar" has a full entry to save.
    senha->setText(QString::fromUtf8("senhaµ1"));
    clica(&w, "Gravar");
    const auto r = linhas(inst);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].senha, QString::fromUtf8("SENHAµ1"));
}

TEST_F(CadSenhas, GravarSemIncluirNaoGravaETrocaOsBotoes)
{
    shell::FrmCadSenhas w;
    w.show();
    clica(&w, "Gravar");
    EXPECT_EQ(linhas(inst).size(), 1u);
    // The idle click saves nothing and leaves the buttons as they are after a save: "Gravar" off,
    // "Incluir" on.
    EXPECT_FALSE(c<QPushButton>(&w, "Gravar")->isEnabled());
    EXPECT_TRUE(c<QPushButton>(&w, "Incluir")->isEnabled());
    // The record on show when "Gravar" was clicked is not rewritten either: its password still
    // deciphers to the same text.
    EXPECT_EQ(linhas(inst)[0].senha, teste::Instalacao::senhaAdmin());
}

TEST_F(CadSenhas, GravacaoQueFalhaEAvisadaEOsDadosFicam)
{
    // The trigger aborts inserts while reads go on working, so the form opens as usual and fails
    // only when it saves.
    inst.sql(inst.bancoPrincipal(),
             "CREATE TRIGGER recusa BEFORE INSERT ON CadSenhas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    shell::FrmCadSenhas w;
    w.show();
    clica(&w, "Incluir");
    digita(&w, "Usuario", "fulano");
    digita(&w, "Senha", "abc");
    digitaTipo(&w, "Operador");
    {
        teste::Mensagens m;
        m.espera("Não foi possível gravar o usuário", msg::OK, true);
        clica(&w, "Gravar");
    }
    EXPECT_EQ(linhas(inst).size(), 1u);
    EXPECT_TRUE(c<QGroupBox>(&w, "Frame1")->isEnabled());
    EXPECT_TRUE(c<QPushButton>(&w, "Gravar")->isEnabled());
    EXPECT_FALSE(c<QPushButton>(&w, "Incluir")->isEnabled());
    // The name stays in its upper-cased form after the failure.
    EXPECT_EQ(c<QLineEdit>(&w, "Usuario")->text(), "FULANO");

    // With the cause gone, a second click saves the same entry without retyping, which shows that
    // the form was still in entry mode.
    inst.sql(inst.bancoPrincipal(), "DROP TRIGGER recusa");
    clica(&w, "Gravar");
    const auto r = linhas(inst);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].usuario, "FULANO");
    EXPECT_EQ(r[1].senha, "ABC");
}

TEST_F(CadSenhas, EnterPassaDeCampoEmCampoSemGravar)
{
    shell::FrmCadSenhas w;
    w.show();
    clica(&w, "Incluir");
    // For the type the key goes to the combo's inner line edit, which is what receives typing in
    // an editable combo. Enter on "Gravar" moves to "Sair" instead of pressing the button.
    const struct { QWidget* de; QWidget* para; } passos[] = {
        {c<QLineEdit>(&w, "Usuario"), c<QLineEdit>(&w, "Senha")},
        {c<QLineEdit>(&w, "Senha"), c<QComboBox>(&w, "Tipo")},
        {c<QComboBox>(&w, "Tipo")->lineEdit(), c<QPushButton>(&w, "Gravar")},
        {c<QPushButton>(&w, "Gravar"), c<QPushButton>(&w, "Sair")},
    };
    digita(&w, "Usuario", "fulano");
    digita(&w, "Senha", "x1");
    // The main Enter and the keypad's do the same.
    const struct { Qt::Key tecla; Qt::KeyboardModifiers mod; } enters[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& e : enters)
        for (const auto& p : passos) {
            // Focus is set by hand for each step, so a wrong move in one does not spoil the next.
            p.de->setFocus();
            QTest::keyClick(p.de, e.tecla, e.mod);
            QWidget* f = w.focusWidget();
            // An editable combo and its line edit are tied by a focus proxy, so either of the two
            // counts as having reached the type.
            EXPECT_TRUE(f == p.para || (f && f->focusProxy() == p.para) || (p.para->focusProxy() == f))
                << p.de->objectName().toStdString() << " -> " << (f ? f->objectName().toStdString() : "nada");
        }
    EXPECT_TRUE(w.isVisible());
    // A full name and password were in place throughout, so a row here would mean that Enter had
    // triggered the save.
    EXPECT_EQ(linhas(inst).size(), 1u);
    EXPECT_EQ(c<QComboBox>(&w, "Tipo")->count(), 3);   // Enter in the list adds no item
}

TEST_F(CadSenhas, MoverOuSairAbandonaOUsuarioComecado)
{
    {
        shell::FrmCadSenhas w;
        w.show();
        clica(&w, "Incluir");
        digita(&w, "Usuario", "fulano");
        digita(&w, "Senha", "x1");
        QTest::mouseClick(c<QToolButton>(&w, "dtaSenhasPrimeiro"), Qt::LeftButton);
        EXPECT_FALSE(c<QGroupBox>(&w, "Frame1")->isEnabled());
        EXPECT_EQ(c<QLineEdit>(&w, "Usuario")->text(), "ADMINISTRADOR");
        // Moving to another record ended the first entry, so "Incluir" must work again before
        // Escape is tried on the second.
        clica(&w, "Incluir");
        digita(&w, "Usuario", "beltrano");
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(linhas(inst).size(), 1u);
}

TEST_F(CadSenhas, ExcluirPedeSupervisorAoOperadorEConfirmacaoComNaoPadrao)
{
    const struct {
        const char* tipoLogado;
        const char* supervisor;    // nullptr: no dialog expected; "": Cancelar
        int resposta;              // 0: no question expected
        bool excluido;
    } casos[] = {
        {"ADMINISTRADOR", nullptr, msg::Yes, true},
        {"ADMINISTRADOR", nullptr, msg::No, false},
        {"OPERADOR", "senha123", msg::Yes, true},    // administrator's password typed in lower case
        {"OPERADOR", "fulano1", 0, false},           // his own password: refused in silence
        {"OPERADOR", "", 0, false},
        {"OPERADOR", "errada", 0, false},
    };
    for (const auto& k : casos) {
        // Each pass starts from the administrator plus a fresh FULANO, since earlier passes may
        // have deleted him.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM CadSenhas WHERE usuario <> 'ADMINISTRADOR'");
        apoio::insereUsuario(inst, "FULANO", "fulano1", "Operador");
        g::TipoUsuario = k.tipoLogado;
        shell::FrmCadSenhas w;
        w.show();
        // FULANO was inserted last, so going to the last record selects him for deletion.
        QTest::mouseClick(c<QToolButton>(&w, "dtaSenhasUltimo"), Qt::LeftButton);
        teste::Modais modais;
        if (k.supervisor)
            modais.quando("frmSenhaTemp", apoio::supervisor(*k.supervisor ? QString(k.supervisor) : QString()));
        teste::Mensagens m;
        if (k.resposta) m.espera("Confirma Exclusão ?", k.resposta);
        clica(&w, "Excluir");
        // The supervisor dialog appears for the operator and not for the administrator, whatever
        // the answer to the question afterwards.
        EXPECT_EQ(modais.abertas().size(), k.supervisor ? 1u : 0u) << k.tipoLogado;
        if (k.resposta) {
            ASSERT_EQ(m.mostradas().size(), 1u);
            EXPECT_EQ(m.mostradas()[0].titulo, "Excluir ");
            EXPECT_EQ(m.mostradas()[0].botoes(), int(msg::YesNo));
            EXPECT_EQ(m.mostradas()[0].icone(), int(msg::Question));
            // Of Yes and No the second button is No, so a careless Enter does not delete.
            EXPECT_EQ(m.mostradas()[0].padrao(), int(msg::DefaultButton2));
        } else {
            // A refused or cancelled supervisor check ends the deletion before the confirmation is
            // asked.
            EXPECT_TRUE(m.mostradas().empty());
        }
        const auto r = linhas(inst);
        EXPECT_EQ(r.size(), k.excluido ? 1u : 2u) << k.tipoLogado << " " << (k.supervisor ? k.supervisor : "-");
        EXPECT_EQ(r[0].usuario, "ADMINISTRADOR");
    }
}

TEST_F(CadSenhas, AbrePeloShellDeFormaModal)
{
    teste::Modais modais;
    // abreCadSenhas returns after the window closes, so the handler that clicks "Sair" has to be
    // in place beforehand.
    modais.quando("frmCadSenhas", [](QWidget* w) { clica(w, "Sair"); });
    shell::abreCadSenhas();
    EXPECT_EQ(modais.abertas(), QStringList{"frmCadSenhas"});
}

} // namespace
