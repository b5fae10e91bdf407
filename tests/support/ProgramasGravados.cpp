/*
 * Installs a handler that records each attempt and answers whether it worked; it captures this
 * object, so the destructor takes it out.
 */
#include "ProgramasGravados.h"

#include "platform/Programas.h"

namespace teste {

ProgramasGravados::ProgramasGravados()
{
    programas::defineManipulador([this](const QString& alvo, const QStringList& args) {
        tentativas_.push_back({alvo, args});
        return !todasFalham_ && !falham_.contains(alvo);
    });
}

ProgramasGravados::~ProgramasGravados() { programas::defineManipulador(nullptr); }

void ProgramasGravados::falham(const QStringList& alvos)
{
    // An empty list means every target, and nothing here turns that off again.
    if (alvos.isEmpty()) todasFalham_ = true;
    falham_ << alvos;
}

QStringList ProgramasGravados::alvos() const
{
    QStringList r;
    for (const Tentativa& t : tentativas_) r << t.alvo;
    return r;
}

} // namespace teste
