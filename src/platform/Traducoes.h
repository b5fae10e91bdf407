#pragma once
// Qt's own texts (file dialog, text boxes' context menus, standard buttons) in Brazilian
// Portuguese, as the rest of the program speaks.
namespace traducoes {
// Installs Qt's Brazilian translations on the running application, once; false when the
// translation files are not on this machine (Qt then speaks English).
bool instala();
}
