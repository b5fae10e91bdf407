#include "ModeloCursor.h"

#include <QItemSelectionModel>
#include <QHeaderView>
#include <QTableView>

namespace ui {

ModeloCursor::ModeloCursor(Dados& dados, QList<Coluna> colunas, QObject* pai)
    : QAbstractTableModel(pai), dados_(dados), colunas_(std::move(colunas))
{
    connect(&dados_, &Dados::conjuntoMudou, this, [this] {
        beginResetModel();
        reinicia();
        endResetModel();
    });
    reinicia();
}

void ModeloCursor::reinicia()
{
    blocos_.clear();
    ordemUso_.clear();
    const Cursor& c = dados_.cursor();
    linhas_ = c.RecordCount();
    const QStringList campos = c.campos();
    indices_.clear();
    for (const Coluna& col : colunas_) {
        int k = -1;
        for (int i = 0; i < campos.size() && k < 0; ++i)
            if (campos[i].compare(col.campo, Qt::CaseInsensitive) == 0) k = i;
        indices_ << k;
    }
}

int ModeloCursor::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : linhas_; }
int ModeloCursor::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(colunas_.size()); }

const QVariantList* ModeloCursor::linha(int r) const
{
    const int b = r / LinhasPorBloco;
    auto it = blocos_.find(b);
    if (it == blocos_.end()) {
        if (blocos_.size() >= BlocosGuardados) blocos_.remove(ordemUso_.takeFirst());
        auto lidas = dados_.cursor().linhasEm(b * LinhasPorBloco, LinhasPorBloco);
        lidas_ += lidas.size();
        it = blocos_.insert(b, std::move(lidas));
    } else {
        ordemUso_.removeOne(b);
    }
    ordemUso_ << b;
    const int k = r - b * LinhasPorBloco;
    return k < it->size() ? &(*it)[k] : nullptr;
}

QVariant ModeloCursor::data(const QModelIndex& i, int papel) const
{
    if (!i.isValid() || papel != Qt::DisplayRole || i.row() >= linhas_ || i.column() >= colunas_.size())
        return QVariant();
    const int k = indices_[i.column()];
    if (k < 0) return QString();
    const QVariantList* l = linha(i.row());
    return l ? formata(l->value(k), colunas_[i.column()].formato) : QString();
}

QVariant ModeloCursor::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (papel != Qt::DisplayRole) return QVariant();
    if (o == Qt::Horizontal) return secao < colunas_.size() ? QVariant(colunas_[secao].titulo) : QVariant();
    return secao + 1;
}

void ModeloCursor::acompanha(QTableView* grade)
{
    // Rows of one height, as the system's grids have: the header then needs no work per row.
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->setModel(this);
    auto segue = [this, grade](int posicao) {
        if (posicao < 0 || posicao >= linhas_) return;
        if (grade->currentIndex().row() == posicao) return;
        grade->setCurrentIndex(index(posicao, qMax(0, grade->currentIndex().column())));
    };
    connect(&dados_, &Dados::registroMudou, grade, segue);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual, const QModelIndex&) {
                Cursor& c = dados_.cursor();
                // A record being entered keeps its place: the grid waits.
                if (atual.isValid() && !c.editando() && atual.row() != c.posicao())
                    (void)dados_.irPara(atual.row());   // a row of the set: the move cannot fail
            });
    // After a reset the grid shows the cursor's record again.
    connect(this, &QAbstractItemModel::modelReset, grade, [this, segue] { segue(dados_.cursor().posicao()); });
    segue(dados_.cursor().posicao());
}

}
