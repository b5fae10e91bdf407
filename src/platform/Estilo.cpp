#include "Estilo.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionButton>

namespace {
class EstiloTalvo : public QProxyStyle {
public:
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override
    {
        // A skin is a style sheet over this style: the hint holds under every skin.
        if (h == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(h, o, w, r);
    }

    // The counter is driven by Enter, which moves the focus by code: a focused button shows its
    // focus as after a Tab, or the cashier cannot see which button Enter presses.
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (const auto* b = comFoco(o)) {
            QStyleOptionButton c(*b);
            c.state |= State_KeyboardFocusChange;
            QProxyStyle::drawControl(e, &c, p, w);
            return;
        }
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (const auto* b = comFoco(o)) {
            QStyleOptionButton c(*b);
            c.state |= State_KeyboardFocusChange;
            QProxyStyle::drawPrimitive(e, &c, p, w);
            return;
        }
        QProxyStyle::drawPrimitive(e, o, p, w);
    }

private:
    static const QStyleOptionButton* comFoco(const QStyleOption* o)
    {
        const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o);
        return b && (b->state & State_HasFocus) && !(b->state & State_KeyboardFocusChange) ? b : nullptr;
    }
};
}

namespace estilo {
void instala()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setStyle(new EstiloTalvo);
}
}
