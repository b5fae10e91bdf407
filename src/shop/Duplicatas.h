#pragma once
// Bills to pay (Duplicatas) apart from the register window: the register's views, a new bill,
// an edit, the payment with its cash row and the delete by due date, each one statement or one
// short transaction of the main database. A bill is known by its Codigo, never by a grid row.
#include "data/Banco.h"
#include "platform/Currency.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

namespace duplicatas {

// Which bills a view lists: all, or those whose Situacao begins with "PAGO" / "ABERTO" (in
// any case, as the old engine's LIKE 'PAGO*' compared).
enum class Situacoes { Todas, Pagas, Abertas };

struct Consulta {
    QString texto;          // a RecordSource
    QVariantList valores;   // its bound values
};
// The status filters' query, sorted by Codigo; Todas: the issue-date order of the load.
Consulta consulta(Situacoes s);

// The document of a new bill: the first six characters of the typed number, as "000000" gives
// them (12 -> "000012"). Empty when the text is no number (the inclusion refuses it).
QString documentoDaInclusao(const QString& digitado);

struct Nova {
    QString descricao;      // stored in upper case
    QString documento;      // documentoDaInclusao
    QDate emissao;
    QDate vencimento;       // invalid: stored without a due date
    Currency valor;
};
// One INSERT, "ABERTO" with no payment, interest or discount: the new bill's Codigo (0 on failure).
qint64 inclui(const Nova& n, Erro* erro = nullptr);

struct Alteracao {
    QDate emissao;
    QDate vencimento;
    QString documento;      // stored as typed
    Currency valor;
};
// One UPDATE of the bill with that Codigo; a bill deleted meanwhile fails with ErroRegistroExcluido.
bool altera(qint64 codigo, const Alteracao& a, Erro* erro = nullptr);

// A payment as the user confirmed it, for the bill chosen when the payment frame opened.
struct Pagamento {
    qint64 codigo = 0;
    QString situacaoVista;  // its Situacao then (never exactly "PAGO": the start refuses those)
    Currency valorVisto;    // its Valor then, which the frame showed
    Currency juros;         // as typed; rounded to cents here
    Currency desconto;
    QDate pagamento;        // a valid date
    QDateTime quando;       // the confirmation: the cash row's date and time
};

enum class Desfecho {
    Pago,
    JaPaga,     // exactly "PAGO" when checked again (another workstation paid it first)
    Alterada,   // its Situacao or Valor no longer as the frame showed it
    Excluida,   // no longer in the table
    ForaDaFaixa,// the amount paid does not fit the money type
    Falha,      // the database refused: erro says why
};

struct Paga {
    Desfecho desfecho = Desfecho::Falha;
    Currency valorPago;     // the bill's new Valor
    qint64 numVenda = 0;    // the cash row's number
    Erro erro;
    explicit operator bool() const { return desfecho == Desfecho::Pago; }
};

// The amount paid: Valor + interest to the cent - discount, to the cent; nothing beyond the range.
std::optional<Currency> valorPago(Currency valor, Currency juros, Currency desconto);

// In one transaction: the bill checked again (still there, Situacao and Valor as seen), its
// Juros, Desconto, Valor, Situacao "PAGO" and Pagamento, then the cash row "Pagamento de
// duplicatas" numbered highest + 1 inside the lock, with minus the amount paid, "PAGO" and the
// text 0 in tipVenda, tipPagam, CD_OPER and CodCli. Any failure leaves neither.
Paga paga(const Pagamento& p);

struct Exclusao {
    bool ok = false;
    int excluidas = 0;
    Erro erro;
};
// Deletes, in one statement, the bills of the view whose due date lies from inicial to final,
// both included; a bill without a due date never goes. None matching is success.
Exclusao excluiPorVencimento(Situacoes vista, const QDate& inicial, const QDate& final);

} // namespace duplicatas
