// The settings, backup and skin windows as the rest of the system reaches them, and the hidden
// load of the settings window at the first use of its cursors.
#include "FrmCompactador.h"
#include "FrmConfigura.h"
#include "FrmTemas.h"
#include "Aparencia.h"
#include "Configuracao.h"
#include "Janelas.h"
#include "RegistroShell.h"
#include "Sessao.h"
#include "FrmUsuario.h"
#include "data/Backup.h"
#include "data/Banco.h"
#include "data/CursoresConfig.h"
#include "data/Globais.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "ui/CargaOculta.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace configura {
namespace {
Estado g_estado;
Carga g_ultima = Carga::Interrompida;

// The settings window, loaded hidden by the first use of either cursor.
ui::CargaOculta& janela()
{
    static ui::CargaOculta j({&dtaConfLocal, &dtaConfGeral}, [] {
        Cursor& local = dtaConfLocal().semPreparo();
        Cursor& geral = dtaConfGeral().semPreparo();
        g_ultima = carrega(local, geral, &g_estado);
        if (g_ultima == Carga::Atualizada) {
            // The caller's cursors stay (it may be inside their set-up): read again, they see the
            // new columns; the window itself is loaded again by the next carregaConfigura.
            (void)local.Refresh();
            (void)geral.Refresh();
        }
    });
    return j;
}
} // namespace

bool carregado() { return janela().carregada(); }
const Estado& estado() { return g_estado; }
void descarrega() { janela().descarrega(); }
} // namespace configura

namespace shell {

void registra()
{
    // The first reader of the settings cursors, anywhere, loads the settings window hidden.
    configura::definePrimeiroUso([] { configura::janela().primeiroUso(); });
}

bool carregaConfigura()
{
    configura::janela().carrega();
    return configura::carregado() && configura::g_ultima == configura::Carga::Completa;
}

void abreConfigura()
{
    carregaConfigura();
    // An upgrade unloads the window; showing it loads it again over the new columns.
    if (!configura::carregado()) carregaConfigura();
    if (!configura::carregado()) return;
    QPointer<QDialog> janela = configura::janela().janela([] { return new FrmConfigura(mdiPrincipal()); });
    aplicaSkin(janela);
    modal::mostra(janela);
    // "Sair", Esc and the close box unload the window.
    configura::descarrega();
}

void abreCompactador()
{
    FrmCompactador janela(mdiPrincipal());
    modal::mostra(&janela);
}

void abreTemas()
{
    FrmTemas janela(mdiPrincipal());
    modal::mostra(&janela);
}

void backupDoDia()
{
    // Usuario.Data holds the day of the last automatic backup (empty: never).
    auto dataBackup = [](bool* lida) {
        Cursor& u = frmUsuario::DtaUsuario().cursor();
        *lida = u.Refresh() && !u.EOF_() && u.temCampo("Data");
        return *lida ? backup::lerData(u.campo("Data")) : QDate();
    };
    // At most one backup per login, even when the day could not be stored.
    bool mostrado = false;
    auto mostraAutomatico = [&mostrado] {
        mostrado = true;
        FrmCompactador janela(mdiPrincipal());
        janela.iniciaAutomatico();
        modal::mostra(&janela);
    };
    bool lida = false;
    QDate d = dataBackup(&lida);
    if (lida && !d.isValid()) mostraAutomatico();
    d = dataBackup(&lida);
    if (lida && d != relogio::hoje() && !mostrado) mostraAutomatico();
    frmUsuario::DtaUsuario().libera();
}

} // namespace shell
