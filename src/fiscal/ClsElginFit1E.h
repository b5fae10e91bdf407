#pragma once
// The Elgin FIT 1E, through Elgin.dll; the drawer through BemaFi32.dll.
#include "FiscalComum.h"
#include "ImpressoraFiscal.h"
#include <cstdint>

class ClsElginFit1E : public ImpressoraFiscal {
public:
    ClsElginFit1E();
    IMPRESSORA_FISCAL_OPERACOES
    QString classe() const override { return "clsElginFit1E"; }

private:
    void simples(const char* funcao);
    void mensagemAplicativo();
    fiscal::BibliotecaFiscal elgin_;
    fiscal::BibliotecaFiscal bema_;
    int32_t cliente_ = 0; // kept from Abre_Cupom for Fecha_Cupom
};
