#pragma once
// A record cursor: what the system uses of a bound data control.
// A row's identity is its rowid; "table order" is rowid order.
#include "Banco.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Take effect at the next refresh.
    QString DatabaseName;
    QString RecordSource;           // a table name or a SELECT text
    QVariantList Parametros;        // values bound to '?' in a SELECT RecordSource
    QString Caption;                // the data control's caption (the sales screen prints it)

    bool Refresh();                 // first record current afterwards; EOF when none
    bool EOF_() const;              // named EOF_ since EOF is a C macro
    bool BOF() const;
    int RecordCount() const;
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    bool Move(int n);
    int posicao() const;            // 0-based, -1 when none
    bool irPara(int posicao);       // for grids

    // Fields of the current record by case-insensitive name; a null QVariant is "no value".
    // CURRENCY reads as a double of four decimals, BIT as bool, DATE as QDate, TIME as "HH:MM:SS" text.
    // A record another workstation deleted reads as no values, with ErroRegistroExcluido.
    // define(): money is rounded half away from zero to four decimals; a number given to a text
    // field is stored as the user reads it ("2,5").
    QVariant campo(const QString& nome) const;
    bool define(const QString& nome, const QVariant& valor); // only while AddNew/Edit is pending
    QStringList campos() const;
    bool temCampo(const QString& nome) const;

    // Criterion in SQL (SQLite dialect) with '?' for bound values, e.g. ("Codigo = ?", {codigo}).
    // Text comparisons ignore case, accented letters included. Searches from the first record in set order.
    bool FindFirst(const QString& criterio, const QVariantList& valores = {});
    bool FindNext(const QString& criterio, const QVariantList& valores = {});
    bool NoMatch() const;

    bool AddNew();
    bool Edit();
    bool Update();                  // stores the pending record; the stored record stays current
    bool CancelUpdate();
    bool Delete();                  // current record; afterwards no current record until a move
    bool editando() const;          // AddNew or Edit pending

    Erro erro() const;              // last operation's error (SemErro when it succeeded)
    QString tabela() const;         // the table rows belong to (for updates), empty for a read-only query
    qint64 rowid() const;

    // Rows by position without moving the current record (grids read the rows they show).
    // Values in campos() order, read as campo() reads them; a row another workstation deleted
    // reads as no values. Positions out of the set are skipped.
    QVector<QVariantList> linhasEm(int desde, int quantas) const;
    QVariant valorEm(int posicao, const QString& nome) const;
    // Back to a cursor never set up: set dropped, pending edit dropped, DatabaseName,
    // RecordSource, Parametros and Caption cleared (a shared cursor released in place).
    void reinicia();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
