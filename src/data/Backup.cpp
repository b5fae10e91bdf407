/*
 * Turns the live SQLite database into a backup archive without exposing a half-written file under
 * the final name. geraBackup judges the target, takes a consistent snapshot in the target's
 * folder, compresses it under a partial name, flushes it and renames it into place;
 * geraInstantaneo stops at the snapshot and puts that in place uncompressed. Both use fixed work
 * names, so limpaRestos must run before each snapshot and again after a failure. Progress travels
 * as '|'-separated lines, which linhaStatus writes and the small readers near the top take apart.
 */
#include "Backup.h"
#include "Banco.h"
#include "Instalacao.h"
#include "platform/Caminhos.h"
#include "platform/ErroSistema.h"
#include "platform/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {

// Precise to the minute: a second backup within the same minute gets the same name and meets the
// first one's file in avaliaDestino.
QString nomeManual(const QDateTime& t)
{
    return QStringLiteral("BK") + t.date().toString(QStringLiteral("ddMMyy")) + QLatin1Char('-') +
           t.time().toString(QStringLiteral("HHmm")) + QStringLiteral(".zip");
}

QString caminhoAutomatico(const QDateTime& t)
{
    // A Windows path, to be passed through caminhos::local before geraBackup, which gives its
    // target to the system as it stands. The hour is written with a dash because Windows file
    // names cannot hold a colon.
    return QString::fromLatin1(PastaAutomatica) + QStringLiteral("\\BK Dia ") +
           t.date().toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(" Hora ") +
           t.time().toString(QStringLiteral("HH-mm")) + QStringLiteral(".zip");
}

// Fields count from 1 and empty ones keep their place, which the fixed positions of the status
// line depend on. A position outside the text gives an empty string.
QString CampoStatusZip(const QString& texto, const QString& separador, int n)
{
    const QStringList campos = texto.split(separador);
    return n >= 1 && n <= campos.size() ? campos[n - 1] : QString();
}

namespace {
// The leading number of a text (0 when there is none), to the nearest whole number.
int numeroInicial(const QString& t)
{
    int i = 0;
    while (i < t.size() && t[i].isSpace()) ++i;
    int inicio = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
    // Only a point starts decimals: "12,7" stops at the comma and gives 12.
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) ++i;
    }
    bool ok = false;
    const double v = t.mid(inicio, i - inicio).toDouble(&ok);
    // Halves go to the even neighbour in the default rounding mode: "2.5" gives 2 and "3.5" gives
    // 4. A lone sign does not convert and gives 0.
    return ok ? int(std::nearbyint(v)) : 0;
}
} // namespace

// These three read what linhaStatus writes: "|12||dados.mdb|||40" splits into seven fields, with
// action 12 in the 2nd, the file in the 4th and 40 percent in the 7th.
int AcaoZip(const QString& linha) { return numeroInicial(CampoStatusZip(linha, "|", 2)); }
QString ArquivoZip(const QString& linha) { return CampoStatusZip(linha, "|", 4); }
int PercentualZip(const QString& linha) { return numeroInicial(CampoStatusZip(linha, "|", 7)); }

// geraBackup itself sends 10, 12, 13 and 22; a line without a readable number yields 0 and falls
// to the default name.
QString NomeAcaoZip(int acao)
{
    switch (acao) {
    case 10: return QStringLiteral("Procurando");
    case 11: return QStringLiteral("Comentário");
    case 12: return QStringLiteral("Zipando");
    case 13: return QStringLiteral("Zipado");
    case 14: return QStringLiteral("Deszipando");
    case 15: return QStringLiteral("Deszipado");
    case 16: return QStringLiteral("Testando");
    case 17: return QStringLiteral("Testado");
    case 18: return QStringLiteral("Deletando");
    case 19: return QStringLiteral("Deletado");
    case 20: return QStringLiteral("Troca Disco");
    case 21: return QStringLiteral("Visualizar");
    case 22: return QStringLiteral("Erro");
    case 23: return QStringLiteral("Aviso");
    case 24: return QStringLiteral("Sobrescrever");
    case 25: return QStringLiteral("Copiando");
    case 26: return QStringLiteral("Copiado");
    case 255: return QStringLiteral("Abortando");
    default: return QStringLiteral("-=Desconhecido=-");
    }
}

QString linhaStatus(int acao, const QString& arquivo, int percentual)
{
    // The empty fields are part of the format: dropping a bar shifts the positions that ArquivoZip
    // and PercentualZip read.
    return QStringLiteral("|%1||%2|||%3").arg(acao).arg(arquivo).arg(percentual);
}

QString textoProgresso(const QString& linha)
{
    return NomeAcaoZip(AcaoZip(linha)) + QLatin1Char(' ') + ArquivoZip(linha) + QStringLiteral(" -> ") +
           QString::number(PercentualZip(linha)) + QLatin1Char('%');
}

QDate lerData(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    const QString t = v.toString().trimmed();
    // Ten characters hold the date in both forms, so a time of day after it is ignored. Trying ISO
    // first cannot swap day and month, since a text starting with the day does not fit that
    // layout. Text in neither form gives an invalid date.
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

namespace {
QString nomeDoArquivo(const QString& caminhoWindows)
{
    // Qt on Linux does not split at a backslash, so both separators are searched here. With
    // neither present the index is -1 and the whole text is returned.
    const qsizetype i = std::max(caminhoWindows.lastIndexOf('\\'), caminhoWindows.lastIndexOf('/'));
    return caminhoWindows.mid(i + 1);
}

QString mostrado(const QString& caminhoLinux) { return caminhos::windows(caminhoLinux); }

// The same file, reached by any name (a link included).
bool mesmoArquivo(const QString& a, const QString& b)
{
    struct stat sa, sb;
    // Inode numbers are unique only within one device, so both are compared. If either file is
    // missing the answer is false.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool sincroniza(const QString& caminho, bool pasta)
{
    // Flushing a folder makes a new or renamed entry in it durable, which flushing the file alone
    // does not promise.
    const int fd = ::open(QFile::encodeName(caminho).constData(), (pasta ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A size limit makes the kernel end the program at the write that passes it; ignored, the write
// fails (EFBIG) and the failure is reported like a full disk.
void semMorteNoLimiteDeTamanho()
{
    // The static makes this run once; the signal then stays ignored for the whole process, not
    // just for the backup.
    static const bool feito = [] { std::signal(SIGXFSZ, SIG_IGN); return true; }();
    (void)feito;
}
} // namespace

// Removes by name whatever an interrupted run left, including SQLite's companion files. As the
// names are fixed, only one backup may work in a folder at a time.
void limpaRestos(const QString& pasta)
{
    const QDir d(pasta);
    const QString instantaneo = QString::fromLatin1(NomeInstantaneo);
    const QString parcial = QString::fromLatin1(NomeParcial);
    const QStringList filtros{instantaneo, instantaneo + QStringLiteral("-journal"), instantaneo + QStringLiteral("-wal"),
                              instantaneo + QStringLiteral("-shm"), parcial, parcial + QStringLiteral(".*")};
    for (const QFileInfo& f : d.entryInfoList(filtros, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(f.absoluteFilePath());
}

bool ehArquivoDeBackup(const QString& arquivo)
{
    bool ok = false;
    const QStringList nomes = zipar::entradas(arquivo, &ok);
    // The archive must hold a single .mdb entry, matching what geraBackup writes: one entry named
    // after the database file.
    if (!ok || nomes.size() != 1 || !nomes.first().endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) return false;
    // The SQLite header is 15 characters plus a zero byte; the explicit length 16 keeps that zero
    // in the comparison.
    return zipar::inicio(arquivo, nomes.first(), 16, &ok) == QByteArray("SQLite format 3", 16) && ok;
}

Destino avaliaDestino(const QString& arquivoZip, const QString& caminhoBanco, QString* motivo)
{
    auto recusa = [&](const QString& m) {
        if (motivo) *motivo = m;
        return Destino::Recusado;
    };
    const QFileInfo f(arquivoZip);
    const QString nome = f.fileName();
    // Compared without regard to case, since on a share that ignores case a variant spelling would
    // be the very work file that limpaRestos deletes.
    for (const char* reservado : {NomeInstantaneo, NomeParcial})
        if (nome.compare(QLatin1String(reservado), Qt::CaseInsensitive) == 0)
            return recusa(QStringLiteral("O nome \"%1\" é usado pelo sistema durante o backup. Escolha outro nome.").arg(nome));
    if (!f.exists()) return Destino::Livre;
    if (f.isDir())
        return recusa(QStringLiteral("Já existe uma pasta chamada \"%1\". Escolha outro nome.").arg(mostrado(arquivoZip)));
    // Compared by identity and not by path, so a link to a database is refused as well. Blank
    // names are skipped, as they lead to no file.
    for (const QString& b : {caminhoBanco, QString::fromLatin1(banco::CaminhoPrincipal), QString::fromLatin1(banco::CaminhoLocal)})
        if (!b.trimmed().isEmpty() && mesmoArquivo(arquivoZip, caminhos::local(b)))
            return recusa(QStringLiteral("O arquivo \"%1\" é um banco de dados do sistema e não pode ser substituído pelo backup.")
                              .arg(mostrado(arquivoZip)));
    // The same identity test for the configuration files, ahead of the archive test so that the
    // reason given says what the file is.
    for (const QString& c : {caminhos::local(QString::fromLatin1(banco::CaminhoConfBase)), instalacao::arquivoConfiguracoes()})
        if (mesmoArquivo(arquivoZip, c))
            return recusa(QStringLiteral("O arquivo \"%1\" guarda a configuração do sistema e não pode ser substituído pelo backup.")
                              .arg(mostrado(arquivoZip)));
    if (!ehArquivoDeBackup(arquivoZip))
        return recusa(QStringLiteral("O arquivo \"%1\" já existe e não é um backup do sistema, por isso não será substituído. "
                                     "Escolha outro nome.").arg(mostrado(arquivoZip)));
    return Destino::Substituivel;
}

namespace {
// The snapshot of the database at 'origem' (Linux path) as the work file of 'pasta', owner-only
// until done, then with the database's own modes. Its path, or empty with the reason.
QString instantaneo(const QString& pasta, const QString& origem, const QString& caminhoBanco, QString* motivo)
{
    const QString copia = pasta + QLatin1Char('/') + QLatin1String(NomeInstantaneo);
    // O_EXCL demands that the name be free, so callers run limpaRestos first; it also keeps the
    // copy from being written through a link. Mode 0600 applies from creation, before any data
    // arrives.
    const int fd = ::open(QFile::encodeName(copia).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *motivo = QStringLiteral("Não foi possível gravar na pasta \"%1\" (%2).").arg(mostrado(pasta), erros::textoSistema(errno));
        return QString();
    }
    ::close(fd);
    Erro e;
    if (!banco::copiaConsistente(origem, copia, &e)) {
        *motivo = QStringLiteral("Não foi possível copiar o banco de dados \"%1\" para o backup (%2).").arg(caminhoBanco, e.descricao);
        return QString();
    }
    // The copy holds the same data: the same readers.
    struct stat st;
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. If this
    // fails the copy stays owner-only and the backup goes on.
    if (::stat(QFile::encodeName(origem).constData(), &st) == 0)
        (void)::chmod(QFile::encodeName(copia).constData(), st.st_mode & 07777);
    return copia;
}

// What may be copied: the database named exists as a regular file, the folder beside the target too.
bool podeCopiar(const QString& origem, const QString& caminhoBanco, const QString& pasta, QString* motivo)
{
    if (caminhoBanco.trimmed().isEmpty() || !QFileInfo(origem).isFile()) {
        *motivo = QStringLiteral("O banco de dados \"%1\" não foi encontrado.").arg(caminhoBanco);
        return false;
    }
    // The work files are created beside the target, so the folder must exist; nothing here creates
    // it.
    if (!QFileInfo(pasta).isDir()) {
        *motivo = QStringLiteral("A pasta \"%1\" não existe.").arg(mostrado(pasta));
        return false;
    }
    return true;
}
} // namespace

bool geraBackup(const QString& arquivoZip, const QString& caminhoBanco,
                const std::function<void(const QString&)>& status, QString* erro)
{
    auto avisa = [&](int acao, int pct) {
        // The line names the database being read, not the archive being written.
        if (status) status(linhaStatus(acao, caminhoBanco, pct));
    };
    const QString pasta = QFileInfo(arquivoZip).absolutePath();
    auto falha = [&](const QString& motivo) {
        // Every failure from here on leaves through this lambda, so leftovers are gone before the
        // error status is sent and the target is untouched.
        limpaRestos(pasta);
        avisa(22, 0);
        if (erro) *erro = motivo;
        return false;
    };
    avisa(10, 0);
    const QString origem = caminhos::local(caminhoBanco);
    QString motivo;
    // Tested before the target is judged, so a missing database is the reason reported even when
    // the target is also unsuitable.
    if (caminhoBanco.trimmed().isEmpty() || !QFileInfo(origem).isFile())
        return falha(QStringLiteral("O banco de dados \"%1\" não foi encontrado.").arg(caminhoBanco));
    if (avaliaDestino(arquivoZip, caminhoBanco, &motivo) == Destino::Recusado) return falha(motivo);
    if (!podeCopiar(origem, caminhoBanco, pasta, &motivo)) return falha(motivo);
    semMorteNoLimiteDeTamanho();
    limpaRestos(pasta);

    // The snapshot lives on only as long as it is being written: once complete it is read
    // through an open descriptor, its name removed.
    const QString copia = instantaneo(pasta, origem, caminhoBanco, &motivo);
    if (copia.isEmpty()) return falha(motivo);
    const int fd = ::open(QFile::encodeName(copia).constData(), O_RDONLY | O_CLOEXEC);
    // Saved at once, because the removals in limpaRestos can overwrite errno.
    const int errnoAbertura = errno;
    // On Linux an open file stays readable after its name is removed. The uncompressed copy thus
    // disappears by itself if the program dies during compression.
    limpaRestos(pasta);
    if (fd < 0)
        return falha(QStringLiteral("Não foi possível ler a cópia do banco de dados (%1).").arg(erros::textoSistema(errnoAbertura)));

    avisa(12, 0);
    const QString parcial = pasta + QLatin1Char('/') + QLatin1String(NomeParcial);
    const QString interno = nomeDoArquivo(caminhoBanco);
    // A failure text may mention the partial file, so its path is replaced by the name the user
    // chose.
    if (!zipar::compacta(parcial, fd, interno, 3, [&](double pct) { avisa(12, int(std::nearbyint(pct))); }, &motivo))
        return falha(motivo.replace(parcial, mostrado(arquivoZip)));
    // The archive keeps the database's modes: it holds the same data.
    struct stat st;
    // Set while the archive still has its partial name, so the final name never appears with other
    // modes.
    if (::stat(QFile::encodeName(origem).constData(), &st) == 0)
        (void)::chmod(QFile::encodeName(parcial).constData(), st.st_mode & 07777);
    // Flushed before the rename, or a power cut could leave the final name on incomplete data.
    // Both names are in one folder, so the rename swaps in a single step and an older backup
    // survives until the new one is whole.
    if (!sincroniza(parcial, false) ||
        ::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(arquivoZip).constData()) != 0)
        return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2).").arg(mostrado(arquivoZip), erros::textoSistema(errno)));
    (void)sincroniza(pasta, true);
    // Sent only after the rename, so this status means the archive is in place.
    avisa(13, 100);
    return true;
}

bool geraInstantaneo(const QString& destino, const QString& caminhoBanco, QString* erro)
{
    const QString pasta = QFileInfo(destino).absolutePath();
    auto falha = [&](const QString& motivo) {
        limpaRestos(pasta);
        if (erro) *erro = motivo;
        return false;
    };
    const QString origem = caminhos::local(caminhoBanco);
    QString motivo;
    if (!podeCopiar(origem, caminhoBanco, pasta, &motivo)) return falha(motivo);
    // exists() follows links and says no for one whose target is gone, so a dangling link needs
    // its own test.
    if (QFileInfo::exists(destino) || QFileInfo(destino).isSymLink())
        return falha(QStringLiteral("O arquivo \"%1\" já existe.").arg(mostrado(destino)));
    semMorteNoLimiteDeTamanho();
    limpaRestos(pasta);
    const QString copia = instantaneo(pasta, origem, caminhoBanco, &motivo);
    if (copia.isEmpty()) return falha(motivo);
    // link() never replaces a file that appeared meanwhile; where the folder takes no links
    // (some shares), the name was free a moment ago.
    const QByteArray de = QFile::encodeName(copia), para = QFile::encodeName(destino);
    const auto poeNoLugar = [&] {
        if (::link(de.constData(), para.constData()) == 0) return true;
        // The rename is tried only for errors meaning that links are unsupported. Any other, such
        // as the name being taken, counts as a failure and the existing file stays.
        return (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) && !QFileInfo::exists(destino)
               && ::rename(de.constData(), para.constData()) == 0;
    };
    if (!sincroniza(copia, false) || !poeNoLugar())
        return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2).").arg(mostrado(destino), erros::textoSistema(errno)));
    // After link() the data has two names; this removes the work name and leaves destino. After a
    // rename there is nothing left to remove.
    limpaRestos(pasta);
    (void)sincroniza(pasta, true);
    return true;
}

} // namespace backup
