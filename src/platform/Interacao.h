#pragma once
// Checks run before the program waits on the user or on events (a message box, an input box,
// a modal window, a timed wait): what must never be held across them, such as an open
// database transaction, registers a check here. Core only: no widgets.
#include <QString>
#include <functional>

namespace interacao {
// Runs every check; 'onde' names the wait ("MsgBox", "modal::mostra", …).
void antesDeEsperar(const char* onde);

// A check answers what is wrong, empty when nothing is.
using Verificacao = std::function<QString()>;
int registra(Verificacao v);
void remove(int id);

// What a failed check does: by default a debug build stops at an assertion and a release
// build logs it. Tests observe it here; an empty function restores the default.
using AoFalhar = std::function<void(const char* onde, const QString& motivo)>;
void defineAoFalhar(AoFalhar f);
}
