/*
 * Turns the coupon and day operations into calls on two vendor libraries, each made through
 * daruma::chama with texts lent for the length of the call. Vende_Item uses framework_ and shows
 * the answer; the other printer calls made here use classica_ and leave theirs in RetornoDaruma32.
 * Values travel in the caller's own strings: Totaliza rewrites ValRec, and Fecha_Cupom sends it
 * just as it receives it. Operations that reach a library or open a window hold a SequenciaFiscal
 * until they return.
 */
#include "ClsDaruma.h"

#include "FrmDarumaAliquota.h"
#include "FrmDarumaMemoriaFiscal.h"
#include "TextosDaruma.h"

#include "platform/Currency.h"
#include "platform/Modal.h"
#include "platform/TextoBR.h"

namespace daruma {

int16_t RetornoDaruma32 = 0;

// Gives a reference so that the name can be replaced, but only drivers created afterwards see the
// change: classica_ takes the name at construction.
QString& nomeClassica()
{
    static QString n = "Daruma32.dll";
    return n;
}

QString& nomeFramework()
{
    static QString n = "DarumaFramework.dll";
    return n;
}

void preparaItem(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                 QString& Desc, QString& ValTot)
{
    fiscal::preparaLinha(Codigo, Descricao, PV, Aliquota, Qtde, Desc, ValTot, 19, "II", true);
}

QString textoFechamento(const QString& Vendedor, const QString& mens1, const QString& mens2,
                        const QString& mens3, const QString& vCod)
{
    // The list order is the printed order, with the dots as second and sixth lines and the sale
    // number last.
    return fiscal::textoFechamento({Vendedor, ".", mens1, mens2, mens3, ".", "Cupom de Venda.: " + vCod});
}

} // namespace daruma

using daruma::chama;
using daruma::RetornoDaruma32;
using daruma::Textos8;

namespace {
using Fn0 = short (*)();
using FnVendeFw = short (*)(char*, char*, char*, char*, char*, char*, char*, char*);
using FnFecha = short (*)(char*, char*, char*, char*, char*, char*);
using Fn2 = short (*)(char*, char*);
}

ClsDaruma::ClsDaruma() = default;
ClsDaruma::~ClsDaruma() = default;

// Nothing is sent to open a coupon, and the arguments stay as they came.
void ClsDaruma::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&, float&,
                           QString&, QString&, QString&, QString&)
{
}

void ClsDaruma::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                           QString& Desc, QString& ValTot)
{
    SequenciaFiscal ocupada;
    // Must come before the call: it rewrites the strings in place, and the lambda below reads them
    // by reference.
    daruma::preparaItem(Codigo, Descricao, PV, Aliquota, Qtde, Desc, ValTot);
    // One library per item, so the printer counts it once: the framework's, whose answer the
    // user sees. A missing library shows no answer: the user has been told of it.
    if (chama<FnVendeFw>(framework_, "iCFVender_ECF_Daruma", daruma::RetornoDaruma, [&](FnVendeFw f, Textos8& t) {
            // The order of the eight texts belongs to the library function. C++ may evaluate the
            // t() calls in any order, so each needs a buffer that stays valid until f returns.
            return f(t(Aliquota), t(Qtde), t(PV), t("$"), t(Desc), t(Codigo), t(""), t(Descricao));
        }))
        daruma::MostraRetornoDaruma(framework_);
}

void ClsDaruma::desconto() {}

void ClsDaruma::Totaliza(QString&, QString&, QString& ValRec)
{
    ValRec = br::formata00(fiscal::numero(ValRec));
}

void ClsDaruma::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc, QString& Vendedor,
                            QString&, QString& mens1, QString& mens2, QString& mens3, QString& vCod,
                            QString& TipRec, QString& ValRec)
{
    SequenciaFiscal ocupada;
    // Mensagem is also a result: the caller gets the closing text back, even when the library is
    // missing.
    Mensagem = daruma::textoFechamento(Vendedor, mens1, mens2, mens3, vCod);
    chama<FnFecha>(classica_, "Daruma_FI_FechaCupom", RetornoDaruma32, [&](FnFecha f, Textos8& t) {
        // TotDesc carries the discount of the whole coupon, since the items went out with a
        // discount of zero.
        return f(t(TipRec), t("D"), t("$"), t(TotDesc), t(ValRec), t(Mensagem));
    });
}

void ClsDaruma::IniciaPorta(QString&) {}
void ClsDaruma::FechaPorta() {}

// The function named must take no arguments: it is looked up by name and called as Fn0, so a
// different signature would not be noticed.
void ClsDaruma::semArgumentos(const char* funcao)
{
    SequenciaFiscal ocupada;
    chama<Fn0>(classica_, funcao, RetornoDaruma32, [](Fn0 f, Textos8&) { return f(); });
}

void ClsDaruma::Leitura_x() { semArgumentos("Daruma_FI_LeituraX"); }
void ClsDaruma::Leitura_Par_ECF() { semArgumentos("Daruma_FI_ImprimeConfiguracoesImpressora"); }
void ClsDaruma::Abrir_Gaveta() { semArgumentos("Daruma_FI_AcionaGaveta"); }

void ClsDaruma::CancelarCupomFiscal()
{
    semArgumentos("Daruma_FI_CancelaCupom");
}

void ClsDaruma::FecharCupomPendente()
{
    SequenciaFiscal ocupada;
    // Closes with a fixed payment form and message, as no sale data reaches this method.
    chama<Fn2>(classica_, "Daruma_FI_FechaCupomResumido", RetornoDaruma32,
               [](Fn2 f, Textos8& t) { return f(t("01-Dinheiro"), t("Obrigado!!")); });
}

void ClsDaruma::Reducao_Z()
{
    SequenciaFiscal ocupada;
    // A refusal returns before the library is touched, so RetornoDaruma32 keeps the previous
    // answer.
    if (!fiscal::confirmaReducaoZ()) return;
    chama<Fn2>(classica_, "Daruma_FI_ReducaoZ", RetornoDaruma32, [](Fn2 f, Textos8& t) { return f(t(" "), t(" ")); });
}

void ClsDaruma::Programar_Aliquota()
{
    SequenciaFiscal ocupada;
    // The window is given this driver's own library, and lives only until the method returns.
    FrmDarumaAliquota janela(classica_);
    modal::mostra(&janela);
}

void ClsDaruma::LerMemoriaFiscal()
{
    SequenciaFiscal ocupada;
    FrmDarumaMemoriaFiscal janela(classica_);
    modal::mostra(&janela);
}
