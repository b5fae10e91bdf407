/*
 * Builds the main window and routes its commands through menu actions: a tool bar button merely
 * triggers its action, so the administrator check in the action's handler covers both. Windows of
 * other subsystems are reached by name through a registry of opener functions, or through two
 * function pointers, and an action whose opener is absent is disabled together with its button.
 * Menus must be built before the tool bar, which finds its actions by object name, and the status
 * panels before anything writes to them. A one-second timer and an application-wide key filter
 * keep the clock and lock-key panels current.
 */
#include "MdiPrincipal.h"
#include <QGuiApplication>
#include <QScreen>

#include "FrmPrincipal.h"
#include "Acesso.h"
#include "Aparencia.h"
#include "Configuracao.h"
#include "Janelas.h"
#include "Sessao.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Encerrar.h"
#include "platform/Mensagens.h"
#include "platform/Programas.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "platform/Travas.h"

#include "fiscal/FrmImpFiscal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <map>

namespace shell {

// Assigning either pointer refreshes nothing by itself; the menu entries follow at the next
// atualizaDisponiveis(), for example when the window is shown.
void (*abreVendas)() = nullptr;
void (*abreMesas)() = nullptr;

static std::map<QString, Abridor>& abridores()
{
    // Created at the first call, so an opener can be registered at any point of start-up, whatever
    // the order in which other static objects are built.
    static std::map<QString, Abridor> m;
    return m;
}

void registraAbridor(const QString& janela, Abridor abre)
{
    // A second registration under the same name replaces the first.
    abridores()[janela] = abre;
    // With the window already built, its items are enabled at once; before that, the constructor
    // does it.
    if (auto* m = MdiPrincipal::atual()) m->atualizaDisponiveis();
}

Abridor abridor(const QString& janela)
{
    // Looked up with find(), since operator[] would insert an empty entry for each unknown name
    // asked about.
    auto it = abridores().find(janela);
    return it == abridores().end() ? nullptr : it->second;
}

void abre(const QString& janela)
{
    if (Abridor a = abridor(janela)) a();
}

bool mnuvendas_Click()
{
    // The operator comes first because the sales screen is prepared for g::OperadorCaixa.
    if (!garanteOperadorCaixa()) return false;
    if (!abreVendas) {
        msg::MsgBox(QString::fromUtf8("A tela de vendas ainda não está disponível nesta versão."), msg::Information);
        return false;
    }
    abreVendas();
    return true;
}

// Does not own the window: it turns null by itself when the window is destroyed, so atual() cannot
// return a dangling pointer.
static QPointer<MdiPrincipal> g_principal;

MdiPrincipal* MdiPrincipal::carrega()
{
    if (!g_principal) g_principal = new MdiPrincipal;
    return g_principal;
}

MdiPrincipal* MdiPrincipal::atual() { return g_principal; }

void MdiPrincipal::descarrega()
{
    delete g_principal.data();
    g_principal = nullptr;
}

MdiPrincipal::MdiPrincipal(QWidget* pai) : QMainWindow(pai)
{
    setObjectName("mdiPrincipal");
    setWindowTitle("Talvo-Plus");
    // Set here as well as in carrega(), so that code called during construction already finds the
    // window through atual(). A window built directly also becomes the current one if there is
    // none.
    if (!g_principal) g_principal = this;

    montaMenus();
    montaBarra();
    montaStatus();
    // Where no window manager maximises it, the window still fills the screen.
    if (QScreen* tela = QGuiApplication::primaryScreen()) resize(tela->availableGeometry().size());

    // Load: the stored skin, the background kept over the whole window, the login state.
    carregaSkin(carregaTemasOculto());
    aplicaSkin(this);
    frmPrincipal_ = new FrmPrincipal(this);
    frmPrincipal_->defineLogin(g::UsuarioLogado, g::TipoUsuario);
    setCentralWidget(frmPrincipal_);
    connect(frmPrincipal_, &FrmPrincipal::redimensionado, this, [this] { Toolbar1->setVisible(true); });
    definePainel(5, frmPrincipal_->operador());
    definePainel(6, frmPrincipal_->senha());
    definePainel(7, g::OperadorCaixa);

    // Installed on the application, so keys typed in its other windows update the lock panels too.
    // It must follow montaStatus(), because the filter writes to those panels.
    qApp->installEventFilter(this);
    relogio_ = new QTimer(this);
    relogio_->setInterval(1000);
    connect(relogio_, &QTimer::timeout, this, &MdiPrincipal::atualizaRelogio);
    relogio_->start();
    // Fills the clock now; the timer's first tick comes only a second later.
    atualizaRelogio();
    atualizaDisponiveis();
}

MdiPrincipal::~MdiPrincipal()
{
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
    if (g_principal == this) g_principal = nullptr;
}

// Creates one action, owned by the window, and puts it in the given menu, or straight on the menu
// bar when the menu is null. A non-empty janelaExterna names the opener the item depends on;
// without it the item is left out of the availability updates.
QAction* MdiPrincipal::item(QMenu* menu, const char* nome, const QString& texto, Guarda guarda,
                            std::function<void()> acao, const QString& janelaExterna)
{
    auto* a = new QAction(texto, this);
    a->setObjectName(nome);
    if (!janelaExterna.isEmpty()) a->setProperty("janelaExterna", janelaExterna);
    connect(a, &QAction::triggered, this, [guarda, acao] {
        // Checked at each trigger, not when the menu is built, so a change of login counts from
        // the next click.
        if (guarda == Guarda::ExigeAdministrador && !ExigeAdministrador()) return;
        acao();
    });
    if (menu) menu->addAction(a);
    else menuBar()->addAction(a);
    return a;
}

QAction* MdiPrincipal::separador(QMenu* menu, const char* nome)
{
    QAction* s = menu->addSeparator();
    s->setObjectName(nome);
    return s;
}

void MdiPrincipal::montaMenus()
{
    const auto E = Guarda::ExigeAdministrador;
    const auto N = Guarda::Nenhuma;
    // The handler keeps only the window's name and looks its opener up when clicked, so openers
    // may be registered after the menus are built.
    auto externa = [](const char* janela) { return [j = QString(janela)] { abre(j); }; };

    QMenu* cad = menuBar()->addMenu("&Cadastros");
    cad->setObjectName("mnuCadastros");
    item(cad, "mnuCadProd", "Cadastro de Produtos", E, externa("frmCadProd"), "frmCadProd");
    item(cad, "mnuOpCaixa", "Cadastro de Operador de Caixa", N, [] { abreOpCaixa(); });
    item(cad, "mnuCadSenha", "Cadastro de Senhas", E, [] { abreCadSenhas(); });
    item(cad, "mnuCadCli", "Cadastro de Clientes", N, externa("frmCadClientes"), "frmCadClientes");
    item(cad, "mnuCadFor", "Cadastro de Fornecedores", E, externa("frmCadFornecedor"), "frmCadFornecedor");
    item(cad, "mnuCadLoja", "Cadastro da Loja", E, [] { abreUsuario(); });
    separador(cad, "Linha1");
    item(cad, "mnuConfig", QString::fromUtf8("Configurações"), E, [] { abreConfigura(); });
    separador(cad, "linha5");
    item(cad, "mnuTemas", "Temas do programa", N, [] { abreTemas(); });

    QMenu* mov = menuBar()->addMenu(QString::fromUtf8("&Movimentação Diária"));
    mov->setObjectName("mnuMovDia");
    item(mov, "mnuMovCaixa", "Movimento de Caixa", E, externa("frmMovCaixa"), "frmMovCaixa");
    item(mov, "mnuMovProd", "Movimentos de Produtos", E, externa("frmMovProd"), "frmMovProd");
    item(mov, "mnuLancEstoque", QString::fromUtf8("Lançamentos de Estoque"), E, externa("frmEntrada"), "frmEntrada");
    separador(mov, "linha4");
    item(mov, "mnuContPag", "Contas a Pagar", E, externa("frmDuplicatas"), "frmDuplicatas");
    item(mov, "mnuFiscal", QString::fromUtf8("Operações de Impressora Fiscal"), E, [] { FrmImpFiscal::mostra(); });
    item(mov, "mnuBackup", QString::fromUtf8("Gerenciador de Backup´s"), N, [] { abreCompactador(); });
    separador(mov, "linha3");
    item(mov, "mnuCentralRelat", QString::fromUtf8("Central de Relatórios"), N, externa("frmCenterRel"), "frmCenterRel");

    QMenu* fer = menuBar()->addMenu("&Ferramentas");
    fer->setObjectName("mnuferramentas");
    item(fer, "mnuCalc", "&Calculadora", N, [] { programas::iniciaFerramenta("calc.exe"); });
    item(fer, "mnuBlNotas", "Bloco de Notas", N, [] { programas::iniciaFerramenta("notepad.exe"); });
    separador(fer, "linha2");
    item(fer, "mnuLimpeza", "Limpeza de Movimentos Caixa/Produto", N, externa("frmLimpeza"), "frmLimpeza");

    // The tables entry is hidden unless the installation is a restaurant's (talvo.ini,
    // MostrarMesas=1), read once as the main window is built.
    QAction* mesas = item(nullptr, "mnuMesas", "&Mesas", N, [] { if (abreMesas) abreMesas(); }, "frmControleMesas");
    // The value is trimmed, so " 1 " shows the entry while "0" or an empty value hides it. Being
    // visible does not enable it: that still depends on abreMesas.
    mesas->setVisible(instalacao::configuracao(QStringLiteral("MostrarMesas")).trimmed() == QLatin1String("1"));
    item(nullptr, "mnuvendas", "&Vendas", N, [] { shell::mnuvendas_Click(); }, "frmVendas");
    item(nullptr, "mnuSobre", "Sob&re", N, [] { abreSobre(); });
    item(nullptr, "mnuSair", "&Sair", N, [this] { mnuSair_Click(); });
}

QPushButton* MdiPrincipal::botao(const char* nome, const QString& texto, const QString& dica, QAction* igual)
{
    auto* b = new QPushButton(texto, Toolbar1);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    // A button does exactly what its menu item does, guard included.
    connect(b, &QPushButton::clicked, igual, &QAction::trigger);
    Toolbar1->addWidget(b);
    // The pair is remembered because a QPushButton does not follow the enabled state of the action
    // it triggers; atualizaDisponiveis() copies it over.
    botoes_.append({b, igual});
    return b;
}

void MdiPrincipal::montaBarra()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // An unknown name gives a null action, which botao() and atualizaDisponiveis() would then use,
    // so these names must match those in montaMenus() exactly, case included.
    auto a = [this](const char* n) { return findChild<QAction*>(n); };
    botao("Produtos", "Produtos", "Acessar Cadastro de Produtos", a("mnuCadProd"));
    botao("MovCaixa", "MovCaixa", "Acessar Movimento de Caixa", a("mnuMovCaixa"));
    botao("MovProdutos", "MovProd", "Acessar Movimento de Produtos", a("mnuMovProd"));
    botao("OpCaixa", "OpCaixa", "Acessar Cadastro de Operador de Caixa", a("mnuOpCaixa"));
    botao("Senhas", "Senhas", "Acessar Cadastro de Senhas", a("mnuCadSenha"));
    botao("Configura", "Configura", QString::fromUtf8("Acessar Configuração do Sistema"), a("mnuConfig"));
    botao("Fiscal", "Fiscal", "acessar menu fiscal", a("mnuFiscal"));
    botao("Backup", "Backup", "Gerar Backup da Base de Dados", a("mnuBackup"));
    botao("Pagar", "Pagar", "acessar contas a pagar", a("mnuContPag"));
    botao("Clientes", "Clientes", "Acessar Cadastro de Clientes", a("mnuCadCli"));
    botao("Vendas", "Vendas", "Acessar Modulo de Vendas", a("mnuvendas"));
    botao("Sair", "Sair", "Sair do sistema", a("mnuSair"));
    // Hidden until the background first takes its size.
    Toolbar1->setVisible(false);
}

void MdiPrincipal::montaStatus()
{
    QStatusBar* sb = statusBar();
    sb->setObjectName("StatusBar1");
    sb->setSizeGripEnabled(false);
    for (int i = 0; i < 8; ++i) {
        auto* p = new QLabel(sb);
        p->setObjectName(QString("Painel%1").arg(i + 1));
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMargin(2);
        // Indexes 4 and 6 are panels 5 and 7, the user and the cash operator: they share the spare
        // width, and the others keep their natural size.
        sb->addPermanentWidget(p, (i == 4 || i == 6) ? 2 : 0);
        paineis_[i] = p;
    }
    definePainel(8, QString::fromUtf8("Versão.:  6.0.0"));
}

QString MdiPrincipal::painel(int n) const
{
    // Panels count from 1, the array from 0: painel(7) reads paineis_[6], while 0 or 9 gives an
    // empty string.
    return (n >= 1 && n <= 8) ? paineis_[n - 1]->text() : QString();
}

void MdiPrincipal::definePainel(int n, const QString& texto)
{
    if (n >= 1 && n <= 8) paineis_[n - 1]->setText(texto);
}

void MdiPrincipal::atualizaRelogio()
{
    // Read once, so date and time belong to the same instant even around midnight.
    const QDateTime agora = relogio::agora();
    definePainel(1, br::data(agora.date()));
    definePainel(2, br::hora(agora.time()));
    mostraTravas();
}

void MdiPrincipal::mostraTravas()
{
    // The keyboard's own state when it can be read; else what the last key event carried.
    const travas::Estado e = travas::le();
    if (e.caps) caps_ = e.caps;
    if (e.num) num_ = e.num;
    // As the old status bar did: the word always there, greyed while the lock is off; "?" while
    // nothing has told the state.
    auto mostra = [](QLabel* p, const char* nome, std::optional<bool> ligada) {
        // This tests whether the state is known, not whether the lock is on: a stored false gives
        // a greyed "CAPS", an empty value an ungreyed "?".
        p->setText(ligada ? QString::fromLatin1(nome) : QStringLiteral("?"));
        p->setEnabled(ligada.value_or(true));
    };
    mostra(paineis_[2], "CAPS", caps_);
    mostra(paineis_[3], "NUM", num_);
}

bool MdiPrincipal::disponivel(QAction* a) const
{
    // An item without the property gives an empty name and counts as available.
    const QString j = a->property("janelaExterna").toString();
    if (j.isEmpty()) return true;
    // The sales and tables screens are not in the registry; their names stand for the two function
    // pointers.
    if (j == "frmVendas") return abreVendas != nullptr;
    if (j == "frmControleMesas") return abreMesas != nullptr;
    return abridor(j) != nullptr;
}

void MdiPrincipal::atualizaDisponiveis()
{
    // The search also reaches actions not made by item(); the property check leaves those alone.
    for (QAction* a : findChildren<QAction*>())
        if (!a->isSeparator() && a->property("janelaExterna").isValid()) a->setEnabled(disponivel(a));
    // Buttons come last, since they copy the state just given to their actions.
    for (const auto& [b, a] : botoes_) b->setEnabled(a->isEnabled());
}

void MdiPrincipal::mnuSair_Click()
{
    // No is the default button, so Enter skips the backup. Either answer goes on to end the
    // program.
    const int r = msg::MsgBox("Deseja Criar Um Backup Dos Dados Agora? ",
                              msg::YesNo | msg::Question | msg::DefaultButton2,
                              QString::fromUtf8("Cópia de Segurança"));
    if (r == msg::Yes) abreCompactador();
    encerrar::programa(0);
}

void MdiPrincipal::closeEvent(QCloseEvent* e)
{
    // Closing the main window ends the program without the backup question.
    e->accept();
    encerrar::programa(0);
}

void MdiPrincipal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Picks up abreVendas and abreMesas when they were assigned after the constructor ran.
    atualizaDisponiveis();
}

// Only observes: the base class result lets the key go on to its receiver.
bool MdiPrincipal::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        // X11 key state: Lock (caps) is bit 1, Mod2 (num lock on common layouts) bit 4. It is
        // the state before this key, so the keyboard's own reading, when there is one, wins.
        const quint32 estado = static_cast<QKeyEvent*>(e)->nativeModifiers();
        // With both values zero the event carries no native key data, as with one made by the
        // program, and reading it would wrongly report both locks as off.
        if (estado != 0 || static_cast<QKeyEvent*>(e)->nativeScanCode() != 0) {
            // For example, 0x12 has both bits set, so both locks are on; 0x10 means NUM on and
            // CAPS off.
            caps_ = bool(estado & 0x02);
            num_ = bool(estado & 0x10);
        }
        // Runs after the event's state is stored, so that a direct keyboard reading can still
        // replace it before the panels are drawn.
        mostraTravas();
    }
    return QMainWindow::eventFilter(o, e);
}

} // namespace shell
