#pragma once
// The 48-column cash totals listing: the lines of the window's list (which the Windows printer
// prints as shown) and the port's own version, from the totals and the panel's inputs.
#include "TotaisCaixa.h"

#include <QString>
#include <QStringList>

namespace caixa {

// What the panel hands the totals window, as the window's labels hold it.
struct Cabecalho {
    QString codCaixa = QStringLiteral("0");   // "0" for every operator, else the two-digit code
    QString nomeCaixa = QStringLiteral("TODOS");
    QString dtinicial, dtfinal;                // dd/mm/yyyy
    QString oper = QStringLiteral("TODOS");    // the signature line
};

// The captions of the window's hidden labels that title the report lines, by label name
// ("Label1", "lbl", "Label9"...); empty for an unknown name.
QString legenda(const QString& rotulo);
QStringList rotulosDeLegenda();

// A figure as the window's labels show it: "0.00", and right-aligned in ten columns (a longer
// figure kept whole).
QString figura(Currency v);
QString alinhada(Currency v);

// The list's lines below the store header, from "Totalizacao do Caixa" to the last empty line.
QStringList linhasNaTela(const Cabecalho& c, const Totais& t);
// The port's lines below the store header: the cost, sale value and profit block added, its
// columns as the port sets them, ending on the signature (the empty lines that follow are the
// printout's tail).
QStringList linhasNaPorta(const Cabecalho& c, const Totais& t, const Vendidos& v);
// Empty lines after the port version.
inline constexpr int CaudaPorta = 13;

} // namespace caixa
