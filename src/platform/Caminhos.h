#pragma once
// Drive paths and devices of a Windows installation, mapped under the installation root.
#include <QString>

namespace caminhos {
// $TALVO_ROOT, else ~/.local/share/talvo-plus.
QString raiz();
// For tests: override the root (empty = back to the environment).
void defineRaiz(const QString& raiz);

// "X:\dir\file" -> <root>/dosdevices/x:/dir/file, each existing part matched without
// regard to case; parts that do not exist yet keep the spelling given. As on Windows, blanks
// and dots that end a part are dropped.
// A Linux path ("/…" or relative without drive) passes through unchanged.
// A device name ("LPT1", "COM1:") gives the same as dispositivo().
QString local(const QString& caminhoWindows);
// "LPT1", "COM1"… (any case, optional trailing ':') -> <root>/dosdevices/lpt1 …; empty when not a device name.
QString dispositivo(const QString& nome);
bool ehDispositivo(const QString& nome);

// The system's notation of a Linux path under a drive of the installation:
// <root>/dosdevices/c:/Talvo-Plus -> "C:\Talvo-Plus". Other paths come back unchanged.
QString windows(const QString& caminhoLinux);

// The program's own folder (where skins and vendor libraries sit beside it).
QString pastaPrograma();
}
