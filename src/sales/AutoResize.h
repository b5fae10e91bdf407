#pragma once
// Makes a window's hand-placed layout follow the window's size (the sales screen's "Resize").
//
//     // at the end of the window's constructor, once every control is placed at its design size:
//     escala_ = new vendas::AutoResize(this, "Frame2", "txtPesquisa");
//
// On creation it records the geometry and font size of every control of the window: each
// descendant widget with an objectName of its own (the system's control names; Qt's inner
// widgets have none or a "qt_" one), skipping windows of their own (menus, dialogs), widgets
// whose dynamic property "Tag" is "NO" and a main window's own status bar. At each resize of the
// window (not minimised, Enabled) it first holds the window to HMin x WMin, then sets every
// recorded control to its recorded geometry times the ratio of the window's present inner size to
// its recorded inner size (left and width by the width ratio, top and height by the height
// ratio, font size by the smaller of the two), always from the record, so resizes never pile up
// errors and the recorded size gives the recorded layout back. A control inside a QLayout keeps
// the layout's placement; only its font follows. Then the frame named at creation (hidden while
// recording) is shown and the focus goes to the named box when the window can take it.
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

class QWidget;

namespace vendas {

class AutoResize : public QObject {
    Q_OBJECT
public:
    // Records the window's layout at its present size and handles its resizes from then on.
    // 'quadro' (may be empty): the frame hidden while recording and shown after each rescale;
    // 'caixaFoco' (may be empty): the box that takes the focus after each rescale.
    explicit AutoResize(QWidget* janela, const QString& quadro = QString(), const QString& caixaFoco = QString());

    // Properties (defaults: enabled, fonts scaled, no ratio kept, 4800 x 3000 twips).
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }
    bool FontResizable() const { return fontResizable_; }
    void setFontResizable(bool v) { fontResizable_ = v; }
    bool KeepAspectRatio() const { return keepAspect_; }
    // True: AspectRatioValue becomes the window's present outer height / width; false: 0.
    void setKeepAspectRatio(bool v);
    double AspectRatioValue() const { return aspecto_; }
    void setAspectRatioValue(double v) { aspecto_ = v; }
    int HMin() const { return hMin_; }          // twips, outer height
    void setHMin(int twips) { hMin_ = twips; }
    int WMin() const { return wMin_; }          // twips, outer width
    void setWMin(int twips) { wMin_ = twips; }

    // Records the layout again at the window's present size (a window that rebuilt its controls).
    void gravaLayout();
    // Rescales the recorded controls to the window's present inner size.
    void aplicaLayout();

    int controlesGravados() const { return int(registros_.size()); }
    // Rescales done so far (a resize to the size already laid out does not count).
    int rescalas() const { return rescalas_; }

    // Twips of the window's screen to pixels, and back (the system's sizes are twips).
    int pixels(int twips, bool horizontal) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Registro {
        QPointer<QWidget> controle;
        QRect geometria;
        qreal fonte = 0;        // point size (or pixel size when pixel-sized); 0 = none
        bool fonteEmPixels = false;
        bool temFonte = false;
    };
    void passos();              // the resize steps

    QWidget* janela_;
    QPointer<QWidget> quadro_;
    QPointer<QWidget> foco_;
    bool enabled_ = true;
    bool fontResizable_ = true;
    bool keepAspect_ = false;
    double aspecto_ = 0;
    int hMin_ = 3000;
    int wMin_ = 4800;
    bool redimensionando_ = false;  // the control itself is changing the window's height
    QSize base_;                    // inner size when recorded
    QSize aplicado_;                // inner size of the last rescale (invalid: none yet)
    QVector<Registro> registros_;
    int rescalas_ = 0;
};

} // namespace vendas
