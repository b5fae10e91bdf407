#pragma once
// Raw SQLite beside the program: the sqlite3 C API on the same files, the local one attached
// as the program attaches it, the same journal mode and synchronous level the program's own
// connection reports, so each ratio compares the same work on the same pages.
#include "data/Banco.h"
#include "platform/Caminhos.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bancada {

inline double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

inline const char* meta(bool ok) { return ok ? "" : "  ACIMA DA META"; }

class Cru {
public:
    // 'principal' and 'local' are the system's Windows paths.
    Cru(const QString& principal, const QString& local)
    {
        const QByteArray arquivo = caminhos::local(principal).toUtf8();
        if (sqlite3_open_v2(arquivo.constData(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) morre("abrir");
        sqlite3_busy_timeout(h_, 5000);
        // The program's connection says which durability it runs with; the raw one takes the same.
        QSqlDatabase db;
        banco::abre(principal, &db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA main.synchronous"));
        sincrono_ = q.next() ? q.value(0).toInt() : 2;
        q.exec(QStringLiteral("PRAGMA main.journal_mode"));
        diario_ = q.next() ? q.value(0).toString() : QStringLiteral("delete");
        q.exec(QStringLiteral("PRAGMA local.journal_mode"));
        diarioLocal_ = q.next() ? q.value(0).toString() : diario_;
        q.finish();
        executa("PRAGMA journal_mode = " + diario_.toUtf8());
        executa("PRAGMA synchronous = " + QByteArray::number(sincrono_));
        sqlite3_stmt* st = prepara("ATTACH DATABASE ? AS local");
        const QByteArray l = caminhos::local(local).toUtf8();
        sqlite3_bind_text(st, 1, l.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) morre("attach");
        sqlite3_finalize(st);
        executa("PRAGMA local.journal_mode = " + diarioLocal_.toUtf8());
        executa("PRAGMA local.synchronous = " + QByteArray::number(sincrono_));
    }
    ~Cru() { sqlite3_close_v2(h_); }
    sqlite3* h() const { return h_; }
    int sincrono() const { return sincrono_; }
    QString diario() const { return diario_ + QStringLiteral(" (local ") + diarioLocal_ + u')'; }
    void imprimeDurabilidade() const
    {
        std::printf("Durabilidade: journal_mode=%s, synchronous=%d (o programa e o SQLite cru)\n", qPrintable(diario()),
                    sincrono_);
    }

    void executa(const QByteArray& sql)
    {
        char* e = nullptr;
        if (sqlite3_exec(h_, sql.constData(), nullptr, nullptr, &e) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s: %s\n", sql.constData(), e ? e : "?");
            std::abort();
        }
    }
    sqlite3_stmt* prepara(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, sql, -1, &st, nullptr) != SQLITE_OK) morre(sql);
        return st;
    }
    [[noreturn]] void morre(const char* onde)
    {
        std::fprintf(stderr, "sqlite (%s): %s\n", onde, h_ ? sqlite3_errmsg(h_) : "?");
        std::abort();
    }

private:
    sqlite3* h_ = nullptr;
    int sincrono_ = 2;
    QString diario_, diarioLocal_;
};

inline void texto(sqlite3_stmt* st, int i, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

} // namespace bancada
