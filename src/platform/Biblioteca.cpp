/*
 * Finds a shared library under several spellings of its Windows name and hands out its functions.
 * The first call to carregada or funcao runs the search, and its outcome, good or bad, holds for
 * the life of the object. Pointers from funcao belong to the loaded library and must not be used
 * after the Biblioteca is destroyed. The extra folders are shared by the whole process and have to
 * be set before that first call.
 */
#include "Biblioteca.h"
#include "Caminhos.h"

#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

namespace {
QStringList& pastasExtras()
{
    static QStringList p;
    return p;
}

// "BemaFi32.dll" -> libBemaFi32.so, BemaFi32.so, libbemafi32.so, bemafi32.so.
QStringList nomesCandidatos(const QString& nomeWindows)
{
    QString base = QFileInfo(nomeWindows).fileName();
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    QStringList r;
    // A name already in lower case would give the same files twice, hence the duplicate check.
    for (const QString& b : {base, base.toLower()}) {
        for (const QString& n : {QStringLiteral("lib") + b + QStringLiteral(".so"), b + QStringLiteral(".so")})
            if (!r.contains(n))
                r << n;
    }
    return r;
}
} // namespace

Biblioteca::Biblioteca(const QString& nomeWindows) : nome_(nomeWindows) {}

Biblioteca::~Biblioteca()
{
    if (handle_)
        dlclose(handle_);
}

void Biblioteca::definePastasExtras(const QStringList& pastas) { pastasExtras() = pastas; }

bool Biblioteca::carregada()
{
    if (tentou_)
        return handle_ != nullptr;
    // Set before the search, so a failed one is not repeated at each call.
    tentou_ = true;
    const QStringList nomes = nomesCandidatos(nome_);
    QString ultimoErro;
    auto tentaPastas = [&](const QStringList& pastas) {
        for (const QString& pasta : pastas) {
            if (pasta.isEmpty())
                continue;
            for (const QString& n : nomes) {
                const QString caminho = pasta + u'/' + n;
                if (!QFileInfo(caminho).isFile())
                    continue;
                // RTLD_NOW resolves undefined functions at once: a library with something missing
                // fails here and the search moves on, instead of breaking in a later call.
                // RTLD_LOCAL keeps its symbols from satisfying other libraries.
                handle_ = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
                if (handle_)
                    return true;
                ultimoErro = QString::fromLocal8Bit(dlerror());
            }
        }
        return false;
    };
    // The installation's own folder and the system's library path come before the program's
    // folder, where our emulated libraries sit: a vendor's library wins where it is installed.
    if (tentaPastas(QStringList(pastasExtras()) << caminhos::raiz() + QStringLiteral("/lib")))
        return true;
    // A name without a slash makes dlopen search the system's own path. An error from a file that
    // was found earlier is kept, as it tells more than "not found".
    for (const QString& n : nomes) {
        handle_ = dlopen(QFile::encodeName(n).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle_)
            return true;
        if (ultimoErro.isEmpty())
            ultimoErro = QString::fromLocal8Bit(dlerror());
    }
    if (tentaPastas({caminhos::pastaPrograma()}))
        return true;
    erro_ = QStringLiteral("Biblioteca %1 não encontrada (%2)").arg(nome_, ultimoErro);
    return false;
}

void* Biblioteca::funcao(const char* nome)
{
    if (!carregada())
        return nullptr;
    const QByteArray chave(nome);
    const auto it = funcoes_.constFind(chave);
    if (it != funcoes_.constEnd())
        return it.value();
    dlerror();
    void* f = dlsym(handle_, nome);
    if (!f)
        erro_ = QStringLiteral("Função %1 não encontrada em %2").arg(QString::fromLatin1(chave), nome_);
    // A missing function is remembered as null too, so it is looked up only once.
    funcoes_.insert(chave, f);
    return f;
}
