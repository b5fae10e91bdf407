#include "Estilo.h"

#include <QApplication>
#include <QProxyStyle>

namespace {
class EstiloTalvo : public QProxyStyle {
public:
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override
    {
        // A skin is a style sheet over this style: the hint holds under every skin.
        if (h == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(h, o, w, r);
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
