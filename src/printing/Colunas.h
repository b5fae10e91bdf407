#pragma once
// Fixed-column lines of the 48-column reports and receipts. A number never loses digits or its
// sign: a number longer than its field widens the field to the left, everything to its left
// moves left as much, and the line's text field (a description, or the leading blanks of a
// totals line) gives that room up at its end, so the line keeps its width. A line whose
// numbers fit is exactly the plain layout ("filled to n", "right-aligned in n").
#include <QString>
#include <QStringList>
#include <QVector>

namespace relatorios {

inline constexpr int LarguraLinha = 48;

class Linha {
public:
    // Written as given, never cut nor moved apart: separators, titles, codes.
    Linha& fixo(const QString& texto);
    // The line's text field: filled with blanks to 'largura' and cut there; it is the field that
    // gives up room to a wide number (the first one added, when there are more).
    Linha& texto(const QString& texto, int largura);
    // Blanks that give up room like a text field (the indentation of a totals line).
    Linha& brancos(int largura) { return texto(QString(), largura); }
    // A number right-aligned in 'largura' columns; a longer one keeps every character.
    Linha& numero(const QString& texto, int largura);

    QString monta() const;
    operator QString() const { return monta(); }

private:
    enum class Tipo { Fixo, Texto, Numero };
    struct Campo { Tipo tipo; QString texto; int largura; };
    QVector<Campo> campos_;
};

// Centred in the width the way Centraliza does it; a text longer than the width starts in
// column 1 and is written whole.
QString centrado(const QString& texto, int largura = LarguraLinha);

// Lines written item by item "at column n" (1-based): the gap after what is already on the
// line is filled with blanks; when the line already reaches column n, the item starts in
// column n of a new line.
class Tabulacao {
public:
    Tabulacao& em(int coluna, const QString& texto);
    QStringList linhas() const;

private:
    QStringList feitas_;
    QString atual_;
};

} // namespace relatorios
