/*
 * Turns SQLite result codes and Qt file errors into Portuguese text for the user, and appends the
 * original words to a log file. Both translators try the most specific cause first, then a broader
 * category, then a fallback. They return text only and log nothing themselves, so a caller that
 * wants the original words kept must also call registra.
 */
#include "ErroTexto.h"
#include "platform/Caminhos.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <sqlite3.h>

namespace erros {

QString textoSqlite(int codigo, const QString& mensagem)
{
    switch (codigo) {   // extended codes first: they say more
    // Both codes must be caught before the mask below: reduced to their low byte they would read
    // as SQLITE_IOERR, a disk error, and SQLITE_READONLY, a missing permission.
    case SQLITE_IOERR_NOMEM: return QString::fromUtf8("Memória insuficiente");
    case SQLITE_READONLY_DBMOVED: return QString::fromUtf8("O arquivo do banco de dados foi movido ou substituído");
    default: break;
    }
    // The low byte of an extended code is its primary code, so SQLITE_BUSY_SNAPSHOT (517) gives
    // 517 & 0xFF = 5, SQLITE_BUSY, and shares its text.
    switch (codigo & 0xFF) {
    case SQLITE_BUSY: return QString::fromUtf8("O banco de dados está em uso por outra estação ou programa");
    case SQLITE_LOCKED: return QString::fromUtf8("A tabela está em uso por outra operação");
    case SQLITE_NOMEM: return QString::fromUtf8("Memória insuficiente");
    case SQLITE_READONLY: return QString::fromUtf8("O banco de dados só pode ser lido: não há permissão para gravar");
    case SQLITE_IOERR: return QString::fromUtf8("Erro de leitura ou gravação no disco");
    case SQLITE_CORRUPT: return QString::fromUtf8("O arquivo do banco de dados está danificado");
    case SQLITE_FULL: return QString::fromUtf8("Não há espaço livre no disco");
    case SQLITE_CANTOPEN: return QString::fromUtf8("O arquivo do banco de dados não pôde ser aberto");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QString::fromUtf8("Sem permissão de acesso ao banco de dados");
    case SQLITE_NOTADB: return QString::fromUtf8("O arquivo não é um banco de dados deste sistema");
    case SQLITE_CONSTRAINT:
        // Tests the unmasked code, since the primary one cannot tell a duplicate key from other
        // constraints. A NOT NULL failure, or a bare SQLITE_CONSTRAINT, leaves the switch and
        // keeps the engine's message.
        if (codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY)
            return QString::fromUtf8("Já existe um registro com essa chave");
        break;
    case SQLITE_TOOBIG: return QString::fromUtf8("O dado é grande demais");
    case SQLITE_MISMATCH: return QString::fromUtf8("O valor não cabe no tipo do campo");
    default: break;
    }
    // The rest name a table or a column of the program's own statements: kept as they are.
    return mensagem.isEmpty() ? QString::fromUtf8("Erro no banco de dados") : mensagem;
}

QString textoArquivo(QFileDevice::FileError erro, const QString& original)
{
    // Qt's file errors carry the system's English words; those name the cause best.
    static const struct { const char* ingles; int numero; } conhecidos[] = {
        {"No space left on device", ENOSPC}, {"Permission denied", EACCES}, {"Operation not permitted", EPERM},
        {"No such file or directory", ENOENT}, {"File exists", EEXIST}, {"Is a directory", EISDIR},
        {"Read-only file system", EROFS}, {"Input/output error", EIO}, {"Disk quota exceeded", EDQUOT},
    };
    // Runs before the switch because one Qt category covers many causes: a WriteError whose text
    // holds "No space left on device" is reported through ENOSPC, not as a general write failure.
    for (const auto& c : conhecidos)
        if (original.contains(QLatin1String(c.ingles), Qt::CaseInsensitive)) return textoSistema(c.numero);
    switch (erro) {
    // An empty result means no error, provided the original text matched none of the known phrases
    // above.
    case QFileDevice::NoError: return QString();
    case QFileDevice::ReadError: return QString::fromUtf8("Erro ao ler o arquivo");
    case QFileDevice::WriteError: return QString::fromUtf8("Erro ao gravar o arquivo");
    case QFileDevice::OpenError: return QString::fromUtf8("O arquivo não pôde ser aberto");
    case QFileDevice::PermissionsError: return QString::fromUtf8("Permissão negada");
    case QFileDevice::ResourceError: return QString::fromUtf8("Falta de recursos (espaço em disco ou memória)");
    case QFileDevice::RemoveError: return QString::fromUtf8("O arquivo não pôde ser apagado");
    case QFileDevice::RenameError: return QString::fromUtf8("O arquivo não pôde ser renomeado");
    case QFileDevice::CopyError: return QString::fromUtf8("O arquivo não pôde ser copiado");
    case QFileDevice::ResizeError: return QString::fromUtf8("O tamanho do arquivo não pôde ser mudado");
    default: return QString::fromUtf8("Erro no arquivo");
    }
}

QString arquivoLog() { return caminhos::raiz() + QStringLiteral("/talvo.log"); }

void registra(const QString& onde, const QString& original)
{
    if (original.isEmpty()) return;
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(arquivoLog());
    // Created owner-only from the start; a log that cannot be written is no reason to stop.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, soDono)) return;
    // The permissions passed to open apply only when it creates the file, so a log that already
    // exists is restricted here.
    if (f.permissions() != soDono) f.setPermissions(soDono);
    QString linha = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + onde + QStringLiteral(": ") + original;
    // Keeps one event on one line: a message "a\nb" is logged as "a b", and the only line break is
    // the one added at the write.
    linha.replace(u'\n', u' ');
    f.write(linha.toUtf8() + '\n');
}

} // namespace erros
