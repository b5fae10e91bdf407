#pragma once
// The framework library's last answer, kept program-wide, and the texts that explain it.
#include <QString>
#include <cstdint>

namespace fiscal { class BibliotecaFiscal; }

namespace daruma {
// Answer of the last DarumaFramework.dll call made by a Daruma driver; 1 = success.
extern int16_t RetornoDaruma;
// Error and warning numbers of the printer's last command, as the framework reports them.
extern int16_t ErroDaruma;
extern int16_t AvisoDaruma;
// Text of the last answer other than 1.
extern QString TextoRetornoDaruma;

// "[n] - ..." from the answer, error and warning tables, or the table's own
// "[n] - ... Desconhecido!" text for a number it lacks.
QString textoRetorno(int numero);
QString textoErro(int numero);
QString textoAviso(int numero);

// Shows RetornoDaruma in frmRetornoDaruma (without waiting); for an answer other than 1 it
// first asks the framework for the last command's error and warning numbers.
void MostraRetornoDaruma(fiscal::BibliotecaFiscal& framework);

// Tests: the four values back to their start.
void limpaRetornos();
}
