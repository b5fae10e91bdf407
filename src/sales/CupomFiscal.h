#pragma once
// The fiscal coupon of a sale that is already recorded. The closing stores the sale first (one
// transaction: number, MovCaixa, MovProd, stock, open-sale rows gone), commits, and only then
// hands the committed sale to the printer here; the number printed is the number stored and is
// never worked out again.
//
//     // before anything is recorded:
//     const bool fiscal = vendas::estacaoFiscal();
//     std::unique_ptr<ImpressoraFiscal> driver = fiscal ? vendas::driverAtual() : nullptr;
//     if (fiscal && !driver) { msg::MsgBox(vendas::textoSemDriverFiscal(), msg::OKOnly | msg::Exclamation); return; }
//     … record the sale in one banco::Transacao and commit …
//     if (fiscal) vendas::imprimeCupomFiscal(*driver, venda);   // no transaction open here
#include "shop/Cupom.h"
#include "fiscal/ImpressoraFiscal.h"
#include "platform/Currency.h"
#include "printing/ImprimirTexto.h"

#include <QList>
#include <QString>
#include <memory>

class Cursor;

namespace vendas {

// The open-sale cursor's current row (venda, or a table's item table) as a sold row; read the
// rows before the closing deletes them.
cupom::Item itemDaLinha(const Cursor& linha);

// What the coupon prints of a recorded sale.
struct VendaRegistrada {
    int numVenda = 0;            // the committed MovCaixa.NumVenda
    QList<cupom::Item> itens;    // in open-sale row order (Codigo, Produto, pv, qde, Valor, ICMS)
    QString descricaoVenda;      // the sale's description (MovCaixa.tipo, "Venda A Vista Dinheiro")
    QString tipPagam;            // payment kind as chosen ("Dinheiro", "Cartão", "Cheque a Vista", "Promissoria")
    Currency total;              // the sale total after any discount (the screen's Total)
    Currency pago;               // the amount paid
    QString pagoDigitado;        // the amount paid as the cashier typed it; empty: pago in "0.00"
    Currency troco;              // the change
    QString vendedor;            // the operator text of the screen ("01 OPERADOR.: NOME")
    cupom::Cliente cliente;      // codigo 0: none
};

// The store fields the coupon carries (table Usuario).
struct LojaCupom : relatorios::Loja {   // the store header's fields and the coupon's messages
    QString mens1, mens2, mens3;
};

// The driver of the workstation's current model key (g::ModeloFiscal, kept up to date by the
// settings window), a fresh object at each call; nullptr when the key names no driver.
std::unique_ptr<ImpressoraFiscal> driverAtual();
// ParamLocal.Fiscal is exactly "SIM", read afresh (a setting just stored counts at once).
// False also when the settings cannot be read.
bool estacaoFiscal();
// What the screen says when a fiscal workstation's model key names no driver, before it records
// anything.
QString textoSemDriverFiscal();

// The client of the sale from the shared client cursor's current record (positioned by the
// client picker) when g::ClienteVenda is not 0; codigo 0 and empty texts otherwise.
cupom::Cliente clienteDaVenda();
// The store record, read afresh through frmUsuario::DtaUsuario; empty fields without a row.
LojaCupom lojaDoCupom();

// The coupon's discount total: the sum of pv x qde - valor over the rows, rounded to cents at
// each step.
Currency descontoDoCupom(const QList<cupom::Item>& itens);

// Prints the coupon of a recorded sale on the given driver, in the fixed order: drawer (only when
// ParamLocal.GavetaDin is "SIM"), Abre_Cupom, Vende_Item per row, desconto (only with a discount
// total above zero), Totaliza, Fecha_Cupom. Every argument goes as a copy: what a driver does to
// its parameters never reaches the sale, and g::ClienteVenda is left as it was. g::TotalDesconto starts at "0" for this coupon. The
// drivers show their printers' answers themselves; this reads none of them. Must not be called
// inside a transaction (the drivers wait for the printer and may show messages).
void imprimeCupomFiscal(ImpressoraFiscal& impressora, const VendaRegistrada& venda);
// The same with the store fields and the drawer decision given (what the one above reads).
void imprimeCupomFiscal(ImpressoraFiscal& impressora, const VendaRegistrada& venda, const LojaCupom& loja,
                        bool abreGaveta);

} // namespace vendas
