#pragma once
// The million-product installation with a shop's history: a million journal rows of each
// journal over ten months (100,000 of them in the measured month) and 100,000 clients.
#include "BaseProdutos.h"
#include <QDate>

namespace bancada {

constexpr int LinhasDiario = 1'000'000;
constexpr int Clientes = 100'000;
inline const QDate MesMedido(2026, 11, 1);   // the last of the ten months

struct Loja {
    Loja()
    {
        Base& b = base();
        QSqlDatabase db;
        banco::abre(b.caminho, &db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO CadClientes (Codigo, Nome, Telefone) VALUES (?, ?, ?)"));
        for (int i = 1; i <= Clientes; ++i) {
            q.addBindValue(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("CLIENTE %1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("%1").arg(30000000 + i));
            q.exec();
        }
        // Day d of the history: ten months back from the measured month's end, 100,000 rows a month.
        const QDate inicio = MesMedido.addMonths(-9);
        const int porMes = LinhasDiario / 10;
        QSqlQuery c(db), p(db);
        c.prepare(QStringLiteral("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, "
                                 "CodCli, Situacao, Documento) VALUES (?, ?, '10:00:00', 'Venda a vista em dinheiro', "
                                 "'A vista', 'Dinheiro', ?, ?, '00000', '0', '0')"));
        p.prepare(QStringLiteral("INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, "
                                 "desconto, TP_VENDA, TP_PAGAM, CD_OPER, CodCli) VALUES (?, '10:00:00', ?, ?, ?, ?, ?, ?, ?, "
                                 "'Saida', 0, 'A vista', 'Dinheiro', ?, '00000')"));
        for (int i = 0; i < LinhasDiario; ++i) {
            const QDate mes = inicio.addMonths(i / porMes);
            const QString dia = mes.addDays((i % porMes) * mes.daysInMonth() / porMes).toString(Qt::ISODate);
            const QString oper = (i % 3) ? QStringLiteral("01") : QStringLiteral("02");
            c.addBindValue(i + 1);
            c.addBindValue(dia);
            c.addBindValue(4.0 + i % 50);
            c.addBindValue(oper);
            c.exec();
            const int prod = i % Produtos;
            p.addBindValue(i + 1);
            p.addBindValue(dia);
            p.addBindValue(QStringLiteral("PRODUTO %1").arg(prod % 5000, 6, 10, QLatin1Char('0')));
            p.addBindValue(2.0 + prod % 100);
            p.addBindValue(1.0 + i % 3);
            p.addBindValue((2.0 + prod % 100) * (1.0 + i % 3));
            p.addBindValue(codigoDe(prod));
            p.addBindValue(1.5 + prod % 100);
            p.addBindValue(oper);
            p.exec();
        }
        q.exec(QStringLiteral("INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'MARIA'), ('02', 'JOAO')"));
        q.exec(QStringLiteral("COMMIT"));
    }
};

inline Loja& loja()
{
    static Loja l;
    return l;
}

} // namespace bancada
