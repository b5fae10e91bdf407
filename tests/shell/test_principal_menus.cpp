// The main window as its user meets it: menus, tool bar, status bar, leaving.
#include "apoio_principal.h"
#include "platform/Programas.h"
#include "shell/FrmPrincipal.h"
#include "support/AreaDeTrabalho.h"
#include "support/Janelas.h"
#include "support/ProgramasGravados.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

QStringList g_abertas;   // windows of later subsystems opened through their registered openers

// An opener receives no argument saying which window was asked for, so each index gets its own
// function with the name fixed at compile time. Running abreExterna<2> appends JanelasExternas[2]
// to g_abertas, which lets a test see both that an opener ran and which one.
template <int N> void abreExterna() { g_abertas << apoio::JanelasExternas[N]; }
// Position i must hold abreExterna<i>, because registraTodas pairs this array with
// apoio::JanelasExternas by index. A swapped pair would record the wrong window name.
const shell::Abridor Abridores[] = {
    abreExterna<0>, abreExterna<1>, abreExterna<2>, abreExterna<3>, abreExterna<4>,
    abreExterna<5>, abreExterna<6>, abreExterna<7>, abreExterna<8>,
};
void registraTodas()
{
    // The 9 has to agree with both arrays. A new external window needs another abreExterna entry
    // and a higher bound here, or its items stay without an opener.
    for (int i = 0; i < 9; ++i) shell::registraAbridor(apoio::JanelasExternas[i], Abridores[i]);
}

// Sales is reached through the shell::abreVendas hook and not through registraAbridor, so it is
// counted here and leaves no entry in g_abertas.
int g_vendas = 0;
void vendasDeTeste() { ++g_vendas; }

// Each test gets its own installation, a recorder for started programs, and an end of program that
// surfaces as teste::ProgramaEncerrado. These members are built before SetUp and destroyed after
// TearDown, so the windows are closed while the installation behind them still exists.
struct Principal : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    teste::ProgramasGravados iniciados;
    void SetUp() override
    {
        // The access matrix depends on these two passwords: "chefe9" belongs to an administrator
        // and satisfies the supervisor prompt, while "fulano1" belongs to an operator and does
        // not.
        apoio::insereUsuario(inst, "CHEFE", "chefe9", "Administrador");
        apoio::insereUsuario(inst, "FULANO", "fulano1", "Operador");
        // The session is set straight into the globals, with no login window. A test that needs
        // another access level overwrites g::TipoUsuario afterwards.
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        // Tests that check disabled items need to start with no opener registered, whatever an
        // earlier test registered. The same call in TearDown keeps this test's openers from
        // reaching the next one.
        apoio::semJanelasExternas();
        g_abertas.clear();
        g_vendas = 0;
    }
    void TearDown() override
    {
        apoio::fechaJanelas();
        apoio::semJanelasExternas();
    }
    // Loads and shows the window. What the window reads while being built, such as the globals,
    // the clock or the settings, must be in place before this call.
    shell::MdiPrincipal* principal()
    {
        auto* m = shell::MdiPrincipal::carrega();
        m->show();
        return m;
    }
};

// Throws with the item's name when it is missing, so a renamed or removed action fails the test
// with a readable reason and callers can use the result without checking for null.
QAction* item(QWidget* w, const QString& nome)
{
    auto* a = w->findChild<QAction*>(nome);
    if (!a) throw std::runtime_error(("sem item " + nome).toStdString());
    return a;
}

// ---- every item of the menus and the tool bar: text, tool tip, check and what opens ----

enum class Guarda { Nenhuma, Exige };   // Exige: ExigeAdministrador (the supervisor for a non-administrator)
// One row drives several tests: texts and tips, enabled state, and the access matrix. When botao
// is null there is no twin button and textoBotao and dica are not read.
struct Linha {
    const char* item;
    const char* texto;
    const char* botao;      // the tool-bar twin, or nullptr
    const char* textoBotao;
    const char* dica;
    Guarda guarda;
    // The tests tell the three kinds apart by value: a name found in apoio::JanelasExternas is an
    // external window, one ending in ".exe" is a program, and other names in the matrix rows are
    // modal windows.
    const char* janela;     // what opens: a modal window's objectName, a later window, or a program
};
// Row order matters: FimDaMatriz stops at "mnuvendas", so a row placed before it joins the access
// matrix and one placed after it does not. There must be one row for each "mnu" action without a
// submenu, 22 at present. A button's name and its text may differ, as with MovProdutos, which
// shows "MovProd".
const Linha Acesso[] = {
    {"mnuCadProd", "Cadastro de Produtos", "Produtos", "Produtos", "Acessar Cadastro de Produtos", Guarda::Exige, "frmCadProd"},
    {"mnuOpCaixa", "Cadastro de Operador de Caixa", "OpCaixa", "OpCaixa", "Acessar Cadastro de Operador de Caixa", Guarda::Nenhuma, "frmOpCaixa"},
    {"mnuCadSenha", "Cadastro de Senhas", "Senhas", "Senhas", "Acessar Cadastro de Senhas", Guarda::Exige, "frmCadSenhas"},
    {"mnuCadCli", "Cadastro de Clientes", "Clientes", "Clientes", "Acessar Cadastro de Clientes", Guarda::Nenhuma, "frmCadClientes"},
    {"mnuCadFor", "Cadastro de Fornecedores", nullptr, nullptr, nullptr, Guarda::Exige, "frmCadFornecedor"},
    {"mnuCadLoja", "Cadastro da Loja", nullptr, nullptr, nullptr, Guarda::Exige, "frmUsuario"},
    {"mnuConfig", "Configurações", "Configura", "Configura", "Acessar Configuração do Sistema", Guarda::Exige, "frmConfigura"},
    {"mnuTemas", "Temas do programa", nullptr, nullptr, nullptr, Guarda::Nenhuma, "frmTemas"},
    {"mnuMovCaixa", "Movimento de Caixa", "MovCaixa", "MovCaixa", "Acessar Movimento de Caixa", Guarda::Exige, "frmMovCaixa"},
    {"mnuMovProd", "Movimentos de Produtos", "MovProdutos", "MovProd", "Acessar Movimento de Produtos", Guarda::Exige, "frmMovProd"},
    {"mnuLancEstoque", "Lançamentos de Estoque", nullptr, nullptr, nullptr, Guarda::Exige, "frmEntrada"},
    {"mnuContPag", "Contas a Pagar", "Pagar", "Pagar", "acessar contas a pagar", Guarda::Exige, "frmDuplicatas"},
    {"mnuFiscal", "Operações de Impressora Fiscal", "Fiscal", "Fiscal", "acessar menu fiscal", Guarda::Exige, "frmImpFiscal"},
    {"mnuBackup", "Gerenciador de Backup´s", "Backup", "Backup", "Gerar Backup da Base de Dados", Guarda::Nenhuma, "frmCompactador"},
    {"mnuCentralRelat", "Central de Relatórios", nullptr, nullptr, nullptr, Guarda::Nenhuma, "frmCenterRel"},
    {"mnuCalc", "&Calculadora", nullptr, nullptr, nullptr, Guarda::Nenhuma, "calc.exe"},
    {"mnuBlNotas", "Bloco de Notas", nullptr, nullptr, nullptr, Guarda::Nenhuma, "notepad.exe"},
    {"mnuLimpeza", "Limpeza de Movimentos Caixa/Produto", nullptr, nullptr, nullptr, Guarda::Nenhuma, "frmLimpeza"},
    {"mnuSobre", "Sob&re", nullptr, nullptr, nullptr, Guarda::Nenhuma, "frmSobre"},
    // The sales entry (its own checks: sales tests), the hidden tables entry, leaving (below).
    {"mnuvendas", "&Vendas", "Vendas", "Vendas", "Acessar Modulo de Vendas", Guarda::Nenhuma, "frmVendas"},
    {"mnuMesas", "&Mesas", nullptr, nullptr, nullptr, Guarda::Nenhuma, "frmControleMesas"},
    {"mnuSair", "&Sair", "Sair", "Sair", "Sair do sistema", Guarda::Nenhuma, nullptr},
};
// The rows the access matrix drives (the last three have tests of their own).
const auto FimDaMatriz = std::find_if(std::begin(Acesso), std::end(Acesso),
                                      [](const Linha& l) { return QString(l.item) == "mnuvendas"; });

// SetUp does not reset this counter, so a test has to zero it just before choosing the tables
// entry.
int g_mesas = 0;
void mesasDeTeste() { ++g_mesas; }

TEST_F(Principal, MenusComSeusTextosEmOrdem)
{
    auto* m = principal();
    EXPECT_EQ(m->objectName(), "mdiPrincipal");
    // The lists hold object names, separators included, so a separator that moves fails the test
    // just as a misplaced item does.
    const struct { const char* menu; const char* texto; QStringList itens; } menus[] = {
        {"mnuCadastros", "&Cadastros",
         {"mnuCadProd", "mnuOpCaixa", "mnuCadSenha", "mnuCadCli", "mnuCadFor", "mnuCadLoja", "Linha1", "mnuConfig", "linha5", "mnuTemas"}},
        {"mnuMovDia", "&Movimentação Diária",
         {"mnuMovCaixa", "mnuMovProd", "mnuLancEstoque", "linha4", "mnuContPag", "mnuFiscal", "mnuBackup", "linha3", "mnuCentralRelat"}},
        {"mnuferramentas", "&Ferramentas", {"mnuCalc", "mnuBlNotas", "linha2", "mnuLimpeza"}},
    };
    for (const auto& mn : menus) {
        auto* menu = teste::filho<QMenu>(m, mn.menu);
        EXPECT_EQ(menu->title(), QString::fromUtf8(mn.texto));
        QStringList nomes;
        for (QAction* a : menu->actions()) nomes << a->objectName();
        EXPECT_EQ(nomes, mn.itens) << mn.menu;
    }
    // Texts are compared with their "&" mnemonic marks. The items must also carry no shortcut of
    // their own.
    for (const Linha& i : Acesso) {
        EXPECT_EQ(item(m, i.item)->text(), QString::fromUtf8(i.texto)) << i.item;
        EXPECT_TRUE(item(m, i.item)->shortcut().isEmpty()) << i.item;
    }
    // Every item of the window is a row of the table.
    int itens = 0;
    // Counts in the opposite direction, from window to table, so an item added to the window
    // without a row is noticed. Actions that carry a submenu are headings and are skipped; the
    // separators are left out because their names begin with "Linha" or "linha".
    for (QAction* a : m->findChildren<QAction*>())
        if (a->objectName().startsWith("mnu") && !a->menu()) ++itens;
    EXPECT_EQ(itens, int(std::size(Acesso)));
    for (const char* s : {"Linha1", "linha5", "linha4", "linha3", "linha2"}) EXPECT_TRUE(item(m, s)->isSeparator()) << s;

    QStringList barra;
    // Hidden actions stay in the menu bar's list, so they are filtered out here to compare only
    // what the user sees. That is why "&Mesas" is absent from the expected bar.
    for (QAction* a : m->menuBar()->actions()) if (a->isVisible()) barra << a->text();
    EXPECT_EQ(barra, (QStringList{"&Cadastros", QString::fromUtf8("&Movimentação Diária"), "&Ferramentas", "&Vendas", "Sob&re", "&Sair"}));
    EXPECT_FALSE(item(m, "mnuMesas")->isVisible());
}

TEST_F(Principal, BarraDeFerramentasComDicas)
{
    // Loads the window without the fixture's principal(), because the state before show() is part
    // of the check. isVisibleTo(m) tells whether the bar would appear once its window does;
    // isVisible() would be false for any child of a window not yet shown.
    auto* m = shell::MdiPrincipal::carrega();
    EXPECT_FALSE(m->toolbar()->isVisibleTo(m)) << "hidden until the background takes its size";
    m->show();
    // The bar appears only after show()'s pending events are handled, so without this call the
    // next check would run too early.
    QApplication::processEvents();
    EXPECT_TRUE(m->toolbar()->isVisibleTo(m));
    QStringList ordem;
    for (QAction* a : m->toolbar()->actions())
        if (auto* w = m->toolbar()->widgetForAction(a)) ordem << w->objectName();
    // The table follows the order of the menus, not of the bar, so it supplies the texts and tips
    // while the button order is compared with a list of its own.
    for (const Linha& l : Acesso) {
        if (!l.botao) continue;
        auto* p = teste::filho<QPushButton>(m->toolbar(), l.botao);
        EXPECT_EQ(p->text(), l.textoBotao);
        EXPECT_EQ(p->toolTip(), QString::fromUtf8(l.dica));
    }
    EXPECT_EQ(ordem, (QStringList{"Produtos", "MovCaixa", "MovProdutos", "OpCaixa", "Senhas", "Configura", "Fiscal",
                                  "Backup", "Pagar", "Clientes", "Vendas", "Sair"}));
}

TEST_F(Principal, ItensDeJanelasAindaAusentesFicamDesabilitados)
{
    auto* m = principal();
    const char* externos[] = {"mnuCadProd", "mnuCadCli", "mnuCadFor", "mnuMovCaixa", "mnuMovProd",
                              "mnuLancEstoque", "mnuContPag", "mnuCentralRelat", "mnuLimpeza", "mnuvendas"};
    // mnuMesas is left out on purpose: it is hidden here and would not become enabled in the
    // second half of the test either.
    for (const char* n : externos) EXPECT_FALSE(item(m, n)->isEnabled()) << n;
    for (const char* b : {"Produtos", "MovCaixa", "MovProdutos", "Pagar", "Clientes", "Vendas"})
        EXPECT_FALSE(teste::filho<QPushButton>(m, b)->isEnabled()) << b;
    for (const char* n : {"mnuOpCaixa", "mnuCadSenha", "mnuCadLoja", "mnuConfig", "mnuTemas", "mnuBackup",
                          "mnuFiscal", "mnuCalc", "mnuBlNotas", "mnuSobre", "mnuSair"})
        EXPECT_TRUE(item(m, n)->isEnabled()) << n;

    // A disabled item does nothing even when triggered.
    item(m, "mnuCadProd")->trigger();
    EXPECT_TRUE(g_abertas.isEmpty());

    registraTodas();
    shell::abreVendas = vendasDeTeste;
    // The window was built before the openers were registered, so it is told to work out again
    // which items are available. The buttons must follow along with their menu items.
    m->atualizaDisponiveis();
    for (const char* n : externos) EXPECT_TRUE(item(m, n)->isEnabled()) << n;
    EXPECT_TRUE(teste::filho<QPushButton>(m, "Produtos")->isEnabled());
    EXPECT_TRUE(teste::filho<QPushButton>(m, "Vendas")->isEnabled());
}

TEST_F(Principal, BarraDeStatusComOitoPaineis)
{
    // The clock is fixed before the window is built, so the first two panels can be compared with
    // exact texts.
    teste::Relogio r(QDateTime(QDate(2026, 12, 17), QTime(9, 45, 30)));
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    auto* m = principal();
    auto* sb = teste::filho<QStatusBar>(m, "StatusBar1");
    EXPECT_EQ(sb->findChildren<QLabel*>(QRegularExpression("^Painel[1-8]$")).size(), 8);
    EXPECT_EQ(m->painel(1), "17/12/2026");
    EXPECT_EQ(m->painel(2), "09:45:30");
    // Offscreen no keyboard tells the lock keys' state: unknown until one does.
    EXPECT_EQ(m->painel(3), "?");
    EXPECT_EQ(m->painel(4), "?");
    EXPECT_EQ(m->painel(5), "CHEFE");
    EXPECT_EQ(m->painel(6), "ADMINISTRADOR");
    EXPECT_EQ(m->painel(7), "07 OPERADOR.: BELTRANO");
    EXPECT_EQ(m->painel(8), QString::fromUtf8("Versão.:  6.0.0"));
    EXPECT_EQ(shell::painelStatus(6), "ADMINISTRADOR");

    // The clock is kept by a one-second window timer.
    bool temRelogio = false;
    // The timer is recognised only by being active with a 1000 ms interval, since the test knows
    // no name for it.
    for (QTimer* t : m->findChildren<QTimer*>())
        if (t->isActive() && t->interval() == 1000) temRelogio = true;
    EXPECT_TRUE(temRelogio);
    // From 09:45:30 to midnight is 86400 - 32400 - 2700 - 30 = 51270 seconds, so both the date and
    // the time panel have to change. The refresh is called directly instead of waiting for the
    // timer.
    r.avanca(24 * 3600 - 9 * 3600 - 45 * 60 - 30);   // midnight
    m->atualizaRelogio();
    EXPECT_EQ(m->painel(1), "18/12/2026");
    EXPECT_EQ(m->painel(2), "00:00:00");

    // Changing the variable alone does not touch the panel; the status bar has to be told to read
    // it again.
    g::OperadorCaixa = "01 OPERADOR.: ZE";
    shell::atualizaBarraStatus();
    EXPECT_EQ(m->painel(7), "01 OPERADOR.: ZE");
}

// The reports' operator is what panel 7 shows, not the variable behind it; none without the
// main window.
TEST_F(Principal, OperadorDoPainelSeteParaOsRelatorios)
{
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    // Makes sure no window is left from an earlier test, since the empty result expected next is
    // only meaningful without one.
    ASSERT_EQ(shell::MdiPrincipal::atual(), nullptr);
    EXPECT_EQ(shell::operadorDoPainel(), "");
    principal();
    EXPECT_EQ(shell::operadorDoPainel(), "07 OPERADOR.: BELTRANO");
    g::OperadorCaixa = "01 OPERADOR.: ZE";
    EXPECT_EQ(shell::operadorDoPainel(), "07 OPERADOR.: BELTRANO") << "the panel not told yet";
    shell::atualizaBarraStatus();
    EXPECT_EQ(shell::operadorDoPainel(), "01 OPERADOR.: ZE");
    // Once the window is unloaded the operator is empty again, even though g::OperadorCaixa still
    // holds one.
    shell::MdiPrincipal::descarrega();
    EXPECT_EQ(shell::operadorDoPainel(), "");
}

TEST_F(Principal, CapsENumSeguemOEstadoDasTeclas)
{
    auto* m = principal();
    auto* caps = teste::filho<QLabel>(m, "Painel3");
    auto* num = teste::filho<QLabel>(m, "Painel4");
    // The key state as the desktop reports it with each key (Lock = Caps Lock, Mod2 = Num Lock).
    const struct { quint32 estado; bool caps, num; } casos[] = {
        {0x02, true, false}, {0x10, false, true}, {0x12 | 0x01, true, true}, {0x01, false, false},
    };
    for (const auto& c : casos) {
        // Qt's own modifiers have no flag for Caps Lock or Num Lock, so the state travels in the
        // event's native modifiers, the argument before the text. Qt::NoModifier is passed to show
        // that it plays no part.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0x61, c.estado, "a");
        QApplication::sendEvent(m, &tecla);
        // On and off are shown by enabling or disabling the label. The text is "CAPS" or "NUM" in
        // both states, replacing the "?" shown before the first key.
        EXPECT_EQ(caps->isEnabled(), c.caps) << c.estado;
        EXPECT_EQ(num->isEnabled(), c.num) << c.estado;
        EXPECT_EQ(caps->text(), "CAPS");
        EXPECT_EQ(num->text(), "NUM");
    }
}

// ---- the access matrix over every menu item ----

bool ehExterna(const QString& j)
{
    for (const char* e : apoio::JanelasExternas) if (j == e) return true;
    return false;
}

// Tries 5 users on 19 rows, through the menu and, for the 10 rows that have one, through the
// button: 145 attempts. Each compares the modal windows, external windows and programs opened with
// what the row and the user's access call for.
TEST_F(Principal, MatrizDeAcessoDeCadaItem)
{
    // Without openers the external items would be disabled, and the matrix would measure
    // availability instead of access.
    registraTodas();
    auto* m = principal();
    m->atualizaDisponiveis();
    // The supervisor column is what gets typed at the password prompt; a null string stands for
    // cancelling it. An administrator is not asked, so that value goes unused in the first case.
    const struct { const char* quem; const char* tipo; QString supervisor; } usuarios[] = {
        {"administrador", "ADMINISTRADOR", QString()},
        {"operador, supervisor cancela", "OPERADOR", QString()},
        {"operador, a propria senha", "OPERADOR", "fulano1"},
        {"operador, senha do administrador", "OPERADOR", "chefe9"},
        {"modulo de vendas, supervisor cancela", "MODULOVENDAS", QString()},
    };
    for (const auto& u : usuarios) {
        // The same window serves all the users, so access has to be judged when the item is chosen
        // and not when the window is built. Only the type changes; g::UsuarioLogado stays "CHEFE".
        g::TipoUsuario = u.tipo;
        const bool admin = QString(u.tipo) == "ADMINISTRADOR";
        const bool aprova = admin || u.supervisor == "chefe9";
        for (auto it = std::begin(Acesso); it != FimDaMatriz; ++it) {
            const Linha& l = *it;
            for (int via = 0; via < (l.botao ? 2 : 1); ++via) {
                const QString contexto = QString("%1 / %2 / %3").arg(u.quem, l.item, via ? "botão" : "menu");
                // The records are emptied before each attempt, so the comparisons below cover
                // exactly one choice.
                g_abertas.clear();
                iniciados.esquece();
                teste::Mensagens msgs;
                msgs.tolerarInesperadas();   // a shell window may speak on its own load
                teste::Modais modais;
                modais.quando("frmSenhaTemp", apoio::supervisor(u.supervisor));
                // These are the modal windows of the matrix rows, closed as soon as they open. A
                // new row that opens another modal window needs its name here too.
                for (const char* w : {"frmOpCaixa", "frmCadSenhas", "frmUsuario", "frmConfigura", "frmTemas",
                                      "frmImpFiscal", "frmCompactador", "frmSobre"})
                    modais.quando(w, apoio::fecha());
                if (via) QTest::mouseClick(teste::filho<QPushButton>(m, l.botao), Qt::LeftButton);
                else ASSERT_TRUE(teste::escolheMenu(m, l.item)) << contexto.toStdString();

                // Example with mnuConfig, which is guarded: an administrator gets only
                // frmConfigura; an operator typing "fulano1" gets only frmSenhaTemp; one typing
                // "chefe9" gets frmSenhaTemp and then frmConfigura. With an unguarded item, pede
                // is false and abre is true for everyone.
                const bool pede = !admin && l.guarda == Guarda::Exige;
                const bool abre = l.guarda == Guarda::Nenhuma || aprova;
                QStringList esperadasModais;
                if (pede) esperadasModais << "frmSenhaTemp";
                const QString j = l.janela;
                if (abre && !ehExterna(j) && !j.endsWith(".exe")) esperadasModais << j;
                EXPECT_EQ(modais.abertas(), esperadasModais) << contexto.toStdString();
                // What opens must show up in just one of the three records. The other two are
                // compared as well, so a choice that also opens something else fails.
                EXPECT_EQ(g_abertas, (abre && ehExterna(j)) ? QStringList{j} : QStringList{}) << contexto.toStdString();
                EXPECT_EQ(iniciados.alvos(), (abre && j.endsWith(".exe")) ? QStringList{j} : QStringList{}) << contexto.toStdString();
                if (!abre) {
                    EXPECT_TRUE(msgs.mostradas().empty()) << "a refusal is silent: " << contexto.toStdString();
                }
            }
        }
    }
}

// Every window the main window reaches through a later subsystem: its items and buttons are
// enabled exactly when an opener is registered, and choosing them runs that opener.
TEST_F(Principal, ItensComJanelaRegistradaFicamHabilitados)
{
    // Sales and tables have hooks of their own and are not reached through registraAbridor, so
    // they are named here beside the registered windows.
    auto ehDeOutroSubsistema = [](const Linha& l) {
        const QString j = l.janela;
        return ehExterna(j) || j == "frmVendas" || j == "frmControleMesas";
    };
    auto* m = principal();
    QStringList naJanela, naTabela;
    // The window marks an item that leads to another subsystem with the janelaExterna property.
    // Comparing the marked items with the table catches a difference on either side; both lists
    // are sorted because they are gathered in different orders.
    for (QAction* a : m->findChildren<QAction*>())
        if (a->property("janelaExterna").isValid()) naJanela << a->objectName();
    for (const Linha& l : Acesso)
        if (ehDeOutroSubsistema(l)) naTabela << l.item;
    naJanela.sort();
    naTabela.sort();
    EXPECT_EQ(naJanela, naTabela) << "an item leading to another subsystem's window is missing from the table";

    // The first pass runs with no opener and expects everything disabled; the second registers
    // them all and expects everything enabled. The pass number itself serves as the expected
    // value.
    for (int registradas = 0; registradas < 2; ++registradas) {
        if (registradas) {
            registraTodas();
            shell::abreVendas = vendasDeTeste;
            shell::abreMesas = mesasDeTeste;
            m->atualizaDisponiveis();
        }
        for (const Linha& l : Acesso) {
            if (!ehDeOutroSubsistema(l)) continue;
            if (QString(l.item) == "mnuMesas") continue;   // hidden, and so never enabled (below)
            EXPECT_EQ(item(m, l.item)->isEnabled(), bool(registradas)) << l.item;
            if (l.botao) {
                EXPECT_EQ(teste::filho<QPushButton>(m, l.botao)->isEnabled(), bool(registradas)) << l.botao;
            }
        }
    }
    // The tables entry is hidden: no user reaches it, opener or not.
    g_mesas = 0;
    EXPECT_FALSE(teste::escolheMenu(m, "mnuMesas"));
    EXPECT_EQ(g_mesas, 0);
    // With an operator already active, sales opens directly; otherwise the choice of operator
    // would come first.
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    ASSERT_TRUE(teste::escolheMenu(m, "mnuvendas"));
    EXPECT_EQ(g_vendas, 1);
    ASSERT_TRUE(teste::escolheMenu(m, "mnuCentralRelat"));
    // Holding only the reports window also proves that the sales choice before it did not go
    // through a registered opener.
    EXPECT_EQ(g_abertas, QStringList{"frmCenterRel"});
}

// A restaurant's installation shows the tables entry (talvo.ini, MostrarMesas=1, read as the
// main window is built), between "&Ferramentas" and "&Vendas"; any other value keeps it hidden.
TEST_F(Principal, EntradaDasMesasConformeOTalvoIni)
{
    shell::abreMesas = mesasDeTeste;
    const struct { const char* valor; bool visivel; } casos[] = {{nullptr, false}, {"0", false}, {"sim", false}, {"1", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(nenhum)");
        {
            // The inner block matters: QSettings is destroyed at its end, which writes the change
            // to the file before the window below is built and reads it.
            QSettings s(instalacao::arquivoConfiguracoes(), QSettings::IniFormat);
            if (c.valor) s.setValue("MostrarMesas", c.valor);
            else s.remove("MostrarMesas");
        }
        // The window of the previous case was built with the previous value, so it has to go
        // before a new one is loaded.
        apoio::fechaJanelas();
        auto* m = principal();
        // Being visible is not enough to be chosen: the entry also needs its opener, which was set
        // at the top of the test.
        m->atualizaDisponiveis();
        EXPECT_EQ(item(m, "mnuMesas")->isVisible(), c.visivel);
        QStringList barra;
        for (QAction* a : m->menuBar()->actions()) if (a->isVisible()) barra << a->text();
        EXPECT_EQ(barra.contains("&Mesas"), c.visivel);
        if (c.visivel) EXPECT_EQ(barra.indexOf("&Mesas"), barra.indexOf("&Vendas") - 1);
        g_mesas = 0;
        EXPECT_EQ(teste::escolheMenu(m, "mnuMesas"), c.visivel);
        EXPECT_EQ(g_mesas, c.visivel ? 1 : 0);
    }
}

TEST_F(Principal, ProgramaAusenteEIgnorado)
{
    auto* m = principal();
    // From here on starting a program fails, yet neither the calculator nor the notepad item may
    // show a message for it.
    iniciados.falham();
    teste::Mensagens msgs;
    item(m, "mnuCalc")->trigger();
    item(m, "mnuBlNotas")->trigger();
    EXPECT_TRUE(msgs.mostradas().empty());
}

// The Tools menu on a desktop of the test's own: its calculator and its editor start; on one
// with neither the user is told.
TEST_F(Principal, CalculadoraEBlocoDeNotasDaAreaDeTrabalho)
{
    programas::defineManipulador(nullptr);   // the programs run here (the fixture records otherwise)
    auto* m = principal();
    {
        // The block limits the life of this desktop and of its message watcher, so the empty
        // desktop below is set up only after this one is gone.
        teste::AreaDeTrabalho area("XFCE");
        area.programa("galculator");
        // The calculator comes with a desktop entry in the Calculator category, while the editor
        // below is given only as a program.
        area.aplicativo("galculator.desktop", {"Type=Application", "Categories=Utility;Calculator;", "Exec=galculator"});
        area.programa("mousepad");
        teste::Mensagens nenhuma;
        ASSERT_TRUE(teste::escolheMenu(m, "mnuCalc"));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuBlNotas"));
        EXPECT_EQ(area.rodou("galculator"), QStringList());
        EXPECT_EQ(area.rodou("mousepad"), QStringList());
    }
    teste::AreaDeTrabalho vazia;
    teste::Mensagens msgs;
    // The two warnings are listed in the order in which the items are chosen below.
    msgs.espera("Nenhuma calculadora foi encontrada neste computador, Verifique!!!");
    msgs.espera("Nenhum editor de textos foi encontrado neste computador, Verifique!!!");
    ASSERT_TRUE(teste::escolheMenu(m, "mnuCalc"));
    ASSERT_TRUE(teste::escolheMenu(m, "mnuBlNotas"));
}

// ---- the sales entry ----

TEST_F(Principal, VendasSemOperadorPedeUmEAbreATelaDepois)
{
    // The three blocks build on one another: g_vendas goes 0, 1, 2 without being reset, and the
    // operator chosen in the second block is still active in the third.
    shell::abreVendas = vendasDeTeste;
    auto* m = principal();
    m->atualizaDisponiveis();
    {
        teste::Mensagens msgs;
        msgs.espera("Selecione O Operador de Caixa Atuante");
        teste::Modais modais;
        modais.quando("frmOpCaixa", apoio::fecha());   // left without a choice
        item(m, "mnuvendas")->trigger();
        EXPECT_EQ(modais.abertas(), QStringList{"frmOpCaixa"});
        EXPECT_EQ(g_vendas, 0);
    }
    {
        teste::Mensagens msgs;
        msgs.espera("Selecione O Operador de Caixa Atuante");
        teste::Modais modais;
        // Plays the user choosing an operator: the global is set before the window closes, because
        // the sales entry looks at it afterwards to decide whether to go on.
        modais.quando("frmOpCaixa", [](QWidget* w) { g::OperadorCaixa = "07 OPERADOR.: BELTRANO"; w->close(); });
        QTest::mouseClick(teste::filho<QPushButton>(m, "Vendas"), Qt::LeftButton);
        EXPECT_EQ(g_vendas, 1);
    }
    {
        teste::Mensagens msgs;     // an active operator: straight to the sales screen
        teste::Modais modais;
        EXPECT_TRUE(shell::mnuvendas_Click());
        EXPECT_EQ(g_vendas, 2);
        EXPECT_TRUE(modais.abertas().isEmpty());
    }
}

TEST_F(Principal, VendasSemATelaDeVendasAvisa)
{
    // With an operator active, the absent sales screen is the only thing left to stop the entry.
    // The function is called directly because the menu item is disabled while there is no opener.
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    teste::Mensagens msgs;
    msgs.espera("tela de vendas", msg::OK, true);
    EXPECT_FALSE(shell::mnuvendas_Click());
}

// ---- leaving ----

TEST_F(Principal, SairPerguntaPeloBackupEEncerra)
{
    // Both answers end the program; the only difference is that Yes opens the backup window first.
    const struct { int resposta; QStringList modais; } casos[] = {
        {msg::No, {}},
        {msg::Yes, {"frmCompactador"}},
    };
    for (const auto& c : casos) {
        auto* m = principal();
        teste::Mensagens msgs;
        msgs.espera("Deseja Criar Um Backup Dos Dados Agora? ", c.resposta);
        teste::Modais modais;
        modais.quando("frmCompactador", apoio::fecha());
        // The end of the program reaches the test as an exception, so what the user was shown can
        // still be examined afterwards.
        EXPECT_THROW(QTest::mouseClick(teste::filho<QPushButton>(m, "Sair"), Qt::LeftButton), teste::ProgramaEncerrado);
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].titulo, QString::fromUtf8("Cópia de Segurança"));
        // The second button of a Yes/No box is No, so pressing Enter leaves without a backup.
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::YesNo | msg::Question | msg::DefaultButton2));
        EXPECT_EQ(modais.abertas(), c.modais);
        // Unloads the window so that the next answer is tried on a newly built one.
        shell::MdiPrincipal::descarrega();
    }
}

TEST_F(Principal, FecharAJanelaEncerraSemPerguntar)
{
    auto* m = principal();
    teste::Mensagens msgs;
    // Closing the window itself takes another path than the Sair button: the program ends at once,
    // with no question about a backup.
    EXPECT_THROW(m->close(), teste::ProgramaEncerrado);
    EXPECT_TRUE(msgs.mostradas().empty());
}

TEST_F(Principal, FundoGuardaOEstadoDoLoginEOLogotipo)
{
    const QString logo = inst.raiz() + "/logo.png";
    QPixmap p(8, 8);
    p.fill(Qt::red);
    ASSERT_TRUE(p.save(logo));
    // The picture file and its path in ParamLocal have to exist before principal(), as the
    // background is expected to hold the picture right after loading.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LogoMarca = ?", {logo});
    auto* m = principal();
    auto* fundo = m->frmPrincipal();
    EXPECT_EQ(fundo->objectName(), "frmPrincipal");
    // The label named Senha holds the type of user, not a password. Both labels carry the login's
    // state and stay hidden.
    EXPECT_EQ(teste::filho<QLabel>(fundo, "Operador")->text(), "CHEFE");
    EXPECT_EQ(teste::filho<QLabel>(fundo, "Senha")->text(), "ADMINISTRADOR");
    EXPECT_FALSE(teste::filho<QLabel>(fundo, "Operador")->isVisible());
    auto* img = teste::filho<QLabel>(fundo, "Image1");
    EXPECT_FALSE(img->pixmap().isNull());
    EXPECT_FALSE(img->isVisible()) << "hidden until the login shows it";
    // The picture takes its size from the background only once the pending events are handled; it
    // must then cover it entirely.
    QApplication::processEvents();
    EXPECT_EQ(img->geometry(), fundo->rect());

    // A picture that cannot be read leaves the one shown; no name clears it.
    shell::mostraLogoFundo("C:\\nao\\existe.bmp");
    EXPECT_FALSE(img->pixmap().isNull());
    shell::mostraLogoFundo(QString());
    EXPECT_TRUE(img->pixmap().isNull());
}

} // namespace
