#pragma once
// The clock every window reads; tests set it.
#include <QDateTime>
#include <functional>

namespace relogio {
QDateTime agora();
QDate hoje();
QTime horaAtual();   // whole seconds
// Tests: fixed time (advances only when told), or a function.
void fixa(const QDateTime& t);
void avanca(int segundos);
void defineFonte(std::function<QDateTime()> fonte);
void real();          // back to the system clock
}
