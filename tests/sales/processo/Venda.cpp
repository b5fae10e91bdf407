// A workstation closing sales, for the closing tests. <raiz> is its installation root (its own
// local file), <principal> the main database file it shares with the others (a Linux path).
//   fecha <raiz> <principal> <falta> <n>
//       closes the walk-in open sale as the sales screen does (the recorded sale left behind
//       taken out, then the record), the nth change to a file since it began (a write, a
//       truncation, a sync, a deletion) met by <falta>: "nada" (none), "mata" (the process dies
//       just before it), "falha" (not done, an I/O error), "feita" (done, then an I/O error) or
//       "cheio" (from that write on the disk is full). Prints "gravada <numero>", "nao-gravada"
//       or "incerta", then "mudancas <k>", the changes the closing made.
//   recupera <raiz> <principal>
//       starts as a workstation does after a stop: opens the main database (a transaction left
//       half-way is undone there) and looks at its open sale as the sales screen's load does;
//       prints "retirada <numero>" (0: nothing of a recorded sale was left).
//   vende <raiz> <principal> <mesa> <n>
//       n times: one item on table <mesa>'s bill ("venda": the walk-in sale), then records it;
//       prints each sale number taken
// Exit 0 when done, 2 on a bad call, 3 when something failed (a record, for vende).
#include "data/Banco.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"
#include "shop/Fechamento.h"
#include "support/VendaEmDinheiro.h"
#include "support/disco/Disco.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

namespace {

using teste::disco::Efeito;
using teste::disco::Operacao;

vendas::Venda venda(const vendas::VendaAberta& aberta)
{
    return teste::vendaEmDinheiro(aberta, Currency::fromInt(10), QDateTime(QDate(2026, 3, 10), QTime(14, 30)));
}

vendas::VendaAberta avulsa() { return {QString::fromLatin1(banco::CaminhoLocal), QStringLiteral("venda")}; }

teste::disco::Resposta falta(const QString& qual, int alvo)
{
    if (qual == QLatin1String("mata"))
        return [alvo](int n, Operacao, const char*) {
            if (n == alvo) std::raise(SIGKILL);
            return Efeito::Segue;
        };
    if (qual == QLatin1String("falha") || qual == QLatin1String("feita")) {
        const Efeito e = qual == QLatin1String("falha") ? Efeito::Falha : Efeito::FeitaEFalha;
        return [alvo, e](int n, Operacao, const char*) { return n == alvo ? e : Efeito::Segue; };
    }
    if (qual == QLatin1String("cheio"))
        return [alvo](int n, Operacao op, const char*) { return n >= alvo && op == Operacao::Escrita ? Efeito::Cheio : Efeito::Segue; };
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    teste::disco::instala();   // before any connection: it sees them all
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    caminhos::defineRaiz(a[2]);
    g::CaminhoBanco = a[3];
    // Closers on a loaded test machine may wait on each other longer than a shop's 5 s.
    banco::defineEsperaBloqueio(30000);
    // The connections open before the closing begins: their opening is no change of the closing.
    if (!banco::valor(g::CaminhoBanco, QStringLiteral("SELECT count(*) FROM MovCaixa")).isValid()) return 3;

    if (a[1] == QLatin1String("fecha") && a.size() >= 6) {
        teste::disco::responde(falta(a[4], a[5].toInt()));
        (void)vendas::retiraVendaRegistrada(avulsa());   // as the screen: an error there changed nothing
        const vendas::Registro r = vendas::registraVenda(venda(avulsa()));
        const int mudancas = teste::disco::contadas();
        if (r) std::printf("gravada %d\n", r.numero);
        else std::printf("%s\n", r.incerto ? "incerta" : "nao-gravada");
        std::printf("mudancas %d\n", mudancas);
        if (!r) std::fprintf(stderr, "%d %s\n", r.erro.numero, qUtf8Printable(r.erro.descricao));
        return 0;
    }
    if (a[1] == QLatin1String("recupera")) {
        const vendas::Retirada r = vendas::retiraVendaRegistrada(avulsa());
        std::printf("retirada %d\n", r.numero);
        if (r.erro) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(r.erro.descricao));
            return 3;
        }
        return 0;
    }
    if (a[1] == QLatin1String("vende") && a.size() >= 6) {
        const QString mesa = a[4];
        const vendas::VendaAberta aberta = mesa == QLatin1String("venda") ? avulsa() : vendas::VendaAberta{g::CaminhoBanco, mesa};
        for (int i = 0; i < a[5].toInt(); ++i) {
            Erro e;
            if (!banco::executa(aberta.banco,
                                QStringLiteral("INSERT INTO %1.\"%2\" (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) "
                                               "VALUES ('000042', 'ARROZ', 1, 10, 5, 10, 0, 'FF')")
                                    .arg(banco::esquema(aberta.banco), aberta.tabela),
                                {}, &e)) {
                std::fprintf(stderr, "%s\n", qUtf8Printable(e.descricao));
                return 3;
            }
            const vendas::Registro r = vendas::registraVenda(venda(aberta));
            if (!r) {
                std::fprintf(stderr, "%d %s\n", r.erro.numero, qUtf8Printable(r.erro.descricao));
                return 3;
            }
            std::printf("%d\n", r.numero);
        }
        return 0;
    }
    return 2;
}
