#pragma once
// The two databases of an installation (SQLite files still named .mdb).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

// Error numbers the windows act on, as the old engine numbered them.
class QSqlDatabase;
class QSqlError;

enum ErroBanco : int {
    SemErro = 0,
    ErroChaveDuplicada = 3022,
    ErroTabelaInexistente = 3078,
    ErroSemEdicaoPendente = 3020,   // Update/CancelUpdate with nothing pending
    ErroEdicaoPendente = 3426,      // move/refresh/edit while an AddNew or Edit is pending
    ErroSemRegistroAtual = 3021,    // EOF/BOF: no current record
    ErroArquivoInexistente = 3024,  // database file not found
    ErroCampoInexistente = 3265,
    ErroSintaxe = 3075,
    ErroSomenteLeitura = 3027,      // AddNew/Edit/Delete on a read-only query
    ErroRegistroExcluido = 3167,    // the record was deleted (by another workstation)
    ErroBloqueado = 3260,           // another workstation holds the file locked past the wait
    ErroConversao = 3421,           // a value that does not fit the column's type
    ErroGenerico = 3000,
};

struct Erro {
    int numero = SemErro;
    QString descricao;
    explicit operator bool() const { return numero != SemErro; }
};

namespace banco {
// The databases of every workstation, as the installer writes them: the main one is what
// ConfBase.ini names on a new installation (and always the home of Temas); the local one is fixed.
inline constexpr const char* CaminhoPrincipal = "C:\\Talvo-Plus\\Base de dados.mdb";
inline constexpr const char* CaminhoLocal = "C:\\Talvo-Plus\\BaseLocal.mdb";
// The settings file whose first line names the main database (CaminhoBanco).
inline constexpr const char* CaminhoConfBase = "C:\\Talvo-Plus\\ConfBase.ini";

// One connection per file. Once the main database (CaminhoBanco) opens, the local file is
// attached to it as schema "local" and reached only through it (a statement may read both);
// before that the local file may be opened alone. A transaction writes one of the two only
// (banco::Transacao). Writers wait for another workstation's lock (5 s).
//
// Opens (or reuses) the connection to the file named by a Windows or Linux path.
// Fails with ErroArquivoInexistente when the file does not exist: never creates it.
// For the local file once attached this is the main connection (its tables in schema "local").
bool abre(const QString& caminho, QSqlDatabase* db, Erro* erro = nullptr);
// Runs one statement with bound values; returns false with the engine error mapped.
// On the attached local file a CREATE names schema "local" by itself; other names resolve there.
bool executa(const QString& caminho, const QString& sql, const QVariantList& valores = {}, Erro* erro = nullptr);
bool executa(QSqlDatabase& db, const QString& sql, const QVariantList& valores = {}, Erro* erro = nullptr);
// Every row of a query with bound values, appended to 'linhas'; false with the error mapped.
bool linhas(const QString& caminho, const QString& sql, const QVariantList& valores, std::vector<QVariantList>* linhas,
            Erro* erro = nullptr);
// The first column of the first row (a null QVariant when there is none or it failed).
QVariant valor(const QString& caminho, const QString& sql, const QVariantList& valores = {}, Erro* erro = nullptr);
// The column names of a table of that file, in order (empty when it or the file is missing);
// the row identity (esquema::ColunaIdentidade) is no column of the record.
QStringList colunas(const QString& caminho, const QString& tabela, Erro* erro = nullptr);
// The schema a file's tables are in on its connection: "local" for the attached local file, else "main".
QString esquema(const QString& caminho);
// A table, column or schema name quoted for a statement ("a""b" for a"b): names are never bound.
QString aspas(const QString& nome);
// Whether two paths (Windows or Linux) name the same file.
bool mesmoArquivo(const QString& a, const QString& b);
// A consistent snapshot of a live database into a new file (VACUUM INTO), with its indexes
// ordered by the same text rules as every connection of ours. The target must not exist.
bool copiaConsistente(const QString& origem, const QString& destino, Erro* erro = nullptr);
// Closes every connection to that file (before replacing or compacting it).
void fecha(const QString& caminho);
void fechaTodos();
// The wait for another workstation's lock, in ms (5000); open connections take it at once.
void defineEsperaBloqueio(int ms);
int esperaBloqueio();
// Maps a QSqlError/SQLite message to our numbers.
Erro traduz(const QSqlError& e);
// A value in the form the files keep: QDate "YYYY-MM-DD", QTime "HH:MM:SS",
// QDateTime "YYYY-MM-DD HH:MM:SS", bool 0/1, a Currency (QVariant::fromValue) as its double.
QVariant paraBanco(const QVariant& v);
// Text criteria ignore case for every letter (accented ones too): the files' NOCASE, LIKE,
// upper() and lower() are replaced on each connection; sem_caixa(x) is upper(x).
}
