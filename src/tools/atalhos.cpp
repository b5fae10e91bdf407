// Atalhos: puts the launcher of talvo-plus (the program beside this tool) on the user's desktop,
// for the installation TALVO_ROOT names when it is set. A failure is said on stderr.
#include "platform/Atalho.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString erro;
    const QString programa = caminhos::pastaPrograma() + QStringLiteral("/talvo-plus");
    const QStringList comando = atalho::comando(programa, qEnvironmentVariable("TALVO_ROOT"), &erro);
    const QString pasta = atalho::pastaDaAreaDeTrabalho();
    if (comando.isEmpty() || !atalho::grava(pasta, comando, &erro)) {
        std::fprintf(stderr, "Não foi possível criar o atalho \"%s\": %s\n", atalho::Nome, qUtf8Printable(erro));
        return 1;
    }
    std::printf("Atalho criado: %s\n", qUtf8Printable(atalho::arquivo(pasta)));
    return 0;
}
