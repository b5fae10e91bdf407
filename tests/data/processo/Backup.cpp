// A backup made by a process of its own, for the tests that kill it or limit its file size:
//   talvo-teste-backup <raiz> <arquivo.zip>
// Backs up the installation's main database into the archive (Linux path) and prints
// "pronto" when done. Exit 0 on success, 2 on a bad call, 3 when the backup reported a failure
// (the reason on stderr). Links no window library, as the maintenance tools.
#include "data/Backup.h"
#include "data/Banco.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) return 2;
    caminhos::defineRaiz(a[1]);
    QString erro;
    if (!backup::geraBackup(a[2], QString::fromLatin1(banco::CaminhoPrincipal), {}, &erro)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(erro));
        return 3;
    }
    std::puts("pronto");
    return 0;
}
