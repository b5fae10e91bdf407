#include "DelegadoCupom.h"
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace vendas {

namespace {
// No wrapping: a line is as wide as its text (the engine takes this as its largest width).
constexpr qreal SemLimite = 1e9;

QStyle* estiloDe(const QStyleOptionViewItem& o) { return o.widget ? o.widget->style() : QApplication::style(); }

// One line of text only, left-aligned, under a style of its own (a style sheet places items itself).
bool simples(const QStyleOptionViewItem& o, const QStyle* estilo)
{
    constexpr auto outros = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                            | QStyleOptionViewItem::WrapText;
    return !o.text.isEmpty() && !(o.features & outros) && o.direction == Qt::LeftToRight
           && (o.displayAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft && !estilo->inherits("QStyleSheetStyle");
}

int margemTexto(const QStyleOptionViewItem& o, const QStyle* estilo)
{
    return estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, o.widget) + 1;
}
} // namespace

const DelegadoCupom::Linha* DelegadoCupom::linha(const QString& texto, const QFont& fonte) const
{
    Linha* l = linhas_.object(texto);
    if (!l || l->fonte != fonte) {
        // Laid out as the style lays out an item's text: no wrapping, left-aligned.
        l = new Linha;
        l->fonte = fonte;
        l->layout.setText(texto);
        l->layout.setFont(fonte);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::ManualWrap);
        opcao.setTextDirection(Qt::LeftToRight);
        opcao.setAlignment(Qt::AlignLeft);
        l->layout.setTextOption(opcao);
        l->layout.setCacheEnabled(true);   // keeps the shaped glyphs for the next paints
        qreal largura = 0, altura = 0;
        l->layout.beginLayout();
        for (QTextLine t = l->layout.createLine(); t.isValid(); t = l->layout.createLine()) {
            t.setLineWidth(SemLimite);
            t.setPosition(QPointF(0, altura));
            altura += t.height();
            largura = qMax(largura, t.naturalTextWidth());
        }
        l->layout.endLayout();
        l->tamanho = QSize(qCeil(largura), qCeil(altura));
        if (!linhas_.insert(texto, l)) return nullptr;
    }
    return l->layout.lineCount() == 1 ? l : nullptr;
}

void DelegadoCupom::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* estilo = estiloDe(opt);
    const Linha* l = simples(opt, estilo) && !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
                         ? linha(opt.text, opt.font) : nullptr;
    // The text's room, as the style gives it to an item with text only.
    const int margem = margemTexto(opt, estilo);
    const QRect area = opt.rect.adjusted(margem, 0, -margem, 0);
    // A line cut short (elided) or taller than its room is the style's to paint.
    if (!l || l->layout.lineAt(0).naturalTextWidth() > area.width()
        || l->layout.boundingRect().size().toSize().height() > area.height())
        return estilo->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
    const QSize caixa = l->layout.boundingRect().size().toSize();
    const QPointF posicao(area.x(), QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, caixa, area).top());

    // Background and selection by the style, the kept text over them in the style's colours.
    const QString texto = opt.text;
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    estilo->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
    p->save();
    if (p->hasClipping()) p->setClipRegion(p->clipRegion() & opt.rect);
    else p->setClipRect(opt.rect);
    QPalette::ColorGroup grupo = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (grupo == QPalette::Normal && !(opt.state & QStyle::State_Active)) grupo = QPalette::Inactive;
    p->setPen(opt.palette.color(grupo, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    l->layout.draw(p, posicao);
    p->restore();
}

QSize DelegadoCupom::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(Qt::SizeHintRole).isValid()) return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle* estilo = estiloDe(opt);
    const Linha* l = simples(opt, estilo) ? linha(opt.text, opt.font) : nullptr;
    if (!l) return QStyledItemDelegate::sizeHint(option, index);
    return l->tamanho + QSize(2 * margemTexto(opt, estilo), 0);
}

} // namespace vendas
