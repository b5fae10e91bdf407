#pragma once
// What the maintenance tools that show message boxes share: the application (a console one
// where no display is, the boxes then said on stderr), the system's title, style and texts, and
// the answers of the tests (TALVO_TESTE_RESPOSTAS).
#include <functional>

namespace ferramenta {
// Runs 'trabalho' inside that application; its result is the program's exit code.
int executa(int argc, char** argv, const char* nome, const std::function<int()>& trabalho);
}
