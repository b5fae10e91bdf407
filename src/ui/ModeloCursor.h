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

namespace ui {

struct Coluna {
    QString campo;
    QString titulo;
    Formato formato = Formato::Texto;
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
    // a move announced by the Dados selects its row.
    void acompanha(QTableView* grade);

private:
    void reinicia();
    const QVariantList* linha(int r) const;

    Dados& dados_;
    QList<Coluna> colunas_;
    QList<int> indices_;   // column -> index in the cursor's fields, -1 when missing
    int linhas_ = 0;
    mutable QHash<int, QVector<QVariantList>> blocos_;
    mutable QList<int> ordemUso_;   // least recently used first
    mutable qint64 lidas_ = 0;
};

}
