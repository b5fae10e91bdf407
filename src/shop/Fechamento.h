#pragma once
// Recording a closed sale: number, cash row, product rows, stock and the open sale's identity in
// one transaction of the main database, before anything is printed. A table's bill lives in the
// main database and is emptied in that same transaction; a walk-in sale lives in the
// workstation's local file and is emptied afterwards, in a transaction of that file: no commit
// spans the two. The identity recorded with the sale tells, after a kill or a failed commit,
// whether the open sale was recorded; one that was is emptied, never recorded again. The receipts
// receive the number recorded here and never work it out again.
#include "Cupom.h"
#include "VendaAberta.h"
#include "data/Banco.h"
#include <QDateTime>
#include <QString>
#include <QVector>

namespace vendas {

// What the cashier decided, gathered before the transaction.
struct Venda {
    VendaAberta aberta;
    QString tipo;          // DescricaoVenda ("Venda A Vista Dinheiro")
    QString tipVenda;      // PrazoVenda
    QString tipPagam;      // FormaPagamento
    Currency valor;        // the sale total
    QString cdOper;        // first two characters of the operator text
    int cliente = 0;       // ClienteVenda, 0 for none
    QString nomeCliente;   // Documento of a credit sale
    QDateTime quando;
};

struct Registro {
    bool ok = false;
    int numero = 0;               // the sale's NumVenda
    QVector<cupom::Item> itens;   // exactly the rows recorded (and emptied from the open sale)
    Erro erro;
    // The commit failed and the record could not be read back to tell whether it was stored:
    // the open sale stays, and the next closing or start-up records it at most once.
    bool incerto = false;
    explicit operator bool() const { return ok; }
};

// The whole record: max(NumVenda) + 1, the MovCaixa row, one MovProd row per open-sale row,
// QE = QE - qde and dtUltVenda on each product, the identity row; then commit, then the open
// sale emptied. A failure (or a kill) before the commit leaves none of it and the open sale as it
// was. A commit that reports an error is looked up by the identity: recorded means recorded (ok).
// The sale stays recorded when only its emptying fails: the next look (retiraVendaRegistrada)
// empties it. Two workstations closing at once are serialised by the write lock taken before the
// number is read. An empty open sale records nothing (ok false, ErroSemRegistroAtual).
Registro registraVenda(const Venda& v);

// The rows of a walk-in sale that was recorded but not emptied (the workstation stopped, or its
// local file refused the emptying) leave the open sale here, never recorded again; rows added
// since stay, as the next sale. The sales screen calls it when it loads the open sale and before
// each closing. 'numero' is that sale's number when rows of it were removed (0 otherwise); on an
// error nothing changed.
struct Retirada {
    int numero = 0;
    Erro erro;
};
Retirada retiraVendaRegistrada(const VendaAberta& v);

} // namespace vendas
