// The settings, backup and skin windows as the rest of the system reaches them, and the shared
// cursors they own.
#include "FrmCompactador.h"
#include "FrmConfigura.h"
#include "FrmTemas.h"
#include "Aparencia.h"
#include "Configuracao.h"
#include "Janelas.h"
#include "Sessao.h"
#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace configura {
namespace {
bool g_carregado = false;   // the settings window is loaded (shown or hidden)
bool g_carregando = false;  // its cursors are being set up by the load itself
bool g_emCarga = false;     // the load procedure is running over them
Estado g_estado;
Carga g_ultima = Carga::Interrompida;
QPointer<FrmConfigura> g_janela;

// The settings window's load, run on the first use of either cursor.
Carga executaCarga(Cursor& local, Cursor& geral)
{
    g_carregado = true;
    g_emCarga = true;
    g_ultima = carrega(local, geral, &g_estado);
    g_emCarga = false;
    if (g_ultima == Carga::Atualizada) {
        // The caller's cursors stay (it may be inside their creation): read again, they see the
        // new columns; the window itself is loaded again by the next carregaConfigura.
        local.Refresh();
        geral.Refresh();
    }
    return g_ultima;
}
} // namespace

bool carregado()
{
    return g_carregado && compartilhados::existe(CursorLocal) && compartilhados::existe(CursorGeral);
}
const Estado& estado() { return g_estado; }

void descarrega()
{
    g_carregado = false;
    if (g_janela) {
        g_janela->hide();
        g_janela->deleteLater();
        g_janela = nullptr;
    }
    // While the load itself runs over the cursors they cannot be released under it.
    if (!g_carregando && !g_emCarga) {
        compartilhados::libera(CursorLocal);
        compartilhados::libera(CursorGeral);
    }
}
} // namespace configura

namespace {
const char* const CursorTemas = "frmTemas.dtaTemas";
const char* const CursorUsuario = "frmUsuario.DtaUsuario";

void preparaLocal(Cursor& c)
{
    c.DatabaseName = QString::fromLatin1(banco::CaminhoLocal);
    c.RecordSource = "ParamLocal";
    c.Refresh();
}

void preparaGeral(Cursor& c)
{
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = "Configuracao";
    c.Refresh();
}

// A reader's first use of one cursor loads the window hidden, over both cursors.
void cargaPorUso(Cursor& usado, bool ehLocal)
{
    if (configura::g_carregando) return;
    const char* outroNome = ehLocal ? configura::CursorGeral : configura::CursorLocal;
    // Loaded means both cursors alive: one released alone (liberaTodos) is a window unloaded.
    if (configura::g_carregado && compartilhados::existe(outroNome)) return;
    configura::g_carregando = true;
    Cursor& outro = compartilhados::cursor(outroNome);
    configura::g_carregando = false;
    if (ehLocal) configura::executaCarga(usado, outro);
    else configura::executaCarga(outro, usado);
}
} // namespace

namespace shell {

void registraCursoresConfig()
{
    static bool feito = false;
    if (feito) return;
    feito = true;
    compartilhados::registra(configura::CursorLocal, [](Cursor& c) {
        preparaLocal(c);
        cargaPorUso(c, true);
    });
    compartilhados::registra(configura::CursorGeral, [](Cursor& c) {
        preparaGeral(c);
        cargaPorUso(c, false);
    });
    compartilhados::registra(CursorTemas, [](Cursor& c) { temas::prepara(c); });
}

bool carregaConfigura()
{
    registraCursoresConfig();
    if (!configura::carregado()) {
        // Cursors left from before an upgrade hold the old columns: start afresh.
        compartilhados::libera(configura::CursorLocal);
        compartilhados::libera(configura::CursorGeral);
        configura::g_carregando = true;
        Cursor& local = compartilhados::cursor(configura::CursorLocal);
        Cursor& geral = compartilhados::cursor(configura::CursorGeral);
        configura::g_carregando = false;
        configura::executaCarga(local, geral);
    }
    return configura::carregado() && configura::g_ultima == configura::Carga::Completa;
}

void abreConfigura()
{
    carregaConfigura();
    // An upgrade unloads the window; showing it loads it again over the new columns.
    if (!configura::carregado()) carregaConfigura();
    if (!configura::carregado()) return;
    if (!configura::g_janela) configura::g_janela = new FrmConfigura(mdiPrincipal());
    QPointer<FrmConfigura> janela = configura::g_janela;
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
    registraCursoresConfig();
    FrmTemas janela(mdiPrincipal());
    modal::mostra(&janela);
}

void backupDoDia()
{
    registraCursoresCadastros();
    // Usuario.Data holds the day of the last automatic backup (empty: never).
    auto dataBackup = [](bool* lida) {
        Cursor& u = compartilhados::cursor(CursorUsuario);
        *lida = u.Refresh() && !u.EOF_() && u.temCampo("Data");
        return *lida ? backup::lerData(u.campo("Data")) : QDate();
    };
    auto mostraAutomatico = [] {
        FrmCompactador janela(mdiPrincipal());
        janela.Timer1->start();
        modal::mostra(&janela);
    };
    bool lida = false;
    QDate d = dataBackup(&lida);
    if (lida && !d.isValid()) mostraAutomatico();
    d = dataBackup(&lida);
    if (lida && d != relogio::hoje()) mostraAutomatico();
    compartilhados::libera(CursorUsuario);
}

} // namespace shell
