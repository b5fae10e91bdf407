#pragma once
// Access checks of the shell's windows and menus.
#include <QString>

namespace shell {
bool ExigeAdministrador();     // supervisor dialog for a non-administrator; true when the action may go on
bool SomenteAdministrador();   // "Somente Para Senha de Administrador" for a non-administrator
// The supervisor dialog frmSenhaTemp alone, whoever is logged in (a caller with its own reason
// to ask, e.g. a discount by a cash operator): true when an administrator's password was typed.
// g::SupervisorAprovou and g::TipoUsuarioTemp are left as the dialog set them.
bool senhaSupervisor();
}
