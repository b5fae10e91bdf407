#pragma once
// What the settings, backup and skin tests share: reading a database file straight, on a
// connection of its own, to see what the windows stored; the settings window opened from its menu.
#include "support/Harness.h"
#include "shell/FrmConfigura.h"
#include "shell/Janelas.h"

#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace leitura {

struct Resultado {
    bool ok = false;
    QStringList colunas;
    QStringList linhas;      // columns joined by "|", NULL as "<nulo>"
    QVariant primeiro;       // first column of the first row
    bool operator==(const Resultado&) const = default;
};

inline Resultado consulta(const QString& banco, const QString& sql)
{
    Resultado r;
    const QString conexao = QStringLiteral("leitura_teste");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(banco);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            r.ok = q.exec(sql);
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) r.colunas << rec.fieldName(i);
            while (r.ok && q.next()) {
                if (r.linhas.isEmpty()) r.primeiro = q.value(0);
                QStringList l;
                for (int i = 0; i < rec.count(); ++i) l << (q.value(i).isNull() ? QStringLiteral("<nulo>") : q.value(i).toString());
                r.linhas << l.join(QLatin1Char('|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(conexao);
    return r;
}

// The first value the query gives; the query must run.
inline QVariant valor(const QString& banco, const QString& sql)
{
    const Resultado r = consulta(banco, sql);
    EXPECT_TRUE(r.ok) << sql.toStdString();
    return r.primeiro;
}

} // namespace leitura

namespace configura_teste {
// Opens the settings window through the menu's opener and hands it to 'f'; "Sair" closes it
// afterwards when 'f' left it open.
inline void naJanela(const std::function<void(FrmConfigura*)>& f)
{
    teste::Modais modais;
    bool aberta = false;
    modais.quando("frmConfigura", [&](QWidget* w) {
        aberta = true;
        auto* j = qobject_cast<FrmConfigura*>(w);
        ASSERT_NE(j, nullptr);
        f(j);
        if (j->isVisible()) QTest::mouseClick(teste::filho<QPushButton>(j, "sair"), Qt::LeftButton);
    });
    shell::abreConfigura();
    EXPECT_TRUE(aberta);
}
} // namespace configura_teste
