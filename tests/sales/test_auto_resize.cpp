// The auto-resize control on a small window shown offscreen and resized as a user would:
// positions, sizes and letter sizes follow the window from the recorded layout, the minimum size
// holds, and the focus goes back to the search box after every rescale.
#include "support/Harness.h"

#include "sales/AutoResize.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

QWidget* poe(QWidget* w, QWidget* pai, const char* nome, QRect g, qreal pontos = 0)
{
    w->setParent(pai);
    w->setObjectName(nome);
    w->setGeometry(g);
    if (pontos > 0) {
        QFont f = w->font();
        f.setPointSizeF(pontos);
        w->setFont(f);
    }
    return w;
}

// The sales screen in small: everything inside Frame2, the search box, a button, a label kept
// out of the rescale, a line, a status bar of its own, and a panel placed by a layout.
struct Tela {
    struct Aplicacao { Aplicacao() { teste::garanteAplicacao(); } } aplicacao; // before any widget
    QWidget janela;
    QFrame* Frame2;
    QLineEdit* txtPesquisa;
    QPushButton* cmdNovaVenda;
    QLabel *Total, *lblFixo;
    QFrame* Line1;
    QStatusBar* barraSolta;
    QPushButton* btnNoLayout;
    std::unique_ptr<vendas::AutoResize> resize;   // owned by the window; released first here

    Tela()
    {
        janela.setObjectName("frmTela");
        janela.resize(800, 600);
        Frame2 = static_cast<QFrame*>(poe(new QFrame, &janela, "Frame2", {0, 0, 800, 600}));
        txtPesquisa = static_cast<QLineEdit*>(poe(new QLineEdit, Frame2, "txtPesquisa", {20, 40, 300, 30}, 12));
        cmdNovaVenda = static_cast<QPushButton*>(poe(new QPushButton("Nova"), Frame2, "cmdNovaVenda", {400, 300, 120, 40}, 10));
        Total = static_cast<QLabel*>(poe(new QLabel("0"), Frame2, "Total", {600, 500, 180, 60}, 24));
        lblFixo = static_cast<QLabel*>(poe(new QLabel("fixo"), Frame2, "lblFixo", {10, 560, 50, 20}, 8));
        lblFixo->setProperty("Tag", "NO");
        Line1 = static_cast<QFrame*>(poe(new QFrame, Frame2, "Line1", {10, 100, 780, 2}, 8));
        Line1->setFrameShape(QFrame::HLine);
        barraSolta = static_cast<QStatusBar*>(poe(new QStatusBar, Frame2, "StatusBar1", {0, 570, 800, 30}, 8));
        auto* painel = poe(new QWidget, Frame2, "pnlLayout", {20, 200, 200, 40}, 10);
        auto* l = new QHBoxLayout(painel);
        btnNoLayout = new QPushButton("L");
        btnNoLayout->setObjectName("btnNoLayout");
        QFont f = btnNoLayout->font();
        f.setPointSizeF(10);
        btnNoLayout->setFont(f);
        l->addWidget(btnNoLayout);
        resize.reset(new vendas::AutoResize(&janela, "Frame2", "txtPesquisa"));
    }
    ~Tela() { resize.reset(); }

    void mostra()
    {
        janela.show();
        janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
        QCoreApplication::processEvents();
    }
    // Resized as the window manager does; the events it raises have all run on return.
    void redimensiona(int w, int h)
    {
        janela.resize(w, h);
        teste::aguarda([&] { return janela.size() == QSize(w, h); }, 500);
        QCoreApplication::processEvents();
    }
};

qreal pontos(const QWidget* w) { return w->font().pointSizeF(); }

TEST(AutoResize, GravaOsControlesDaJanela)
{
    Tela t;
    // Frame2, the search box, the button, Total, the line, the loose status bar, the panel and
    // its button: not the label tagged "NO", not Qt's own inner widgets.
    EXPECT_EQ(t.resize->controlesGravados(), 8);
    EXPECT_EQ(t.resize->objectName(), "Resize");
    // the frame stays hidden from the recording until the first rescale
    EXPECT_TRUE(t.Frame2->isHidden());
    // resized while loaded hidden: nothing shows, and nothing stops, until the window shows
    t.janela.resize(1600, 1200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.Frame2->isHidden());
    t.mostra();
    EXPECT_TRUE(t.Frame2->isVisible());
    EXPECT_EQ(t.txtPesquisa->geometry(), QRect(40, 80, 600, 60));
    EXPECT_EQ(t.janela.focusWidget(), t.txtPesquisa);
}

// Each case from the recorded 800 x 600: the geometry and letter sizes it must give.
TEST(AutoResize, EscalaAPartirDoGravado)
{
    struct Caso {
        const char* nome;
        QSize tamanho;
        QRect pesquisa, botao, total, linha;
        qreal fontePesquisa, fonteTotal;
    };
    const Caso casos[] = {
        // twice as wide, same height: lefts and widths doubled, the rest and the letters kept
        {"DobroDaLargura", {1600, 600}, {40, 40, 600, 30}, {800, 300, 240, 40}, {1200, 500, 360, 60}, {20, 100, 1560, 2},
         12, 24},
        // half of both: everything halved, letters too
        {"MetadeDeTudo", {400, 300}, {10, 20, 150, 15}, {200, 150, 60, 20}, {300, 250, 90, 30}, {5, 50, 390, 1}, 6, 12},
        // letters follow the smaller ratio
        {"MaisAltaQueLarga", {1200, 1200}, {30, 80, 450, 60}, {600, 600, 180, 80}, {900, 1000, 270, 120},
         {15, 200, 1170, 4}, 18, 36},
        // back at the recorded size: the recorded layout exactly
        {"VoltaAoGravado", {800, 600}, {20, 40, 300, 30}, {400, 300, 120, 40}, {600, 500, 180, 60}, {10, 100, 780, 2},
         12, 24},
    };
    Tela t;
    t.mostra();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t.redimensiona(c.tamanho.width(), c.tamanho.height());
        EXPECT_EQ(t.janela.size(), c.tamanho);
        EXPECT_EQ(t.Frame2->geometry(), QRect(QPoint(0, 0), c.tamanho));
        EXPECT_EQ(t.txtPesquisa->geometry(), c.pesquisa);
        EXPECT_EQ(t.cmdNovaVenda->geometry(), c.botao);
        EXPECT_EQ(t.Total->geometry(), c.total);
        EXPECT_EQ(t.Line1->geometry(), c.linha);
        EXPECT_DOUBLE_EQ(pontos(t.txtPesquisa), c.fontePesquisa);
        EXPECT_DOUBLE_EQ(pontos(t.Total), c.fonteTotal);
        // never moved: the control tagged "NO"; a line's letters are never touched
        EXPECT_EQ(t.lblFixo->geometry(), QRect(10, 560, 50, 20));
        EXPECT_DOUBLE_EQ(pontos(t.lblFixo), 8);
        EXPECT_DOUBLE_EQ(pontos(t.Line1), 8);
        // a status bar not aligned to the window is rescaled like any control
        EXPECT_DOUBLE_EQ(pontos(t.barraSolta), 8 * c.fontePesquisa / 12);
        // a control a layout places keeps the layout's place; its letters follow
        EXPECT_DOUBLE_EQ(pontos(t.btnNoLayout), 10 * c.fontePesquisa / 12);
        EXPECT_EQ(t.btnNoLayout->parentWidget()->layout()->geometry().size(), t.btnNoLayout->parentWidget()->size());
    }
}

// Many odd sizes in a row do not pile up: each rescale starts from the record.
TEST(AutoResize, SemAcumularErros)
{
    Tela t;
    t.mostra();
    for (QSize s : {QSize(777, 555), QSize(333, 222), QSize(1013, 1001), QSize(401, 399)})
        t.redimensiona(s.width(), s.height());
    t.redimensiona(800, 600);
    EXPECT_EQ(t.txtPesquisa->geometry(), QRect(20, 40, 300, 30));
    EXPECT_EQ(t.Total->geometry(), QRect(600, 500, 180, 60));
    EXPECT_DOUBLE_EQ(pontos(t.Total), 24);
}

// Below 4800 x 3000 twips (outer size) the window snaps back to that size before the layout
// is rescaled.
TEST(AutoResize, TamanhoMinimo)
{
    Tela t;
    t.mostra();
    const int wMin = t.resize->pixels(4800, true), hMin = t.resize->pixels(3000, false);
    ASSERT_GT(wMin, 100);
    ASSERT_GT(hMin, 100);
    const int bordaW = t.janela.frameGeometry().width() - t.janela.width();
    const int bordaH = t.janela.frameGeometry().height() - t.janela.height();
    const struct { const char* nome; QSize pedido, obtido; } casos[] = {
        {"Estreita", {100, 500}, {wMin - bordaW, 500}},
        {"Baixa", {700, 50}, {700, hMin - bordaH}},
        {"Pequena", {10, 10}, {wMin - bordaW, hMin - bordaH}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        t.janela.resize(c.pedido);
        teste::aguarda([&] { return t.janela.size() == c.obtido; }, 500);
        QCoreApplication::processEvents();
        EXPECT_EQ(t.janela.size(), c.obtido);
        const float sx = float(c.obtido.width()) / 800, sy = float(c.obtido.height()) / 600;
        EXPECT_EQ(t.Total->geometry(), QRect(qRound(sx * 600), qRound(sy * 500), qRound(sx * 180), qRound(sy * 60)));
    }
    t.resize->setWMin(12000);   // other minimums, in twips
    t.redimensiona(700, 500);
    EXPECT_EQ(t.janela.frameGeometry().width(), t.resize->pixels(12000, true));
}

// After every rescale the focus is in the search box, wherever the cashier left it.
TEST(AutoResize, FocoNaCaixaDePesquisaDepoisDeCadaRescala)
{
    Tela t;
    t.mostra();
    EXPECT_EQ(t.janela.focusWidget(), t.txtPesquisa);
    for (QSize s : {QSize(1000, 700), QSize(640, 480)}) {
        t.cmdNovaVenda->setFocus();
        ASSERT_EQ(t.janela.focusWidget(), t.cmdNovaVenda);
        t.redimensiona(s.width(), s.height());
        EXPECT_EQ(t.janela.focusWidget(), t.txtPesquisa);
    }
    // a disabled box cannot take it; the rescale still runs and nothing stops
    t.txtPesquisa->setEnabled(false);
    t.cmdNovaVenda->setFocus();
    t.redimensiona(900, 700);
    EXPECT_EQ(t.janela.focusWidget(), t.cmdNovaVenda);
    EXPECT_EQ(t.cmdNovaVenda->geometry(), QRect(450, 350, 135, 47));
}

// Disabled: resizes are ignored; a minimised window is left alone.
TEST(AutoResize, DesligadoOuMinimizadoNaoMexe)
{
    Tela t;
    t.mostra();
    t.resize->setEnabled(false);
    const int antes = t.resize->rescalas();
    t.redimensiona(1600, 1200);
    EXPECT_EQ(t.Total->geometry(), QRect(600, 500, 180, 60));
    EXPECT_EQ(t.resize->rescalas(), antes);
    t.resize->setEnabled(true);
    t.redimensiona(1600, 600);
    EXPECT_EQ(t.Total->geometry(), QRect(1200, 500, 360, 60));

    t.janela.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    if (!t.janela.isMinimized()) GTEST_SKIP() << "a plataforma não minimiza";
    const int minimizada = t.resize->rescalas();
    t.janela.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.resize->rescalas(), minimizada);
    EXPECT_EQ(t.Total->geometry(), QRect(1200, 500, 360, 60));
    // restoring it rescales to its present size
    t.janela.setWindowState(Qt::WindowNoState);
    teste::aguarda([&] { return !t.janela.isMinimized(); }, 500);
    QCoreApplication::processEvents();
    EXPECT_GT(t.resize->rescalas(), minimizada);
    EXPECT_EQ(t.Total->geometry().size(), QSize(qRound(float(t.janela.width()) / 800 * 180),
                                                 qRound(float(t.janela.height()) / 600 * 60)));
}

// Keeping the ratio 0,75 on a window in its normal state: 8000 twips wide gives 6000 high, and
// the layout is rescaled once for it.
TEST(AutoResize, MantemAProporcao)
{
    Tela t;
    t.mostra();
    t.resize->setAspectRatioValue(0.75);
    t.resize->setKeepAspectRatio(false);
    EXPECT_EQ(t.resize->AspectRatioValue(), 0.0);
    t.redimensiona(800, 400);
    t.resize->setKeepAspectRatio(true);   // the present ratio
    EXPECT_DOUBLE_EQ(t.resize->AspectRatioValue(), double(t.janela.frameGeometry().height()) /
                                                       double(t.janela.frameGeometry().width()));
    t.resize->setAspectRatioValue(0.75);
    const int antes = t.resize->rescalas();
    const int largura = t.resize->pixels(8000, true);
    const int bordaW = t.janela.frameGeometry().width() - t.janela.width();
    t.janela.resize(largura - bordaW, 300);
    teste::aguarda([&] { return t.janela.height() > 300; }, 500);
    QCoreApplication::processEvents();
    // the ratio is of the outer size
    EXPECT_EQ(t.janela.frameGeometry().width(), largura);
    EXPECT_EQ(t.janela.frameGeometry().height(), t.resize->pixels(6000, false));
    EXPECT_EQ(t.resize->rescalas(), antes + 1);
    EXPECT_EQ(t.Frame2->geometry(), QRect(QPoint(0, 0), t.janela.size()));
}

// A control on a tab that is not showing is rescaled too and shows at its scaled place when its
// tab is chosen; the pages themselves stay where the tab widget puts them.
TEST(AutoResize, ControleEmAbaEscondida)
{
    teste::garanteAplicacao();
    QWidget janela;
    janela.setObjectName("frmAbas");
    janela.resize(800, 600);
    auto* abas = static_cast<QTabWidget*>(poe(new QTabWidget, &janela, "SSTab1", {0, 0, 800, 600}));
    auto* aba1 = new QWidget;
    aba1->setObjectName("Aba1");
    auto* aba2 = new QWidget;
    aba2->setObjectName("Aba2");
    abas->addTab(aba1, "Um");
    abas->addTab(aba2, "Dois");
    auto* naAba2 = poe(new QLineEdit, aba2, "txtAba2", {100, 100, 200, 30}, 10);
    auto* r = new vendas::AutoResize(&janela);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    ASSERT_FALSE(naAba2->isVisible());
    janela.resize(1600, 1200);
    teste::aguarda([&] { return janela.size() == QSize(1600, 1200); }, 500);
    QCoreApplication::processEvents();
    EXPECT_GT(r->rescalas(), 0);
    EXPECT_EQ(abas->geometry(), QRect(0, 0, 1600, 1200));
    abas->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(naAba2->isVisible());
    EXPECT_EQ(naAba2->geometry(), QRect(200, 200, 400, 60));
    EXPECT_DOUBLE_EQ(pontos(naAba2), 20);
    EXPECT_EQ(aba2->size(), abas->currentWidget()->size());
}

// A main window's own status bar is held by the window's edge and never rescaled.
TEST(AutoResize, BarraDeStatusAlinhadaNaoMexe)
{
    teste::garanteAplicacao();
    QMainWindow janela;
    janela.setObjectName("frmPrincipalTeste");
    janela.resize(800, 600);
    auto* central = new QWidget;
    central->setObjectName("Central");
    janela.setCentralWidget(central);
    auto* botao = poe(new QPushButton("B"), central, "cmdB", {100, 100, 100, 40}, 10);
    auto* barra = new QStatusBar;
    barra->setObjectName("StatusBar1");
    QFont f = barra->font();
    f.setPointSizeF(10);
    barra->setFont(f);
    janela.setStatusBar(barra);
    auto* r = new vendas::AutoResize(&janela);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.resize(400, 300);
    teste::aguarda([&] { return janela.size() == QSize(400, 300); }, 500);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(pontos(barra), 10);
    EXPECT_DOUBLE_EQ(pontos(botao), 5);
    EXPECT_EQ(barra->width(), 400);   // the window keeps it along its edge
    EXPECT_GT(r->rescalas(), 0);
}

} // namespace
