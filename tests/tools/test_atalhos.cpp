// talvo-atalhos as the user runs it: the launcher on the desktop folder the XDG user folders
// name, field by field; a failure on stderr; and the launcher started as a desktop starts it
// (GLib's gio launch, under a virtual X server), reaching the program beside the tool with the
// installation's root, whatever characters their paths hold.
#include "support/Harness.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString programa(const QString& nome) { return QStringLiteral(TALVO_BIN_DIR) + u'/' + nome; }

QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A home of the test's own whose user folders name "Área de Trabalho" as the desktop.
struct Casa {
    QTemporaryDir dir;
    QString mesa() const { return dir.path() + QString::fromUtf8("/Área de Trabalho"); }
    Casa()
    {
        EXPECT_TRUE(QDir().mkpath(dir.path() + "/.config"));
        QFile f(dir.path() + "/.config/user-dirs.dirs");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString::fromUtf8("XDG_DESKTOP_DIR=\"$HOME/Área de Trabalho\"\n").toUtf8());
    }
    QProcessEnvironment ambiente(const QString& raiz) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.path() + "/.config");
        env.insert("XDG_RUNTIME_DIR", dir.path());
        if (raiz.isNull()) env.remove("TALVO_ROOT");
        else env.insert("TALVO_ROOT", raiz);
        return env;
    }
};

struct Saida {
    int codigo = -1;
    QString saida, erros;
};

Saida roda(const QString& executavel, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(executavel, {});
    Saida s;
    if (!p.waitForStarted() || !p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << executavel.toStdString() << " não terminou";
        return s;
    }
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.saida = QString::fromUtf8(p.readAllStandardOutput());
    s.erros = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// The launcher's keys, read as a desktop reads its group (a key twice fails).
QMap<QString, QString> campos(const QByteArray& texto)
{
    QMap<QString, QString> r;
    const QStringList linhas = QString::fromUtf8(texto).split(u'\n');
    EXPECT_EQ(linhas.value(0), "[Desktop Entry]");
    for (const QString& l : linhas.mid(1)) {
        if (l.isEmpty()) continue;
        const qsizetype i = l.indexOf(u'=');
        EXPECT_GT(i, 0) << l.toStdString();
        EXPECT_FALSE(r.contains(l.left(i))) << l.toStdString();
        r.insert(l.left(i), l.mid(i + 1));
    }
    return r;
}

TEST(Atalhos, LancadorNaAreaDeTrabalhoCampoACampo)
{
    Casa casa;
    ASSERT_TRUE(QDir().mkpath(casa.mesa()));
    const QString raiz = casa.dir.path() + "/loja 1";
    const Saida s = roda(programa("talvo-atalhos"), casa.ambiente(raiz));
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    const QString arquivo = casa.mesa() + "/Talvo-Plus PDV.desktop";
    EXPECT_EQ(s.saida, "Atalho criado: " + arquivo + "\n");
    const QMap<QString, QString> c = campos(le(arquivo));
    EXPECT_EQ(c.keys(), (QStringList{"Exec", "Name", "Terminal", "Type"}));   // no Path: the desktop's own folder
    EXPECT_EQ(c.value("Type"), "Application");
    EXPECT_EQ(c.value("Name"), "Talvo-Plus PDV");
    EXPECT_EQ(c.value("Terminal"), "false");
    EXPECT_EQ(c.value("Exec"), "env \"TALVO_ROOT=" + raiz + "\" " + programa("talvo-plus"));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);

    // Without TALVO_ROOT: the program alone, on its default installation; again one file.
    const Saida outra = roda(programa("talvo-atalhos"), casa.ambiente(QString()));
    ASSERT_EQ(outra.codigo, 0) << outra.erros.toStdString();
    EXPECT_EQ(campos(le(arquivo)).value("Exec"), programa("talvo-plus"));
    EXPECT_EQ(QDir(casa.mesa()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Talvo-Plus PDV.desktop"});
}

TEST(Atalhos, SemAreaDeTrabalhoDizNoConsoleESaiComErro)
{
    Casa casa;   // the desktop folder the user folders name does not exist
    const Saida s = roda(programa("talvo-atalhos"), casa.ambiente(QString()));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.erros.contains(QString::fromUtf8("Não foi possível criar o atalho \"Talvo-Plus PDV\": A pasta da área de trabalho \"")
                                 + casa.mesa() + QString::fromUtf8("\" não existe.")))
        << s.erros.toStdString();
    EXPECT_TRUE(s.saida.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(casa.mesa()));
}

// A virtual X server of the test's own (the display it picked), ended with the object.
class ServidorX {
public:
    ServidorX()
    {
        p_.setProgram(QStandardPaths::findExecutable("Xvfb"));
        p_.setArguments({"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        p_.start();
        QElapsedTimer t;
        t.start();
        QByteArray lido;
        while (!lido.contains('\n') && t.elapsed() < 20000 && p_.state() != QProcess::NotRunning) {
            p_.waitForReadyRead(100);
            lido += p_.readAllStandardOutput();
        }
        if (lido.trimmed().isEmpty()) ADD_FAILURE() << "Xvfb não iniciou: " << p_.readAllStandardError().toStdString();
        else tela_ = ":" + QString::fromLatin1(lido.trimmed());
    }
    ~ServidorX()
    {
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    QString tela() const { return tela_; }

private:
    QProcess p_;
    QString tela_;
};

// Starts the launcher as a desktop does, under that server: gio launch (GLib, as GNOME and
// most desktops) reads the file, undoes the escaping and the quotes and starts the command.
void lanca(const QString& arquivo, const QProcessEnvironment& base, const QString& tela)
{
    QProcessEnvironment env = base;
    env.insert("DISPLAY", tela);
    env.remove("QT_QPA_PLATFORM");
    env.remove("TALVO_ROOT");   // what the program gets comes from the launcher
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess gio;
    gio.setProcessEnvironment(env);
    gio.start(QStandardPaths::findExecutable("gio"), {"launch", arquivo});
    ASSERT_TRUE(gio.waitForStarted()) << "gio não iniciou";
    ASSERT_TRUE(gio.waitForFinished(30000));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
}

// The tool copied into a folder whose name holds every character the rules escape, beside a
// stand-in program that writes down how it was started.
TEST(Atalhos, LancadorIniciaOProgramaAoLadoComARaiz)
{
    ServidorX x;
    ASSERT_FALSE(x.tela().isEmpty());
    Casa casa;
    ASSERT_TRUE(QDir().mkpath(casa.mesa()));
    const QString pasta = casa.dir.path() + QString::fromUtf8("/Programas \"Talvo\" $HOME `x` 100% a\\b 'ç' (1);#");
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QFile::copy(programa("talvo-atalhos"), pasta + "/talvo-atalhos"));
    const QString registro = casa.dir.path() + "/registro.txt";
    {
        QFile f(pasta + "/talvo-plus");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$TALVO_ROOT\" \"$#\" > \"$TALVO_REGISTRO\"\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(pasta + "/talvo-plus").constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pasta + "/talvo-atalhos").constData(), 0755), 0);
    const QString raiz = casa.dir.path() + QString::fromUtf8("/raiz $USER \"a\" 50% \\n 'b'");

    const Saida s = roda(pasta + "/talvo-atalhos", casa.ambiente(raiz));
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    QProcessEnvironment env = casa.ambiente(QString());
    env.insert("TALVO_REGISTRO", registro);
    lanca(casa.mesa() + "/Talvo-Plus PDV.desktop", env, x.tela());
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(registro) && t.elapsed() < 20000) QThread::msleep(50);
    QThread::msleep(100);
    EXPECT_EQ(QString::fromUtf8(le(registro)), pasta + "/talvo-plus\n" + raiz + "\n0\n");
}

// The processes running 'exe' with TALVO_ROOT=<raiz> in their environment.
QList<int> processos(const QString& exe, const QString& raiz)
{
    QList<int> r;
    const QByteArray marca = "TALVO_ROOT=" + QFile::encodeName(raiz);
    for (const QString& d : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = d.toInt(&ok);
        if (!ok || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != QFileInfo(exe).canonicalFilePath()) continue;
        if (le(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains(marca)) r << pid;
    }
    return r;
}

// The real launcher from the build: the real program starts on the installation it names and
// stays up (its login window on that display) until the test ends it.
TEST(Atalhos, LancadorIniciaOSistemaDeVerdade)
{
    ServidorX x;
    ASSERT_FALSE(x.tela().isEmpty());
    teste::Instalacao inst;
    Casa casa;
    ASSERT_TRUE(QDir().mkpath(casa.mesa()));
    const Saida s = roda(programa("talvo-atalhos"), casa.ambiente(inst.raiz()));
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    QProcessEnvironment env = casa.ambiente(QString());
    env.remove("TALVO_TESTE_RESPOSTAS");
    lanca(casa.mesa() + "/Talvo-Plus PDV.desktop", env, x.tela());
    QList<int> achados;
    QElapsedTimer t;
    t.start();
    while ((achados = processos(programa("talvo-plus"), inst.raiz())).isEmpty() && t.elapsed() < 20000) QThread::msleep(100);
    ASSERT_EQ(achados.size(), 1) << "o sistema não foi iniciado pelo atalho";
    const int pid = achados.first();
    QThread::msleep(1500);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(pid))) << "o sistema terminou logo ao iniciar";
    EXPECT_TRUE(le(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains("DISPLAY=" + x.tela().toUtf8()));
    ::kill(pid, SIGTERM);
    t.restart();
    while (QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(pid)) && t.elapsed() < 5000) QThread::msleep(50);
    if (QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(pid))) ::kill(pid, SIGKILL);
}

} // namespace
