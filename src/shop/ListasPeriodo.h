#pragma once
// The period lists: the bills due in a period, the clients' open credit sales of a period and
// the products in stock expiring in one. What each list and each of its filters hands the
// list's cursor (dates always bound as dates), and the 48-column printouts.
#include "data/Banco.h"
#include "shop/RelatorioPeriodo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Cursor;

namespace listas {

// A list cursor's RecordSource and the values bound to it.
struct Consulta {
    QString sql;
    QVariantList valores;
};

// One entry of a list's filter frame.
struct Filtro {
    QString texto;
    Consulta consulta;
};

// What a list prints after the store header: its head (title, rule, column heading), one or
// more lines per row built from the row's fields, and the closing rule.
struct Impresso {
    QStringList cabeca;
    QStringList campos;                                   // the fields a row's lines read, in order
    QStringList (*linhas)(const QVariantList& valores);   // the row's lines from those fields
};
QStringList corpo(const Impresso& i, const QVector<QVariantList>& linhas);
// Every row of the cursor's set, first to last, as the fields named (no value for a missing one).
QVector<QVariantList> linhasDe(const Cursor& c, const QStringList& campos);

// The payables: the bills due in the period (both days in), by due date, open and paid alike.
Consulta duplicatas(const periodo::Periodo& p);
// "em aberto", "pagas", "todas", each within the period.
QList<Filtro> filtrosDuplicatas(const periodo::Periodo& p);
const Impresso& impressoDuplicatas();

// The receivables: the rows still "EM ABERTO" dated in the period, by client code; one client's
// only when 'cliente' is given.
Consulta contasAReceber(const periodo::Periodo& p, const QString& cliente = QString());
// "Todos os clientes", then each client with rows open in the period, by code.
QList<Filtro> filtrosContasAReceber(const periodo::Periodo& p, Erro* erro = nullptr);
const Impresso& impressoContasAReceber();

// The expiry list: products with stock above zero whose expiry date falls in the period.
Consulta aVencer(const periodo::Periodo& p);
// The list's own load: the whole catalogue by description.
Consulta todosOsProdutos();
// The five stock filters over the whole catalogue, by description.
QList<Filtro> filtrosEstoque();
const Impresso& impressoAVencer();

// Empty lines written to the port after each of these printouts.
inline constexpr int CaudaPorta = 11;

} // namespace listas
