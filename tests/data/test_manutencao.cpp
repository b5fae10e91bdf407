// The maintenance of the main database without its tools: compacting in place (rows, identities,
// inode and modes kept), repairing the indexes (a snapshot first, damage it cannot mend left as
// it was), and every file that is not a sound database of an installation refused untouched.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Historico.h"
#include "support/OutraEstacao.h"
#include "support/Restaura.h"
#include "data/Banco.h"
#include "data/BancoInterno.h"
#include "data/ErroTexto.h"
#include "data/Manutencao.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using banco::Situacao;
using teste::conteudo;

// Statements on the file through a plain engine connection, none of the program's rules.
void cru(const QString& arquivo, const char* sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(arquivo).constData(), &h), SQLITE_OK);
    char* erro = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(h);
}

struct stat estado(const QString& arquivo)
{
    struct stat st{};
    ::stat(QFile::encodeName(arquivo).constData(), &st);
    return st;
}

QString logDoSistema()
{
    QFile f(erros::arquivoLog());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Manutencao : ::testing::Test {
    teste::Instalacao inst;
    teste::Restaura restaura;
    const QString caminho = QString::fromLatin1(banco::CaminhoPrincipal);
    const QDateTime quando{QDate(2026, 12, 24), QTime(18, 5, 9)};

    void SetUp() override
    {
        for (const QString& s : teste::sqlHistorico(3000, 40)) inst.sql(inst.bancoPrincipal(), s);
        banco::fechaTodos();
    }
    QString pasta() const { return QFileInfo(inst.bancoPrincipal()).absolutePath(); }
    QStringList arquivosDaPasta() const { return QDir(pasta()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(Manutencao, CompactaNoLugarComAsMesmasLinhasIdentidadesInodeEModos)
{
    for (const mode_t modo : {mode_t(0600), mode_t(0660)}) {
        SCOPED_TRACE(modo);
        inst.sql(inst.bancoPrincipal(), modo == 0600 ? "DELETE FROM MovProd WHERE NumVenda % 3 = 1" : "DELETE FROM MovCaixa WHERE NumVenda % 3 = 1");
        banco::fechaTodos();
        ASSERT_EQ(::chmod(QFile::encodeName(inst.bancoPrincipal()).constData(), modo), 0);
        const QStringList antes = teste::retrato(inst.bancoPrincipal());
        const struct stat st = estado(inst.bancoPrincipal());
        const QStringList arquivos = arquivosDaPasta();

        const manutencao::Resultado r = manutencao::compacta(caminho);
        ASSERT_TRUE(r.ok) << r.motivo.toStdString();
        EXPECT_EQ(r.antes, qint64(st.st_size));
        // Every third row gone leaves the pages two thirds full: packed again, the file shrinks.
        EXPECT_LT(r.depois, r.antes * 9 / 10);
        EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "PRAGMA freelist_count").toLongLong(), 0);
        const struct stat depois = estado(inst.bancoPrincipal());
        EXPECT_EQ(depois.st_size, r.depois);
        EXPECT_EQ(depois.st_ino, st.st_ino);
        EXPECT_EQ(depois.st_mode & 07777, modo);
        EXPECT_EQ(teste::retrato(inst.bancoPrincipal()), antes);
        EXPECT_EQ(teste::integridade(inst.bancoPrincipal()), QStringList{"ok"});
        // No scratch file, no journal left.
        EXPECT_EQ(arquivosDaPasta(), arquivos);
    }
    // An identity is never handed out again: the deleted last sale's rowid stays used.
    const qint64 maior = teste::valor(inst.bancoPrincipal(), "SELECT seq FROM sqlite_sequence WHERE name = 'MovCaixa'").toLongLong();
    ASSERT_GT(maior, 0);
    ASSERT_TRUE(banco::executa(caminho, "INSERT INTO MovCaixa (NumVenda, tipo) VALUES (9999, 'V')"));
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT max(_Id) FROM MovCaixa").toLongLong(), maior + 1);
    EXPECT_TRUE(logDoSistema().contains("compactar: C:\\Talvo-Plus\\Base de dados.mdb compactado"));
}

TEST_F(Manutencao, TabelasAntigasGanhamIdentidadeEUmaTabelaSemElaRecusaOArquivo)
{
    teste::tabelasAntigas(inst);
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A'), ('2', 'B'), ('3', 'C')");
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos WHERE Codigo = '2'");
    banco::fechaTodos();
    const QStringList linhas = teste::linhasTexto(inst.bancoPrincipal(), "SELECT rowid, Codigo FROM CadProdutos ORDER BY rowid");
    ASSERT_EQ(linhas, (QStringList{"1 | 1", "3 | 3"}));
    manutencao::Resultado r = manutencao::compacta(caminho);
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT _Id, Codigo FROM CadProdutos ORDER BY rowid"), linhas);

    // A table of another program, its rows named by a rowid VACUUM may renumber: refused.
    cru(inst.bancoPrincipal(), "CREATE TABLE Anotacoes (texto TEXT); INSERT INTO Anotacoes VALUES ('a'), ('b'), ('c');"
                               "DELETE FROM Anotacoes WHERE texto = 'a'");
    const QByteArray antes = conteudo(inst.bancoPrincipal());
    r = manutencao::compacta(caminho);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.situacao, Situacao::Estranha);
    EXPECT_TRUE(r.motivo.contains("Anotacoes")) << r.motivo.toStdString();
    EXPECT_EQ(conteudo(inst.bancoPrincipal()), antes);
}

// Files that are not a sound database of an installation: never created, never written.
TEST_F(Manutencao, ArquivoQueNaoEBancoDaInstalacaoFicaComoEstava)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> prepara;
        Situacao situacao;
    };
    const auto escreve = [](const QString& f, const QByteArray& d) {
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(d);
    };
    const std::vector<Caso> casos = {
        {"ausente", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }, Situacao::NaoEncontrada},
        {"vazio", [&](const QString& f) { escreve(f, {}); }, Situacao::Estranha},
        {"texto", [&](const QString& f) { escreve(f, "Base de dados da loja\r\n"); }, Situacao::Estranha},
        {"outro banco", [&](const QString& f) {
             ASSERT_TRUE(QFile::remove(f));
             cru(f, "CREATE TABLE Agenda (nome TEXT); INSERT INTO Agenda VALUES ('x')");
         }, Situacao::Estranha},
        {"pasta", [](const QString& f) { ASSERT_TRUE(QFile::remove(f) && QDir().mkdir(f)); }, Situacao::Estranha},
        {"cortado", [](const QString& f) { ASSERT_TRUE(QFile::resize(f, 4096 + 100)); }, Situacao::Danificada},
    };
    const QByteArray modelo = conteudo(inst.bancoPrincipal());
    for (const Caso& c : casos) {
        for (const bool repara : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (repara ? " (reparo)" : " (compactação)"));
            banco::fechaTodos();
            QDir(inst.bancoPrincipal()).removeRecursively();
            QFile::remove(inst.bancoPrincipal());
            escreve(inst.bancoPrincipal(), modelo);
            c.prepara(inst.bancoPrincipal());
            const QByteArray antes = conteudo(inst.bancoPrincipal());
            const QStringList arquivos = arquivosDaPasta();
            const manutencao::Resultado r = repara ? manutencao::repara(caminho, quando) : manutencao::compacta(caminho);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.situacao, c.situacao) << r.motivo.toStdString();
            EXPECT_FALSE(r.motivo.isEmpty());
            EXPECT_EQ(QFileInfo::exists(inst.bancoPrincipal()), c.situacao != Situacao::NaoEncontrada);
            EXPECT_EQ(conteudo(inst.bancoPrincipal()), antes);
            EXPECT_EQ(arquivosDaPasta(), arquivos);   // no snapshot, nothing created
            EXPECT_TRUE(r.copia.isEmpty());
        }
    }
}

// A damaged table page: no snapshot can read it, VACUUM stops at it; the file stays as it was.
TEST_F(Manutencao, PaginaDeTabelaDanificadaNemCompactaNemRepara)
{
    const int raiz = teste::valor(inst.bancoPrincipal(), "SELECT rootpage FROM sqlite_master WHERE name = 'MovProd'").toInt();
    const int pagina = teste::valor(inst.bancoPrincipal(), "PRAGMA page_size").toInt();
    ASSERT_GT(raiz, 1);
    {
        QFile f(inst.bancoPrincipal());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(raiz - 1) * pagina + 8));
        f.write(QByteArray(512, '\x5a'));
    }
    const QByteArray antes = conteudo(inst.bancoPrincipal());
    const QStringList arquivos = arquivosDaPasta();
    for (const bool repara : {false, true}) {
        SCOPED_TRACE(repara ? "reparo" : "compactação");
        const manutencao::Resultado r = repara ? manutencao::repara(caminho, quando) : manutencao::compacta(caminho);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.motivo.isEmpty());
        EXPECT_EQ(conteudo(inst.bancoPrincipal()), antes);
        EXPECT_EQ(arquivosDaPasta(), arquivos);
    }
    EXPECT_EQ(manutencao::compacta(caminho).situacao, Situacao::Danificada);
}

TEST_F(Manutencao, ReparoRefazOsIndicesDepoisDeGuardarACopia)
{
    // Two indexes of the catalogue swapped: each holds the other's keys.
    cru(inst.bancoPrincipal(),
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master "
        "  WHERE name IN ('CadProdutos_Codigo', 'CadProdutos_Produto')) - rootpage "
        "WHERE name IN ('CadProdutos_Codigo', 'CadProdutos_Produto')");
    ASSERT_NE(teste::integridade(inst.bancoPrincipal()), QStringList{"ok"});
    const QStringList linhas = teste::retrato(inst.bancoPrincipal());

    const manutencao::Resultado r = manutencao::repara(caminho, quando);
    ASSERT_TRUE(r.ok) << r.motivo.toStdString();
    EXPECT_EQ(teste::integridade(inst.bancoPrincipal()), QStringList{"ok"});
    EXPECT_EQ(teste::retrato(inst.bancoPrincipal()), linhas);
    EXPECT_FALSE(r.achados.isEmpty());
    EXPECT_NE(r.achados, QStringList{"ok"});
    // The snapshot beside the database, dated, with the database's modes and every row.
    const QString copia = pasta() + "/Base de dados - antes do reparo 24-12-2026 18-05-09.mdb";
    EXPECT_EQ(r.copia, copia);
    ASSERT_TRUE(QFileInfo(copia).isFile());
    EXPECT_EQ(estado(copia).st_mode & 07777, estado(inst.bancoPrincipal()).st_mode & 07777);
    EXPECT_EQ(teste::retrato(copia), linhas);
    const QString log = logDoSistema();
    EXPECT_TRUE(log.contains("C:\\Talvo-Plus\\Base de dados - antes do reparo 24-12-2026 18-05-09.mdb")) << log.toStdString();
    EXPECT_TRUE(log.contains("antes do reparo: " + QString(r.achados.first()).replace('\n', ' '))) << log.toStdString();
    // A second repair the same second keeps the first snapshot and makes its own.
    const QByteArray primeira = conteudo(copia);
    const manutencao::Resultado outra = manutencao::repara(caminho, quando);
    EXPECT_TRUE(outra.ok) << outra.motivo.toStdString();
    EXPECT_EQ(outra.copia, pasta() + "/Base de dados - antes do reparo 24-12-2026 18-05-09 (2).mdb");
    EXPECT_EQ(outra.achados, QStringList{"ok"});
    EXPECT_EQ(conteudo(copia), primeira);
}

// Damage REINDEX cannot mend (the free-page count of the header): the repair says so, the
// file keeps its bytes, the snapshot stays, the findings are in the log.
TEST_F(Manutencao, DanoQueOReparoNaoCorrigeFicaComoEstavaEACopiaFica)
{
    {
        QFile f(inst.bancoPrincipal());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(36));
        f.write(QByteArray("\x00\x00\x7f\x01", 4));
    }
    const QStringList antesDoReparo = teste::integridade(inst.bancoPrincipal());
    ASSERT_NE(antesDoReparo, QStringList{"ok"});
    const QByteArray antes = conteudo(inst.bancoPrincipal());
    const manutencao::Resultado r = manutencao::repara(caminho, quando);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.situacao, Situacao::Danificada);
    EXPECT_EQ(conteudo(inst.bancoPrincipal()), antes);
    ASSERT_FALSE(r.copia.isEmpty());
    EXPECT_TRUE(QFileInfo(r.copia).isFile());
    EXPECT_EQ(teste::integridade(r.copia), QStringList{"ok"});
    const QString log = logDoSistema();
    EXPECT_TRUE(log.contains("antes do reparo: " + QString(antesDoReparo.first()).replace('\n', ' '))) << log.toStdString();
    EXPECT_TRUE(log.contains("o reparo não terminou; o arquivo ficou como estava")) << log.toStdString();
    EXPECT_TRUE(log.contains(caminhos::windows(r.copia))) << log.toStdString();
}

// Another workstation in the middle of a sale or a read: after the lock wait each tool says so
// and the file keeps its bytes.
TEST_F(Manutencao, BloqueioDeOutraEstacaoEsperaEDesiste)
{
    banco::defineEsperaBloqueio(300);
    // Holding the write lock, reading (VACUUM and the repair's commit wait for no reader), or both.
    for (const char* modo : {"segura", "le", "exclusiva"})
    for (const bool repara : {false, true}) {
        SCOPED_TRACE(std::string(modo) + (repara ? " (reparo)" : " (compactação)"));
        QProcess outra;
        ASSERT_TRUE(teste::outraEstacaoPronta(outra, {modo, inst.raiz(), "60000"}));
        const QByteArray antes = conteudo(inst.bancoPrincipal());
        const manutencao::Resultado r = repara ? manutencao::repara(caminho, quando) : manutencao::compacta(caminho);
        outra.kill();
        outra.waitForFinished();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.situacao, Situacao::Bloqueada) << r.motivo.toStdString();
        EXPECT_FALSE(r.motivo.isEmpty());
        EXPECT_EQ(conteudo(inst.bancoPrincipal()), antes);
    }
}

TEST_F(Manutencao, CopiaDoReparo)
{
    EXPECT_EQ(manutencao::caminhoDaCopia("/l/c:/Talvo-Plus/Base de dados.mdb", QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5))),
              "/l/c:/Talvo-Plus/Base de dados - antes do reparo 02-01-2027 03-04-05.mdb");
    EXPECT_EQ(manutencao::caminhoDaCopia("/l/Base.mdb", QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)), 3),
              "/l/Base - antes do reparo 02-01-2027 03-04-05 (3).mdb");
}

} // namespace
