// Stand-in for the Elgin library: answers as a working printer does and keeps a journal.
#include "Emulador.h"

#include <cstdint>
#include <string>

using emu::texto;

namespace {
// Decides which files are used: Elgin.txt for the journal, Elgin.roteiro for scripted answers.
const char* const lib = "Elgin";

int16_t responde(const char* funcao, const std::vector<std::string>& args)
{
    // Without a script line the answer is the default 1 of emu::responde; a script value that is
    // not a number also falls back to it.
    return int16_t(emu::responde(lib, funcao, args));
}
} // namespace

extern "C" {

int16_t Elgin_VendeItem(char* codigo, char* descricao, char* aliquota, char* tipoQuantidade, char* quantidade,
                        int16_t casasDecimais, char* valor, char* tipoDesconto, char* desconto)
{
    // The argument order is the journal's order, so it must follow the signature for the log to be
    // readable against the driver's call.
    return responde("Elgin_VendeItem",
                    {texto(codigo), texto(descricao), texto(aliquota), texto(tipoQuantidade), texto(quantidade),
                     emu::inteiro(casasDecimais), texto(valor), texto(tipoDesconto), texto(desconto)});
}

int16_t Elgin_FechaCupom(char* formaPagamento, char* acrescimoDesconto, char* tipo, char* valorAcrescimo,
                         char* valorPago, char* mensagem)
{
    return responde("Elgin_FechaCupom", {texto(formaPagamento), texto(acrescimoDesconto), texto(tipo),
                                         texto(valorAcrescimo), texto(valorPago), texto(mensagem)});
}

int16_t Elgin_LeituraX() { return responde("Elgin_LeituraX", {}); }
int16_t Elgin_CancelaCupom() { return responde("Elgin_CancelaCupom", {}); }
// Date and hour are only logged; neither changes the answer.
int16_t Elgin_ReducaoZ(char* data, char* hora) { return responde("Elgin_ReducaoZ", {texto(data), texto(hora)}); }

} // extern "C"
