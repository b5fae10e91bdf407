#pragma once
// The second workstation of the tests: the helper program talvo-teste-banco (tests/data/processo)
// in one of its modes, holding locks, taking sale numbers or dying in the middle of a write.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace teste {
QString programaOutraEstacao();
// A helper program of the tests' bin folder ("talvo-teste-mesa").
QString programaDeTeste(const QString& nome);
// Starts it with these arguments (mode, root, …); false, with the test failed, when it did not start.
bool iniciaOutraEstacao(QProcess& p, const QStringList& argumentos);
// The same with another helper program.
bool iniciaOutraEstacao(QProcess& p, const QString& programa, const QStringList& argumentos);
// Waits up to 30 s for its "pronto"; false, with the test failed, when it ended or never said it.
bool aguardaPronto(QProcess& p);
// Both: started and ready.
bool outraEstacaoPronta(QProcess& p, const QStringList& argumentos);
bool outraEstacaoPronta(QProcess& p, const QString& programa, const QStringList& argumentos);
}
