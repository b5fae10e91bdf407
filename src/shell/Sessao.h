#pragma once
// The login session and the main window that shows it.
#include <QString>

class QWidget;

namespace shell {
// Start-up shows the login window (not modal) after reading ConfBase.ini.
void mostraLogin();

QWidget* mdiPrincipal();       // nullptr before the login opened it
void atualizaBarraStatus();    // panels 5-7 from the login state and OperadorCaixa
QString painelStatus(int n);   // text of status panel n (1-8); empty before the main window exists
// The cash operator as the main window's status panel 7 shows it ("07 OPERADOR.: MARIA"), which
// the reports print after "Operador: "; empty without a main window.
QString operadorDoPainel();
void mostraLogoFundo(const QString& arquivo); // frmPrincipal.Image1; an empty path clears it

// Backup at the first login of the day (Usuario.Data empty or not today).
void backupDoDia();
}
