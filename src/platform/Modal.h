#pragma once
// Shows a window modally: the caller waits, other windows' events still run.
#include <QString>
#include <functional>

class QWidget;

namespace modal {
// Returns the dialog result (QDialog::result) or 0 for a plain widget once it hides/closes.
// Dialogs wait in a loop of our own, not QDialog::exec(): an exception thrown by an event the
// wait delivered (a test's replaced ending, say) is held where the event was delivered (see
// entrega), the window is taken down and the wait left, and only then is it thrown again from
// here, so it never unwinds through a running Qt event loop.
int mostra(QWidget* janela);
// For an application's notify(): delivers one event through 'notifica'. While a modal wait is
// running, an exception from the outermost event of its step is kept and ends the wait instead
// of going on up through the event loop; elsewhere it goes on as thrown.
bool entrega(const std::function<bool()>& notifica);
// Tests: called with each window as it is shown modally, after it is visible and
// before the caller's wait; the handler may drive it and close it. Empty function = none.
void defineManipulador(std::function<void(QWidget*)> h);
bool haManipulador();
// The window a modal window shown now opens over: the innermost modal window still up, else the
// active window (null when none). Boxes take it as their parent; parentless windows shown by
// mostra are made transient for it, so a window manager keeps them above their opener.
QWidget* abridor(const QWidget* janela = nullptr);
// Outer width a window needs for the window manager to show its whole title beside its buttons.
int larguraParaTitulo(const QWidget* janela);
}
