#pragma once
// The system's error numbers (errno) in the system's Portuguese: one table for the data layer,
// the archives and the windows.
#include <QString>

namespace erros {
// The Portuguese text of an errno value (a full disk, a missing permission…).
QString textoSistema(int numero);
}
