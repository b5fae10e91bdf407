#pragma once
// Start-up and the small helpers every window uses.
#include <QString>
#include <Qt>

class QWidget;
class QLabel;
class QLineEdit;

namespace modulo1 {
// Reads the first line of ConfBase.ini into g::CaminhoBanco, kept as read (only the line end
// is dropped; CR/LF, CR and LF all end it). False, with the reason, when the file is missing or
// unreadable.
bool LeConfBase(QString* erro = nullptr);

// The program's start-up: settings file, cipher key (fixed for the run), a quick look at both
// databases, the upgrade of older ones (esquema::atualizaBancos), then the login window. Returns the process exit code when the start-up stops
// before the login (non-zero): 2 settings file, 3 cipher key, 4 a database that cannot be used.
int Main();
// The end of the program: shared cursors released and every connection closed.
void fimDoPrograma();

// Select the whole text of the box that has the focus: SelecionaTexto a plain text box,
// SelecionaMascara a masked one; any other control is left alone. Deferred with a zero timer
// so the mouse release that gave the focus does not undo it.
void SelecionaTexto();
void SelecionaMascara();
// Installs SelecionaTexto on entering each of these boxes.
void selecionaAoEntrar(QLineEdit* caixa);
// A masked date box as the windows have it: "99/99/9999" with "_" where nothing was typed
// (dd/mm/yyyy), its whole text selected on entering.
QLineEdit* caixaDeData(const QString& nome, QWidget* pai);

// A password box: what is typed shows as "*".
void caixaDeSenha(QLineEdit* caixa);

// A contact link's colour: blue on the program's own ground; under a skin, the skin's colour for
// links (QLabel[link="true"]), which reads on that skin's ground.
void corDeLink(QLabel* rotulo);

// Moves a borderless window while the left button alone is held on its body: install once,
// the window then follows the mouse. ArrastaJanela is the move step (false for any other button state).
void instalaArrasto(QWidget* janela);
bool ArrastaJanela(Qt::MouseButtons botoes, QWidget* janela);

// Waits a number of seconds while the windows stay alive.
void AguardaSegundos(int segundos);
}
