/*
 * Judges a database file in stages and stops at the first one that fails: the path, the raw header
 * bytes, the tables read through a connection, and last a write lock taken and given back.
 * verifica runs the stages in that order, so SQLite is not asked to open a file whose header was
 * refused. The helpers keep no state between calls; each failure comes back as a Verificacao, with
 * SQLite's result codes translated by porCodigo.
 */
#include "Verificacao.h"
#include "BancoInterno.h"
#include "platform/Caminhos.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace banco {

namespace {

Verificacao com(Situacao s, const QString& motivo, const QString& detalhe = QString())
{
    return Verificacao{s, motivo, detalhe};
}

// Reads a big-endian number, as the SQLite header stores them: the bytes 10 00 (hex) at position
// 16 give 4096. The caller must have checked that pos + bytes lies inside b.
quint32 inteiro(const QByteArray& b, int pos, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(b[pos + i]);
    return v;
}

// The header alone: the first 100 bytes name the page size and, when current, the page count.
Verificacao cabecalho(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // Either sign is enough to blame permission: the error of the open itself or the file's
        // own attributes. Other open failures count as a damaged file.
        if (f.error() == QFileDevice::PermissionsError || !QFileInfo(arquivo).isReadable())
            return com(Situacao::SemPermissao, QString::fromUtf8("não há permissão para ler o arquivo"), f.errorString());
        return com(Situacao::Danificada, QString::fromUtf8("o arquivo não pôde ser lido"), f.errorString());
    }
    const qint64 tamanho = f.size();
    if (tamanho == 0)
        return com(Situacao::Estranha, QString::fromUtf8("o arquivo está vazio: não é um banco de dados deste sistema"));
    const QByteArray h = f.read(100);
    // The length is given because the signature's 16th byte is a zero, which a plain text literal
    // would not carry into the comparison.
    static const QByteArray assinatura("SQLite format 3\0", 16);
    if (!h.startsWith(assinatura))
        return com(Situacao::Estranha, QString::fromUtf8("o arquivo não é um banco de dados deste sistema"));
    // Also guards the reads below, which reach byte 95 of the header.
    if (h.size() < 100) return com(Situacao::Danificada, QString::fromUtf8("o arquivo está danificado (incompleto)"));
    quint32 pagina = inteiro(h, 16, 2);
    // 65536 does not fit in the two-byte field, so the format writes 1 for it.
    if (pagina == 1) pagina = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 1000 & 999 is
    // 992. A size of 0 is refused here too, which keeps the remainder below from dividing by zero.
    if (pagina < 512 || (pagina & (pagina - 1)) != 0)
        return com(Situacao::Danificada, QString::fromUtf8("o arquivo está danificado"));
    // A database is a whole number of pages: 10000 bytes with pages of 4096 leave 1808 over and
    // are refused.
    if (tamanho < pagina || tamanho % pagina != 0)
        return com(Situacao::Danificada, QString::fromUtf8("o arquivo está danificado (incompleto)"));
    // The page count is current only when the change counter matches the version it was written by.
    const quint32 paginas = inteiro(h, 28, 4);
    // Only a file shorter than its count is refused; a longer one passes. The product is made in
    // 64 bits because 2,000,000 pages of 4096 bytes already exceed 32.
    if (paginas != 0 && inteiro(h, 24, 4) == inteiro(h, 92, 4) && qint64(paginas) * pagina > tamanho)
        return com(Situacao::Danificada, QString::fromUtf8("o arquivo está danificado (incompleto)"));
    return {};
}

// Ask before any other call on the same handle, since SQLite keeps only the text of the latest
// one.
QString textoDe(sqlite3* h) { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(); }

// For failures only: SQLITE_OK would fall into the default and be reported as damage. The low byte
// holds the primary code, so an extended one such as 517 is treated as SQLITE_BUSY (5).
Verificacao porCodigo(int codigo, const QString& detalhe)
{
    switch (codigo & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return com(Situacao::Bloqueada, QString::fromUtf8("o arquivo está bloqueado por outro programa"), detalhe);
    case SQLITE_NOTADB:
        return com(Situacao::Estranha, QString::fromUtf8("o arquivo não é um banco de dados deste sistema"), detalhe);
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        return com(Situacao::SemPermissao, QString::fromUtf8("não há permissão para ler e gravar o arquivo"), detalhe);
    default:
        return com(Situacao::Danificada, QString::fromUtf8("o arquivo está danificado"), detalhe);
    }
}

// Steps through every row even without nomes, because reading the rows is what makes SQLite visit
// a table's pages. With nomes, it gathers the first column in lower case. A finished statement is
// returned as SQLITE_OK, so callers compare with one value.
int executa(sqlite3* h, const QString& sql, QStringList* nomes = nullptr)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    int rc = sqlite3_prepare_v2(h, s.constData(), int(s.size()), &st, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (nomes) *nomes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
    sqlite3_finalize(st);
    return rc == SQLITE_DONE || rc == SQLITE_OK ? SQLITE_OK : rc;
}

int abre(const QString& arquivo, const char* modo, int esperaMs, interno::Direta* c)
{
    return interno::abreDireta(arquivo, qstrcmp(modo, "rw") == 0, esperaMs, c);
}

} // namespace

Verificacao verifica(const QString& caminho, const QStringList& tabelas, int esperaMs)
{
    if (caminho.trimmed().isEmpty()) return com(Situacao::NaoEncontrada, QString::fromUtf8("nenhum arquivo foi indicado"));
    const QString arquivo = caminhos::local(caminho);
    const QFileInfo fi(arquivo);
    if (!fi.exists()) return com(Situacao::NaoEncontrada, QString::fromUtf8("o arquivo não foi encontrado"));
    if (fi.isDir()) return com(Situacao::Estranha, QString::fromUtf8("é uma pasta, não um banco de dados deste sistema"));
    if (!fi.isFile())
        return com(Situacao::Estranha, QString::fromUtf8("não é um arquivo comum, nem um banco de dados deste sistema"));
    if (Verificacao v = cabecalho(arquivo); !v) return v;

    // Read-only first: a file that is not ours is never opened for writing.
    const auto tabelasDe = [&](const char* modo, int* codigo) -> Verificacao {
        // Each attempt has a connection of its own, so the "rw" retry does not inherit the failed
        // read-only one. A missing table leaves *codigo at SQLITE_OK and therefore never causes
        // that retry.
        interno::Direta c;
        *codigo = abre(arquivo, modo, esperaMs, &c);
        if (*codigo != SQLITE_OK) return porCodigo(*codigo, textoDe(c.h));
        QStringList nomes;
        *codigo = executa(c.h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &nomes);
        if (*codigo != SQLITE_OK) return porCodigo(*codigo, textoDe(c.h));
        for (const QString& t : tabelas)
            if (!nomes.contains(t.toLower()))
                return com(Situacao::Estranha,
                           QString::fromUtf8("o arquivo não é um banco de dados deste sistema (falta a tabela %1)").arg(t));
        // The pages of the tables the login and the start read: small, so quick to walk.
        for (const QString& t : tabelas) {
            QString nome = t;
            // A quote inside a quoted SQL name is written twice: a"b becomes "a""b".
            nome.replace(u'"', QStringLiteral("\"\""));
            *codigo = executa(c.h, QStringLiteral("SELECT * FROM \"%1\"").arg(nome));
            if (*codigo != SQLITE_OK) return porCodigo(*codigo, textoDe(c.h));
        }
        return {};
    };
    int codigo = SQLITE_OK;
    Verificacao v = tabelasDe("ro", &codigo);
    // A transaction another workstation left half-way (a hot journal) is undone only by a writer:
    // the header already showed an SQLite file, so it may be opened for that.
    if (!v && (codigo & 0xFF) == SQLITE_READONLY) v = tabelasDe("rw", &codigo);
    if (!v) return v;
    // Ours and sound: is another program holding it locked for writing?
    interno::Direta c;
    if (const int rc = abre(arquivo, "rw", esperaMs, &c); rc != SQLITE_OK) return porCodigo(rc, textoDe(c.h));
    // BEGIN IMMEDIATE asks for the write lock at once; a plain BEGIN would put it off until the
    // first write and reveal nothing. The ROLLBACK below releases it with nothing changed.
    if (const int rc = executa(c.h, QStringLiteral("BEGIN IMMEDIATE")); rc != SQLITE_OK) return porCodigo(rc, textoDe(c.h));
    (void)executa(c.h, QStringLiteral("ROLLBACK"));
    return {};
}

} // namespace banco
