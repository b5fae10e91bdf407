#include "ModeloCursor.h"
#include "shop/CodigoProduto.h"

#include <QEvent>
#include <functional>
#include <memory>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace ui {

namespace {

constexpr int Twips = 15;   // twips per pixel at 96 dpi
constexpr int Folga = 16;   // cell margins and the header's sort room

// A value of the format as wide as the grid usually shows it.
QString amostra(Formato f)
{
    switch (f) {
    case Formato::Moeda: return QStringLiteral("000.000,00");
    case Formato::Reais: return QStringLiteral("R$ 000.000,00");
    case Formato::Data: return QStringLiteral("00/00/0000");
    case Formato::Numero: return QStringLiteral("00000,00");
    case Formato::Quantidade: return QStringLiteral("0000,000");
    case Formato::Codigo: return QString(catalogo::MaxDigitosCodigo, u'0');   // a bar code read whole
    case Formato::Texto: break;
    }
    return QStringLiteral("000000");
}

// A description reads whole at this many capitals (the reports print 22 of it).
constexpr int LetrasDescricao = 22;

// Re-sizes the description column when the grid's viewport or another column changes size.
class Estica : public QObject {
public:
    Estica(QTableView* grade, std::function<void()> ajusta) : QObject(grade), ajusta_(std::move(ajusta))
    {
        grade->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) ajusta_();
        return false;
    }
private:
    std::function<void()> ajusta_;
};

}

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

int ModeloCursor::larguraInicial(const QTableView* grade, int coluna) const
{
    if (coluna < 0 || coluna >= colunas_.size()) return 0;
    const Coluna& col = colunas_[coluna];
    const QFontMetrics celula = grade->fontMetrics();
    const int valor = celula.horizontalAdvance(amostra(col.formato));
    // Drawn in twips for another font: a formatted column still holds its sample (a code
    // column its longest code), so no digit is cut.
    if (col.largura > 0) return qMax(col.largura / Twips, col.formato == Formato::Texto ? 0 : valor + Folga);
    const QFontMetrics titulo = grade->horizontalHeader()->fontMetrics();
    int w = qMax(titulo.horizontalAdvance(col.titulo), valor);
    if (col.estica) w = qMax(w, celula.horizontalAdvance(QString(LetrasDescricao, u'X')));
    return w + Folga;
}

int ModeloCursor::larguraColunas(const QTableView* grade) const
{
    int total = 0;
    for (int i = 0; i < colunas_.size(); ++i) total += larguraInicial(grade, i);
    return total;
}

int ModeloCursor::larguraGrade(const QTableView* grade) const
{
    return larguraColunas(grade) + 2 * grade->frameWidth() + grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void ModeloCursor::ajustaEstica(QTableView* grade) const
{
    QHeaderView* h = grade->horizontalHeader();
    if (h->count() != colunas_.size()) return;
    int e = -1, outras = 0;
    for (int i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i].estica && e < 0) e = i;
        else if (!h->isSectionHidden(i)) outras += h->sectionSize(i);
    }
    if (e < 0) return;
    const int sobra = grade->viewport()->width() - outras;
    const int w = qMax(larguraInicial(grade, e), sobra);
    if (h->sectionSize(e) != w) h->resizeSection(e, w);
}

void ModeloCursor::acompanha(QTableView* grade)
{
    // Rows of one height, as the system's grids have: the header then needs no work per row.
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->setModel(this);
    QHeaderView* h = grade->horizontalHeader();
    for (int i = 0; i < colunas_.size(); ++i) h->resizeSection(i, larguraInicial(grade, i));

    // A reset rebuilds the header's sections at the default size: the grid keeps the widths
    // (and resize modes) it had, whoever set them.
    auto guardadas = std::make_shared<QList<QPair<int, QHeaderView::ResizeMode>>>();
    connect(this, &QAbstractItemModel::modelAboutToBeReset, grade, [grade, guardadas] {
        QHeaderView* hv = grade->horizontalHeader();
        guardadas->clear();
        for (int i = 0; i < hv->count(); ++i) *guardadas << qMakePair(hv->sectionSize(i), hv->sectionResizeMode(i));
    });
    connect(this, &QAbstractItemModel::modelReset, grade, [this, grade, guardadas] {
        QHeaderView* hv = grade->horizontalHeader();
        if (guardadas->size() == hv->count())
            for (int i = 0; i < hv->count(); ++i) {
                if (hv->sectionResizeMode(i) != guardadas->at(i).second)
                    hv->setSectionResizeMode(i, guardadas->at(i).second);
                if (guardadas->at(i).second == QHeaderView::Interactive || guardadas->at(i).second == QHeaderView::Fixed)
                    hv->resizeSection(i, guardadas->at(i).first);
            }
        ajustaEstica(grade);
    });
    bool temEstica = false;
    for (const Coluna& col : colunas_) temEstica = temEstica || col.estica;
    if (temEstica) {
        QPointer<QTableView> g(grade);
        new Estica(grade, [this, g] { if (g) ajustaEstica(g); });
        connect(h, &QHeaderView::sectionResized, grade, [this, grade](int secao, int, int) {
            if (secao < colunas_.size() && !colunas_[secao].estica) ajustaEstica(grade);
        });
        ajustaEstica(grade);
    }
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

QTableView* gradeDeLeitura(QWidget* pai, const char* nome, ModeloCursor* modelo)
{
    auto* grade = new QTableView(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    // The selection settings before the model: the grid's first current row is selected whole,
    // not as the single cell it would be under the default behaviour.
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    modelo->acompanha(grade);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setVisible(false);
    return grade;
}

}
