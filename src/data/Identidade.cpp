// Older files: their tables get the row identity the installer declares today.
// SQLite gives a deleted last row's rowid to the next insert, so a cursor that read that row
// would write over the new one; AUTOINCREMENT never hands a rowid out twice. A table is
// rebuilt with every row under its old rowid, in its order, with its indexes and triggers.
#include "BancoInterno.h"
#include "Banco.h"
#include "Esquema.h"

#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace {

using banco::aspas;

class Sql {
public:
    Sql(sqlite3* h, const QString& esquema) : h_(h), esq_(aspas(esquema) + u'.') {}

    QString q(const QString& nome) const { return esq_ + aspas(nome); }

    bool executa(const QString& sql)
    {
        char* msg = nullptr;
        const int rc = sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            erro = banco::traduzSqlite(sqlite3_extended_errcode(h_), QString::fromUtf8(msg ? msg : sqlite3_errmsg(h_)));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Rows of text columns; false on error.
    bool linhas(const QString& sql, const QStringList& valores, std::vector<QStringList>* r)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return falhou(st);
        for (int i = 0; i < valores.size(); ++i) {
            const QByteArray u = valores[i].toUtf8();
            sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList l;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            r->push_back(l);
        }
        if (rc != SQLITE_DONE) return falhou(st);
        sqlite3_finalize(st);
        return true;
    }

    Erro erro;

private:
    bool falhou(sqlite3_stmt* st)
    {
        erro = banco::traduzSqlite(sqlite3_extended_errcode(h_), QString::fromUtf8(sqlite3_errmsg(h_)));
        sqlite3_finalize(st);
        return false;
    }
    sqlite3* h_;
    QString esq_;
};

// The tables of this file that lack the identity: name and CREATE text.
bool semIdentidade(Sql& s, std::vector<QStringList>* r)
{
    std::vector<QStringList> todas;
    if (!s.linhas(QStringLiteral("SELECT name, sql FROM %1 WHERE type = 'table' AND sql IS NOT NULL")
                      .arg(s.q(QStringLiteral("sqlite_master"))), {}, &todas)) return false;
    static const QRegularExpression auto_(QStringLiteral("\\bAUTOINCREMENT\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QStringList& t : todas)
        if (esquema::tabela(t[0]) && !auto_.match(t[1]).hasMatch()) r->push_back(t);
    return true;
}

} // namespace

namespace banco {

bool garanteIdentidade(sqlite3* h, const QString& nomeEsquema, Erro* erro)
{
    if (erro) *erro = {};
    if (!h) return false;
    Sql s(h, nomeEsquema);
    auto falha = [&] {
        if (erro) *erro = s.erro;
        return false;
    };
    std::vector<QStringList> faltam;
    if (!semIdentidade(s, &faltam)) return falha();
    if (faltam.empty()) return true;   // the usual case: one look at the schema

    // The lock of this schema's file only: the rebuild commits alone.
    if (const Erro e = interno::comecaEscrita(h, nomeEsquema)) {
        s.erro = e;
        return falha();
    }
    auto desfaz = [&] {
        const Erro e = s.erro;
        (void)s.executa(QStringLiteral("ROLLBACK"));
        (void)s.executa(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        s.erro = e;
        return falha();
    };
    // Another workstation may have done it while this one waited for the lock.
    faltam.clear();
    if (!semIdentidade(s, &faltam)) return desfaz();
    // The rename below must not try to rewrite other objects' references to the table.
    if (!s.executa(QStringLiteral("PRAGMA legacy_alter_table = ON"))) return desfaz();

    static const QRegularExpression chave(QStringLiteral("\\bPRIMARY\\s+KEY(\\s+(ASC|DESC))?\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString id = QString::fromLatin1(esquema::ColunaIdentidade);
    for (const QStringList& t : faltam) {
        const QString& nome = t[0];
        const QString& criacao = t[1];
        std::vector<QStringList> cols;  // name, type, pk
        if (!s.linhas(QStringLiteral("SELECT name, upper(type), pk FROM pragma_table_info(?1, ?2) ORDER BY cid"),
                      {nome, nomeEsquema}, &cols)) return desfaz();
        int chaves = 0;
        bool chaveInteira = false;
        for (const QStringList& c : cols)
            if (c[2] != QLatin1String("0")) {
                ++chaves;
                chaveInteira = c[1] == QLatin1String("INTEGER");
            }
        QStringList nomes;
        for (const QStringList& c : cols) nomes << aspas(c[0]);
        const int abre = int(criacao.indexOf(u'('));
        const int fecha = int(criacao.lastIndexOf(u')'));
        if (abre < 0 || fecha < abre) continue;
        QString corpo = criacao.mid(abre + 1, fecha - abre - 1);
        QString origem = nomes.join(QStringLiteral(", "));
        QString destino = origem;
        if (chaves == 1 && chaveInteira) {
            // Its key already is the rowid: only the reuse has to stop.
            const auto m = chave.match(corpo);
            if (!m.hasMatch()) continue;   // a key declared apart cannot take AUTOINCREMENT
            corpo.insert(m.capturedEnd(), QStringLiteral(" AUTOINCREMENT"));
        } else if (chaves == 0) {
            corpo += QStringLiteral(", ") + aspas(id) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            origem += QStringLiteral(", rowid");
            destino += QStringLiteral(", ") + aspas(id);
        } else {
            continue;   // a key of other columns: not a table of ours
        }
        std::vector<QStringList> outros;  // indexes and triggers, as created
        if (!s.linhas(QStringLiteral("SELECT sql FROM %1 WHERE tbl_name = ?1 AND type IN ('index', 'trigger') "
                                     "AND sql IS NOT NULL ORDER BY type, rowid").arg(s.q(QStringLiteral("sqlite_master"))),
                      {nome}, &outros)) return desfaz();
        const QString novo = nome + QStringLiteral("_identidade");
        if (!s.executa(QStringLiteral("CREATE TABLE ") + s.q(novo) + QStringLiteral(" (") + corpo + u')')
            || !s.executa(QStringLiteral("INSERT INTO ") + s.q(novo) + QStringLiteral(" (") + destino + QStringLiteral(") SELECT ")
                          + origem + QStringLiteral(" FROM ") + s.q(nome) + QStringLiteral(" ORDER BY rowid"))
            || !s.executa(QStringLiteral("DROP TABLE ") + s.q(nome))
            || !s.executa(QStringLiteral("ALTER TABLE ") + s.q(novo) + QStringLiteral(" RENAME TO ") + aspas(nome)))
            return desfaz();
        static const QRegularExpression cabeca(
            QStringLiteral("^(\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:INDEX|TRIGGER)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QStringList& o : outros) {
            // In the table's own file: the name qualified by its schema.
            QString sql = o[0];
            const auto m = cabeca.match(sql);
            if (m.hasMatch()) sql.insert(m.capturedEnd(), aspas(nomeEsquema) + u'.');
            if (!s.executa(sql)) return desfaz();
        }
    }
    if (!s.executa(QStringLiteral("PRAGMA legacy_alter_table = OFF")) || !s.executa(QStringLiteral("COMMIT")))
        return desfaz();
    return true;
}

} // namespace banco
