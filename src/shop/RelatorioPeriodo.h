#pragma once
// The period sales and entries report: the product journal of a range of days summed per
// product code and kind into this workstation's RelVendas, with the four totals.
#include "data/Banco.h"
#include "platform/Currency.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace periodo {

struct Periodo {
    QDate inicial;
    QDate final_;
};
// The two period boxes (dd/mm/yyyy); nothing when either holds no real date.
std::optional<Periodo> periodoDe(const QString& inicial, const QString& final_);

struct Totais {
    Currency custo;          // PC x Quantid over the "Saida" rows
    Currency venda;          // Valor over the "Saida" rows (each sale to the cent)
    Currency lucro;          // venda - custo
    Currency custoEntrada;   // PC x Quantid over the "Entrada" rows
};

struct Resultado {
    bool ok = false;
    Erro erro;
    Totais totais;
    explicit operator bool() const { return ok; }
};

// The counting label of a phase: "Contando.: 3->10".
QString contador(int i, int n);
// The report window's caption for the period as typed.
QString titulo(const QString& inicial, const QString& final_);

// RelVendas as the main connection names it (the local file is attached there as "local").
QString tabelaRelVendas();
// The local RelVendas ready for a build: created when missing, created afresh when an older
// table cannot keep fractional quantities (its rows are scratch).
bool garanteRelVendas(Erro* erro = nullptr);

// Called at the start and end of each phase: summing (the period's journal rows), then
// replacing (the rows the table held).
using Progresso = std::function<void(int feitas, int total)>;

// Empties RelVendas and fills it with one row per code and kind of the journal rows whose
// DT_BASE falls in the period, both days included ("Saida" groups first, each group in the
// order of its first row by NumVenda): Produto of that first row, Qde the sum of Quantid,
// Valor the sum of the rows' values to the cent; and the totals, each row's amount brought to
// the cent, except the value of what was sold: each sale's rows summed and brought to the cent
// once, as the customer paid it and the cash book has it. The journal is read first; the table
// is replaced in one short transaction, so a failure leaves RelVendas as it was.
Resultado monta(const Periodo& p, const Progresso& progresso = {});

} // namespace periodo
