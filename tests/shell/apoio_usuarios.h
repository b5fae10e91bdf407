#pragma once
// What the register tests share besides the login helpers (their rows: support/Dados.h).
#include "support/Dados.h"
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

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

} // namespace apoio
