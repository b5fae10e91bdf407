#pragma once
// A desktop of the test's own: for the life of the object PATH, XDG_DATA_HOME, XDG_DATA_DIRS and
// XDG_CURRENT_DESKTOP point into a temporary folder, so the only programs and applications
// there are those the test puts there.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

namespace teste {

class AreaDeTrabalho {
public:
    explicit AreaDeTrabalho(const QString& area = QString());   // XDG_CURRENT_DESKTOP
    ~AreaDeTrabalho();
    AreaDeTrabalho(const AreaDeTrabalho&) = delete;
    AreaDeTrabalho& operator=(const AreaDeTrabalho&) = delete;

    // A program called 'nome' on the PATH (or at 'nome' under the folder when it holds a '/'),
    // which writes the arguments it was started with for rodou(). Its absolute path.
    QString programa(const QString& nome);
    // An application of the desktop: 'id' (a .desktop file's name, "a/b.desktop" for a
    // subfolder) with these lines under [Desktop Entry], in XDG_DATA_HOME (pasta 0) or the
    // n-th folder of XDG_DATA_DIRS (1, 2).
    void aplicativo(const QString& id, const QStringList& linhas, int pasta = 1);
    QString pasta() const { return dir_.path(); }
    // The arguments the program 'nome' was started with, once it has run (waited for a while);
    // nothing when it never ran.
    std::optional<QStringList> rodou(const QString& nome) const;

private:
    QString marca(const QString& nome) const;
    QTemporaryDir dir_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> antes_;
};

} // namespace teste
