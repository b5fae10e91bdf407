#pragma once
// The windows the main window opens, its own and those of the later subsystems.
#include "platform/Modal.h"
#include <QString>

namespace shell {
// Windows the main window opens. Each only shows its window: the menu's guard
// (ExigeAdministrador) runs before them in the caller; the checks inside the windows
// (deleting a user, adding/deleting a cash operator) run in the windows.
void abreCadSenhas();
void abreConfigura();
void abreUsuario();
void abreOpCaixa();
void abreCompactador();
void abreTemas();
void abreSobre();

// The active cash operator, asking for one when none is active (the cash-operator window).
// True when an operator is active afterwards.
// garanteOperadorCaixa(): with none active, "Selecione O Operador de Caixa Atuante" (OK), then
// frmOpCaixa modally; false when the user left it without activating one (a "SOVENDAS" login
// must then end the program). The overload shows the caller's own message first (empty: none).
bool garanteOperadorCaixa();
bool garanteOperadorCaixa(const QString& aviso, int estilo);

// The sales entry of the main window ("&Vendas"): cash-operator check, then the sales screen.
// False when no cash operator was chosen or the sales screen is not there.
bool mnuvendas_Click();
// Filled by the sales subsystem: prepares the sales screen for g::OperadorCaixa (open-sale
// cursor on the local "venda", nomeVendedor, txtPesquisa, TotalCompra_click) and shows it modally.
extern void (*abreVendas)();
// Filled by the sales subsystem: the tables entry (MesaEmUso, then frmControleMesas modally).
extern void (*abreMesas)();
// Openers of the windows of later subsystems that the main window reaches ("frmCadProd",
// "frmCadClientes", "frmCadFornecedor", "frmEntrada", "frmMovProd", "frmMovCaixa", "frmLimpeza",
// "frmDuplicatas", "frmCenterRel"), and of those other windows open by name
// ("frmMovCaixa.fechar": the cash book with its totals panel shown). Each subsystem registers
// its own from one function that src/app calls at start-up, before the main window is built.
// Items without an opener stay disabled.
using Abridor = void (*)();
void registraAbridor(const QString& janela, Abridor abre);
Abridor abridor(const QString& janela); // nullptr when none
// Opens the window by its opener; does nothing when none is registered.
void abre(const QString& janela);

// The opener of most windows: T built on the stack, 'antes' run on it (a button the opener
// presses first, e.g. &FrmMovCaixa::fechar_Click), then shown with modal::mostra.
template <class T, auto antes = nullptr>
void registraModal(const QString& janela)
{
    registraAbridor(janela, [] {
        T w;
        if constexpr (antes != nullptr) (w.*antes)();
        modal::mostra(&w);
    });
}
}
