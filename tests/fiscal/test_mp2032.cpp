// The emulated mp2032.dll as the drawer routine calls it: prepare the port, read the status,
// send the pulse bytes; 0 from ComandoTX means nothing was sent.
#include "support/Diario.h"

#include "platform/Biblioteca.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdint>
#include <memory>

namespace {

using FnIniciaPorta = int16_t (*)(char*);
using FnLeStatus = int16_t (*)();
using FnComandoTX = int16_t (*)(char*, int16_t);

class Mp2032 : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also skips the test body, so the null function pointers below are never
        // called.
        if (!diario::emuladorExiste("mp2032")) GTEST_SKIP() << "libmp2032.so não construída";
        amb = std::make_unique<diario::AmbienteFiscal>();
        lib = std::make_unique<Biblioteca>("mp2032.dll");
        // These pointers come from lib and are valid only while it stays loaded.
        inicia = lib->funcao<FnIniciaPorta>("IniciaPorta");
        status = lib->funcao<FnLeStatus>("Le_Status");
        envia = lib->funcao<FnComandoTX>("ComandoTX");
        ASSERT_TRUE(inicia && status && envia);
    }
    int16_t pulso()
    {
        // 140 does not fit a signed char, and inside braces that needs an explicit cast to
        // compile. The length passed is 3: the closing zero is not sent.
        char bytes[] = {27, 118, char(140), 0};
        return envia(bytes, 3);
    }
    int16_t prepara(const char* porta)
    {
        // The library function takes a non-const char*, so it gets a writable copy instead of the
        // literal.
        QByteArray p(porta);
        return inicia(p.data());
    }

    // Members are destroyed in reverse order, so the library is released before the environment it
    // ran in.
    std::unique_ptr<diario::AmbienteFiscal> amb;
    std::unique_ptr<Biblioteca> lib;
    FnIniciaPorta inicia = nullptr;
    FnLeStatus status = nullptr;
    FnComandoTX envia = nullptr;
};

TEST_F(Mp2032, PulsoDaGavetaNasDuasPortas)
{
    for (const char* porta : {"LPT1", "COM1"}) {
        // Emptied for each port because the journal is compared whole, as exactly three lines.
        diario::limpa("mp2032");
        EXPECT_EQ(prepara(porta), 1);
        EXPECT_EQ(status(), 24);
        EXPECT_EQ(pulso(), 1);
        EXPECT_EQ(diario::le("mp2032"), (QStringList{QString("IniciaPorta(\"%1\") = 1").arg(porta), "Le_Status() = 24",
                                                     "ComandoTX(<27><118><140>, 3) = 1"}));
    }
}

TEST_F(Mp2032, SemPortaPreparadaNadaESentido)
{
    EXPECT_EQ(pulso(), 0);
    // A name that is no port is refused with 0 and leaves nothing prepared, so the status and the
    // pulse after it return 0 as well.
    EXPECT_EQ(prepara("ECF"), 0);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(pulso(), 0);
    EXPECT_EQ(diario::le("mp2032").last(), "ComandoTX(<27><118><140>, 3) = 0");
}

TEST_F(Mp2032, RespostasDoRoteiro)
{
    diario::roteiro("mp2032", "IniciaPorta", "0");
    EXPECT_EQ(prepara("LPT1"), 0);
    EXPECT_EQ(pulso(), 0); // the port was not prepared
    diario::roteiro("mp2032", "Le_Status", "9");
    diario::roteiro("mp2032", "ComandoTX", "0");
    // The scripted refusal was used up by the first attempt, so the same port now prepares
    // normally.
    EXPECT_EQ(prepara("LPT1"), 1);
    EXPECT_EQ(status(), 9);
    EXPECT_EQ(pulso(), 0);
    EXPECT_EQ(pulso(), 1); // the scripted answer is used once
}

// The journals hold every receipt printed: owner-only whatever the umask, an older folder or
// journal open to others closed at the next call, shared only with the group the installer
// gave the folder to.
TEST_F(Mp2032, DiariosSoDoDonoOuDoGrupo)
{
    struct Caso {
        const char* nome;
        int modoPasta;           // -1: no folder yet
        int modoAntigo;          // of a journal and a script left there, -1: none
        int pastaDepois, diarioDepois;
    };
    // A private folder ends as 0700 with 0600 files. The group folder keeps its set-group-ID bit,
    // and its files end as 0660 even when left at 0644.
    const Caso casos[] = {
        {"made by the library", -1, -1, 0700, 0600},
        {"as the installer made it", 0700, -1, 0700, 0600},
        {"left open by an older version", 0755, 0644, 0700, 0600},
        {"the group's, installed with --grupo", 02770, 0644, 02770, 0660},
    };
    const auto modo = [](const QString& p) {
        // The mask 07777 keeps the set-group-ID bit, which 0777 would hide; -1 marks a path that
        // does not exist.
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // With an empty umask nothing is narrowed by the process, so tight modes can only come from
    // the library.
    const mode_t umaskAntes = ::umask(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = diario::pasta();
        QDir(pasta).removeRecursively();
        if (c.modoPasta >= 0) {
            ASSERT_TRUE(QDir().mkpath(pasta));
            // Set by chmod because the mode mkpath gives depends on the umask.
            ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), mode_t(c.modoPasta)), 0);
        }
        if (c.modoAntigo >= 0) {
            // Two answers are queued and status() takes one, so the script still has one waiting
            // when its mode is checked.
            diario::roteiro("mp2032", "Le_Status", "0");
            diario::roteiro("mp2032", "Le_Status", "0");
            QFile antigo(pasta + "/mp2032.txt");
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.close();
            for (const char* f : {"/mp2032.txt", "/mp2032.roteiro"})
                ::chmod(QFile::encodeName(pasta + f).constData(), mode_t(c.modoAntigo));
        }
        EXPECT_EQ(prepara("LPT1"), 1);
        (void)status();
        // Compared as octal text so that a failure shows the modes as chmod writes them.
        EXPECT_EQ(QString::number(modo(pasta), 8), QString::number(c.pastaDepois, 8));
        EXPECT_EQ(QString::number(modo(pasta + "/mp2032.txt"), 8), QString::number(c.diarioDepois, 8));
        if (c.modoAntigo >= 0) {
            EXPECT_EQ(QString::number(modo(pasta + "/mp2032.roteiro"), 8), QString::number(c.diarioDepois, 8));
        }
        // Both calls must still be journaled: closing the access may not cost an entry.
        EXPECT_EQ(diario::funcoes("mp2032"), (QStringList{"IniciaPorta", "Le_Status"}));
        diario::limpaTudo();
    }
    ::umask(umaskAntes);
}

} // namespace
