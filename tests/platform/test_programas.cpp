/*
 * Tests how the name of a Windows program is turned into a program of the Linux desktop and
 * started. candidatos gives the names to try, localiza takes the first one found on the PATH, and
 * comando prefers the desktop's own applications before falling back to those names. inicia and
 * iniciaFerramenta do the starting, the latter with a message when nothing suitable is installed.
 * The tests build small desktops of their own with fake programs, so the results don't depend on
 * what the machine has; the last one records the attempts instead of running them.
 */
#include "apoio_platform.h"
#include "platform/Programas.h"
#include "support/AreaDeTrabalho.h"
#include "support/Harness.h"
#include "support/ProgramasGravados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Keeps the PATH as it was when the object was made and puts it back at the end of the test,
// together with an empty handler.
struct Limpa {
    QByteArray path = qgetenv("PATH");
    ~Limpa()
    {
        qputenv("PATH", path);
        programas::defineManipulador(nullptr);
    }
};

// Writes a script that can be run. The file is closed before use because Linux refuses to execute
// one still open for writing, and the execute permission must be set by hand, as a new file
// doesn't have it.
void executavel(const QString& caminho, const QByteArray& corpo = "#!/bin/sh\n")
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(corpo);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Programas, CandidatosDosProgramasDoWindows)
{
    // value(0) gives an empty text for an empty list, so a missing entry fails the comparison
    // instead of crashing.
    EXPECT_EQ(programas::candidatos("calc.exe").value(0), "gnome-calculator");
    EXPECT_EQ(programas::candidatos("CALC.EXE"), programas::candidatos("calc.exe"));
    EXPECT_TRUE(programas::candidatos("calc.exe").contains("xcalc"));
    EXPECT_EQ(programas::candidatos("notepad.exe").value(0), "gedit");
    EXPECT_TRUE(programas::candidatos("Notepad.exe").contains("mousepad"));
    // A name with no known counterpart is tried just as it is.
    EXPECT_EQ(programas::candidatos("meuprog"), QStringList{"meuprog"});
}

TEST(Programas, PrimeiroEncontradoNoPath)
{
    teste::AreaDeTrabalho area;   // no application of the desktop
    const QString mousepad = area.programa("mousepad");
    const QString kcalc = area.programa("kcalc");
    EXPECT_EQ(programas::localiza("calc.exe"), kcalc);
    EXPECT_EQ(programas::localiza("notepad.exe"), mousepad);
    const QString gnome = area.programa("gnome-calculator");
    // gnome-calculator stands before kcalc among the candidates, so once it exists it wins,
    // although kcalc was found a moment earlier. The result therefore can't be remembered between
    // calls.
    EXPECT_EQ(programas::localiza("Calc.exe"), gnome);
    EXPECT_EQ(programas::localiza("nada-disto"), QString());
    EXPECT_FALSE(programas::inicia("nada-disto"));
    QFile::remove(mousepad);
    // With mousepad removed no editor is left on this PATH, and inicia reports the failure by
    // returning false.
    EXPECT_FALSE(programas::inicia("notepad.exe"));
}

// The desktop's own calculator and editor: its applications of category Calculator and
// TextEditor, before any common program on the PATH.
TEST(Programas, AplicativosDaAreaDeTrabalho)
{
    // pasta is the applications folder that gets the entry: 0 is the user's own, which comes
    // before the others, and 1 and 2 are the system's.
    struct Aplicativo { const char* id; QStringList linhas; int pasta = 1; };
    struct Caso {
        const char* nome;
        const char* area;                 // XDG_CURRENT_DESKTOP
        std::vector<Aplicativo> aplicativos;
        const char* programa;
        QString escolhido;                // the program run, under the test's folder; "" for none
        QStringList args;
    };
    const QStringList calc = {"Type=Application", "Categories=GTK;Utility;Calculator;"};
    const QStringList editor = {"Type=Application", "Categories=Utility;TextEditor;"};
    // In the quoted case, the path with blanks stays one word, \" becomes a plain quote, 100%%
    // becomes 100% and %f disappears. Among the editors, a to g each fail for one reason, leaving
    // ed-h. Under XFCE calc-d wins over calc-a, which is also allowed, because its OnlyShowIn
    // names the running desktop. In the user's folder case the hidden a.desktop masks the system
    // entry of the same name, so calc-b is chosen.
    const Caso casos[] = {
        {"the field codes dropped", "", {{"org.gnome.Calculator.desktop", calc + QStringList{"Exec=calc-a %U"}}},
         "calc.exe", "bin/calc-a", {}},
        {"quoted arguments and a percent sign", "",
         {{"x.desktop", calc + QStringList{R"(Exec="@/dir b/calc b" --modo "a \"b\"" 100%% %f)"}}},
         "calc.exe", "dir b/calc b", {"--modo", "a \"b\"", "100%"}},
        {"a terminal, hidden or other application is passed over", "",
         {{"a.desktop", editor + QStringList{"Exec=vi-a", "Terminal=true"}},
          {"b.desktop", editor + QStringList{"Exec=ed-b", "NoDisplay=true"}},
          {"c.desktop", editor + QStringList{"Exec=ed-c", "Hidden=true"}},
          {"d.desktop", editor + QStringList{"Exec=ed-d", "TryExec=nao-ha"}},
          {"e.desktop", editor + QStringList{"Exec=nao-ha %F"}},
          {"f.desktop", QStringList{"Type=Link", "Categories=TextEditor;", "Exec=ed-f"}},
          {"g.desktop", calc + QStringList{"Exec=ed-g"}},
          {"h.desktop", editor + QStringList{"Exec=ed-h %F"}}},
         "notepad.exe", "bin/ed-h", {}},
        {"the running desktop's own first", "XFCE",
         {{"a.desktop", calc + QStringList{"Exec=calc-a"}},
          {"b.desktop", calc + QStringList{"Exec=calc-b", "OnlyShowIn=KDE;"}},
          {"c.desktop", calc + QStringList{"Exec=calc-c", "NotShowIn=XFCE;"}},
          {"d.desktop", calc + QStringList{"Exec=calc-d", "OnlyShowIn=LXDE;XFCE;"}}},
         "calc.exe", "bin/calc-d", {}},
        {"another desktop's own passed over", "GNOME",
         {{"a.desktop", calc + QStringList{"Exec=calc-a", "OnlyShowIn=XFCE;"}},
          {"b.desktop", calc + QStringList{"Exec=calc-b"}}},
         "calc.exe", "bin/calc-b", {}},
        {"the user's own folder hides the system's entry", "",
         {{"a.desktop", calc + QStringList{"Hidden=true"}, 0},
          {"a.desktop", calc + QStringList{"Exec=calc-a"}, 1},
          {"b.desktop", calc + QStringList{"Exec=calc-b"}, 2}},
         "calc.exe", "bin/calc-b", {}},
        {"in a subfolder", "", {{"kde/kcalc.desktop", calc + QStringList{"Exec=calc-k"}, 2}}, "calc.exe", "bin/calc-k", {}},
        {"no application: the common programs", "", {{"a.desktop", editor + QStringList{"Exec=ed-a"}}},
         "calc.exe", "bin/xcalc", {}},
        {"no editor at all: xdg-open", "", {}, "notepad.exe", "bin/xdg-open", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::AreaDeTrabalho area(c.area);
        // All these programs exist in every case, so a wrong choice shows up as a wrong path.
        // "nao-ha" is left out on purpose, for the entries whose program is missing.
        for (const char* p : {"calc-a", "calc-b", "calc-c", "calc-d", "calc-k", "vi-a", "ed-b", "ed-c", "ed-d", "ed-f",
                              "ed-g", "ed-h", "ed-a", "xcalc", "xdg-open", "dir b/calc b"})
            area.programa(p);
        // Works on a copy of the lines, because replaceInStrings changes the list it is called on
        // and the case is const.
        for (const Aplicativo& a : c.aplicativos)   // "@": the test's folder
            area.aplicativo(a.id, QStringList(a.linhas).replaceInStrings("@", area.pasta()), a.pasta);
        const std::optional<programas::Comando> r = programas::comando(c.programa);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->programa, area.pasta() + "/" + c.escolhido);
        EXPECT_EQ(r->args, c.args);
        // Just xdg-open is marked as needing a new text: it opens files and can't start an editor
        // with nothing to open.
        EXPECT_EQ(r->textoNovo, c.escolhido == "bin/xdg-open");
    }
    teste::AreaDeTrabalho vazia;
    EXPECT_FALSE(programas::comando("calc.exe").has_value());
    EXPECT_FALSE(programas::comando("notepad.exe").has_value());
}

// The Tools menu's programs started for real: the calculator the desktop offers, the editor
// through xdg-open on an empty text file; none installed is told.
TEST(Programas, FerramentasIniciadasOuAusentesAvisadas)
{
    {
        // The inner block ends this desktop before the empty one below is set up.
        teste::AreaDeTrabalho area;
        area.programa("calc-da-area");
        area.aplicativo("calc.desktop", {"Type=Application", "Categories=Calculator;", "Exec=calc-da-area --modo basico %U"});
        area.programa("xdg-open");
        teste::Mensagens nenhuma;
        programas::iniciaFerramenta("calc.exe");
        programas::iniciaFerramenta("notepad.exe");
        EXPECT_EQ(area.rodou("calc-da-area"), (QStringList{"--modo", "basico"}));
        const std::optional<QStringList> aberto = area.rodou("xdg-open");
        // Both conditions are needed before first() below: the program ran, and it got exactly one
        // argument.
        ASSERT_TRUE(aberto && aberto->size() == 1);
        const QFileInfo texto(aberto->first());
        EXPECT_TRUE(texto.isFile());
        EXPECT_EQ(texto.size(), 0);
        EXPECT_EQ(texto.suffix(), "txt");
        // The text file made for the editor is still there after the start, so the test removes
        // it.
        QFile::remove(texto.filePath());
    }
    teste::AreaDeTrabalho vazia;
    const struct { const char* programa; const char* aviso; } casos[] = {
        {"calc.exe", "Nenhuma calculadora foi encontrada neste computador, Verifique!!!"},
        {"notepad.exe", "Nenhum editor de textos foi encontrado neste computador, Verifique!!!"},
    };
    for (const auto& c : casos) {
        teste::Mensagens m;
        // The expected text is announced before the call that shows the message.
        m.espera(QString::fromUtf8(c.aviso));
        programas::iniciaFerramenta(c.programa);
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_EQ(m.mostradas()[0].icone(), msg::Exclamation);
    }
}

TEST(Programas, IniciaDeVerdade)
{
    Limpa l;
    QTemporaryDir d;
    const QString marca = d.path() + "/rodou";
    // The script writes its first argument into the file named by the second; echo adds the line
    // feed expected below.
    executavel(d.path() + "/prog", "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    ASSERT_TRUE(programas::inicia(d.path() + "/prog", {"ola", marca}));
    // inicia doesn't wait for the program to end, so the result is polled for up to 500 times 10
    // ms, five seconds. The size is tested and not the existence, because the shell creates the
    // file empty before echo writes to it.
    for (int i = 0; i < 500 && QFileInfo(marca).size() == 0; ++i)
        QThread::msleep(10);
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ola\n");
}

TEST(Programas, ManipuladorRegistraEmVezDeRodar)
{
    Limpa l;
    teste::ProgramasGravados gravados;
    // Starting "falha" is to be reported as failed; the other attempts succeed without any program
    // being run.
    gravados.falham({"falha"});
    EXPECT_TRUE(programas::inicia("calc.exe", {"x"}));
    EXPECT_TRUE(programas::abreLink("mailto:loja@exemplo.com.br"));
    EXPECT_FALSE(programas::inicia("falha"));
    using T = teste::ProgramasGravados::Tentativa;
    // The name is recorded as it was asked for, "calc.exe" and not a Linux candidate. A link takes
    // the same route with no arguments, and the failed attempt is recorded too.
    EXPECT_EQ(gravados.tentativas(), (std::vector<T>{{"calc.exe", {"x"}}, {"mailto:loja@exemplo.com.br", {}}, {"falha", {}}}));
}

} // namespace
