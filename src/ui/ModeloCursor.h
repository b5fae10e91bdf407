#pragma once
// A grid's model over a cursor: rows are read when the view asks for them, a few blocks kept,
// so a grid over a million-row table costs what its screen shows. The cursor's current record
// is not moved by reading. A refresh of the cursor (through its Dados) resets the model.
#include "Dados.h"
#include "Formatos.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QList>

class QTableView;
class QWidget;

namespace ui {

struct Coluna {
    QString campo;
    QString titulo;
    Formato formato = Formato::Texto;
    int largura = 0;        // twips (15 to a pixel), never narrower than a formatted value;
                            // 0: wide enough for the title and the format
    bool estica = false;    // the description column: takes the grid's spare width, never less
                            // than its own width (the grid scrolls instead of squeezing it)
};

class ModeloCursor : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int LinhasPorBloco = 64;
    static constexpr int BlocosGuardados = 6;   // a few hundred rows

    ModeloCursor(Dados& dados, QList<Coluna> colunas, QObject* pai = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

    Dados& dados() const { return dados_; }
    qint64 linhasLidas() const { return lidas_; }   // rows read from the cursor so far

    // Grid and cursor follow each other's current row: selecting a row moves the cursor,
    // a move announced by the Dados selects its row. It also gives the columns their widths
    // (from the titles and formats, never from the rows) and keeps the widths the grid has
    // across a refresh of the cursor.
    void acompanha(QTableView* grade);

    // The width a column starts with, in pixels of the grid's font (no row is read).
    int larguraInicial(const QTableView* grade, int coluna) const;
    // Sum of the columns' starting widths: what the grid needs to show every column.
    int larguraColunas(const QTableView* grade) const;
    // The grid's own width for every column: the columns, its frame and a vertical scroll bar.
    int larguraGrade(const QTableView* grade) const;

private:
    void reinicia();
    void ajustaEstica(QTableView* grade) const;
    const QVariantList* linha(int r) const;

    Dados& dados_;
    QList<Coluna> colunas_;
    QList<int> indices_;   // column -> index in the cursor's fields, -1 when missing
    int linhas_ = 0;
    mutable QHash<int, QVector<QVariantList>> blocos_;
    mutable QList<int> ordemUso_;   // least recently used first
    mutable qint64 lidas_ = 0;
};

// The windows' read-only grid over a model: named, following the cursor, whole rows selected
// one at a time, nothing edited in place, no row header. Anything else stays with the window.
QTableView* gradeDeLeitura(QWidget* pai, const char* nome, ModeloCursor* modelo);

}
