// The lock keys read from a real X11 keyboard: a virtual X server (Xvfb) and this test program
// run again on Qt's X11 platform, turning Caps Lock on and off through the keyboard extension.
#include "platform/Travas.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr char kFilho[] = "TALVO_TRAVAS_X11";

// The caps state as the keyboard gives it, "?" when unknown.
char letra(const std::optional<bool>& v) { return !v ? '?' : (*v ? '1' : '0'); }

// In the second run: on the X server named by DISPLAY, with no other Qt application around.
void rodaNoX11()
{
    static int argc = 1;
    static char nome[] = "talvo-travas";
    static char* argv[] = {nome, nullptr};
    QGuiApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    using LockMods = bool (*)(void*, unsigned int, unsigned int, unsigned int);
    using Sync = int (*)(void*, int);
    QLibrary x11(QStringLiteral("X11"), 6);
    auto trava = reinterpret_cast<LockMods>(x11.resolve("XkbLockModifiers"));
    auto sincroniza = reinterpret_cast<Sync>(x11.resolve("XSync"));
    ASSERT_TRUE(trava && sincroniza);
    void* tela = app.nativeInterface<QNativeInterface::QX11Application>()->display();
    constexpr unsigned int lockMask = 1 << 1, teclado = 0x0100;
    QByteArray visto;
    for (bool ligada : {true, false}) {
        trava(tela, teclado, lockMask, ligada ? lockMask : 0);
        sincroniza(tela, 0);
        const travas::Estado e = travas::doTeclado();
        visto += letra(e.caps);
        visto += letra(e.num);
    }
    std::printf("travas=%s\n", visto.constData());
}

TEST(Travas, LidasDoTecladoDoX11)
{
    if (qEnvironmentVariableIsSet(kFilho)) return rodaNoX11();
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb not installed";

    QProcess servidor;
    struct Fim {
        QProcess& p;
        ~Fim() { p.terminate(); p.waitForFinished(5000); }
    } fim{servidor};
    servidor.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    ASSERT_TRUE(servidor.waitForStarted(5000));
    QByteArray numero;
    while (!numero.contains('\n') && servidor.waitForReadyRead(10000)) numero += servidor.readAllStandardOutput();
    numero = numero.trimmed();
    ASSERT_FALSE(numero.isEmpty()) << "Xvfb gave no display";

    QProcess filho;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert("DISPLAY", ":" + QString::fromLatin1(numero));
    amb.insert("QT_QPA_PLATFORM", "xcb");
    amb.insert(kFilho, "1");
    filho.setProcessEnvironment(amb);
    filho.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), {"--gtest_filter=Travas.LidasDoTecladoDoX11"});
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QByteArray saida = filho.readAllStandardOutput();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString() << filho.readAllStandardError().toStdString();
    // Caps Lock on, then off; Num Lock known (off) both times.
    EXPECT_TRUE(saida.contains("travas=1000")) << saida.toStdString();
}

// Offscreen there is no X11 display: unknown, and a source of the test's own replaces it.
TEST(Travas, SemX11DesconhecidasEFonteDeTeste)
{
    if (qEnvironmentVariableIsSet(kFilho)) GTEST_SKIP();
    EXPECT_EQ(travas::doTeclado(), travas::Estado{});
    travas::defineFonte([] { return travas::Estado{true, false}; });
    EXPECT_EQ(travas::le(), (travas::Estado{true, false}));
    travas::defineFonte({});
    EXPECT_EQ(travas::le(), travas::Estado{});
}

} // namespace
