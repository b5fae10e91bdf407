#pragma once
// Sweda IF S-7000 and S-7000I: the driver composes the printer's own command strings and
// SWECF.DLL only carries each one to the printer (open, write, read, close).
#include "ComandosSweda.h"
#include "FiscalComum.h"
#include "ImpressoraFiscal.h"

class ClsSwedaComum : public ImpressoraFiscal {
public:
    IMPRESSORA_FISCAL_OPERACOES

protected:
    explicit ClsSwedaComum(sweda::Modelo m) : modelo_(m) {}

private:
    // One command on a channel of its own; the printer's reply is not examined.
    void envia(const QString& comando);
    void avisoAplicativo();
    void zeraCupom();

    sweda::Modelo modelo_;
    // The coupon as this object sent it, from Abre_Cupom on: the discount goes out with the
    // payment, at whatever brings the coupon to the sale's total (the coupon discount and the
    // cents the per-line rounding adds alike).
    bool cupomAberto_ = false;
    Currency somaLinhas_;       // line values sent
    Currency descontoPedido_;   // what desconto() asked for; used when the coupon was not followed
    fiscal::BibliotecaFiscal lib_{"SWECF.DLL"};
};

// Model key "SWEDA".
class ClsSwedaIFS7000_03 : public ClsSwedaComum {
public:
    ClsSwedaIFS7000_03() : ClsSwedaComum(sweda::Modelo::S7000) {}
    QString classe() const override { return "clsSwedaIFS7000_03"; }
};

// Model key "Sweda7000I": four commands differ (closing, pending closing, X reading, Z reduction).
class ClsSweda7000I_10 : public ClsSwedaComum {
public:
    ClsSweda7000I_10() : ClsSwedaComum(sweda::Modelo::S7000I) {}
    QString classe() const override { return "clsSweda7000I_10"; }
};
