#pragma once
// Recording a closed sale: number, cash row, product rows, stock and the emptied open sale,
// all in one transaction on the main database (the local one attached), before anything is
// printed. The receipts receive the number recorded here and never work it out again.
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
    QVector<cupom::Item> itens;   // exactly the rows recorded (and deleted from the open sale)
    Erro erro;
    explicit operator bool() const { return ok; }
};

// The whole record: max(NumVenda) + 1, the MovCaixa row, one MovProd row per open-sale row,
// QE = QE - qde and dtUltVenda on each product, the open-sale rows deleted; then commit.
// A failure (or a kill) leaves none of it: the open sale stays as it was. Two workstations
// closing at once are serialised by the write lock taken before the number is read.
// An empty open sale records nothing (ok false, ErroSemRegistroAtual).
Registro registraVenda(const Venda& v);

// Tests: called after each statement of the record with its step (1 the number, 2 the cash
// row, then the product rows, stock changes and deletions, the last being the commit).
extern void (*aposEscrita)(int passo);

} // namespace vendas
