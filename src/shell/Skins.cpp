// mdiPrincipal.Skin1: the skin loaded for the run, which each window applies to itself.
#include "FrmTemas.h"
#include "Aparencia.h"
#include "Configuracao.h"
#include "Sessao.h"
#include "platform/Skin.h"

namespace shell {

QString skinAtual() { return skin::atual(); }
bool carregaSkin(const QString& arquivo) { return skin::carrega(arquivo); }
void aplicaSkin(QWidget* janela) { skin::aplica(janela); }

QString carregaTemasOculto()
{
    return temas::carregaOculto();
}

} // namespace shell

namespace temas {
void descarregaSkin() { skin::descarrega(); }
}
