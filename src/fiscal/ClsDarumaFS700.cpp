#include "ClsDarumaFS700.h"

#include "ClsDaruma.h"
#include "TextosDaruma.h"

#include "platform/TextoBR.h"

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
    if (!daruma::preparaItem(Codigo, Descricao, PV, Aliquota, Qtde, Desc, ValTot)) return;
    auto vende = framework_.funcao<FnVende>("iCFVender_ECF_Daruma");
    if (!vende) {
        RetornoDaruma = 0;
        return;
    }
    Textos8 t;
    RetornoDaruma = vende(t(Aliquota), t(Qtde), t(PV), t("D$"), t(Desc), t(Codigo), t("UN"), t(Descricao));
    t.devolve();
}

void ClsDarumaFS700::desconto() {}

void ClsDarumaFS700::Totaliza(QString&, QString&, QString& ValRec)
{
    ValRec = br::formata00(fiscal::numero(ValRec));
}

void ClsDarumaFS700::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc,
                                 QString& Vendedor, QString&, QString& mens1, QString& mens2, QString& mens3,
                                 QString& vCod, QString& TipRec, QString& ValRec)
{
    SequenciaFiscal ocupada;
    Mensagem = daruma::textoFechamento(Vendedor, mens1, mens2, mens3, vCod);
    auto totaliza = framework_.funcao<Fn2>("iCFTotalizarCupom_ECF_Daruma");
    if (!totaliza) {
        RetornoDaruma = 0;
        return;
    }
    {
        Textos8 t;
        RetornoDaruma = totaliza(t("D$"), t(TotDesc));
        t.devolve();
    }
    // A fiscal coupon takes its own payment call and is then closed with the closing text;
    // the non-fiscal receipt's payment would leave the coupon open in the printer.
    auto paga = framework_.funcao<Fn2>("iCFEfetuarPagamento_ECF_Daruma");
    if (!paga) {
        RetornoDaruma = 0;
        return;
    }
    {
        Textos8 t;
        RetornoDaruma = paga(t(TipRec), t(ValRec));
        t.devolve();
    }
    auto encerra = framework_.funcao<Fn2>("iCFEncerrar_ECF_Daruma");
    if (!encerra) {
        RetornoDaruma = 0;
        return;
    }
    Textos8 t;
    RetornoDaruma = encerra(t("0"), t(Mensagem));
    t.devolve();
}

void ClsDarumaFS700::IniciaPorta(QString&) {}
void ClsDarumaFS700::FechaPorta() {}
void ClsDarumaFS700::Leitura_Par_ECF() {}
void ClsDarumaFS700::FecharCupomPendente() {}
void ClsDarumaFS700::Programar_Aliquota() {}
void ClsDarumaFS700::LerMemoriaFiscal() {}

void ClsDarumaFS700::semArgumentos(const char* funcao)
{
    SequenciaFiscal ocupada;
    auto f = framework_.funcao<Fn0>(funcao);
    RetornoDaruma = f ? f() : 0;
}

void ClsDarumaFS700::Leitura_x() { semArgumentos("iLeituraX_ECF_Daruma"); }
void ClsDarumaFS700::CancelarCupomFiscal() { semArgumentos("iCFCancelar_ECF_Daruma"); }
void ClsDarumaFS700::Abrir_Gaveta() { semArgumentos("eAbrirGaveta_ECF_Daruma"); }

void ClsDarumaFS700::Reducao_Z()
{
    SequenciaFiscal ocupada;
    if (!fiscal::confirmaReducaoZ()) return;
    auto reducao = framework_.funcao<Fn2>("iReducaoZ_ECF_Daruma");
    if (!reducao) {
        RetornoDaruma = 0;
        return;
    }
    Textos8 t;
    RetornoDaruma = reducao(t(""), t(""));
}
