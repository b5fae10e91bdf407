#pragma once
// The Elgin FIT 1E, through Elgin.dll; the drawer through BemaFi32.dll.
#include "FiscalComum.h"
#include "ImpressoraFiscal.h"
#include <cstdint>

class ClsElginFit1E : public ImpressoraFiscal {
public:
    ClsElginFit1E();
    void Abre_Cupom(QString& RazaoSocial, QString& Fone, QString& endereco, QString& bairro, QString& estado,
                    QString& CNPJ, int& vCod, QString& TipVenda, float& CodigoCli, QString& NomeCli,
                    QString& EndCli, QString& BairroCli, QString& TelefoneCli) override;
    void Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                    QString& Desc, QString& ValTot) override;
    void desconto() override;
    void Totaliza(QString& Mensagem, QString& TipRec, QString& ValRec) override;
    void Fecha_Cupom(QString& Mensagem, QString& Total, QString& Pagando, QString& Troco, QString& TotDesc,
                     QString& Vendedor, QString& Operador, QString& mens1, QString& mens2, QString& mens3,
                     QString& vCod, QString& TipRec, QString& ValRec) override;
    void IniciaPorta(QString& Porta) override;
    void FechaPorta() override;
    void Leitura_x() override;
    void Leitura_Par_ECF() override;
    void CancelarCupomFiscal() override;
    void FecharCupomPendente() override;
    void Reducao_Z() override;
    void Abrir_Gaveta() override;
    void Programar_Aliquota() override;
    void LerMemoriaFiscal() override;
    QString classe() const override { return "clsElginFit1E"; }

private:
    void simples(const char* funcao);
    void mensagemAplicativo();
    fiscal::BibliotecaFiscal elgin_;
    fiscal::BibliotecaFiscal bema_;
    int32_t cliente_ = 0; // kept from Abre_Cupom for Fecha_Cupom
};
