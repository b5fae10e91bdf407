// A second workstation settling a client's credit sales, on the installation at <raiz>:
//   fecha <raiz> <cliente> <recebido> <desconto>
//       counts the client's marked open rows and says "pronto <n>", waits for a line on its
//       input, then records the settlement of those rows as the window would.
// Exit 0 recorded, 4 the rows or their marks had changed (nothing written), 2 a bad call, 3 any other failure.
#include "shop/Acerto.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6 || a[1] != QLatin1String("fecha")) return 2;
    caminhos::defineRaiz(a[2]);
    g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);

    acerto::Recebimento r;
    r.codigo = a[3];
    r.nome = QStringLiteral("OUTRA ESTACAO");
    QVector<acerto::Conta> contas;
    Erro e;
    if (!acerto::leContas(r.codigo, &contas, &e)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.descricao));
        return 3;
    }
    r.contagem = acerto::conta(contas);
    r.recebido = Currency::fromText(a[4]);
    r.desconto = Currency::fromText(a[5]);
    r.cdOper = QStringLiteral("09");
    r.quando = QDateTime::currentDateTime();
    std::printf("pronto %d\n", int(r.contagem.contas.size()));
    std::fflush(stdout);
    std::string linha;
    std::getline(std::cin, linha);

    const acerto::Fechamento f = acerto::fecha(r);
    if (f) return 0;
    std::fprintf(stderr, "%s\n", qUtf8Printable(f.erro.descricao));
    return f.mudou || f.marcasMudaram ? 4 : 3;
}
