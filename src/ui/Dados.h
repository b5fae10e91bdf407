#pragma once
// The window's data control: the cursor its grid, bound boxes and data bar follow. Moves made
// through it are announced to them, and so is every Refresh or release of the cursor, wherever
// it is made (the cursor tells). A move made on the cursor elsewhere, or a row stored through it,
// is announced with mudouRegistro()/mudouConjunto().
#include "data/Cursor.h"
#include <QObject>

namespace ui {

class Dados : public QObject {
    Q_OBJECT
public:
    explicit Dados(Cursor& cursor, QObject* pai = nullptr);
    Cursor& cursor() const { return cursor_; }

    [[nodiscard]] bool refresh();   // the set read again: grids reset, first record current
    [[nodiscard]] bool irPara(int posicao);
    // The data bar's buttons: next at the last record and previous at the first stay there.
    bool primeiro();
    bool anterior();
    bool proximo();
    bool ultimo();
    // FindFirst: a match becomes current (and is announced); false with NoMatch or an error.
    [[nodiscard]] bool procura(const QString& criterio, const QVariantList& valores = {});

    void mudouConjunto();   // the set changed under the views (a row stored through the cursor)
    void mudouRegistro();   // the cursor was moved elsewhere

signals:
    void conjuntoMudou();
    void registroMudou(int posicao);   // -1: no current record

private:
    // One record back or on; past either end, back to it.
    bool passo(bool (Cursor::*move)(), bool (Cursor::*passou)() const, bool (Cursor::*volta)());
    Cursor& cursor_;
    Cursor::Inscricao inscricao_;
};

}
