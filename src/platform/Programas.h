#pragma once
// Opening links and starting programs as Windows' ShellExecute would.
#include <QString>
#include <QStringList>
#include <functional>

namespace programas {
// Opens a mailto:/http link in the desktop's default program; false when nothing could.
bool abreLink(const QString& url);
// "calc.exe" and "notepad.exe" start the desktop's calculator and text editor (first found of a
// short list); other names are started as given. A missing program is ignored (returns false).
bool inicia(const QString& programa, const QStringList& args = {});
// Tests: record instead of running.
void defineManipulador(std::function<bool(const QString& programaOuLink, const QStringList& args)> h);
}
