#pragma once
// What the report windows' tests share: a store whose header is known and the port as the
// workstation's destination, so each printout is checked byte for byte.
#include "support/Harness.h"

#include <QStringList>

namespace apoio_relatorios {

// The store row and ParamLocal pointing the printouts at "LPT1".
inline void lojaNaPorta(const teste::Instalacao& inst)
{
    inst.sql(inst.bancoPrincipal(),
             "UPDATE Usuario SET RazSocial = 'MERCADINHO TESTE', Tel = '5555-1234', Endereco = 'RUA DAS FLORES, 10', "
             "bairro = 'CENTRO', estado = 'SP', CNPJ = '12.345.678/0001-90'");
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1', TamanhoFonte = '9', TotEspacoCupom = '8'");
}

// The five header lines that store prints.
inline const QStringList kCabecalho = {
    QString(48, u'='),
    "MERCADINHO TESTE              " + QString(3, u' ') + "Fone: 5555-1234",
    "RUA DAS FLORES, 10      " + QString(13, u' ') + "CENTRO - SP",
    QString(12, u' ') + "CNPJ.: 12.345.678/0001-90",
    QString(48, u'-'),
};

} // namespace apoio_relatorios
