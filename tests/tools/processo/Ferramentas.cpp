// The other side of the maintenance tools' tests:
//   compacta <raiz> <falta> <n>
//       compacts the installation's main database as talvo-compactar does, the nth change to a
//       file since it began met by <falta>: "nada" (none) or "mata" (the process dies just
//       before it). Prints "compactada" or "recusada <motivo>", then "mudancas <k>"; "nada"
//       first prints each change, "<n> <operation> <file>".
//   vende <raiz> <principal> <mesa> <parar>
//       a workstation selling at table <mesa> of the main database file <principal> (a Linux
//       path) until the file <parar> exists: one item, then the closing; a sale refused by a
//       lock is tried again, as the cashier would. Prints each sale number recorded ("incerta"
//       when the record's outcome could not be read), "pronto" after the first.
// Exit 0 when done, 2 on a bad call, 3 when something failed.
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Manutencao.h"
#include "platform/Caminhos.h"
#include "shop/Fechamento.h"
#include "support/VendaEmDinheiro.h"
#include "support/disco/Disco.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace {

using teste::disco::Efeito;
using teste::disco::Operacao;

void diz(const char* texto)
{
    std::fputs(texto, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int compacta(const QStringList& a)
{
    caminhos::defineRaiz(a[2]);
    const bool mata = a[3] == QLatin1String("mata");
    const int alvo = a[4].toInt();
    teste::disco::responde([mata, alvo](int n, Operacao op, const char* arquivo) {
        if (mata && n == alvo) std::raise(SIGKILL);
        if (!mata) std::printf("%d %s %s\n", n, teste::disco::nome(op), arquivo ? arquivo : "");
        return Efeito::Segue;
    });
    const manutencao::Resultado r = manutencao::compacta(QString::fromLatin1(banco::CaminhoPrincipal));
    const int mudancas = teste::disco::contadas();
    if (r) diz("compactada");
    else diz(("recusada " + r.motivo).toUtf8().constData());
    diz(("mudancas " + QByteArray::number(mudancas)).constData());
    return 0;
}

int vende(const QStringList& a)
{
    caminhos::defineRaiz(a[2]);
    g::CaminhoBanco = a[3];
    const QString mesa = a[4];
    const QString parar = a[5];
    const vendas::VendaAberta aberta{g::CaminhoBanco, mesa};
    const QString item = QStringLiteral("INSERT INTO main.%1 (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) "
                                        "VALUES ('000042', 'ARROZ', 1, 10, 5, 10, 0, 'FF')").arg(banco::aspas(mesa));
    int vendidas = 0, recusas = 0;
    bool comItem = false;
    while (!QFileInfo::exists(parar)) {
        Erro e;
        if (!comItem) {
            if (!banco::executa(g::CaminhoBanco, item, {}, &e)) {
                if (e.numero == ErroBloqueado && ++recusas < 10000) continue;
                std::fprintf(stderr, "item: %d %s\n", e.numero, qUtf8Printable(e.descricao));
                return 3;
            }
            comItem = true;
        }
        const vendas::Registro r = vendas::registraVenda(teste::vendaEmDinheiro(aberta, Currency::fromInt(10), QDateTime::currentDateTime()));
        if (r) {
            comItem = false;
            diz(QByteArray::number(r.numero).constData());
            if (++vendidas == 1) diz("pronto");
        } else if (r.incerto) {
            comItem = false;
            diz("incerta");
        } else if (r.erro.numero == ErroBloqueado && ++recusas < 10000) {
            continue;   // nothing recorded: the cashier tries again
        } else {
            std::fprintf(stderr, "venda: %d %s\n", r.erro.numero, qUtf8Printable(r.erro.descricao));
            return 3;
        }
        QThread::msleep(2);   // a till's sales are never microseconds apart
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    teste::disco::instala();   // before any connection: it sees them all
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("compacta")) return compacta(a);
    if (a.size() == 6 && a[1] == QLatin1String("vende")) return vende(a);
    return 2;
}
