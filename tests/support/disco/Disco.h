#pragma once
// A pass-through SQLite VFS, made the default, that sees every change SQLite makes to a file (a
// write, a truncation, a sync, a deletion) and may make any one of them fail or the process die
// there. Window-free and Qt-free: the test programs and their helper processes share it (our
// data layer and QtSql use the same system libsqlite3). Connections opened before it was
// installed are not watched.
#include <functional>

namespace teste::disco {

enum class Operacao { Escrita, Truncamento, Sincronia, Remocao };

enum class Efeito {
    Segue,         // done as asked
    Falha,         // not done; the engine gets the operation's I/O error
    Cheio,         // not done; the engine gets a full disk (SQLITE_FULL)
    FeitaEFalha,   // done, then an I/O error (a deletion whose folder sync fails, a write the disk took)
};

// Answers what happens to each change: n counts them from 1 since the answer was set; 'arquivo'
// is the file's path as SQLite named it.
using Resposta = std::function<Efeito(int n, Operacao op, const char* arquivo)>;

// Makes the watching VFS the default (safe to repeat).
void instala();
// From now on (empty: every change goes through, still counted).
void responde(Resposta r);
// Changes seen since the last responde().
int contadas();

const char* nome(Operacao op);

} // namespace teste::disco
