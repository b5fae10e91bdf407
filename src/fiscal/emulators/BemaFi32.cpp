// Stand-in for the Bematech library: answers as a working printer does and keeps a journal.
#include "Emulador.h"

#include <cstdint>
#include <cstdio>
#include <string>

using emu::texto;

namespace {
// Names the journal and script files: BemaFi32.txt and BemaFi32.roteiro.
const char* const lib = "BemaFi32";

int16_t responde(const char* funcao, const std::vector<std::string>& args)
{
    // The journal keeps the long answer while the caller gets 16 bits: a scripted 65535 is logged
    // as such but arrives as -1.
    return int16_t(emu::responde(lib, funcao, args));
}
} // namespace

extern "C" {

int16_t Bematech_FI_VendeItem(char* codigo, char* descricao, char* aliquota, char* tipoQuantidade, char* quantidade,
                              int16_t casasDecimais, char* valor, char* tipoDesconto, char* desconto)
{
    return responde("Bematech_FI_VendeItem",
                    {texto(codigo), texto(descricao), texto(aliquota), texto(tipoQuantidade), texto(quantidade),
                     emu::inteiro(casasDecimais), texto(valor), texto(tipoDesconto), texto(desconto)});
}

int16_t Bematech_FI_FechaCupom(char* formaPagamento, char* acrescimoDesconto, char* tipo, char* valorAcrescimo,
                               char* valorPago, char* mensagem)
{
    return responde("Bematech_FI_FechaCupom", {texto(formaPagamento), texto(acrescimoDesconto), texto(tipo),
                                               texto(valorAcrescimo), texto(valorPago), texto(mensagem)});
}

int16_t Bematech_FI_LeituraX() { return responde("Bematech_FI_LeituraX", {}); }

// Fills the 79-byte buffer with the programmed rates (scripted text, else four common rates).
int16_t Bematech_FI_RetornoAliquotas(char* aliquotas)
{
    // Read before escreve overwrites the buffer, so the journal shows what the caller passed in.
    // The buffer must therefore be zero-terminated on entry.
    const std::string antes = texto(aliquotas);
    // The suffix gives the return code its own script key, so a test can script the rates and the
    // code independently.
    const long r = emu::resposta(lib, "Bematech_FI_RetornoAliquotas:retorno", 1);
    // 80 counts the terminator: at most 79 characters are copied. The default list has 19, so it
    // writes 20 bytes.
    emu::escreve(aliquotas, 80, emu::respostaTexto(lib, "Bematech_FI_RetornoAliquotas", "1800,1200,0700,2500"));
    emu::registra(lib, "Bematech_FI_RetornoAliquotas", {antes}, r);
    return int16_t(r);
}

int16_t Bematech_FI_CancelaCupom() { return responde("Bematech_FI_CancelaCupom", {}); }

int16_t Bematech_FIR_FechaCupomResumidoRestaurante(char* formaPagamento, char* mensagem)
{
    return responde("Bematech_FIR_FechaCupomResumidoRestaurante", {texto(formaPagamento), texto(mensagem)});
}

int16_t Bematech_FI_ReducaoZ(char* data, char* hora)
{
    return responde("Bematech_FI_ReducaoZ", {texto(data), texto(hora)});
}

int16_t Bematech_FI_AcionaGaveta() { return responde("Bematech_FI_AcionaGaveta", {}); }

// The acknowledge byte and the two status bytes: scripted as "ack,st1,st2", else 6,0,0.
int16_t Bematech_FI_RetornoImpressora(int16_t* ack, int16_t* st1, int16_t* st2)
{
    const std::string status = emu::respostaTexto(lib, "Bematech_FI_RetornoImpressora", "6,0,0");
    int a = 6, s1 = 0, s2 = 0;
    // A partial match has already changed some values: "6,128" sets a and s1 but yields 2, so all
    // three go back to the defaults.
    if (std::sscanf(status.c_str(), "%d,%d,%d", &a, &s1, &s2) != 3) { a = 6; s1 = 0; s2 = 0; }
    // Each output pointer may be null; the others are still filled.
    if (ack) *ack = int16_t(a);
    if (st1) *st1 = int16_t(s1);
    if (st2) *st2 = int16_t(s2);
    const long r = emu::resposta(lib, "Bematech_FI_RetornoImpressora:retorno", 1);
    // The logged arguments are the parsed values, before narrowing to 16 bits, not what the
    // caller's variables held on entry.
    emu::registra(lib, "Bematech_FI_RetornoImpressora", {emu::inteiro(a), emu::inteiro(s1), emu::inteiro(s2)}, r);
    return int16_t(r);
}

} // extern "C"
