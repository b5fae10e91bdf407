/*
 * Checks that encerrar::programa does not come back to its caller in three cases: a handler that
 * throws takes the exit code out to the test's catch, no handler ends the process with that code,
 * and a handler that returns ends in an abort.
 */
#include "platform/Encerrar.h"

#include <gtest/gtest.h>
#include <cstdio>

namespace {

struct Encerrado {
    int codigo;
};

// The handler outlives the test that sets it unless cleared, so the destructor does it on the way
// out.
struct SemManipulador {
    ~SemManipulador() { encerrar::defineManipulador(nullptr); }
};

TEST(Encerrar, ManipuladorQueLancaNaoVoltaAoChamador)
{
    SemManipulador s;
    encerrar::defineManipulador([](int c) { throw Encerrado{c}; });
    bool continuou = false;
    try {
        encerrar::programa(7);
        continuou = true;
    } catch (const Encerrado& e) {
        EXPECT_EQ(e.codigo, 7);
    }
    EXPECT_FALSE(continuou);
}

TEST(EncerrarDeathTest, SemManipuladorSaiComOCodigo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            encerrar::defineManipulador(nullptr);
            std::fputs("antes de sair", stderr);
            encerrar::programa(3);
        },
        ::testing::ExitedWithCode(3), "antes de sair");
}

TEST(EncerrarDeathTest, ManipuladorQueRetornaAborta)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            encerrar::defineManipulador([](int) {});
            encerrar::programa(0);
        },
        "manipulador retornou");
}

} // namespace
