/*
 * Drives the printer by named commands sent over a channel of DLLG2.dll. Abre_Cupom or IniciaPorta
 * opens the channel, Vende_Item sends over it, and Fecha_Cupom pays, ends the document and closes
 * it; a day operation opens and closes one for itself. The channel and the last answers are
 * globals of dataregis, so all objects of the class share one channel. A failed channel or
 * communication ends the program, while an error reported by the printer is shown and the method
 * goes on.
 */
#include "ClsDataRegis.h"

#include "FiscalComum.h"
#include "platform/Currency.h"
#include "platform/Encerrar.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"

namespace dataregis {
// Has a meaning only while CanalAberto is true. Zero does not mean closed, because abreCanal
// refuses only negative numbers.
int32_t CanalDataRegis = 0;
int32_t RetornoDataRegis = 0;
int32_t CodErroDataRegis = 0;
QString NomeErroDataRegis;
QString CircunstanciaDataRegis;
bool CanalAberto = false;

// Resets the variables alone and does not tell the library: after it, fechaCanal would take an
// open channel for a closed one.
void limpa()
{
    CanalDataRegis = 0;
    RetornoDataRegis = 0;
    CodErroDataRegis = 0;
    NomeErroDataRegis.clear();
    CircunstanciaDataRegis.clear();
    CanalAberto = false;
}

QString nomeProduto(const QString& descricao) { return br::padDireita(descricao, 20); }

// The match is exact, with case and accent. Any other text gives an empty code, and comando then
// sends the payment without CodMeioPagamento.
QString codigoPagamento(const QString& tipRec)
{
    if (tipRec == " ") return "-2";
    if (tipRec == "Dinheiro") return "01";
    if (tipRec == "Cartão") return "02";
    if (tipRec == "Cheque a Vista") return "03";
    if (tipRec == "Promissoria") return "04";
    return QString();
}

QList<Parametro> parametrosVenda(const QString& Codigo, const QString& Descricao, const QString& PV,
                                 const QString& Qtde)
{
    // A blank price or quantity stays empty instead of becoming zero, so comando leaves that
    // parameter out.
    const QString preco = PV.trimmed().isEmpty() ? QString() : br::formata00(Currency::fromText(PV.trimmed()));
    const QString qtde = Qtde.trimmed().isEmpty() ? QString() : br::formata000(fiscal::numero(Qtde));
    return {
        {"CodAliquota", 4, "-2"},
        {"CodProduto", 7, fiscal::codigo13(Codigo)},
        {"NomeProduto", 7, nomeProduto(Descricao)},
        {"PrecoUnitario", 6, preco},
        {"Quantidade", 6, qtde},
    };
}

QString textoFechamento(const QString& Vendedor, const QString& mens1, const QString& mens2,
                        const QString& mens3, const QString& vCod)
{
    return fiscal::textoFechamento({Vendedor, ".", mens1, mens2, mens3, ".", "Cupom de Venda.: " + vCod}, 48);
}
} // namespace dataregis

using namespace dataregis;

namespace {
using FnIniciaDriver = int32_t (*)(char*);
using FnCanalInt = int32_t (*)(int32_t, int32_t);
using FnCanal = int32_t (*)(int32_t);
using FnAdicionaParam = int32_t (*)(int32_t, char*, char*, int32_t);
using FnExecutaComando = int32_t (*)(int32_t, char*);
using FnObtemTexto = const char* (*)(int32_t, char*, int32_t);

const char* const Titulo = "Exemplo Simples";

// The library lives as long as the program, like the channel opened through it.
fiscal::BibliotecaFiscal& biblioteca()
{
    static fiscal::BibliotecaFiscal lib("DLLG2.dll");
    return lib;
}

// An empty text means the user has already been told, so no box is shown. As it never returns,
// funcao can promise its callers a usable pointer.
[[noreturn]] void encerra(const QString& texto)
{
    if (!texto.isEmpty()) msg::MsgBox(texto, msg::OKOnly, Titulo);
    encerrar::programa(1);
}

// A missing library or function is a channel that cannot work: the user was told once, and the
// program ends as it does when the printer cannot be reached.
template <class F> F funcao(const char* nome)
{
    F f = biblioteca().funcao<F>(nome);
    if (!f) encerra(QString());
    return f;
}

void fechaCanal()
{
    if (!CanalAberto) return;
    // Cleared before the call because funcao may end the program: a fechaCanal reached after this
    // point finds nothing left to close.
    CanalAberto = false;
    RetornoDataRegis = funcao<FnCanal>("DLLG2_EncerraDriver")(CanalDataRegis);
}

QString obtemTexto(const char* nomeFuncao, const QString& anterior)
{
    // The library gets a writable buffer filled with the previous text, but the result is read
    // from the pointer it returns. That pointer may lie inside b, so the text is copied out before
    // b goes; null gives an empty text.
    QByteArray b = fiscal::buffer8(anterior);
    const char* r = funcao<FnObtemTexto>(nomeFuncao)(CanalDataRegis, b.data(), 0);
    return r ? fiscal::de8(QByteArray(r)) : QString();
}
} // namespace

void ClsDataRegis::abreCanal(const QString& porta)
{
    // A channel still held from an earlier opening would keep the port busy for this one.
    fechaCanal();
    QByteArray p = fiscal::buffer8(porta);
    CanalDataRegis = funcao<FnIniciaDriver>("DLLG2_IniciaDriver")(p.data());
    // Only a negative number is a failure. CanalAberto is set after this test, so a failed opening
    // never looks like an open channel.
    if (CanalDataRegis < 0) encerra("Erro na inicialização do canal");
    CanalAberto = true;
    funcao<FnCanalInt>("DLLG2_DefineTimeout")(CanalDataRegis, 40);
}

// Needs an open channel. Sends one command: clears the parameters, adds the new ones, runs it and
// asks for the error code. It returns normally after showing a printer error, so a caller with
// further commands goes on to the next.
void ClsDataRegis::comando(const QString& nome, const QList<Parametro>& parametros)
{
    SequenciaFiscal ocupada;
    // Parameters are added one by one ahead of the command, so those of the last one must go
    // first; otherwise a sale's PrecoUnitario could still be there for PagaCupom.
    funcao<FnCanal>("DLLG2_LimpaParams")(CanalDataRegis);
    for (const Parametro& p : parametros) {
        // An empty value means "not given": the parameter is left out, not sent blank.
        if (p.valor.isEmpty()) continue;
        QByteArray n = fiscal::buffer8(p.nome);
        QByteArray v = fiscal::buffer8(p.valor);
        funcao<FnAdicionaParam>("DLLG2_AdicionaParam")(CanalDataRegis, n.data(), v.data(), p.tipo);
    }
    QByteArray c = fiscal::buffer8(nome);
    RetornoDataRegis = funcao<FnExecutaComando>("DLLG2_ExecutaComando")(CanalDataRegis, c.data());
    // Below 1 the command did not get through, and the program ends here. An error the printer
    // reports is a separate matter, read from the code below.
    if (RetornoDataRegis < 1) encerra("Problemas de Comunicação");
    CodErroDataRegis = funcao<FnCanal>("DLLG2_ObtemCodErro")(CanalDataRegis);
    if (CodErroDataRegis > 0) {
        // Fetched only on an error, so after a later success both texts still describe the last
        // failure although CodErroDataRegis has changed.
        NomeErroDataRegis = obtemTexto("DLLG2_ObtemNomeErro", NomeErroDataRegis);
        CircunstanciaDataRegis = obtemTexto("DLLG2_ObtemCircunstancia", CircunstanciaDataRegis);
        msg::MsgBox(QString::number(CodErroDataRegis) + " - " + NomeErroDataRegis + " - " + CircunstanciaDataRegis,
                    msg::OKOnly, Titulo);
    }
}

// Runs one command on a channel of its own. abreCanal first closes any channel still open, a
// coupon's included. An empty name only opens and closes the port.
void ClsDataRegis::operacaoDoDia(const QString& nome)
{
    // comando takes a SequenciaFiscal as well, and Reducao_Z already holds one on arrival here, so
    // they have to nest.
    SequenciaFiscal ocupada;
    abreCanal("COM1");
    if (!nome.isEmpty()) comando(nome);
    fechaCanal();
}

void ClsDataRegis::Abre_Cupom(QString&, QString&, QString&, QString&, QString&, QString&, int&, QString&,
                              float& CodigoCli, QString& NomeCli, QString& EndCli, QString& BairroCli,
                              QString& TelefoneCli)
{
    SequenciaFiscal ocupada;
    abreCanal("COM1");
    // The customer's data is only copied; no command is sent yet. The channel stays open for the
    // items and is closed by Fecha_Cupom.
    codigoCli_ = CodigoCli;
    nomeCli_ = NomeCli;
    endCli_ = EndCli;
    bairroCli_ = BairroCli;
    telefoneCli_ = TelefoneCli;
}

// Opens no channel itself, so Abre_Cupom or IniciaPorta must have run. The tax rate argument is
// ignored: parametrosVenda sends a fixed CodAliquota.
void ClsDataRegis::Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString&, QString& Qtde,
                              QString& Desc, QString& ValTot)
{
    // A line below zero sends nothing and leaves the discount total alone.
    if (fiscal::acumulaDesconto(PV, Qtde, Desc, ValTot, false)) return;
    // The line's discount reaches the printer with the coupon's, in Fecha_Cupom.
    comando("VendaDeItem", parametrosVenda(Codigo, Descricao, PV, Qtde));
}

void ClsDataRegis::desconto() {}

void ClsDataRegis::Totaliza(QString&, QString&, QString&) {}

void ClsDataRegis::Fecha_Cupom(QString& Mensagem, QString&, QString&, QString&, QString& TotDesc,
                               QString& Vendedor, QString&, QString& mens1, QString& mens2, QString& mens3,
                               QString& vCod, QString& TipRec, QString& ValRec)
{
    SequenciaFiscal ocupada;
    // The discount goes as a negative surcharge, so a total of 5 is sent as minus 5. It must
    // precede PagaCupom, which pays the reduced subtotal; a total of zero sends nothing.
    if (fiscal::numero(TotDesc) > 0) {
        const QString valor = br::formata00(Currency::fromText(TotDesc.trimmed()));
        comando("AcresceSubtotal", {{"Cancelar", 0, "false"}, {"ValorAcrescimo", 6, "-" + valor}});
    }
    // ValRec goes as the caller wrote it, since Totaliza does nothing in this driver.
    comando("PagaCupom", {{"CodMeioPagamento", 4, codigoPagamento(TipRec)}, {"Valor", 6, ValRec}});
    Mensagem = textoFechamento(Vendedor, mens1, mens2, mens3, vCod);
    comando("EncerraDocumento", {{"TextoPromocional", 7, Mensagem}});
    FechaPorta();
    // Written into the caller's own string, so the discount just sent is not counted again in the
    // next coupon.
    TotDesc = "0";
}

// Uses the port the caller names, whereas Abre_Cupom and the day operations open COM1. The channel
// stays open on return.
void ClsDataRegis::IniciaPorta(QString& Porta)
{
    SequenciaFiscal ocupada;
    abreCanal(Porta);
}

void ClsDataRegis::FechaPorta()
{
    SequenciaFiscal ocupada;
    fechaCanal();
}

void ClsDataRegis::Leitura_x() { operacaoDoDia("EmiteLeituraX"); }
void ClsDataRegis::Leitura_Par_ECF() { operacaoDoDia(QString()); }
void ClsDataRegis::CancelarCupomFiscal() { operacaoDoDia("CancelaCupom"); }
// A coupon left open is cancelled, not closed.
void ClsDataRegis::FecharCupomPendente() { operacaoDoDia("CancelaCupom"); }

void ClsDataRegis::Reducao_Z()
{
    SequenciaFiscal ocupada;
    // Asked first, so a refusal opens no channel and leaves an open coupon's channel alone.
    if (fiscal::confirmaReducaoZ()) operacaoDoDia("EmiteReducaoZ");
}

void ClsDataRegis::Abrir_Gaveta()
{
    SequenciaFiscal ocupada;
    // The coupon's own channel when one is open; otherwise a channel just for the pulse.
    if (CanalAberto) {
        // operacaoDoDia would close the coupon's channel, and the next Vende_Item would have none
        // to send over.
        comando("AbreGaveta");
        return;
    }
    operacaoDoDia("AbreGaveta");
}

void ClsDataRegis::Programar_Aliquota() {}
void ClsDataRegis::LerMemoriaFiscal() {}
