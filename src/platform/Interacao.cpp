/*
 * Keeps one process-wide table of checks and runs them in the order they were registered. Each
 * non-empty answer goes to the installed failure function, or else to the log and a debug
 * assertion.
 */
#include "Interacao.h"

#include <QtGlobal>
#include <map>

namespace interacao {
namespace {
std::map<int, Verificacao>& verificacoes()
{
    static std::map<int, Verificacao> v;
    return v;
}

AoFalhar& aoFalhar()
{
    static AoFalhar f;
    return f;
}
} // namespace

void antesDeEsperar(const char* onde)
{
    // Copy: a check may remove itself.
    const auto copia = verificacoes();
    for (const auto& [id, v] : copia) {
        const QString motivo = v ? v() : QString();
        if (motivo.isEmpty()) continue;
        if (aoFalhar()) {
            aoFalhar()(onde, motivo);
            continue;
        }
        qCritical("%s: %s", onde, qUtf8Printable(motivo));
        Q_ASSERT_X(false, onde, qUtf8Printable(motivo));
    }
}

int registra(Verificacao v)
{
    // Ids start at 1 and are not reused, so removing an old id twice cannot drop a newer check.
    static int proximo = 0;
    verificacoes()[++proximo] = std::move(v);
    return proximo;
}

void remove(int id) { verificacoes().erase(id); }

void defineAoFalhar(AoFalhar f) { aoFalhar() = std::move(f); }
} // namespace interacao
