// Another workstation at the restaurant's tables, on the installation at <raiz>:
//   transfere <raiz> <origem> <destino> <n>
//       moves the bill as the table map does, dying just before the nth change to a file since
//       the move began (0: none); prints "feita <linhas>" or "recusada <resultado> <texto>"
//   item <raiz> <mesa> <ms>
//       begins a transaction, puts one item on the table's bill, says "pronto", waits ms and
//       confirms: a bill started while the map looks at the table
//   esvazia <raiz> <mesa>
//       deletes every row of the table's bill (the bill closed at that workstation)
// Exit 0 when done, 2 on a bad call, 3 when the database failed.
#include "shop/Mesas.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Caminhos.h"
#include "support/disco/Disco.h"

#include <QCoreApplication>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace {
int falha(const Erro& e)
{
    std::fprintf(stderr, "%d %s\n", e.numero, qUtf8Printable(e.descricao));
    return 3;
}
} // namespace

int main(int argc, char** argv)
{
    teste::disco::instala();   // before any connection: it sees them all
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    caminhos::defineRaiz(a[2]);
    g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);
    const QString modo = a[1];
    // The connection opens before the move begins: its opening is no change of the move.
    Erro e;
    if (!banco::valor(g::CaminhoBanco, QStringLiteral("SELECT count(*) FROM MovCaixa"), {}, &e).isValid()) return falha(e);

    if (modo == QLatin1String("transfere") && a.size() >= 6) {
        const int alvo = a[5].toInt();
        teste::disco::responde([alvo](int n, teste::disco::Operacao, const char*) {
            if (n == alvo) std::raise(SIGKILL);
            return teste::disco::Efeito::Segue;
        });
        const mesas::ResultadoTransferencia r = mesas::transfere(a[3].toInt(), a[4].toInt());
        if (r) std::printf("feita %d\n", r.linhas);
        else std::printf("recusada %d %s\n", int(r.resultado), qUtf8Printable(r.erro.descricao));
        return 0;
    }
    if (modo == QLatin1String("item") && a.size() >= 5) {
        const vendas::VendaAberta v = mesas::vendaDa(a[3].toInt());
        banco::Transacao t(v.banco);
        if (!t.ativa()) return falha(t.erro());
        if (!banco::executa(v.banco, QStringLiteral("INSERT INTO %1 (Codigo, Produto, qde, pv, Valor) VALUES ('000042', 'ARROZ', 1, 5, 5)")
                                         .arg(vendas::tabelaDe(v)),
                            {}, &e))
            return falha(e);
        std::fputs("pronto\n", stdout);
        std::fflush(stdout);
        QThread::msleep(a[4].toULong());
        return t.confirma() ? 0 : falha(t.erro());
    }
    if (modo == QLatin1String("esvazia")) {
        return vendas::esvaziaVenda(mesas::vendaDa(a[3].toInt()), &e) ? 0 : falha(e);
    }
    return 2;
}
