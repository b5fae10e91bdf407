/*
 * Switches the program's skins for a test and measures the colours a widget shows. A test goes
 * through aparencias(), holds an Aparencia while its widgets are drawn, takes their picture with
 * foto() and passes it to the colour functions. The loaded skin is shared by the whole process, so
 * two Aparencia objects must not overlap.
 */
#include "Aparencia.h"
#include "platform/Skin.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

namespace teste {

QStringList skinsDoPrograma()
{
    const QDir pasta(QStringLiteral(TALVO_SOURCE_DIR "/skins"));
    QStringList r;
    for (const QString& n : pasta.entryList({"*.skn"}, QDir::Files, QDir::Name)) r << pasta.filePath(n);
    return r;
}

QStringList aparencias() { return QStringList{QString()} + skinsDoPrograma(); }

Aparencia::Aparencia(const QString& skin)
{
    // Comes first so that "" gives the bare look even when a skin was loaded before.
    skin::descarrega();
    if (!skin.isEmpty()) carregada_ = skin::carrega(skin);
}

Aparencia::~Aparencia() { skin::descarrega(); }

QImage foto(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

namespace {
QRgb maisComum(const std::map<QRgb, int>& conta)
{
    QRgb melhor = 0;
    int n = 0;
    // On a tie the lower colour value wins, as the map is sorted and only a larger count replaces
    // it. An empty count, as from two equal pictures, gives 0.
    for (const auto& [cor, vezes] : conta)
        if (vezes > n) melhor = cor, n = vezes;
    return melhor;
}
} // namespace

QRgb corDoTexto(const QImage& comTexto, const QImage& semTexto)
{
    std::map<QRgb, int> conta;
    for (int y = 0; y < comTexto.height() && y < semTexto.height(); ++y)
        for (int x = 0; x < comTexto.width() && x < semTexto.width(); ++x)
            if (comTexto.pixel(x, y) != semTexto.pixel(x, y)) ++conta[comTexto.pixel(x, y)];
    return maisComum(conta);
}

QRgb corDeFundo(const QImage& img)
{
    std::map<QRgb, int> conta;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++conta[img.pixel(x, y)];
    return maisComum(conta);
}

double maiorContraste(const QImage& img)
{
    auto luz = [](QRgb c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(qRed(c) / 255.0) + 0.7152 * linear(qGreen(c) / 255.0) + 0.0722 * linear(qBlue(c) / 255.0);
    };
    const double fundo = luz(corDeFundo(img));
    // Contrast runs from 1 for a single colour to 21 for black on white: 1.05 / 0.05.
    double maior = 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double l = luz(img.pixel(x, y));
            maior = std::max(maior, (std::max(l, fundo) + 0.05) / (std::min(l, fundo) + 0.05));
        }
    return maior;
}

} // namespace teste
