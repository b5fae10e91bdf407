// The backup window: the folder and the name the user picks, the question before replacing,
// the daily run at the login and the failures it tells (the engine: tests/data/test_backup.cpp).
#include "support/Dados.h"
#include "support/Harness.h"
#include "apoio_config.h"
#include "shell/FrmUsuario.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"
#include "platform/Modal.h"
#include "platform/Zip.h"
#include "shell/FrmCompactador.h"
#include "shell/Configuracao.h"
#include "shell/Janelas.h"
#include "shell/Sessao.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using teste::conteudo;
using teste::valor;

// Drives the backup window through its own controls and the daily backup through
// shell::backupDoDia, then opens the archives to see what they hold. The clock stands at this
// moment in every test, so the names can be foretold: BK171226-0945.zip for a manual backup and
// "BK Dia 17-12-26 Hora 09-45.zip" for the daily one. The calls that show the window block until
// it closes, so window handlers and expected messages are registered beforehand. The date in
// Usuario.Data decides whether the daily run has work to do.
const QDateTime Quando(QDate(2026, 12, 17), QTime(9, 45, 12));

// Gives each test its own installation, the fixed clock and an empty temporary folder as the
// working folder. SetUp changes the process's current folder, which outlives the test, so TearDown
// has to put it back.
struct Backup : ::testing::Test {
    teste::Instalacao inst;
    teste::Relogio relogio{Quando};
    QTemporaryDir destino;
    // Read while the fixture is being built, before SetUp moves the process elsewhere.
    QString pastaAntes = QDir::currentPath();
    void SetUp() override
    {
        // The row that confereConteudo looks for; it proves that an archive holds this very
        // database.
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, PV, QE) VALUES ('000777', 'FEIJAO 1KG', 8.9, 12)");
        QDir(pastaPrograma()).mkdir("copias");
        // The working folder is kept apart from the program's, so an archive written under a bare
        // relative name would turn up here and be noticed.
        QDir::setCurrent(destino.path());
    }
    // Runs before the members are destroyed, so the process has left 'destino' by the time that
    // folder is deleted.
    void TearDown() override { QDir::setCurrent(pastaAntes); }

    // The daily backups go here, while the manual window starts in the program's folder; both are
    // Windows paths turned into local ones.
    QString pastaAutomatica() const { return caminhos::local("C:\\TalvoBKP"); }
    static QString pastaPrograma() { return caminhos::local("C:\\Talvo-Plus"); }

    // The database inside an archive, written out and read back.
    void confereConteudo(const QString& arquivo)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // line.
        QStringList nomes;
        QString erro;
        ASSERT_TRUE(zipar::verifica(arquivo, &nomes, &erro)) << erro.toStdString();
        ASSERT_EQ(nomes, QStringList{"Base de dados.mdb"});
        QTemporaryDir d;
        const QString copia = teste::bancoDoZip(arquivo, "Base de dados.mdb", d.path());
        ASSERT_FALSE(copia.isEmpty());
        EXPECT_EQ(valor(copia, "SELECT Produto FROM CadProdutos WHERE Codigo = '000777'").toString(), "FEIJAO 1KG");
        // Compared with the live database, so this holds only if the test has not touched
        // CadSenhas since the backup.
        EXPECT_EQ(valor(copia, "SELECT COUNT(*) FROM CadSenhas").toInt(),
                  valor(inst.bancoPrincipal(), "SELECT COUNT(*) FROM CadSenhas").toInt());
        // A second opinion from the system's own unzip, whose -t reads and checks every entry
        // without extracting it; where the program is not installed this step is skipped.
        const QString unzip = QStandardPaths::findExecutable("unzip");
        if (!unzip.isEmpty()) {
            QProcess p;
            p.start(unzip, {"-t", arquivo});
            ASSERT_TRUE(p.waitForFinished());
            EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        }
    }
};

void clica(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

template <class T> T* c(QWidget* w, const char* nome) { return teste::filho<T>(w, nome); }
QLineEdit* nomeArquivo(QWidget* w) { return c<QLineEdit>(w, "NomeArquivo"); }
ListaPastas* pastas(QWidget* w) { return c<ListaPastas>(w, "Dir1"); }
QPushButton* gravar(QWidget* w) { return c<QPushButton>(w, "cmdCompactar"); }
QPushButton* sair(QWidget* w) { return c<QPushButton>(w, "Sair"); }

} // namespace

TEST_F(Backup, ManualNaPastaEscolhida)
{
    teste::Modais modais;
    QStringList progresso;
    bool ativosDurante = false;
    modais.quando("frmCompactador", [&](QWidget* w) {
        ASSERT_NE(qobject_cast<FrmCompactador*>(w), nullptr);
        // Day, month and two-digit year, then hour and minute: 17/12/26 at 09:45 gives
        // 171226-0945, and the 12 seconds are dropped.
        EXPECT_EQ(nomeArquivo(w)->text(), "BK171226-0945.zip");
        EXPECT_EQ(pastas(w)->pasta(), pastaPrograma());
        // The user opens the subfolder with Enter.
        auto itens = pastas(w)->findItems("copias", Qt::MatchExactly);
        // The lines below take the first item, which must exist.
        ASSERT_EQ(itens.size(), 1);
        pastas(w)->setFocus();
        pastas(w)->setCurrentItem(itens.first());
        QTest::keyClick(pastas(w), Qt::Key_Return);
        EXPECT_EQ(pastas(w)->pasta(), pastaPrograma() + "/copias");
        // The label shows the Windows path, while pasta() returns the local one.
        EXPECT_EQ(c<QLabel>(w, "lblPasta")->text(), "C:\\Talvo-Plus\\copias");
        // Each change of txtZip is used as a hook into the time when the archive is being written:
        // it samples the progress label and the state of the controls. 'w' is captured by value
        // because it is a parameter of the outer handler and would be gone if the signal came
        // after that handler returned.
        QObject::connect(c<QLineEdit>(w, "txtZip"), &QLineEdit::textChanged, [&, w](const QString&) {
            progresso << c<QLabel>(w, "lblProgresso")->text();
            if (gravar(w)->isEnabled() || sair(w)->isEnabled() || nomeArquivo(w)->isEnabled())
                ativosDurante = true;
        });
        // No click on Sair follows: after a successful backup the window closes by itself.
        clica(gravar(w));
    });
    teste::Mensagens nenhuma;
    shell::abreCompactador();
    EXPECT_EQ(modais.abertas(), QStringList{"frmCompactador"});
    const QString arquivo = pastaPrograma() + "/copias/BK171226-0945.zip";
    ASSERT_TRUE(QFile::exists(arquivo));
    confereConteudo(arquivo);
    EXPECT_TRUE(QDir(destino.path()).entryList({"*.zip"}, QDir::Files).isEmpty()) << "never in the working folder";
    // Without at least one sample, ativosDurante would stay false and prove nothing.
    ASSERT_FALSE(progresso.isEmpty());
    EXPECT_TRUE(progresso.contains("Zipado C:\\Talvo-Plus\\Base de dados.mdb -> 100%")) << progresso.join(" / ").toStdString();
    EXPECT_TRUE(progresso.contains("Zipando C:\\Talvo-Plus\\Base de dados.mdb -> 0%"));
    EXPECT_FALSE(ativosDurante) << "the buttons and the name box are disabled while the archive is written";
}

TEST_F(Backup, TrocarODriveAbreONaLista)
{
    teste::Modais modais;
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* drives = c<QComboBox>(w, "Drive1");
        // Away from C: first, then back to it.
        drives->setFocus();
        while (drives->currentIndex() > 0) QTest::keyClick(drives, Qt::Key_Up);
        // The first entry of the drive list is the host's root folder.
        EXPECT_EQ(pastas(w)->pasta(), "/");
        const int cc = drives->findText("c:");
        ASSERT_GE(cc, 0) << "the installation's drive C: is listed";
        while (drives->currentIndex() != cc) {
            const int antes = drives->currentIndex();
            QTest::keyClick(drives, antes < cc ? Qt::Key_Down : Qt::Key_Up);
            // A key press that does not move the selection would keep this loop running for ever,
            // so it ends the handler instead.
            ASSERT_NE(drives->currentIndex(), antes);
        }
        // absolutePath gives the drive's folder in a cleaned form, which can be compared as text
        // with what the list returns.
        const QString raizC = QDir(drives->itemData(cc).toString()).absolutePath();
        EXPECT_EQ(pastas(w)->pasta(), raizC);
        EXPECT_EQ(c<QLabel>(w, "lblPasta")->text(), "C:\\");
        // MatchFixedString ignores case unless told otherwise, so "talvo-plus" finds Talvo-Plus.
        EXPECT_FALSE(pastas(w)->findItems("talvo-plus", Qt::MatchFixedString).isEmpty());
        clica(sair(w));
    });
    shell::abreCompactador();
    EXPECT_EQ(modais.abertas(), QStringList{"frmCompactador"});
}

TEST_F(Backup, FalhaAvisadaEJanelaContinuaAberta)
{
    // An archive name that is taken by a folder cannot be written.
    QDir(pastaPrograma()).mkdir("ocupado.zip");
    teste::Modais modais;
    teste::Mensagens m;
    // With the last argument true the text only has to occur within the message; the reason that
    // follows this sentence is not checked here.
    m.espera("O backup não foi gerado.", msg::OK, true);
    modais.quando("frmCompactador", [&](QWidget* w) {
        nomeArquivo(w)->setFocus();
        // The box already holds the proposed name, so it is selected for the typing to replace it.
        nomeArquivo(w)->selectAll();
        QTest::keyClicks(nomeArquivo(w), "ocupado.zip");
        clica(gravar(w));
        EXPECT_TRUE(w->isVisible());
        // The controls are disabled during the writing, and a failure has to enable them again or
        // the user could neither try another name nor leave.
        EXPECT_TRUE(gravar(w)->isEnabled());
        EXPECT_TRUE(nomeArquivo(w)->isEnabled());
        clica(sair(w));
    });
    shell::abreCompactador();
    EXPECT_TRUE(QFileInfo(pastaPrograma() + "/ocupado.zip").isDir());
}

TEST_F(Backup, NomeVazioPedeUmNome)
{
    teste::Modais modais;
    teste::Mensagens m;
    m.espera("Informe o nome do arquivo de backup", msg::OK, true);
    modais.quando("frmCompactador", [&](QWidget* w) {
        nomeArquivo(w)->clear();
        clica(gravar(w));
        EXPECT_TRUE(w->isVisible());
        clica(sair(w));
    });
    shell::abreCompactador();
    // An empty name must not fall back on the proposed one: no archive appears at all.
    EXPECT_TRUE(QDir(pastaPrograma()).entryList({"*.zip"}, QDir::Files).isEmpty());
}

TEST_F(Backup, BaseInexistenteAvisada)
{
    // Set before the window opens, so the backup finds no database at the configured path.
    g::CaminhoBanco = "C:\\Talvo-Plus\\Nao Existe.mdb";
    teste::Modais modais;
    teste::Mensagens m;
    m.espera("O banco de dados \"C:\\Talvo-Plus\\Nao Existe.mdb\" não foi encontrado.", msg::OK, true);
    modais.quando("frmCompactador", [&](QWidget* w) {
        clica(gravar(w));
        clica(sair(w));
    });
    shell::abreCompactador();
    EXPECT_FALSE(QFile::exists(pastaPrograma() + "/BK171226-0945.zip"));
    // SQLite by default creates a missing file when it is opened, so a backup that simply opened
    // the path would leave an empty database behind.
    EXPECT_FALSE(QFile::exists(caminhos::local("C:\\Talvo-Plus\\Nao Existe.mdb"))) << "never created";
}

TEST_F(Backup, PrimeiroLoginDoDiaFazUmBackup)
{
    // A null date means that no automatic backup has been made yet, so one is due.
    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = NULL");
    teste::Modais modais;
    modais.quando("frmCompactador", [](QWidget*) {});   // the timer does the work and closes it
    teste::Mensagens nenhuma;
    shell::backupDoDia();
    EXPECT_EQ(modais.abertas(), QStringList{"frmCompactador"});
    EXPECT_EQ(valor(inst.bancoPrincipal(), "SELECT Data FROM Usuario").toString(), "2026-12-17");
    const QString arquivo = pastaAutomatica() + "/BK Dia 17-12-26 Hora 09-45.zip";
    ASSERT_TRUE(QFile::exists(arquivo));
    confereConteudo(arquivo);
    EXPECT_FALSE(frmUsuario::DtaUsuario().emUso()) << "frmUsuario unloaded";

    // A second login on the same day makes none.
    shell::backupDoDia();
    // 'modais' spans both calls, so a count still at one means the second login did not open the
    // window.
    EXPECT_EQ(modais.abertas().size(), 1);
}

// A backup holds the whole database, the passwords' weak cipher too: the daily folder the first
// backup makes is owner-only under the usual umask; one the user made keeps its modes.
TEST_F(Backup, PastaDoBackupDiarioSoDoDono)
{
    // umask returns the former mask as it sets the new one, so the initialiser does both. Under
    // 022 a folder made with ordinary modes would be 0755, which tells it apart from the expected
    // 0700. The destructor restores the mask even when an ASSERT leaves the test early.
    struct Umask {
        mode_t antes = ::umask(022);
        ~Umask() { ::umask(antes); }
    } umask022;
    struct Caso {
        const char* nome;
        int modoAntes;   // -1: no folder yet
        int modoDepois;
    };
    const Caso casos[] = {
        {"made by the first backup", -1, 0700},
        {"made by the user", 0755, 0755},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts without the folder; otherwise the second would inherit the 0700 one
        // made in the first.
        QDir(pastaAutomatica()).removeRecursively();
        if (c.modoAntes >= 0) {
            ASSERT_TRUE(QDir().mkpath(pastaAutomatica()));
            // Sets the modes exactly, whatever mkpath made of them under the current umask.
            ASSERT_EQ(::chmod(QFile::encodeName(pastaAutomatica()).constData(), mode_t(c.modoAntes)), 0);
        }
        // The previous round stored today's date, which would make this one skip the backup.
        inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = NULL");
        teste::Modais modais;
        modais.quando("frmCompactador", [](QWidget*) {});
        teste::Mensagens nenhuma;
        shell::backupDoDia();
        EXPECT_TRUE(QFile::exists(pastaAutomatica() + "/BK Dia 17-12-26 Hora 09-45.zip"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pastaAutomatica()).constData(), &st), 0);
        // The mask 07777 drops the file-type bits of st_mode and keeps the permissions with the
        // set-id and sticky bits; the value is printed in octal on failure.
        EXPECT_EQ(int(st.st_mode & 07777), c.modoDepois) << QString::number(st.st_mode & 07777, 8).toStdString();
    }
}

TEST_F(Backup, BackupDeOntemFazOutroHoje)
{
    // One day before the fixed clock, so a date that is present but not today's also calls for a
    // backup.
    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = '2026-12-16'");
    teste::Modais modais;
    modais.quando("frmCompactador", [](QWidget*) {});
    shell::backupDoDia();
    EXPECT_EQ(modais.abertas().size(), 1);
    EXPECT_EQ(valor(inst.bancoPrincipal(), "SELECT Data FROM Usuario").toString(), "2026-12-17");
    EXPECT_TRUE(QFile::exists(pastaAutomatica() + "/BK Dia 17-12-26 Hora 09-45.zip"));
}

TEST_F(Backup, TimerComBackupDeHojeDeixaAJanelaAberta)
{
    // With today's date stored, backupDoDia would not open the window at all, so the test builds
    // the form and starts its timer directly.
    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = '2026-12-17'");
    FrmCompactador j;
    teste::Modais modais;
    bool aberta = false;
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* timer = w->findChild<QTimer*>("Timer1");
        ASSERT_NE(timer, nullptr);
        // The timer going inactive is the sign that its turn has come and passed; looking at the
        // window before that would say nothing.
        ASSERT_TRUE(teste::aguarda([&] { return !timer->isActive(); }));
        aberta = w->isVisible();
        clica(sair(w));
    });
    // Has to come before modal::mostra, which does not return until the window closes.
    j.iniciaAutomatico();
    modal::mostra(&j);
    EXPECT_TRUE(aberta);
    // The automatic folder may be missing or may exist empty; only a folder with something in it
    // fails.
    EXPECT_FALSE(QDir(pastaAutomatica()).exists() && !QDir(pastaAutomatica()).isEmpty());
}

TEST_F(Backup, FalhaDoAutomaticoAvisadaComODiaJaMarcado)
{
    // Done before the copy below, so the copy starts with a null date too.
    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = NULL");
    // The store record is read from one file, then the database to zip is missing.
    QFile::copy(inst.bancoPrincipal(), destino.filePath("outra.mdb"));
    g::CaminhoBanco = destino.filePath("outra.mdb");
    teste::Modais modais;
    teste::Mensagens m;
    m.espera("O backup não foi gerado.", msg::OK, true);
    modais.quando("frmCompactador", [](QWidget*) {});   // the timer runs and closes it
    {
        FrmCompactador j;
        frmUsuario::DtaUsuario().cursor();   // the store record read while the file is there
        // Switched only after the store's cursor has been read from outra.mdb: the cursor goes on
        // writing to that file, while the backup looks for one that does not exist. With the
        // switch any earlier, the store record could not be read either.
        g::CaminhoBanco = "C:\\Talvo-Plus\\Sumiu.mdb";
        j.iniciaAutomatico();
        modal::mostra(&j);
    }
    // The date is stored in the copy although no archive was made, so a failed automatic backup
    // still counts as the day's one.
    EXPECT_EQ(valor(destino.filePath("outra.mdb"), "SELECT Data FROM Usuario").toString(), "2026-12-17");
}

// ---------------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------------
// What the window refuses to replace, the question before replacing one of ours, a failed date write.

namespace {

// Types 'nome' into the window's name box and presses "Gravar"; the window is left open or closed
// as the backup leaves it, and closed here when it stays open.
std::function<void(QWidget*)> gravaComNome(const QString& nome)
{
    // 'nome' is copied into the handler, which runs after this function has returned.
    return [nome](QWidget* w) {
        nomeArquivo(w)->setFocus();
        nomeArquivo(w)->selectAll();
        QTest::keyClicks(nomeArquivo(w), nome);
        clica(gravar(w));
        // A refused name leaves the window open, and the call that shows it would then never
        // return.
        if (w->isVisible()) clica(sair(w));
    };
}

} // namespace

TEST_F(Backup, NuncaSubstituiArquivoQueNaoEBackup)
{
    const QString p = pastaPrograma();
    // A text file, a ZIP of something else, links to the databases and to the settings files.
    {
        QFile f(p + "/notas.zip");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lista de compras");
    }
    // A valid ZIP whose only entry is notas.txt, so being a readable archive is not enough to
    // count as a backup.
    ASSERT_TRUE(zipar::compacta(p + "/fotos.zip", p + "/notas.zip", "notas.txt"));
    ASSERT_TRUE(QFile::link(inst.bancoPrincipal(), p + "/banco.zip"));
    ASSERT_TRUE(QFile::link(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"), p + "/conf.zip"));
    ASSERT_TRUE(QFile::link(inst.raiz() + "/talvo.ini", p + "/ajustes.zip"));
    // A hard link, unlike the symbolic ones above, has no target to resolve: its path differs from
    // the database's although the file is the same, so comparing resolved paths would miss it.
    ASSERT_EQ(::link(QFile::encodeName(inst.bancoLocal()).constData(), QFile::encodeName(p + "/local.zip").constData()), 0);
    struct Caso { const char* nome; const char* arquivo; const char* mensagem; };
    // 'nome' is what the user types and 'arquivo' the file it lands on: NOTAS.ZIP meets notas.zip
    // despite the case, and "fotos" gains its extension. The last name is refused for itself, so
    // it has no file to compare.
    const Caso casos[] = {
        {"notas.zip", "notas.zip", "já existe e não é um backup do sistema"},
        {"NOTAS.ZIP", "notas.zip", "já existe e não é um backup do sistema"},
        {"fotos", "fotos.zip", "já existe e não é um backup do sistema"},
        {"banco.zip", "banco.zip", "é um banco de dados do sistema e não pode ser substituído"},
        {"local.zip", "local.zip", "é um banco de dados do sistema e não pode ser substituído"},
        {"conf.zip", "conf.zip", "guarda a configuração do sistema"},
        {"ajustes.zip", "ajustes.zip", "guarda a configuração do sistema"},
        {"~Talvo-Backup-em-andamento.zip", "", "é usado pelo sistema durante o backup"},
    };
    // Taken once before the loop and compared after it, because a write through one of the links
    // would change the linked file itself.
    const QByteArray principal = conteudo(inst.bancoPrincipal());
    const QByteArray local = conteudo(inst.bancoLocal());
    const QByteArray conf = conteudo(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"));
    const QByteArray ajustes = conteudo(inst.raiz() + "/talvo.ini");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QByteArray antes = *caso.arquivo ? conteudo(p + "/" + caso.arquivo) : QByteArray();
        teste::Modais modais;
        teste::Mensagens m;
        m.espera(QString::fromUtf8(caso.mensagem), msg::OK, true);
        bool aberta = false;
        modais.quando("frmCompactador", [&](QWidget* w) {
            nomeArquivo(w)->selectAll();
            QTest::keyClicks(nomeArquivo(w), QString::fromUtf8(caso.nome));
            clica(gravar(w));
            aberta = w->isVisible();
            clica(sair(w));
        });
        shell::abreCompactador();
        EXPECT_TRUE(aberta) << "the window stays for another name";
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_TRUE(m.mostradas()[0].texto.startsWith("O backup não foi gerado.")) << m.mostradas()[0].texto.toStdString();
        if (*caso.arquivo) {
            // The message gives the name as it stands on disk: typing NOTAS.ZIP still reports
            // notas.zip.
            EXPECT_TRUE(m.mostradas()[0].texto.contains(QString("C:\\Talvo-Plus\\") + caso.arquivo));
            EXPECT_EQ(conteudo(p + "/" + caso.arquivo), antes);
        }
    }
    EXPECT_EQ(conteudo(inst.bancoPrincipal()), principal);
    EXPECT_EQ(conteudo(inst.bancoLocal()), local);
    EXPECT_EQ(conteudo(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini")), conf);
    EXPECT_EQ(conteudo(inst.raiz() + "/talvo.ini"), ajustes);
    // Reading the content follows the link, so only this check would notice that the link had been
    // replaced by a plain file.
    EXPECT_TRUE(QFileInfo(p + "/banco.zip").isSymLink());
}

TEST_F(Backup, NomeDoBancoGanhaZipEOBancoFica)
{
    const QByteArray antes = conteudo(inst.bancoPrincipal());
    teste::Modais modais;
    teste::Mensagens nenhuma;
    // Only a name ending in .zip is kept as typed, so this one becomes "Base de dados.mdb.zip" and
    // misses the database of the same name in that folder.
    modais.quando("frmCompactador", gravaComNome("Base de dados.mdb"));
    shell::abreCompactador();
    EXPECT_EQ(conteudo(inst.bancoPrincipal()), antes);
    confereConteudo(pastaPrograma() + "/Base de dados.mdb.zip");

    modais.quando("frmCompactador", gravaComNome("copia"));
    shell::abreCompactador();
    confereConteudo(pastaPrograma() + "/copia.zip");
}

TEST_F(Backup, SubstituirUmBackupPerguntaAntes)
{
    const QString arquivo = pastaPrograma() + "/semana.zip";
    {
        // Limited to this block so that the helpers are gone before each round below creates its
        // own. The first write finds no such file and asks nothing.
        teste::Modais modais;
        teste::Mensagens nenhuma;
        modais.quando("frmCompactador", gravaComNome("semana.zip"));
        shell::abreCompactador();
    }
    confereConteudo(arquivo);
    // Added after the first archive was made, so its presence tells a new archive from the old
    // one.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('000778', 'ARROZ 5KG')");
    const QByteArray antigo = conteudo(arquivo);
    // The refusal has to come first: it is checked against the bytes of the first archive, which
    // the accepted case then replaces.
    const struct { int resposta; const char* digitado; bool substitui; } casos[] = {
        {msg::No, "semana.zip", false},
        {msg::Yes, "SEMANA", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        teste::Modais modais;
        teste::Mensagens m;
        m.espera("O arquivo C:\\Talvo-Plus\\semana.zip já existe. Deseja substituí-lo?", caso.resposta);
        modais.quando("frmCompactador", gravaComNome(caso.digitado));
        shell::abreCompactador();
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_EQ(m.mostradas()[0].botoes(), msg::YesNo);
        EXPECT_EQ(m.mostradas()[0].padrao(), msg::DefaultButton2) << "No is the default";
        EXPECT_EQ(m.mostradas()[0].icone(), msg::Question);
        bool ok = false;
        const QByteArray bytes = zipar::extrai(arquivo, "Base de dados.mdb", &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(conteudo(arquivo) == antigo, !caso.substitui);
        // SQLite keeps text unencoded in its file, so the product's name can be sought in the raw
        // bytes.
        EXPECT_EQ(bytes.contains("ARROZ 5KG"), caso.substitui);
        EXPECT_FALSE(QFile::exists(pastaPrograma() + "/SEMANA.zip")) << "the name differing in case is the same file";
    }
}

TEST_F(Backup, DataNaoGravadaAvisadaEUmBackupSo)
{
    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = NULL");
    // The trigger aborts every update of the store record while reading still works, so only the
    // writing of the date fails.
    inst.sql(inst.bancoPrincipal(), "CREATE TRIGGER sem_data BEFORE UPDATE ON Usuario BEGIN SELECT RAISE(ABORT, 'somente leitura'); END");
    teste::Modais modais;
    modais.quando("frmCompactador", [](QWidget*) {});
    teste::Mensagens m;
    m.espera("Não foi possível gravar a data do backup automático", msg::OK, true);
    shell::backupDoDia();
    EXPECT_EQ(modais.abertas(), QStringList{"frmCompactador"}) << "one backup per login";
    // The date stays null, yet the archive below is complete: failing to store the date does not
    // stop the backup.
    EXPECT_TRUE(valor(inst.bancoPrincipal(), "SELECT Data FROM Usuario").isNull());
    confereConteudo(pastaAutomatica() + "/BK Dia 17-12-26 Hora 09-45.zip");
}

