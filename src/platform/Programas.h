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
// The programs tried for a name, in order ("calc.exe" -> the desktop calculators), and the
// first of them found (absolute path; empty when none is installed).
QStringList candidatos(const QString& programa);
QString localiza(const QString& programa);
// Tests: record instead of running.
void defineManipulador(std::function<bool(const QString& programaOuLink, const QStringList& args)> h);
}
