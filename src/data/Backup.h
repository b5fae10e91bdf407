#pragma once
// The backup of the main database: a consistent snapshot zipped beside the target and renamed
// into place once checked. No window: the backup window and the maintenance tools call it.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace backup {
inline constexpr const char* PastaAutomatica = "C:\\TalvoBKP";

// "BK" + ddmmyy + "-" + hhmm + ".zip"
QString nomeManual(const QDateTime& t);
// "C:\TalvoBKP\BK Dia dd-mm-yy Hora hh-mm.zip"
QString caminhoAutomatico(const QDateTime& t);

// Progress status lines: fields separated by "|", the action in field 2, the file in field 4,
// the percentage in field 7.
QString CampoStatusZip(const QString& texto, const QString& separador, int n);
int AcaoZip(const QString& linha);
QString ArquivoZip(const QString& linha);
int PercentualZip(const QString& linha);
QString NomeAcaoZip(int acao);
QString linhaStatus(int acao, const QString& arquivo, int percentual);
// "Zipando C:\DADOS\BASE.MDB -> 45%"
QString textoProgresso(const QString& linha);

// The day stored in Usuario.Data (invalid when empty or unreadable).
QDate lerData(const QVariant& v);

// Work files kept beside the archive while it is written, under these names only, so that a
// backup cut short (power, a kill) leaves nothing the next backup in that folder does not remove:
// the snapshot of the database, the archive before its check (libzip writes it as
// "<name>.XXXXXX" first).
inline constexpr const char* NomeInstantaneo = "~Talvo-Backup-em-andamento.mdb";
inline constexpr const char* NomeParcial = "~Talvo-Backup-em-andamento.zip";
// Removes what a backup cut short left in 'pasta' (Linux path).
void limpaRestos(const QString& pasta);

// Whether 'arquivoZip' (Linux path) may receive a backup.
enum class Destino {
    Livre,          // nothing there yet
    Substituivel,   // one of our archives: replaced once the user agrees
    Recusado,       // a folder, a database, a settings file or any other file: never replaced
};
// 'motivo' receives the Portuguese reason of a refusal.
Destino avaliaDestino(const QString& arquivoZip, const QString& caminhoBanco, QString* motivo = nullptr);
// Whether the file is a ZIP holding one database, as our backups are.
bool ehArquivoDeBackup(const QString& arquivo);

// Writes 'arquivoZip' (Linux path) holding a consistent snapshot of the database named by
// 'caminhoBanco' (as ConfBase.ini names it), under that file's own name, with that file's modes.
// The archive appears under its name only once read back whole; an archive of ours already there
// is replaced then, anything else is refused. 'status' receives the progress lines. False with
// the reason when any step failed (a full disk, a size limit), leaving no work file behind.
bool geraBackup(const QString& arquivoZip, const QString& caminhoBanco,
                const std::function<void(const QString&)>& status, QString* erro);

// The same consistent snapshot, kept as a database file: written beside 'destino' (Linux path,
// a name not in use) under the work name, given the database's modes, synced, then renamed. A
// snapshot cut short leaves only what limpaRestos removes. False with the reason on a failure.
bool geraInstantaneo(const QString& destino, const QString& caminhoBanco, QString* erro);
}
