#pragma once
// "End the program at once": never returns into the caller (a nested exec() must not resume).
#include <functional>

namespace encerrar {
[[noreturn]] void programa(int codigo = 0);
// Tests replace the ending: the handler must not return (it throws, say).
void defineManipulador(std::function<void(int)> h);
}
