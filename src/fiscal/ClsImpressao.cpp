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
using FnVende = int16_t (*)(char*, char*, char*, char*, char*, int16_t, char*, char*, char*);
using FnFecha = int16_t (*)(char*, char*, char*, char*, char*, char*);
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
    // The coupon's discount total goes with Fecha_Cupom: a line below zero, or a line's own
    // discount, sent here as well would be taken off twice.
    if (fiscal::acumulaDesconto(PV, Qtde, Desc, ValTot)) return;
    Descricao = br::padDireita(Descricao, 20);
    Aliquota = fiscal::aliquota(Aliquota, "FF");
    Codigo = fiscal::codigo13(Codigo);
    Qtde = br::formata000(fiscal::numero(Qtde));
    PV = br::formata00(fiscal::numero(PV));
    Desc = br::formata00(0.0);

    SequenciaFiscal ocupada;
    auto f = bema_.funcao<FnVende>("Bematech_FI_VendeItem");
    if (!f) {
        RetornoBematech = 0;
        return;
    }
    QByteArray cod = fiscal::buffer8(Codigo), des = fiscal::buffer8(Descricao), ali = fiscal::buffer8(Aliquota),
               tipo = fiscal::buffer8("F"), qtd = fiscal::buffer8(Qtde), pv = fiscal::buffer8(PV),
               tipoDesc = fiscal::buffer8("$"), desc = fiscal::buffer8(Desc);
    RetornoBematech = f(cod.data(), des.data(), ali.data(), tipo.data(), qtd.data(), 2, pv.data(), tipoDesc.data(),
                        desc.data());
    Codigo = fiscal::de8(cod);
    Descricao = fiscal::de8(des);
    Aliquota = fiscal::de8(ali);
    Qtde = fiscal::de8(qtd);
    PV = fiscal::de8(pv);
    Desc = fiscal::de8(desc);
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), tituloCupom);
}

void ClsImpressao::desconto() {}

void ClsImpressao::Totaliza(QString&, QString&, QString& ValRec)
{
    ValRec = br::formata00(fiscal::numero(ValRec));
}

void ClsImpressao::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc, QString& Vendedor,
                               QString&, QString& mens1, QString& mens2, QString& mens3, QString& vCod,
                               QString& TipRec, QString& ValRec)
{
    Mensagem = fiscal::textoFechamento({Vendedor, QString(), mens1, mens2, mens3, QString(), "Cupom de Venda.: " + vCod});

    SequenciaFiscal ocupada;
    auto f = bema_.funcao<FnFecha>("Bematech_FI_FechaCupom");
    if (!f) {
        RetornoBematech = 0;
        return;
    }
    QByteArray tip = fiscal::buffer8(TipRec), d = fiscal::buffer8("D"), cifrao = fiscal::buffer8("$"),
               tot = fiscal::buffer8(TotDesc), val = fiscal::buffer8(ValRec), men = fiscal::buffer8(Mensagem);
    RetornoBematech = f(tip.data(), d.data(), cifrao.data(), tot.data(), val.data(), men.data());
    TipRec = fiscal::de8(tip);
    TotDesc = fiscal::de8(tot);
    ValRec = fiscal::de8(val);
    Mensagem = fiscal::de8(men);
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), tituloCupom);
}

void ClsImpressao::IniciaPorta(QString&) {}
void ClsImpressao::FechaPorta() {}

void ClsImpressao::simples(const char* funcao, const QString& titulo)
{
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn0>(funcao);
    if (!f) {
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
    QByteArray aliquotas(79, ' ');
    RetornoBematech = f(aliquotas.data());
    fiscal::MostraRetornoBematech(bema_, "Alíquotas Cadastradas: ", fiscal::de8(aliquotas), "Informações da Impressora");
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
    QByteArray forma = fiscal::buffer8("Dinheiro"), ponto = fiscal::buffer8(".");
    RetornoBematech = f(forma.data(), ponto.data());
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), tituloCupom);
}

void ClsImpressao::Reducao_Z()
{
    if (!fiscal::confirmaReducaoZ()) return;
    SequenciaFiscal ocupada;
    auto f = bema_.funcao<Fn2>("Bematech_FI_ReducaoZ");
    if (!f) {
        RetornoBematech = 0;
        return;
    }
    QByteArray data = fiscal::buffer8(QString()), hora = fiscal::buffer8(QString());
    RetornoBematech = f(data.data(), hora.data());
    fiscal::MostraRetornoBematech(bema_, QString(), QString(), "Redução Z");
}

void ClsImpressao::Abrir_Gaveta() { simples("Bematech_FI_AcionaGaveta", "Acionamento da Gaveta"); }

void ClsImpressao::Programar_Aliquota() {}
void ClsImpressao::LerMemoriaFiscal() {}
