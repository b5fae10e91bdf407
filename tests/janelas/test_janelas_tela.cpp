// Every window fits a 1366x768 screen, the smallest a shop's counter is given: opened over the
// maximised main window, in its largest mode, its frame lies between the main window's title and
// menu bar and its status bar, and the login (shown before the main window) inside the screen.
#include "apoio_janelas.h"

#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

using apoio_janelas::Janelas;

constexpr QSize Tela(1366, 768);
// What a window manager draws around a window: its title bar and borders.
constexpr QMargins Moldura(4, 30, 4, 4);

// The whole program runs on that screen: set before its application starts.
class TelaDaLoja : public ::testing::Environment {
public:
    void SetUp() override
    {
        const QString arquivo = dir_.filePath("tela.json");
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) FAIL() << "sem arquivo da tela";
        f.write(QStringLiteral(R"({"screens": [{"name": "loja", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(Tela.width())
                    .arg(Tela.height())
                    .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + arquivo).toUtf8());
    }
private:
    QTemporaryDir dir_;
};
const auto* const telaDaLoja = ::testing::AddGlobalTestEnvironment(new TelaDaLoja);

std::string texto(const QRect& r)
{
    return QStringLiteral("%1x%2 em (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

TEST_F(Janelas, CadaJanelaCabeNaTelaSobreAJanelaPrincipal)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), Tela);
    // Below the main window's own title and menu bar, above its status bar.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    area.setTop(area.top() + Moldura.top() + principal->menuBar()->height());
    area.setBottom(area.bottom() - principal->statusBar()->height());
    for (const apoio_janelas::Janela& j : apoio_janelas::todas()) {
        abre(j, [&](QWidget* w) {
            if (w->isMaximized()) {
                // The window manager gives it the screen: what it needs must fit there.
                EXPECT_LE(w->minimumSizeHint().height(), Tela.height() - Moldura.top()) << j.nome;
                EXPECT_LE(w->minimumSizeHint().width(), Tela.width()) << j.nome;
                return;
            }
            const QRect moldura = w->geometry().marginsAdded(Moldura);
            EXPECT_TRUE(area.contains(moldura)) << j.nome << ": " << texto(moldura) << ", a área é " << texto(area);
        });
    }
}

TEST_F(Janelas, LoginCabeNaTela)
{
    shell::MdiPrincipal::descarrega();
    teste::Mensagens msgs;
    msgs.tolerarInesperadas();
    shell::FrmLogin login;
    login.show();
    QApplication::processEvents();
    const QRect moldura = login.geometry().marginsAdded(Moldura);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(moldura)) << texto(moldura);
}

} // namespace
