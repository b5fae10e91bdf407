#pragma once
// A small ZIP writer over libzip: one file into an archive under a given name, and a check
// that reads the archive back.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace zipar {
// Called while the archive is written, with the share done from 0 to 100.
using Progresso = std::function<void(double percentual)>;

// Writes 'arquivoZip' (a Linux path; replaced when it exists) holding the file 'origem' under
// the name 'nomeInterno', deflated at 'nivel' (1 fastest … 9 smallest).
// False, with the reason in Portuguese, when the archive could not be written completely.
bool compacta(const QString& arquivoZip, const QString& origem, const QString& nomeInterno,
              int nivel = 3, const Progresso& progresso = {}, QString* erro = nullptr);

// The same from an open file descriptor, taken over and closed: the file may already be removed.
bool compacta(const QString& arquivoZip, int descritor, const QString& nomeInterno,
              int nivel = 3, const Progresso& progresso = {}, QString* erro = nullptr);

// Opens the archive with its consistency checks and reads every entry through (CRC checked).
// 'nomes' receives the entry names in archive order.
bool verifica(const QString& arquivoZip, QStringList* nomes = nullptr, QString* erro = nullptr);

// The entry names without reading the data; ok=false when the archive cannot be opened.
QStringList entradas(const QString& arquivoZip, bool* ok = nullptr);
// The first 'n' bytes of one entry (fewer when it is shorter).
QByteArray inicio(const QString& arquivoZip, const QString& nomeInterno, int n, bool* ok = nullptr);


// The content of one entry; ok=false when the archive or the entry cannot be read.
QByteArray extrai(const QString& arquivoZip, const QString& nomeInterno, bool* ok = nullptr);
}
