#pragma once
// The million-product installation with a shop's history: a million journal rows of each
// journal over ten months (100,000 of them in the measured month) and 99,999 clients (every
// five-digit code).
#include "BaseProdutos.h"
#include "data/Globais.h"
#include <QDate>
#include <cstdio>
#include <chrono>

namespace bancada {

constexpr int LinhasDiario = 1'000'000;
constexpr int Clientes = 99'999;   // client codes have five digits; 00000 is "no client"
inline const QDate MesMedido(2026, 11, 1);   // the last of the ten months

struct Loja {
    Loja()
    {
        Base& b = base();
        if (b.guardada) return;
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
        // Each sale is one cash row and its item, written as the sales screen writes them: the
        // four payment kinds of its list, the cash row's value the item's, the product's own
        // description, price and cost, the customer of a credit sale named in Documento.
        struct Tipo { const char* tipo; const char* prazo; const char* forma; };
        static const Tipo tipos[] = {{"Venda A Vista Dinheiro", "A vista", "Dinheiro"},
                                     {"Venda A Prazo Cartão", "A Prazo", "Cartão"},
                                     {"Venda A vista Cheque A vista", "A Vista", "Cheque a Vista"},
                                     {"Venda A Prazo Promissoria", "A Prazo", "Promissoria"}};
        const QDate inicio = MesMedido.addMonths(-9);
        const int porMes = LinhasDiario / 10;
        const QVariant nada(QMetaType::fromType<QString>());
        QSqlQuery c(db), p(db);
        c.prepare(QStringLiteral("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, "
                                 "CodCli, Situacao, Documento) VALUES (?, ?, '10:00:00', ?, ?, ?, ?, ?, ?, ?, ?)"));
        p.prepare(QStringLiteral("INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, "
                                 "desconto, TP_VENDA, TP_PAGAM, CD_OPER, CodCli) VALUES (?, '10:00:00', ?, ?, ?, ?, ?, ?, ?, "
                                 "'Saida', 0, ?, ?, ?, ?)"));
        for (int i = 0; i < LinhasDiario; ++i) {
            const QDate mes = inicio.addMonths(i / porMes);
            const QString dia = mes.addDays(qint64(i % porMes) * mes.daysInMonth() / porMes).toString(Qt::ISODate);
            const QString oper = (i % 3) ? QStringLiteral("01") : QStringLiteral("02");
            const int k = (i % 10) < 6 ? 0 : (i % 10) < 8 ? 1 : (i % 10) < 9 ? 2 : 3;
            const Tipo& t = tipos[k];
            const bool credito = k == 3;
            const int cliente = credito ? 1 + (i / 10) % (Clientes - 1) : 0;
            const QString codCli = QStringLiteral("%1").arg(cliente, 5, 10, QLatin1Char('0'));
            const int prod = int((qint64(i) * 7919) % Produtos);
            const double pv = 2.0 + prod % 100, qde = 1.0 + i % 3;
            c.addBindValue(i + 1);
            c.addBindValue(dia);
            c.addBindValue(QString::fromUtf8(t.tipo));
            c.addBindValue(QString::fromUtf8(t.prazo));
            c.addBindValue(QString::fromUtf8(t.forma));
            c.addBindValue(pv * qde);
            c.addBindValue(oper);
            c.addBindValue(codCli);
            c.addBindValue(credito ? QVariant(QStringLiteral("EM ABERTO")) : nada);
            c.addBindValue(credito ? QVariant(QStringLiteral("CLIENTE %1").arg(cliente, 6, 10, QLatin1Char('0'))) : nada);
            c.exec();
            p.addBindValue(i + 1);
            p.addBindValue(dia);
            p.addBindValue(descricaoDe(prod));
            p.addBindValue(pv);
            p.addBindValue(qde);
            p.addBindValue(pv * qde);
            p.addBindValue(codigoDe(prod));
            p.addBindValue(1.5 + prod % 100);
            p.addBindValue(QString::fromUtf8(t.prazo));
            p.addBindValue(QString::fromUtf8(t.forma));
            p.addBindValue(oper);
            p.addBindValue(codCli);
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

// The shop built (or found), and the program pointed at it as the user logged in.
inline void abreLoja(const QString& usuario)
{
    const auto p0 = std::chrono::steady_clock::now();
    loja();
    std::printf("Base preparada em %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count());
    g::CaminhoBanco = base().caminho;
    g::UsuarioLogado = usuario;
    g::TipoUsuario = QStringLiteral("ADMINISTRADOR");
}

} // namespace bancada
