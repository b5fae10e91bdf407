#pragma once
// A QApplication on the offscreen platform for the tests that need windows or events.
#include "support/Harness.h"
#include <QApplication>

namespace apoio {
inline void garanteApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "test_platform";
    static char* argv[] = {nome, nullptr};
    new teste::Aplicacao(argc, argv);   // events delivered as in every other test
}
} // namespace apoio
