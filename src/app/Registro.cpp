#include "Registro.h"

#include "catalogue/Catalogo.h"
#include "shell/Janelas.h"

namespace registro {

void registraSubsistemas()
{
    // A later subsystem adds its own call here, after the shell's.
    shell::registra();
    catalogo::registra();
}

} // namespace registro
