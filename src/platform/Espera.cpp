#include "Espera.h"
#include "Interacao.h"
#include "Relogio.h"

#include <QCoreApplication>
#include <QThread>

namespace espera {

void segundos(int segundos, QEventLoop::ProcessEventsFlags flags)
{
    if (segundos <= 0)
        return;
    interacao::antesDeEsperar("espera::segundos");
    // This wait's own start: a wait begun from an event handled here measures from its
    // own start and leaves ours alone.
    int inicio = relogio::horaAtual().msecsSinceStartOfDay() / 1000;
    for (;;) {
        const int atual = relogio::horaAtual().msecsSinceStartOfDay() / 1000;
        int passados = atual - inicio;
        if (passados < 0) {
            // Midnight has passed.
            inicio -= 86400;
            passados += 86400;
        }
        if (passados >= segundos)
            return;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(flags);
        QThread::msleep(10);
    }
}

} // namespace espera
