#include "Registro.h"
#include "shell/Module1.h"
#include "platform/Encerrar.h"
#include "platform/Estilo.h"
#include "platform/Mensagens.h"
#include "platform/Traducoes.h"

#include <QApplication>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // A file-size limit makes a write fail (EFBIG), reported where it happens, instead of
    // killing the program in the middle of a sale or a backup.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    app.setApplicationName("Talvo-Plus");
    app.setApplicationVersion("6.0.0");
    // Brazilian rules whatever the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    msg::defineTituloAplicacao("Talvo-Plus");
    estilo::instala();
    traducoes::instala();
    // Windows end the program themselves; the last window closing does not.
    app.setQuitOnLastWindowClosed(false);
    registro::registraSubsistemas();
    // Every way out (the windows end the program themselves) lets go of the databases first.
    encerrar::defineManipulador([](int codigo) {
        modulo1::fimDoPrograma();
        std::fflush(nullptr);
        std::exit(codigo);
    });
    msg::respostasDoAmbiente();
    const int codigo = modulo1::Main();
    const int fim = codigo != 0 ? codigo : app.exec();
    modulo1::fimDoPrograma();
    return fim;
}
