#pragma once
// Shows a window modally: the caller waits, other windows' events still run.
#include <QString>
#include <functional>

class QWidget;

namespace modal {
// Returns the dialog result (QDialog::exec) or 0 for a plain widget once it hides/closes.
int mostra(QWidget* janela);
// Tests: called with each window as it is shown modally, after it is visible and
// before the caller's wait; the handler may drive it and close it. Empty function = none.
void defineManipulador(std::function<void(QWidget*)> h);
bool haManipulador();
}
