#pragma once
// Bematech fiscal printers, through BemaFi32.dll.
#include "FiscalComum.h"
#include "ImpressoraFiscal.h"

class ClsImpressao : public ImpressoraFiscal {
public:
    ClsImpressao();
    IMPRESSORA_FISCAL_OPERACOES
    QString classe() const override { return "clsImpressao"; }

private:
    // A call without arguments, then the result display under 'titulo'.
    void simples(const char* funcao, const QString& titulo);
    fiscal::BibliotecaFiscal bema_;
};
