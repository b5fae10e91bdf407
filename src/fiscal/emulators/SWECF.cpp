// Emulated SWECF.DLL (Sweda): a channel to the printer that carries command strings.
// Every call goes to the journal; the roteiro can script other answers.
#include "Emulador.h"

#include <cstdint>
#include <string>

namespace {
const char* const Lib = "SWECF";
bool aberto = false;

// What the printer answers to a command: "." , "+" (accepted) or "-" (refused), the command
// number and "}". Without an open channel nothing comes back.
std::string respostaPadrao(bool aceito, const std::string& ultimo)
{
    if (!aberto) return std::string();
    std::string numero = ultimo.size() >= 4 && ultimo[0] == 27 ? ultimo.substr(2, 2) : "00";
    return std::string(".") + (aceito ? "+" : "-") + numero + "}";
}

std::string ultimoComando;
long ultimoResultado = 0;
} // namespace

extern "C" {

// The four numbers select port and speed on the real library; 0 = channel opened.
int32_t ECFOpen(int32_t a, int32_t b, int32_t c, int32_t d)
{
    const long r = emu::resposta(Lib, "ECFOpen", 0);
    aberto = (r == 0);
    emu::registra(Lib, "ECFOpen", {emu::inteiro(a), emu::inteiro(b), emu::inteiro(c), emu::inteiro(d)}, r);
    return int32_t(r);
}

// 0 = the command was written; -1 = no open channel.
int32_t ECFWrite(char* comando)
{
    const long r = emu::resposta(Lib, "ECFWrite", aberto ? 0 : -1);
    ultimoComando = comando ? std::string(comando) : std::string();
    ultimoResultado = r;
    emu::registra(Lib, "ECFWrite", {emu::texto(comando)}, r);
    return int32_t(r);
}

// Fills the buffer with the printer's reply to the last command; the result is its length
// (-1 without an open channel).
int32_t ECFRead(char* buffer, int32_t tamanho)
{
    const std::string recebido = emu::texto(buffer);
    const std::string texto = emu::respostaTexto(Lib, "ECFRead", respostaPadrao(ultimoResultado == 0, ultimoComando));
    const long r = emu::resposta(Lib, "ECFRead:retorno", aberto ? long(texto.size()) : -1);
    if (aberto) emu::escreve(buffer, tamanho, texto);
    emu::registra(Lib, "ECFRead", {recebido, emu::inteiro(tamanho)}, r);
    return int32_t(r);
}

int32_t ECFClose()
{
    const long r = emu::resposta(Lib, "ECFClose", aberto ? 0 : -1);
    aberto = false;
    emu::registra(Lib, "ECFClose", {}, r);
    return int32_t(r);
}

} // extern "C"
