/*
 * Turns the framework library's numeric answers into the texts of the result window. The driver
 * leaves its answer in RetornoDaruma before calling MostraRetornoDaruma, which fetches error and
 * warning numbers for an answer other than 1 and looks all three numbers up in the included
 * tables. The globals hold only the latest result, so each showing replaces the previous error and
 * warning.
 */
#include "TextosDaruma.h"

#include "FiscalComum.h"
#include "FrmRetornoDaruma.h"

namespace daruma {

int16_t RetornoDaruma = 0;
int16_t ErroDaruma = 0;
int16_t AvisoDaruma = 0;
QString TextoRetornoDaruma;

namespace {

struct EntradaTextoDaruma {
    int numero;
    const char* texto; // UTF-8
};

#include "TextosDaruma_tabelas.inc"

template <size_t N>
QString procura(const EntradaTextoDaruma (&tabela)[N], int numero, const char* desconhecido)
{
    // Linear search: if a number stands twice in a table, the first entry wins.
    for (const auto& e : tabela)
        if (e.numero == numero) return QString::fromUtf8(e.texto);
    return QString("[%1] - %2").arg(numero).arg(QString::fromUtf8(desconhecido));
}

using StatusUltimoCmd = short (*)(short*, short*);

} // namespace

QString textoRetorno(int numero) { return procura(tabelaRetornos, numero, "Retorno Desconhecido!"); }
QString textoErro(int numero) { return procura(tabelaErros, numero, "Erro Desconhecido!"); }
QString textoAviso(int numero) { return procura(tabelaAvisos, numero, "Aviso Desconhecido!"); }

void MostraRetornoDaruma(fiscal::BibliotecaFiscal& framework)
{
    // Cleared first, so an earlier failure's numbers cannot reappear when the status function is
    // not found below.
    ErroDaruma = 0;
    AvisoDaruma = 0;
    if (RetornoDaruma == 1) {
        FrmRetornoDaruma::mostra("Retorno do Metodo = [1] - Operação realizada com sucesso",
                                 "Num.Erro = [0] Sem Erros", "Num.Aviso = [0] Sem Avisos");
        return;
    }
    // Reached only on failure; a success leaves the previous failure's text in place.
    TextoRetornoDaruma = textoRetorno(RetornoDaruma);
    if (auto status = framework.funcao<StatusUltimoCmd>("rStatusUltimoCmdInt_ECF_Daruma")) {
        short erro = 0, aviso = 0;
        status(&erro, &aviso);
        ErroDaruma = erro;
        AvisoDaruma = aviso;
    }
    FrmRetornoDaruma::mostra("Retorno do Metodo = " + TextoRetornoDaruma, "Num.Erro = " + textoErro(ErroDaruma),
                             "Num.Aviso = " + textoAviso(AvisoDaruma));
}

void limpaRetornos()
{
    RetornoDaruma = 0;
    ErroDaruma = 0;
    AvisoDaruma = 0;
    TextoRetornoDaruma.clear();
}

} // namespace daruma
