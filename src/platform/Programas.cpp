#include "Programas.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace programas {

namespace {
std::function<bool(const QString&, const QStringList&)>& manipulador()
{
    static std::function<bool(const QString&, const QStringList&)> h;
    return h;
}
} // namespace

QStringList candidatos(const QString& programa)
{
    const QString n = QFileInfo(programa.trimmed()).fileName().toLower();
    if (n == QLatin1String("calc.exe") || n == QLatin1String("calc"))
        return {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc", "qalculate-gtk"};
    if (n == QLatin1String("notepad.exe") || n == QLatin1String("notepad"))
        return {"gedit", "gnome-text-editor", "kate", "mousepad", "pluma", "xed", "leafpad"};
    return {programa.trimmed()};
}

QString localiza(const QString& programa)
{
    for (const QString& c : candidatos(programa)) {
        if (c.contains(u'/')) {
            const QFileInfo f(c);
            if (f.isFile() && f.isExecutable())
                return f.absoluteFilePath();
            continue;
        }
        const QString achado = QStandardPaths::findExecutable(c);
        if (!achado.isEmpty())
            return achado;
    }
    return QString();
}

bool abreLink(const QString& url)
{
    if (manipulador())
        return manipulador()(url, {});
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QUrl u = QUrl::fromUserInput(url);
    return u.isValid() && QDesktopServices::openUrl(u);
}

bool inicia(const QString& programa, const QStringList& args)
{
    if (manipulador())
        return manipulador()(programa, args);
    const QString caminho = localiza(programa);
    if (caminho.isEmpty())
        return false;
    return QProcess::startDetached(caminho, args);
}

void defineManipulador(std::function<bool(const QString&, const QStringList&)> h) { manipulador() = std::move(h); }

} // namespace programas
