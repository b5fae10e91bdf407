#include "Relatorios.h"

namespace relatorios {

void registra()
{
    // The report windows register their openers here.
}

} // namespace relatorios
