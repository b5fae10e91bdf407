/*
 * Opens the sales screen modally over the shared open-sale cursor. abreVendaAvulsa and abreMesa
 * point that cursor at their rows and refresh it before mostra builds the window, while
 * mostraVendas takes it as it stands. The receipt sink is separate state, kept here for whoever
 * prints.
 */
#include "Vendas.h"
#include "FrmControleMesas.h"
#include "FrmVendas.h"
#include "pickers/Pesquisa.h"
#include "shop/Mesas.h"
#include "data/Globais.h"
#include "platform/Modal.h"
#include "shell/Janelas.h"

namespace vendas {

namespace {
relatorios::FabricaSaida& fabrica()
{
    // Built on the first call, so the sink is ready even for code that runs before main.
    static relatorios::FabricaSaida f;
    return f;
}

void mostra()
{
    FrmVendas janela;
    janela.defineVendedor(g::OperadorCaixa);
    // The search text outlives the window, so the text of the last sale would otherwise still be
    // there.
    frmVendas::defineTxtPesquisa(QString());
    janela.TotalCompra_click();
    // Maximised when modal::mostra shows it: a window shown before is hidden and shown again.
    janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
    modal::mostra(&janela);
}
} // namespace

void defineFabricaSaida(relatorios::FabricaSaida f) { fabrica() = std::move(f); }
const relatorios::FabricaSaida& fabricaSaida() { return fabrica(); }

void abreVendaAvulsa()
{
    Cursor& c = frmVendas::dtaCaixa().cursor();
    c.DatabaseName = QString::fromLatin1(banco::CaminhoLocal);
    c.RecordSource = QStringLiteral("venda");
    c.Caption = QStringLiteral("caixa");
    (void)c.Refresh();   // the screen reads the rows itself and says when it cannot
    mostra();
}

void abreMesa(int numero)
{
    Cursor& c = frmVendas::dtaCaixa().cursor();
    const QString mesa = mesas::tabela(numero);
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = mesa;
    c.Caption = QStringLiteral("Comanda da Mesa ") + mesa;
    (void)c.Refresh();
    mostra();
}

void mostraVendas() { mostra(); }

void registra()
{
    shell::abreVendas = &abreVendaAvulsa;
    shell::abreMesas = &abreMesas;
}

} // namespace vendas
