/*
 * Creates the two buttons as children of the frame, so Qt deletes them with it, and leaves their
 * clicks unconnected.
 */
#include "Controle.h"
#include "TeclaEnter.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

Controle::Controle(QWidget* pai) : QGroupBox(QStringLiteral("Controle"), pai)
{
    setObjectName(QStringLiteral("Controle"));
    imprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("Imprimir"));
    sair_ = new QPushButton(QStringLiteral("Sair"), this);
    sair_->setObjectName(QStringLiteral("Sair"));
    for (QPushButton* b : {imprimir_, sair_}) enterPressiona(b);
    auto* l = new QHBoxLayout(this);
    l->addWidget(imprimir_);
    // Takes up the spare width, keeping the buttons at opposite edges.
    l->addStretch(1);
    l->addWidget(sair_);
}

}
