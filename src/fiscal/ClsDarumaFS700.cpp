/*
 * Carries out the operations of this model through the framework library alone, leaving each
 * answer in the shared daruma::RetornoDaruma. Items and closing text are prepared by the same
 * helpers as in ClsDaruma, but closing a coupon takes three calls in a row: total, payment and
 * end. Operations with an empty body send nothing and leave the last answer as it was.
 */
#include "ClsDarumaFS700.h"

#include "ClsDaruma.h"
#include "TextosDaruma.h"

#include "platform/TextoBR.h"

using daruma::chama;
using daruma::RetornoDaruma;
using daruma::Textos8;

namespace {
using Fn0 = short (*)();
using Fn2 = short (*)(char*, char*);
using FnVende = short (*)(char*, char*, char*, char*, char*, char*, char*, char*);
}

ClsDarumaFS700::ClsDarumaFS700() = default;
ClsDarumaFS700::~ClsDarumaFS700() = default;

void ClsDarumaFS700::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&,
                                float&, QString&, QString&, QString&, QString&)
{
}

void ClsDarumaFS700::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota,
                                QString& Qtde, QString& Desc, QString& ValTot)
{
    SequenciaFiscal ocupada;
    // Rewrites the strings that the lambda below reads by reference, so it has to run first.
    daruma::preparaItem(Codigo, Descricao, PV, Aliquota, Qtde, Desc, ValTot);
    chama<FnVende>(framework_, "iCFVender_ECF_Daruma", RetornoDaruma, [&](FnVende f, Textos8& t) {
        // Same function and order of texts as in ClsDaruma, but with "D$" and "UN" where that
        // driver sends "$" and an empty text.
        return f(t(Aliquota), t(Qtde), t(PV), t("D$"), t(Desc), t(Codigo), t("UN"), t(Descricao));
    });
}

void ClsDarumaFS700::desconto() {}

void ClsDarumaFS700::Totaliza(QString&, QString&, QString& ValRec)
{
    // Fecha_Cupom passes ValRec on unchanged, so the amount has to get its printed form here.
    ValRec = br::formata00(fiscal::numero(ValRec));
}

void ClsDarumaFS700::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc,
                                 QString& Vendedor, QString&, QString& mens1, QString& mens2, QString& mens3,
                                 QString& vCod, QString& TipRec, QString& ValRec)
{
    SequenciaFiscal ocupada;
    // Built before the first call, so the caller gets Mensagem even when a missing function ends
    // the sequence early.
    Mensagem = daruma::textoFechamento(Vendedor, mens1, mens2, mens3, vCod);
    // A fiscal coupon takes its own payment call and is then closed with the closing text;
    // the non-fiscal receipt's payment would leave the coupon open in the printer.
    if (!chama<Fn2>(framework_, "iCFTotalizarCupom_ECF_Daruma", RetornoDaruma,
                    [&](Fn2 f, Textos8& t) { return f(t("D$"), t(TotDesc)); }))
        return;
    // chama gives false when the function is not found, and that is what stops the sequence; the
    // printer's own answer stays in RetornoDaruma.
    if (!chama<Fn2>(framework_, "iCFEfetuarPagamento_ECF_Daruma", RetornoDaruma,
                    [&](Fn2 f, Textos8& t) { return f(t(TipRec), t(ValRec)); }))
        return;
    chama<Fn2>(framework_, "iCFEncerrar_ECF_Daruma", RetornoDaruma,
               [&](Fn2 f, Textos8& t) { return f(t("0"), t(Mensagem)); });
}

void ClsDarumaFS700::IniciaPorta(QString&) {}
void ClsDarumaFS700::FechaPorta() {}
void ClsDarumaFS700::Leitura_Par_ECF() {}
void ClsDarumaFS700::FecharCupomPendente() {}
void ClsDarumaFS700::Programar_Aliquota() {}
void ClsDarumaFS700::LerMemoriaFiscal() {}

// Only for library functions without arguments: the name is called as Fn0, and nothing checks the
// signature.
void ClsDarumaFS700::semArgumentos(const char* funcao)
{
    SequenciaFiscal ocupada;
    chama<Fn0>(framework_, funcao, RetornoDaruma, [](Fn0 f, Textos8&) { return f(); });
}

void ClsDarumaFS700::Leitura_x() { semArgumentos("iLeituraX_ECF_Daruma"); }
void ClsDarumaFS700::Abrir_Gaveta() { semArgumentos("eAbrirGaveta_ECF_Daruma"); }

void ClsDarumaFS700::CancelarCupomFiscal()
{
    semArgumentos("iCFCancelar_ECF_Daruma");
}

void ClsDarumaFS700::Reducao_Z()
{
    SequenciaFiscal ocupada;
    // Asked before the library is used, so a refusal leaves RetornoDaruma untouched.
    if (!fiscal::confirmaReducaoZ()) return;
    // Both texts go empty here, while ClsDaruma sends a single space in each.
    chama<Fn2>(framework_, "iReducaoZ_ECF_Daruma", RetornoDaruma, [](Fn2 f, Textos8& t) { return f(t(""), t("")); });
}
