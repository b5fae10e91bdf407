#pragma once
// The settlement of a client's credit sales "Movimento Financeiro...": the client's
// "Promissoria" rows by date with the three totals, F3 marking, the receive panel (amount,
// discount, total) and the closing with its voucher. The rules are the shop's (shop/Acerto.h);
// the window gathers what the user decides and records it in one call.
#include "shop/Acerto.h"
#include "printing/ImprimirTexto.h"
#include "ui/JanelaCadastro.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace contas {

class FrmFiltraConta : public ui::JanelaCadastro {
    Q_OBJECT
public:
    // Loads the window: the client code from the client register's current row, its rows listed.
    explicit FrmFiltraConta(QWidget* pai = nullptr);

    // What the client register writes into the labels before showing the window.
    void defineCliente(const QString& codigo, const QString& nome, const QString& telefone);

    void carrega();       // the load step: the rows and the three totals
    void marca();         // F3
    void Recebe_Click();  // the receive step
    void concluiRec();    // the closing

    // The voucher's sink; tests give a recording one. Empty: saida::criaSaida.
    static void defineFabricaSaida(relatorios::FabricaSaida f);

protected:
    void mostraRegistro() override {}   // the grid follows the cursor by itself
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void desconto();            // Enter in txtDesconto
    void fechamento();          // Enter in txtTotal
    void posicionaPainel();
    bool registroAtual();       // the cursor stands on a row of the list
    void marcasAlteradas();     // told, and the receive step runs again after the closing
    bool descontoValido(Currency* d);   // told and focused when not
    void imprime(const acerto::Comprovante& c, const QString& destino, int vias);

    QLabel* Codigo_ = nullptr;
    QLabel* nome_ = nullptr;
    QLabel* Tel_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
    QLabel* TotCompras_ = nullptr;
    QLabel* Pago_ = nullptr;
    QLabel* APAGAR_ = nullptr;
    QFrame* painel_ = nullptr;
    QLabel* lblPagando_ = nullptr;
    QLineEdit* txtDesconto_ = nullptr;
    QLineEdit* txtTotal_ = nullptr;
    QAction* mnuMarcar_ = nullptr;

    // Left by the receive step for the closing: the rows counted and the amount given for them.
    acerto::Contagem contagem_;
    Currency recebido_;
    bool recontar_ = false;
};

// The opener the client register reaches by name: the window on its current client, modally.
void abreFiltraConta();

} // namespace contas
