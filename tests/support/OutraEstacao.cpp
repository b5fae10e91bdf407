/*
 * Starts a helper program as a second process and waits until it reports on its standard output
 * that it is ready. The shorter overloads fill in the default program and pass on to the longer
 * ones. Starting comes before waiting, and a failed start skips the wait.
 */
#include "OutraEstacao.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace teste {

QString programaOutraEstacao() { return programaDeTeste(QStringLiteral("talvo-teste-banco")); }

QString programaDeTeste(const QString& nome) { return QStringLiteral(TALVO_BIN_DIR "/") + nome; }

bool iniciaOutraEstacao(QProcess& p, const QStringList& argumentos) { return iniciaOutraEstacao(p, programaOutraEstacao(), argumentos); }

bool iniciaOutraEstacao(QProcess& p, const QString& programa, const QStringList& argumentos)
{
    p.setProgram(programa);
    p.setArguments(argumentos);
    p.start();
    if (p.waitForStarted()) return true;
    ADD_FAILURE() << "outra estação não iniciou: " << p.errorString().toStdString();
    return false;
}

bool aguardaPronto(QProcess& p)
{
    QElapsedTimer t;
    t.start();
    QByteArray lido;
    // Output piles up in lido, so a "pronto" split over two reads is still found. The state is
    // checked after the text, so a process that says it and ends at once counts as ready. What is
    // read here is gone for the caller.
    while (t.elapsed() < 30000) {
        if (p.waitForReadyRead(100)) lido += p.readAllStandardOutput();
        if (lido.contains("pronto")) return true;
        if (p.state() == QProcess::NotRunning) break;
    }
    ADD_FAILURE() << "processo não ficou pronto: " << p.readAllStandardError().toStdString();
    return false;
}

bool outraEstacaoPronta(QProcess& p, const QStringList& argumentos)
{
    return outraEstacaoPronta(p, programaOutraEstacao(), argumentos);
}

bool outraEstacaoPronta(QProcess& p, const QString& programa, const QStringList& argumentos)
{
    return iniciaOutraEstacao(p, programa, argumentos) && aguardaPronto(p);
}

} // namespace teste
