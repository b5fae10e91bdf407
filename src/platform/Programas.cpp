/*
 * Opens links and starts outside programs, picking a desktop application when the calculator or
 * the notepad is asked for. The choice is made in comando(): it sorts the name into a kind, looks
 * through the .desktop files for the matching category, then tries candidatos() on the PATH and,
 * for the editor, xdg-open. inicia() runs the result detached, localiza() only reports its path,
 * and iniciaFerramenta() tells the user when nothing was found. A handler set by defineManipulador
 * takes over links and starts before any search.
 */
#include "Programas.h"
#include "Mensagens.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>
#include <QUrl>

namespace programas {

namespace {
std::function<bool(const QString&, const QStringList&)>& manipulador()
{
    static std::function<bool(const QString&, const QStringList&)> h;
    return h;
}

enum class Tipo { Outro, Calculadora, Editor };

// Only the file name counts, in any letter case and without outer spaces: "/x/CALC.EXE" is the
// calculator.
Tipo tipoDe(const QString& programa)
{
    const QString n = QFileInfo(programa.trimmed()).fileName().toLower();
    if (n == QLatin1String("calc.exe") || n == QLatin1String("calc")) return Tipo::Calculadora;
    if (n == QLatin1String("notepad.exe") || n == QLatin1String("notepad")) return Tipo::Editor;
    return Tipo::Outro;
}

// A program name or path as the shell would run it; empty when it is not there.
QString executavel(const QString& nome)
{
    if (nome.isEmpty()) return QString();
    // A name with a slash is checked as that very file, relative to the current folder if need be,
    // and is not looked up on the PATH.
    if (nome.contains(u'/')) {
        const QFileInfo f(nome);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(nome);
}

QStringList ambiente(const char* variavel, const QString& padrao)
{
    // Unset and empty both take the default.
    QString v = qEnvironmentVariable(variavel);
    if (v.isEmpty()) v = padrao;
    return v.split(u':', Qt::SkipEmptyParts);
}

// The folders of the desktop's applications, most important first.
QStringList pastasDeAplicativos()
{
    QStringList r;
    const QString casa = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    // The user's folder comes first because an entry found earlier hides the same id in later
    // folders.
    for (const QString& d : QStringList{casa} + ambiente("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        r << QDir::cleanPath(d + QStringLiteral("/applications"));
    return r;
}

// A value of a .desktop file with its escapes read (\s \n \t \r \\).
QString valor(const QString& bruto)
{
    QString r;
    for (int i = 0; i < bruto.size(); ++i) {
        const QChar c = bruto[i];
        if (c != u'\\' || i + 1 == bruto.size()) {
            r += c;
            continue;
        }
        // Both characters are consumed together, so two backslashes followed by an s give a
        // backslash and an s, not a space.
        const QChar n = bruto[++i];
        if (n == u's') r += u' ';
        else if (n == u'n') r += u'\n';
        else if (n == u't') r += u'\t';
        else if (n == u'r') r += u'\r';
        else if (n == u'\\') r += u'\\';
        else r += QString(u'\\') + n;   // kept for the Exec rules below
    }
    return r;
}

// The [Desktop Entry] group of a .desktop file: its unlocalised keys.
QHash<QString, QString> entradaDe(const QString& arquivo)
{
    QHash<QString, QString> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return r;
    QTextStream in(&f);
    bool noGrupo = false;
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#')) continue;
        if (linha.startsWith(u'[')) {
            // Any other header ends the group, which keeps the Exec of an action group from being
            // read as the application's own.
            noGrupo = linha == QLatin1String("[Desktop Entry]");
            continue;
        }
        const int igual = linha.indexOf(u'=');
        // The index is -1 for a line without "=" and 0 for one with no key before it.
        if (!noGrupo || igual <= 0) continue;
        const QString chave = linha.left(igual).trimmed();
        // Translated keys such as "Name[pt]" are left out, and the first of a repeated key stays.
        if (chave.contains(u'[') || r.contains(chave)) continue;
        r.insert(chave, valor(linha.mid(igual + 1).trimmed()));
    }
    return r;
}

// These lists usually end in ";": "GNOME;Unity;" gives two names, as the empty last part is
// dropped.
QStringList lista(const QString& v) { return v.split(u';', Qt::SkipEmptyParts); }

// An Exec line split into arguments as the desktop entry rules say, field codes dropped (the
// program is started on nothing).
QStringList argumentosDe(const QString& exec)
{
    QStringList r;
    QString atual;
    // temAtual tells an empty quoted argument from no argument: prog "" x gives three arguments,
    // the second one empty.
    bool temAtual = false, aspas = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (aspas) {
            // Within quotes a backslash escapes only these four characters; before any other it
            // stays as text.
            if (c == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) atual += exec[++i];
            else if (c == u'"') aspas = false;
            else atual += c;
        } else if (c == u'"') {
            aspas = temAtual = true;
        } else if (c.isSpace()) {
            if (temAtual) r << atual;
            atual.clear();
            temAtual = false;
        } else {
            atual += c;
            temAtual = true;
        }
    }
    if (temAtual) r << atual;
    QStringList semCodigos;
    for (const QString& a : r) {
        // A code standing alone goes away whole, so the program does not receive an empty argument
        // in its place.
        if (a.size() == 2 && a[0] == u'%' && a[1] != u'%') continue;   // %f %U %i %c %k ...
        QString t;
        for (int i = 0; i < a.size(); ++i) {
            // Codes inside a longer argument are cut out: "--file=%f" becomes "--file=" and
            // "100%%" becomes "100%". A "%" at the very end stays.
            if (a[i] != u'%' || i + 1 == a.size()) t += a[i];
            else if (a[++i] == u'%') t += u'%';
        }
        semCodigos << t;
    }
    return semCodigos;
}

// The first usable application of the category, the running desktop's own first.
std::optional<Comando> aplicativoDaCategoria(const QString& categoria)
{
    // The variable may hold several names: "ubuntu:GNOME" matches a list that has either one.
    const QStringList areas = ambiente("XDG_CURRENT_DESKTOP", QString());
    const auto daArea = [&](const QStringList& nomes) {
        for (const QString& a : areas)
            if (nomes.contains(a, Qt::CaseInsensitive)) return true;
        return false;
    };
    QSet<QString> vistos;   // a desktop file id hides the same id in later folders
    std::optional<Comando> primeiro;
    for (const QString& pasta : pastasDeAplicativos()) {
        QStringList arquivos;
        QDirIterator it(pasta, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) arquivos << it.next();
        // The folder is read in no fixed order; sorting makes the same files give the same choice
        // each time.
        arquivos.sort();
        for (const QString& arquivo : arquivos) {
            // Subfolders become part of the id: "kde/kcalc.desktop" is "kde-kcalc.desktop".
            const QString id = QDir(pasta).relativeFilePath(arquivo).replace(u'/', u'-');
            if (vistos.contains(id)) continue;
            // Marked before the entry is read, so a user's copy with Hidden=true also takes the
            // system's copy out of the choice.
            vistos.insert(id);
            const QHash<QString, QString> e = entradaDe(arquivo);
            const auto sim = [&](const char* chave) { return e.value(QLatin1String(chave)) == QLatin1String("true"); };
            if (e.value(QStringLiteral("Type")) != QLatin1String("Application") || sim("Hidden") || sim("NoDisplay")
                || sim("Terminal") || !lista(e.value(QStringLiteral("Categories"))).contains(categoria))
                continue;
            const QStringList so = lista(e.value(QStringLiteral("OnlyShowIn")));
            // With no current desktop known, an entry with OnlyShowIn is refused and NotShowIn
            // excludes nothing.
            if ((!so.isEmpty() && !daArea(so)) || daArea(lista(e.value(QStringLiteral("NotShowIn"))))) continue;
            if (e.contains(QStringLiteral("TryExec")) && executavel(e.value(QStringLiteral("TryExec"))).isEmpty()) continue;
            QStringList args = argumentosDe(e.value(QStringLiteral("Exec")));
            // A missing or blank Exec gives an empty name here, so the entry is skipped before
            // removeFirst, which needs an element.
            const QString programa = executavel(args.value(0));
            if (programa.isEmpty()) continue;
            args.removeFirst();
            const Comando c{programa, args};
            if (!so.isEmpty()) return c;   // made for this desktop
            // Held while the search goes on through the other folders: a later entry that names
            // this desktop still wins over it.
            if (!primeiro) primeiro = c;
        }
    }
    return primeiro;
}
} // namespace

// Listed by preference, since comando() takes the first one that is installed. Any other name is
// its own sole candidate.
QStringList candidatos(const QString& programa)
{
    switch (tipoDe(programa)) {
    case Tipo::Calculadora:
        return {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc", "qalculate-gtk"};
    case Tipo::Editor:
        return {"gedit", "gnome-text-editor", "kate", "mousepad", "xed", "pluma", "leafpad"};
    case Tipo::Outro: break;
    }
    return {programa.trimmed()};
}

std::optional<Comando> comando(const QString& programa)
{
    const Tipo t = tipoDe(programa);
    if (t != Tipo::Outro) {
        if (auto c = aplicativoDaCategoria(t == Tipo::Calculadora ? QStringLiteral("Calculator") : QStringLiteral("TextEditor")))
            return c;
    }
    for (const QString& c : candidatos(programa))
        if (const QString achado = executavel(c); !achado.isEmpty()) return Comando{achado, {}};
    // xdg-open needs something to open, so the flag makes inicia() add a new empty text file.
    if (t == Tipo::Editor)
        if (const QString abre = executavel(QStringLiteral("xdg-open")); !abre.isEmpty()) return Comando{abre, {}, true};
    return std::nullopt;
}

QString localiza(const QString& programa)
{
    const std::optional<Comando> c = comando(programa);
    return c ? c->programa : QString();
}

bool abreLink(const QString& url)
{
    // The handler gets the link as it was given, before it is parsed or checked.
    if (manipulador())
        return manipulador()(url, {});
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // fromUserInput supplies a missing scheme, so a bare host name still opens as a web address.
    const QUrl u = QUrl::fromUserInput(url);
    return u.isValid() && QDesktopServices::openUrl(u);
}

bool inicia(const QString& programa, const QStringList& args)
{
    if (manipulador())
        return manipulador()(programa, args);
    std::optional<Comando> c = comando(programa);
    if (!c)
        return false;
    // The application's own arguments come first, then the caller's, then the new text file if
    // there is one.
    QStringList todos = c->args + args;
    if (c->textoNovo) {
        // The X's are replaced by characters that make the name unique, so each start gets a file
        // of its own.
        QTemporaryFile texto(QDir::tempPath() + QStringLiteral("/Bloco de Notas-XXXXXX.txt"));
        texto.setAutoRemove(false);   // the editor keeps it open
        if (!texto.open())
            return false;
        todos << texto.fileName();
    }
    // The program outlives this one; true means that it was started, not that it ended well.
    return QProcess::startDetached(c->programa, todos);
}

void iniciaFerramenta(const QString& programa)
{
    // With a handler set nothing is searched, so the box does not appear even where no program is
    // installed.
    if (!manipulador() && !comando(programa)) {
        const Tipo t = tipoDe(programa);
        const QString texto =
            t == Tipo::Calculadora ? QString::fromUtf8("Nenhuma calculadora foi encontrada neste computador, Verifique!!!")
            : t == Tipo::Editor    ? QString::fromUtf8("Nenhum editor de textos foi encontrado neste computador, Verifique!!!")
                                   : QString::fromUtf8("O programa %1 não foi encontrado neste computador, Verifique!!!").arg(programa);
        msg::MsgBox(texto, msg::Exclamation);
        return;
    }
    (void)inicia(programa);   // a failure to start is ignored, as on Windows
}

// An empty function brings back the real links and starts.
void defineManipulador(std::function<bool(const QString&, const QStringList&)> h) { manipulador() = std::move(h); }

} // namespace programas
