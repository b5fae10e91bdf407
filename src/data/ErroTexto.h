#pragma once
// The engine's and the system's error words in the system's Portuguese, in one place; the
// original words go to the installation's log (<root>/talvo.log, owner-only), never to the user.
// Nothing typed and no password is ever passed to the log.
#include "platform/ErroSistema.h"
#include <QFileDevice>
#include <QString>

namespace erros {
// The Portuguese text of an SQLite result code (primary or extended); the message is kept
// only when the code is not one of the usual ones.
QString textoSqlite(int codigo, const QString& mensagem);
// The Portuguese text of a Qt file error, its original words given (for copies and archives).
QString textoArquivo(QFileDevice::FileError erro, const QString& original = QString());

// The log of the installation, one line per event: time, where it happened, the original words.
QString arquivoLog();
void registra(const QString& onde, const QString& original);
}
