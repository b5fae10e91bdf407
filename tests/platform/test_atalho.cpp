// The desktop launcher's engine: the Exec line quoted and escaped by the Desktop Entry rules, the
// file's text, and its writing (mode 0755, atomic, leftovers of a cut run removed, failures said).
#include "platform/Atalho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Atalho, LinhaExecPelasRegrasDoDesktopEntry)
{
    struct Caso { QStringList argumentos; const char* linha; };
    const Caso casos[] = {
        {{"/usr/bin/talvo-plus"}, "/usr/bin/talvo-plus"},
        {{"env", "TALVO_ROOT=/srv/loja", "/opt/talvo/talvo-plus"}, "env TALVO_ROOT=/srv/loja /opt/talvo/talvo-plus"},
        // A blank or any reserved character: the argument in quotes.
        {{"/home/ana/Talvo Plus/talvo-plus"}, "\"/home/ana/Talvo Plus/talvo-plus\""},
        {{"env", "TALVO_ROOT=/tmp/a b", "/p/talvo-plus"}, "env \"TALVO_ROOT=/tmp/a b\" /p/talvo-plus"},
        {{"/p/loja's/x"}, "\"/p/loja's/x\""},
        {{"/p/(1)/x;y"}, "\"/p/(1)/x;y\""},
        // Inside the quotes ", ` and $ take a backslash; a backslash takes one too, and then the
        // string escaping doubles every backslash.
        {{"/p/\"a\"/x"}, "\"/p/\\\\\"a\\\\\"/x\""},
        {{"/p/$HOME/x"}, "\"/p/\\\\$HOME/x\""},
        {{"/p/`id`/x"}, "\"/p/\\\\`id\\\\`/x\""},
        {{"/p/a\\b/x"}, "\"/p/a\\\\\\\\b/x\""},
        // A percent sign would start a field code.
        {{"/p/100%/x"}, "/p/100%%/x"},
        {{"/p/100% a/x"}, "\"/p/100%% a/x\""},
        // A line break inside an argument is kept, written as the string escape.
        {{"/p/a\nb"}, "\"/p/a\\nb\""},
        {{"/p/a\tb"}, "\"/p/a\\tb\""},
        {{""}, "\"\""},
    };
    for (const Caso& c : casos) EXPECT_EQ(atalho::linhaExec(c.argumentos), QString::fromUtf8(c.linha)) << c.linha;
}

TEST(Atalho, ComandoComARaizQuandoDefinida)
{
    EXPECT_EQ(atalho::comando("/opt/t/talvo-plus", QString()), QStringList{"/opt/t/talvo-plus"});
    EXPECT_EQ(atalho::comando("/opt/t/talvo-plus", "/srv/loja/"), (QStringList{"env", "TALVO_ROOT=/srv/loja", "/opt/t/talvo-plus"}));
    // A relative root is the one this run meant: made absolute, since a desktop starts elsewhere.
    EXPECT_EQ(atalho::comando("/opt/t/talvo-plus", "raiz"), (QStringList{"env", "TALVO_ROOT=" + QDir::currentPath() + "/raiz", "/opt/t/talvo-plus"}));
    QString erro;
    EXPECT_TRUE(atalho::comando("talvo-plus", QString(), &erro).isEmpty());
    EXPECT_FALSE(erro.isEmpty());
    // env would take it for a variable.
    erro.clear();
    EXPECT_TRUE(atalho::comando("/opt/a=b/talvo-plus", "/srv", &erro).isEmpty());
    EXPECT_TRUE(erro.contains("=")) << erro.toStdString();
}

TEST(Atalho, TextoDoLancador)
{
    EXPECT_EQ(atalho::conteudo({"env", "TALVO_ROOT=/srv/loja 1", "/opt/t/talvo-plus"}),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Talvo-Plus PDV\n"
              "Exec=env \"TALVO_ROOT=/srv/loja 1\" /opt/t/talvo-plus\n"
              "Terminal=false\n");
    EXPECT_EQ(atalho::arquivo("/home/ana/Desktop"), "/home/ana/Desktop/Talvo-Plus PDV.desktop");
}

TEST(Atalho, GravaExecutavelSobreOAnteriorSemDeixarRestos)
{
    QTemporaryDir mesa;
    const QString arquivo = atalho::arquivo(mesa.path());
    // A run cut short left its temporary file; an older launcher is there.
    QFile(mesa.path() + "/.Talvo-Plus PDV.desktop.AbC123").open(QIODevice::WriteOnly);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nExec=/velho\n");
    }
    const ::mode_t mascara = ::umask(0077);   // the mode is the launcher's whatever the umask
    QString erro;
    const bool ok = atalho::grava(mesa.path(), {"/opt/t/talvo-plus"}, &erro);
    ::umask(mascara);
    ASSERT_TRUE(ok) << erro.toStdString();
    EXPECT_EQ(le(arquivo), atalho::conteudo({"/opt/t/talvo-plus"}).toUtf8());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_EQ(QDir(mesa.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Talvo-Plus PDV.desktop"});
    // Again: the same one file.
    ASSERT_TRUE(atalho::grava(mesa.path(), {"/opt/t/talvo-plus"}, &erro));
    EXPECT_EQ(QDir(mesa.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Talvo-Plus PDV.desktop"});
}

TEST(Atalho, FalhaDitaEAnteriorIntacto)
{
    QTemporaryDir base;
    QString erro;
    EXPECT_FALSE(atalho::grava(base.path() + "/nao-existe", {"/opt/t/talvo-plus"}, &erro));
    EXPECT_TRUE(erro.contains("não existe")) << erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(base.path() + "/nao-existe"));

    // A folder that cannot be written: the earlier launcher stays as it was.
    const QString mesa = base.path() + "/mesa";
    ASSERT_TRUE(QDir().mkdir(mesa));
    {
        QFile f(atalho::arquivo(mesa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(mesa).constData(), 0500), 0);
    erro.clear();
    const bool ok = atalho::grava(mesa, {"/opt/t/talvo-plus"}, &erro);
    ::chmod(QFile::encodeName(mesa).constData(), 0700);
    if (::geteuid() != 0) {   // root writes anywhere
        EXPECT_FALSE(ok);
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(le(atalho::arquivo(mesa)), "anterior");
    }
    // A folder in the launcher's place cannot be replaced.
    QTemporaryDir outra;
    ASSERT_TRUE(QDir().mkdir(atalho::arquivo(outra.path())));
    erro.clear();
    EXPECT_FALSE(atalho::grava(outra.path(), {"/opt/t/talvo-plus"}, &erro));
    EXPECT_TRUE(erro.contains("Talvo-Plus PDV.desktop")) << erro.toStdString();
    EXPECT_EQ(QDir(outra.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Talvo-Plus PDV.desktop"});
}

} // namespace
