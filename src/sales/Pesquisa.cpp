/*
 * Keeps one search text for the whole process, empty until someone sets it.
 */
#include "Pesquisa.h"

namespace {
QString& caixa()
{
    static QString texto;
    return texto;
}
}

QString frmVendas::txtPesquisa() { return caixa(); }
void frmVendas::defineTxtPesquisa(const QString& texto) { caixa() = texto; }
