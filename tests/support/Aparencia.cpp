#include "Aparencia.h"
#include "platform/Skin.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace teste {

QStringList skinsDoPrograma()
{
    const QDir pasta(QStringLiteral(TALVO_SOURCE_DIR "/skins"));
    QStringList r;
    for (const QString& n : pasta.entryList({"*.skn"}, QDir::Files, QDir::Name)) r << pasta.filePath(n);
    return r;
}

QStringList aparencias() { return QStringList{QString()} + skinsDoPrograma(); }

bool usaAparencia(const QString& skin)
{
    if (skin.isEmpty()) {
        skin::descarrega();
        return true;
    }
    return skin::carrega(skin);
}

QImage foto(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace teste
