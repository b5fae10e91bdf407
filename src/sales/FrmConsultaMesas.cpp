/*
 * Sorts the tables it is given into two lists, reserved and deactivated, for reading only. All the
 * work happens in the constructor, which copies the texts into the lists, so the vector need not
 * outlive it and later changes to the tables do not show here.
 */
#include "FrmConsultaMesas.h"
#include "platform/Skin.h"
#include "ui/TeclaEnter.h"
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace vendas {

FrmConsultaMesas::FrmConsultaMesas(const QVector<mesas::Mesa>& mesas, QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmConsultaMesas"));
    setWindowTitle(QStringLiteral("Consulta de Mesas Reservadas e Desativadas"));
    auto* l = new QGridLayout(this);
    auto* rotuloReserva = new QLabel(QStringLiteral("Mesas Reservadas"), this);
    rotuloReserva->setObjectName(QStringLiteral("lblReserva"));
    auto* rotuloDesativada = new QLabel(QStringLiteral("Mesas Desativadas"), this);
    rotuloDesativada->setObjectName(QStringLiteral("lblDesativada"));
    lstReserva_ = new QListWidget(this);
    lstReserva_->setObjectName(QStringLiteral("lstReserva"));
    lstDesativada_ = new QListWidget(this);
    lstDesativada_->setObjectName(QStringLiteral("lstDesativada"));
    for (QListWidget* lista : {lstReserva_, lstDesativada_}) {
        // A whole customer's name (45 letters) after the table's number.
        lista->setMinimumSize(lista->fontMetrics().averageCharWidth() * 52, 260);
    }
    rotuloReserva->setBuddy(lstReserva_);
    rotuloDesativada->setBuddy(lstDesativada_);
    QPushButton* sair = ui::botaoCadastro(QStringLiteral("Sair"), QStringLiteral("&Sair"), this,
                                          QStringLiteral("Sair da Consulta de Mesas"));
    // The lists hand nothing back, so leaving by the button is a plain reject, the same as Esc.
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    l->addWidget(rotuloReserva, 0, 0);
    l->addWidget(rotuloDesativada, 0, 1);
    l->addWidget(lstReserva_, 1, 0);
    l->addWidget(lstDesativada_, 1, 1);
    l->addWidget(sair, 2, 1, Qt::AlignRight);

    // n is the table's number and n - 1 its place in the vector: mesas[6] is table 7, listed as
    // "007 - " and its text.
    for (int n = 1; n <= mesas.size(); ++n) {
        const mesas::Mesa& m = mesas[n - 1];
        const QString entrada = mesas::tabela(n) + QStringLiteral(" - ") + m.produto;
        // A free table or one in use matches neither branch and is left out.
        if (m.estado == mesas::Estado::Reservada) lstReserva_->addItem(entrada);
        else if (m.estado == mesas::Estado::Desativada) lstDesativada_->addItem(entrada);
    }
    skin::aplica(this);
    lstReserva_->setFocus();
}

} // namespace vendas
