#include "Caixa.h"
#include "shell/Janelas.h"

namespace caixa {

void registra()
{
    // The cash book's windows register their openers here as they land.
}

} // namespace caixa
