#pragma once
// The quick look at a database file before the program relies on it: the file, its SQLite
// header, the tables that make it a database of this system, and a lock held elsewhere.
// Never a full integrity check (the main file is shared); a file without a sound SQLite header
// is never opened by the engine, and one without this system's tables never for writing (save to
// undo a transaction another workstation left half-way, as any reader of the file must).
#include <QString>
#include <QStringList>

namespace banco {

enum class Situacao { Pronta, NaoEncontrada, Estranha, Danificada, SemPermissao, Bloqueada };

struct Verificacao {
    Situacao situacao = Situacao::Pronta;
    QString motivo;    // Portuguese, for the user ("o arquivo não foi encontrado")
    QString detalhe;   // the engine's or the system's own words, for the log
    explicit operator bool() const { return situacao == Situacao::Pronta; }
};

// caminho: Windows or Linux path. tabelas: those a file of this system has (any case).
// esperaMs: how long a lock held by another program is waited for.
Verificacao verifica(const QString& caminho, const QStringList& tabelas, int esperaMs = 1500);

}
