// A shop's day from a fresh installation, as its people meet the program: the administrator
// sets the shop up and leaves; an operator then meets the supervisor at every protected action.
#include "apoio_percurso.h"
#include "platform/Caminhos.h"
#include "platform/Zip.h"
#include "shell/FrmCompactador.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using percurso::clica;
using percurso::clicaBarra;
using percurso::digita;
using percurso::escolheMenu;
using percurso::janelaVisivel;

// Date and time at which each test begins. Panel texts, archive names and the backup mark are all
// derived from it: 09:45:12 on 17 December 2026 gives "17/12/2026", "17-12-26" and "2026-12-17".
const QDateTime Abertura(QDate(2026, 12, 17), QTime(9, 45, 12));
const char* const Email = "suporte@lojateste.com.br";

// Windows of later subsystems, stood in for by openers that only note they ran.
QStringList g_externas;
// An opener is a plain function that cannot carry data, so the index of the window is compiled
// into it. Each instance adds its own window's name to g_externas.
template <int N> void abreExterna() { g_externas << apoio::JanelasExternas[N]; }
void registraExternas()
{
    // Position i must hold abreExterna<i>, since the loop pairs it with the name at the same
    // index. A tenth external window would need another instance here and a higher loop bound.
    const shell::Abridor a[] = {abreExterna<0>, abreExterna<1>, abreExterna<2>, abreExterna<3>, abreExterna<4>,
                                abreExterna<5>, abreExterna<6>, abreExterna<7>, abreExterna<8>};
    for (int i = 0; i < 9; ++i) shell::registraAbridor(apoio::JanelasExternas[i], a[i]);
}

// The automatic backup closes its window by itself once the archive is written.
void esperaBackupAutomatico(QWidget* w)
{
    // Waits up to 20 seconds for the window to hide itself. If it does not, the failure is
    // recorded and the window is closed by hand, so the login waiting behind it can go on and the
    // test does not hang.
    if (!teste::aguarda([w] { return !w->isVisible(); }, 20000)) {
        ADD_FAILURE() << "o backup automático não terminou";
        w->close();
    }
}

// Returns the names of the archive's entries and also fails the test, with the reason, if the
// archive does not pass verification.
QStringList conteudoZip(const QString& arquivo)
{
    QStringList nomes;
    QString erro;
    EXPECT_TRUE(zipar::verifica(arquivo, &nomes, &erro)) << arquivo.toStdString() << ": " << erro.toStdString();
    return nomes;
}

struct Percurso : ::testing::Test {
    teste::Instalacao inst;
    // Turns the end of the program into a ProgramaEncerrado exception, which sai() catches; the
    // test process itself keeps running.
    teste::SemEncerrar semEncerrar;
    teste::Relogio relogio{Abertura};
    QTemporaryDir trabalho;                 // where the program runs (never where a backup lands)
    // Initialised while the fixture is being built, before SetUp changes the current folder, so it
    // holds the folder to go back to.
    QString pastaAntes = QDir::currentPath();

    void SetUp() override
    {
        apoio::semJanelasExternas();
        g_externas.clear();
        apoio::contatos(Email, "www.lojateste.com.br");
        // Destination for the manual backup. mkdir returns false for a folder that already exists,
        // so this also requires a fresh installation.
        ASSERT_TRUE(QDir(caminhos::local("C:\\Talvo-Plus")).mkdir("copias"));
        QDir::setCurrent(trabalho.path());
    }
    void TearDown() override
    {
        // Leaves the temporary folder before trabalho is destroyed and deletes it. TearDown runs
        // ahead of the members' destructors, so this order holds.
        QDir::setCurrent(pastaAntes);
        percurso::novaExecucao(inst);
        // The openers are registered with the program and not with the fixture, so they would
        // otherwise still be there for the next test.
        apoio::semJanelasExternas();
    }

    // Day of the last automatic backup in ISO form, or an empty text if there has been none.
    QString usuarioData() const { return teste::valor(inst.bancoPrincipal(), "SELECT Data FROM Usuario").toString(); }

    // The administrator logs in; the first login of the day makes the automatic backup.
    shell::MdiPrincipal* entraAdministrador(int backupsEsperados)
    {
        QWidget* login = percurso::iniciaPrograma();
        teste::Mensagens nenhuma;
        teste::Modais modais;
        // Registered before the login because the backup window opens while the login is still
        // being handled. When no backup is due the handler is simply never called, and the count
        // below confirms it.
        modais.quando("frmCompactador", esperaBackupAutomatico);
        percurso::entraPeloTeclado(login, "administrador", teste::Instalacao::senhaAdmin());
        EXPECT_EQ(modais.abertas().count("frmCompactador"), backupsEsperados);
        // Lets work queued during the login run before the caller looks at the main window.
        QApplication::processEvents();
        return shell::MdiPrincipal::atual();
    }

    // "Sair" from the menu bar, answering the backup question; the exit code the program ended with.
    int sai(int resposta, std::function<void(QWidget*)> backup = {})
    {
        teste::Mensagens m;
        m.espera("Deseja Criar Um Backup Dos Dados Agora? ", resposta);
        teste::Modais modais;
        if (backup) modais.quando("frmCompactador", backup);
        // Stays -1 if the menu item returns without ending the program, so a caller expecting 0
        // fails.
        int codigo = -1;
        try {
            percurso::clicaMenuBar(shell::MdiPrincipal::atual(), "mnuSair");
        } catch (const teste::ProgramaEncerrado& e) {
            codigo = e.codigo;
        }
        EXPECT_EQ(modais.abertas(), backup ? QStringList{"frmCompactador"} : QStringList{});
        return codigo;
    }
};

// ---- the administrator's day ----

TEST_F(Percurso, DiaDoAdministrador)
{
    ASSERT_TRUE(usuarioData().isEmpty()) << "a fresh installation has never been backed up";

    // Start and login.
    shell::MdiPrincipal* m = entraAdministrador(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(janelaVisivel("frmLogin"), nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(m->windowTitle(), QString("Talvo-Plus  -  Gerenciamento de Estabelecimentos Comerciais") + QString(13, ' ') +
                                    "Contato.: " + Email);
    // Panels 1 and 2 come from the test clock, and the time is compared to the second. Panel 7 is
    // empty because no cash operator has been activated yet.
    const struct { int n; QString texto; } paineis[] = {
        {1, "17/12/2026"}, {2, "09:45:12"}, {5, "ADMINISTRADOR"}, {6, "ADMINISTRADOR"}, {7, ""},
        {8, QString::fromUtf8("Versão.:  6.0.0")},
    };
    for (const auto& p : paineis) EXPECT_EQ(m->painel(p.n), p.texto) << "painel " << p.n;

    // The daily backup landed in C:\TalvoBKP and the day is marked.
    const QString automatico = caminhos::local("C:\\TalvoBKP\\BK Dia 17-12-26 Hora 09-45.zip");
    // The name is built from the day, month and two-digit year, then hour and minute: 17-12-26 and
    // 09-45 at the opening time. local() maps the Windows path to the place where the test
    // installation keeps it.
    ASSERT_TRUE(QFile::exists(automatico)) << automatico.toStdString();
    EXPECT_EQ(conteudoZip(automatico), QStringList{"Base de dados.mdb"});
    EXPECT_EQ(usuarioData(), "2026-12-17");

    // An operator user, through the tool bar's "Senhas".
    {
        SCOPED_TRACE("cadastro de senhas");
        // Each scene has its own block with fresh message and window recorders, so abertas() lists
        // the windows of that scene alone.
        teste::Mensagens nenhuma;
        teste::Modais modais;
        modais.quando("frmCadSenhas", percurso::janela([](QWidget* w) {
            percurso::cadastraUsuario(w, "fulano", "fulano1", "Operador");
            clica(w, "Sair");
        }));
        clicaBarra(m, "Senhas");
        EXPECT_EQ(modais.abertas(), QStringList{"frmCadSenhas"});
        const auto linhas = teste::linhas(inst.bancoPrincipal(), "SELECT usuario, Senha, tipo FROM CadSenhas ORDER BY rowid");
        // The administrator and the new user. The assertion protects the indexing of the second
        // row below.
        ASSERT_EQ(linhas.size(), 2u);
        EXPECT_EQ(linhas[1][0].toString(), "FULANO");
        EXPECT_NE(linhas[1][1].toString(), "FULANO1") << "stored ciphered";
        // The password was typed in lower case but deciphers to upper case, so it is converted
        // before being ciphered. The type is ciphered too and keeps its mixed case, while the user
        // name is stored readable.
        EXPECT_EQ(Criptografa(2, linhas[1][1].toString()), "FULANO1");
        EXPECT_EQ(Criptografa(2, linhas[1][2].toString()), "Operador");
    }

    // A cash operator, added and activated through the menu.
    {
        SCOPED_TRACE("operador de caixa");
        teste::Mensagens nenhuma;
        teste::Modais modais;
        modais.quando("frmOpCaixa", percurso::janela([](QWidget* w) {
            percurso::cadastraOperador(w, "7", "beltrano");
            // The row is picked by its name, so the scene does not depend on where the new
            // operator lands in the grid.
            percurso::clicaOperador(w, "BELTRANO");
            clica(w, "AtivCaixa");
            EXPECT_FALSE(w->isVisible()) << "activating closes the window";
        }));
        escolheMenu(m, "mnuCadastros", "mnuOpCaixa");
        EXPECT_EQ(modais.abertas(), QStringList{"frmOpCaixa"});
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT CD_OPER, NOME FROM OpeCaixa"), QStringList{"07 | BELTRANO"});
        EXPECT_EQ(g::OperadorCaixa, "07 OPERADOR.: BELTRANO");
        EXPECT_EQ(m->painel(7), "07 OPERADOR.: BELTRANO");
    }

    // The store data.
    {
        SCOPED_TRACE("dados da loja");
        teste::Mensagens nenhuma;
        teste::Modais modais;
        modais.quando("frmUsuario", percurso::janela([](QWidget* w) {
            // "editar" comes before the typing, because the window opens for viewing and goes back
            // to viewing after "salvar".
            clica(w, "editar");
            digita(w, "nome", "MERCADINHO BOA VISTA LTDA");
            digita(w, "RazSocial", "MERCADINHO BOA VISTA");
            digita(w, "cidade", "CAMPINAS");
            digita(w, "estado", "SP");
            digita(w, "mensage1", "VOLTE SEMPRE");
            clica(w, "salvar");
            EXPECT_TRUE(teste::filho<QPushButton>(w, "editar")->isEnabled()) << "back to viewing";
            clica(w, "sair");
        }));
        escolheMenu(m, "mnuCadastros", "mnuCadLoja");
        EXPECT_EQ(modais.abertas(), QStringList{"frmUsuario"});
        // Data is the backup mark and sits in the same row as the store data. Saving must leave it
        // alone, or the next login that day would make another automatic backup.
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT nome, RazSocial, cidade, estado, mens1, Data FROM Usuario"),
                  QStringList{"MERCADINHO BOA VISTA LTDA | MERCADINHO BOA VISTA | CAMPINAS | SP | VOLTE SEMPRE | 2026-12-17"});
    }

    // The settings, through the tool bar's "Configura".
    {
        SCOPED_TRACE("configurações");
        teste::Mensagens nenhuma;
        teste::Modais modais;
        modais.quando("frmConfigura", percurso::janela([](QWidget* w) {
            auto* j = qobject_cast<FrmConfigura*>(w);
            ASSERT_NE(j, nullptr);
            percurso::clicaMarca(teste::filho<QRadioButton>(j, "Padrao"));
            percurso::digitaCombo(teste::filho<QComboBox>(j, "TamFonte"), "10");
            percurso::digitaCombo(teste::filho<QComboBox>(j, "TotEspaco"), "12");
            QTest::mouseClick(teste::filho<QPushButton>(j, "Incluir"), Qt::LeftButton);
            // Presses "sair" only if "Incluir" has left the window open, so the scene ends with it
            // closed either way.
            if (j->isVisible()) QTest::mouseClick(teste::filho<QPushButton>(j, "sair"), Qt::LeftButton);
        }));
        clicaBarra(m, "Configura");
        EXPECT_EQ(modais.abertas(), QStringList{"frmConfigura"});
        // These settings are read from the local database, unlike the store data above, which is
        // in the main one.
        EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT LOCALCUPOM, TamanhoFonte, TotEspacoCupom FROM ParamLocal"),
                  QStringList{"Padrao | 10 | 12"});
    }

    // Another skin, chosen in the skin chooser.
    {
        SCOPED_TRACE("temas");
        // Sorted by name, so the choice of the second skin is the same on each run. Two skins are
        // the least this scene can work with.
        const QStringList skins = QDir(temas::pastaSkins()).entryList({"*.skn"}, QDir::Files, QDir::Name);
        ASSERT_GE(skins.size(), 2);
        const QString escolhida = skins[1];
        teste::Mensagens nenhuma;
        teste::Modais modais;
        modais.quando("frmTemas", percurso::janela([&](QWidget* w) {
            auto* j = qobject_cast<FrmTemas*>(w);
            ASSERT_NE(j, nullptr);
            percurso::clicaItem(teste::filho<QListWidget>(j, "File1"), escolhida);
            QTest::mouseClick(teste::filho<QPushButton>(j, "Aplicar"), Qt::LeftButton);
            EXPECT_FALSE(j->isVisible());
        }));
        escolheMenu(m, "mnuCadastros", "mnuTemas");
        EXPECT_EQ(modais.abertas(), QStringList{"frmTemas"});
        // The table keeps the program's own form of the path; it has to go through local() before
        // the file can be opened below.
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Arquivo FROM Temas"),
                  QStringList{temas::caminhoSkin(escolhida)});
        QFile folha(caminhos::local(temas::caminhoSkin(escolhida)));
        ASSERT_TRUE(folha.open(QIODevice::ReadOnly));
        // The main window already carries the skin's full text, so applying it takes effect
        // without a restart.
        EXPECT_EQ(m->styleSheet(), QString::fromUtf8(folha.readAll()));
    }

    // A manual backup into a folder of the user's choice, two hours later.
    relogio.avanca(2 * 3600 + 5 * 60);
    {
        SCOPED_TRACE("backup manual");
        teste::Mensagens nenhuma;
        teste::Modais modais;
        modais.quando("frmCompactador", percurso::janela([](QWidget* w) {
            ASSERT_NE(qobject_cast<FrmCompactador*>(w), nullptr);
            // The clock moved on 2 hours and 5 minutes, from 09:45:12 to 11:50:12, which gives
            // 171226 and 1150 in the suggested name.
            EXPECT_EQ(teste::filho<QLineEdit>(w, "NomeArquivo")->text(), "BK171226-1150.zip");
            auto* pastas = teste::filho<ListaPastas>(w, "Dir1");
            // The click only marks the folder; Return enters it. Both are needed for the archive
            // to land in "copias" and not in the folder the window starts in.
            percurso::clicaItem(pastas, "copias");
            QTest::keyClick(pastas, Qt::Key_Return);
            QTest::mouseClick(teste::filho<QPushButton>(w, "cmdCompactar"), Qt::LeftButton);
            EXPECT_FALSE(w->isVisible()) << "a written backup closes the window";
        }));
        clicaBarra(m, "Backup");
        EXPECT_EQ(modais.abertas(), QStringList{"frmCompactador"});
        const QString manual = caminhos::local("C:\\Talvo-Plus\\copias\\BK171226-1150.zip");
        ASSERT_TRUE(QFile::exists(manual));
        EXPECT_EQ(conteudoZip(manual), QStringList{"Base de dados.mdb"});
    }

    // "Sair": yes to the backup question, the backup is written, then the program ends.
    relogio.avanca(60);
    // One minute later the name ends in 1151. No folder is picked this time, so the archive goes
    // to C:\Talvo-Plus itself, and the exit code 0 arrives after it has been written.
    EXPECT_EQ(sai(msg::Yes, [](QWidget* w) { QTest::mouseClick(teste::filho<QPushButton>(w, "cmdCompactar"), Qt::LeftButton); }), 0);
    EXPECT_EQ(conteudoZip(caminhos::local("C:\\Talvo-Plus\\BK171226-1151.zip")), QStringList{"Base de dados.mdb"});

    // The next start finds everything stored, and no second automatic backup the same day.
    percurso::novaExecucao(inst);
    // From 11:51:12 to 12:51:12, still the same day, so the stored mark must hold back a second
    // automatic backup.
    relogio.avanca(3600);
    // m is assigned again because the new run has its own main window; the earlier pointer belongs
    // to the run that ended.
    m = entraAdministrador(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->painel(7), "") << "the active cash operator belongs to one run";
    // The skin chosen in the previous run is taken from the database and applied again at start.
    EXPECT_EQ(shell::skinAtual(), teste::valor(inst.bancoPrincipal(), "SELECT Arquivo FROM Temas").toString());
    EXPECT_EQ(sai(msg::No), 0);
}

// ---- the operator's day ----

struct Protegido {
    const char* menu;
    const char* item;
    const char* botao;     // the tool-bar twin, or nullptr
    const char* janela;    // the window that opens once the supervisor allowed it
};
// Ten items, seven of which also have a tool-bar button, make seventeen routes. With four attempts
// on each route, the loop below asks for the supervisor 68 times.
const Protegido Protegidos[] = {
    {"mnuCadastros", "mnuCadProd", "Produtos", "frmCadProd"},
    {"mnuCadastros", "mnuCadSenha", "Senhas", "frmCadSenhas"},
    {"mnuCadastros", "mnuCadFor", nullptr, "frmCadFornecedor"},
    {"mnuCadastros", "mnuCadLoja", nullptr, "frmUsuario"},
    {"mnuCadastros", "mnuConfig", "Configura", "frmConfigura"},
    {"mnuMovDia", "mnuMovCaixa", "MovCaixa", "frmMovCaixa"},
    {"mnuMovDia", "mnuMovProd", "MovProdutos", "frmMovProd"},
    {"mnuMovDia", "mnuLancEstoque", nullptr, "frmEntrada"},
    {"mnuMovDia", "mnuContPag", "Pagar", "frmDuplicatas"},
    {"mnuMovDia", "mnuFiscal", "Fiscal", "frmImpFiscal"},
};

bool externa(const QString& janela)
{
    for (const char* e : apoio::JanelasExternas)
        if (janela == e) return true;
    return false;
}

TEST_F(Percurso, DiaDoOperadorPassaPeloSupervisor)
{
    const QString admin = teste::Instalacao::senhaAdmin();

    // The administrator prepares the day: two operator users, two cash operators.
    {
        // This login uses up the day's automatic backup, which is why the operator's login later
        // the same day must open no window at all.
        shell::MdiPrincipal* m = entraAdministrador(1);
        ASSERT_NE(m, nullptr);
        teste::Mensagens nenhuma;
        teste::Modais modais;
        modais.quando("frmCadSenhas", percurso::janela([](QWidget* w) {
            percurso::cadastraUsuario(w, "fulano", "fulano1", "Operador");
            percurso::cadastraUsuario(w, "estagiario", "est123", "Operador");
            clica(w, "Sair");
        }));
        modais.quando("frmOpCaixa", percurso::janela([](QWidget* w) {
            percurso::cadastraOperador(w, "7", "beltrano");
            percurso::cadastraOperador(w, "8", "ciclano");
            clica(w, "sair");
        }));
        clicaBarra(m, "Senhas");
        clicaBarra(m, "OpCaixa");
        // The list keeps the order of opening, so it also shows that each button led to its own
        // window.
        EXPECT_EQ(modais.abertas(), (QStringList{"frmCadSenhas", "frmOpCaixa"}));
    }
    EXPECT_EQ(sai(msg::No), 0);

    // A new start, with the later subsystems' windows in place; the operator logs in.
    percurso::novaExecucao(inst);
    relogio.avanca(3600);
    // From here on the menu items of later subsystems have an opener to call, so a permitted click
    // leaves a name in g_externas.
    registraExternas();
    QWidget* login = percurso::iniciaPrograma();
    {
        teste::Mensagens nenhuma;
        teste::Modais nenhumaJanela;   // the day's backup is already made
        percurso::entraPeloTeclado(login, "fulano", "fulano1");
        EXPECT_TRUE(nenhumaJanela.abertas().isEmpty());
    }
    QApplication::processEvents();
    shell::MdiPrincipal* m = shell::MdiPrincipal::atual();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->isVisible());
    // Panel 5 shows who logged in and panel 6 the type of user, both in upper case although they
    // were typed or chosen otherwise.
    EXPECT_EQ(m->painel(5), "FULANO");
    EXPECT_EQ(m->painel(6), "OPERADOR");

    // Every protected item, from its menu and from its tool-bar button: cancelled (button or Esc),
    // the operator's own password, then the administrator's.
    for (const Protegido& p : Protegidos) {
        // via 0 goes through the menu and via 1 through the button; items without a button make a
        // single pass.
        for (int via = 0; via < (p.botao ? 2 : 1); ++via) {
            const std::string contexto = std::string(p.item) + (via ? " / botão" : " / menu");
            SCOPED_TRACE(contexto);
            auto aciona = [&] {
                if (via) {
                    clicaBarra(m, p.botao);
                } else {
                    escolheMenu(m, p.menu, p.item);
                }
            };
            percurso::Supervisor sup;
            // The answers are queued in this order and used up one per attempt: cancel, Esc, the
            // operator's own password, the administrator's. Only the last may open the window.
            sup.cancela().esc().senha("fulano1").senha(admin);
            for (int tentativa = 0; tentativa < 4; ++tentativa) {
                const bool libera = tentativa == 3;
                g_externas.clear();
                teste::Mensagens msgs;
                teste::Modais modais;
                modais.quando("frmSenhaTemp", sup.manipulador());
                // A real window is closed as soon as it opens, so that aciona() can return. For
                // external windows this handler stays unused.
                modais.quando(p.janela, apoio::fecha());
                aciona();
                QStringList esperadas{"frmSenhaTemp"};
                // The password window comes first on all four attempts. The protected window
                // follows only on the last one, and is listed here only if it is a real one.
                if (libera && !externa(p.janela)) esperadas << p.janela;
                EXPECT_EQ(modais.abertas(), esperadas) << "tentativa " << tentativa;
                EXPECT_EQ(g_externas, (libera && externa(p.janela)) ? QStringList{p.janela} : QStringList{})
                    << "tentativa " << tentativa;
                if (!libera) {
                    EXPECT_TRUE(msgs.mostradas().empty()) << "a refusal is silent, tentativa " << tentativa;
                }
                // After attempt 0 three answers are left and after attempt 3 none, so each attempt
                // asked exactly once.
                EXPECT_EQ(sup.pendentes(), 3 - tentativa);
                // The supervisor's permission covers one action and does not change the logged-in
                // user's role, so the next route has to ask again.
                EXPECT_EQ(g::TipoUsuario, "OPERADOR");
                EXPECT_EQ(m->painel(6), "OPERADOR");
            }
        }
    }

    // Deleting a user, inside the register the supervisor opened.
    {
        SCOPED_TRACE("excluir usuário");
        percurso::Supervisor sup;
        // The first answer opens the register, the second cancels a deletion inside it and the
        // third allows that deletion.
        sup.senha(admin).cancela().senha(admin);
        teste::Mensagens msgs;
        teste::Modais modais;
        modais.quando("frmSenhaTemp", sup.manipulador());
        modais.quando("frmCadSenhas", percurso::janela([&](QWidget* w) {
            // Goes to the last record, which is ESTAGIARIO because that user was added last. The
            // check that follows makes sure the right user is about to be deleted.
            QTest::mouseClick(teste::filho<QToolButton>(w, "dtaSenhasUltimo"), Qt::LeftButton);
            ASSERT_EQ(teste::filho<QLineEdit>(w, "Usuario")->text(), "ESTAGIARIO");
            clica(w, "Excluir");   // cancelled: nothing asked, nothing deleted
            EXPECT_TRUE(msgs.mostradas().empty());
            EXPECT_EQ(teste::linhas(inst.bancoPrincipal(), "SELECT usuario FROM CadSenhas").size(), 3u);
            // Announced only now, because the cancelled attempt above must end without reaching
            // this question.
            msgs.espera("Confirma Exclusão ?", msg::Yes);
            clica(w, "Excluir");
            clica(w, "Sair");
        }));
        escolheMenu(m, "mnuCadastros", "mnuCadSenha");
        // The first password window belongs to the menu item and the last two to the two presses
        // of "Excluir" inside the register.
        EXPECT_EQ(modais.abertas(), (QStringList{"frmSenhaTemp", "frmCadSenhas", "frmSenhaTemp", "frmSenhaTemp"}));
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT usuario FROM CadSenhas ORDER BY rowid"),
                  (QStringList{"ADMINISTRADOR", "FULANO"}));
    }

    // The cash-operator window: open to the operator, adding is for administrators only,
    // deleting needs the supervisor, activating is free.
    {
        SCOPED_TRACE("operadores de caixa");
        percurso::Supervisor sup;
        // Two answers are enough, since opening this window, trying "Incluir" and activating do
        // not ask for a password. The first refuses the deletion and the second allows it.
        sup.cancela().senha(admin);
        teste::Mensagens msgs;
        teste::Modais modais;
        modais.quando("frmSenhaTemp", sup.manipulador());
        modais.quando("frmOpCaixa", percurso::janela([&](QWidget* w) {
            msgs.espera("Somente Para Senha de Administrador");
            clica(w, "Incluir");
            // The refusal must already have been shown at this point, before the deletion
            // announces its own message.
            EXPECT_EQ(msgs.pendentes(), 0);
            EXPECT_FALSE(teste::filho<QGroupBox>(w, "fraIncluir")->isVisible());
            percurso::clicaOperador(w, "CICLANO");
            clica(w, "Excluir");   // cancelled
            EXPECT_EQ(teste::linhas(inst.bancoPrincipal(), "SELECT NOME FROM OpeCaixa").size(), 2u);
            msgs.espera("Confirma Exclusão -> CICLANO", msg::Yes);
            clica(w, "Excluir");
            percurso::clicaOperador(w, "BELTRANO");
            // Activating closes the window, so the handler needs no "sair" at the end.
            clica(w, "AtivCaixa");
        }));
        escolheMenu(m, "mnuCadastros", "mnuOpCaixa");
        EXPECT_EQ(modais.abertas(), (QStringList{"frmOpCaixa", "frmSenhaTemp", "frmSenhaTemp"}));
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT CD_OPER, NOME FROM OpeCaixa"), QStringList{"07 | BELTRANO"});
        EXPECT_EQ(m->painel(7), "07 OPERADOR.: BELTRANO");
    }

    // Unprotected items open straight away.
    {
        teste::Mensagens nenhuma;
        teste::Modais modais;
        for (const char* j : {"frmTemas", "frmCompactador", "frmSobre"}) modais.quando(j, apoio::fecha());
        escolheMenu(m, "mnuCadastros", "mnuTemas");
        escolheMenu(m, "mnuMovDia", "mnuBackup");
        // Emptied so that the list holds just the report window opened next.
        g_externas.clear();
        escolheMenu(m, "mnuMovDia", "mnuCentralRelat");
        // No password window appears in this list, which shows that these items did not ask for
        // the supervisor. The report window is missing because it is external and is checked
        // through g_externas.
        EXPECT_EQ(modais.abertas(), (QStringList{"frmTemas", "frmCompactador"}));
        EXPECT_EQ(g_externas, QStringList{"frmCenterRel"});
    }

    // The operator leaves like the administrator does: the backup question is answered with "No",
    // no window opens and the program ends with code 0.
    EXPECT_EQ(sai(msg::No), 0);
}

} // namespace
