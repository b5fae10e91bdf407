/*
 * Gives the time from one replaceable clock: a source function wins over a fixed time, and the
 * system clock answers when neither is set.
 */
#include "Relogio.h"

namespace relogio {

namespace {
struct Estado {
    bool fixo = false;
    QDateTime hora;
    std::function<QDateTime()> fonte;
};
Estado& estado()
{
    static Estado e;
    return e;
}
} // namespace

QDateTime agora()
{
    Estado& e = estado();
    if (e.fonte) return e.fonte();
    if (e.fixo) return e.hora;
    return QDateTime::currentDateTime();
}

QDate hoje() { return agora().date(); }

QTime horaAtual()
{
    const QTime t = agora().time();
    // Drops the milliseconds: 10:15:30.750 reads as 10:15:30.
    return QTime(t.hour(), t.minute(), t.second());
}

void fixa(const QDateTime& t)
{
    Estado& e = estado();
    // agora() asks the source first, so one left in place would hide the fixed time.
    e.fonte = nullptr;
    e.fixo = true;
    e.hora = t;
}

void avanca(int segundos)
{
    // From whatever the clock reads now; the clock stays fixed afterwards.
    fixa(agora().addSecs(segundos));
}

void defineFonte(std::function<QDateTime()> fonte)
{
    Estado& e = estado();
    e.fixo = false;
    e.fonte = std::move(fonte);
}

void real()
{
    Estado& e = estado();
    e.fixo = false;
    e.fonte = nullptr;
}

} // namespace relogio
