#pragma once
// The shell's part of the start-up registration, before every other subsystem's.
namespace shell {
// Installs what the window-free layers call back: the hidden load of the settings window at the
// first use of its cursors (configura::definePrimeiroUso).
void registra();
}
