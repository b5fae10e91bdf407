// What the login, the main window and the about box offer the rest of the program.
#include "FrmLogin.h"
#include "FrmPrincipal.h"
#include "FrmSobre.h"
#include "MdiPrincipal.h"
#include "Janelas.h"
#include "Sessao.h"
#include "data/Globais.h"
#include "platform/Modal.h"
#include "platform/TextoBR.h"

namespace shell {

void mostraLogin()
{
    // No pointer is kept: the window frees itself when it closes, which WA_DeleteOnClose arranges.
    // It is loaded before it is shown.
    auto* f = new FrmLogin;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->carrega();
    f->show();
}

QWidget* mdiPrincipal() { return MdiPrincipal::atual(); }

QString painelStatus(int n)
{
    auto* m = MdiPrincipal::atual();
    return m ? m->painel(n) : QString();
}

QString operadorDoPainel() { return painelStatus(7); }

void atualizaBarraStatus()
{
    auto* m = MdiPrincipal::atual();
    // Without a main window there is nothing to refresh. A login state set earlier is not lost,
    // because the MdiPrincipal constructor fills panels 5 to 7 itself.
    if (!m) return;
    m->definePainel(5, br::maiusculas(g::UsuarioLogado));
    m->definePainel(6, br::maiusculas(g::TipoUsuario));
    m->definePainel(7, g::OperadorCaixa);
}

void mostraLogoFundo(const QString& arquivo)
{
    if (auto* m = MdiPrincipal::atual()) m->frmPrincipal()->carregaLogo(arquivo);
}

void abreSobre()
{
    // The parent is null while no main window exists, which makes this a top-level box.
    FrmSobre f(mdiPrincipal());
    modal::mostra(&f);
}

} // namespace shell
