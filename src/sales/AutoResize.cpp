#include "AutoResize.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace vendas {

namespace {
// A layout (or one nested in it) places the widget.
bool noLayout(const QLayout* l, const QWidget* w)
{
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w) return true;
        if (item->layout() && noLayout(item->layout(), w)) return true;
    }
    return false;
}

bool colocadoPorLayout(const QWidget* w)
{
    const QWidget* pai = w->parentWidget();
    return pai && pai->layout() && noLayout(pai->layout(), w);
}

// What the window's own edges hold (menu bar, tool bars, status bar of a main window): their
// alignment keeps them in place.
bool alinhadoNaJanela(const QWidget* w)
{
    if (!qobject_cast<const QMainWindow*>(w->parentWidget())) return false;
    return qobject_cast<const QStatusBar*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w);
}

// Inside a popup or dialog of its own (a combo's list, a menu), not a control of this window.
bool emOutraJanela(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w; p && p != janela; p = p->parentWidget())
        if (p->isWindow()) return true;
    return false;
}

bool ehLinha(const QWidget* w)
{
    const auto* f = qobject_cast<const QFrame*>(w);
    return f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine);
}
} // namespace

AutoResize::AutoResize(QWidget* janela, const QString& quadro, const QString& caixaFoco)
    : QObject(janela), janela_(janela)
{
    setObjectName(QStringLiteral("Resize"));
    if (!quadro.isEmpty()) quadro_ = janela->findChild<QWidget*>(quadro);
    if (!caixaFoco.isEmpty()) foco_ = janela->findChild<QWidget*>(caixaFoco);
    // Hidden from the recording until the first rescale, so the screen never shows its design
    // layout at another size.
    if (quadro_) quadro_->hide();
    gravaLayout();
    janela->installEventFilter(this);
}

int AutoResize::pixels(int twips, bool horizontal) const
{
    const int dpi = horizontal ? janela_->logicalDpiX() : janela_->logicalDpiY();
    return qRound(double(twips) * dpi / 1440.0);
}

void AutoResize::setKeepAspectRatio(bool v)
{
    keepAspect_ = v;
    const QRect f = janela_->frameGeometry();
    aspecto_ = (v && f.width() > 0) ? double(f.height()) / double(f.width()) : 0.0;
}

void AutoResize::gravaLayout()
{
    registros_.clear();
    aplicado_ = QSize();
    base_ = janela_->size();
    const QList<QWidget*> filhos = janela_->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        const QString nome = w->objectName();
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_"))) continue;
        if (w->isWindow() || emOutraJanela(w, janela_)) continue;
        if (alinhadoNaJanela(w)) continue;
        if (w->property("Tag").toString() == QLatin1String("NO")) continue;
        Registro r;
        r.controle = w;
        r.geometria = w->geometry();
        if (!ehLinha(w)) {
            const QFont f = w->font();
            r.fonteEmPixels = f.pointSizeF() <= 0;
            r.fonte = r.fonteEmPixels ? f.pixelSize() : f.pointSizeF();
            r.temFonte = r.fonte > 0;
        }
        registros_.push_back(r);
    }
}

void AutoResize::aplicaLayout()
{
    if (redimensionando_) return;
    const Qt::WindowStates estado = janela_->windowState();
    if (keepAspect_ && aspecto_ > 0 &&
        !(estado & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The resize this raises finds redimensionando_ set and rescales nothing.
        redimensionando_ = true;
        const QRect f = janela_->frameGeometry();
        const int borda = f.height() - janela_->height();
        janela_->resize(janela_->width(), qRound(f.width() * aspecto_) - borda);
        redimensionando_ = false;
    }
    if (base_.width() <= 0 || base_.height() <= 0) return;
    // Single precision, as the layout's ratios have always been worked out.
    const float sx = float(janela_->width()) / float(base_.width());
    const float sy = float(janela_->height()) / float(base_.height());
    const float s = sx < sy ? sx : sy;
    for (const Registro& r : registros_) {
        QWidget* w = r.controle;
        if (!w) continue;   // destroyed since the recording
        if (fontResizable_ && r.temFonte) {
            QFont f = w->font();
            const qreal tamanho = qreal(s * float(r.fonte));
            if (r.fonteEmPixels) {
                if (qRound(tamanho) > 0) f.setPixelSize(qRound(tamanho));
            } else if (tamanho > 0) {
                f.setPointSizeF(tamanho);
            }
            w->setFont(f);
        }
        if (colocadoPorLayout(w)) continue;
        const QRect& g = r.geometria;
        w->setGeometry(qRound(sx * float(g.x())), qRound(sy * float(g.y())), qRound(sx * float(g.width())),
                       qRound(sy * float(g.height())));
    }
    aplicado_ = janela_->size();
    ++rescalas_;
}

void AutoResize::passos()
{
    if (janela_->isMinimized() || !enabled_) return;
    // The window's outer size never goes below the minimum; a change here comes back as a resize
    // that runs these steps in full first.
    const int hMin = pixels(hMin_, false), wMin = pixels(wMin_, true);
    if (janela_->frameGeometry().height() < hMin)
        janela_->resize(janela_->width(), hMin - (janela_->frameGeometry().height() - janela_->height()));
    if (janela_->frameGeometry().width() < wMin)
        janela_->resize(wMin - (janela_->frameGeometry().width() - janela_->width()), janela_->height());
    // The layout is a function of the size: a size already laid out needs no second pass.
    if (janela_->size() != aplicado_) aplicaLayout();
    if (quadro_) quadro_->show();
    // A screen loaded hidden cannot take the focus; the first rescale after it shows moves it.
    if (foco_ && janela_->isVisible() && foco_->isEnabled() && foco_->isVisibleTo(janela_))
        foco_->setFocus(Qt::OtherFocusReason);
}

bool AutoResize::eventFilter(QObject* o, QEvent* e)
{
    if (o == janela_) {
        if (e->type() == QEvent::Resize) {
            passos();
        } else if (e->type() == QEvent::WindowStateChange) {
            // Restoring a minimised window rescales, even when its size did not change.
            const auto* m = static_cast<QWindowStateChangeEvent*>(e);
            if ((m->oldState() & Qt::WindowMinimized) && !janela_->isMinimized()) {
                aplicado_ = QSize();
                passos();
            }
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace vendas
