// Opening the register windows and the shared cursors they own.
#include "FrmCadSenhas.h"
#include "FrmOpCaixa.h"
#include "FrmUsuario.h"
#include "Configuracao.h"
#include "Janelas.h"
#include "Sessao.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include <memory>

namespace shell {

void abreCadSenhas()
{
    auto w = std::make_unique<FrmCadSenhas>(mdiPrincipal());
    modal::mostra(w.get());
}

void abreUsuario()
{
    // No parent: the main window's skin would reach it through the window family, and this
    // window wears none.
    auto w = std::make_unique<FrmUsuario>();
    modal::mostra(w.get());
}

void abreOpCaixa()
{
    auto w = std::make_unique<FrmOpCaixa>(mdiPrincipal());
    modal::mostra(w.get());
}

bool garanteOperadorCaixa(const QString& aviso, int estilo)
{
    if (!g::OperadorCaixa.isEmpty())
        return true;
    if (!aviso.isEmpty())
        msg::MsgBox(aviso, estilo);
    abreOpCaixa();
    return !g::OperadorCaixa.isEmpty();
}

bool garanteOperadorCaixa()
{
    return garanteOperadorCaixa("Selecione O Operador de Caixa Atuante", msg::OKOnly);
}

} // namespace shell
