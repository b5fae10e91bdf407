#pragma once
// A million-product installation shared by the benchmarks, built once per run.
#include "data/Banco.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace bancada {

constexpr int Produtos = 1'000'000;

inline QString codigoDe(int i) { return QString::number(7890000000000LL + i * 7LL); }

inline long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Base {
    QTemporaryDir dir;
    QString caminho;
    Base()
    {
        caminhos::defineRaiz(dir.path());
        instalacao::Opcoes o;
        o.somenteBancos = true;
        const auto r = instalacao::cria(o);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(r.mensagem));
            std::abort();
        }
        caminho = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");
        QSqlDatabase db;
        banco::abre(caminho, &db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO CadProdutos (Codigo, Produto, CM, MARGEM, PV, ICMS, QE) VALUES (?, ?, ?, ?, ?, 'FF', ?)"));
        std::mt19937 rnd(42);
        const char* nomes[] = {"ARROZ", "FEIJAO", "ACUCAR", "CAFE", "LEITE", "OLEO", "SABAO", "BISCOITO", "MACARRAO", "SAL"};
        for (int i = 0; i < Produtos; ++i) {
            q.addBindValue(codigoDe(i));
            q.addBindValue(QStringLiteral("%1 %2").arg(QLatin1String(nomes[rnd() % 10])).arg(rnd() % 100000, 6, 10, QLatin1Char('0')));
            q.addBindValue(1.5 + i % 100);
            q.addBindValue(30.0);
            q.addBindValue(2.0 + i % 100);
            q.addBindValue(double(i % 50));
            q.exec();
        }
        q.exec(QStringLiteral("COMMIT"));
    }
};

inline Base& base()
{
    static Base b;
    return b;
}

} // namespace bancada
