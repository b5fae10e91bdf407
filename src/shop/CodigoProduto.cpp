/*
 * Checks typed product codes and normalises them digit by digit.
 */
#include "CodigoProduto.h"
#include "platform/TextoBR.h"

namespace catalogo {

bool codigoValido(const QString& codigo)
{
    return codigo.size() <= MaxDigitosCodigo && br::soDigitos(codigo);
}

QString codigoZerado(const QString& codigo)
{
    if (!codigoValido(codigo)) return codigo;
    // Stopping before the last digit keeps one zero, so "000" gives "0" and then "000000".
    qsizetype i = 0;
    while (i < codigo.size() - 1 && codigo[i] == u'0') ++i;
    const QString digitos = codigo.mid(i);
    return digitos.size() >= 6 ? digitos : QString(6 - digitos.size(), u'0') + digitos;
}

} // namespace catalogo
