// Our Daruma32.dll: the classic Daruma functions the drivers call. Every call goes to the
// journal with its arguments; the answer is 1 (done) unless the roteiro gives another.
#include "Emulador.h"

#include <string>
#include <vector>

namespace {
// Selects this library's own journal and script, so a line scripted here does not affect the
// framework emulator.
const char* const Lib = "Daruma32";

short responde(const char* funcao, const std::vector<std::string>& args)
{
    // Consumes at most one script line per call, then logs the call. The cast narrows only the
    // value returned, not the one logged.
    return short(emu::responde(Lib, funcao, args));
}

using emu::textos;
} // namespace

extern "C" {

// The exported name, parameter order and types must match what the driver calls, because a lookup
// by name cannot check the signature.
short Daruma_FI_VendeItem(char* codigo, char* descricao, char* aliquota, char* tipoQuantidade, char* quantidade,
                          short casasDecimais, char* valorUnitario, char* tipoDesconto, char* desconto)
{
    // The list is built by hand because casasDecimais is a number and textos takes only buffers;
    // it appears unquoted in the journal.
    return responde("Daruma_FI_VendeItem",
                    {emu::texto(codigo), emu::texto(descricao), emu::texto(aliquota), emu::texto(tipoQuantidade),
                     emu::texto(quantidade), emu::inteiro(casasDecimais), emu::texto(valorUnitario),
                     emu::texto(tipoDesconto), emu::texto(desconto)});
}

short Daruma_FI_FechaCupom(char* formaPagamento, char* acrescimoDesconto, char* tipoAcrescimoDesconto,
                           char* valorAcrescimoDesconto, char* valorPago, char* mensagem)
{
    // textos keeps the order given, so the journal follows the signature. A null pointer is logged
    // as nulo without quotes, an empty text as "".
    return responde("Daruma_FI_FechaCupom", textos({formaPagamento, acrescimoDesconto, tipoAcrescimoDesconto,
                                                     valorAcrescimoDesconto, valorPago, mensagem}));
}

short Daruma_FI_FechaCupomResumido(char* formaPagamento, char* mensagem)
{
    return responde("Daruma_FI_FechaCupomResumido", textos({formaPagamento, mensagem}));
}

short Daruma_FI_ReducaoZ(char* data, char* hora)
{
    return responde("Daruma_FI_ReducaoZ", textos({data, hora}));
}

// With no arguments the journal line is just "Daruma_FI_LeituraX() = 1".
short Daruma_FI_LeituraX() { return responde("Daruma_FI_LeituraX", {}); }
short Daruma_FI_ImprimeConfiguracoesImpressora() { return responde("Daruma_FI_ImprimeConfiguracoesImpressora", {}); }
short Daruma_FI_CancelaCupom() { return responde("Daruma_FI_CancelaCupom", {}); }
short Daruma_FI_AcionaGaveta() { return responde("Daruma_FI_AcionaGaveta", {}); }

short Daruma_FI_ProgramaAliquota(char* aliquota, short vinculo)
{
    return responde("Daruma_FI_ProgramaAliquota", {emu::texto(aliquota), emu::inteiro(vinculo)});
}

short Daruma_FI_LeituraMemoriaFiscalData(char* dataInicial, char* dataFinal)
{
    return responde("Daruma_FI_LeituraMemoriaFiscalData", textos({dataInicial, dataFinal}));
}

} // extern "C"
