/*
 * Places a panel in its parent's coordinates, so 'sobre' must share that parent for its geometry
 * to match.
 */
#include "Sobreposto.h"

#include <QWidget>

namespace ui {

void centraSobre(QWidget* painel, const QWidget* sobre)
{
    QWidget* janela = painel ? painel->parentWidget() : nullptr;
    if (!janela || !sobre) return;
    const QSize t = painel->sizeHint().boundedTo(janela->size());
    painel->resize(t);
    QPoint p = sobre->geometry().center() - QPoint(t.width() / 2, t.height() / 2);
    // A centre at 30 under a 100-wide panel gives -20, held at 0.
    p.setX(qBound(0, p.x(), qMax(0, janela->width() - t.width())));
    p.setY(qBound(0, p.y(), qMax(0, janela->height() - t.height())));
    painel->move(p);
    painel->raise();
}

} // namespace ui
