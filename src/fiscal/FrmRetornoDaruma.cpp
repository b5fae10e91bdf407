#include "FrmRetornoDaruma.h"
#include "platform/Skin.h"
#include "ui/TeclaEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QPointer<FrmRetornoDaruma> unica;
}

FrmRetornoDaruma::FrmRetornoDaruma()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmRetornoDaruma");
    skin::aplica(this);
    setWindowTitle("Retorno da Impressora Daruma");
    setWindowModality(Qt::NonModal);
    // It comes up after every sold item: the cashier's keys stay with the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* lay = new QVBoxLayout(this);
    auto label = [&](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(nome);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lay->addWidget(l);
        return l;
    };
    lblRetorno_ = label("lblRetorno");
    lblErro_ = label("lblErro");
    lblAviso_ = label("lblAviso");
    auto* fechar = new QPushButton("&Fechar", this);
    fechar->setObjectName("cmdFechar");
    ui::enterPressiona(fechar);
    lay->addWidget(fechar, 0, Qt::AlignRight);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    setMinimumWidth(460);
}

FrmRetornoDaruma* FrmRetornoDaruma::janela() { return unica.data(); }

void FrmRetornoDaruma::mostra(const QString& retorno, const QString& erro, const QString& aviso)
{
    if (!unica) {
        unica = new FrmRetornoDaruma;
        // A top-level window of its own: nothing owns it but the application's end.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, unica.data(), &QObject::deleteLater);
    }
    FrmRetornoDaruma* w = unica.data();
    w->lblRetorno_->setText(retorno);
    w->lblErro_->setText(erro);
    w->lblAviso_->setText(aviso);
    // Shown over a modal window (the sales screen, a dialog), it joins that window's family,
    // so the user can still read, move and close it.
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* pai = (modal && modal != w) ? modal->window()->windowHandle() : nullptr;
    if (!w->windowHandle()) w->winId();
    w->windowHandle()->setTransientParent(pai);
    QPointer<QWidget> emUso = QApplication::activeWindow();
    w->show();
    if (w->windowHandle()->transientParent() != pai) w->windowHandle()->setTransientParent(pai);
    w->raise();
    // Some window systems activate every new window whatever it asks: give the keys back.
    if (emUso && emUso != w) emUso->activateWindow();
}

void FrmRetornoDaruma::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
