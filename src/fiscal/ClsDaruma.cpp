#include "ClsDaruma.h"

#include "FrmDarumaAliquota.h"
#include "FrmDarumaMemoriaFiscal.h"
#include "TextosDaruma.h"

#include "data/Globais.h"
#include "platform/CodePage.h"
#include "platform/Currency.h"
#include "platform/Modal.h"
#include "platform/TextoBR.h"

namespace daruma {

int16_t RetornoDaruma32 = 0;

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

char* Textos8::operator()(QString& variavel)
{
    itens_.push_back({&variavel, fiscal::buffer8(variavel)});
    return itens_.back().dados.data();
}

char* Textos8::operator()(const char* constante)
{
    itens_.push_back({nullptr, fiscal::buffer8(QString::fromUtf8(constante))});
    return itens_.back().dados.data();
}

void Textos8::devolve()
{
    for (auto& i : itens_)
        if (i.origem) *i.origem = fiscal::de8(i.dados);
}

namespace {
Currency valor(const QString& s)
{
    bool ok = false;
    const Currency c = Currency::fromText(s.trimmed(), &ok);
    return ok ? c : Currency();
}
}

bool preparaItem(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                 QString& Desc, QString& ValTot)
{
    if (g::TotalDesconto.isEmpty()) g::TotalDesconto = "0";
    const bool abaixoDeZero = valor(ValTot).arredondado(2) < Currency();
    fiscal::acumulaDesconto(PV, Qtde, Desc, ValTot);
    // A line below zero is a discount: it is already in TotalDesconto, which the closing sends.
    if (abaixoDeZero) return false;
    Descricao = br::padDireita(Descricao, 19);
    Aliquota = fiscal::aliquota(Aliquota, "II");
    Codigo = fiscal::codigo13(Codigo);
    Qtde = br::formata000(fiscal::numero(Qtde));
    PV = br::formata00(valor(PV));
    // The line's own discount is in TotalDesconto too: sending both would count it twice.
    Desc = br::formata00(Currency());
    return true;
}

QString textoFechamento(const QString& Vendedor, const QString& mens1, const QString& mens2,
                        const QString& mens3, const QString& vCod)
{
    return fiscal::textoFechamento({Vendedor, ".", mens1, mens2, mens3, ".", "Cupom de Venda.: " + vCod});
}

} // namespace daruma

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

void ClsDaruma::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&, float&,
                           QString&, QString&, QString&, QString&)
{
}

void ClsDaruma::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                           QString& Desc, QString& ValTot)
{
    SequenciaFiscal ocupada;
    if (!daruma::preparaItem(Codigo, Descricao, PV, Aliquota, Qtde, Desc, ValTot)) return;
    // One library per item: the framework's, whose answer the user sees.
    auto vende = framework_.funcao<FnVendeFw>("iCFVender_ECF_Daruma");
    if (!vende) {
        daruma::RetornoDaruma = 0;
        return;
    }
    QString unidade;
    Textos8 t;
    daruma::RetornoDaruma = vende(t(Aliquota), t(Qtde), t(PV), t("$"), t(Desc), t(Codigo), t(unidade), t(Descricao));
    t.devolve();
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
    Mensagem = daruma::textoFechamento(Vendedor, mens1, mens2, mens3, vCod);
    auto fecha = classica_.funcao<FnFecha>("Daruma_FI_FechaCupom");
    if (!fecha) {
        RetornoDaruma32 = 0;
        return;
    }
    Textos8 t;
    RetornoDaruma32 = fecha(t(TipRec), t("D"), t("$"), t(TotDesc), t(ValRec), t(Mensagem));
    t.devolve();
}

void ClsDaruma::IniciaPorta(QString&) {}
void ClsDaruma::FechaPorta() {}

void ClsDaruma::semArgumentos(const char* funcao)
{
    SequenciaFiscal ocupada;
    auto f = classica_.funcao<Fn0>(funcao);
    RetornoDaruma32 = f ? f() : 0;
}

void ClsDaruma::Leitura_x() { semArgumentos("Daruma_FI_LeituraX"); }
void ClsDaruma::Leitura_Par_ECF() { semArgumentos("Daruma_FI_ImprimeConfiguracoesImpressora"); }
void ClsDaruma::CancelarCupomFiscal() { semArgumentos("Daruma_FI_CancelaCupom"); }
void ClsDaruma::Abrir_Gaveta() { semArgumentos("Daruma_FI_AcionaGaveta"); }

void ClsDaruma::FecharCupomPendente()
{
    SequenciaFiscal ocupada;
    auto fecha = classica_.funcao<Fn2>("Daruma_FI_FechaCupomResumido");
    if (!fecha) {
        RetornoDaruma32 = 0;
        return;
    }
    Textos8 t;
    RetornoDaruma32 = fecha(t("01-Dinheiro"), t("Obrigado!!"));
}

void ClsDaruma::Reducao_Z()
{
    SequenciaFiscal ocupada;
    if (!fiscal::confirmaReducaoZ()) return;
    auto reducao = classica_.funcao<Fn2>("Daruma_FI_ReducaoZ");
    if (!reducao) {
        RetornoDaruma32 = 0;
        return;
    }
    Textos8 t;
    RetornoDaruma32 = reducao(t(" "), t(" "));
}

void ClsDaruma::Programar_Aliquota()
{
    SequenciaFiscal ocupada;
    FrmDarumaAliquota janela(classica_);
    modal::mostra(&janela);
}

void ClsDaruma::LerMemoriaFiscal()
{
    SequenciaFiscal ocupada;
    FrmDarumaMemoriaFiscal janela(classica_);
    modal::mostra(&janela);
}
