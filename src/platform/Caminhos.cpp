/*
 * Translates between Windows paths and the Linux tree under the root folder, where dosdevices
 * holds an entry for each drive or port. local goes from Windows to Linux and windows goes back;
 * both start from raiz, which is worked out anew at each call, so a change of root takes effect at
 * once. local does not require the target to exist, which lets callers name files still to be
 * created.
 */
#include "Caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace caminhos {

namespace {
QString& raizDefinida()
{
    static QString r;
    return r;
}

// The existing entry of 'pasta' that is 'nome' without regard to case; empty when none.
QString entradaExistente(const QString& pasta, const QString& nome)
{
    const QDir d(pasta);
    // The exact spelling wins, which settles the choice when two entries differ only in case and
    // spares listing the folder.
    if (QFileInfo::exists(pasta + u'/' + nome))
        return nome;
    const QStringList todas = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : todas)
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}
} // namespace

QString raiz()
{
    // A root set by defineRaiz comes before the environment, and the folder under the home is the
    // last resort. Setting an empty root brings back the other two.
    if (!raizDefinida().isEmpty())
        return raizDefinida();
    const QString env = qEnvironmentVariable("TALVO_ROOT");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.local/share/talvo-plus");
}

void defineRaiz(const QString& r) { raizDefinida() = r.isEmpty() ? QString() : QDir::cleanPath(r); }

QString local(const QString& caminhoWindows)
{
    if (ehDispositivo(caminhoWindows))
        return dispositivo(caminhoWindows);
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):(.*)$"));
    const auto m = drive.match(caminhoWindows);
    // A text without a drive letter, such as a Linux path, comes back untouched.
    if (!m.hasMatch())
        return caminhoWindows;

    const QString dosdevices = raiz() + QStringLiteral("/dosdevices");
    const QString letra = m.captured(1).toLower() + u':';
    QString atual = dosdevices + u'/';
    QString e = entradaExistente(dosdevices, letra);
    atual += e.isEmpty() ? letra : e;
    // Stays true only while the path so far was found on disk.
    bool existe = !e.isEmpty();

    QStringList partes;
    for (const QString& p : m.captured(2).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) {
            // Never above the drive's folder.
            if (!partes.isEmpty()) partes.removeLast();
            continue;
        }
        // Windows drops the blanks and dots that end a name: "Base.mdb " is "Base.mdb".
        QString nome = p;
        while (nome.endsWith(u' ') || nome.endsWith(u'.')) nome.chop(1);
        // A part made only of dots and blanks, such as "...", is empty by now and is dropped.
        if (!nome.isEmpty()) partes << nome;
    }
    // Each part that exists is taken with the spelling it has on disk.
    for (const QString& p : partes) {
        // After the first part that is missing, the rest is added as written. With only "c:/Dados"
        // on disk, "C:\DADOS\Novo\a.txt" ends in "c:/Dados/Novo/a.txt".
        if (existe) {
            e = entradaExistente(atual, p);
            existe = !e.isEmpty();
            atual += u'/' + (existe ? e : p);
        } else {
            atual += u'/' + p;
        }
    }
    return atual;
}

bool ehDispositivo(const QString& nome)
{
    // One digit from 1 to 9 with an optional colon: "lpt1:" matches, "COM10" and "COM1.txt" do
    // not.
    static const QRegularExpression re(QStringLiteral("^(LPT|COM)[1-9]:?$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(nome.trimmed()).hasMatch();
}

QString dispositivo(const QString& nome)
{
    if (!ehDispositivo(nome))
        return QString();
    QString n = nome.trimmed().toLower();
    if (n.endsWith(u':')) n.chop(1);
    return raiz() + QStringLiteral("/dosdevices/") + n;
}

QString windows(const QString& caminhoLinux)
{
    const QString limpo = QDir::cleanPath(QFileInfo(caminhoLinux).absoluteFilePath());
    const QDir dosdevices(raiz() + QStringLiteral("/dosdevices"));
    // The drive's own spelling first, then where it leads (a drive may be a link to a folder).
    for (const QFileInfo& f : dosdevices.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString n = f.fileName();
        // Skips the port entries and anything else that is not a letter and a colon.
        if (n.size() != 2 || n[1] != u':' || !n[0].isLetter()) continue;
        for (const QString& base : {QDir::cleanPath(f.absoluteFilePath()), f.canonicalFilePath()}) {
            if (base.isEmpty()) continue;
            // The slash keeps a drive at "/dados" from claiming "/dados2/x". For "/dados/x" the
            // rest is "/x", which gives "C:\x" on drive c:; the drive's folder itself gives "C:\".
            if (limpo == base || limpo.startsWith(base + u'/')) {
                QString resto = limpo.mid(base.size());
                resto.replace(u'/', u'\\');
                return n.toUpper() + (resto.isEmpty() ? QStringLiteral("\\") : resto);
            }
        }
    }
    // On no drive: the path is returned as it was given, not in its cleaned form.
    return caminhoLinux;
}

QString pastaPrograma()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // applicationDirPath needs the application object; before it exists, the kernel's link to the
    // running executable gives the same folder.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

} // namespace caminhos
