// The backup engine without its window: names and progress lines, what a target may be, the
// snapshot, the modes, the leftovers of a backup cut short (a real process killed or limited).
#include "support/Dados.h"
#include "support/Harness.h"
#include "data/Backup.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"
#include "platform/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

using teste::conteudo;
using teste::valor;

// Gives each test an installation with one known product and a temporary folder of its own for
// archives, so a folder listing there shows just what the test and the backup put in it.
struct BackupDoBanco : ::testing::Test {
    teste::Instalacao inst;
    QTemporaryDir destino;
    void SetUp() override
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, PV, QE) VALUES ('000777', 'FEIJAO 1KG', 8.9, 12)");
    }
    static QString pastaPrograma() { return caminhos::local("C:\\Talvo-Plus"); }
};

// Replaces the whole content of arquivo. A failed ASSERT returns from this helper alone, so the
// calling test carries on after it.
void escreve(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// A ZIP holding a real database and a second file: our writer never makes one.
void zipDeDois(const QString& arquivo, const QByteArray& banco)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    // The first entry has the expected name and real database bytes, so the extra entry is what
    // sets this ZIP apart from a genuine backup.
    const std::pair<const char*, QByteArray> entradas[] = {{"Base de dados.mdb", banco}, {"leia-me.txt", "x"}};
    for (const auto& [nome, dados] : entradas) {
        // The last argument, 0, tells libzip not to free the buffer: the bytes stay owned by
        // entradas.
        zip_source_t* f = zip_source_buffer(z, dados.constData(), zip_uint64_t(dados.size()), 0);
        ASSERT_NE(f, nullptr);
        ASSERT_GE(zip_file_add(z, nome, f, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);   // the buffers are read here, while 'entradas' still lives
}

} // namespace

TEST(BackupNomes, ManualEAutomatico)
{
    struct Caso { QDateTime t; const char* manual; const char* automatico; };
    // Day, month and two-digit year, then hour and minute, each padded to two digits. Seconds are
    // cut, not rounded: 09:45:59 gives 0945. The automatic name writes the hour as 09-45 because
    // Windows does not allow a colon in a file name.
    const Caso casos[] = {
        {QDateTime(QDate(2026, 12, 17), QTime(9, 45, 59)), "BK171226-0945.zip", "C:\\TalvoBKP\\BK Dia 17-12-26 Hora 09-45.zip"},
        {QDateTime(QDate(2027, 2, 1), QTime(0, 5)), "BK010227-0005.zip", "C:\\TalvoBKP\\BK Dia 01-02-27 Hora 00-05.zip"},
        {QDateTime(QDate(2030, 10, 9), QTime(23, 59)), "BK091030-2359.zip", "C:\\TalvoBKP\\BK Dia 09-10-30 Hora 23-59.zip"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(backup::nomeManual(c.t), c.manual);
        EXPECT_EQ(backup::caminhoAutomatico(c.t), c.automatico);
    }
}

TEST(BackupStatus, LinhasDeProgresso)
{
    // Fields are counted from 1, and one past the end gives an empty text instead of failing.
    EXPECT_EQ(backup::CampoStatusZip("a|b|c", "|", 2), "b");
    EXPECT_EQ(backup::CampoStatusZip("a|b|c", "|", 4), "");
    // Field 2 is the action code, field 4 the file and field 7 the percentage. An unknown code
    // such as 99 still yields a line, a missing or non-numeric percentage counts as 0, 99.6 rounds
    // to 100, and "22xyz" is read as 22 from its leading digits.
    const std::pair<const char*, const char*> casos[] = {
        {"x|12|x|C:\\DADOS\\BASE.MDB|x|x|45", "Zipando C:\\DADOS\\BASE.MDB -> 45%"},
        {"x|99|x|A.MDB|x|x|10", "-=Desconhecido=- A.MDB -> 10%"},
        {"x|13|x|A.MDB", "Zipado A.MDB -> 0%"},
        {"x|255|x|A.MDB|x|x|99.6", "Abortando A.MDB -> 100%"},
        {"x|22xyz|x|A.MDB|x|x|abc", "Erro A.MDB -> 0%"},
    };
    for (const auto& [linha, texto] : casos) EXPECT_EQ(backup::textoProgresso(linha), QString::fromUtf8(texto)) << linha;
    EXPECT_EQ(backup::NomeAcaoZip(11), "Comentário");
    EXPECT_EQ(backup::NomeAcaoZip(0), "-=Desconhecido=-");
}


// Copying the database file byte by byte would still deliver 000777 but miss 000999, which lives
// in the log. Reading through SQLite sees both, and leaves out 000888 because its transaction is
// still open.
TEST_F(BackupDoBanco, CopiaLevaOQueOutraEstacaoGravouENaoOPendente)
{
    // Another workstation has a committed row still in its write-ahead log (not yet in the file
    // itself) and is in the middle of another write when the backup runs.
    const QString outra = "outra_estacao";
    {
        // The connection has a name of its own so that it is separate from the program's
        // connection, as another station's would be. The enclosing block destroys db and q before
        // removeDatabase, since Qt wants no object still using a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", outra);
        db.setDatabaseName(inst.bancoPrincipal());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
        // Without this, SQLite could move the log into the database file by itself, and the test
        // would no longer cover a row that exists just in the log.
        ASSERT_TRUE(q.exec("PRAGMA wal_autocheckpoint=0"));
        ASSERT_TRUE(q.exec("INSERT INTO CadProdutos (Codigo, Produto) VALUES ('000999', 'GRAVADO NO LOG')"));
        // Takes the write lock at once and keeps it during the backup, which therefore has to
        // succeed while another station is writing.
        ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(q.exec("INSERT INTO CadProdutos (Codigo, Produto) VALUES ('000888', 'NAO GRAVADO')"));

        const QString arquivo = destino.filePath("meio.zip");
        QString erro;
        ASSERT_TRUE(backup::geraBackup(arquivo, g::CaminhoBanco, {}, &erro)) << erro.toStdString();
        // Comes after geraBackup on purpose: the pending row must be pending for the whole time of
        // the copy.
        ASSERT_TRUE(q.exec("ROLLBACK"));
        q.finish();
        db.close();

        const QString copia = teste::bancoDoZip(arquivo, "Base de dados.mdb", destino.path());
        ASSERT_FALSE(copia.isEmpty());
        EXPECT_EQ(valor(copia, "SELECT COUNT(*) FROM CadProdutos WHERE Codigo = '000888'").toInt(), 0);
        EXPECT_EQ(valor(copia, "SELECT Produto FROM CadProdutos WHERE Codigo = '000999'").toString(), "GRAVADO NO LOG");
        EXPECT_EQ(valor(copia, "SELECT Produto FROM CadProdutos WHERE Codigo = '000777'").toString(), "FEIJAO 1KG");
        // Finding the rows is not enough: a copy taken halfway through a change could hold them
        // and still have damaged pages or indexes.
        EXPECT_EQ(valor(copia, "PRAGMA integrity_check").toString(), "ok");
    }
    QSqlDatabase::removeDatabase(outra);
}


TEST_F(BackupDoBanco, ArquivoTemOsModosDoBanco)
{
    // These are modes 0600, 0640 and 0664. An archive holds the whole database, so it must not be
    // readable by more people than the database is, nor by fewer than already share it.
    for (const QFile::Permissions modos : {QFile::ReadOwner | QFile::WriteOwner,
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup,
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther}) {
        ASSERT_TRUE(QFile::setPermissions(inst.bancoPrincipal(), modos));
        // The mode goes into the name, so each round creates a new archive and cannot inherit the
        // permissions of the previous one.
        const QString arquivo = destino.filePath(QString("modos%1.zip").arg(int(modos)));
        QString erro;
        ASSERT_TRUE(backup::geraBackup(arquivo, g::CaminhoBanco, {}, &erro)) << erro.toStdString();
        // QFile's owner bits also carry the "user" ones on Unix: compare the stat modes.
        struct stat a, b;
        ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &a), 0);
        ASSERT_EQ(::stat(QFile::encodeName(inst.bancoPrincipal()).constData(), &b), 0);
        // The mask drops the file type bits and leaves the permissions with the setuid, setgid and
        // sticky bits.
        EXPECT_EQ(a.st_mode & 07777, b.st_mode & 07777) << int(modos);
    }
}

TEST_F(BackupDoBanco, DestinosAvaliados)
{
    const QString p = pastaPrograma();
    // One of our archives, a ZIP holding a file that only bears the name, a ZIP of two files.
    const QString nosso = destino.filePath("nosso.zip");
    QString erro;
    ASSERT_TRUE(backup::geraBackup(nosso, g::CaminhoBanco, {}, &erro)) << erro.toStdString();
    // Plain text packed under the expected entry name: avaliaDestino has to look at the content of
    // the entry, because the name alone would accept it.
    escreve(p + "/falso.mdb", "lista de compras");
    ASSERT_TRUE(zipar::compacta(p + "/falso.zip", p + "/falso.mdb", "Base de dados.mdb"));
    zipDeDois(p + "/dois.zip", conteudo(inst.bancoPrincipal()));
    escreve(p + "/notas.zip", "lista de compras");
    ASSERT_TRUE(QDir(p).mkdir("pasta.zip"));
    // QFile::link makes a symbolic link on Unix. The link has a harmless .zip name, so refusing it
    // requires following it to the database or settings file behind.
    ASSERT_TRUE(QFile::link(inst.bancoPrincipal(), p + "/banco.zip"));
    ASSERT_TRUE(QFile::link(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"), p + "/conf.zip"));

    struct Caso { QString arquivo; backup::Destino destino; const char* motivo; };
    // Livre is a path with nothing there, Substituivel an earlier backup that may be overwritten,
    // and Recusado the rest. The two work-file names are refused although the test creates no such
    // files, and the second is in capitals to show that letter case does not matter.
    const Caso casos[] = {
        {p + "/novo.zip", backup::Destino::Livre, ""},
        {nosso, backup::Destino::Substituivel, ""},
        {p + "/falso.zip", backup::Destino::Recusado, "já existe e não é um backup do sistema"},
        {p + "/dois.zip", backup::Destino::Recusado, "já existe e não é um backup do sistema"},
        {p + "/notas.zip", backup::Destino::Recusado, "já existe e não é um backup do sistema"},
        {p + "/pasta.zip", backup::Destino::Recusado, "Já existe uma pasta chamada \"C:\\Talvo-Plus\\pasta.zip\""},
        {p + "/banco.zip", backup::Destino::Recusado, "é um banco de dados do sistema"},
        {inst.bancoPrincipal(), backup::Destino::Recusado, "é um banco de dados do sistema"},
        {inst.bancoLocal(), backup::Destino::Recusado, "é um banco de dados do sistema"},
        {p + "/conf.zip", backup::Destino::Recusado, "guarda a configuração do sistema"},
        {inst.raiz() + "/talvo.ini", backup::Destino::Recusado, "guarda a configuração do sistema"},
        {p + "/~Talvo-Backup-em-andamento.zip", backup::Destino::Recusado, "é usado pelo sistema durante o backup"},
        {p + "/~TALVO-BACKUP-EM-ANDAMENTO.MDB", backup::Destino::Recusado, "é usado pelo sistema durante o backup"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        QString motivo;
        EXPECT_EQ(backup::avaliaDestino(c.arquivo, g::CaminhoBanco, &motivo), c.destino);
        // Only a refusal has a reason to show the user; for the other results motivo is not
        // checked.
        if (c.destino == backup::Destino::Recusado) {
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << motivo.toStdString();
        }
        // The two functions must agree: a file counts as a backup exactly when it may be replaced,
        // so a free path is not one either.
        EXPECT_EQ(backup::ehArquivoDeBackup(c.arquivo), c.destino == backup::Destino::Substituivel);
    }
}

TEST_F(BackupDoBanco, NuncaGravaSobreOsArquivosDoSistema)
{
    // The bytes are kept from before the calls, because a refusal that came after the target had
    // been truncated would still return false.
    const QByteArray principal = conteudo(inst.bancoPrincipal());
    const QByteArray local = conteudo(inst.bancoLocal());
    const QByteArray ajustes = conteudo(inst.raiz() + "/talvo.ini");
    const QByteArray conf = conteudo(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"));
    // Called directly, on the files themselves.
    for (const QString& alvo : {inst.bancoPrincipal(), inst.bancoLocal(), inst.raiz() + "/talvo.ini",
                                caminhos::local("C:\\Talvo-Plus\\ConfBase.ini")}) {
        // No avaliaDestino is called first, so geraBackup has to refuse these targets by itself
        // and say why.
        QString erro;
        EXPECT_FALSE(backup::geraBackup(alvo, g::CaminhoBanco, {}, &erro)) << alvo.toStdString();
        EXPECT_FALSE(erro.isEmpty());
    }
    EXPECT_EQ(conteudo(inst.bancoPrincipal()), principal);
    EXPECT_EQ(conteudo(inst.bancoLocal()), local);
    EXPECT_EQ(conteudo(inst.raiz() + "/talvo.ini"), ajustes);
    EXPECT_EQ(conteudo(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini")), conf);
}

TEST_F(BackupDoBanco, RestosDeUmBackupInterrompidoSaoRemovidos)
{
    const QDir d(destino.path());
    // The names ending in -journal, -wal and -shm are side files SQLite keeps beside a database; a
    // stopped backup can leave them along with the copy. The last name stands for a work archive
    // with a random suffix.
    const QStringList restos{"~Talvo-Backup-em-andamento.mdb", "~Talvo-Backup-em-andamento.mdb-journal",
                             "~Talvo-Backup-em-andamento.mdb-wal", "~Talvo-Backup-em-andamento.mdb-shm",
                             "~Talvo-Backup-em-andamento.zip", "~Talvo-Backup-em-andamento.zip.a1B2c3"};
    // Names that only look like them, and the user's own files, stay.
    const QStringList ficam{"BK171226-0945.zip", "~Talvo-Backup-em-andamento.txt", "Talvo-Backup-em-andamento.zip",
                            "~Talvo-Backup-em-andamento.mdb.bak", "notas.txt"};
    for (const QString& n : restos + ficam) escreve(d.filePath(n), "x");
    ASSERT_TRUE(d.mkdir("~Talvo-Backup-em-andamento.zip.pasta"));
    backup::limpaRestos(d.path());
    // Hidden and system entries are listed too, so a leftover cannot escape the comparison. Both
    // lists are sorted because just their content matters here.
    QStringList tem = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList esperado = ficam;
    esperado << "~Talvo-Backup-em-andamento.zip.pasta";   // only files are removed
    tem.sort();
    esperado.sort();
    EXPECT_EQ(tem, esperado);

    // A backup in that folder removes them first, and leaves only its archive beside what was there.
    for (const QString& n : restos) escreve(d.filePath(n), "x");
    QString erro;
    ASSERT_TRUE(backup::geraBackup(d.filePath("hoje.zip"), g::CaminhoBanco, {}, &erro)) << erro.toStdString();
    tem = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // esperado still holds the five kept files and the folder from the first half, so the new
    // archive must be the single addition.
    esperado << "hoje.zip";
    tem.sort();
    esperado.sort();
    EXPECT_EQ(tem, esperado);
}

TEST_F(BackupDoBanco, ProgressoDoComecoAoFim)
{
    // The callback receives raw lines and turns them into text through textoProgresso, so this
    // also checks that the engine's lines fit the field layout that function expects.
    QStringList linhas;
    QString erro;
    ASSERT_TRUE(backup::geraBackup(destino.filePath("p.zip"), g::CaminhoBanco,
                                   [&](const QString& l) { linhas << backup::textoProgresso(l); }, &erro))
        << erro.toStdString();
    ASSERT_GE(linhas.size(), 3);
    // The sequence must open with the search and close at 100%; between them the number of lines
    // may vary with the size of the database, so only the start of the compression is looked for.
    EXPECT_EQ(linhas.first(), "Procurando C:\\Talvo-Plus\\Base de dados.mdb -> 0%");
    EXPECT_TRUE(linhas.contains("Zipando C:\\Talvo-Plus\\Base de dados.mdb -> 0%")) << linhas.join(" / ").toStdString();
    EXPECT_EQ(linhas.last(), "Zipado C:\\Talvo-Plus\\Base de dados.mdb -> 100%");

    // A failure ends with the error line.
    linhas.clear();
    EXPECT_FALSE(backup::geraBackup(destino.filePath("q.zip"), "C:\\Talvo-Plus\\Nao Existe.mdb",
                                    [&](const QString& l) { linhas << backup::textoProgresso(l); }, &erro));
    EXPECT_EQ(erro, QString::fromUtf8("O banco de dados \"C:\\Talvo-Plus\\Nao Existe.mdb\" não foi encontrado."));
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.last(), "Erro C:\\Talvo-Plus\\Nao Existe.mdb -> 0%");
    EXPECT_FALSE(QFile::exists(destino.filePath("q.zip")));
    // SQLite by default creates a database that does not exist when opening it. A mistyped path
    // must end in an error, not in an empty database and a backup of nothing.
    EXPECT_FALSE(QFile::exists(caminhos::local("C:\\Talvo-Plus\\Nao Existe.mdb"))) << "never created";
}

TEST(BackupCaminhos, NotacaoDoSistema)
{
    teste::Instalacao inst;
    const QString c = caminhos::local("C:\\");
    // Going back to Windows notation covers the drive's root, folders and files, and a folder this
    // test never creates. A path outside the installation's drive has no Windows form and comes
    // back unchanged.
    const std::pair<QString, QString> casos[] = {
        {c, "C:\\"},
        {caminhos::local("C:\\Talvo-Plus"), "C:\\Talvo-Plus"},
        {caminhos::local("C:\\Talvo-Plus\\Base de dados.mdb"), "C:\\Talvo-Plus\\Base de dados.mdb"},
        {c + "/Nova Pasta/sub", "C:\\Nova Pasta\\sub"},
        {"/usr/share", "/usr/share"},
    };
    for (const auto& [lx, win] : casos) EXPECT_EQ(caminhos::windows(lx), win) << lx.toStdString();
}


// ---------------------------------------------------------------------------------------------
// Backups cut short: a real process killed at many points, or stopped by a file-size limit.

namespace {

// The helper takes the root and the archive path, and exits with 0 when the backup is done or 3
// when geraBackup reports a failure.
QString programaBackup() { return QStringLiteral(TALVO_BIN_DIR) + "/talvo-teste-backup"; }

// Recognises a database by its content, so a stray copy is found under whatever name it has. The
// header is 15 letters and a closing zero byte, hence the length 16; an empty or shorter file
// compares unequal.
bool ehBancoSqlite(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// Every file under 'pasta', recursively.
QStringList arquivos(const QString& pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) r << it.next();
    return r;
}

// Prepares a slow enough backup for a child process and checks what is left when it is stopped.
// Tests call prepara before start, and confereRestos once the child has ended, since files could
// still be changing before that.
struct BackupInterrompido : ::testing::Test {
    teste::Instalacao inst;
    QTemporaryDir temp;   // the children's TMPDIR
    QString pasta;        // where the archive goes
    QString arquivo;
    void SetUp() override
    {
        pasta = caminhos::local("C:\\Copias");
        ASSERT_TRUE(QDir().mkpath(pasta));
        arquivo = pasta + "/diario.zip";
        // A database large enough to be caught mid-way, little of it compressible.
        inst.sql(inst.bancoPrincipal(), "CREATE TABLE Lastro (x BLOB)");
        // Twelve blobs of 1,000,000 random bytes make about 12 MB that hardly shrink, so both the
        // copy and the archive take measurable time and exceed the size limits used below.
        for (int i = 0; i < 12; ++i) inst.sql(inst.bancoPrincipal(), "INSERT INTO Lastro VALUES (randomblob(1000000))");
    }
    void prepara(QProcess& p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Gives the child a temporary folder nobody else uses, so that a file found there can only
        // have come from it.
        env.insert("TMPDIR", temp.path());
        env.insert("TALVO_ROOT", inst.raiz());
        p.setProcessEnvironment(env);
        p.setProgram(programaBackup());
        p.setArguments({inst.raiz(), arquivo});
    }
    // The rules after any stop: no copy of the database but under the snapshot's own name, no
    // archive under its final name unless whole.
    void confereRestos(const QString& quando) const
    {
        SCOPED_TRACE(quando.toStdString());
        EXPECT_EQ(arquivos(temp.path()), QStringList{}) << "nothing in the temporary folder";
        for (const QString& f : arquivos(inst.raiz())) {
            // The installation's two live databases are expected to be there; the search is for
            // further ones.
            if (f == inst.bancoPrincipal() || f == inst.bancoLocal()) continue;
            if (ehBancoSqlite(f)) {
                EXPECT_EQ(QFileInfo(f).fileName(), backup::NomeInstantaneo) << f.toStdString();
            }
        }
        // A missing archive is fine, as the child may have been stopped early. One that exists
        // must be complete, because the user would trust it as a backup.
        if (QFile::exists(arquivo)) {
            EXPECT_TRUE(zipar::verifica(arquivo)) << "only a whole archive under its name";
        }
    }
};

} // namespace

TEST_F(BackupInterrompido, MortoEmQualquerPontoNaoDeixaCopias)
{
    QElapsedTimer relogio;
    {
        QProcess p;
        prepara(p);
        // The undisturbed run proves that the backup works here and measures how long it takes,
        // process start included, so the kills can be spread over that time.
        relogio.start();
        p.start();
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    const qint64 duracao = relogio.elapsed();
    ASSERT_TRUE(QFile::remove(arquivo));
    bool viuResto = false;
    const int pontos = 16;
    for (int i = 0; i < pontos; ++i) {
        // Multiplying before dividing keeps the steps even: with 800 ms the waits are 0, 50, 100
        // and so on up to 750 ms, always short of the full duration.
        const int espera = int(duracao * i / pontos);
        QProcess p;
        prepara(p);
        p.start();
        // The process id is valid only once the child has started; without this wait the kill
        // could go to a wrong id.
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(espera);
        ::kill(pid_t(p.processId()), SIGKILL);
        // Waits until the killed child is really gone, so the files examined next no longer
        // change.
        ASSERT_TRUE(p.waitForFinished(10000));
        confereRestos(QString("morto após %1 ms").arg(espera));
        const QStringList restos = QDir(pasta).entryList({"~Talvo-Backup*"}, QDir::Files | QDir::Hidden);
        // Gathers over the rounds whether any kill left work files. Single rounds may leave none,
        // when the kill comes before the backup begins or after it ends.
        viuResto = viuResto || !restos.isEmpty();

        // The next backup in that folder removes what was left.
        QString erro;
        ASSERT_TRUE(backup::geraBackup(arquivo, g::CaminhoBanco, {}, &erro)) << erro.toStdString();
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"diario.zip"});
        // Removing the archive lets the next round tell that one found under this name was written
        // by its own child.
        ASSERT_TRUE(QFile::remove(arquivo));
    }
    EXPECT_TRUE(viuResto) << "no kill landed while the backup was working: the test proved nothing";
}

TEST_F(BackupInterrompido, LimiteDeTamanhoAvisadoSemMorrer)
{
    // 64 KiB stops the backup almost at once, while 4 MiB lets it write part of the 12 MB first,
    // so the failure comes at different moments.
    for (const rlim_t limite : {rlim_t(64 * 1024), rlim_t(4 * 1024 * 1024)}) {
        SCOPED_TRACE(limite);
        QProcess p;
        prepara(p);
        // The modifier runs in the child between fork and exec, so the limit applies to the helper
        // and not to the test program.
        p.setChildProcessModifier([limite] {
            const rlimit r{limite, limite};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
        p.start();
        ASSERT_TRUE(p.waitForFinished(60000));
        // Past the limit the system sends SIGXFSZ, which ends a process by default. A normal exit
        // therefore shows that the signal did not kill it and the failed write was handled as an
        // error.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "the limit never kills the program";
        EXPECT_EQ(p.exitCode(), 3);
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        // The reason must reach the user as a readable message, not just as an exit code.
        EXPECT_TRUE(erro.contains("Não foi possível")) << erro.toStdString();
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "a failed backup leaves no work file";
        confereRestos("limite");
    }
}
