#pragma once
// How a field shows in a box or a grid cell, and how a typed text goes back to the field.
#include <QString>
#include <QVariant>

namespace ui {

enum class Formato {
    Texto,     // as stored
    Moeda,     // "0.00" (12,50)
    Reais,     // "R$ 1.234,56"
    Data,      // dd/mm/yyyy
    Numero,    // "0.####" (2,5)
    Quantidade,   // "0.000" (2,662): quantities kept to the gram, as the sale writes them
    Codigo,    // a product code, as stored; a grid gives it room for the longest (20 digits)
};

// The field's value as the user reads it; no value reads as an empty text.
QString formata(const QVariant& valor, Formato f);
// A typed text as the value to store: empty is no value; a text that does not read in the
// format stays a text, so the cursor refuses it with its own error.
QVariant le(const QString& texto, Formato f);

}
