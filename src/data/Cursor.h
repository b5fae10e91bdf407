#pragma once
// A record cursor: what the system uses of a bound data control.
// A row's identity is its rowid; "table order" is rowid order. The installation's tables never
// give a deleted row's rowid to another (AUTOINCREMENT), so an Edit, Update or Delete acts on the
// row that was read or fails with ErroRegistroExcluido.
#include "Banco.h"
#include "platform/Currency.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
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

    [[nodiscard]] bool Refresh();   // first record current afterwards; EOF when none
    bool EOF_() const;              // named EOF_ since EOF is a C macro
    bool BOF() const;
    int RecordCount() const;
    [[nodiscard]] bool MoveFirst();
    [[nodiscard]] bool MoveLast();
    [[nodiscard]] bool MoveNext();
    [[nodiscard]] bool MovePrevious();
    [[nodiscard]] bool Move(int n);
    int posicao() const;            // 0-based, -1 when none
    [[nodiscard]] bool irPara(int posicao); // for grids

    // Fields of the current record by case-insensitive name; a null QVariant is "no value".
    // CURRENCY reads as a Currency (toDouble() and toString() still work on it), BIT as bool,
    // DATE as QDate, TIME as "HH:MM:SS" text. Text stored in a number or money column reads as
    // the number it holds ("12,50"). A record another workstation deleted reads as no values,
    // with ErroRegistroExcluido; a read that fails (a lock past the wait: ErroBloqueado, a damaged
    // file) reads as no values with that error, and is tried again at the next look.
    // define(): money is rounded half away from zero to four decimals; a number given to a text
    // field is stored as the user reads it ("2,5"). A value that does not fit the column
    // (ErroConversao) leaves the edit failed: Update() refuses it, naming the field, until the
    // field is given a value that fits or CancelUpdate() drops the edit.
    QVariant campo(const QString& nome) const;
    [[nodiscard]] bool define(const QString& nome, const QVariant& valor); // only while AddNew/Edit is pending
    // The field as money / as a number; no value reads 0. A value that is no number reads 0
    // with ErroConversao.
    Currency moeda(const QString& nome) const;
    double numero(const QString& nome) const;
    QStringList campos() const;
    bool temCampo(const QString& nome) const;

    // Criterion in SQL (SQLite dialect) with '?' for bound values, e.g. ("Codigo = ?", {codigo}).
    // Text comparisons ignore case, accented letters included. Searches from the first record in set order,
    // within the set: a row that no longer meets the set's own WHERE is not found. The positions that
    // meet a criterion with its values are kept until a Refresh, AddNew, Update or Delete, so walking
    // the matches with FindNext costs a look-up each; a kept row is checked again before it is taken.
    // For "begins with" on a large table see banco::comecaCom.
    [[nodiscard]] bool FindFirst(const QString& criterio, const QVariantList& valores = {});
    [[nodiscard]] bool FindNext(const QString& criterio, const QVariantList& valores = {});
    bool NoMatch() const;

    [[nodiscard]] bool AddNew();
    [[nodiscard]] bool Edit();
    [[nodiscard]] bool Update();    // stores the pending record; the stored record stays current
    [[nodiscard]] bool CancelUpdate();
    [[nodiscard]] bool Delete();    // current record; afterwards no current record until a move
                                    // (one already gone: ErroRegistroExcluido)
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
    // From how many rows a table cursor's keys are read in the background (50000); tests lower it.
    static void defineLimiarCarga(int linhas);
    static int limiarCarga();

private:
    struct Avisos;

public:
    // The views over the cursor (grids, bound boxes, data bars) are told after every Refresh
    // (which is also where a new DatabaseName/RecordSource takes effect) and every reinicia (a
    // shared cursor released), whoever called it. Told until the Inscricao goes; the cursor
    // and the Inscricao may go in either order. Moves are not told: the view that moves the
    // cursor says so itself.
    class Inscricao {
    public:
        Inscricao() = default;
        Inscricao(Inscricao&& o) noexcept;
        Inscricao& operator=(Inscricao&& o) noexcept;
        ~Inscricao();
    private:
        friend class Cursor;
        std::weak_ptr<Avisos> avisos_;
        int id_ = 0;
    };
    [[nodiscard]] Inscricao aoMudarConjunto(std::function<void()> aviso);
    // Holds the notices while it lives and gives one at its end when any was held, so the views
    // meet the set already positioned (a Refresh, then a find of the row to stand on).
    class AvisoAdiado {
    public:
        explicit AvisoAdiado(Cursor& c);
        ~AvisoAdiado();
        AvisoAdiado(const AvisoAdiado&) = delete;
        AvisoAdiado& operator=(const AvisoAdiado&) = delete;
    private:
        std::shared_ptr<Avisos> avisos_;
    };

private:
    bool le();   // Refresh's reading of the set
    struct Impl;
    std::unique_ptr<Impl> d;
};
