#include "TeclaEnter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

void TeclaEnter::quando(QWidget* w, std::function<void()> acao)
{
    acoes_.insert(w, std::move(acao));
    w->installEventFilter(this);
}

bool TeclaEnter::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad's Enter carries the keypad modifier: it confirms as the main Enter does.
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            auto it = acoes_.find(o);
            if (it != acoes_.end()) {
                auto acao = it.value();   // the action may close the window
                acao();
                return true;
            }
        }
    }
    return QObject::eventFilter(o, e);
}

QPushButton* botaoCadastro(TeclaEnter* enter, const QString& nome, const QString& texto, QWidget* pai,
                           const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setDefault(false);
    if (!dica.isEmpty()) b->setToolTip(dica);
    enter->quando(b, [b] { if (b->isEnabled()) b->click(); });
    return b;
}

}
