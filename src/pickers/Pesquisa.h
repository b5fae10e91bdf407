#pragma once
// The sales screen's search box "CÓDIGO / DESCRIÇÃO / BARRA" as the other windows reach it:
// the product picker leaves the picked code there, the product register and the stock entries
// read it afterwards. Empty at start and whenever the sales screen unloads.
#include <QString>

class QLineEdit;

namespace frmVendas {
QString txtPesquisa();
void defineTxtPesquisa(const QString& texto);
// The sales screen's box itself while the screen exists (nullptr when it unloads).
void ligaTxtPesquisa(QLineEdit* caixa);
}
