#include "CursoresCompartilhados.h"

#include <QtGlobal>
#include <map>
#include <memory>

namespace compartilhados {
namespace {
// Window names are case-insensitive, as the system spells them several ways.
QString chave(const QString& nome) { return nome.toLower(); }

std::map<QString, Fabrica>& fabricas()
{
    static std::map<QString, Fabrica> f;
    return f;
}
std::map<QString, std::unique_ptr<Cursor>>& vivos()
{
    static std::map<QString, std::unique_ptr<Cursor>> v;
    return v;
}
} // namespace

void registra(const QString& nome, Fabrica f) { fabricas()[chave(nome)] = std::move(f); }

Cursor& cursor(const QString& nome)
{
    const QString k = chave(nome);
    auto it = vivos().find(k);
    if (it != vivos().end()) return *it->second;
    // In the registry before the set-up runs, so a set-up that refers to itself finds it.
    Cursor& c = *vivos().emplace(k, std::make_unique<Cursor>()).first->second;
    const auto f = fabricas().find(k);
    if (f == fabricas().end())
        qWarning("cursor compartilhado sem fabrica: %s", qPrintable(nome));
    else if (f->second)
        f->second(c);
    return c;
}

bool existe(const QString& nome) { return vivos().count(chave(nome)) != 0; }

void libera(const QString& nome) { vivos().erase(chave(nome)); }

void liberaTodos() { vivos().clear(); }
}
