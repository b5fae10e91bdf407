#pragma once
// The sixteen operations every fiscal driver answers, in the order drivers declare them.
// Arguments by reference are the drivers' working variables; callers pass copies.
#include <QString>
#include <QTime>
#include <memory>

class ImpressoraFiscal {
public:
    virtual ~ImpressoraFiscal() = default;

    // Seconds of the wall clock, handling window events but no user input in between.
    virtual void Espere(int QtdSegundos);
    virtual void Abre_Cupom(QString& RazaoSocial, QString& Fone, QString& endereco, QString& bairro,
                            QString& estado, QString& CNPJ, int& vCod, QString& TipVenda, float& CodigoCli,
                            QString& NomeCli, QString& EndCli, QString& BairroCli, QString& TelefoneCli) = 0;
    virtual void Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota,
                            QString& Qtde, QString& Desc, QString& ValTot) = 0;
    virtual void desconto() = 0;
    virtual void Totaliza(QString& Mensagem, QString& TipRec, QString& ValRec) = 0;
    virtual void Fecha_Cupom(QString& Mensagem, QString& Total, QString& Pagando, QString& Troco,
                             QString& TotDesc, QString& Vendedor, QString& Operador, QString& mens1,
                             QString& mens2, QString& mens3, QString& vCod, QString& TipRec,
                             QString& ValRec) = 0;
    virtual void IniciaPorta(QString& Porta) = 0;
    virtual void FechaPorta() = 0;
    virtual void Leitura_x() = 0;
    virtual void Leitura_Par_ECF() = 0;
    virtual void CancelarCupomFiscal() = 0;
    virtual void FecharCupomPendente() = 0;
    virtual void Reducao_Z() = 0;
    virtual void Abrir_Gaveta() = 0;
    virtual void Programar_Aliquota() = 0;
    virtual void LerMemoriaFiscal() = 0;

    // The driver class name ("clsImpressao", "clsDaruma", …).
    virtual QString classe() const = 0;

protected:
    QTime inicioEspera_; // null while no wait runs
};

// What every driver class declares: the fifteen operations beside Espere, in their order.
#define IMPRESSORA_FISCAL_OPERACOES                                                                   \
    void Abre_Cupom(QString& RazaoSocial, QString& Fone, QString& endereco, QString& bairro,         \
                    QString& estado, QString& CNPJ, int& vCod, QString& TipVenda, float& CodigoCli,  \
                    QString& NomeCli, QString& EndCli, QString& BairroCli, QString& TelefoneCli)     \
        override;                                                                                    \
    void Vende_Item(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota,             \
                    QString& Qtde, QString& Desc, QString& ValTot) override;                         \
    void desconto() override;                                                                        \
    void Totaliza(QString& Mensagem, QString& TipRec, QString& ValRec) override;                     \
    void Fecha_Cupom(QString& Mensagem, QString& Total, QString& Pagando, QString& Troco,            \
                     QString& TotDesc, QString& Vendedor, QString& Operador, QString& mens1,         \
                     QString& mens2, QString& mens3, QString& vCod, QString& TipRec,                 \
                     QString& ValRec) override;                                                      \
    void IniciaPorta(QString& Porta) override;                                                       \
    void FechaPorta() override;                                                                      \
    void Leitura_x() override;                                                                       \
    void Leitura_Par_ECF() override;                                                                 \
    void CancelarCupomFiscal() override;                                                             \
    void FecharCupomPendente() override;                                                             \
    void Reducao_Z() override;                                                                       \
    void Abrir_Gaveta() override;                                                                    \
    void Programar_Aliquota() override;                                                              \
    void LerMemoriaFiscal() override;

// Exactly and case-sensitively by model key; nullptr for any other key.
std::unique_ptr<ImpressoraFiscal> criaImpressoraFiscal(const QString& modeloFiscal);

// True while a fiscal sequence or an Espere runs: callers refuse to start another
// closing, delete a line or replace the driver meanwhile.
bool fiscalOcupada();
class SequenciaFiscal { // RAII marker for a running sequence
public:
    SequenciaFiscal();
    ~SequenciaFiscal();
};
