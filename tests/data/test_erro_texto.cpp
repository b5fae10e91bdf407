// The engine's and the system's English words reach the user in Portuguese; the original words
// are kept in the installation's owner-only log.
#include "support/Dados.h"
#include "support/Harness.h"
#include "data/BancoInterno.h"
#include "data/Cursor.h"
#include "data/ErroTexto.h"
#include "data/Globais.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// A log that cannot be opened reads as empty text, which makes the checks for expected words fail.
// A check that a word is absent needs a companion that finds something, as the full disk test has.
QString log()
{
    QFile f(erros::arquivoLog());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(ErroTexto, ErrosComunsDoMotorEmPortugues)
{
    teste::Instalacao inst;
    // Primary and extended SQLite result codes are mixed on purpose: SQLITE_IOERR_WRITE and
    // SQLITE_CONSTRAINT_UNIQUE must be recognised in their extended form.
    const struct { int codigo; const char* ingles; const char* portugues; int numero; } casos[] = {
        {SQLITE_BUSY, "database is locked", "O banco de dados está em uso por outra estação ou programa", ErroBloqueado},
        {SQLITE_FULL, "database or disk is full", "Não há espaço livre no disco", ErroGenerico},
        {SQLITE_CORRUPT, "database disk image is malformed", "O arquivo do banco de dados está danificado", ErroGenerico},
        {SQLITE_NOTADB, "file is not a database", "O arquivo não é um banco de dados deste sistema", ErroGenerico},
        {SQLITE_READONLY, "attempt to write a readonly database",
         "O banco de dados só pode ser lido: não há permissão para gravar", ErroSomenteLeitura},
        {SQLITE_IOERR_WRITE, "disk I/O error", "Erro de leitura ou gravação no disco", ErroGenerico},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: CadSenhas.usuario", "Já existe um registro com essa chave",
         ErroChaveDuplicada},
    };
    // No database fails here; the code and the engine's words are handed over directly. For
    // SQLITE_BUSY the caller gets the Portuguese sentence and ErroBloqueado, and "database is
    // locked" is found only in the log.
    for (const auto& c : casos) {
        const Erro e = banco::traduzSqlite(c.codigo, c.ingles);
        EXPECT_EQ(e.descricao, QString::fromUtf8(c.portugues)) << c.ingles;
        EXPECT_EQ(e.numero, c.numero) << c.ingles;
        EXPECT_TRUE(log().contains(c.ingles)) << c.ingles;
    }
    struct stat st {};
    ASSERT_EQ(::stat(erros::arquivoLog().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "owner-only";
}

TEST(ErroTexto, ErrosDoSistemaEDeArquivoEmPortugues)
{
    const struct { int numero; const char* ingles; const char* portugues; } casos[] = {
        {ENOSPC, "No space left on device", "Não há espaço livre no disco"},
        {EACCES, "Permission denied", "Permissão negada"},
        {ENOENT, "No such file or directory", "Arquivo ou pasta não encontrado"},
        {EROFS, "Read-only file system", "O disco só pode ser lido"},
    };
    // The same sentence must come out by two routes. textoSistema() goes by the errno number;
    // textoArquivo() gets WriteError in every row, so there the English text has to decide the
    // answer.
    for (const auto& c : casos) {
        EXPECT_EQ(erros::textoSistema(c.numero), QString::fromUtf8(c.portugues)) << c.ingles;
        EXPECT_EQ(erros::textoArquivo(QFileDevice::WriteError, c.ingles), QString::fromUtf8(c.portugues)) << c.ingles;
    }
    // With no text to go by, the Qt error code alone selects the sentence.
    EXPECT_EQ(erros::textoArquivo(QFileDevice::PermissionsError), QString::fromUtf8("Permissão negada"));
}

// A real full disk under a store: the user reads Portuguese, the log keeps the engine's words,
// and what was typed reaches neither the log nor the message.
TEST(ErroTexto, DiscoCheioDeVerdadeChegaEmPortuguesSemODigitadoNoLog)
{
    teste::Instalacao inst;
    g::CaminhoBanco = inst.caminhoWindowsPrincipal();
    Cursor c;
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = "CadSenhas";
    ASSERT_TRUE(c.Refresh());
    // Created after the successful Refresh(), so the lack of space meets the insert and not the
    // opening of the table.
    teste::DiscoCheio cheio;
    ASSERT_TRUE(c.AddNew());
    ASSERT_TRUE(c.define("usuario", "SEGREDO_DIGITADO"));
    // AddNew() and define() still succeed on the full disk; the failure appears when Update()
    // writes the record.
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.erro().descricao, QString::fromUtf8("Não há espaço livre no disco"));
    EXPECT_FALSE(c.erro().descricao.contains("full"));
    (void)c.CancelUpdate();
    // Shows that the log was written and can be read, which gives the next check its meaning.
    EXPECT_TRUE(log().contains("full")) << log().toStdString();
    EXPECT_FALSE(log().contains("SEGREDO_DIGITADO"));
}

} // namespace
