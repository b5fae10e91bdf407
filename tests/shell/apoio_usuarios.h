#pragma once
// What the register tests share besides the login helpers.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace apoio {

// Types as a keyboard does, accented letters included (QTest::keyClicks takes ASCII only).
inline void teclas(QWidget* w, const QString& texto)
{
    for (QChar ch : texto) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Every row a query gives on a database file, read apart from the program's own connections.
inline std::vector<QStringList> consulta(const QString& banco, const QString& sql)
{
    std::vector<QStringList> r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "apoio_consulta");
        db.setDatabaseName(banco);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList linha;
            for (int i = 0; i < q.record().count(); ++i) linha << q.value(i).toString();
            r.push_back(linha);
        }
    }
    QSqlDatabase::removeDatabase("apoio_consulta");
    return r;
}

} // namespace apoio
