// The login window as its user meets it: outcomes, routing by user type, keys, the date
// probe, the contact links and the daily backup.
#include "apoio_principal.h"
#include "support/Dados.h"
#include "support/Janelas.h"
#include "support/OutraEstacao.h"
#include "support/ProgramasGravados.h"
#include "shell/FrmCadSenhas.h"
#include "shell/FrmLogin.h"
#include "shell/FrmPrincipal.h"
#include "shell/FrmSenhaTemp.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QLabel>

#include <sys/stat.h>

namespace {

using teste::digita;

// What the replaced sales screen saw at the moment it was opened. The windows may change right
// after, so the state is copied here and compared later; tests that loop over several logins clear
// it for each case.
struct NoHook {
    bool loginVisivel = false, principalVisivel = false, principalMinimizado = false;
    int vezes = 0;
    QStringList ordem;   // "vendas" and "backup", as they happened
};
NoHook g_hook;

// Finds the login by its object name among the visible top-level windows. A login that is hidden
// but not yet deleted does not count, so null means that none is on screen. The cast trusts the
// name, so no other kind of window may carry it.
shell::FrmLogin* janelaLogin()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmLogin" && w->isVisible()) return static_cast<shell::FrmLogin*>(w);
    return nullptr;
}

// Takes the place of the sales screen and returns at once. The count and the order add up over
// calls, while the visibility flags describe the latest call.
void vendasDeTeste()
{
    ++g_hook.vezes;
    g_hook.loginVisivel = janelaLogin() != nullptr;
    auto* m = shell::MdiPrincipal::atual();
    // There may be no main window at this point; both flags are then false instead of reading
    // through a null pointer.
    g_hook.principalVisivel = m && m->isVisible();
    g_hook.principalMinimizado = m && (m->windowState() & Qt::WindowMinimized);
    g_hook.ordem << "vendas";
}

// Each test gets its own installation with one user of each type. Quitting surfaces as
// teste::ProgramaEncerrado, so a test can expect it, and the programs that the login would start
// are recorded in iniciados.
struct Login : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    teste::ProgramasGravados iniciados;
    void SetUp() override
    {
        // A backup dated today keeps the daily backup from opening in tests that are not about it.
        apoio::dataBackup(inst, relogio::hoje());
        // The types are stored in mixed case here, while the login publishes them in capitals:
        // "Administrador" becomes "ADMINISTRADOR".
        apoio::insereUsuario(inst, "CHEFE", "chefe9", "Administrador");
        apoio::insereUsuario(inst, "FULANO", "fulano1", "Operador");
        apoio::insereUsuario(inst, "CAIXA", "caixa1", "ModuloVendas");
        apoio::insereUsuario(inst, "BALCAO", "balcao1", "SoVendas");
        apoio::semJanelasExternas();
        shell::abreVendas = vendasDeTeste;
        g_hook = {};
    }
    void TearDown() override
    {
        // The windows are closed here because the installation they read from is destroyed right
        // after TearDown.
        apoio::fechaJanelas();
        apoio::semJanelasExternas();
    }
    // Throws instead of using ASSERT, which works only in functions that return void; the
    // exception fails the test just the same. If opening the login ends the program, that
    // exception passes through to the caller.
    shell::FrmLogin* abre()
    {
        shell::mostraLogin();
        auto* f = janelaLogin();
        if (!f) throw std::runtime_error("login não apareceu");
        return f;
    }
    void entra(QWidget* f, const QString& usuario, const QString& senha)
    {
        digita(f, "txtUsuario", usuario);
        digita(f, "txtSenha", senha);
        QTest::mouseClick(teste::filho<QPushButton>(f, "Acessar"), Qt::LeftButton);
    }
};

TEST_F(Login, JanelaComoOUsuarioAVe)
{
    const QString logo = inst.raiz() + "/logo.png";
    QPixmap p(8, 8);
    p.fill(Qt::blue);
    ASSERT_TRUE(p.save(logo));
    // The path must be stored before the login opens, as the logo is expected as soon as the
    // window appears.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LogoMarca = ?", {logo});
    auto* f = abre();
    EXPECT_FALSE(teste::filho<QLabel>(f, "Image2")->pixmap().isNull());
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Identificação do Usuário e Senha."));
    EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(teste::filho<QLineEdit>(f, "txtSenha")->echoMode(), QLineEdit::Password);
    teste::digita(f, "txtSenha", "senha9");
    // displayText() is what the screen shows, one asterisk per character; text() would return the
    // password itself.
    EXPECT_EQ(teste::filho<QLineEdit>(f, "txtSenha")->displayText(), "******");
    teste::digita(f, "txtSenha", "");
    EXPECT_EQ(teste::filho<QPushButton>(f, "Acessar")->text(), "&Acessar");
    EXPECT_EQ(teste::filho<QPushButton>(f, "Sair")->text(), "&Sair");
    EXPECT_EQ(teste::filho<QLineEdit>(f, "MaskData")->text(), br::data(relogio::hoje()));
    QStringList rotulos;
    for (QLabel* l : f->findChildren<QLabel*>()) rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(QString::fromUtf8("Usuário:")));
    EXPECT_TRUE(rotulos.contains("Senha..:"));
}

TEST_F(Login, RecusasComAsDuasMensagens)
{
    // The two messages differ in one letter. "incorreto" means that no user has that name,
    // "incorretos" that the user exists and the password is wrong. The apostrophe in "o'brien"
    // must be searched for as plain text and end as an unknown name, not as a broken query.
    const struct { const char* usuario; const char* senha; const char* mensagem; } casos[] = {
        {"ninguem", "x", "Usuario ou Senha estão incorreto!!!"},
        {"", "", "Usuario ou Senha estão incorreto!!!"},
        {"fulano", "errada", "Usuario ou Senha estão incorretos!!!"},
        {"FULANO", "", "Usuario ou Senha estão incorretos!!!"},
        {"o'brien", "x", "Usuario ou Senha estão incorreto!!!"},
    };
    // One window serves all five attempts, so a refusal has to leave it open and ready for the
    // next.
    auto* f = abre();
    for (const auto& c : casos) {
        teste::Mensagens m;
        m.espera(QString::fromUtf8(c.mensagem));
        entra(f, c.usuario, c.senha);
        EXPECT_EQ(janelaLogin(), f) << c.usuario;
        EXPECT_EQ(shell::MdiPrincipal::atual(), nullptr) << c.usuario;
        // The typed name is turned into capitals even when it is refused: "fulano" is left in the
        // box as "FULANO".
        EXPECT_EQ(teste::filho<QLineEdit>(f, "txtUsuario")->text(), br::maiusculas(c.usuario));
        EXPECT_EQ(f->focusWidget(), teste::filho<QLineEdit>(f, "txtUsuario")) << c.usuario;
        EXPECT_EQ(g::UsuarioLogado, "");
    }
}

TEST_F(Login, NomeESenhaEmMinusculasSaoAceitos)
{
    auto* f = abre();
    digita(f, "txtUsuario", "fulano");
    // Case does not count in the password either: "Fulano1" opens the account created with
    // "fulano1".
    digita(f, "txtSenha", "Fulano1");
    QTest::mouseClick(teste::filho<QPushButton>(f, "Acessar"), Qt::LeftButton);
    EXPECT_EQ(teste::filho<QLineEdit>(f, "txtUsuario")->text(), "FULANO");
    EXPECT_EQ(g::UsuarioLogado, "FULANO");
    EXPECT_EQ(g::TipoUsuario, "OPERADOR");
}

TEST_F(Login, DoisRegistrosComOMesmoNomeSoOPrimeiroEntra)
{
    // The name alone chooses the record, and the first one decides. If the search went on to the
    // second, the password "segunda" would let the user in as ADMINISTRADOR.
    apoio::insereUsuario(inst, "DUPLO", "primeira", "Operador");
    apoio::insereUsuario(inst, "DUPLO", "segunda", "Administrador");
    auto* f = abre();
    {
        teste::Mensagens m;
        m.espera(QString::fromUtf8("Usuario ou Senha estão incorretos!!!"));
        entra(f, "duplo", "segunda");
    }
    entra(f, "duplo", "primeira");
    EXPECT_EQ(g::TipoUsuario, "OPERADOR");
}

TEST_F(Login, RoteamentoPorTipoDeUsuario)
{
    // With a cashier already chosen, the sales screen opens without first asking for one.
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    apoio::contatos("suporte@exemplo.com.br", "www.exemplo.com.br");
    // The last column is how many times the sales screen must open: once for MODULOVENDAS, not at
    // all for the other two.
    const struct { const char* usuario; const char* senha; const char* tipo; int vendas; } casos[] = {
        {"chefe", "chefe9", "ADMINISTRADOR", 0},
        {"fulano", "fulano1", "OPERADOR", 0},
        {"caixa", "caixa1", "MODULOVENDAS", 1},
    };
    for (const auto& c : casos) {
        g_hook = {};
        auto* f = abre();
        entra(f, c.usuario, c.senha);
        // Lets pending events run, so that the login is gone and the main window has its final
        // state before the checks.
        QApplication::processEvents();
        EXPECT_EQ(janelaLogin(), nullptr) << c.tipo << ": the login unloads itself";
        auto* m = shell::MdiPrincipal::atual();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->isVisible()) << c.tipo;
        EXPECT_TRUE(m->windowState() & Qt::WindowMaximized) << c.tipo;
        // The user and the type are checked in the main window's panels and again in the form
        // inside it, as both must describe the same login.
        EXPECT_EQ(m->painel(5), br::maiusculas(c.usuario));
        EXPECT_EQ(m->painel(6), c.tipo);
        EXPECT_EQ(m->frmPrincipal()->senha(), c.tipo);
        EXPECT_EQ(m->frmPrincipal()->operador(), br::maiusculas(c.usuario));
        EXPECT_TRUE(m->frmPrincipal()->image1()->isVisibleTo(m->frmPrincipal()));
        EXPECT_EQ(m->windowTitle(), "Talvo-Plus  -  Gerenciamento de Estabelecimentos Comerciais" + QString(13, ' ') +
                                        "Contato.: suporte@exemplo.com.br");
        EXPECT_EQ(g_hook.vezes, c.vendas) << c.tipo;
        if (c.vendas) {
            // Over a main window still minimised, with the login still open behind it.
            EXPECT_TRUE(g_hook.loginVisivel);
            EXPECT_TRUE(g_hook.principalMinimizado);
        }
        apoio::fechaJanelas();
        // Clearing the globals also drops the database path and the cashier, so both are set again
        // or the next case would start without them.
        g::limpa();
        g::CaminhoBanco = inst.caminhoWindowsPrincipal();
        g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    }
}

TEST_F(Login, SoVendasTemApenasATelaDeVendasEDepoisEncerra)
{
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    auto* f = abre();
    // The typing stays outside EXPECT_THROW, so only the click on Acessar can satisfy it.
    digita(f, "txtUsuario", "balcao");
    digita(f, "txtSenha", "balcao1");
    EXPECT_THROW(QTest::mouseClick(teste::filho<QPushButton>(f, "Acessar"), Qt::LeftButton), teste::ProgramaEncerrado);
    EXPECT_EQ(g_hook.vezes, 1);
    // This user has no main window to see: at the moment the sales screen opens, neither it nor
    // the login is visible.
    EXPECT_FALSE(g_hook.principalVisivel);
    EXPECT_FALSE(g_hook.loginVisivel);
    EXPECT_EQ(g::TipoUsuario, "SOVENDAS");
}

TEST_F(Login, SoVendasSemOperadorNaoDeixaProgramaInvisivel)
{
    auto* f = abre();
    digita(f, "txtUsuario", "balcao");
    digita(f, "txtSenha", "balcao1");
    teste::Mensagens m;
    m.espera("Selecione O Operador de Caixa Atuante");
    teste::Modais modais;
    // The cashier window is closed without a choice. The sales screen then cannot open, and as
    // this user has no other window, the program has to end rather than run on unseen.
    modais.quando("frmOpCaixa", apoio::fecha());
    EXPECT_THROW(QTest::mouseClick(teste::filho<QPushButton>(f, "Acessar"), Qt::LeftButton), teste::ProgramaEncerrado);
    EXPECT_EQ(modais.abertas(), QStringList{"frmOpCaixa"});
    EXPECT_EQ(g_hook.vezes, 0);
}

TEST_F(Login, ModuloVendasSemOperadorSegueParaAJanelaPrincipal)
{
    auto* f = abre();
    teste::Mensagens m;
    m.espera("Selecione O Operador de Caixa Atuante");
    teste::Modais modais;
    // The same refusal to choose a cashier has a milder end for this type: the sales screen is
    // skipped and the main window opens.
    modais.quando("frmOpCaixa", apoio::fecha());
    entra(f, "caixa", "caixa1");
    EXPECT_EQ(g_hook.vezes, 0);
    ASSERT_NE(shell::MdiPrincipal::atual(), nullptr);
    EXPECT_TRUE(shell::MdiPrincipal::atual()->isVisible());
}

TEST_F(Login, EnterAvancaSemEntrarPorSiSo)
{
    auto* f = abre();
    auto* usuario = teste::filho<QLineEdit>(f, "txtUsuario");
    auto* senha = teste::filho<QLineEdit>(f, "txtSenha");
    auto* acessar = teste::filho<QPushButton>(f, "Acessar");
    QTest::keyClicks(usuario, "chefe");
    // Return walks from the name to the password and on to the button. Only the third one, on the
    // button itself, logs in.
    QTest::keyClick(usuario, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), senha);
    QTest::keyClicks(senha, "chefe9");
    {
        teste::Mensagens m;   // nothing is said: Enter in the password only moves on
        QTest::keyClick(senha, Qt::Key_Return);
        EXPECT_EQ(f->focusWidget(), acessar);
        EXPECT_EQ(shell::MdiPrincipal::atual(), nullptr);
    }
    QTest::keyClick(acessar, Qt::Key_Return);
    EXPECT_EQ(g::UsuarioLogado, "CHEFE");
    EXPECT_NE(shell::MdiPrincipal::atual(), nullptr);
}

TEST_F(Login, SairEncerra)
{
    auto* f = abre();
    EXPECT_THROW(QTest::mouseClick(teste::filho<QPushButton>(f, "Sair"), Qt::LeftButton), teste::ProgramaEncerrado);
}

TEST_F(Login, LinksDeContatoDaInstalacao)
{
    // The contacts are set before the window opens, because its labels are expected to show them
    // at once.
    apoio::contatos("suporte@exemplo.com.br", "www.exemplo.com.br");
    auto* f = abre();
    auto* email = teste::filho<QLabel>(f, "email");
    auto* site = teste::filho<QLabel>(f, "Label5");
    EXPECT_EQ(email->text(), "suporte@exemplo.com.br");
    EXPECT_EQ(site->text(), "www.exemplo.com.br");
    QTest::mouseClick(email, Qt::LeftButton);
    QTest::mouseClick(site, Qt::LeftButton);
    EXPECT_EQ(iniciados.alvos(), (QStringList{"mailto:suporte@exemplo.com.br", "http://www.exemplo.com.br"}));
}

// ---- the date probe ----

TEST(LoginSonda, FormaDaMascara)
{
    // A date fits with two digits, two digits and four digits, parted twice by the same sign:
    // "05/12-2026" fails for mixing them. Only the shape is judged, so "12/05/2026" fits although
    // day and month may be swapped.
    const struct { const char* texto; bool cabe; } casos[] = {
        {"05/12/2026", true}, {"12/05/2026", true}, {"05.12.2026", true}, {"05-12-2026", true},
        {"5/12/2026", false}, {"05/12/26", false}, {"12/5/26", false}, {"05/12-2026", false},
        {"", false}, {"05/12/20261", false}, {"ab/cd/efgh", false},
    };
    for (const auto& c : casos) EXPECT_EQ(shell::FrmLogin::dataCabeNaMascara(c.texto), c.cabe) << c.texto;
}

// The probe's locale is shared by all logins. It is saved as the fixture is built, before a test
// can change it, and put back afterwards; otherwise a foreign format would make later logins quit
// at the start.
struct LoginSondaLocale : Login {
    QLocale antes = shell::FrmLogin::localeSonda();
    void TearDown() override
    {
        shell::FrmLogin::localeSonda() = antes;
        Login::TearDown();
    }
};

TEST_F(LoginSondaLocale, PassaNoFormatoBrasileiroEmQualquerMaquina)
{
    teste::Relogio r(QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
    // The default locale is American while the probe's is Brazilian. The login must open, which
    // shows that only the probe's own locale is judged.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // the machine's own locale
    shell::FrmLogin::localeSonda() = QLocale(QLocale::Portuguese, QLocale::Brazil);
    teste::Mensagens m;
    EXPECT_NO_THROW(abre());
    // The default locale belongs to the whole process, so it is set to Brazilian again for the
    // tests that follow.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_TRUE(iniciados.alvos().isEmpty());
}

TEST_F(LoginSondaLocale, OutroFormatoIniciaOAjusteEEncerra)
{
    teste::Relogio r(QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
    for (QLocale l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        // The record is cleared for each locale, since the check wants exactly one start; without
        // this the second round would find two.
        iniciados.esquece();
        shell::FrmLogin::localeSonda() = l;
        teste::Mensagens m;
        m.espera(QString::fromUtf8("O Formato de data foi auterado para  ('dd/mm/yyyy') abra novamente o sistema, obrigado."));
        // The window is opened directly because the program ends inside this call, before there is
        // any login to return.
        EXPECT_THROW(shell::mostraLogin(), teste::ProgramaEncerrado) << l.name().toStdString();
        EXPECT_EQ(iniciados.alvos(), QStringList{"C:\\Talvo-Plus\\setupdata.exe"});
        EXPECT_EQ(janelaLogin(), nullptr);
        apoio::fechaJanelas();
    }
}

// ---- the daily backup and the cipher round trip ----

TEST_F(Login, BackupNaPrimeiraEntradaDoDia)
{
    // A backup dated today opens nothing, and one dated yesterday opens the backup once. An
    // invalid QDate stands for a row without a date.
    const struct { QDate ultima; int backups; } casos[] = {
        {relogio::hoje(), 0},
        {relogio::hoje().addDays(-1), 1},
        {QDate(), 1},   // never backed up: the first backup dates the row, the second test passes
    };
    for (const auto& c : casos) {
        apoio::dataBackup(inst, c.ultima);
        teste::Modais modais;
        teste::Mensagens m;
        m.tolerarInesperadas();
        modais.quando("frmCompactador", [](QWidget* w) {
            // The automatic backup closes the window by itself when the archive is written.
            if (!teste::aguarda([w] { return !w->isVisible(); }, 20000)) w->close();
        });
        auto* f = abre();
        entra(f, "chefe", "chefe9");
        EXPECT_EQ(modais.abertas().count("frmCompactador"), c.backups) << c.backups;
        const auto datas = teste::linhas(inst.bancoPrincipal(), "SELECT Data FROM Usuario");
        ASSERT_FALSE(datas.empty());
        // Whether or not a backup ran, the row must carry today's date after the login, or the
        // next login of the day would start another.
        EXPECT_EQ(datas[0][0].toString(), br::dataIso(relogio::hoje()));
        apoio::fechaJanelas();
    }
}

TEST_F(Login, BackupDoDiaSoDepoisDaTelaDeVendas)
{
    // The first sales screen of a MODULOVENDAS or SOVENDAS login comes before the daily backup.
    const struct { const char* usuario; const char* senha; bool encerra; } casos[] = {
        {"caixa", "caixa1", false},
        {"balcao", "balcao1", true},
    };
    for (const auto& c : casos) {
        apoio::dataBackup(inst, relogio::hoje().addDays(-1));
        g_hook = {};
        g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
        // The login flag starts at true, the value the test rejects, so a handler that never ran
        // cannot pass for a login already gone.
        bool loginNoBackup = true, principalVisivelNoBackup = false;
        teste::Modais modais;
        modais.quando("frmCompactador", [&](QWidget* w) {
            g_hook.ordem << "backup";
            loginNoBackup = janelaLogin() != nullptr;
            principalVisivelNoBackup = shell::MdiPrincipal::atual()->isVisible();
            // Without this date the backup would still be due after its window closed, since the
            // handler closes it before it does any work.
            apoio::dataBackup(inst, relogio::hoje());   // what the automatic backup writes first
            w->close();
        });
        auto* f = abre();
        if (c.encerra) EXPECT_THROW(entra(f, c.usuario, c.senha), teste::ProgramaEncerrado) << c.usuario;
        else entra(f, c.usuario, c.senha);
        // The list proves the order and also that each step happened once.
        EXPECT_EQ(g_hook.ordem, (QStringList{"vendas", "backup"})) << c.usuario;
        EXPECT_FALSE(loginNoBackup) << c.usuario;
        // MODULOVENDAS: the main window is maximised by then; SOVENDAS: it stays hidden.
        EXPECT_EQ(principalVisivelNoBackup, !c.encerra) << c.usuario;
        apoio::fechaJanelas();
    }
}

TEST_F(Login, DepoisDaRecusaONomeDigitadoDeNovoSubstituiOAnterior)
{
    auto* f = abre();
    // The text is selected when a box gains focus, and focus needs an active window.
    f->activateWindow();
    auto* usuario = teste::filho<QLineEdit>(f, "txtUsuario");
    {
        teste::Mensagens m;
        m.espera(QString::fromUtf8("Usuario ou Senha estão incorreto!!!"));
        entra(f, "fulanno", "fulano1");
    }
    // Entering the box selects its text, so the user just types the name again.
    ASSERT_TRUE(teste::aguarda([usuario] { return usuario->selectedText() == "FULANNO"; }));
    QTest::keyClicks(usuario, "fulano");
    // The new name replaces the refused one. Without the selection the box would hold both, as in
    // "FULANNOfulano".
    EXPECT_EQ(usuario->text(), "fulano");
    auto* senha = teste::filho<QLineEdit>(f, "txtSenha");
    QTest::keyClick(usuario, Qt::Key_Return);
    ASSERT_TRUE(teste::aguarda([senha] { return senha->selectedText() == "FULANO1"; }));
    QTest::keyClicks(senha, "fulano1");
    QTest::mouseClick(teste::filho<QPushButton>(f, "Acessar"), Qt::LeftButton);
    EXPECT_EQ(g::UsuarioLogado, "FULANO");
}

TEST_F(Login, UsuarioCadastradoNoRegistroEntraComASenhaEmQualquerCaixa)
{
    {
        // The register is used as an administrator inside this block. The window is destroyed and
        // the type cleared before the login opens, so the type checked at the end can only come
        // from the login.
        g::TipoUsuario = "ADMINISTRADOR";
        shell::FrmCadSenhas w;
        w.show();
        QTest::mouseClick(teste::filho<QPushButton>(&w, "Incluir"), Qt::LeftButton);
        QTest::keyClicks(teste::filho<QLineEdit>(&w, "Usuario"), "ciclano");
        // The password is registered in mixed case and later typed in lower case, so the register
        // and the login must treat case alike.
        QTest::keyClicks(teste::filho<QLineEdit>(&w, "Senha"), "Abc12345");
        auto* tipo = teste::filho<QComboBox>(&w, "Tipo");
        // Selecting first makes the typed type replace whatever the box holds instead of being
        // added to it.
        tipo->lineEdit()->selectAll();
        QTest::keyClicks(tipo->lineEdit(), "Operador");
        QTest::mouseClick(teste::filho<QPushButton>(&w, "Gravar"), Qt::LeftButton);
        g::TipoUsuario.clear();
    }
    auto* f = abre();
    entra(f, "ciclano", "abc12345");
    EXPECT_EQ(g::UsuarioLogado, "CICLANO");
    EXPECT_EQ(g::TipoUsuario, "OPERADOR");
}

// ---- a login never fails open ----

void tiraChave()
{
    soltaChaveCifra();
    QSettings s(instalacao::arquivoConfiguracoes(), QSettings::IniFormat);
    s.remove("ChaveCifra");
}

TEST_F(Login, SenhaGuardadaVaziaOuSemChaveNuncaEntra)
{
    // The type is properly enciphered as administrator, so nothing but the missing password stands
    // between this record and full access.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadSenhas (usuario, Senha, tipo) VALUES ('NULA', NULL, ?)",
             {Criptografa(1, "Administrador")});
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadSenhas (usuario, Senha, tipo) VALUES ('VAZIA', '', ?)",
             {Criptografa(1, "Administrador")});
    // The key stays away once removed, so the cases that need it come first. An empty stored
    // password must not match an empty typed one, and a password that cannot be deciphered must
    // not match anything.
    const struct { const char* usuario; const char* senha; bool semChave; } casos[] = {
        {"nula", "", false},
        {"vazia", "", false},
        {"fulano", "", true},          // the key gone after the start: nothing can be deciphered
        {"fulano", "fulano1", true},
        {"vazia", "", true},
    };
    auto* f = abre();
    for (const auto& c : casos) {
        if (c.semChave) tiraChave();
        teste::Mensagens m;
        m.espera(QString::fromUtf8("Usuario ou Senha estão incorretos!!!"));
        entra(f, c.usuario, c.senha);
        EXPECT_EQ(janelaLogin(), f) << c.usuario;
        EXPECT_EQ(shell::MdiPrincipal::atual(), nullptr) << c.usuario;
        EXPECT_EQ(g::UsuarioLogado, "") << c.usuario;
    }
}

// Another workstation holds the main database locked while the password is typed: the user
// table cannot be read, so even the right password opens nothing.
TEST_F(Login, TabelaDeSenhasBloqueadaNaoEntra)
{
    auto* f = abre();
    QProcess dono;
    // The login is already open when the other process takes the lock, so it is the reading of the
    // users on the click that meets it.
    ASSERT_TRUE(teste::outraEstacaoPronta(dono, {"para", inst.raiz(), "muitas"}));
    // The right password and an empty one must end alike, because neither can be checked.
    for (const char* senha : {"fulano1", ""}) {
        teste::Mensagens m;
        // The lock is named, not blamed on the password.
        m.espera(QString::fromUtf8("Não foi possível ler o cadastro de usuários.\nO banco de dados está em uso"), msg::OK, true);
        entra(f, "fulano", senha);
        EXPECT_EQ(m.mostradas().back().icone(), int(msg::Critical)) << senha;
        EXPECT_EQ(g::UsuarioLogado, "") << senha;
        EXPECT_EQ(shell::MdiPrincipal::atual(), nullptr) << senha;
    }
    dono.kill();
    // Waiting for the process to end makes sure that its hold on the database is over before the
    // installation is taken down.
    dono.waitForFinished();
}

TEST_F(Login, ChaveLidaNoInicioValeAteOFim)
{
    ASSERT_TRUE(fixaChaveCifra());
    {
        // The inner block destroys the QSettings object, which writes the new key to the file
        // before the login runs.
        QSettings s(instalacao::arquivoConfiguracoes(), QSettings::IniFormat);
        s.setValue("ChaveCifra", "999");   // changed after the start: the passwords stay readable
    }
    auto* f = abre();
    entra(f, "fulano", "fulano1");
    // The held key would otherwise carry over into later tests, which have their own
    // installations.
    soltaChaveCifra();
    EXPECT_EQ(g::UsuarioLogado, "FULANO");
    EXPECT_EQ(g::TipoUsuario, "OPERADOR");
}

TEST_F(Login, FecharPeloGerenciadorDeJanelasEncerra)
{
    auto* f = abre();
    // Closing the window counts as leaving the program, like Sair; otherwise it would go on
    // running with no window.
    EXPECT_THROW(f->close(), teste::ProgramaEncerrado);
}

TEST_F(Login, SupervisorSemChaveOuComSenhaVaziaNaoAprova)
{
    // An administrator with an empty password: the record that an empty entry would match if
    // blanks were compared like other passwords.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadSenhas (usuario, Senha, tipo) VALUES ('VAZIA', '', ?)",
             {Criptografa(1, "Administrador")});
    Cursor senhas;
    senhas.DatabaseName = g::CaminhoBanco;
    senhas.RecordSource = "CadSenhas";
    shell::FrmSenhaTemp::confere(senhas, "chefe9");
    // The right password is approved first, so the refusals below cannot come from a check that
    // refuses everything.
    ASSERT_TRUE(g::SupervisorAprovou) << "the check itself works";
    // The empty entry is tried while the key is still there. The right password comes second
    // because its branch removes the key for good.
    for (const char* digitada : {"", "chefe9"}) {
        if (QString(digitada).isEmpty()) shell::FrmSenhaTemp::confere(senhas, digitada);
        else {
            tiraChave();
            shell::FrmSenhaTemp::confere(senhas, digitada);
        }
        EXPECT_FALSE(g::SupervisorAprovou) << digitada;
        // A refusal also has to leave the temporary type empty, although an approval came just
        // before.
        EXPECT_EQ(g::TipoUsuarioTemp, "") << digitada;
    }
}

// ---- the store logo ----

TEST_F(Login, LogoMesmoQuandoACargaDasConfiguracoesParaCedo)
{
    const QString logo = inst.raiz() + "/logo.png";
    QPixmap p(8, 8);
    p.fill(Qt::red);
    ASSERT_TRUE(p.save(logo));
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LogoMarca = ?", {logo});
    // The settings load needs this column and stops early without it. The logo must not depend on
    // how far that load got, in the login or in the main window.
    inst.sql(inst.bancoLocal(), "ALTER TABLE ParamLocal DROP COLUMN NomeFiscal");   // an older local database
    teste::Mensagens m;
    m.tolerarInesperadas();
    auto* f = abre();
    EXPECT_FALSE(teste::filho<QLabel>(f, "Image2")->pixmap().isNull());
    entra(f, "chefe", "chefe9");
    ASSERT_NE(shell::MdiPrincipal::atual(), nullptr);
    EXPECT_FALSE(shell::MdiPrincipal::atual()->frmPrincipal()->image1()->pixmap().isNull());
}

TEST_F(Login, LogoMesmoComOBancoPrincipalInacessivel)
{
    const QString logo = inst.raiz() + "/logo.png";
    QPixmap p(8, 8);
    p.fill(Qt::green);
    ASSERT_TRUE(p.save(logo));
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LogoMarca = ?", {logo});
    // The logo path lives in the local database, so losing the main one must not cost the logo.
    g::CaminhoBanco = "C:\\Talvo-Plus\\Sumiu.mdb";   // the main database out of reach
    teste::Mensagens m;
    m.tolerarInesperadas();
    auto* f = abre();
    EXPECT_FALSE(teste::filho<QLabel>(f, "Image2")->pixmap().isNull());
    // The form is built directly, because no user can log in without the main database.
    shell::FrmPrincipal fundo;
    EXPECT_FALSE(fundo.image1()->pixmap().isNull());
}

TEST_F(Login, LogoQueNaoEArquivoComumNaoTrava)
{
    const QString fifo = inst.raiz() + "/logo.fifo";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Two ways a read could hang: a FIFO without a writer waits for data, while /dev/zero delivers
    // data without end. Both must be refused by the kind of file, before any reading.
    const struct { const char* nome; QString arquivo; } casos[] = {
        {"fifo", fifo},
        {"dispositivo", "/dev/zero"},
    };
    for (const auto& c : casos) {
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LogoMarca = ?", {c.arquivo});
        auto* f = abre();   // a read of the FIFO would never return
        EXPECT_TRUE(teste::filho<QLabel>(f, "Image2")->pixmap().isNull()) << c.nome;
        shell::FrmPrincipal fundo;
        EXPECT_TRUE(fundo.image1()->pixmap().isNull()) << c.nome;
        // Hands the path over directly as well, so the refusal is shown to lie in the loading
        // itself and not just in the way the path is read from the settings.
        fundo.carregaLogo(c.arquivo);
        EXPECT_TRUE(fundo.image1()->pixmap().isNull()) << c.nome;
        EXPECT_FALSE(shell::FrmPrincipal::arquivoDeImagem(c.arquivo)) << c.nome;
        apoio::fechaJanelas();
    }
}

} // namespace
