#include "Registro.h"
#include "shell/Module1.h"
#include "platform/Estilo.h"
#include "platform/Mensagens.h"
#include "platform/Traducoes.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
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
    const int codigo = modulo1::Main();
    if (codigo != 0) return codigo;
    return app.exec();
}
