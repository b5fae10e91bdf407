// The main window as its user meets it: menus, tool bar, status bar, leaving.
#include "test_principal_apoio.h"
#include "shell/FrmPrincipal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

QStringList g_abertas;   // windows of later subsystems opened through their registered openers

template <int N> void abreExterna() { g_abertas << apoio::JanelasExternas[N]; }
const shell::Abridor Abridores[] = {
    abreExterna<0>, abreExterna<1>, abreExterna<2>, abreExterna<3>, abreExterna<4>,
    abreExterna<5>, abreExterna<6>, abreExterna<7>, abreExterna<8>,
};
void registraTodas()
{
    for (int i = 0; i < 9; ++i) shell::registraAbridor(apoio::JanelasExternas[i], Abridores[i]);
}

int g_vendas = 0;
void vendasDeTeste() { ++g_vendas; }

struct Principal : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    QStringList programas;
    void SetUp() override
    {
        apoio::insereUsuario(inst, "CHEFE", "chefe9", "Administrador");
        apoio::insereUsuario(inst, "FULANO", "fulano1", "Operador");
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        apoio::semJanelasExternas();
        g_abertas.clear();
        g_vendas = 0;
        programas::defineManipulador([this](const QString& p, const QStringList&) { programas << p; return true; });
    }
    void TearDown() override
    {
        apoio::fechaJanelas();
        apoio::semJanelasExternas();
    }
    shell::MdiPrincipal* principal()
    {
        auto* m = shell::MdiPrincipal::carrega();
        m->show();
        return m;
    }
};

QAction* item(QWidget* w, const QString& nome)
{
    auto* a = w->findChild<QAction*>(nome);
    if (!a) throw std::runtime_error(("sem item " + nome).toStdString());
    return a;
}

TEST_F(Principal, MenusComSeusTextosEmOrdem)
{
    auto* m = principal();
    EXPECT_EQ(m->objectName(), "mdiPrincipal");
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
    const struct { const char* nome; const char* texto; } itens[] = {
        {"mnuCadProd", "Cadastro de Produtos"}, {"mnuOpCaixa", "Cadastro de Operador de Caixa"},
        {"mnuCadSenha", "Cadastro de Senhas"}, {"mnuCadCli", "Cadastro de Clientes"},
        {"mnuCadFor", "Cadastro de Fornecedores"}, {"mnuCadLoja", "Cadastro da Loja"},
        {"mnuConfig", "Configurações"}, {"mnuTemas", "Temas do programa"},
        {"mnuMovCaixa", "Movimento de Caixa"}, {"mnuMovProd", "Movimentos de Produtos"},
        {"mnuLancEstoque", "Lançamentos de Estoque"}, {"mnuContPag", "Contas a Pagar"},
        {"mnuFiscal", "Operações de Impressora Fiscal"}, {"mnuBackup", "Gerenciador de Backup´s"},
        {"mnuCentralRelat", "Central de Relatórios"}, {"mnuCalc", "&Calculadora"},
        {"mnuBlNotas", "Bloco de Notas"}, {"mnuLimpeza", "Limpeza de Movimentos Caixa/Produto"},
        {"mnuMesas", "&Mesas"}, {"mnuvendas", "&Vendas"}, {"mnuSobre", "Sob&re"}, {"mnuSair", "&Sair"},
    };
    for (const auto& i : itens) {
        EXPECT_EQ(item(m, i.nome)->text(), QString::fromUtf8(i.texto)) << i.nome;
        EXPECT_TRUE(item(m, i.nome)->shortcut().isEmpty()) << i.nome;
    }
    for (const char* s : {"Linha1", "linha5", "linha4", "linha3", "linha2"}) EXPECT_TRUE(item(m, s)->isSeparator()) << s;

    QStringList barra;
    for (QAction* a : m->menuBar()->actions()) if (a->isVisible()) barra << a->text();
    EXPECT_EQ(barra, (QStringList{"&Cadastros", QString::fromUtf8("&Movimentação Diária"), "&Ferramentas", "&Vendas", "Sob&re", "&Sair"}));
    EXPECT_FALSE(item(m, "mnuMesas")->isVisible());
}

TEST_F(Principal, BarraDeFerramentasComDicas)
{
    auto* m = shell::MdiPrincipal::carrega();
    EXPECT_FALSE(m->toolbar()->isVisibleTo(m)) << "hidden until the background takes its size";
    m->show();
    QApplication::processEvents();
    EXPECT_TRUE(m->toolbar()->isVisibleTo(m));
    const struct { const char* nome; const char* texto; const char* dica; } botoes[] = {
        {"Produtos", "Produtos", "Acessar Cadastro de Produtos"},
        {"MovCaixa", "MovCaixa", "Acessar Movimento de Caixa"},
        {"MovProdutos", "MovProd", "Acessar Movimento de Produtos"},
        {"OpCaixa", "OpCaixa", "Acessar Cadastro de Operador de Caixa"},
        {"Senhas", "Senhas", "Acessar Cadastro de Senhas"},
        {"Configura", "Configura", "Acessar Configuração do Sistema"},
        {"Fiscal", "Fiscal", "acessar menu fiscal"},
        {"Backup", "Backup", "Gerar Backup da Base de Dados"},
        {"Pagar", "Pagar", "acessar contas a pagar"},
        {"Clientes", "Clientes", "Acessar Cadastro de Clientes"},
        {"Vendas", "Vendas", "Acessar Modulo de Vendas"},
        {"Sair", "Sair", "Sair do sistema"},
    };
    QStringList ordem;
    for (QAction* a : m->toolbar()->actions())
        if (auto* w = m->toolbar()->widgetForAction(a)) ordem << w->objectName();
    QStringList esperada;
    for (const auto& b : botoes) {
        esperada << b.nome;
        auto* p = teste::filho<QPushButton>(m->toolbar(), b.nome);
        EXPECT_EQ(p->text(), b.texto);
        EXPECT_EQ(p->toolTip(), QString::fromUtf8(b.dica));
    }
    EXPECT_EQ(ordem, esperada);
}

TEST_F(Principal, ItensDeJanelasAindaAusentesFicamDesabilitados)
{
    auto* m = principal();
    const char* externos[] = {"mnuCadProd", "mnuCadCli", "mnuCadFor", "mnuMovCaixa", "mnuMovProd",
                              "mnuLancEstoque", "mnuContPag", "mnuCentralRelat", "mnuLimpeza", "mnuvendas"};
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
    m->atualizaDisponiveis();
    for (const char* n : externos) EXPECT_TRUE(item(m, n)->isEnabled()) << n;
    EXPECT_TRUE(teste::filho<QPushButton>(m, "Produtos")->isEnabled());
    EXPECT_TRUE(teste::filho<QPushButton>(m, "Vendas")->isEnabled());
}

TEST_F(Principal, BarraDeStatusComOitoPaineis)
{
    teste::Relogio r(QDateTime(QDate(2026, 12, 17), QTime(9, 45, 30)));
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    auto* m = principal();
    auto* sb = teste::filho<QStatusBar>(m, "StatusBar1");
    EXPECT_EQ(sb->findChildren<QLabel*>(QRegularExpression("^Painel[1-8]$")).size(), 8);
    EXPECT_EQ(m->painel(1), "17/12/2026");
    EXPECT_EQ(m->painel(2), "09:45:30");
    EXPECT_EQ(m->painel(3), "CAPS");
    EXPECT_EQ(m->painel(4), "NUM");
    EXPECT_EQ(m->painel(5), "CHEFE");
    EXPECT_EQ(m->painel(6), "ADMINISTRADOR");
    EXPECT_EQ(m->painel(7), "07 OPERADOR.: BELTRANO");
    EXPECT_EQ(m->painel(8), QString::fromUtf8("Versão.:  6.0.0"));
    EXPECT_EQ(shell::painelStatus(6), "ADMINISTRADOR");

    // The clock is kept by a one-second window timer.
    bool temRelogio = false;
    for (QTimer* t : m->findChildren<QTimer*>())
        if (t->isActive() && t->interval() == 1000) temRelogio = true;
    EXPECT_TRUE(temRelogio);
    r.avanca(24 * 3600 - 9 * 3600 - 45 * 60 - 30);   // midnight
    m->atualizaRelogio();
    EXPECT_EQ(m->painel(1), "18/12/2026");
    EXPECT_EQ(m->painel(2), "00:00:00");

    g::OperadorCaixa = "01 OPERADOR.: ZE";
    shell::atualizaBarraStatus();
    EXPECT_EQ(m->painel(7), "01 OPERADOR.: ZE");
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
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0x61, c.estado, "a");
        QApplication::sendEvent(m, &tecla);
        EXPECT_EQ(caps->isEnabled(), c.caps) << c.estado;
        EXPECT_EQ(num->isEnabled(), c.num) << c.estado;
        EXPECT_EQ(caps->text(), "CAPS");
        EXPECT_EQ(num->text(), "NUM");
    }
}

// ---- the access matrix over every menu item ----

enum class Guarda { Nenhuma, Exige };
struct Linha {
    const char* item;
    const char* botao;      // the tool-bar twin, or nullptr
    Guarda guarda;
    const char* janela;     // what opens: a modal window's objectName, a later window, or a program
};
const Linha Matriz[] = {
    {"mnuCadProd", "Produtos", Guarda::Exige, "frmCadProd"},
    {"mnuOpCaixa", "OpCaixa", Guarda::Nenhuma, "frmOpCaixa"},
    {"mnuCadSenha", "Senhas", Guarda::Exige, "frmCadSenhas"},
    {"mnuCadCli", "Clientes", Guarda::Nenhuma, "frmCadClientes"},
    {"mnuCadFor", nullptr, Guarda::Exige, "frmCadFornecedor"},
    {"mnuCadLoja", nullptr, Guarda::Exige, "frmUsuario"},
    {"mnuConfig", "Configura", Guarda::Exige, "frmConfigura"},
    {"mnuTemas", nullptr, Guarda::Nenhuma, "frmTemas"},
    {"mnuMovCaixa", "MovCaixa", Guarda::Exige, "frmMovCaixa"},
    {"mnuMovProd", "MovProdutos", Guarda::Exige, "frmMovProd"},
    {"mnuLancEstoque", nullptr, Guarda::Exige, "frmEntrada"},
    {"mnuContPag", "Pagar", Guarda::Exige, "frmDuplicatas"},
    {"mnuFiscal", "Fiscal", Guarda::Exige, "frmImpFiscal"},
    {"mnuBackup", "Backup", Guarda::Nenhuma, "frmCompactador"},
    {"mnuCentralRelat", nullptr, Guarda::Nenhuma, "frmCenterRel"},
    {"mnuCalc", nullptr, Guarda::Nenhuma, "calc.exe"},
    {"mnuBlNotas", nullptr, Guarda::Nenhuma, "notepad.exe"},
    {"mnuLimpeza", nullptr, Guarda::Nenhuma, "frmLimpeza"},
    {"mnuSobre", nullptr, Guarda::Nenhuma, "frmSobre"},
};

bool ehExterna(const QString& j)
{
    for (const char* e : apoio::JanelasExternas) if (j == e) return true;
    return false;
}

TEST_F(Principal, MatrizDeAcessoDeCadaItem)
{
    registraTodas();
    auto* m = principal();
    m->atualizaDisponiveis();
    const struct { const char* quem; const char* tipo; QString supervisor; } usuarios[] = {
        {"administrador", "ADMINISTRADOR", QString()},
        {"operador, supervisor cancela", "OPERADOR", QString()},
        {"operador, a propria senha", "OPERADOR", "fulano1"},
        {"operador, senha do administrador", "OPERADOR", "chefe9"},
        {"modulo de vendas, supervisor cancela", "MODULOVENDAS", QString()},
    };
    for (const auto& u : usuarios) {
        g::TipoUsuario = u.tipo;
        const bool admin = QString(u.tipo) == "ADMINISTRADOR";
        const bool aprova = admin || u.supervisor == "chefe9";
        for (const auto& l : Matriz) {
            for (int via = 0; via < (l.botao ? 2 : 1); ++via) {
                const QString contexto = QString("%1 / %2 / %3").arg(u.quem, l.item, via ? "botão" : "menu");
                g_abertas.clear();
                programas.clear();
                teste::Mensagens msgs;
                msgs.tolerarInesperadas();   // a shell window may speak on its own load
                teste::Modais modais;
                modais.quando("frmSenhaTemp", apoio::supervisor(u.supervisor));
                for (const char* w : {"frmOpCaixa", "frmCadSenhas", "frmUsuario", "frmConfigura", "frmTemas",
                                      "frmImpFiscal", "frmCompactador", "frmSobre"})
                    modais.quando(w, apoio::fecha());
                if (via) QTest::mouseClick(teste::filho<QPushButton>(m, l.botao), Qt::LeftButton);
                else item(m, l.item)->trigger();

                const bool pede = !admin && l.guarda == Guarda::Exige;
                const bool abre = l.guarda == Guarda::Nenhuma || aprova;
                QStringList esperadasModais;
                if (pede) esperadasModais << "frmSenhaTemp";
                const QString j = l.janela;
                if (abre && !ehExterna(j) && !j.endsWith(".exe")) esperadasModais << j;
                EXPECT_EQ(modais.abertas(), esperadasModais) << contexto.toStdString();
                EXPECT_EQ(g_abertas, (abre && ehExterna(j)) ? QStringList{j} : QStringList{}) << contexto.toStdString();
                EXPECT_EQ(programas, (abre && j.endsWith(".exe")) ? QStringList{j} : QStringList{}) << contexto.toStdString();
                if (!abre) {
                    EXPECT_TRUE(msgs.mostradas().empty()) << "a refusal is silent: " << contexto.toStdString();
                }
            }
        }
    }
}

TEST_F(Principal, ProgramaAusenteEIgnorado)
{
    auto* m = principal();
    programas::defineManipulador([](const QString&, const QStringList&) { return false; });
    teste::Mensagens msgs;
    item(m, "mnuCalc")->trigger();
    item(m, "mnuBlNotas")->trigger();
    EXPECT_TRUE(msgs.mostradas().empty());
}

// ---- the sales entry ----

TEST_F(Principal, VendasSemOperadorPedeUmEAbreATelaDepois)
{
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
    g::OperadorCaixa = "07 OPERADOR.: BELTRANO";
    teste::Mensagens msgs;
    msgs.espera("tela de vendas", msg::OK, true);
    EXPECT_FALSE(shell::mnuvendas_Click());
}

// ---- leaving ----

TEST_F(Principal, SairPerguntaPeloBackupEEncerra)
{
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
        EXPECT_THROW(QTest::mouseClick(teste::filho<QPushButton>(m, "Sair"), Qt::LeftButton), teste::ProgramaEncerrado);
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].titulo, QString::fromUtf8("Cópia de Segurança"));
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::YesNo | msg::Question | msg::DefaultButton2));
        EXPECT_EQ(modais.abertas(), c.modais);
        shell::MdiPrincipal::descarrega();
    }
}

TEST_F(Principal, FecharAJanelaEncerraSemPerguntar)
{
    auto* m = principal();
    teste::Mensagens msgs;
    EXPECT_THROW(m->close(), teste::ProgramaEncerrado);
    EXPECT_TRUE(msgs.mostradas().empty());
}

TEST_F(Principal, FundoGuardaOEstadoDoLoginEOLogotipo)
{
    const QString logo = inst.raiz() + "/logo.png";
    QPixmap p(8, 8);
    p.fill(Qt::red);
    ASSERT_TRUE(p.save(logo));
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LogoMarca = ?", {logo});
    auto* m = principal();
    auto* fundo = m->frmPrincipal();
    EXPECT_EQ(fundo->objectName(), "frmPrincipal");
    EXPECT_EQ(teste::filho<QLabel>(fundo, "Operador")->text(), "CHEFE");
    EXPECT_EQ(teste::filho<QLabel>(fundo, "Senha")->text(), "ADMINISTRADOR");
    EXPECT_FALSE(teste::filho<QLabel>(fundo, "Operador")->isVisible());
    auto* img = teste::filho<QLabel>(fundo, "Image1");
    EXPECT_FALSE(img->pixmap().isNull());
    EXPECT_FALSE(img->isVisible()) << "hidden until the login shows it";
    QApplication::processEvents();
    EXPECT_EQ(img->geometry(), fundo->rect());

    // A picture that cannot be read leaves the one shown; no name clears it.
    shell::mostraLogoFundo("C:\\nao\\existe.bmp");
    EXPECT_FALSE(img->pixmap().isNull());
    shell::mostraLogoFundo(QString());
    EXPECT_TRUE(img->pixmap().isNull());
}

} // namespace
