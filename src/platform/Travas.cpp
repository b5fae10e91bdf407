#include "Travas.h"

#include <QGuiApplication>
#include <QLibrary>

namespace {

std::function<travas::Estado()>& fonte()
{
    static std::function<travas::Estado()> f;
    return f;
}

#if QT_CONFIG(xcb)
// XkbGetIndicatorState from libX11, resolved when first needed so that only a program showing
// windows on X11 uses it.
using LeIndicadores = int (*)(Display*, unsigned int, unsigned int*);
LeIndicadores leIndicadores()
{
    static LeIndicadores f = [] {
        QLibrary x11(QStringLiteral("X11"), 6);
        return reinterpret_cast<LeIndicadores>(x11.resolve("XkbGetIndicatorState"));
    }();
    return f;
}
#endif

} // namespace

namespace travas {

Estado doTeclado()
{
#if QT_CONFIG(xcb)
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* tela = x11 ? x11->display() : nullptr;
    if (!tela) return {};
    LeIndicadores f = leIndicadores();
    constexpr unsigned int teclado = 0x0100;   // XkbUseCoreKbd
    unsigned int indicadores = 0;
    if (!f || f(tela, teclado, &indicadores) != 0) return {};
    // The core keyboard's first two indicators are Caps Lock and Num Lock.
    return {bool(indicadores & 0x1), bool(indicadores & 0x2)};
#else
    return {};
#endif
}

Estado le() { return fonte() ? fonte()() : doTeclado(); }

void defineFonte(std::function<Estado()> f) { fonte() = std::move(f); }

}
