// ZIP backups of the main database: names, contents, the daily run and reported failures.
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
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using leitura::valor;

const QDateTime Quando(QDate(2026, 12, 17), QTime(9, 45, 12));

struct Backup : ::testing::Test {
    teste::Instalacao inst;
    teste::Relogio relogio{Quando};
    QTemporaryDir destino;
    QString pastaAntes = QDir::currentPath();
    void SetUp() override
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, PV, QE) VALUES ('000777', 'FEIJAO 1KG', 8.9, 12)");
        QDir(destino.path()).mkdir("copias");
        QDir::setCurrent(destino.path());
    }
    void TearDown() override { QDir::setCurrent(pastaAntes); }

    QString pastaAutomatica() const { return caminhos::local("C:\\TalvoBKP"); }

    // The database inside an archive, written out and read back.
    void confereConteudo(const QString& arquivo)
    {
        QStringList nomes;
        QString erro;
        ASSERT_TRUE(zipar::verifica(arquivo, &nomes, &erro)) << erro.toStdString();
        ASSERT_EQ(nomes, QStringList{"Base de dados.mdb"});
        bool ok = false;
        const QByteArray bytes = zipar::extrai(arquivo, "Base de dados.mdb", &ok);
        ASSERT_TRUE(ok);
        QTemporaryDir d;
        QFile f(d.filePath("copia.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(valor(f.fileName(), "SELECT Produto FROM CadProdutos WHERE Codigo = '000777'").toString(), "FEIJAO 1KG");
        EXPECT_EQ(valor(f.fileName(), "SELECT COUNT(*) FROM CadSenhas").toInt(),
                  valor(inst.bancoPrincipal(), "SELECT COUNT(*) FROM CadSenhas").toInt());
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

} // namespace

TEST(BackupNomes, ManualEAutomatico)
{
    struct Caso { QDateTime t; const char* manual; const char* automatico; };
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
    EXPECT_EQ(backup::CampoStatusZip("a|b|c", "|", 2), "b");
    EXPECT_EQ(backup::CampoStatusZip("a|b|c", "|", 4), "");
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

TEST_F(Backup, ManualNaPastaEscolhida)
{
    teste::Modais modais;
    QStringList progresso;
    bool ativosDurante = false;
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* j = qobject_cast<FrmCompactador*>(w);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->NomeArquivo->text(), "BK171226-0945.zip");
        EXPECT_EQ(j->Dir1->pasta(), QDir(destino.path()).absolutePath());
        // The user opens the subfolder with Enter.
        auto itens = j->Dir1->findItems("copias", Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        j->Dir1->setFocus();
        j->Dir1->setCurrentItem(itens.first());
        QTest::keyClick(j->Dir1, Qt::Key_Return);
        EXPECT_EQ(j->Dir1->pasta(), QDir(destino.filePath("copias")).absolutePath());
        QObject::connect(j->txtZip, &QLineEdit::textChanged, [&](const QString&) {
            progresso << j->lblProgresso->text();
            if (j->cmdCompactar->isEnabled() || j->Sair->isEnabled() || j->NomeArquivo->isEnabled())
                ativosDurante = true;
        });
        clica(j->cmdCompactar);
    });
    teste::Mensagens nenhuma;
    shell::abreCompactador();
    EXPECT_EQ(modais.abertas(), QStringList{"frmCompactador"});
    const QString arquivo = destino.filePath("copias/BK171226-0945.zip");
    ASSERT_TRUE(QFile::exists(arquivo));
    confereConteudo(arquivo);
    ASSERT_FALSE(progresso.isEmpty());
    EXPECT_TRUE(progresso.contains("Zipado C:\\Talvo-Plus\\Base de dados.mdb -> 100%")) << progresso.join(" / ").toStdString();
    EXPECT_TRUE(progresso.contains("Zipando C:\\Talvo-Plus\\Base de dados.mdb -> 0%"));
    EXPECT_FALSE(ativosDurante) << "the buttons and the name box are disabled while the archive is written";
}

TEST_F(Backup, TrocarODriveAbreONaLista)
{
    teste::Modais modais;
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* j = qobject_cast<FrmCompactador*>(w);
        ASSERT_NE(j, nullptr);
        const int c = j->Drive1->findText("c:");
        ASSERT_GE(c, 0) << "the installation's drive C: is listed";
        j->Drive1->setFocus();
        while (j->Drive1->currentIndex() != c) {
            const int antes = j->Drive1->currentIndex();
            QTest::keyClick(j->Drive1, antes < c ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(j->Drive1->currentIndex(), antes);
        }
        const QString raizC = QDir(j->Drive1->itemData(c).toString()).absolutePath();
        EXPECT_EQ(j->Dir1->pasta(), raizC);
        EXPECT_EQ(j->lblPasta->text(), raizC);
        EXPECT_FALSE(j->Dir1->findItems("talvo-plus", Qt::MatchFixedString).isEmpty());
        clica(j->Sair);
    });
    shell::abreCompactador();
    EXPECT_EQ(modais.abertas(), QStringList{"frmCompactador"});
}

TEST_F(Backup, CopiaLevaOQueOutraEstacaoGravouENaoOPendente)
{
    // Another workstation has a committed row still in its write-ahead log (not yet in the file
    // itself) and is in the middle of another write when the backup runs.
    const QString outra = "outra_estacao";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", outra);
        db.setDatabaseName(inst.bancoPrincipal());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
        ASSERT_TRUE(q.exec("PRAGMA wal_autocheckpoint=0"));
        ASSERT_TRUE(q.exec("INSERT INTO CadProdutos (Codigo, Produto) VALUES ('000999', 'GRAVADO NO LOG')"));
        ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(q.exec("INSERT INTO CadProdutos (Codigo, Produto) VALUES ('000888', 'NAO GRAVADO')"));

        const QString arquivo = destino.filePath("meio.zip");
        QString erro;
        ASSERT_TRUE(backup::geraBackup(arquivo, g::CaminhoBanco, {}, &erro)) << erro.toStdString();
        ASSERT_TRUE(q.exec("ROLLBACK"));
        q.finish();
        db.close();

        bool ok = false;
        const QByteArray bytes = zipar::extrai(arquivo, "Base de dados.mdb", &ok);
        ASSERT_TRUE(ok);
        QFile f(destino.filePath("meio.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(valor(f.fileName(), "SELECT COUNT(*) FROM CadProdutos WHERE Codigo = '000888'").toInt(), 0);
        EXPECT_EQ(valor(f.fileName(), "SELECT Produto FROM CadProdutos WHERE Codigo = '000999'").toString(), "GRAVADO NO LOG");
        EXPECT_EQ(valor(f.fileName(), "SELECT Produto FROM CadProdutos WHERE Codigo = '000777'").toString(), "FEIJAO 1KG");
        EXPECT_EQ(valor(f.fileName(), "PRAGMA integrity_check").toString(), "ok");
    }
    QSqlDatabase::removeDatabase(outra);
}

TEST_F(Backup, FalhaAvisadaEJanelaContinuaAberta)
{
    // An archive name that is taken by a folder cannot be written.
    QDir(destino.path()).mkdir("ocupado.zip");
    teste::Modais modais;
    teste::Mensagens m;
    m.espera("O backup não foi gerado.", msg::OK, true);
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* j = qobject_cast<FrmCompactador*>(w);
        j->NomeArquivo->setFocus();
        j->NomeArquivo->selectAll();
        QTest::keyClicks(j->NomeArquivo, "ocupado.zip");
        clica(j->cmdCompactar);
        EXPECT_TRUE(j->isVisible());
        EXPECT_TRUE(j->cmdCompactar->isEnabled());
        EXPECT_TRUE(j->NomeArquivo->isEnabled());
        clica(j->Sair);
    });
    shell::abreCompactador();
    EXPECT_TRUE(QFileInfo(destino.filePath("ocupado.zip")).isDir());
}

TEST_F(Backup, NomeVazioPedeUmNome)
{
    teste::Modais modais;
    teste::Mensagens m;
    m.espera("Informe o nome do arquivo de backup", msg::OK, true);
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* j = qobject_cast<FrmCompactador*>(w);
        j->NomeArquivo->clear();
        clica(j->cmdCompactar);
        EXPECT_TRUE(j->isVisible());
        clica(j->Sair);
    });
    shell::abreCompactador();
    EXPECT_TRUE(QDir(destino.path()).entryList({"*.zip"}, QDir::Files).isEmpty());
}

TEST_F(Backup, BaseInexistenteAvisada)
{
    g::CaminhoBanco = "C:\\Talvo-Plus\\Nao Existe.mdb";
    teste::Modais modais;
    teste::Mensagens m;
    m.espera("O banco de dados \"C:\\Talvo-Plus\\Nao Existe.mdb\" não foi encontrado.", msg::OK, true);
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* j = qobject_cast<FrmCompactador*>(w);
        clica(j->cmdCompactar);
        clica(j->Sair);
    });
    shell::abreCompactador();
    EXPECT_FALSE(QFile::exists(destino.filePath("BK171226-0945.zip")));
    EXPECT_FALSE(QFile::exists(caminhos::local("C:\\Talvo-Plus\\Nao Existe.mdb"))) << "never created";
}

TEST_F(Backup, PrimeiroLoginDoDiaFazUmBackup)
{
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
    EXPECT_EQ(modais.abertas().size(), 1);
}

TEST_F(Backup, BackupDeOntemFazOutroHoje)
{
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
    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = '2026-12-17'");
    FrmCompactador j;
    teste::Modais modais;
    bool aberta = false;
    modais.quando("frmCompactador", [&](QWidget* w) {
        auto* f = qobject_cast<FrmCompactador*>(w);
        ASSERT_TRUE(teste::aguarda([&] { return !f->Timer1->isActive(); }));
        aberta = f->isVisible();
        clica(f->Sair);
    });
    j.Timer1->start();
    modal::mostra(&j);
    EXPECT_TRUE(aberta);
    EXPECT_FALSE(QDir(pastaAutomatica()).exists() && !QDir(pastaAutomatica()).isEmpty());
}

TEST_F(Backup, FalhaDoAutomaticoAvisadaComODiaJaMarcado)
{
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
        g::CaminhoBanco = "C:\\Talvo-Plus\\Sumiu.mdb";
        j.Timer1->start();
        modal::mostra(&j);
    }
    EXPECT_EQ(valor(destino.filePath("outra.mdb"), "SELECT Data FROM Usuario").toString(), "2026-12-17");
}
