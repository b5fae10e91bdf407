#include "ClsElginFit1E.h"

#include "RetornoBematech.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"

#include <cmath>

namespace {
using Fn0 = int16_t (*)();
using Fn2 = int16_t (*)(char*, char*);
using FnVende = int16_t (*)(char*, char*, char*, char*, char*, int16_t, char*, char*, char*);
using FnFecha = int16_t (*)(char*, char*, char*, char*, char*, char*);
}

ClsElginFit1E::ClsElginFit1E() : elgin_("Elgin.dll"), bema_("BemaFi32.dll") {}

void ClsElginFit1E::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&,
                               float& CodigoCli, QString&, QString&, QString&, QString&)
{
    // VB's CLng: to the nearest whole number, halves to even.
    const double c = std::nearbyint(double(CodigoCli));
    cliente_ = (c >= -2147483648.0 && c <= 2147483647.0) ? int32_t(c) : 0;
}

void ClsElginFit1E::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                               QString& Desc, QString& ValTot)
{
    // A line below zero reaches the printer only through the coupon's discount total.
    if (fiscal::acumulaDesconto(PV, Qtde, Desc, ValTot)) return;
    Descricao = br::padDireita(Descricao, 40);
    Aliquota = fiscal::aliquota(Aliquota, "-3");
    Codigo = fiscal::codigo13(Codigo);
    Qtde = br::formata000(fiscal::numero(Qtde));
    PV = br::formata00(fiscal::numero(PV));
    Desc = br::formata00(0.0);

    SequenciaFiscal ocupada;
    auto f = elgin_.funcao<FnVende>("Elgin_VendeItem");
    if (!f) return;
    QByteArray cod = fiscal::buffer8(Codigo), des = fiscal::buffer8(Descricao), ali = fiscal::buffer8(Aliquota),
               tipo = fiscal::buffer8("F"), qtd = fiscal::buffer8(Qtde), pv = fiscal::buffer8(PV),
               tipoDesc = fiscal::buffer8("$"), desc = fiscal::buffer8(Desc);
    f(cod.data(), des.data(), ali.data(), tipo.data(), qtd.data(), 2, pv.data(), tipoDesc.data(), desc.data());
    Codigo = fiscal::de8(cod);
    Descricao = fiscal::de8(des);
    Aliquota = fiscal::de8(ali);
    Qtde = fiscal::de8(qtd);
    PV = fiscal::de8(pv);
    Desc = fiscal::de8(desc);
}

void ClsElginFit1E::desconto() {}

void ClsElginFit1E::Totaliza(QString&, QString&, QString& ValRec)
{
    ValRec = br::formata00(fiscal::numero(ValRec));
}

void ClsElginFit1E::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc, QString& Vendedor,
                                QString&, QString& mens1, QString& mens2, QString& mens3, QString& vCod,
                                QString& TipRec, QString& ValRec)
{
    g::ClienteVenda = cliente_;
    Mensagem = fiscal::textoFechamento({Vendedor, ".     ", mens1, mens2, mens3, ".  ", "Cupom de Venda.: " + vCod});

    if (TipRec == " ") TipRec = "Dinheiro";
    else if (TipRec == "Dinheiro") TipRec = "01";
    else if (TipRec == "Cartão") TipRec = "02";
    else if (TipRec == "Cheque a Vista") TipRec = "03";
    else if (TipRec == "Promissoria") TipRec = "04";

    {
        SequenciaFiscal ocupada;
        if (auto f = elgin_.funcao<FnFecha>("Elgin_FechaCupom")) {
            QByteArray tip = fiscal::buffer8(TipRec), d = fiscal::buffer8("D"), cifrao = fiscal::buffer8("$"),
                       tot = fiscal::buffer8(TotDesc), val = fiscal::buffer8(ValRec), men = fiscal::buffer8(Mensagem);
            f(tip.data(), d.data(), cifrao.data(), tot.data(), val.data(), men.data());
            TipRec = fiscal::de8(tip);
            ValRec = fiscal::de8(val);
            Mensagem = fiscal::de8(men);
        }
    }
    TotDesc = "0";
}

void ClsElginFit1E::IniciaPorta(QString&) {}
void ClsElginFit1E::FechaPorta() {}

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
        QByteArray data = fiscal::buffer8(QString()), hora = fiscal::buffer8(QString());
        f(data.data(), hora.data());
    }
}

void ClsElginFit1E::Abrir_Gaveta()
{
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn0>("Bematech_FI_AcionaGaveta");
    if (!f) {
        fiscal::RetornoBematech = 0;
        return;
    }
    fiscal::RetornoBematech = f();
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), "Acionamento da Gaveta");
}

void ClsElginFit1E::Programar_Aliquota() { mensagemAplicativo(); }
void ClsElginFit1E::LerMemoriaFiscal() { mensagemAplicativo(); }
