#include "Modal.h"
#include "Interacao.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <vector>

namespace modal {

namespace {

std::function<void(QWidget*)>& manipulador()
{
    static std::function<void(QWidget*)> h;
    return h;
}

// One running wait: how deep inside notify() its events are, and what stopped it.
struct Espera {
    QEventLoop* loop;
    int profundidade = 0;
    std::exception_ptr erro;
};

std::vector<Espera>& esperas()
{
    static std::vector<Espera> e;
    return e;
}

// Ends the local loop when the window hides, closes or goes away.
class Vigia : public QObject {
public:
    Vigia(QWidget* w, QEventLoop* loop) : janela_(w), loop_(loop)
    {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A window minimised by the window manager is hidden on screen but still open: only
        // a window that was closed or hidden by the program has answered.
        if (e->type() == QEvent::Hide && !janela_->isVisible())
            loop_->quit();
        return false;
    }
private:
    QWidget* janela_;
    QEventLoop* loop_;
};

// The windows shown modally, innermost last: the opener of the next one.
QList<QPointer<QWidget>>& abertas()
{
    static QList<QPointer<QWidget>> a;
    return a;
}

} // namespace

QWidget* abridor(const QWidget* janela)
{
    const auto& a = abertas();
    for (qsizetype i = a.size() - 1; i >= 0; --i)
        if (a[i] && a[i] != janela && a[i]->isVisible())
            return a[i]->window();
    QWidget* ativa = QApplication::activeWindow();
    if (ativa && ativa != janela && ativa->isVisible()) return ativa;
    return nullptr;
}

namespace {

// A window manager keeps a window above the one it is transient for. A top-level window
// without one is transient for the whole application, so the main window (or any other) may
// be stacked over it and over the window that opened it.
QWidget* ficaSobre(QWidget* janela)
{
    // Over the opener even when the window's parent is another (the main window, say): two
    // windows transient for the same parent may stack either way.
    QWidget* dono = abridor(janela);
    if (!dono) return nullptr;
    (void)janela->winId();   // the native window, to hold the link
    (void)dono->winId();
    if (QWindow* w = janela->windowHandle()) w->setTransientParent(dono->windowHandle());
    return dono;
}

void agendaManipulador(QWidget* janela)
{
    if (!manipulador())
        return;
    // Copied now: a nested window's handler is the one in force when it was shown.
    auto h = manipulador();
    QPointer<QWidget> p(janela);
    QTimer::singleShot(0, janela, [p, h]() {
        if (p && p->isVisible())
            h(p.data());
    });
}

} // namespace

bool entrega(const std::function<bool()>& notifica)
{
    auto& pilha = esperas();
    if (pilha.empty())
        return notifica();
    // By index: a wait opened by this event grows the list.
    const size_t i = pilha.size() - 1;
    if (pilha[i].erro)
        return true;   // the wait is being left: nothing more runs in it, as after a real ending
    const bool externo = pilha[i].profundidade == 0;
    ++pilha[i].profundidade;
    struct Volta {
        size_t i;
        ~Volta() { --esperas()[i].profundidade; }
    } volta{i};
    if (!externo)
        return notifica();   // unwinding to the outermost delivery crosses no event loop
    try {
        return notifica();
    } catch (...) {
        if (!pilha[i].erro)
            pilha[i].erro = std::current_exception();
        pilha[i].loop->quit();
        return true;
    }
}

int mostra(QWidget* janela)
{
    if (!janela)
        return 0;
    interacao::antesDeEsperar("modal::mostra");
    QPointer<QWidget> p(janela);
    auto* dialogo = qobject_cast<QDialog*>(janela);
    const Qt::WindowModality antes = janela->windowModality();
    if (dialogo)
        dialogo->setResult(0);
    if (janela->isVisible())
        janela->hide();
    janela->setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> dono = ficaSobre(janela);
    // A window narrower than its caption would show it cut ("Limpeza d… rodutos…").
    if (janela->isWindow() && !janela->isMaximized()) {
        // A window never sized by its code takes the size its layout asks for at the first show.
        const QSize s = janela->testAttribute(Qt::WA_Resized) ? janela->size() : janela->sizeHint();
        if (s.width() < larguraParaTitulo(janela)) {
            // A window of fixed size stays fixed, only wider.
            if (janela->minimumWidth() == janela->maximumWidth()) janela->setFixedWidth(larguraParaTitulo(janela));
            else janela->resize(larguraParaTitulo(janela), s.height());
        }
    }
    janela->show();
    std::exception_ptr erro;
    if (janela->isVisible()) {
        QEventLoop loop;
        Vigia vigia(janela, &loop);
        agendaManipulador(janela);
        esperas().push_back({&loop, 0, {}});
        abertas().push_back(p);
        try {
            loop.exec(QEventLoop::DialogExec);
        } catch (...) {
            // Only without an application that delivers through entrega().
            erro = std::current_exception();
        }
        if (!erro)
            erro = esperas().back().erro;
        esperas().pop_back();
        abertas().pop_back();
        if (p)
            p->removeEventFilter(&vigia);
    }
    if (erro && p && p->isVisible())
        p->hide();   // nothing is left modal over the windows below
    if (p && !p->isVisible()) {
        p->setWindowModality(antes);
        // Closed: the link goes (a hidden window kept loaded must not pass for its opener's
        // active child) and the opener takes the keyboard back, as a window manager gives it.
        if (QWindow* w = p->windowHandle()) w->setTransientParent(nullptr);
        if (dono && dono->isVisible()) dono->activateWindow();
    }
    if (erro)
        std::rethrow_exception(erro);
    return dialogo && p ? dialogo->result() : 0;
}

void defineManipulador(std::function<void(QWidget*)> h) { manipulador() = std::move(h); }

int larguraParaTitulo(const QWidget* janela)
{
    // Title bars use a bold face of about the application's size; the buttons take the rest.
    QFont f = janela->font();
    f.setBold(true);
    constexpr int Botoes = 120;
    return QFontMetrics(f).horizontalAdvance(janela->windowTitle()) + Botoes;
}
bool haManipulador() { return bool(manipulador()); }

} // namespace modal
