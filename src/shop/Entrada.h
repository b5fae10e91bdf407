#pragma once
// Stock entries apart from the window: the price the entry panel offers from cost and margin,
// the quantity a typed text gives, and the posting of pending lines (EntraProd) into the
// catalogue and the product journal in one transaction.
#include "data/Banco.h"
#include "platform/Currency.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace entrada {

// The sale price the entry offers: catalogo::precoPelaMargem to the cent. Nothing when either
// text is no number.
std::optional<Currency> precoPorMargem(const QString& custo, const QString& margem);

// A typed quantity (Brazilian rules, "0,125" or "1.5") to three decimals; a text that is no
// number gives 0.
double quantidadeDe(const QString& texto);

// The row identities (esquema::ColunaIdentidade) of the pending lines, in table order.
QVector<qint64> linhasPendentes(Erro* erro = nullptr);

struct Resultado {
    bool ok = false;
    int lancadas = 0;            // lines posted (those of the list still pending when it ran)
    QString ultimoCodigo;        // the product of the last line posted
    QString mensagem;            // what the user is told when it failed
    Erro erro;
};

// Posts the lines with these identities that are still pending: for each, the product's
// stock grows by the quantity (on the row, QE = QE + ?), its cost, price, margin and expiry
// become the line's, an "Entrada" journal row is written and the line is deleted, all in one
// transaction. A line whose product is no longer in the catalogue refuses the whole posting
// (nothing written), naming it. Lines not in the list (added meanwhile elsewhere) stay.
// antesDeConfirmar runs inside the transaction just before the commit (tests: a kill there).
Resultado lanca(const QVector<qint64>& linhas, const QDateTime& quando,
                const std::function<void()>& antesDeConfirmar = {});

// Deletes the pending lines with these identities in one transaction (abandoning an entry).
bool apaga(const QVector<qint64>& linhas, Erro* erro = nullptr);

} // namespace entrada
