// Our DarumaFramework.dll: the framework functions the Daruma drivers call. Every call goes to
// the journal with its arguments; the answer is 1 (done) unless the roteiro gives another.
// rStatusUltimoCmdInt_ECF_Daruma reports error 0 and warning 0, or the roteiro's
// "rStatusUltimoCmdInt_ECF_Daruma=<erro>,<aviso>".
#include "Emulador.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Part of both file names, DarumaFramework.txt and DarumaFramework.roteiro.
const char* const Lib = "DarumaFramework";

short responde(const char* funcao, const std::vector<std::string>& args)
{
    // A script line serves one call: after "iCFCancelar_ECF_Daruma=0" the next cancel answers 0
    // and the one after it 1 again, unless another line follows.
    return short(emu::responde(Lib, funcao, args));
}

using emu::textos;
} // namespace

extern "C" {

short iCFVender_ECF_Daruma(char* aliquota, char* quantidade, char* precoUnitario, char* tipoDesconto,
                           char* valorDesconto, char* codigo, char* unidade, char* descricao)
{
    // The texts are logged exactly as received, without checking quantities or prices, so a
    // wrongly formatted value still gets the default answer.
    return responde("iCFVender_ECF_Daruma", textos({aliquota, quantidade, precoUnitario, tipoDesconto, valorDesconto,
                                                     codigo, unidade, descricao}));
}

short iCFTotalizarCupom_ECF_Daruma(char* tipoDescontoAcrescimo, char* valorDescontoAcrescimo)
{
    return responde("iCFTotalizarCupom_ECF_Daruma", textos({tipoDescontoAcrescimo, valorDescontoAcrescimo}));
}

short iCFEfetuarPagamento_ECF_Daruma(char* formaPagamento, char* valor)
{
    return responde("iCFEfetuarPagamento_ECF_Daruma", textos({formaPagamento, valor}));
}

short iCNFEfetuarPagamento_ECF_Daruma(char* formaPagamento, char* valor, char* informacaoAdicional)
{
    return responde("iCNFEfetuarPagamento_ECF_Daruma", textos({formaPagamento, valor, informacaoAdicional}));
}

short iCFEncerrar_ECF_Daruma(char* cupomAdicional, char* mensagem)
{
    return responde("iCFEncerrar_ECF_Daruma", textos({cupomAdicional, mensagem}));
}

short iReducaoZ_ECF_Daruma(char* data, char* hora)
{
    return responde("iReducaoZ_ECF_Daruma", textos({data, hora}));
}

short iLeituraX_ECF_Daruma() { return responde("iLeituraX_ECF_Daruma", {}); }
short iCFCancelar_ECF_Daruma() { return responde("iCFCancelar_ECF_Daruma", {}); }
short eAbrirGaveta_ECF_Daruma() { return responde("eAbrirGaveta_ECF_Daruma", {}); }

short rStatusUltimoCmdInt_ECF_Daruma(short* erro, short* aviso)
{
    // Uses up one script line per query. To imitate a failed command, script both that command's
    // answer and this pair, since MostraRetornoDaruma asks here only when the answer is not 1.
    const std::string v = emu::respostaTexto(Lib, "rStatusUltimoCmdInt_ECF_Daruma", "0,0");
    char* fim = nullptr;
    const long e = std::strtol(v.c_str(), &fim, 10);
    // strtol leaves fim at the first character it did not use: "12,3" stops at the comma and gives
    // 12 and 3, while "12" alone gives warning 0. Text without leading digits gives error 0.
    const long a = (fim && *fim == ',') ? std::strtol(fim + 1, nullptr, 10) : 0;
    if (erro) *erro = short(e);
    if (aviso) *aviso = short(a);
    // Logs the two numbers produced, even when a pointer was null. The answer itself is fixed at 1
    // and cannot be scripted.
    emu::registra(Lib, "rStatusUltimoCmdInt_ECF_Daruma", {emu::inteiro(e), emu::inteiro(a)}, 1);
    return 1;
}

} // extern "C"
