// The emulated mp2032.dll as the drawer routine calls it: prepare the port, read the status,
// send the pulse bytes; 0 from ComandoTX means nothing was sent.
#include "support/Diario.h"

#include "platform/Biblioteca.h"

#include <gtest/gtest.h>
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
        if (!diario::emuladorExiste("mp2032")) GTEST_SKIP() << "libmp2032.so não construída";
        amb = std::make_unique<diario::AmbienteFiscal>();
        lib = std::make_unique<Biblioteca>("mp2032.dll");
        inicia = lib->funcao<FnIniciaPorta>("IniciaPorta");
        status = lib->funcao<FnLeStatus>("Le_Status");
        envia = lib->funcao<FnComandoTX>("ComandoTX");
        ASSERT_TRUE(inicia && status && envia);
    }
    int16_t pulso()
    {
        char bytes[] = {27, 118, char(140), 0};
        return envia(bytes, 3);
    }
    int16_t prepara(const char* porta)
    {
        QByteArray p(porta);
        return inicia(p.data());
    }

    std::unique_ptr<diario::AmbienteFiscal> amb;
    std::unique_ptr<Biblioteca> lib;
    FnIniciaPorta inicia = nullptr;
    FnLeStatus status = nullptr;
    FnComandoTX envia = nullptr;
};

TEST_F(Mp2032, PulsoDaGavetaNasDuasPortas)
{
    for (const char* porta : {"LPT1", "COM1"}) {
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
    EXPECT_EQ(prepara("LPT1"), 1);
    EXPECT_EQ(status(), 9);
    EXPECT_EQ(pulso(), 0);
    EXPECT_EQ(pulso(), 1); // the scripted answer is used once
}

} // namespace
