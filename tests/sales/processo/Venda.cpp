// A workstation closing sales, for the closing tests, on the installation at <raiz>:
//   mata <raiz> <passo>    records the walk-in open sale and dies (SIGKILL) right after
//                          that step of the record (1 the number … the last the commit)
//   vende <raiz> <mesa> <n>  n times: one item on table <mesa>'s bill, then records it;
//                          prints each sale number taken
// Exit 0 when done, 2 on a bad call, 3 when a record failed.
#include "data/Banco.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"
#include "shop/Fechamento.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

namespace {
int g_morreEm = 0;
void talvezMorra(int passo)
{
    if (passo == g_morreEm) std::raise(SIGKILL);
}

vendas::Venda venda(const QString& banco, const QString& tabela)
{
    vendas::Venda v;
    v.aberta = {banco, tabela};
    v.tipo = QStringLiteral("Venda A Vista Dinheiro");
    v.tipVenda = QStringLiteral("A vista");
    v.tipPagam = QStringLiteral("Dinheiro");
    v.valor = Currency::fromInt(10);
    v.cdOper = QStringLiteral("01");
    v.quando = QDateTime(QDate(2026, 3, 10), QTime(14, 30));
    return v;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    caminhos::defineRaiz(a[2]);
    g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);
    // Two closers on a loaded test machine may wait on each other longer than a shop's 5 s.
    banco::defineEsperaBloqueio(30000);
    if (a[1] == QLatin1String("mata")) {
        g_morreEm = a[3].toInt();
        vendas::aposEscrita = &talvezMorra;
        const vendas::Registro r = vendas::registraVenda(venda(QString::fromLatin1(banco::CaminhoLocal), QStringLiteral("venda")));
        std::printf("%d\n", r.numero);
        return r ? 0 : 3;
    }
    if (a[1] == QLatin1String("vende") && a.size() >= 5) {
        const QString mesa = a[3];
        for (int i = 0; i < a[4].toInt(); ++i) {
            Erro e;
            if (!banco::executa(g::CaminhoBanco,
                                QStringLiteral("INSERT INTO \"%1\" (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS) "
                                               "VALUES ('000042', 'ARROZ', 1, 10, 5, 10, 0, 'FF')").arg(mesa),
                                {}, &e)) {
                std::fprintf(stderr, "%s\n", qUtf8Printable(e.descricao));
                return 3;
            }
            const vendas::Registro r = vendas::registraVenda(venda(g::CaminhoBanco, mesa));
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
