#pragma once
// Product codes as the system writes them: typed digits (bar codes too), stored as text and
// compared as text; the journals keep them zero-padded to six places.
#include <QString>

namespace catalogo {

inline constexpr int MaxDigitosCodigo = 20;

// 1 to 20 ASCII digits, nothing else ("1,5", "-7", "1E3", blanks and "" are not codes).
bool codigoValido(const QString& codigo);

// The code as the number format "000000" writes it, worked on the digits so that no digit of a
// long code is lost: leading zeros dropped, then padded to six ("123" and "0123" give "000123",
// a 20-digit code keeps all its digits). A text that is not a code comes back unchanged.
QString codigoZerado(const QString& codigo);

} // namespace catalogo
