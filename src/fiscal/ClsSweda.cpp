#include "ClsSweda.h"

#include "data/Globais.h"
#include "platform/Currency.h"
#include "platform/Mensagens.h"

#include <cstdint>

namespace {
using FnOpen = int32_t (*)(int32_t, int32_t, int32_t, int32_t);
using FnWrite = int32_t (*)(char*);
using FnRead = int32_t (*)(char*, int32_t);
using FnClose = int32_t (*)();

constexpr int EsperaVenda = 2; // seconds the printer needs between sale commands
} // namespace

void ClsSwedaComum::envia(const QString& comando)
{
    SequenciaFiscal ocupada;
    QByteArray resposta = fiscal::buffer8(QString(512, u' '));
    auto abre = lib_.funcao<FnOpen>("ECFOpen");
    if (!abre) return; // already told; the command is lost like any the printer refuses
    const int32_t canal = abre(1, 2, 1, 1);
    QByteArray texto = fiscal::buffer8(comando);
    if (auto escreve = lib_.funcao<FnWrite>("ECFWrite")) escreve(texto.data());
    if (auto le = lib_.funcao<FnRead>("ECFRead")) le(resposta.data(), 512);
    // Only a channel that was opened is closed.
    if (canal == 0)
        if (auto fecha = lib_.funcao<FnClose>("ECFClose")) fecha();
}

void ClsSwedaComum::avisoAplicativo()
{
    msg::MsgBox("Use o aplicativo que veio junto com a impressora", msg::OKOnly);
}

void ClsSwedaComum::zeraCupom()
{
    cupomAberto_ = false;
    somaLinhas_ = Currency();
    descontoPedido_ = Currency();
}

void ClsSwedaComum::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&,
                               float&, QString&, QString&, QString&, QString&)
{
    SequenciaFiscal ocupada;
    Espere(EsperaVenda);
    zeraCupom();
    cupomAberto_ = true;
    envia(sweda::abreCupom());
}

void ClsSwedaComum::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota,
                               QString& Qtde, QString& Desc, QString& ValTot)
{
    SequenciaFiscal ocupada;
    Espere(EsperaVenda);
    // A line that lowers the total reaches the printer only inside the coupon discount.
    if (!sweda::acumulaDesconto(PV, Qtde, Desc, ValTot)) return;
    somaLinhas_ += sweda::valorLinha(PV, Qtde);
    envia(sweda::vendeItem(Codigo, Descricao, PV, Aliquota, Qtde));
}

// Only notes the discount: summing the lines rounded one by one can leave the coupon a cent
// away from the sale's total, which is rounded once, so the amount is settled in Totaliza.
void ClsSwedaComum::desconto()
{
    bool ok = false;
    const Currency total = Currency::fromText(g::TotalDesconto.trimmed(), &ok);
    if (!ok || total <= Currency()) return;
    g::TotalDesconto = sweda::centavos(total, 12);
    descontoPedido_ = total.arredondado(2);
}

void ClsSwedaComum::Totaliza(QString&, QString& TipRec, QString& ValRec)
{
    SequenciaFiscal ocupada;
    bool ok = false;
    const Currency pago = Currency::fromText(ValRec.trimmed(), &ok);
    // A coupon this object did not follow, or a total that cannot be read, keeps the discount asked.
    const Currency abate = cupomAberto_ && ok ? somaLinhas_ - pago.arredondado(2) : descontoPedido_;
    zeraCupom();
    if (abate > Currency()) {
        Espere(EsperaVenda);
        envia(sweda::desconto(sweda::centavos(abate, 12)));
    }
    Espere(EsperaVenda);
    envia(sweda::pagamento(TipRec, ValRec));
}

void ClsSwedaComum::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString&, QString& Vendedor,
                                QString&, QString& mens1, QString& mens2, QString& mens3, QString& vCod,
                                QString&, QString&)
{
    SequenciaFiscal ocupada;
    Espere(EsperaVenda);
    Mensagem = sweda::textoFechamento(Vendedor, mens1, mens2, mens3, vCod);
    zeraCupom();
    envia(sweda::fechaCupom(modelo_, Mensagem));
}

void ClsSwedaComum::IniciaPorta(QString&) {}
void ClsSwedaComum::FechaPorta() {}

void ClsSwedaComum::Leitura_x() { envia(sweda::leituraX(modelo_)); }
void ClsSwedaComum::Leitura_Par_ECF() { envia(sweda::leituraParametros()); }
void ClsSwedaComum::CancelarCupomFiscal()
{
    zeraCupom();
    envia(sweda::cancelaCupom());
}

void ClsSwedaComum::FecharCupomPendente()
{
    zeraCupom();
    envia(sweda::fechaPendente(modelo_));
}

void ClsSwedaComum::Reducao_Z()
{
    SequenciaFiscal ocupada;
    if (fiscal::confirmaReducaoZ()) envia(sweda::reducaoZ(modelo_));
}

void ClsSwedaComum::Abrir_Gaveta() { envia(sweda::abreGaveta()); }
void ClsSwedaComum::Programar_Aliquota() { avisoAplicativo(); }
void ClsSwedaComum::LerMemoriaFiscal() { avisoAplicativo(); }
