#pragma once
// The reports as the rest of the program reaches them, and their part of the start-up
// registration (the report centre and its reports).
#include "platform/Currency.h"
#include <QString>

class QWidget;

namespace relatorios {
void registra();

// The period report ("frmRelatVendas") over this workstation's RelVendas just built: every row
// by product, the period's four totals, the caption; modally over pai.
void mostraRelatVendas(QWidget* pai, Currency custo, Currency venda, Currency lucro, Currency custoEntrada,
                       const QString& titulo);
}
