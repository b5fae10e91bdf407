#include "AreaDeTrabalho.h"
#include "Harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace teste {

namespace {
const char* const Variaveis[] = {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};
}

AreaDeTrabalho::AreaDeTrabalho(const QString& area)
{
    // A variable that was not set is kept as nullopt, apart from one set to an empty text, so the
    // destructor can unset it again.
    for (const char* v : Variaveis)
        antes_.emplace_back(v, qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt);
    const QDir d(dir_.path());
    for (const char* p : {"bin", "casa/applications", "dados1/applications", "dados2/applications", "marcas"}) d.mkpath(p);
    qputenv("PATH", QFile::encodeName(d.filePath("bin")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(d.filePath("casa")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(d.filePath("dados1") + ':' + d.filePath("dados2")));
    if (area.isEmpty()) qunsetenv("XDG_CURRENT_DESKTOP");
    else qputenv("XDG_CURRENT_DESKTOP", area.toUtf8());
}

AreaDeTrabalho::~AreaDeTrabalho()
{
    for (const auto& [v, valor] : antes_) {
        if (valor) qputenv(v, *valor);
        else qunsetenv(v);
    }
}

QString AreaDeTrabalho::marca(const QString& nome) const
{
    // Slashes become underscores to keep the marks in one flat folder, so "a/b" and "a_b" would
    // share a mark.
    return QDir(dir_.path()).filePath("marcas/" + QString(nome).replace(u'/', u'_'));
}

QString AreaDeTrabalho::programa(const QString& nome)
{
    const QString caminho = QDir(dir_.path()).filePath(nome.contains(u'/') ? nome : "bin/" + nome);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    // Written whole, then renamed: the test never reads half of it. Nothing here is on the PATH.
    const QByteArray m = QFile::encodeName(marca(nome));
    // Each argument takes one line, so one holding a line break would come back as two. mv needs
    // its full path because PATH has only the test's folder.
    f.write("#!/bin/sh\n: > '" + m + ".tmp'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + m + ".tmp'; done\n/bin/mv '" + m
            + ".tmp' '" + m + "'\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(caminho).absoluteFilePath();
}

void AreaDeTrabalho::aplicativo(const QString& id, const QStringList& linhas, int pasta)
{
    const char* pastas[] = {"casa", "dados1", "dados2"};
    const QString caminho = QDir(dir_.path()).filePath(QString(pastas[pasta]) + "/applications/" + id);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write("[Desktop Entry]\n" + linhas.join(u'\n').toUtf8() + '\n');
}

std::optional<QStringList> AreaDeTrabalho::rodou(const QString& nome) const
{
    const QString m = marca(nome);
    if (!aguarda([&] { return QFileInfo::exists(m); }, 5000)) return std::nullopt;
    QFile f(m);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringList r = QString::fromUtf8(f.readAll()).split(u'\n');
    // Drops the piece after the final line break. A program run without arguments thus gives an
    // empty list, not one empty argument.
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
}

} // namespace teste
