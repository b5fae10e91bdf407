#pragma once
// The two databases of an installation (SQLite files still named .mdb).
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Error numbers the windows act on, as the old engine numbered them.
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
// Opens (or reuses) the connection to the file named by a Windows or Linux path.
// Fails with ErroArquivoInexistente when the file does not exist: never creates it.
bool abre(const QString& caminho, QSqlDatabase* db, Erro* erro = nullptr);
// Runs one statement with bound values; returns false with the engine error mapped.
bool executa(const QString& caminho, const QString& sql, const QVariantList& valores = {}, Erro* erro = nullptr);
bool executa(QSqlDatabase& db, const QString& sql, const QVariantList& valores = {}, Erro* erro = nullptr);
// A consistent snapshot of a live database into a new file (VACUUM INTO), with its indexes
// ordered by the same text rules as every connection of ours. The target must not exist.
bool copiaConsistente(const QString& origem, const QString& destino, Erro* erro = nullptr);
// Closes every connection to that file (before replacing or compacting it).
void fecha(const QString& caminho);
void fechaTodos();
// Maps a QSqlError/SQLite message to our numbers.
Erro traduz(const class QSqlError& e);
// A value in the form the files keep: QDate "YYYY-MM-DD", QTime "HH:MM:SS",
// QDateTime "YYYY-MM-DD HH:MM:SS", bool 0/1, a Currency (QVariant::fromValue) as its double.
QVariant paraBanco(const QVariant& v);
// Text criteria ignore case for every letter (accented ones too): the files' NOCASE, LIKE,
// upper() and lower() are replaced on each connection; sem_caixa(x) is upper(x).

// The local database path of every workstation.
inline const char* CaminhoLocal = "C:\\Talvo-Plus\\BaseLocal.mdb";
}
