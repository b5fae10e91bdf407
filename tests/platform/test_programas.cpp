#include "apoio_platform.h"
#include "platform/Programas.h"
#include "support/ProgramasGravados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct Limpa {
    QByteArray path = qgetenv("PATH");
    ~Limpa()
    {
        qputenv("PATH", path);
        programas::defineManipulador(nullptr);
    }
};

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
    EXPECT_EQ(programas::candidatos("calc.exe").value(0), "gnome-calculator");
    EXPECT_EQ(programas::candidatos("CALC.EXE"), programas::candidatos("calc.exe"));
    EXPECT_TRUE(programas::candidatos("calc.exe").contains("xcalc"));
    EXPECT_EQ(programas::candidatos("notepad.exe").value(0), "gedit");
    EXPECT_TRUE(programas::candidatos("Notepad.exe").contains("mousepad"));
    EXPECT_EQ(programas::candidatos("meuprog"), QStringList{"meuprog"});
}

TEST(Programas, PrimeiroEncontradoNoPath)
{
    Limpa l;
    QTemporaryDir d;
    executavel(d.path() + "/mousepad");
    executavel(d.path() + "/kcalc");
    qputenv("PATH", QFile::encodeName(d.path()));
    EXPECT_EQ(programas::localiza("calc.exe"), d.path() + "/kcalc");
    EXPECT_EQ(programas::localiza("notepad.exe"), d.path() + "/mousepad");
    executavel(d.path() + "/gnome-calculator");
    EXPECT_EQ(programas::localiza("Calc.exe"), d.path() + "/gnome-calculator");
    EXPECT_EQ(programas::localiza("nada-disto"), QString());
    EXPECT_FALSE(programas::inicia("nada-disto"));
    QDir(d.path()).remove("mousepad");
    EXPECT_FALSE(programas::inicia("notepad.exe"));
}

TEST(Programas, IniciaDeVerdade)
{
    Limpa l;
    QTemporaryDir d;
    const QString marca = d.path() + "/rodou";
    executavel(d.path() + "/prog", "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    ASSERT_TRUE(programas::inicia(d.path() + "/prog", {"ola", marca}));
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
    gravados.falham({"falha"});
    EXPECT_TRUE(programas::inicia("calc.exe", {"x"}));
    EXPECT_TRUE(programas::abreLink("mailto:loja@exemplo.com.br"));
    EXPECT_FALSE(programas::inicia("falha"));
    using T = teste::ProgramasGravados::Tentativa;
    EXPECT_EQ(gravados.tentativas(), (std::vector<T>{{"calc.exe", {"x"}}, {"mailto:loja@exemplo.com.br", {}}, {"falha", {}}}));
}

} // namespace
