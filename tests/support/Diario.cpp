/*
 * Keeps two text files per library in one folder: a .txt journal, read and deleted here, and a
 * .roteiro script, appended to here. The folder comes from the environment at each call, so
 * changing TALVO_ROOT moves later calls to another one.
 */
#include "Diario.h"

#include "platform/Biblioteca.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace diario {

QString pasta()
{
    // Same rule as the emulators, which read the environment themselves.
    const QByteArray raiz = qgetenv("TALVO_ROOT");
    if (!raiz.isEmpty()) return QString::fromLocal8Bit(raiz) + "/diarios";
    return QDir::homePath() + "/.local/share/talvo-plus/diarios";
}

static QString arquivo(const QString& biblioteca, const char* extensao)
{
    return pasta() + "/" + biblioteca + extensao;
}

QStringList le(const QString& biblioteca)
{
    QFile f(arquivo(biblioteca, ".txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = QString::fromUtf8(f.readAll()).split('\n');
    // Text ending in a newline splits with an empty last piece: "A()\nB()\n" gives "A()", "B()",
    // "". An empty file gives one empty piece, so it ends as an empty list.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

QStringList funcoes(const QString& biblioteca)
{
    QStringList r;
    // With no "(" indexOf gives -1, and left(-1) keeps the whole line.
    for (const QString& l : le(biblioteca)) r << l.left(l.indexOf('('));
    return r;
}

void limpa(const QString& biblioteca) { QFile::remove(arquivo(biblioteca, ".txt")); }

void roteiro(const QString& biblioteca, const QString& funcao, const QString& valor)
{
    QDir().mkpath(pasta());
    QFile f(arquivo(biblioteca, ".roteiro"));
    // Append keeps earlier answers in call order; QFile would not create the folder itself.
    if (!f.open(QIODevice::Append)) return;
    f.write((funcao + "=" + valor + "\n").toUtf8());
}

void limpaRoteiro(const QString& biblioteca) { QFile::remove(arquivo(biblioteca, ".roteiro")); }

void limpaTudo()
{
    QDir d(pasta());
    for (const QString& n : d.entryList({"*.txt", "*.roteiro"}, QDir::Files)) d.remove(n);
}

void usaEmuladores() { Biblioteca::definePastasExtras({QStringLiteral(TALVO_BIN_DIR)}); }

bool emuladorExiste(const QString& biblioteca)
{
    return QFileInfo::exists(QStringLiteral(TALVO_BIN_DIR) + "/lib" + biblioteca + ".so");
}

} // namespace diario
