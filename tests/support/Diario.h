#pragma once
// The journals and scripted answers of the emulated vendor libraries, for tests.
// 'biblioteca' is the emulator's own name: "BemaFi32", "Elgin", "Daruma32", "DarumaFramework",
// "SWECF", "DLLG2", "mp2032". Files live in <TALVO_ROOT>/diarios.
//
// Scripted answers: roteiro("BemaFi32", "Bematech_FI_VendeItem", "-2") makes the next such call
// answer -2. Functions that fill a buffer take their text under the function name, and their
// return code under "<Funcao>:retorno".
#include "Harness.h"
#include <QString>
#include <QStringList>

namespace diario {
QString pasta();
// Every call recorded, one line each: "Funcao(arg, arg) = resposta".
QStringList le(const QString& biblioteca);
// Only the function names of the calls, in order.
QStringList funcoes(const QString& biblioteca);
void limpa(const QString& biblioteca);
void roteiro(const QString& biblioteca, const QString& funcao, const QString& valor);
void limpaRoteiro(const QString& biblioteca);
// Journal and roteiro of every library.
void limpaTudo();
// Sets the folders the loader searches first to the build's bin folder, where the emulators land.
void usaEmuladores();
// True when the emulator library was built (tests of a driver skip without it).
bool emuladorExiste(const QString& biblioteca);

// What a fiscal test stands on: an empty temporary root (journals kept apart per test), the
// scripted message boxes and the emulators on the loader's path.
struct AmbienteFiscal {
    teste::Instalacao instalacao{false};
    teste::Mensagens caixas;
    AmbienteFiscal() { usaEmuladores(); limpaTudo(); }
};
} // namespace diario
