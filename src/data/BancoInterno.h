#pragma once
// What Banco and Cursor share inside the data library (not for windows).
#include "platform/Dinheiro.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;
struct Erro;

namespace banco::interno {
// The connection name of a mapped file path (one connection per file).
QString nomeConexao(const QString& caminhoLinux);
// The connection a file is reached through and the schema its tables are in there
// ("local" for the local file attached to the main connection, otherwise "main").
struct Conexao {
    QString nome;
    QString esquema;
    bool localSozinho = false;   // the local file on its own connection (the main one not open yet)
};
bool conecta(const QString& caminho, Conexao* c, Erro* erro);
// What sem_caixa() answers for a text, for code that groups raw column bytes as SQL would.
QByteArray semCaixa(const char* texto, int bytes);
// The engine handle of an open connection (nullptr when not open).
sqlite3* handle(const QString& nomeConexao);
// Called before a connection closes, so prepared statements are finalized first.
using AoFechar = std::function<void(const QString& nomeConexao)>;
int registraAoFechar(AoFechar f);
void removeAoFechar(int id);
// The text rules every connection of ours is given (a connection opened by hand needs them too).
void regrasDeTexto(sqlite3* h);
// "file:<canonical path>?mode=ro|rw": the engine then opens an existing file only.
QString uri(const QString& arquivoLinux, const char* modo);
// A connection of its own on a file, apart from the program's (the quick look, the
// maintenance): never creates it, given our text rules and a wait of 'esperaMs' for a lock.
// Returns the engine's result code; the handle (closed with the object) may be set on failure too.
struct Direta {
    sqlite3* h = nullptr;
    Direta() = default;
    Direta(const Direta&) = delete;
    Direta& operator=(const Direta&) = delete;
    ~Direta();
};
int abreDireta(const QString& arquivoLinux, bool escrita, int esperaMs, Direta* d);
// Begins a transaction holding the write lock of that schema's file only (waiting for another
// workstation's lock as every write does); on failure nothing is left open.
Erro comecaEscrita(sqlite3* h, const QString& esquema);
// A prepared statement, finalized when it goes.
struct Comando {
    sqlite3_stmt* st = nullptr;
    Comando() = default;
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    ~Comando();
};
// The connection's last engine error, in our numbers.
Erro erroDoMotor(sqlite3* h);
// A column of the row a statement stands on, read as money by the one reader of stored money
// (whole units, a real, or text); Vazio for NULL, NaoNumero for a blob.
dinheiro::Lido moedaDaColuna(sqlite3_stmt* st, int coluna);
}

struct Erro;
namespace banco {
// Maps an engine result code (extended) and its message to our numbers.
Erro traduzSqlite(int codigo, const QString& mensagem);
// Gives the installation's tables of that schema of the connection a row identity that is
// never reused (esquema::ColunaIdentidade, or AUTOINCREMENT on a key of their own), rebuilding
// older files' tables in one transaction. A file already done costs one look at its schema.
bool garanteIdentidade(sqlite3* h, const QString& esquema, Erro* erro = nullptr);
}
