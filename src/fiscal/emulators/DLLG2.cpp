// Emulated DLLG2.dll (DataRegis Quick): channels on serial ports, a parameter list per channel,
// named commands. A port holds one channel at a time, as a serial port does; a command on a
// channel that is not open does not reach the printer. Every call goes to the journal; the
// roteiro can script other answers.
#include "Emulador.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {
const char* const Lib = "DLLG2";

struct Canal {
    std::string porta;
    std::vector<std::pair<std::string, std::string>> parametros;
    long erro = 0;
};

struct Estado {
    std::string raiz; // the installation the state belongs to
    std::map<int32_t, Canal> canais;
    int32_t proximo = 1;
    char nomeErro[256] = {};
    char circunstancia[256] = {};
};

// Channels belong to one installation: a fresh one (another TALVO_ROOT) starts with none open.
Estado& estado()
{
    static Estado e;
    const std::string raiz = emu::pastaDiarios();
    if (raiz != e.raiz) {
        e.canais.clear();
        e.proximo = 1;
        e.raiz = raiz;
    }
    return e;
}

Canal* canal(int32_t c)
{
    auto& cs = estado().canais;
    auto it = cs.find(c);
    return it == cs.end() ? nullptr : &it->second;
}

std::string txt(const char* s) { return s ? s : ""; }

void copia(char* destino, int32_t tamanho, const char* origem)
{
    if (!destino || tamanho <= 0) return;
    std::strncpy(destino, origem, size_t(tamanho - 1));
    destino[tamanho - 1] = 0;
}

// The error's name or circumstance, kept in the library's own text until the next call.
template <size_t N>
const char* textoDoErro(const char* funcao, char (&texto)[N], int32_t c, char* buffer, int32_t tamanho)
{
    const std::string recebido = emu::texto(buffer);
    emu::escreve(texto, int(N), emu::respostaTexto(Lib, funcao, ""));
    copia(buffer, tamanho, texto);
    emu::registra(Lib, funcao, {emu::inteiro(c), recebido, emu::inteiro(tamanho)}, 0);
    return texto;
}
} // namespace

extern "C" {

// A new channel's handle (1, 2, …); -1 when the port is unknown or already held by a channel.
int32_t DLLG2_IniciaDriver(char* porta)
{
    Estado& e = estado();
    const std::string p = txt(porta);
    bool livre = p.size() >= 4 && p.compare(0, 3, "COM") == 0;
    for (const auto& c : e.canais)
        if (c.second.porta == p) livre = false;
    long r = emu::resposta(Lib, "DLLG2_IniciaDriver", livre ? e.proximo : -1);
    if (r >= 0) {
        e.canais[int32_t(r)] = Canal{p, {}, 0};
        if (r >= e.proximo) e.proximo = int32_t(r) + 1;
    }
    emu::registra(Lib, "DLLG2_IniciaDriver", {emu::texto(porta)}, r);
    return int32_t(r);
}

int32_t DLLG2_DefineTimeout(int32_t c, int32_t tempo)
{
    const long r = emu::resposta(Lib, "DLLG2_DefineTimeout", canal(c) ? 1 : -1);
    emu::registra(Lib, "DLLG2_DefineTimeout", {emu::inteiro(c), emu::inteiro(tempo)}, r);
    return int32_t(r);
}

// 1 = closed; -1 = no such open channel.
int32_t DLLG2_EncerraDriver(int32_t c)
{
    const bool existe = canal(c) != nullptr;
    estado().canais.erase(c);
    const long r = emu::resposta(Lib, "DLLG2_EncerraDriver", existe ? 1 : -1);
    emu::registra(Lib, "DLLG2_EncerraDriver", {emu::inteiro(c)}, r);
    return int32_t(r);
}

int32_t DLLG2_LimpaParams(int32_t c)
{
    Canal* k = canal(c);
    if (k) k->parametros.clear();
    const long r = emu::resposta(Lib, "DLLG2_LimpaParams", k ? 1 : -1);
    emu::registra(Lib, "DLLG2_LimpaParams", {emu::inteiro(c)}, r);
    return int32_t(r);
}

int32_t DLLG2_AdicionaParam(int32_t c, char* nome, char* valor, int32_t tipo)
{
    Canal* k = canal(c);
    if (k) k->parametros.emplace_back(txt(nome), txt(valor));
    const long r = emu::resposta(Lib, "DLLG2_AdicionaParam", k ? 1 : -1);
    emu::registra(Lib, "DLLG2_AdicionaParam", {emu::inteiro(c), emu::texto(nome), emu::texto(valor), emu::inteiro(tipo)}, r);
    return int32_t(r);
}

// 1 = the printer received and ran the command; 0 = it did not reach the printer.
int32_t DLLG2_ExecutaComando(int32_t c, char* comando)
{
    Canal* k = canal(c);
    const long r = emu::resposta(Lib, "DLLG2_ExecutaComando", k ? 1 : 0);
    if (k) k->erro = 0;
    emu::registra(Lib, "DLLG2_ExecutaComando", {emu::inteiro(c), emu::texto(comando)}, r);
    return int32_t(r);
}

// The printer's error code for the last command; 0 = none.
int32_t DLLG2_ObtemCodErro(int32_t c)
{
    Canal* k = canal(c);
    const long r = emu::resposta(Lib, "DLLG2_ObtemCodErro", k ? k->erro : 0);
    if (k) k->erro = r;
    emu::registra(Lib, "DLLG2_ObtemCodErro", {emu::inteiro(c)}, r);
    return int32_t(r);
}

// The texts are the library's own; the caller's buffer is only written when it gives a size.
const char* DLLG2_ObtemNomeErro(int32_t c, char* buffer, int32_t tamanho)
{
    return textoDoErro("DLLG2_ObtemNomeErro", estado().nomeErro, c, buffer, tamanho);
}

const char* DLLG2_ObtemCircunstancia(int32_t c, char* buffer, int32_t tamanho)
{
    return textoDoErro("DLLG2_ObtemCircunstancia", estado().circunstancia, c, buffer, tamanho);
}

} // extern "C"
