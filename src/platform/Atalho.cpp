/*
 * Builds the text of a Desktop Entry launcher and puts it on disk. comando checks the program's
 * path and yields the argument list; grava takes such a list, has conteudo turn it into text
 * through linhaExec and valorEscapado, and writes the result. Failures travel as Portuguese
 * messages through the erro pointer, with an empty list or false as the signal, so an empty list
 * from comando passed on to grava is refused there.
 */
#include "Atalho.h"
#include "ErroSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atalho {

namespace {

// The characters that make an Exec argument need its quotes.
bool reservado(QChar c)
{
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reservados.contains(c);
}

QString argumento(const QString& a)
{
    // Quotes are decided over the whole argument before anything is copied, since the escapes
    // depend on them. Example: 50% $x holds a blank and a dollar, so it becomes "50%% \$x" with
    // its quotes. An empty argument is quoted too, or it would vanish from the line.
    bool aspas = a.isEmpty();
    for (const QChar c : a) aspas = aspas || reservado(c);
    QString r;
    if (aspas) r += u'"';
    for (const QChar c : a) {
        if (aspas && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) r += u'\\';
        r += c;
        if (c == u'%') r += u'%';   // a field code would be expanded
    }
    if (aspas) r += u'"';
    return r;
}

bool escreveTudo(int fd, const QByteArray& dados)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        // A write may take only part of the bytes, so the next one starts at 'feito'. An
        // interrupted call is repeated; zero counts as failure, which keeps the loop from
        // spinning.
        const ssize_t n = ::write(fd, dados.constData() + feito, size_t(dados.size() - feito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        feito += n;
    }
    return true;
}

} // namespace

QString valorEscapado(const QString& valor)
{
    QString r;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c == u'\\') r += QStringLiteral("\\\\");
        else if (c == u'\n') r += QStringLiteral("\\n");
        else if (c == u'\t') r += QStringLiteral("\\t");
        else if (c == u'\r') r += QStringLiteral("\\r");
        else if (c == u' ' && i == 0) r += QStringLiteral("\\s");   // a leading blank would be dropped
        else r += c;
    }
    return r;
}

QString linhaExec(const QStringList& argumentos)
{
    QStringList partes;
    for (const QString& a : argumentos) partes << argumento(a);
    // Quoting comes first and string escaping second, because a reader undoes them in the opposite
    // order: the \$ made by argumento ends up as \\$ in the file.
    return valorEscapado(partes.join(u' '));
}

QStringList comando(const QString& programa, const QString& raiz, QString* erro)
{
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        return QStringList{};
    };
    if (!QDir::isAbsolutePath(programa)) return falha(QStringLiteral("O caminho do programa não é absoluto: %1").arg(programa));
    if (raiz.isEmpty()) return {programa};
    // env takes every leading argument with '=' for a variable: the program's must have none.
    if (programa.contains(u'='))
        return falha(QStringLiteral("O caminho do programa contém \"=\", que o comando env tomaria por uma variável: %1").arg(programa));
    // A relative root is made absolute here, against the current folder, since the launcher will
    // be started from another one.
    return {QStringLiteral("env"), QStringLiteral("TALVO_ROOT=") + QDir(raiz).absolutePath(), programa};
}

QString conteudo(const QStringList& comando)
{
    // Both values go into one arg call, so a "%1" or "%2" inside them is not taken for a
    // placeholder.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n")
        .arg(valorEscapado(QString::fromLatin1(Nome)), linhaExec(comando));
}

QString arquivo(const QString& pasta) { return pasta + u'/' + QString::fromLatin1(Nome) + QStringLiteral(".desktop"); }

bool grava(const QString& pasta, const QStringList& comando, QString* erro)
{
    const QString destino = arquivo(pasta);
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    if (comando.isEmpty()) return falha(QStringLiteral("Não há comando para o atalho."));
    if (!QFileInfo(pasta).isDir()) return falha(QStringLiteral("A pasta da área de trabalho \"%1\" não existe.").arg(pasta));
    // Leftovers of a run cut short: hidden, so no desktop shows them, and removed here.
    const QString prefixo = u'.' + QString::fromLatin1(Nome) + QStringLiteral(".desktop.");
    for (const QFileInfo& f : QDir(pasta).entryInfoList({prefixo + u'*'}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(f.absoluteFilePath());

    // mkstemp writes the real name over the X's in this buffer, which the rename and unlink below
    // then use. Being in the same folder as the target keeps the rename within one filesystem.
    QByteArray modelo = QFile::encodeName(pasta + u'/' + prefixo + QStringLiteral("XXXXXX"));
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0) return falha(QStringLiteral("Não foi possível gravar na pasta \"%1\" (%2).").arg(pasta, erros::textoSistema(errno)));
    const QByteArray dados = conteudo(comando).toUtf8();
    // mkstemp creates the file as 0600, hence the fchmod. The data is synced before the rename, so
    // the final name does not point at unwritten contents after a crash.
    const bool escrito = escreveTudo(fd, dados) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const int errnoEscrita = errno;
    const bool fechado = ::close(fd) == 0;
    if (!escrito || !fechado || ::rename(modelo.constData(), QFile::encodeName(destino).constData()) != 0) {
        const int n = !escrito ? errnoEscrita : errno;
        ::unlink(modelo.constData());
        return falha(QStringLiteral("Não foi possível gravar o atalho \"%1\" (%2).").arg(destino, erros::textoSistema(n)));
    }
    // Syncing the folder makes the rename itself durable. It is best effort: the launcher is
    // already in place, so a failure here is not reported.
    const int dir = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

QString pastaDaAreaDeTrabalho() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

} // namespace atalho
