#include "Encerrar.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace encerrar {

namespace {
std::function<void(int)>& manipulador()
{
    static std::function<void(int)> h;
    return h;
}
} // namespace

void programa(int codigo)
{
    if (manipulador()) {
        // A copy: the handler may replace itself while it runs.
        const auto h = manipulador();
        h(codigo);
        // A handler that returns would let the caller go on as if nothing had ended.
        std::fputs("encerrar: o manipulador retornou\n", stderr);
        std::abort();
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(codigo);
}

void defineManipulador(std::function<void(int)> h) { manipulador() = std::move(h); }

} // namespace encerrar
