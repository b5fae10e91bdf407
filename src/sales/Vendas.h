#pragma once
// The sales counter as the rest of the program reaches it: the openers of the sales screen
// (the main window's "&Vendas", the table map's walk-in sale and table bills), the open-sale
// cursor, and the hooks the fiscal coupon and the cash drawer plug into.
#include "Cupom.h"
#include "data/CursoresCompartilhados.h"
#include "reports/ImprimirTexto.h"
#include <QString>

class QWidget;
#include <QVector>
#include <optional>

namespace frmVendas {
// dtaCaixa: the open sale. Its set-up points it at the local "venda" with the caption "caixa";
// the table map points it at a table's item table ("007", caption "Comanda da Mesa 007").
compartilhados::Compartilhado& dtaCaixa();
}

namespace vendas {

// What the fiscal coupon of a RECORDED sale receives: everything read from the screen and the
// registers once, before the coupon starts, so that nothing a driver does reaches the sale.
struct CupomFiscal {
    int numero = 0;                  // NumVenda as recorded
    QString modeloFiscal;            // g::ModeloFiscal at this closing (names a driver)
    bool gaveta = false;             // ParamLocal.GavetaDin is "SIM": Abrir_Gaveta first
    relatorios::Loja loja;           // razsocial, Tel, Endereco, bairro, estado, CNPJ
    QString mens1, mens2, mens3;
    QString tipoVenda;               // caption of finalTipVenda ("Venda A Vista Dinheiro")
    QString formaPagamento;          // FormaPagamento as chosen ("Dinheiro"…"Promissoria")
    std::optional<cupom::Cliente> cliente;   // none: code 0 and " " for the texts
    QVector<cupom::Item> itens;      // the recorded rows in order (Codigo, Produto, pv, qde, Valor, ICMS)
    QString total;                   // caption of Total
    QString pagando;                 // finalPagando as typed
    QString troco;                   // FinalTroco
    QString operador;                // caption of nomeVendedor
};

// Prints the fiscal coupon; false with the reason when it could not (the sale stays recorded
// and the cashier is told). nullptr: no fiscal coupon yet, and a fiscal workstation refuses to
// close a sale, with a message, before anything is recorded.
extern bool (*cupomFiscal)(const CupomFiscal& cupom, QString* erro);

// Pulses the cash drawer as the workstation's settings route it (the fiscal printer's driver
// for the current ModeloFiscal when Fiscal is "SIM", else the receipt printer's library on
// LocalGaveta), showing its own message when the pulse fails. Ctrl+G and the text receipts
// (when GavetaDin is "SIM") call it. nullptr: no drawer (nothing happens).
extern void (*abreGaveta)();

// The auto-resize control the screen hosts: called once the screen is built, with the screen
// (its frame "Frame2" holds every control, its search box is "txtPesquisa"). nullptr: none.
extern void (*hospedaEscalor)(QWidget* tela);

// The text receipt's sink; tests give a recording one. Empty: saida::criaSaida.
void defineFabricaSaida(relatorios::FabricaSaida f);
const relatorios::FabricaSaida& fabricaSaida();

// The main window's sales entry (shell::abreVendas): the open-sale cursor on the local
// "venda", the operator, the search box emptied, the total, then the screen modally.
void abreVendaAvulsa();
// A table's bill (1 to 150): the cursor on that table's item table of the main database,
// caption "Comanda da Mesa " and the three-digit number, then the screen modally. Leaving it
// with rows keeps them on the table.
void abreMesa(int numero);
// The screen over the open-sale cursor as it stands (the table map set it up).
void mostraVendas();

// Fills shell::abreVendas and the openers the screen reaches.
void registra();

} // namespace vendas
