#pragma once
// The consultation of the reserved and deactivated tables (frmConsultaMesas): two lists, each
// entry the table's three digits, " - " and its customer or reason.
#include "shop/Mesas.h"
#include <QDialog>
#include <QVector>

class QListWidget;

namespace vendas {

class FrmConsultaMesas : public QDialog {
public:
    // Filled from the tables as the map read them (index 0 being table 1).
    explicit FrmConsultaMesas(const QVector<mesas::Mesa>& mesas, QWidget* pai = nullptr);

private:
    QListWidget* lstReserva_ = nullptr;
    QListWidget* lstDesativada_ = nullptr;
};

} // namespace vendas
