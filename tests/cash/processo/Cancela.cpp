// A workstation that cancels every sale of the cash journal, one after the other, on the
// installation at <raiz>, so that the tests can kill it in the middle of a cancel:
//   talvo-teste-caixa <raiz>
// Says "pronto" before the first cancel. Exit 0 when every sale is cancelled, 2 on a bad call,
// 3 when a cancel was refused (the reason on stderr).
#include "shop/Cancelamento.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) return 2;
    caminhos::defineRaiz(a[1]);
    g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    for (;;) {
        const QVariant id = banco::valor(g::CaminhoBanco, QStringLiteral("SELECT min(rowid) FROM MovCaixa"));
        if (id.isNull()) return 0;
        const cancelamento::Resultado r = cancelamento::cancelaMovimento(id.toLongLong());
        if (!r.cancelado) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(r.mensagem));
            return 3;
        }
    }
}
