#include "Contas.h"

namespace contas {

void registra()
{
    // The accounts' windows register their openers here.
}

} // namespace contas
