#pragma once
// Skins: the one in use and how windows take it.
#include <QString>

class QWidget;

namespace shell {
QString skinAtual();           // path of the skin file in use (mdiPrincipal.Skin1), empty for none
void aplicaSkin(QWidget* janela); // a window applies the main window's skin when it loads
// The skin chooser loaded hidden, as the login's load does: creates table Temas when it is
// missing (then tells the user and ends the program). Returns the stored skin path.
QString carregaTemasOculto();
// LoadSkin of mdiPrincipal.Skin1 (a "*.skn" Qt style sheet). False, with the skin in use kept,
// when the file cannot be read (an empty path, "C:", the skins folder alone).
bool carregaSkin(const QString& arquivo);
}
