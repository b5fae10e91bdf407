#pragma once
// Waits that keep the windows alive: event passes with a short sleep between them.
#include <QEventLoop>

namespace espera {
// Pumps events until 'segundos' whole seconds of the clock (relogio) have passed,
// counting across midnight; each wait keeps its own start. segundos <= 0 returns at once.
void segundos(int segundos, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
}
