#pragma once
// Daruma FS700 ("DarumaFS700"): everything through DarumaFramework.dll; answers kept in
// RetornoDaruma and not shown.
#include "ClsDaruma.h"

class ClsDarumaFS700 : public ImpressoraFiscal {
public:
    ClsDarumaFS700();
    ~ClsDarumaFS700() override;

    IMPRESSORA_FISCAL_OPERACOES
    QString classe() const override { return "clsDarumaFS700"; }

private:
    void semArgumentos(const char* funcao);

    fiscal::BibliotecaFiscal framework_{daruma::nomeFramework()};
};
