#include "Catalogo.h"
#include "FrmCadClientes.h"
#include "FrmCadFornecedor.h"
#include "FrmCadProd.h"
#include "FrmEntrada.h"
#include "FrmMovProd.h"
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
    shell::registraAbridor(QStringLiteral("frmCadProd"), [] {
        FrmCadProd janela;
        modal::mostra(&janela);
    });
    shell::registraAbridor(QStringLiteral("frmEntrada"), [] {
        FrmEntrada janela;
        modal::mostra(&janela);
    });
    shell::registraAbridor(QStringLiteral("frmMovProd"), [] {
        FrmMovProd janela;
        modal::mostra(&janela);
    });
    // Open to every user.
    shell::registraAbridor(QStringLiteral("frmCadClientes"), [] {
        FrmCadClientes janela;
        modal::mostra(&janela);
    });
}

} // namespace catalogo
