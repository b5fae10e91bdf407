#pragma once
// The widgets' application of a benchmark program with no main() of its own: whichever case
// needs a window first makes it, on the offscreen platform unless told otherwise, and the
// cases of every file of the program share it (Qt allows one).
#include <QApplication>

namespace bancada {

inline void garanteAplicacao()
{
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "bancada";
    static char* argv[] = {nome, nullptr};
    new QApplication(argc, argv);
}

} // namespace bancada
