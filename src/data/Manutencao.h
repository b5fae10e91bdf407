#pragma once
// The maintenance of the main database that the side tools run: compacting it in place and
// repairing its indexes. No window: the tools show the outcome. Both work only on a file that
// the quick look (banco::verifica) finds to be a sound database of this system; a missing,
// empty, foreign or damaged file is refused and left as it was, and never created.
#include "Verificacao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace manutencao {

struct Resultado {
    bool ok = false;
    banco::Situacao situacao = banco::Situacao::Pronta;   // why it was refused or failed
    QString motivo;        // Portuguese, for the user ("o arquivo não foi encontrado")
    qint64 antes = 0;      // the file's size before and after (compaction)
    qint64 depois = 0;
    QString copia;         // the snapshot kept before a repair (Linux path; empty when none was made)
    QStringList achados;   // the integrity check's findings before the repair ("ok" when sound)
    QString aviso;         // Portuguese, for the user: what went wrong after a compaction was done
    explicit operator bool() const { return ok; }
};

// The tables of a main database, as the start-up looks for them.
QStringList tabelasDoPrincipal();

// Compacts the database (Windows or Linux path) in place: VACUUM in its rollback journal, so a
// stop at any point leaves the old or the new file whole, under the same inode and modes, and
// workstations that have it open go on with it; the file shrinks last, after the commit, so a
// disk that refuses that leaves it compacted and whole at its old size (ok, with 'aviso').
// VACUUM keeps the rows' identities only when every table's rowid is a column of its own:
// older tables get one as the program's upgrade gives it, and a file with any other table
// without one is refused. Waits for another workstation's lock as long as a writer does
// (banco::esperaBloqueio).
Resultado compacta(const QString& caminho);

// The snapshot kept beside the database before a repair: "<name> - antes do reparo
// dd-MM-yyyy HH-mm-ss.mdb" in its folder (Linux path); " (2)", " (3)"… before the extension
// for a second one in the same second.
QString caminhoDaCopia(const QString& arquivo, const QDateTime& quando, int vez = 1);

// Repairs the database: a consistent snapshot first (caminhoDaCopia, kept in every case), the
// integrity check, REINDEX and the check again in one transaction, committed only when the
// file then passes it; damage that REINDEX cannot mend leaves the file as it was. The snapshot's
// path and every finding go to the installation's log.
Resultado repara(const QString& caminho, const QDateTime& quando);

}
