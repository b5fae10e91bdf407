// The shell's start-up registration, made once before every test as the program makes it before
// the login: the first reader of the settings cursors then loads the settings window hidden.
#include "shell/RegistroShell.h"

#include <gtest/gtest.h>

namespace {
struct RegistroShell : ::testing::Environment {
    void SetUp() override { shell::registra(); }
};
const ::testing::Environment* const registro = ::testing::AddGlobalTestEnvironment(new RegistroShell);
} // namespace
