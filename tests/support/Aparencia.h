#pragma once
// The looks a window is met in: no skin (a fresh installation) and each skin shipped with the
// program, and the pixels it then shows.
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace teste {

// The skins of the source tree's skins/ folder, full paths, by name.
QStringList skinsDoPrograma();
// "" (no skin) followed by every shipped skin.
QStringList aparencias();
// Loads the look named by aparencias() (none for ""); false when the skin cannot be read.
bool usaAparencia(const QString& skin);
// What the widget shows, as RGB pixels.
QImage foto(QWidget* w);
// The colour most of a text's pixels take: what differs between the widget drawn with its text
// and drawn without it.
QRgb corDoTexto(const QImage& comTexto, const QImage& semTexto);
// The colour most pixels of an image take.
QRgb corDeFundo(const QImage& img);

} // namespace teste
