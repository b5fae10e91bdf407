#pragma once
// Rows of the product movement journal (MovProd), in the one form every writer follows.
#include "data/Banco.h"
#include "platform/Currency.h"
#include <QDate>
#include <QString>
#include <QTime>
#include <memory>

class QSqlQuery;

namespace diario {

struct LinhaMovProd {
    int numVenda = 0;          // 0 on stock entries and adjustments
    QTime hora;
    QDate dtBase;
    QString produto;
    Currency pv;
    double quantid = 0;        // negative on a manual decrease
    Currency valor;
    QString codigo;            // as typed; written zero-padded ("000000")
    Currency pc;
    QString tipo;              // "Saida" or "Entrada"
    double desconto = 0;
    QString tpVenda = QStringLiteral("0");   // "0" tells a stock row from a sold item
    QString tpPagam = QStringLiteral("0");
    QString cdOper = QStringLiteral("0");
    QString codCli = QStringLiteral("0");
};

// A stock row (entry or adjustment) of a product at its price and cost after the change:
// NumVenda 0, Tipo "Entrada" for a quantity above 0 and "Saida" otherwise (an entry passes
// its own kind), Valor = PV x quantity to the cent, the last five columns "0".
LinhaMovProd linhaDeEstoque(const QString& codigo, const QString& produto, Currency pv, Currency pc,
                            double quantid, const QDateTime& quando);

// Appends the row with bound values on the main database (inside the caller's transaction).
bool insere(const LinhaMovProd& l, Erro* erro = nullptr);

// The same INSERT prepared once, for a posting of many rows in one transaction.
class Gravador {
public:
    Gravador();
    ~Gravador();
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;
    bool insere(const LinhaMovProd& l, Erro* erro = nullptr);
private:
    std::unique_ptr<QSqlQuery> q_;
    Erro erro_;   // why it could not be prepared
};

} // namespace diario
