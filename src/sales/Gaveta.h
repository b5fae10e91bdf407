#pragma once
// The cash drawer: Ctrl+G on the sales screen, and the text receipts before they print.
// A fiscal workstation pulses the drawer of its fiscal printer; any other pulses it through the
// receipt printer's vendor library mp2032.dll on the drawer's port.
#include <QString>

namespace vendas {

enum class Gaveta {
    Nenhuma,   // nothing to pulse (no fiscal printer and ParamLocal.GavetaDin not "SIM")
    Pulsada,   // the pulse was handed over (fiscal: the driver shows the printer's answer itself)
    Falhou,    // the cashier was told why (the library's 0, no library, no driver, no settings)
};

// ParamLocal read afresh. Fiscal exactly "SIM": a fresh driver of the current model key
// (vendas::driverAtual) and its Abrir_Gaveta, whatever GavetaDin says; without a driver for the
// key, a message. Otherwise, only when GavetaDin is exactly "SIM": mp2032's IniciaPorta with
// portaGaveta(LocalGaveta), Le_Status, then ComandoTX with ESC 'v' 140 (length 3); a 0 from
// ComandoTX shows "Problemas de comunicação com a gaveta de dinheiro". The port stays open.
// Nothing happens while a fiscal sequence runs (fiscalOcupada()). Never inside a transaction.
Gaveta abreGaveta();

// The drawer's port without a fiscal printer: "LPT1" for LocalGaveta exactly "LPT1", else "COM1".
QString portaGaveta(const QString& localGaveta);

// The texts the cashier may see.
QString textoFalhaGaveta();          // "Problemas de comunicação com a gaveta de dinheiro"
QString textoSemBibliotecaGaveta();  // mp2032.dll or one of its functions is missing
QString textoSemDriverGaveta();      // a fiscal workstation whose model key names no driver

} // namespace vendas
