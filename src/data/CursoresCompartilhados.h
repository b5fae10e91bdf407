#pragma once
// Cursors that windows share as data holders ("frmCadProd.dtaCadProdutos"): set up lazily
// exactly as the owning window's load would set them up, released when that window unloads.
// Each owner declares its cursor as a function-local static and exposes it through a typed
// accessor in its header, e.g.
//     namespace frmOpCaixa { compartilhados::Compartilhado& dtaOpCaixa(); }
// A released cursor is the same object reset in place: a reference held across a release stays
// valid and reads the fresh set once the next use sets it up again. Its views follow it through
// the cursor's own notices (Cursor::aoMudarConjunto): a Refresh anywhere, a release, a set-up.
#include "Cursor.h"
#include <QString>
#include <functional>

namespace compartilhados {
using Preparo = std::function<void(Cursor&)>; // sets DatabaseName/RecordSource, refreshes, positions

class Compartilhado {
public:
    // nome is for messages ("frmOpCaixa.dtaOpCaixa"); preparo is what the owner's load does.
    Compartilhado(QString nome, Preparo preparo);
    ~Compartilhado();
    Compartilhado(const Compartilhado&) = delete;
    Compartilhado& operator=(const Compartilhado&) = delete;

    // The cursor, set up by the owner's preparo at the first use after start or a release.
    // In use before the set-up runs, so a set-up that refers to itself finds it.
    Cursor& cursor();
    Cursor& operator()() { return cursor(); }
    // The object itself, never set up by this call (to keep a reference across releases).
    Cursor& semPreparo() { return cursor_; }
    bool emUso() const { return emUso_; }   // set up and not released
    // The owner window unloaded: a pending edit is dropped and the cursor reset in place.
    void libera();
    const QString& nome() const { return nome_; }
    void definePreparo(Preparo p) { preparo_ = std::move(p); }

private:
    QString nome_;
    Preparo preparo_;
    Cursor cursor_;
    bool emUso_ = false;
};

void liberaTodos();   // every shared cursor released (a fresh start, tests)
}
