#include "TeclaEnter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

bool ehEnter(const QKeyEvent* k)
{
    // The keypad's Enter carries the keypad modifier: it confirms as the main Enter does.
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

void TeclaEnter::quando(QWidget* w, std::function<void()> acao)
{
    acoes_.insert(w, std::move(acao));
    w->installEventFilter(this);
}

bool TeclaEnter::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && ehEnter(static_cast<QKeyEvent*>(e))) {
        auto it = acoes_.find(o);
        if (it != acoes_.end()) {
            auto acao = it.value();   // the action may close the window
            acao();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

namespace {
// One for the whole program: it holds no state of any window.
class Pressiona : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !ehEnter(static_cast<QKeyEvent*>(e))) return false;
        auto* b = static_cast<QAbstractButton*>(o);
        if (b->isEnabled() && b->isVisible()) b->click();
        return true;
    }
};
} // namespace

void enterPressiona(QAbstractButton* b)
{
    static Pressiona pressiona;
    if (auto* p = qobject_cast<QPushButton*>(b)) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }
    b->installEventFilter(&pressiona);
}

QPushButton* botaoCadastro(const QString& nome, const QString& texto, QWidget* pai, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    if (!dica.isEmpty()) b->setToolTip(dica);
    enterPressiona(b);
    return b;
}

}
