/*
 * Builds a row of four step buttons around a caption and turns each click into a call on the Dados
 * object. The buttons share one path, move(), which runs the optional hook and then the step. The
 * bar keeps only a reference, so the Dados object must outlive it.
 */
#include "BarraDados.h"
#include "TeclaEnter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace ui {

BarraDados::BarraDados(Dados& dados, const QString& nome, const QString& legenda, QWidget* pai)
    : QWidget(pai), dados_(dados)
{
    setObjectName(nome);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The step is a pointer to a Dados method, captured by value in the click handler because that
    // handler outlives this constructor.
    auto botao = [&](const char* sufixo, const QString& texto, const QString& dica, bool (Dados::*passo)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome + QLatin1String(sufixo));
        b->setText(texto);
        b->setToolTip(dica);
        enterPressiona(b);
        connect(b, &QToolButton::clicked, this, [this, passo] { move(passo); });
        return b;
    };
    l->addWidget(botao("Primeiro", QStringLiteral("|<"), QStringLiteral("Primeiro"), &Dados::primeiro));
    l->addWidget(botao("Anterior", QStringLiteral("<"), QStringLiteral("Anterior"), &Dados::anterior));
    legenda_ = new QLabel(legenda, this);
    legenda_->setObjectName(nome + QLatin1String("Legenda"));
    l->addWidget(legenda_, 1);
    l->addWidget(botao("Proximo", QStringLiteral(">"), QStringLiteral("Próximo"), &Dados::proximo));
    l->addWidget(botao("Ultimo", QStringLiteral(">|"), QStringLiteral("Último"), &Dados::ultimo));
}

void BarraDados::move(bool (Dados::*passo)())
{
    // Runs even when the step then finds nowhere to go, since the outcome is known only
    // afterwards.
    if (antes_) antes_();
    // At either end or in an empty set the button does nothing: no message, as the control.
    (void)(dados_.*passo)();
}

}
