/*
 * Carries out the sale and day operations through BemaFi32.dll and keeps the last result in the
 * shared RetornoBematech. Each operation looks its function up, stores 0 if it is missing, and
 * otherwise stores the result before showing it. Opening a coupon does nothing here, so the first
 * call of a sale is the one for its first line. Discounts gather in g::TotalDesconto while lines
 * are sold and reach the printer as the TotDesc given to Fecha_Cupom.
 */
#include "ClsImpressao.h"

#include "RetornoBematech.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"

#include <cstdint>

using fiscal::RetornoBematech;

namespace {
const QString tituloCupom = QStringLiteral("Emissão de Cupom Fiscal");
using Fn0 = int16_t (*)();
using Fn2 = int16_t (*)(char*, char*);
using Fn1 = int16_t (*)(char*);
}

ClsImpressao::ClsImpressao() : bema_("BemaFi32.dll") {}

void ClsImpressao::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&, float&,
                              QString&, QString&, QString&, QString&)
{
}

void ClsImpressao::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                              QString& Desc, QString& ValTot)
{
    // Every line is sent, one below zero too, with no discount of its own: that discount is in
    // the coupon's discount total, which goes with Fecha_Cupom.
    fiscal::preparaLinha(Codigo, Descricao, PV, Aliquota, Qtde, Desc, ValTot, 20, "FF", true);
    // The result of preparaLinha is not tested: with true as its last argument it returns true for
    // every line. A line below zero keeps its description and rate as they came.
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<fiscal::FnVendeItem>("Bematech_FI_VendeItem");
    RetornoBematech = f ? fiscal::vendeItem(f, Codigo, Descricao, Aliquota, Qtde, PV, Desc) : 0;
    if (f) fiscal::MostraRetornoBematech(bema_, QString(), QString(), tituloCupom);
}

void ClsImpressao::desconto() {}

void ClsImpressao::Totaliza(QString&, QString&, QString& ValRec)
{
    // Text that is not a number becomes a zero amount, and the caller's variable takes the
    // formatted value.
    ValRec = br::formata00(fiscal::numero(ValRec));
}

void ClsImpressao::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc, QString& Vendedor,
                               QString&, QString& mens1, QString& mens2, QString& mens3, QString& vCod,
                               QString& TipRec, QString& ValRec)
{
    // The empty strings are padded like the others, so they become full blank lines and keep the
    // following ones in place.
    Mensagem = fiscal::textoFechamento({Vendedor, QString(), mens1, mens2, mens3, QString(), "Cupom de Venda.: " + vCod});

    SequenciaFiscal ocupada;
    auto f = bema_.funcao<fiscal::FnFechaCupom>("Bematech_FI_FechaCupom");
    // TipRec goes as the caller wrote it, with no payment code put in its place. The four texts
    // come back as the library left them.
    RetornoBematech = f ? fiscal::fechaCupom(f, TipRec, TotDesc, ValRec, Mensagem) : 0;
    if (f) fiscal::MostraRetornoBematech(bema_, QString(), QString(), tituloCupom);
}

void ClsImpressao::IniciaPorta(QString&) {}
void ClsImpressao::FechaPorta() {}

void ClsImpressao::simples(const char* funcao, const QString& titulo)
{
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn0>(funcao);
    if (!f) {
        // A missing function shows no result; BibliotecaFiscal has its own message for that.
        RetornoBematech = 0;
        return;
    }
    RetornoBematech = f();
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), titulo);
}

void ClsImpressao::Leitura_x() { simples("Bematech_FI_LeituraX", "Leitura X"); }

void ClsImpressao::Leitura_Par_ECF()
{
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn1>("Bematech_FI_RetornoAliquotas");
    if (!f) {
        RetornoBematech = 0;
        return;
    }
    // The 79 blanks are the room the library writes its answer into; a shorter string would give
    // it a smaller buffer.
    QString aliquotas(79, u' ');
    fiscal::Textos8 t;
    RetornoBematech = f(t(aliquotas));
    // The library wrote into t's buffer, not into aliquotas. Without this step the display would
    // show the 79 blanks.
    t.devolve();
    fiscal::MostraRetornoBematech(bema_, "Alíquotas Cadastradas: ", aliquotas, "Informações da Impressora");
}

void ClsImpressao::CancelarCupomFiscal() { simples("Bematech_FI_CancelaCupom", tituloCupom); }

void ClsImpressao::FecharCupomPendente()
{
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn2>("Bematech_FIR_FechaCupomResumidoRestaurante");
    if (!f) {
        RetornoBematech = 0;
        return;
    }
    fiscal::Textos8 t;
    RetornoBematech = f(t("Dinheiro"), t("."));
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), tituloCupom);
}

void ClsImpressao::Reducao_Z()
{
    // Asked before anything else, so a refusal leaves RetornoBematech as it was.
    if (!fiscal::confirmaReducaoZ()) return;
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn2>("Bematech_FI_ReducaoZ");
    if (!f) {
        RetornoBematech = 0;
        return;
    }
    fiscal::Textos8 t;
    RetornoBematech = f(t(""), t(""));
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), "Redução Z");
}

void ClsImpressao::Abrir_Gaveta() { simples("Bematech_FI_AcionaGaveta", "Acionamento da Gaveta"); }

void ClsImpressao::Programar_Aliquota() {}
void ClsImpressao::LerMemoriaFiscal() {}
