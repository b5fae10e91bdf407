#include "Catalogo.h"
#include "FrmCadClientes.h"
#include "FrmCadFornecedor.h"
#include "FrmCadProd.h"
#include "FrmEntrada.h"
#include "FrmMovProd.h"
#include "shell/Janelas.h"

namespace catalogo {

void registra()
{
    // The main window runs its access check (ExigeAdministrador) before the opener.
    shell::registraModal<FrmCadFornecedor>(QStringLiteral("frmCadFornecedor"));
    shell::registraModal<FrmCadProd>(QStringLiteral("frmCadProd"));
    shell::registraModal<FrmEntrada>(QStringLiteral("frmEntrada"));
    shell::registraModal<FrmMovProd>(QStringLiteral("frmMovProd"));
    // Open to every user.
    shell::registraModal<FrmCadClientes>(QStringLiteral("frmCadClientes"));
}

} // namespace catalogo
