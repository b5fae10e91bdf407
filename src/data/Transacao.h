#pragma once
// A write transaction for the length of a scope:
//
//     banco::Transacao t(g::CaminhoBanco);
//     … writes through cursors or banco::executa on the same file …
//     if (!t.confirma()) … nothing of it was stored …
//
// The first scope on a connection takes the write lock of its own file at once (waiting for
// another workstation's lock as every write does); a scope inside it is a savepoint. A scope that
// ends without confirming undoes its writes, and then the outer scope cannot confirm either: it is
// all or nothing. A transaction writes one file: one that wrote both the main file and the local
// file attached to it is refused at the commit and undone, since the two-file commit is not atomic
// for a workstation that recovers the shared file without reaching this one's local journal.
// Never held across a message box, a modal window or a wait (checked).
#include "Banco.h"
#include <QString>

namespace banco {

class Transacao {
public:
    explicit Transacao(const QString& caminho);
    ~Transacao();                 // undoes what was not confirmed
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool ativa() const;           // begun and not yet ended
    bool confirma();              // false (and everything undone) when it could not be stored
    void desfaz();
    Erro erro() const;            // why it did not begin or confirm

private:
    QString conexao_;
    int pilha_ = 0;               // the connection's transaction this scope belongs to
    int nivel_ = 0;               // 1 for the outermost scope
    bool ativa_ = false;
    Erro erro_;
    void termina(bool confirmar);
};

// Some connection of ours is inside a transaction.
bool emTransacao();
}
