// A second workstation building the period report: its own local file on the shared main one.
//   talvo-teste-relatorio <raiz> <banco principal> <dd/mm/yyyy> <dd/mm/yyyy> <vezes> <linha esperada>...
// Builds the period that many times ("pronto" after the first) and checks after each build that
// its RelVendas holds exactly the expected rows ("Codigo Qde Tipo", in Tipo, Codigo order).
// Exit 0 when done, 2 on a bad call, 3 when a build failed, 4 when the rows were not its own.
#include "shop/RelatorioPeriodo.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) return 2;
    caminhos::defineRaiz(a[1]);
    g::CaminhoBanco = a[2];
    const std::optional<periodo::Periodo> p = periodo::periodoDe(a[3], a[4]);
    if (!p) return 2;
    const int vezes = a[5].toInt();
    const QStringList esperadas = a.mid(6);
    for (int i = 0; i < vezes; ++i) {
        const periodo::Resultado r = periodo::monta(*p);
        if (!r) {
            std::fprintf(stderr, "%d %s\n", r.erro.numero, qUtf8Printable(r.erro.descricao));
            return 3;
        }
        QSqlDatabase db;
        if (!banco::abre(g::CaminhoBanco, &db)) return 3;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Codigo || ' ' || printf('%g', Qde) || ' ' || Tipo FROM ")
                    + periodo::tabelaRelVendas() + QStringLiteral(" ORDER BY Tipo DESC, Codigo")))
            return 3;
        QStringList lidas;
        while (q.next()) lidas << q.value(0).toString();
        if (lidas != esperadas) {
            std::fprintf(stderr, "linhas: %s\n", qUtf8Printable(lidas.join(u',')));
            return 4;
        }
        if (i == 0) {
            std::fputs("pronto\n", stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}
