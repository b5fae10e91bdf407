#pragma once
// What the report windows' tests share: a store whose header is known, printing to LPT1.
#include "support/Harness.h"

#include <QStringList>
#include <ostream>

// Failures show lines as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace apoio_relatorios {

// The store row and the workstation's settings: LPT1, font 9, eight "." lines on the printer.
inline void preparaLoja(const teste::Instalacao& inst)
{
    inst.sql(inst.bancoPrincipal(),
             "UPDATE Usuario SET RazSocial = 'MERCADINHO TESTE', Tel = '5555-1234', Endereco = 'RUA DAS FLORES, 10', "
             "bairro = 'CENTRO', estado = 'SP', CNPJ = '12.345.678/0001-90'");
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1', TamanhoFonte = '9', TotEspacoCupom = '8'");
}

// The five header lines that store prints.
inline const QStringList& cabecalho()
{
    static const QStringList c = {
        QString(48, u'='),
        "MERCADINHO TESTE              " + QString(3, u' ') + "Fone: 5555-1234",
        "RUA DAS FLORES, 10      " + QString(13, u' ') + "CENTRO - SP",
        QString(12, u' ') + "CNPJ.: 12.345.678/0001-90",
        QString(48, u'-'),
    };
    return c;
}

} // namespace apoio_relatorios
