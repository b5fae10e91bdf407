#pragma once
// What the shell's windows offer each other and the later subsystems.
#include <QString>

class QWidget;

namespace shell {
// Start-up shows the login window (not modal) after reading ConfBase.ini.
void mostraLogin();

// Access checks.
bool ExigeAdministrador();     // supervisor dialog for a non-administrator; true when the action may go on
bool SomenteAdministrador();   // "Somente Para Senha de Administrador" for a non-administrator
// The supervisor dialog frmSenhaTemp alone, whoever is logged in (a caller with its own reason
// to ask, e.g. a discount by a cash operator): true when an administrator's password was typed.
// g::SupervisorAprovou and g::TipoUsuarioTemp are left as the dialog set them.
bool senhaSupervisor();

// Main window.
QWidget* mdiPrincipal();       // nullptr before the login opened it
void atualizaBarraStatus();    // panels 5-7 from the login state and OperadorCaixa
QString painelStatus(int n);   // text of status panel n (1-8); empty before the main window exists
void mostraLogoFundo(const QString& arquivo); // frmPrincipal.Image1; an empty path clears it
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
// "frmDuplicatas", "frmCenterRel"), registered by their owners before the main window is built.
// Items without an opener stay disabled.
using Abridor = void (*)();
void registraAbridor(const QString& janela, Abridor abre);
Abridor abridor(const QString& janela); // nullptr when none

// Skins.
QString skinAtual();           // path of the skin file in use (mdiPrincipal.Skin1), empty for none
void aplicaSkin(QWidget* janela); // a window applies the main window's skin when it loads
// The skin chooser loaded hidden, as the login's load does: creates table Temas when it is
// missing (then tells the user and ends the program). Returns the stored skin path.
QString carregaTemasOculto();
// LoadSkin of mdiPrincipal.Skin1 (a "*.skn" Qt style sheet). False, with the skin in use kept,
// when the file cannot be read (an empty path, "C:", the skins folder alone).
bool carregaSkin(const QString& arquivo);
// Registers the shared cursors "frmConfigura.dtaConfLocal", "frmConfigura.dtaConfGeral" and
// "frmTemas.dtaTemas" (safe to repeat; called at start-up/login and by tests).
// abreConfigura/abreCompactador/abreTemas only show the window: the menu's guard runs in the caller.
void registraCursoresConfig();

// Settings: the settings window loaded hidden (opens ParamLocal/Configuracao, upgrades,
// copies NomeFiscal into ModeloFiscal). False when the settings could not be read.
bool carregaConfigura();

// Backup at the first login of the day (Usuario.Data empty or not today).
void backupDoDia();

// Windows the main window opens (each runs its own checks where the window has them).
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
// abreCadSenhas/abreUsuario/abreOpCaixa only show the window: the menu's guard
// (ExigeAdministrador) runs before them in the caller; the checks inside the windows
// (deleting a user, adding/deleting a cash operator) run in the windows.
// Registers the shared cursors "frmUsuario.DtaUsuario" and "frmOpCaixa.dtaOpCaixa"
// (safe to repeat; called at start-up/login and by tests).
void registraCursoresCadastros();
}
