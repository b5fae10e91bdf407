/*
 * Holds the parts of an output that do not depend on its destination: writing a list line by line,
 * keeping the last failure's text, and mapping the receipt setting to a destination.
 */
#include "Saida.h"

namespace saida {

Saida::~Saida() = default;

bool Saida::escreveLinhas(const QStringList& linhas)
{
    for (const QString& l : linhas)
        if (!escreveLinha(l))
            return false;
    return true;
}

bool Saida::falha(const QString& texto)
{
    erro_ = texto;
    return false;
}

Destino destinoDe(const QString& localCupom)
{
    if (localCupom == QLatin1String("SEM"))
        return Destino::Nenhum;
    if (localCupom == QLatin1String("LPT1") || localCupom == QLatin1String("COM1"))
        return Destino::Porta;
    return Destino::Impressora;
}

} // namespace saida
