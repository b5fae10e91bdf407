#pragma once
// Each subsystem's windows and shared cursors, registered by explicit calls at start-up
// (no registration from static initialisers: the order is the one written here).
namespace registro {
void registraSubsistemas();
}
