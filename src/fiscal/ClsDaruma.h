#pragma once
// Daruma fiscal printers ("Daruma"): the day operations and the coupon's closing through the
// classic library Daruma32.dll; each sold item through DarumaFramework.dll, whose answer is
// shown in frmRetornoDaruma.
#include "FiscalComum.h"
#include "ImpressoraFiscal.h"

#include "platform/Currency.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>

namespace daruma {
// Answer of the last Daruma32.dll call; only the driver's own windows look at it.
extern int16_t RetornoDaruma32;

// The vendor libraries' names ("Daruma32.dll", "DarumaFramework.dll"); tests point them at a
// library that is not there. A driver takes them when it is created.
QString& nomeClassica();
QString& nomeFramework();

using fiscal::Textos8;

// Calls a library function when it is there and keeps its answer in 'retorno'; a missing
// library or function (told once by BibliotecaFiscal) counts as the answer 0 and gives false.
// 'envio' makes the call with texts lent from the Textos8, which are taken back afterwards.
template <class F, class Envio>
bool chama(fiscal::BibliotecaFiscal& lib, const char* nome, int16_t& retorno, Envio envio)
{
    auto f = lib.funcao<F>(nome);
    if (!f) {
        retorno = 0;
        return false;
    }
    Textos8 t;
    retorno = envio(f, t);
    t.devolve();
    return true;
}

// Steps of Vende_Item both Daruma drivers share: TotalDesconto grows by the line's discount
// (a line below zero: by its value without sign); a line of zero or more gets its gross value
// in ValTot, a 19-character description and the printer's tax code, while a line below zero
// keeps them as they came and is sent all the same. Every line gets its code, quantity and
// price in the printer's forms and a discount of zero: the discount reaches the printer once,
// in the coupon's total.
void preparaItem(QString& Codigo, QString& Descricao, QString& PV, QString& Aliquota, QString& Qtde,
                 QString& Desc, QString& ValTot);

// The seven lines of 48 characters closing a Daruma coupon (336 characters).
QString textoFechamento(const QString& Vendedor, const QString& mens1, const QString& mens2,
                        const QString& mens3, const QString& vCod);
}

class ClsDaruma : public ImpressoraFiscal {
public:
    ClsDaruma();
    ~ClsDaruma() override;

    IMPRESSORA_FISCAL_OPERACOES
    QString classe() const override { return "clsDaruma"; }

private:
    void semArgumentos(const char* funcao);

    fiscal::BibliotecaFiscal classica_{daruma::nomeClassica()};
    fiscal::BibliotecaFiscal framework_{daruma::nomeFramework()};
};
