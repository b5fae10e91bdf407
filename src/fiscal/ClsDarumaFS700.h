#pragma once
// Daruma FS700 ("DarumaFS700"): everything through DarumaFramework.dll; answers kept in
// RetornoDaruma and not shown.
#include "ClsDaruma.h"

class ClsDarumaFS700 : public ImpressoraFiscal {
public:
    ClsDarumaFS700();
    ~ClsDarumaFS700() override;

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
    QString classe() const override { return "clsDarumaFS700"; }

private:
    void semArgumentos(const char* funcao);

    fiscal::BibliotecaFiscal framework_{daruma::nomeFramework()};
};
