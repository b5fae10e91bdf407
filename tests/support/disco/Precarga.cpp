// The watching VFS put into a program that knows nothing of tests (a shipped tool), through
// LD_PRELOAD: installed before main(), it makes fail the one change that
//   TALVO_TESTE_DISCO_FALHA="<operação> <arquivo>"
// names: the first "escrita", "truncamento", "sincronia" or "remocao" of the file whose path
// ends with <arquivo> (the engine gets that operation's I/O error). Every other change goes through.
#include "Disco.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using teste::disco::Efeito;
using teste::disco::Operacao;

bool terminaCom(const char* texto, const std::string& fim)
{
    const size_t n = std::strlen(texto);
    return n >= fim.size() && std::memcmp(texto + n - fim.size(), fim.data(), fim.size()) == 0;
}

__attribute__((constructor)) void instalaNaPartida()
{
    const char* pedido = std::getenv("TALVO_TESTE_DISCO_FALHA");
    if (!pedido || !*pedido) return;
    const std::string p(pedido);
    const size_t espaco = p.find(' ');
    if (espaco == std::string::npos) return;
    const std::string operacao = p.substr(0, espaco), arquivo = p.substr(espaco + 1);
    teste::disco::instala();
    bool feita = false;
    teste::disco::responde([=](int, Operacao op, const char* nome) mutable {
        if (feita || operacao != teste::disco::nome(op) || !terminaCom(nome, arquivo)) return Efeito::Segue;
        feita = true;
        return Efeito::Falha;
    });
}

} // namespace
