#include "Pesquisa.h"
#include <QLineEdit>
#include <QPointer>

namespace {
QString& caixa()
{
    static QString texto;
    return texto;
}
QPointer<QLineEdit>& tela()
{
    static QPointer<QLineEdit> t;
    return t;
}
}

QString frmVendas::txtPesquisa() { return tela() ? tela()->text() : caixa(); }
void frmVendas::defineTxtPesquisa(const QString& texto)
{
    if (tela()) tela()->setText(texto);
    else caixa() = texto;
}
void frmVendas::ligaTxtPesquisa(QLineEdit* t)
{
    // The screen's own box while it exists; empty again once it unloads.
    tela() = t;
    caixa().clear();
}
