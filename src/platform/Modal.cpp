#include "Modal.h"
#include "Interacao.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace modal {

namespace {

std::function<void(QWidget*)>& manipulador()
{
    static std::function<void(QWidget*)> h;
    return h;
}

// Ends the local loop when the window hides, closes or goes away.
class Vigia : public QObject {
public:
    Vigia(QWidget* w, QEventLoop* loop) : loop_(loop)
    {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }
private:
    QEventLoop* loop_;
};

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

int mostra(QWidget* janela)
{
    if (!janela)
        return 0;
    interacao::antesDeEsperar("modal::mostra");
    if (auto* d = qobject_cast<QDialog*>(janela)) {
        agendaManipulador(d);
        return d->exec();
    }

    QPointer<QWidget> p(janela);
    const Qt::WindowModality antes = janela->windowModality();
    if (janela->isVisible())
        janela->hide();
    janela->setWindowModality(Qt::ApplicationModal);
    janela->show();
    if (janela->isVisible()) {
        QEventLoop loop;
        Vigia vigia(janela, &loop);
        agendaManipulador(janela);
        loop.exec(QEventLoop::DialogExec);
        if (p)
            p->removeEventFilter(&vigia);
    }
    if (p && !p->isVisible())
        p->setWindowModality(antes);
    return 0;
}

void defineManipulador(std::function<void(QWidget*)> h) { manipulador() = std::move(h); }
bool haManipulador() { return bool(manipulador()); }

} // namespace modal
