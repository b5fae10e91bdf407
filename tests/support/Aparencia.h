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
// The look named by aparencias() ("" for none) for the life of the object; no skin afterwards,
// also when the test stops half-way.
class Aparencia {
public:
    explicit Aparencia(const QString& skin);
    ~Aparencia();
    Aparencia(const Aparencia&) = delete;
    Aparencia& operator=(const Aparencia&) = delete;
    bool carregada() const { return carregada_; }   // false when the skin could not be read
private:
    bool carregada_ = true;
};
// What the widget shows, as RGB pixels.
QImage foto(QWidget* w);
// The colour most of a text's pixels take: what differs between the widget drawn with its text
// and drawn without it.
QRgb corDoTexto(const QImage& comTexto, const QImage& semTexto);
// The colour most pixels of an image take.
QRgb corDeFundo(const QImage& img);
// The contrast ratio (as WCAG reckons it) of the pixel that stands out most from the image's
// most common colour: a text's own colour against its ground.
double maiorContraste(const QImage& img);

} // namespace teste
