/*
 * Turns the sale operations into calls to functions looked up by name in Elgin.dll. Opening a
 * coupon sends nothing: it only keeps the client number, which Fecha_Cupom publishes in
 * g::ClienteVenda. Each line goes through fiscal::preparaLinha and then fiscal::vendeItem, and
 * closing builds the message and codes the payment kind. Results from Elgin.dll are dropped; only
 * the drawer, which uses the second library, stores and shows one.
 */
#include "ClsElginFit1E.h"

#include "RetornoBematech.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"

#include <cmath>

namespace {
using Fn0 = int16_t (*)();
using Fn2 = int16_t (*)(char*, char*);
}

ClsElginFit1E::ClsElginFit1E() : elgin_("Elgin.dll"), bema_("BemaFi32.dll") {}

void ClsElginFit1E::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&,
                               float& CodigoCli, QString&, QString&, QString&, QString&)
{
    // VB's CLng: to the nearest whole number, halves to even.
    const double c = std::nearbyint(double(CodigoCli));
    // The range is tested before the cast because converting a double that does not fit an int32_t
    // is undefined. NaN fails both comparisons, so it also gives 0. In the default rounding mode
    // 2.5 is kept as 2 and 3.5 as 4.
    cliente_ = (c >= -2147483648.0 && c <= 2147483647.0) ? int32_t(c) : 0;
}

void ClsElginFit1E::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                               QString& Desc, QString& ValTot)
{
    // A line below zero is not sent: it only adds to TotalDesconto.
    if (!fiscal::preparaLinha(Codigo, Descricao, PV, Aliquota, Qtde, Desc, ValTot, 40, "-3", false)) return;
    SequenciaFiscal ocupada;
    if (auto f = elgin_.funcao<fiscal::FnVendeItem>("Elgin_VendeItem"))
        fiscal::vendeItem(f, Codigo, Descricao, Aliquota, Qtde, PV, Desc);
}

void ClsElginFit1E::desconto() {}

void ClsElginFit1E::Totaliza(QString&, QString&, QString& ValRec)
{
    // Rewrites the caller's text in place; an amount that is not a number counts as 0.
    ValRec = br::formata00(fiscal::numero(ValRec));
}

void ClsElginFit1E::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc, QString& Vendedor,
                                QString&, QString& mens1, QString& mens2, QString& mens3, QString& vCod,
                                QString& TipRec, QString& ValRec)
{
    g::ClienteVenda = cliente_;
    Mensagem = fiscal::textoFechamento({Vendedor, ".     ", mens1, mens2, mens3, ".  ", "Cupom de Venda.: " + vCod});

    // One chain, so a value just replaced is not tested again. A kind missing from the list goes
    // to the printer unchanged.
    if (TipRec == " ") TipRec = "Dinheiro";
    else if (TipRec == "Dinheiro") TipRec = "01";
    else if (TipRec == "Cartão") TipRec = "02";
    else if (TipRec == "Cheque a Vista") TipRec = "03";
    else if (TipRec == "Promissoria") TipRec = "04";

    {
        SequenciaFiscal ocupada;
        if (auto f = elgin_.funcao<fiscal::FnFechaCupom>("Elgin_FechaCupom"))
            fiscal::fechaCupom(f, TipRec, TotDesc, ValRec, Mensagem);
    }
    // Has to follow fechaCupom, which copies the library's buffers back into its arguments and
    // would overwrite this zero.
    TotDesc = "0";
}

void ClsElginFit1E::IniciaPorta(QString&) {}
void ClsElginFit1E::FechaPorta() {}

// Fits only functions that take no arguments, since the address is called as Fn0 whatever its
// name.
void ClsElginFit1E::simples(const char* funcao)
{
    SequenciaFiscal ocupada;
    if (auto f = elgin_.funcao<Fn0>(funcao)) f();
}

void ClsElginFit1E::mensagemAplicativo()
{
    msg::MsgBox("Use o aplicativo que veio junto com a impressora para esse relatório", msg::OKOnly | msg::Exclamation,
                "Talvo-Plus.: Função Leitura de Paramento ECF");
}

void ClsElginFit1E::Leitura_x() { simples("Elgin_LeituraX"); }
void ClsElginFit1E::Leitura_Par_ECF() { mensagemAplicativo(); }
void ClsElginFit1E::CancelarCupomFiscal() { simples("Elgin_CancelaCupom"); }
// A coupon left open is cancelled, not closed.
void ClsElginFit1E::FecharCupomPendente() { simples("Elgin_CancelaCupom"); }

void ClsElginFit1E::Reducao_Z()
{
    if (!fiscal::confirmaReducaoZ()) return;
    SequenciaFiscal ocupada;
    if (auto f = elgin_.funcao<Fn2>("Elgin_ReducaoZ")) {
        fiscal::Textos8 t;
        // The library gets writable buffers owned by t, not the literals. There is no devolve()
        // because no variable waits for a result.
        f(t(""), t(""));
    }
}

void ClsElginFit1E::Abrir_Gaveta()
{
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn0>("Bematech_FI_AcionaGaveta");
    if (!f) {
        // Clears the result of an earlier call, so that a missing function does not leave it
        // standing.
        fiscal::RetornoBematech = 0;
        return;
    }
    fiscal::RetornoBematech = f();
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), "Acionamento da Gaveta");
}

void ClsElginFit1E::Programar_Aliquota() { mensagemAplicativo(); }
void ClsElginFit1E::LerMemoriaFiscal() { mensagemAplicativo(); }
