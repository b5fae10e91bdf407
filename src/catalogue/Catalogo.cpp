#include "Catalogo.h"
#include "FrmCadClientes.h"
#include "FrmCadFornecedor.h"
#include "platform/Modal.h"
#include "shell/Janelas.h"

namespace catalogo {

void registra()
{
    // The main window runs its access check (ExigeAdministrador) before the opener.
    shell::registraAbridor(QStringLiteral("frmCadFornecedor"), [] {
        FrmCadFornecedor janela;
        modal::mostra(&janela);
    });
    // Open to every user.
    shell::registraAbridor(QStringLiteral("frmCadClientes"), [] {
        FrmCadClientes janela;
        modal::mostra(&janela);
    });
}

} // namespace catalogo
