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

// Main window.
QWidget* mdiPrincipal();       // nullptr before the login opened it
void atualizaBarraStatus();    // panels 5-7 from the login state and OperadorCaixa

// Skins.
QString skinAtual();           // path of the skin file in use (mdiPrincipal.Skin1), empty for none
void aplicaSkin(QWidget* janela); // a window applies the main window's skin when it loads
// The skin chooser loaded hidden, as the login's load does: creates table Temas when it is
// missing (then tells the user and ends the program). Returns the stored skin path.
QString carregaTemasOculto();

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
bool garanteOperadorCaixa();
}
