// The two access checks and the supervisor dialog as an ordinary user meets them.
#include "apoio_principal.h"
#include "support/Janelas.h"
#include "shell/FrmSenhaTemp.h"

namespace {

// Runs the administrator checks, and the supervisor dialog behind one of them, on an installation
// that holds an administrator and an operator, with the operator logged in. The call that opens
// frmSenhaTemp returns only when the dialog has closed, so each test that expects it registers its
// handler first. The outcome is read from the returned value and from the globals
// g::SupervisorAprovou and g::TipoUsuarioTemp. These are separate answers: a password that belongs
// to an operator sets the approval flag too, yet the check passes only for an administrator's.
struct Acesso : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        apoio::insereUsuario(inst, "CHEFE", "chefe9", "Administrador");
        apoio::insereUsuario(inst, "FULANO", "fulano1", "Operador");
        g::UsuarioLogado = "FULANO";
        // The session holds the type in capitals although the register's row says "Administrador"
        // or "Operador"; the checks compare with the capital form.
        g::TipoUsuario = "OPERADOR";
    }
};

TEST_F(Acesso, DialogoDoSupervisorComoOUsuarioOVe)
{
    teste::Modais modais;
    modais.quando("frmSenhaTemp", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Senha de Acesso Temporário..."));
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        auto* txt = teste::filho<QLineEdit>(d, "txtSenha");
        EXPECT_EQ(txt->echoMode(), QLineEdit::Password);
        EXPECT_EQ(txt->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        teste::digita(d, "txtSenha", "segredo");
        // The seven letters of "segredo" show as seven asterisks.
        EXPECT_EQ(txt->displayText(), "*******");
        EXPECT_EQ(teste::filho<QPushButton>(d, "ok")->text(), "&OK");
        EXPECT_EQ(teste::filho<QPushButton>(d, "cancelar")->text(), "&Cancelar");
        QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton);
    });
    EXPECT_FALSE(shell::ExigeAdministrador());
    EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
}

TEST_F(Acesso, ExigeAdministradorPeloQueOSupervisorDigita)
{
    // The column 'tipo' is what g::TipoUsuarioTemp must hold afterwards. An empty text and a null
    // one are different cases: apoio::supervisor presses OK on an empty box for "" and Cancelar
    // for QString().
    const struct { const char* nome; QString digitada; bool passa; const char* tipo; } casos[] = {
        {"senha do administrador", "chefe9", true, "ADMINISTRADOR"},
        {"em maiusculas", "CHEFE9", true, "ADMINISTRADOR"},
        {"a do proprio operador", "fulano1", false, "OPERADOR"},
        {"senha de ninguem", "errada", false, ""},
        {"vazia", "", false, ""},
        {"cancelar", QString(), false, ""},
    };
    for (const auto& c : casos) {
        teste::Mensagens m;   // the dialog shows no message of its own
        teste::Modais modais;
        modais.quando("frmSenhaTemp", apoio::supervisor(c.digitada));
        // A previous approval must not leak into this check.
        g::SupervisorAprovou = true;
        g::TipoUsuarioTemp = "ADMINISTRADOR";
        EXPECT_EQ(shell::ExigeAdministrador(), c.passa) << c.nome;
        EXPECT_EQ(g::TipoUsuarioTemp, c.tipo) << c.nome;
        // Approval and passing part ways for the operator: "fulano1" has passa false but tipo
        // OPERADOR, so the flag is expected true; "errada" gives neither, so it is expected false.
        EXPECT_EQ(g::SupervisorAprovou, c.passa || QString(c.tipo) == "OPERADOR") << c.nome;
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"}) << c.nome;
    }
}

TEST_F(Acesso, OPrimeiroUsuarioComASenhaDecide)
{
    // Both rows carry the same password and ZE is inserted first, so the search stops at an
    // operator and never gets to CHEFE2.
    apoio::insereUsuario(inst, "ZE", "comum1", "Operador");
    apoio::insereUsuario(inst, "CHEFE2", "comum1", "Administrador");
    teste::Modais modais;
    modais.quando("frmSenhaTemp", apoio::supervisor("comum1"));
    EXPECT_FALSE(shell::ExigeAdministrador());
    EXPECT_EQ(g::TipoUsuarioTemp, "OPERADOR");
}

TEST_F(Acesso, ACifraGuardadaEComparadaExatamente)
{
    // A stored cipher that differs from the typed password's cipher only in letter case is
    // another password: it must not open an administrator's override.
    const QString cifra = Criptografa(1, "00");
    ASSERT_NE(cifra.toUpper(), cifra) << "the fixture needs a cipher with lower-case letters";
    // With the register emptied, the altered row is the only one that could match.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadSenhas");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadSenhas (usuario, Senha, tipo) VALUES (?, ?, ?)",
             {"FALSO", cifra.toUpper(), Criptografa(1, "Administrador")});
    teste::Modais modais;
    modais.quando("frmSenhaTemp", apoio::supervisor("00"));
    EXPECT_FALSE(shell::ExigeAdministrador());
    EXPECT_FALSE(g::SupervisorAprovou);
    EXPECT_EQ(g::TipoUsuarioTemp, "");

    // The counterpart: a row ciphered the usual way lets the same "00" through, so the refusal
    // above came from the letter case alone.
    apoio::insereUsuario(inst, "VERDADEIRO", "00", "Administrador");
    modais.quando("frmSenhaTemp", apoio::supervisor("00"));
    EXPECT_TRUE(shell::ExigeAdministrador());
}

TEST_F(Acesso, AdministradorNuncaVeODialogoNemAMensagem)
{
    g::TipoUsuario = "ADMINISTRADOR";
    teste::Mensagens m;
    teste::Modais modais;
    EXPECT_TRUE(shell::ExigeAdministrador());
    EXPECT_TRUE(shell::SomenteAdministrador());
    EXPECT_TRUE(modais.abertas().isEmpty());
    EXPECT_TRUE(m.mostradas().empty());
}

TEST_F(Acesso, SomenteAdministradorRecusaComAMensagemESemDialogo)
{
    // "Administrador" is among the refused types because the comparison is exact, and so is an
    // empty type.
    for (const char* tipo : {"OPERADOR", "MODULOVENDAS", "SOVENDAS", "Administrador", ""}) {
        g::TipoUsuario = tipo;
        // Built anew for each type, so the count of one message below belongs to this round.
        teste::Mensagens m;
        teste::Modais modais;
        m.espera("Somente Para Senha de Administrador");
        EXPECT_FALSE(shell::SomenteAdministrador()) << tipo;
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_EQ(m.mostradas()[0].estilo, int(msg::OKOnly));
        EXPECT_EQ(m.mostradas()[0].titulo, msg::tituloAplicacao());
        EXPECT_TRUE(modais.abertas().isEmpty()) << tipo;
    }
}

TEST_F(Acesso, EnterNaSenhaNaoConfirmaEscCancela)
{
    teste::Modais modais;
    modais.quando("frmSenhaTemp", [](QWidget* d) {
        auto* txt = teste::filho<QLineEdit>(d, "txtSenha");
        auto* ok = teste::filho<QPushButton>(d, "ok");
        QTest::keyClicks(txt, "chefe9");
        QTest::keyClick(txt, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(g::SupervisorAprovou);
        EXPECT_NE(d->focusWidget(), ok) << "Enter in the box does nothing by itself";
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);   // Enter on the focused OK presses it
    });
    EXPECT_TRUE(shell::ExigeAdministrador());

    // The right password is typed before Esc, so a refusal shows that closing discards it. The
    // first half left the flag true and the type ADMINISTRADOR, and both must be cleared as well.
    modais.quando("frmSenhaTemp", [](QWidget* d) {
        QTest::keyClicks(teste::filho<QLineEdit>(d, "txtSenha"), "chefe9");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(shell::ExigeAdministrador());
    EXPECT_FALSE(g::SupervisorAprovou);
    EXPECT_EQ(g::TipoUsuarioTemp, "");
}

TEST_F(Acesso, DialogoSozinhoPedeAdministradorMesmoAUmAdministrador)
{
    // A caller with its own reason to ask (a cash operator's discount) gets the dialog whoever
    // is logged in, with the same pass rule.
    g::TipoUsuario = "ADMINISTRADOR";
    const struct { QString digitada; bool passa; } casos[] = {{"chefe9", true}, {"fulano1", false}, {QString(), false}};
    for (const auto& c : casos) {
        teste::Mensagens m;
        teste::Modais modais;
        modais.quando("frmSenhaTemp", apoio::supervisor(c.digitada));
        // Unlike ExigeAdministrador, this call does not let a logged-in administrator through
        // without asking.
        EXPECT_EQ(shell::senhaSupervisor(), c.passa) << c.digitada.toStdString();
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    }
}

TEST_F(Acesso, ConfereSemJanela)
{
    // The check itself, on the register's cursor, as the dialog's OK runs it.
    Cursor senhas;
    senhas.DatabaseName = g::CaminhoBanco;
    senhas.RecordSource = "CadSenhas";
    // Here 'aprova' is the flag alone, so "Fulano1" is approved with type OPERADOR; demanding an
    // administrator is left to the callers.
    const struct { const char* digitada; bool aprova; const char* tipo; } casos[] = {
        {"chefe9", true, "ADMINISTRADOR"}, {"Fulano1", true, "OPERADOR"}, {"x", false, ""}, {"", false, ""},
    };
    // One cursor serves all the cases, so each call has to search from the start and drop the
    // previous answer: "x" comes right after an approval and must still end with false and an
    // empty type.
    for (const auto& c : casos) {
        shell::FrmSenhaTemp::confere(senhas, c.digitada);
        EXPECT_EQ(g::SupervisorAprovou, c.aprova) << c.digitada;
        EXPECT_EQ(g::TipoUsuarioTemp, c.tipo) << c.digitada;
    }
}

} // namespace
