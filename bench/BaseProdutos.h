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
#include <cstdint>

namespace bancada {

constexpr int Produtos = 1'000'000;

inline QString codigoDe(int i) { return QString::number(7890000000000LL + i * 7LL); }

// Product i's description, worked out again wherever a journal row names it.
inline QString descricaoDe(int i)
{
    static const char* const nomes[] = {"ARROZ", "FEIJAO", "ACUCAR", "CAFE", "LEITE", "OLEO", "SABAO", "BISCOITO", "MACARRAO", "SAL"};
    uint64_t x = uint64_t(i) * 0x9E3779B97F4A7C15ULL;   // a fixed mix: the same catalogue every run
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 32;
    return QStringLiteral("%1 %2").arg(QLatin1String(nomes[x % 10])).arg(int((x / 10) % 100000), 6, 10, QLatin1Char('0'));
}

inline long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The two databases of a new installation under the root set; a failure ends the run.
inline void criaBancos()
{
    instalacao::Opcoes o;
    o.somenteBancos = true;
    const auto r = instalacao::cria(o);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.mensagem));
        std::abort();
    }
}

struct Base {
    QTemporaryDir dir;
    QString caminho;
    bool guardada = false;   // reused from an earlier run (TALVO_BANCADA_RAIZ)
    Base()
    {
        // TALVO_BANCADA_RAIZ keeps the installation for looking into it afterwards; a later run
        // reuses it as the earlier runs left it (the figures to report come from a fresh one).
        const QString raiz = qEnvironmentVariable("TALVO_BANCADA_RAIZ", dir.path());
        caminhos::defineRaiz(raiz);
        caminho = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");
        if (QFile::exists(caminhos::local(caminho))) {
            guardada = true;
            return;
        }
        criaBancos();
        QSqlDatabase db;
        banco::abre(caminho, &db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO CadProdutos (Codigo, Produto, CM, MARGEM, PV, ICMS, QE) VALUES (?, ?, ?, ?, ?, 'FF', ?)"));
        for (int i = 0; i < Produtos; ++i) {
            q.addBindValue(codigoDe(i));
            q.addBindValue(descricaoDe(i));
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
