/*
 * Prints a report's text and shows a critical message box with the error text only when that
 * failed.
 */
#include "Imprime.h"

#include "platform/Mensagens.h"

namespace relatorios {

void imprimeRelatorio(const Texto& t, const FabricaSaida& fabrica)
{
    const Impressao r = ImprimirTexto(t, fabrica);
    if (r.falhou)
        msg::MsgBox(QString::fromUtf8("Não foi possível imprimir o relatório, Verifique!!!\n") + r.erro, msg::Critical);
}

} // namespace relatorios
