// The two access checks every protected action performs first.
#include "FrmSenhaTemp.h"
#include "Acesso.h"
#include "Sessao.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"

namespace shell {

static bool ehAdministrador() { return g::TipoUsuario == QLatin1String("ADMINISTRADOR"); }

bool senhaSupervisor()
{
    {
        FrmSenhaTemp dlg(mdiPrincipal());
        modal::mostra(&dlg);
    }
    return g::SupervisorAprovou && g::TipoUsuarioTemp == QLatin1String("ADMINISTRADOR");
}

bool ExigeAdministrador()
{
    if (ehAdministrador()) return true;
    // A refusal is silent: the action simply does not run.
    return senhaSupervisor();
}

bool SomenteAdministrador()
{
    if (ehAdministrador()) return true;
    msg::MsgBox("Somente Para Senha de Administrador");
    return false;
}

} // namespace shell
