#include "Ferramenta.h"
#include "platform/Estilo.h"
#include "platform/Mensagens.h"
#include "platform/Traducoes.h"

#include <QApplication>
#include <QLocale>
#include <csignal>
#include <memory>

namespace ferramenta {

int executa(int argc, char** argv, const char* nome, const std::function<int()>& trabalho)
{
    // A file-size limit makes a write fail, reported, instead of killing the tool half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // Started from a terminal without a desktop, the tool still runs and says its outcome there.
    const bool semTela = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                         && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    std::unique_ptr<QCoreApplication> app;
    if (semTela) app = std::make_unique<QCoreApplication>(argc, argv);
    else app = std::make_unique<QApplication>(argc, argv);
    app->setApplicationName(QString::fromLatin1(nome));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    msg::defineTituloAplicacao(QStringLiteral("Talvo-Plus"));
    if (!semTela) {
        estilo::instala();
        traducoes::instala();
    }
    msg::respostasDoAmbiente();
    return trabalho();
}

} // namespace ferramenta
