#pragma once
// DataRegis Quick: named commands with named, typed parameters through DLLG2.dll, on a
// channel opened on the serial port "COM1".
#include "ImpressoraFiscal.h"
#include <QList>
#include <QString>
#include <cstdint>

// Program-wide: the channel belongs to the program, not to a driver object.
namespace dataregis {
extern int32_t CanalDataRegis;        // handle of the last opening; negative = failed; 0 before any
extern int32_t RetornoDataRegis;      // result of the last command or closing
extern int32_t CodErroDataRegis;      // printer's error code after the last command
extern QString NomeErroDataRegis;
extern QString CircunstanciaDataRegis;
extern bool CanalAberto;              // a channel was opened and not closed since
void limpa();                         // tests: back to the start-up values

struct Parametro {
    QString nome;
    int32_t tipo;
    QString valor;
};

// Parameter forms, kept apart so they are checked without a printer.
QString nomeProduto(const QString& descricao);      // cut or blank-padded to 20
QString codigoPagamento(const QString& tipRec);     // empty: the parameter is not added
QList<Parametro> parametrosVenda(const QString& Codigo, const QString& Descricao, const QString& PV,
                                 const QString& Qtde);
// Seven 48-character lines: Vendedor, ".", mens1, mens2, mens3, ".", "Cupom de Venda.: " vCod.
QString textoFechamento(const QString& Vendedor, const QString& mens1, const QString& mens2,
                        const QString& mens3, const QString& vCod);
} // namespace dataregis

class ClsDataRegis : public ImpressoraFiscal {
public:
    IMPRESSORA_FISCAL_OPERACOES
    QString classe() const override { return "clsDataRegis"; }

private:
    void abreCanal(const QString& porta);
    void comando(const QString& nome, const QList<dataregis::Parametro>& parametros = {});
    // A day operation on a channel of its own, closed afterwards so the next sale can open the port.
    void operacaoDoDia(const QString& nome);

    // Client data kept from Abre_Cupom to Fecha_Cupom.
    float codigoCli_ = 0;
    QString nomeCli_, endCli_, bairroCli_, telefoneCli_;
};
