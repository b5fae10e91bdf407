#pragma once
// Opening links and starting programs as Windows' ShellExecute would.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace programas {
// Opens a mailto:/http link in the desktop's default program; false when nothing could.
bool abreLink(const QString& url);

// What starting a program runs.
struct Comando {
    QString programa;          // absolute path
    QStringList args;
    bool textoNovo = false;    // an empty text file of its own goes last (an editor on nothing)
};
// "calc.exe" and "notepad.exe" are the desktop's own calculator and text editor: the first
// application of category Calculator / TextEditor under $XDG_DATA_HOME and $XDG_DATA_DIRS
// (those of the running desktop first), else the first common program found on the PATH
// (candidatos), else, for the editor, xdg-open on an empty text file. Other names are run as
// given. Nothing when this computer has none.
std::optional<Comando> comando(const QString& programa);
// Starts it; a missing program is ignored (returns false).
bool inicia(const QString& programa, const QStringList& args = {});
// The Tools menu's calculator and notepad: started as inicia does; when this computer has
// none the user is told so. A program found that fails to start is ignored.
void iniciaFerramenta(const QString& programa);
// The common programs tried for a name after the desktop's applications ("calc.exe" -> the
// usual calculators), and the program comando() would run (empty when none is installed).
QStringList candidatos(const QString& programa);
QString localiza(const QString& programa);
// Tests: record instead of running.
void defineManipulador(std::function<bool(const QString& programaOuLink, const QStringList& args)> h);
}
