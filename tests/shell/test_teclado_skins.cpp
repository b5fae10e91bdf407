// The keyboard and the look under every shipped skin, as a cashier meets them: where the focus
// is, what is disabled, the lock keys, texts that fit, and the operator window's first Enter.
#include "apoio_config.h"
#include "apoio_principal.h"
#include "data/Globais.h"
#include "fiscal/FrmImpFiscal.h"
#include "platform/Skin.h"
#include "platform/Travas.h"
#include "shell/Configuracao.h"
#include "shell/FrmCadSenhas.h"
#include "shell/FrmCompactador.h"
#include "shell/FrmLogin.h"
#include "shell/FrmOpCaixa.h"
#include "shell/FrmSenhaTemp.h"
#include "shell/FrmSobre.h"
#include "shell/FrmTemas.h"
#include "shell/FrmUsuario.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"
#include "support/Restaura.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// Drives the program's windows under the shipped skins and compares pictures of their widgets,
// since focus and disabled states must be visible in the pixels. Most tests load a skin, build a
// window, grab a widget in two states and compare the images, or the text colours found by drawing
// it with and without its text. Others measure sizes, read the lock-key panels or follow the keys
// into the chosen operator. The skin, the main window and the logged user are shared by the whole
// process, so a skin is loaded before its window is built, and the main window is dropped before
// the skin.
QStringList skinsDoPrograma()
{
    const QDir pasta(QStringLiteral(TALVO_SOURCE_DIR "/skins"));
    QStringList r;
    for (const QString& n : pasta.entryList({"*.skn"}, QDir::Files, QDir::Name)) r << pasta.filePath(n);
    return r;
}

// The colour most of a text's pixels take: what differs between the widget drawn with its text
// and drawn without it.
QRgb corDoTexto(const QImage& comTexto, const QImage& semTexto)
{
    // Only pixels that the text changes are counted, so the ground drops out. The blends at the
    // letters' edges spread over many colours, while the text's own colour gathers the most. The
    // loops stop at the smaller of the two images.
    std::map<QRgb, int> conta;
    for (int y = 0; y < comTexto.height() && y < semTexto.height(); ++y)
        for (int x = 0; x < comTexto.width() && x < semTexto.width(); ++x)
            if (comTexto.pixel(x, y) != semTexto.pixel(x, y)) ++conta[comTexto.pixel(x, y)];
    // Stays 0 when the two images are alike, which no RGB32 pixel can equal because its alpha
    // reads as 255. On a tie the lower colour value wins, since the map is ordered and the test
    // below is strict.
    QRgb melhor = 0;
    int n = 0;
    for (const auto& [cor, vezes] : conta)
        if (vezes > n) { melhor = cor; n = vezes; }
    return melhor;
}

// One format for every picture, so that images compare by colour and their pixel values all carry
// full alpha.
QImage foto(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The pixels of the outer two-pixel ring, where a box draws its frame.
QList<QRgb> moldura(const QImage& img)
{
    // The pixels are listed row by row, so two lists from images of one size match position by
    // position. A 10 x 6 image gives 60 - 6 * 2 = 48 pixels, with each corner counted once.
    QList<QRgb> r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (x < 2 || y < 2 || x >= img.width() - 2 || y >= img.height() - 2) r << img.pixel(x, y);
    return r;
}

QRgb corDoTextoDe(QPushButton* b)
{
    // Both pictures show the button in its present state, with only the caption different. The
    // caption is put back because a caller measures the same button again after disabling it.
    const QString texto = b->text();
    const QImage com = foto(b);
    b->setText(QString());
    const QImage sem = foto(b);
    b->setText(texto);
    return corDoTexto(com, sem);
}

// Drops the ampersand that marks a shortcut and keeps one of a doubled pair: "&Incluir" becomes
// "Incluir", and "A && B" becomes "A & B", as the button draws them.
QString semAtalho(QString t) { return t.remove(QRegularExpression("&(?!&)")); }

// No button narrower or lower than its text needs, no header section narrower than its title.
void nadaCortado(QWidget* janela)
{
    for (QPushButton* b : janela->findChildren<QPushButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        SCOPED_TRACE(b->objectName().toStdString() + " \"" + b->text().toStdString() + "\"");
        const QSize precisa = b->sizeHint();
        // The hint itself is checked against the text first. If a skin made the hint too small, a
        // button as large as its hint could still cut its caption.
        EXPECT_GE(precisa.width(), b->fontMetrics().horizontalAdvance(semAtalho(b->text())));
        EXPECT_GE(b->width(), precisa.width());
        EXPECT_GE(b->height(), precisa.height());
    }
    for (QHeaderView* h : janela->findChildren<QHeaderView*>()) {
        if (!h->isVisible() || h->orientation() != Qt::Horizontal) continue;
        for (int i = 0; i < h->count(); ++i) {
            // A hidden section has size 0 and would fail the checks below.
            if (h->isSectionHidden(i)) continue;
            const QString titulo = h->model()->headerData(i, Qt::Horizontal).toString();
            SCOPED_TRACE(titulo.toStdString());
            // The same two steps as for the buttons: the hint must hold the title, then the
            // section must hold the hint.
            EXPECT_GE(h->sectionSizeHint(i), h->fontMetrics().horizontalAdvance(titulo));
            EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i));
        }
    }
}

// A widget has the focus only in the active window, so tests that look at focus need this wait. A
// failed ASSERT here leaves just this helper: the failure is recorded and the calling test goes
// on.
void mostraAtiva(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

struct TecladoSkins : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    void SetUp() override
    {
        // The tests loop over this list, so an empty one would let them pass without checking
        // anything.
        ASSERT_GE(skinsDoPrograma().size(), 4) << "skins not found in " TALVO_SOURCE_DIR "/skins";
        apoio::insereUsuario(inst, "CHEFE", "chefe9", "Administrador");
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        // The first-Enter test relies on these two rows: '01' is the one highlighted at opening,
        // and one Down reaches '02'.
        inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'JOAO DA SILVA')");
        inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('02', 'MARIA')");
    }
    void TearDown() override
    {
        // Also covers a test that an ASSERT ended before its own call to descarrega.
        shell::MdiPrincipal::descarrega();
        skin::descarrega();
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// ---- focus and disabled controls under every skin ----

TEST_F(TecladoSkins, FocoVisivelNosBotoes)
{
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        shell::FrmOpCaixa w;
        mostraAtiva(&w);
        auto* incluir = teste::filho<QPushButton>(&w, "Incluir");
        auto* excluir = teste::filho<QPushButton>(&w, "Excluir");
        // The focus goes to a third button first, so that the picture of "Incluir" below is
        // certain to show it without focus.
        teste::filho<QPushButton>(&w, "sair")->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(incluir->hasFocus());
        const QImage semFoco = foto(incluir);
        incluir->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(incluir->hasFocus());
        EXPECT_TRUE(foto(incluir) != semFoco) << "the focused button looks as the others";
        // Tab moves the focus on: the button left looks as before.
        QTest::keyClick(incluir, Qt::Key_Tab);
        ASSERT_TRUE(excluir->hasFocus());
        EXPECT_TRUE(foto(incluir) == semFoco);
    }
}

TEST_F(TecladoSkins, FocoVisivelNaListaDeOperadores)
{
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        shell::FrmOpCaixa w;
        mostraAtiva(&w);
        auto* grade = teste::filho<QTableView>(&w, "GridOpCaixa");
        // The window must open with the focus in the grid; otherwise the first picture would not
        // show the focused look that the second is compared with.
        ASSERT_TRUE(grade->hasFocus());
        const QImage comFoco = foto(grade);
        teste::filho<QPushButton>(&w, "sair")->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(foto(grade) != comFoco);
    }
}

TEST_F(TecladoSkins, FocoVisivelNasCaixasDeTexto)
{
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        shell::FrmOpCaixa w;
        mostraAtiva(&w);
        QTest::mouseClick(teste::filho<QPushButton>(&w, "Incluir"), Qt::LeftButton);
        auto* codigo = teste::filho<QLineEdit>(&w, "txtCodigo");
        // The click on "Incluir" has to bring the focus here, as the next picture stands for the
        // box being typed in.
        ASSERT_TRUE(codigo->hasFocus());
        // The frame only: the text cursor inside tells nothing of the skin.
        const QList<QRgb> comFoco = moldura(foto(codigo));
        QTest::keyClick(codigo, Qt::Key_Tab);
        ASSERT_TRUE(teste::filho<QLineEdit>(&w, "txtNome")->hasFocus());
        EXPECT_NE(moldura(foto(codigo)), comFoco) << "the box left looks as the one being typed in";
        QTest::mouseClick(teste::filho<QPushButton>(&w, "Cancelar"), Qt::LeftButton);
    }
}

TEST_F(TecladoSkins, BotaoDesabilitadoTemOutraCorDeTexto)
{
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        shell::FrmOpCaixa w;
        mostraAtiva(&w);
        auto* excluir = teste::filho<QPushButton>(&w, "Excluir");
        // Taken before the click below disables the button, so one and the same button gives both
        // colours.
        const QRgb habilitado = corDoTextoDe(excluir);
        // Adding an operator disables the list's actions.
        QTest::mouseClick(teste::filho<QPushButton>(&w, "Incluir"), Qt::LeftButton);
        ASSERT_FALSE(excluir->isEnabled());
        const QRgb desabilitado = corDoTextoDe(excluir);
        // Also fails if no text was drawn in either state, since both colours are then 0.
        EXPECT_NE(habilitado, desabilitado) << std::hex << habilitado;
        QTest::mouseClick(teste::filho<QPushButton>(&w, "Cancelar"), Qt::LeftButton);
    }
}

// The colour most pixels of an image take.
QRgb corDeFundo(const QImage& img)
{
    std::map<QRgb, int> conta;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++conta[img.pixel(x, y)];
    // The image must hold at least one pixel, because the result of the search is read without a
    // check. Of two equally frequent colours the lower value is returned.
    return std::max_element(conta.begin(), conta.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The main window's tool bar as the cashier sees it: "Pagar", which cannot be used in this
// version, must not be the button that stands out; it takes the bar's own colour.
TEST_F(TecladoSkins, BotaoDesabilitadoDaBarraNaoSobressai)
{
    apoio::semJanelasExternas();
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        // Loaded after the skin and unloaded at the end of each pass, so that no main window is
        // carried over from one skin to the next.
        auto* m = shell::MdiPrincipal::carrega();
        skin::aplica(m);
        mostraAtiva(m);
        auto* barra = m->findChild<QToolBar*>("Toolbar1");
        ASSERT_TRUE(barra);
        // Shown by hand, so that the result does not depend on whether the bar starts visible.
        barra->setVisible(true);
        auto* pagar = barra->findChild<QPushButton*>("Pagar");
        ASSERT_TRUE(pagar);
        ASSERT_FALSE(pagar->isEnabled());
        // Lets the layout that showing the bar asks for take place before the pictures are taken.
        QApplication::processEvents();
        const QImage img = foto(barra);
        // Samples the bar near its right end at half height: on an 800 x 40 bar, the pixel at
        // (797, 20). No button may reach that spot, or its colour would be taken for the bar's.
        const QRgb fundoBarra = img.pixel(img.width() - 3, img.height() / 2);
        // The most frequent colour, so the caption and the frame do not count.
        const QRgb fundoPagar = corDeFundo(foto(pagar));
        EXPECT_EQ(fundoPagar, fundoBarra) << std::hex << fundoPagar << " on " << fundoBarra;
        shell::MdiPrincipal::descarrega();
    }
}

TEST_F(TecladoSkins, ItemDeMenuDesabilitadoTemOutraCorDeTexto)
{
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        QDialog dono;
        skin::aplica(&dono);
        auto desenha = [&](const QString& texto, bool habilitado) {
            QMenu menu(&dono);
            // Without a fixed width the menu would shrink when its text is empty, and the two
            // pictures would no longer line up.
            menu.setFixedWidth(160);
            menu.addAction(texto)->setEnabled(habilitado);
            menu.popup(QPoint(10, 10));
            const QImage f = foto(&menu);
            menu.hide();
            return f;
        };
        // Each state is compared with an empty item in the same state, so a ground that changes
        // when the item is disabled is not taken for text.
        const QRgb habilitado = corDoTexto(desenha("Cadastro de Produtos", true), desenha(QString(), true));
        const QRgb desabilitado = corDoTexto(desenha("Cadastro de Produtos", false), desenha(QString(), false));
        EXPECT_NE(habilitado, desabilitado) << std::hex << habilitado;
    }
}

// The colour of an item's text in an open menu: its area drawn with and without the text.
QRgb corDoItem(QMenu* menu, QAction* item)
{
    menu->popup(QPoint(0, 0));
    // Read after the popup, which lays the menu out, and while the item still has its text. The
    // same rectangle cuts both pictures, so they have one size.
    const QRect area = menu->actionGeometry(item);
    const QString texto = item->text();
    const QImage com = foto(menu).copy(area);
    item->setText(QString());
    const QImage sem = foto(menu).copy(area);
    // This is the main window's own menu, so the item gets its text back.
    item->setText(texto);
    menu->hide();
    return corDoTexto(com, sem);
}

// The main window's menus as the cashier opens them: an item whose window is not available in
// this version is drawn in another colour than the items beside it.
TEST_F(TecladoSkins, ItensDesabilitadosDoMenuPrincipalParecemDesabilitados)
{
    apoio::semJanelasExternas();
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        auto* m = shell::MdiPrincipal::carrega();
        skin::aplica(m);
        mostraAtiva(m);
        int comparados = 0;
        for (QMenu* menu : m->menuBar()->findChildren<QMenu*>()) {
            // The last item of each kind is kept: for enabled, disabled, enabled, the third is
            // compared with the second.
            QAction* ligado = nullptr;
            QAction* desligado = nullptr;
            for (QAction* a : menu->actions()) {
                // Separators, hidden items and entries that open a submenu are left out. The
                // submenus are found by the loop above as menus of their own.
                if (a->isSeparator() || !a->isVisible() || a->menu()) continue;
                (a->isEnabled() ? ligado : desligado) = a;
            }
            if (!ligado || !desligado) continue;
            SCOPED_TRACE(menu->title().toStdString());
            EXPECT_NE(corDoItem(menu, ligado), corDoItem(menu, desligado))
                << ligado->text().toStdString() << " / " << desligado->text().toStdString();
            ++comparados;
        }
        // Menus with items of one kind are skipped, so without this count the test could pass
        // having compared nothing.
        EXPECT_GT(comparados, 0) << "no menu with an item disabled";
        shell::MdiPrincipal::descarrega();
    }
}

// ---- the lock keys ----

TEST_F(TecladoSkins, CapsENumMostramOEstadoDoTeclado)
{
    // The panels' texts are the same in all four cases; a lock key's state shows only in whether
    // its label is enabled.
    const struct { travas::Estado estado; const char* caps; const char* num; bool capsLigada, numLigada; } casos[] = {
        {{true, false}, "CAPS", "NUM", true, false},
        {{false, true}, "CAPS", "NUM", false, true},
        {{true, true}, "CAPS", "NUM", true, true},
        {{false, false}, "CAPS", "NUM", false, false},
    };
    travas::Estado agora;
    // The source reads the local variable by reference, so each case changes the keyboard's state
    // by assigning to it.
    travas::defineFonte([&] { return agora; });
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    auto* caps = teste::filho<QLabel>(m, "Painel3");
    auto* num = teste::filho<QLabel>(m, "Painel4");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caps) + (c.capsLigada ? " on " : " off ") + c.num + (c.numLigada ? " on" : " off"));
        agora = c.estado;
        m->atualizaRelogio();   // the one-second tick
        EXPECT_EQ(m->painel(3), c.caps);
        EXPECT_EQ(m->painel(4), c.num);
        EXPECT_EQ(caps->isEnabled(), c.capsLigada);
        EXPECT_EQ(num->isEnabled(), c.numLigada);
    }
    // A key read from the keyboard at once, without waiting for the tick.
    agora = {true, false};
    // The last case left both keys off, so the label can be enabled here only through this key
    // event.
    QTest::keyClick(m, Qt::Key_CapsLock);
    EXPECT_TRUE(caps->isEnabled());
}

TEST_F(TecladoSkins, CapsENumDesconhecidosSemTeclado)
{
    travas::defineFonte([] { return travas::Estado{}; });
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaRelogio();
    // A default Estado holds no reading of either key, and the panels must show that as "?", not
    // as a key that is off.
    EXPECT_EQ(m->painel(3), "?");
    EXPECT_EQ(m->painel(4), "?");
    // Offscreen there is no X11 display: the keyboard's own source cannot tell either.
    EXPECT_EQ(travas::doTeclado(), travas::Estado{});
}

TEST_F(TecladoSkins, PainelDeTravaDesligadaPareceApagado)
{
    // One key on and the other off, so a single window shows both looks to compare.
    travas::defineFonte([] { return travas::Estado{true, false}; });
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        auto* m = shell::MdiPrincipal::carrega();
        skin::aplica(m);
        m->show();
        m->atualizaRelogio();
        auto* caps = teste::filho<QLabel>(m, "Painel3");
        auto* num = teste::filho<QLabel>(m, "Painel4");
        auto cor = [](QLabel* p) {
            const QString t = p->text();
            const QImage com = foto(p);
            p->setText(QString());
            const QImage sem = foto(p);
            p->setText(t);
            return corDoTexto(com, sem);
        };
        ASSERT_TRUE(caps->isEnabled());
        ASSERT_FALSE(num->isEnabled());
        EXPECT_NE(cor(caps), cor(num));
        shell::MdiPrincipal::descarrega();
    }
}

// ---- nothing clipped ----

TEST_F(TecladoSkins, BotoesECabecalhosCabemEmCadaSkin)
{
    // Each window lives in a block of its own and is built after the skin is loaded, so its size
    // hints come from that skin and it is gone before the next one opens.
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(skin::carrega(s));
        {
            SCOPED_TRACE("frmOpCaixa");
            shell::FrmOpCaixa w;
            mostraAtiva(&w);
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("frmImpFiscal");
            FrmImpFiscal w;
            w.show();
            nadaCortado(&w);
            // "Sair" stays inside the window.
            auto* sair = teste::filho<QPushButton>(&w, "Sair");
            EXPECT_TRUE(w.rect().contains(sair->geometry())) << sair->geometry().x() << "," << sair->geometry().y();
        }
        {
            SCOPED_TRACE("frmUsuario");
            shell::FrmUsuario w;
            w.show();
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("frmConfigura");
            // Drops a configuration window already loaded, so that the one measured belongs to
            // this skin.
            configura::descarrega();
            configura_teste::naJanela([](FrmConfigura* j) { nadaCortado(j); });
        }
        {
            SCOPED_TRACE("frmCadSenhas");
            shell::FrmCadSenhas w;
            w.show();
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("frmSobre");
            shell::FrmSobre w;
            w.show();
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("frmSenhaTemp");
            shell::FrmSenhaTemp w;
            w.show();
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("frmLogin");
            shell::FrmLogin w;
            w.show();
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("frmTemas");
            FrmTemas w;
            w.show();
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("frmCompactador");
            FrmCompactador w;
            w.show();
            nadaCortado(&w);
        }
        {
            SCOPED_TRACE("mdiPrincipal");
            auto* m = shell::MdiPrincipal::carrega();
            skin::aplica(m);
            m->show();
            nadaCortado(m);
            shell::MdiPrincipal::descarrega();
        }
    }
}

// Every box of the store data shows its whole length (the 50 characters of most of them) in
// capital letters of its own font.
TEST_F(TecladoSkins, DadosDaLojaMostramTodosOsCaracteres)
{
    shell::FrmUsuario w;
    w.resize(200, 200);   // the window cannot be made so small that a box cuts its text
    w.show();
    int cinquenta = 0, limitadas = 0;
    for (QLineEdit* cx : w.findChildren<QLineEdit*>()) {
        // A QLineEdit with no limit set has a maxLength of 32767, so this leaves out the boxes
        // without a limit of their own.
        if (cx->maxLength() > 50) continue;
        ++limitadas;
        if (cx->maxLength() == 50) ++cinquenta;
        SCOPED_TRACE(cx->objectName().toStdString());
        cx->setText(QString(cx->maxLength(), QLatin1Char('X')));
        cx->setCursorPosition(0);
        QStyleOptionFrame op;
        op.initFrom(cx);
        const QRect area = cx->style()->subElementRect(QStyle::SE_LineEditContents, &op, cx);
        // What is left for the text inside the frame, after the text margins and two pixels at
        // each side. A 520-pixel area without text margins leaves 516: fifty letters of 10 pixels
        // (500) fit, fifty of 11 (550) do not.
        const int usavel = area.width() - cx->textMargins().left() - cx->textMargins().right() - 2 * 2;
        EXPECT_GE(usavel, cx->fontMetrics().horizontalAdvance(cx->text()));
    }
    // Exact counts, so adding, removing or re-limiting a box fails here until the numbers are
    // updated: ten boxes of 50 characters and five shorter ones.
    EXPECT_EQ(cinquenta, 10);
    EXPECT_EQ(limitadas, 15);
    // And the window still fits the shop's 1024 x 768 screen.
    EXPECT_LE(w.width(), 1024);
    EXPECT_LE(w.height(), 768);
}

// ---- the operator window's first Enter ----

// The window as the main window's menu opens it; the keys go where the focus is.
TEST_F(TecladoSkins, PrimeiroEnterAtivaOOperadorDestacado)
{
    // "descidas" is how many times Down is pressed before Enter; 0 takes the row highlighted at
    // opening. Both user types must get through without a message box.
    const struct { const char* tipo; int descidas; const char* operador; } casos[] = {
        {"ADMINISTRADOR", 0, "01 OPERADOR.: JOAO DA SILVA"},
        {"OPERADOR", 0, "01 OPERADOR.: JOAO DA SILVA"},
        {"OPERADOR", 1, "02 OPERADOR.: MARIA"},
    };
    // The empty name stands for no skin. With four skins this makes 5 * 3 = 15 openings of the
    // window.
    for (const QString& s : QStringList{QString()} + skinsDoPrograma()) {
        for (const auto& c : casos) {
            SCOPED_TRACE(s.toStdString() + " " + c.tipo + " " + std::to_string(c.descidas));
            if (s.isEmpty()) skin::descarrega();
            else ASSERT_TRUE(skin::carrega(s));
            g::TipoUsuario = c.tipo;
            // Cleared so that the operator set by the case before cannot pass for this one's
            // result.
            g::OperadorCaixa.clear();
            teste::Mensagens caixas;   // a box ("Somente Para Senha de Administrador") fails the case
            teste::Modais modais;
            bool fechou = false;
            // Runs while abreOpCaixa is still waiting for the window. An ASSERT in here leaves
            // only the handler, and "fechou" then stays false, which the check after the call
            // reports.
            modais.quando("frmOpCaixa", [&](QWidget* w) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                for (int i = 0; i < c.descidas; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                QWidget* foco = QApplication::focusWidget();
                ASSERT_NE(foco, nullptr);
                QTest::keyClick(foco, Qt::Key_Return);
                fechou = !w->isVisible();
                // If Enter did not close the window, it is closed here so that abreOpCaixa can
                // return and the remaining cases run.
                if (!fechou) w->close();
            });
            shell::abreOpCaixa();
            EXPECT_TRUE(fechou) << "the window stayed open";
            EXPECT_EQ(g::OperadorCaixa, c.operador);
        }
    }
}

} // namespace
