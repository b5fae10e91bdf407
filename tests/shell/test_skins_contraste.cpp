// The shipped skins as a shop's screen shows them: every text on its ground, links and
// selections included, reads at a contrast ratio of at least 4.5:1 (WCAG AA), in the window in
// use and in one left behind another. What cannot be used (disabled) is exempt, as in WCAG.
#include "apoio_principal.h"
#include "support/Aparencia.h"
#include "support/Restaura.h"
#include "platform/Skin.h"
#include "shell/FrmSobre.h"
#include "shell/FrmTemas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

using teste::foto;
using teste::skinsDoPrograma;

constexpr double Minimo = 4.5;

// WCAG's relative luminance of an sRGB colour.
double luminancia(const QColor& c)
{
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contraste(const QColor& a, const QColor& b)
{
    const double x = luminancia(a), y = luminancia(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A see-through colour as it shows over what lies below it.
QColor sobre(const QColor& c, const QColor& baixo)
{
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + baixo.redF() * (1 - a)), float(c.greenF() * a + baixo.greenF() * (1 - a)),
                            float(c.blueF() * a + baixo.blueF() * (1 - a)));
}

// The colour a widget's ground is painted in: a see-through ground shows its parent's.
QColor fundoPintado(const QWidget* w, QPalette::ColorGroup g, QPalette::ColorRole papel)
{
    const QColor c = w->palette().color(g, papel);
    const QWidget* pai = w->isWindow() ? nullptr : w->parentWidget();
    if (c.alpha() == 255 || !pai) return c;
    return sobre(c, fundoPintado(pai, g, pai->backgroundRole()));
}

std::string nome(const QWidget* w)
{
    return std::string(w->metaObject()->className()) + (w->objectName().isEmpty() ? "" : " " + w->objectName().toStdString());
}

// The texts met too alike their ground, each told once.
struct Ilegiveis {
    std::set<std::string> lista;
    void confere(const std::string& onde, const QColor& texto, const QColor& fundo)
    {
        const double r = contraste(texto, fundo);
        if (r < Minimo)
            lista.insert(onde + ": " + texto.name().toStdString() + " on " + fundo.name().toStdString() + " is " +
                         QString::number(r, 'f', 2).toStdString() + ":1");
    }
    // One of the palette's texts on its ground, in the window in use and in one behind another.
    void confere(const std::string& onde, const QWidget* w, QPalette::ColorRole texto, QPalette::ColorRole fundo)
    {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            const QColor chao = fundoPintado(w, g, fundo);
            confere(onde + (g == QPalette::Active ? "" : " (window behind)"), sobre(w->palette().color(g, texto), chao), chao);
        }
    }
    std::string texto() const
    {
        std::string t;
        for (const std::string& l : lista) t += "\n  " + l;
        return t;
    }
};

// The widgets that draw texts in their palette's colours (headers, tabs and frame titles take
// the skin's colours of their parts instead).
bool desenhaTexto(const QWidget* w)
{
    if (w->inherits("QHeaderView")) return false;
    for (const char* c : {"QLabel", "QAbstractButton", "QLineEdit", "QComboBox", "QAbstractItemView", "QPlainTextEdit",
                          "QTextEdit", "QMenu", "QMenuBar", "QStatusBar"})
        if (w->inherits(c)) return true;
    return false;
}

// The widgets the skins give a selection colour (the popup of a combo box draws in the box's).
bool mostraSelecao(const QWidget* w)
{
    for (const char* c : {"QLineEdit", "QComboBox", "QListWidget", "QTableView", "QTreeView", "QPlainTextEdit", "QTextEdit"})
        if (w->inherits(c)) return true;
    return false;
}

// A big bold letter, so that most of a text's pixels take its own colour and not the blends of
// its edges.
QFont letraGrande()
{
    QFont f;
    f.setPointSize(28);
    f.setBold(true);
    return f;
}

// The colours of a text on a plain ground, seen in the area that holds it (inside its frame):
// the ground is the colour most of its pixels take, the text the next one.
struct Cores {
    QRgb fundo = 0, texto = 0;
};
Cores coresDaArea(const QImage& img, QRect area)
{
    area = area.adjusted(3, 3, -3, -3) & img.rect();
    std::map<QRgb, int> conta;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++conta[img.pixel(x, y)];
    std::vector<std::pair<int, QRgb>> ordem;
    for (const auto& [cor, n] : conta) ordem.push_back({n, cor});
    std::sort(ordem.rbegin(), ordem.rend());
    Cores c;
    if (ordem.size() > 0) c.fundo = ordem[0].second;
    if (ordem.size() > 1) c.texto = ordem[1].second;
    return c;
}

// The colours of a text on a ground that may shade (a chosen row), from the area drawn with the
// text and without it: the pixels the text changes.
Cores coresDoTexto(const QImage& com, const QImage& sem, const QRect& area)
{
    const QImage a = com.copy(area), b = sem.copy(area);
    std::map<QRgb, int> texto, fundo;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++texto[a.pixel(x, y)], ++fundo[b.pixel(x, y)];
    auto maisComum = [](const std::map<QRgb, int>& conta) {
        QRgb r = 0;
        int n = 0;
        for (const auto& [cor, vezes] : conta)
            if (vezes > n) r = cor, n = vezes;
        return r;
    };
    return {maisComum(fundo), maisComum(texto)};
}

void mostraAtiva(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

struct SkinsLegiveis : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    void SetUp() override
    {
        ASSERT_GE(skinsDoPrograma().size(), 4) << "skins not found in " TALVO_SOURCE_DIR "/skins";
        apoio::contatos("suporte@exemplo.com.br", "www.exemplo.com.br");
        apoio::semJanelasExternas();
    }
    void TearDown() override
    {
        apoio::fechaJanelas();
        skin::descarrega();
    }
    // The skin the next start loads: a shipped one by its name, none for "".
    void guarda(const QString& skin)
    {
        const QString arquivo = skin.isEmpty() ? QStringLiteral("C:") : temas::caminhoSkin(QFileInfo(skin).fileName());
        inst.sql(inst.bancoPrincipal(), "DELETE FROM Temas");
        inst.sql(inst.bancoPrincipal(), "INSERT INTO Temas (Arquivo) VALUES (?)", {arquivo});
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

} // namespace

TEST(Contraste, MedidoComoNaNorma)
{
    EXPECT_NEAR(contraste(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contraste(QColor("#767676"), Qt::white), 4.54, 0.01);   // the lightest grey AA allows on white
    EXPECT_LT(contraste(QColor("#777777"), Qt::white), Minimo);
    EXPECT_NEAR(contraste(QColor("#ffffff"), QColor("#ff8c1a")), contraste(QColor("#ff8c1a"), QColor("#ffffff")), 1e-12);
}

// Every kind of widget a skin dresses, as the program's windows hold them: each text on its own
// ground, and the selection where one is shown.
TEST_F(SkinsLegiveis, PaletaDeCadaSkin)
{
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        teste::Aparencia aparencia(s);
        ASSERT_TRUE(aparencia.carregada());
        QMainWindow janela;
        janela.menuBar()->addMenu("&Cadastros")->addAction("Produtos");
        QToolBar* barra = janela.addToolBar("Ferramentas");
        barra->addAction("Vendas");
        barra->addWidget(new QPushButton("Clientes"));
        janela.statusBar()->addWidget(new QLabel("CHEFE"));
        auto* centro = new QWidget;
        auto* l = new QVBoxLayout(centro);
        l->addWidget(new QLabel("Produto:"));
        auto* caixa = new QLineEdit("ARROZ TIPO 1");
        l->addWidget(caixa);
        auto* combo = new QComboBox;
        combo->addItems({"DINHEIRO", "CHEQUE"});
        l->addWidget(combo);
        auto* lista = new QListWidget;
        lista->addItems({"JOAO DA SILVA", "MARIA"});
        lista->setCurrentRow(0);
        l->addWidget(lista);
        auto* grade = new QTableWidget(2, 2);
        grade->setHorizontalHeaderLabels({"Codigo", "Produto"});
        grade->setItem(0, 0, new QTableWidgetItem("001"));
        grade->selectRow(0);
        l->addWidget(grade);
        auto* arvore = new QTreeWidget;
        arvore->addTopLevelItem(new QTreeWidgetItem(QStringList{"Caixa"}));
        l->addWidget(arvore);
        l->addWidget(new QPlainTextEdit("Obs."));
        l->addWidget(new QTextEdit("Obs."));
        auto* quadro = new QGroupBox("Pagamento");
        auto* lq = new QVBoxLayout(quadro);
        lq->addWidget(new QCheckBox("Imprimir"));
        lq->addWidget(new QRadioButton("A vista"));
        l->addWidget(quadro);
        auto* abas = new QTabWidget;
        abas->addTab(new QLabel("Geral"), "Geral");
        l->addWidget(abas);
        l->addWidget(new QPushButton("OK"));
        janela.setCentralWidget(centro);
        auto* dialogo = new QDialog(&janela);
        new QLabel(QString::fromUtf8("Senha do supervisor"), dialogo);
        skin::aplica(&janela);
        mostraAtiva(&janela);
        QToolTip::showText(janela.mapToGlobal(QPoint(10, 10)), "confirmar", caixa);

        QList<QWidget*> todos = janela.findChildren<QWidget*>();
        todos << &janela;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel")) todos << w;
        Ilegiveis ilegiveis;
        int comTexto = 0, comSelecao = 0;
        bool dica = false;
        for (QWidget* w : todos) {
            w->ensurePolished();
            if (!w->isEnabled() || !desenhaTexto(w)) continue;
            ++comTexto;
            dica = dica || w->inherits("QTipLabel");
            ilegiveis.confere(nome(w), w, w->foregroundRole(), w->backgroundRole());
            if (mostraSelecao(w)) {
                ilegiveis.confere(nome(w) + " selection", w, QPalette::HighlightedText, QPalette::Highlight);
                ++comSelecao;
            }
        }
        QToolTip::hideText();
        EXPECT_GE(comTexto, 20);
        EXPECT_EQ(comSelecao, 7);
        EXPECT_TRUE(dica) << "no tool tip shown";
        EXPECT_TRUE(ilegiveis.lista.empty()) << ilegiveis.texto();
    }
}

// What the palette does not tell: the states and parts a skin colours of its own (the pointer
// over a button, the item open in a menu, a grid's header, the tabs, a frame's title, the chosen
// row of a list).
TEST_F(SkinsLegiveis, EstadosEPartesDeCadaSkin)
{
    auto grande = [](QWidget* w) {
        w->setFont(letraGrande());
        return w;
    };
    auto botao = [&](QWidget* dono, std::function<void(QPushButton*)> estado) {
        auto* b = new QPushButton("MWM", dono);
        grande(b);
        b->resize(b->sizeHint());
        b->show();
        estado(b);   // after showing, which tells the button where the pointer is
        return coresDaArea(foto(b), b->rect());
    };
    auto abas = [&](QWidget* dono, int qual) {
        auto* t = new QTabBar(dono);
        grande(t);
        t->addTab("MWM");
        t->addTab("MWM");
        t->resize(t->sizeHint());
        t->show();
        return coresDaArea(foto(t), t->tabRect(qual));
    };
    // A view's first row chosen, drawn with its text and without it.
    auto linha = [&](QWidget* dono, std::function<QAbstractItemView*(QWidget*)> cria,
                     std::function<void(QAbstractItemView*, const QString&)> texto) {
        QAbstractItemView* v = cria(dono);
        grande(v);
        v->resize(300, 200);
        v->show();
        v->setFocus();
        texto(v, "MWM");
        const QModelIndex i = v->model()->index(0, 0);
        v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QImage com = foto(v->viewport());
        texto(v, QString());
        return coresDoTexto(com, foto(v->viewport()), v->visualRect(i));
    };
    const struct {
        const char* onde;
        std::function<Cores(QWidget* dono)> mede;
    } casos[] = {
        {"button under the pointer",
         [&](QWidget* d) {
             return botao(d, [](QPushButton* b) {
                 // From outside: a pointer left on the same spot by the last skin moves nowhere.
                 QTest::mouseMove(b->window(), QPoint(b->window()->width() - 1, b->window()->height() - 1));
                 QTest::mouseMove(b, b->rect().center());
             });
         }},
        {"button pressed", [&](QWidget* d) { return botao(d, [](QPushButton* b) { b->setDown(true); }); }},
        {"menu item chosen",
         [&](QWidget* d) {
             auto* m = new QMenu(d);
             grande(m);
             QAction* a = m->addAction("MWM");
             m->popup(d->mapToGlobal(QPoint(0, 0)));
             m->setActiveAction(a);
             return coresDaArea(foto(m), m->actionGeometry(a));
         }},
        {"menu bar item chosen",
         [&](QWidget* d) {
             auto* barra = new QMenuBar(d);
             grande(barra);
             QAction* a = barra->addMenu("MWM")->menuAction();
             barra->resize(barra->sizeHint());
             barra->show();
             barra->setActiveAction(a);
             const Cores c = coresDaArea(foto(barra), barra->actionGeometry(a));
             a->menu()->hide();
             return c;
         }},
        {"grid header",
         [&](QWidget* d) {
             auto* g = new QTableWidget(1, 1, d);
             grande(g);
             QHeaderView* h = g->horizontalHeader();
             g->setHorizontalHeaderLabels({"MWM"});
             g->resize(300, 150);
             g->show();
             return coresDaArea(foto(h), QRect(h->sectionViewportPosition(0), 0, h->sectionSize(0), h->height()));
         }},
        {"tab", [&](QWidget* d) { return abas(d, 1); }},
        {"tab chosen", [&](QWidget* d) { return abas(d, 0); }},
        {"frame title",
         [&](QWidget* d) {
             auto* q = new QGroupBox("MWM", d);
             grande(q);
             q->resize(300, 150);
             q->show();
             QStyleOptionGroupBox o;
             o.initFrom(q);
             o.text = q->title();
             o.subControls = QStyle::SC_GroupBoxLabel;
             return coresDaArea(foto(q), q->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, q));
         }},
        {"list row chosen",
         [&](QWidget* d) {
             return linha(
                 d,
                 [](QWidget* p) {
                     auto* l = new QListWidget(p);
                     l->addItems({"", ""});
                     return l;
                 },
                 [](QAbstractItemView* v, const QString& t) { static_cast<QListWidget*>(v)->item(0)->setText(t); });
         }},
        {"grid row chosen",
         [&](QWidget* d) {
             return linha(
                 d,
                 [](QWidget* p) {
                     auto* g = new QTableWidget(2, 1, p);
                     g->setColumnWidth(0, 200);
                     return g;
                 },
                 [](QAbstractItemView* v, const QString& t) {
                     static_cast<QTableWidget*>(v)->setItem(0, 0, new QTableWidgetItem(t));
                 });
         }},
        {"combo box list row chosen",
         [&](QWidget* d) {
             auto* c = new QComboBox(d);
             grande(c);
             c->addItems({"MWM", "MWM"});
             c->resize(300, c->sizeHint().height());
             c->show();
             c->showPopup();
             QAbstractItemView* v = c->view();
             const QModelIndex i = v->model()->index(0, 0);
             v->setCurrentIndex(i);
             const QImage com = foto(v->viewport());
             c->setItemText(0, QString());
             const Cores r = coresDoTexto(com, foto(v->viewport()), v->visualRect(i));
             c->hidePopup();
             return r;
         }},
    };
    for (const QString& s : skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        teste::Aparencia aparencia(s);
        ASSERT_TRUE(aparencia.carregada());
        Ilegiveis ilegiveis;
        for (const auto& c : casos) {
            QDialog dono;
            dono.resize(400, 300);
            skin::aplica(&dono);
            mostraAtiva(&dono);
            const Cores cores = c.mede(&dono);
            ilegiveis.confere(c.onde, QColor(cores.texto), QColor(cores.fundo));
        }
        EXPECT_TRUE(ilegiveis.lista.empty()) << ilegiveis.texto();
    }
}

// The contact links as a user meets them: on the login window under the skin the start loads,
// and on the about box under the main window's; blue, underlined on the login, and readable on
// the window's ground, with no skin too.
TEST_F(SkinsLegiveis, LinksDoLoginEDoSobre)
{
    auto confere = [](Ilegiveis& ilegiveis, QWidget* janela) {
        for (const char* n : {"email", "Label5"}) {
            auto* link = teste::filho<QLabel>(janela, n);
            ilegiveis.confere(janela->objectName().toStdString() + " " + n, link, QPalette::WindowText, QPalette::Window);
            const QColor cor = link->palette().color(QPalette::WindowText);
            EXPECT_TRUE(cor.hsvHue() >= 200 && cor.hsvHue() <= 250 && cor.hsvSaturation() >= 100)
                << n << " is " << cor.name().toStdString() << ", not blue";
        }
    };
    for (const QString& s : teste::aparencias()) {
        SCOPED_TRACE(s.isEmpty() ? std::string("no skin") : s.toStdString());
        guarda(s);
        skin::descarrega();
        Ilegiveis ilegiveis;

        shell::mostraLogin();
        QWidget* login = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmLogin" && w->isVisible()) login = w;
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(shell::skinAtual().isEmpty(), s.isEmpty());
        confere(ilegiveis, login);
        for (const char* n : {"email", "Label5"}) EXPECT_TRUE(teste::filho<QLabel>(login, n)->font().underline()) << n;
        apoio::fechaJanelas();

        {
            shell::MdiPrincipal* principal = shell::MdiPrincipal::carrega();
            shell::FrmSobre sobre(principal);
            sobre.show();
            confere(ilegiveis, &sobre);
        }
        shell::MdiPrincipal::descarrega();
        EXPECT_TRUE(ilegiveis.lista.empty()) << ilegiveis.texto();
    }
}
