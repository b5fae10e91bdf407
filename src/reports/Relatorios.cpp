/*
 * Connects the report windows to the rest of the program: registra ties window names to the code
 * that opens them, and mostraRelatVendas fills and shows the sales report directly. The period
 * reports share FrmPeriodo and differ in the description handed to it.
 */
#include "Relatorios.h"
#include "FrmCenterRel.h"
#include "FrmPeriodo.h"
#include "FrmListaProd.h"
#include "FrmReimprimir.h"
#include "FrmRelatVendas.h"
#include "platform/Modal.h"
#include "shell/Janelas.h"

namespace relatorios {

void registra()
{
    // The report windows register their openers here.
    shell::registraAbridor(QStringLiteral("frmRelatApagar"), [] {
        // Built inside the lambda, so each opening starts from a new window, destroyed once mostra
        // returns.
        FrmPeriodo w(contasAPagar());
        modal::mostra(&w);
    });
    shell::registraAbridor(QStringLiteral("frmRelatReceber"), [] {
        FrmPeriodo w(contasAReceber());
        modal::mostra(&w);
    });
    shell::registraAbridor(QStringLiteral("frmRelartValidade"), [] {
        FrmPeriodo w(produtosAVencer());
        modal::mostra(&w);
    });
    shell::registraModal<FrmCenterRel>(QStringLiteral("frmCenterRel"));
    shell::registraModal<FrmListaProd>(QStringLiteral("frmListaProd"));
    shell::registraAbridor(QStringLiteral("frmReimprimir"), &FrmReimprimir::abre);
}

void mostraRelatVendas(QWidget* pai, Currency custo, Currency venda, Currency lucro, Currency custoEntrada,
                       const QString& titulo)
{
    FrmRelatVendas rel(pai);
    // Replaces the product and kind order the constructor loaded, before the window is shown.
    rel.porProduto();
    rel.defineTotais(custo, venda, lucro, custoEntrada);
    rel.setWindowTitle(titulo);
    modal::mostra(&rel);
}

} // namespace relatorios
