/*
 * Checks the start and end of the program: how ConfBase.ini gives g::CaminhoBanco its path, what
 * Main does with databases that are missing, damaged, locked or old, and how the focus, drag and
 * password helpers behave. The start-up tests build an installation, alter it and call Main, which
 * returns 0 with the login window open or non-zero after a message box. One table of defects
 * serves both Main in this process and the real executable. Globals, loaded settings and the login
 * window outlast Main, so tests clear them by hand.
 */
#include "support/Harness.h"
#include "support/Dados.h"
#include "support/OutraEstacao.h"
#include "shell/FrmConfigura.h"
#include "shell/Module1.h"
#include "data/Criptografia.h"
#include "data/Cursor.h"
#include "data/ErroTexto.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

// Written without text mode, so carriage returns, line feeds and single code page bytes reach
// LeConfBase exactly as given.
void escreveConfBase(const QByteArray& conteudo)
{
    QFile f(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

struct CasoConfBase { const char* conteudo; const char* esperado; };

TEST(LeConfBase, PrimeiraLinhaComoLida)
{
    // The line ends at the first CR or LF and the rest is ignored. In the last case the byte E7 is
    // the ç of Windows-1252, so reading the file as UTF-8 would lose the letter; the escape stops
    // at the o, which is not a hex digit.
    const CasoConfBase casos[] = {
        {"C:\\Talvo-Plus\\Base de dados.mdb\r\nsegunda linha\r\n", "C:\\Talvo-Plus\\Base de dados.mdb"},
        {"C:\\Loja\\Base.mdb\nD:\\outra\n", "C:\\Loja\\Base.mdb"},
        {"C:\\Loja\\Base.mdb  \r\n", "C:\\Loja\\Base.mdb  "},      // trailing blanks are kept
        {"C:\\Loja\\Base.mdb", "C:\\Loja\\Base.mdb"},               // no line end at all
        {"C:\\Loja\\Base.mdb \rD:\\outra\r", "C:\\Loja\\Base.mdb "},   // a lone CR ends the line too
        {"", ""},                                                   // empty file: empty path, start goes on
        {"C:\\Lojas\\Pa\xe7oca.mdb\r\n", "C:\\Lojas\\Paçoca.mdb"},  // written by Windows in its code page
    };
    teste::Instalacao inst;
    for (const auto& c : casos) {
        escreveConfBase(c.conteudo);
        // A wrong value is planted first. Without it the empty file, whose expected path is empty,
        // could pass although LeConfBase had set nothing.
        g::CaminhoBanco = "lixo";
        EXPECT_TRUE(modulo1::LeConfBase());
        EXPECT_EQ(g::CaminhoBanco, QString::fromUtf8(c.esperado)) << c.conteudo;
    }
}

TEST(Main, SemConfBaseParaAntesDeQualquerJanela)
{
    teste::Instalacao inst;
    QFile::remove(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"));
    teste::Mensagens m;
    m.espera("ConfBase.ini", msg::OK, true);
    EXPECT_NE(modulo1::Main(), 0);
    ASSERT_EQ(m.mostradas().size(), 1u);
    EXPECT_EQ(m.mostradas()[0].icone(), int(msg::Critical));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST(Main, ConfBaseIlegivelTambemPara)
{
    teste::Instalacao inst;
    const QString arquivo = caminhos::local("C:\\Talvo-Plus\\ConfBase.ini");
    QFile::remove(arquivo);
    // A folder exists under that name but cannot be opened as a file, even by root, so this fails
    // where withdrawn permissions might not.
    ASSERT_TRUE(QDir().mkdir(arquivo));  // a folder where the file should be
    teste::Mensagens m;
    m.espera("C:\\Talvo-Plus\\ConfBase.ini", msg::OK, true);
    EXPECT_NE(modulo1::Main(), 0);
}

TEST(LeConfBase, BrancosAoFimGuardadosEOBancoAindaAbre)
{
    teste::Instalacao inst;
    escreveConfBase("C:\\Talvo-Plus\\Base de dados.mdb  \r\n");
    ASSERT_TRUE(modulo1::LeConfBase());
    EXPECT_EQ(g::CaminhoBanco, "C:\\Talvo-Plus\\Base de dados.mdb  ");
    // Windows opens the file without the blanks, and so do we.
    Cursor c;
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = "Usuario";
    EXPECT_TRUE(c.Refresh()) << c.erro().descricao.toStdString();
    EXPECT_EQ(c.RecordCount(), 1);
}

TEST(Main, ChaveDeCifraVaziaRecusada)
{
    teste::Instalacao inst;
    {
        // QSettings writes to disk when destroyed, so the block ends before Main reads the file.
        QSettings s(instalacao::arquivoConfiguracoes(), QSettings::IniFormat);
        s.setValue("ChaveCifra", "");
    }
    teste::Mensagens m;
    m.espera("chave de criptografia", msg::OK, true);
    EXPECT_NE(modulo1::Main(), 0);
}

TEST(SelecionaTexto, EntrarNaCaixaSelecionaTudo)
{
    teste::garanteAplicacao();
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* a = new QLineEdit("abc", &w);
    auto* b = new QLineEdit("12/05/2024", &w);
    b->setInputMask("99/99/9999");
    auto* c = new QLineEdit("xyz", &w);
    lay->addWidget(a);
    lay->addWidget(b);
    lay->addWidget(c);
    modulo1::selecionaAoEntrar(a);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Focus goes to b first, because a may already have it after show() and setFocus on a focused
    // box sends no event. Only a had selecionaAoEntrar applied.
    b->setFocus();
    a->setFocus();
    ASSERT_TRUE(teste::aguarda([&] { return a->hasSelectedText(); }));
    EXPECT_EQ(a->selectedText(), "abc");

    // Each helper acts on its own kind of box only.
    b->setFocus();
    b->deselect();
    modulo1::SelecionaTexto();
    // Selection may be queued, so pending events run before checking that nothing was selected; an
    // immediate check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(b->hasSelectedText());
    modulo1::SelecionaMascara();
    ASSERT_TRUE(teste::aguarda([&] { return b->hasSelectedText(); }));
    c->setFocus();
    c->deselect();
    modulo1::SelecionaMascara();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c->hasSelectedText());
    modulo1::SelecionaTexto();
    ASSERT_TRUE(teste::aguarda([&] { return c->hasSelectedText(); }));
    EXPECT_EQ(c->selectedText(), "xyz");
}

TEST(ArrastaJanela, SoComOBotaoEsquerdoSozinho)
{
    teste::garanteAplicacao();
    QWidget w;
    // The state must be the left button and nothing else: left and right together is refused, just
    // as no button is.
    EXPECT_TRUE(modulo1::ArrastaJanela(Qt::LeftButton, &w));
    EXPECT_FALSE(modulo1::ArrastaJanela(Qt::RightButton, &w));
    EXPECT_FALSE(modulo1::ArrastaJanela(Qt::LeftButton | Qt::RightButton, &w));
    EXPECT_FALSE(modulo1::ArrastaJanela(Qt::NoButton, &w));
}

TEST(ArrastaJanela, JanelaSegueOMouse)
{
    teste::garanteAplicacao();
    QWidget w;
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.resize(200, 100);
    w.move(100, 100);
    modulo1::instalaArrasto(&w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint antes = w.pos();
    // The press marks the grabbed point at (10, 10). The move to (40, 30) is 30 right and 20 down
    // from it, so a window at (100, 100) goes to (130, 120).
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent mover(QEvent::MouseMove, QPointF(40, 30), w.mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &mover);
    EXPECT_EQ(w.pos(), antes + QPoint(30, 20));
    // With the right button held, nothing moves.
    QMouseEvent direito(QEvent::MouseMove, QPointF(80, 80), w.mapToGlobal(QPointF(80, 80)), Qt::NoButton,
                        Qt::RightButton, Qt::NoModifier);
    const QPoint depois = w.pos();
    QApplication::sendEvent(&w, &direito);
    EXPECT_EQ(w.pos(), depois);
}

} // namespace

namespace {
TEST(CaixaDeSenha, MostraAsteriscosMesmoComSkin)
{
    teste::garanteAplicacao();
    QWidget janela;
    janela.setStyleSheet("QWidget { background-color: #202020; color: #e0e0e0; }");
    auto* senha = new QLineEdit(&janela);
    modulo1::caixaDeSenha(senha);
    senha->setText("abc1");
    // Qt asks the style for the mask character, and many styles give a round dot, so the exact
    // text is compared. Four characters typed give four asterisks, while text() still returns what
    // was typed.
    EXPECT_EQ(senha->displayText(), "****");
    EXPECT_EQ(senha->text(), "abc1");
}
}

// ---- a main or local database that cannot be used, told before the login ----
namespace {

// A missing file or a folder yields a marker instead of empty bytes, so a comparison before and
// after also notices a file created where there was none: the marker would turn into the new
// contents.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

void grava(const QString& arquivo, const QByteArray& dados)
{
    QFile::remove(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

void truncaEm(const QString& arquivo, qint64 tamanho)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.resize(tamanho));
}

// A SQLite file of another program: sound, but none of this system's tables.
void bancoDeOutroPrograma(const QString& arquivo)
{
    QFile::remove(arquivo);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "outro_programa");
        db.setDatabaseName(arquivo);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE Clientes (Nome TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO Clientes VALUES ('x')"));
        // Resetting the query frees its statement so the connection can close, and the block ends
        // before removeDatabase because Qt requires that no QSqlDatabase copy is still alive then.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase("outro_programa");
}

// One way to spoil an installation and the message it must lead to. The tests choose the main or
// the local file from the flag, pass its path to prepara and only then start the program.
struct Defeito {
    const char* nome;
    bool local;              // the local database, not the main one
    const char* motivo;      // a part of the message
    std::function<void(const QString& arquivo, teste::Instalacao&)> prepara;
};

const std::vector<Defeito>& defeitos()
{
    // Built once and shared by the tests on Main and on the real program, so a new entry is tried
    // in both. The first two cuts differ: half the size plus ten lands inside a page (a 40960-byte
    // file keeps 20490 bytes, five pages of 4096 and ten bytes), while taking 4096 off removes one
    // whole page of SQLite's default size. An emptied file counts as not a database of this
    // system, not as damaged.
    static const std::vector<Defeito> d = {
        {"truncado", false, "danificado", [](const QString& a, teste::Instalacao&) { truncaEm(a, conteudo(a).size() / 2 + 10); }},
        {"paginas a menos", false, "danificado",
         [](const QString& a, teste::Instalacao&) { truncaEm(a, conteudo(a).size() - 4096); }},
        {"texto", false, "não é um banco de dados deste sistema",
         [](const QString& a, teste::Instalacao&) { grava(a, "C:\\Talvo-Plus\\Base de dados.mdb\r\nnão sou um banco\r\n"); }},
        {"vazio", false, "não é um banco de dados deste sistema", [](const QString& a, teste::Instalacao&) { grava(a, {}); }},
        {"pasta", false, "é uma pasta", [](const QString& a, teste::Instalacao&) {
             QFile::remove(a);
             ASSERT_TRUE(QDir().mkdir(a));
         }},
        {"ausente", false, "não foi encontrado", [](const QString& a, teste::Instalacao&) { QFile::remove(a); }},
        {"sem CadSenhas", false, "falta a tabela CadSenhas",
         [](const QString& a, teste::Instalacao& i) { i.sql(a, "DROP TABLE CadSenhas"); }},
        {"sem Usuario", false, "falta a tabela Usuario", [](const QString& a, teste::Instalacao& i) { i.sql(a, "DROP TABLE Usuario"); }},
        {"sem o registro da loja", false, "registro da loja (tabela Usuario)",
         [](const QString& a, teste::Instalacao& i) { i.sql(a, "DELETE FROM Usuario"); }},
        {"de outro programa", false, "não é um banco de dados deste sistema",
         [](const QString& a, teste::Instalacao&) { bancoDeOutroPrograma(a); }},
        {"local ausente", true, "não foi encontrado", [](const QString& a, teste::Instalacao&) { QFile::remove(a); }},
        {"local vazio", true, "não é um banco de dados deste sistema", [](const QString& a, teste::Instalacao&) { grava(a, {}); }},
    };
    return d;
}

bool nenhumaJanelaVisivel()
{
    const auto janelas = QApplication::topLevelWidgets();
    return std::none_of(janelas.begin(), janelas.end(), [](QWidget* w) { return w->isVisible(); });
}

} // namespace

TEST(MainBancoInutilizavel, DizQualArquivoEPorQueAntesDoLogin)
{
    for (const Defeito& d : defeitos()) {
        SCOPED_TRACE(d.nome);
        teste::Instalacao inst;
        const QString arquivo = d.local ? inst.bancoLocal() : inst.bancoPrincipal();
        d.prepara(arquivo, inst);
        const QByteArray antes = conteudo(arquivo);
        teste::Mensagens m;
        m.espera(QString::fromUtf8(d.motivo), msg::OK, true);
        EXPECT_EQ(modulo1::Main(), 4);
        ASSERT_EQ(m.mostradas().size(), 1u);
        const msg::Caixa& c = m.mostradas()[0];
        EXPECT_TRUE(c.texto.contains(d.local ? "C:\\Talvo-Plus\\BaseLocal.mdb" : "C:\\Talvo-Plus\\Base de dados.mdb"))
            << c.texto.toStdString();
        EXPECT_FALSE(c.texto.contains("incorreto"));
        EXPECT_EQ(c.icone(), int(msg::Critical));
        EXPECT_EQ(c.titulo, msg::tituloAplicacao());
        EXPECT_TRUE(nenhumaJanelaVisivel());
        EXPECT_EQ(conteudo(arquivo), antes) << "the file is never written to";
    }
}

TEST(MainBancoInutilizavel, ConfBaseVazioNaoIndicaBanco)
{
    teste::Instalacao inst;
    // LeConfBase accepts an empty file and leaves an empty path, so the refusal has to come from a
    // later step of Main, with the same code 4 as an unusable file.
    escreveConfBase("");
    teste::Mensagens m;
    m.espera(QString::fromUtf8("não indica o banco de dados"), msg::OK, true);
    EXPECT_EQ(modulo1::Main(), 4);
    EXPECT_TRUE(nenhumaJanelaVisivel());
}

// ConfBase.ini names another file: the one at the fixed path still holds the skins, and an emptied
// one is told, never written into.
TEST(MainBancoInutilizavel, ArquivoDosTemasNoCaminhoFixoTambemVisto)
{
    teste::Instalacao inst;
    const QString outro = caminhos::local("C:\\Talvo-Plus\\Loja.mdb");
    // Copied while still sound, so ConfBase.ini points to a good database and the only thing left
    // to complain about is the emptied file at the fixed path.
    ASSERT_TRUE(QFile::copy(inst.bancoPrincipal(), outro));
    escreveConfBase("C:\\Talvo-Plus\\Loja.mdb\r\n");
    grava(inst.bancoPrincipal(), {});
    teste::Mensagens m;
    m.espera(QString::fromUtf8("não é um banco de dados deste sistema"), msg::OK, true);
    EXPECT_EQ(modulo1::Main(), 4);
    ASSERT_EQ(m.mostradas().size(), 1u);
    EXPECT_TRUE(m.mostradas()[0].texto.contains("C:\\Talvo-Plus\\Base de dados.mdb"));
    EXPECT_EQ(QFileInfo(inst.bancoPrincipal()).size(), 0);
    EXPECT_TRUE(nenhumaJanelaVisivel());
}

TEST(MainBancoInutilizavel, SemPermissaoDeLeitura)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    teste::Instalacao inst;
    ASSERT_TRUE(QFile::setPermissions(inst.bancoPrincipal(), QFileDevice::Permissions{}));
    teste::Mensagens m;
    m.espera(QString::fromUtf8("não há permissão"), msg::OK, true);
    EXPECT_EQ(modulo1::Main(), 4);
    QFile::setPermissions(inst.bancoPrincipal(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(MainBancoInutilizavel, TudoEmOrdemAbreOLogin)
{
    teste::Instalacao inst;
    teste::Mensagens m;
    EXPECT_EQ(modulo1::Main(), 0);
    const auto janelas = QApplication::topLevelWidgets();
    QWidget* login = nullptr;
    for (QWidget* w : janelas)
        if (w->objectName() == "frmLogin" && w->isVisible()) login = w;
    EXPECT_NE(login, nullptr);
    // Main returns with the login still open; left alive, it would be a visible window in later
    // tests that expect none. Deleting a null pointer does nothing, should the check above have
    // failed.
    delete login;
    soltaChaveCifra();
}

// Another program holds the main database locked: said at once, with a retry.
TEST(MainBancoInutilizavel, BloqueioDeOutroProgramaOfereceTentarDeNovo)
{
    teste::Instalacao inst;
    const QByteArray antes = conteudo(inst.bancoPrincipal());
    QProcess p;
    ASSERT_TRUE(teste::outraEstacaoPronta(p, {"segura", inst.raiz(), "60000"}));

    teste::Mensagens m;
    QElapsedTimer t;
    t.start();
    // The answers are used in order: Retry makes Main meet the lock a second time, Cancel then
    // ends it with 4. The other process is killed only after Main returns, so both tries find the
    // file locked.
    m.espera(QString::fromUtf8("bloqueado por outro programa"), msg::Retry, true);
    m.espera(QString::fromUtf8("bloqueado por outro programa"), msg::Cancel, true);
    t.restart();
    EXPECT_EQ(modulo1::Main(), 4);
    EXPECT_LT(t.elapsed(), 10000) << "no long silence before the message";
    ASSERT_EQ(m.mostradas().size(), 2u);
    EXPECT_EQ(m.mostradas()[0].botoes(), int(msg::RetryCancel));
    EXPECT_TRUE(m.mostradas()[0].texto.contains("C:\\Talvo-Plus\\Base de dados.mdb"));
    EXPECT_TRUE(nenhumaJanelaVisivel());
    p.kill();
    p.waitForFinished();
    EXPECT_EQ(conteudo(inst.bancoPrincipal()), antes);
}

// A workstation that died half-way through a transaction leaves a journal to undo: the start
// undoes it and goes on to the login, nothing said.
TEST(MainBancoInutilizavel, TransacaoDeixadaPelaMetadeNaoImpedeOInicio)
{
    teste::Instalacao inst;
    QProcess p;
    ASSERT_TRUE(teste::outraEstacaoPronta(p, {"para", inst.raiz(), "muitas"}));
    // kill() gives the process no chance to roll back, so SQLite's rollback journal, named after
    // the database with -journal added, stays behind. The next connection that reads the file has
    // to undo it.
    p.kill();
    p.waitForFinished();
    ASSERT_TRUE(QFile::exists(inst.bancoPrincipal() + "-journal")) << "a journal left to undo";
    teste::Mensagens m;
    EXPECT_EQ(modulo1::Main(), 0);
    QWidget* login = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmLogin" && w->isVisible()) login = w;
    EXPECT_NE(login, nullptr);
    delete login;
    soltaChaveCifra();
}

// Older files are brought up to date before the login, so its first read of the settings
// finds them whole; nothing is said.
TEST(MainBancoInutilizavel, ArquivosAntigosAtualizadosAntesDoLogin)
{
    teste::Instalacao inst;
    // Settings loaded by an earlier test in this process would make carregado() true from the
    // start, so they are dropped first. ModeloFiscal is cleared below for the same reason.
    configura::descarrega();
    teste::tabelasAntigas(inst);
    // SQLite refuses to drop a column that an index uses, so the index goes first.
    inst.sql(inst.bancoPrincipal(), "DROP INDEX IF EXISTS MovCaixa_CodCli");
    inst.sql(inst.bancoPrincipal(), "ALTER TABLE MovCaixa DROP COLUMN CodCli");
    g::ModeloFiscal.clear();
    teste::Mensagens nenhuma;
    EXPECT_EQ(modulo1::Main(), 0);
    EXPECT_TRUE(configura::carregado()) << "the login's load met no older record";
    EXPECT_EQ(g::ModeloFiscal, "BEMATECH");
    EXPECT_TRUE(teste::colunas(inst.bancoLocal(), "ParamLocal").contains("TamanhoFonte"));
    EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "CadProdutos").contains("UnidMedida"));
    EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "MovCaixa").contains("CodCli"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmLogin") delete w;
    configura::descarrega();
    soltaChaveCifra();
}

// What the start-up could not upgrade (a full disk) is logged there and told once, by the
// settings' load.
TEST(MainBancoInutilizavel, AtualizacaoImpossivelRegistradaEDitaUmaVez)
{
    teste::Instalacao inst;
    configura::descarrega();
    teste::tabelasAntigas(inst);
    // Kept apart because it is used twice: as the first line of the message and as the text to
    // find in the log.
    const QString falha = QString::fromUtf8("Não foi possível atualizar a estrutura da tabela ParamLocal (colunas "
                                            "UtilizarBalanca, Porta, Velocidade, DataBits, StopBits, TamanhoFonte, "
                                            "TotEspacoCupom, LocalGaveta).");
    {
        teste::DiscoCheio cheio;   // the local file's upgrade cannot be written
        teste::Mensagens m;
        m.espera(falha + QString::fromUtf8("\nNão foi possível atualizar a estrutura da tabela CadProdutos (colunas "
                                            "UnidMedida, EMax, Balanca)."));
        // A failed upgrade does not stop the start: Main still returns 0. Both tables are told in
        // one box, a line each.
        EXPECT_EQ(modulo1::Main(), 0);
        EXPECT_EQ(m.mostradas().size(), 1u);
    }
    QFile log(erros::arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(falha));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmLogin") delete w;
    configura::descarrega();
    soltaChaveCifra();
}

// ---- the real program on a damaged installation ----
TEST(ProgramaReal, BancoInutilizavelEncerraSemTocarNoArquivo)
{
    for (const Defeito& d : defeitos()) {
        SCOPED_TRACE(d.nome);
        teste::Instalacao inst;
        const QString arquivo = d.local ? inst.bancoLocal() : inst.bancoPrincipal();
        d.prepara(arquivo, inst);
        const QByteArray antes = conteudo(arquivo);
        QProcess p;
        // Starts from the current environment so the child keeps what it needs to run. TALVO_ROOT
        // points it to the test installation, and the offscreen platform needs no display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TALVO_ROOT", inst.raiz());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TALVO_TESTE_RESPOSTAS", "");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TALVO_BIN_DIR) + "/talvo-plus", {});
        ASSERT_TRUE(p.waitForStarted());
        // A program stuck on a dialog would hang the run, so it gets 30 seconds. It is then killed
        // and the loop goes on, so one hang does not hide the other defects.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            continue;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 4);
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        // Message boxes appear in the child's error output on lines that start with caixa:, which
        // is how their text can be checked from here.
        EXPECT_TRUE(erros.contains(QString::fromUtf8("caixa: Não foi possível usar o banco de dados"))) << erros.toStdString();
        EXPECT_TRUE(erros.contains(QString::fromUtf8(d.motivo))) << erros.toStdString();
        EXPECT_EQ(conteudo(arquivo), antes);
    }
}

TEST(ProgramaReal, BloqueioDeOutroProgramaTentaDeNovoEDesiste)
{
    teste::Instalacao inst;
    QProcess dono;
    ASSERT_TRUE(teste::outraEstacaoPronta(dono, {"segura", inst.raiz(), "60000"}));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVO_ROOT", inst.raiz());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The answers are given as numbers with a comma between them and used in order: Retry, then
    // Cancel. This gives two boxes, which the count of 2 below checks.
    env.insert("TALVO_TESTE_RESPOSTAS", QString::number(msg::Retry) + "," + QString::number(msg::Cancel));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(TALVO_BIN_DIR) + "/talvo-plus", {});
    ASSERT_TRUE(p.waitForStarted());
    // The outcome is stored first, so that both processes are killed before the ASSERT can leave
    // the test.
    const bool terminou = p.waitForFinished(30000);
    if (!terminou) p.kill();
    dono.kill();
    dono.waitForFinished();
    ASSERT_TRUE(terminou) << "the program did not end";
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(p.exitCode(), 4);
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(erros.count(QString::fromUtf8("caixa: Não foi possível usar o banco de dados")), 2) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QString::fromUtf8("bloqueado por outro programa"))) << erros.toStdString();
}

// ---- the end of the program ----
TEST(FimDoPrograma, CursoresSoltosEConexoesFechadas)
{
    teste::Instalacao inst;
    ASSERT_TRUE(modulo1::LeConfBase());
    // The cursor is still open and in scope when fimDoPrograma runs, so closing the connections
    // cannot depend on its destructor.
    Cursor c;
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = "CadSenhas";
    ASSERT_TRUE(c.Refresh());
    // Counts the connections whose names start with talvo:, adding 1 for each match. The check for
    // more than zero makes the later zero mean something.
    const auto abertas = [] {
        int n = 0;
        for (const QString& nome : QSqlDatabase::connectionNames()) n += nome.startsWith("talvo:");
        return n;
    };
    ASSERT_GT(abertas(), 0);
    modulo1::fimDoPrograma();
    EXPECT_EQ(abertas(), 0);
}
