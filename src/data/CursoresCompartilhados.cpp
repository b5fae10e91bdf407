/*
 * Keeps a registry of the living shared cursors, sets each one up on first use and resets it in
 * place on release, so liberaTodos can reach them.
 */
#include "CursoresCompartilhados.h"

#include <algorithm>
#include <vector>

namespace compartilhados {
namespace {
std::vector<Compartilhado*>& todos()
{
    // Built inside the first Compartilhado constructor, so it outlives static owners, whose
    // destructors still erase themselves from it.
    static std::vector<Compartilhado*> t;
    return t;
}
} // namespace

Compartilhado::Compartilhado(QString nome, Preparo preparo) : nome_(std::move(nome)), preparo_(std::move(preparo))
{
    todos().push_back(this);
}

Compartilhado::~Compartilhado()
{
    auto& t = todos();
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

Cursor& Compartilhado::cursor()
{
    if (emUso_) return cursor_;
    emUso_ = true;
    // The views hear of the set once, as the set-up leaves it (read, then positioned).
    const Cursor::AvisoAdiado umAviso(cursor_);
    if (preparo_) preparo_(cursor_);
    else qWarning("cursor compartilhado sem preparo: %s", qPrintable(nome_));
    return cursor_;
}

void Compartilhado::libera()
{
    // Cleared before the reset: reinicia notifies the views, and one calling cursor() then must
    // trigger a new set-up.
    emUso_ = false;
    cursor_.reinicia();
}

void liberaTodos()
{
    for (Compartilhado* c : todos()) c->libera();
}
}
