#pragma once
// The desktop launcher of the program: a freedesktop Desktop Entry file ("Talvo-Plus PDV.desktop")
// on the user's desktop folder. No window: the shortcut tool reports on its console.
#include <QString>
#include <QStringList>

namespace atalho {

inline constexpr const char* Nome = "Talvo-Plus PDV";

// A value of a string key as the Desktop Entry rules escape it (\\, \s for a leading blank,
// \n, \t, \r).
QString valorEscapado(const QString& valor);
// The Exec key's value for this command line: each argument that holds a reserved character
// quoted, with ", `, $ and \ escaped inside the quotes, and % written %%; then escaped as any
// string value is (so a literal backslash reads "\\\\" in the file).
QString linhaExec(const QStringList& argumentos);

// The command the launcher starts: 'programa' (an absolute path), behind "env TALVO_ROOT=<raiz>"
// when 'raiz' is not empty. Empty, with the reason, when no desktop could start it.
QStringList comando(const QString& programa, const QString& raiz, QString* erro = nullptr);

// The launcher's text: Type, Name, Exec and Terminal (no working folder: the desktop's own).
QString conteudo(const QStringList& comando);

// The launcher's file in 'pasta': "<pasta>/Talvo-Plus PDV.desktop".
QString arquivo(const QString& pasta);

// Writes the launcher into 'pasta' (which must exist) as a temporary file, mode 0755 (desktops
// start only launchers that may be executed), synced, then renamed over any earlier one. A
// failure leaves no temporary file and the earlier launcher as it was; false with the reason.
bool grava(const QString& pasta, const QStringList& comando, QString* erro);

// The user's desktop folder, as the XDG user folders name it (QStandardPaths::DesktopLocation).
QString pastaDaAreaDeTrabalho();

}
