/*
 * Maps Windows paths and device names to files under a root folder, where dosdevices holds one
 * entry per drive or port. The fixture builds a drive c: with one existing file in a temporary
 * root, and the tests compare what caminhos::local and caminhos::dispositivo return with paths
 * below it. The last two tests check where the root and the program's folder come from.
 */
#include "platform/Caminhos.h"
#include "support/Restaura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Caminhos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        caminhos::defineRaiz(dir.path());
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/dosdevices/c:/Talvo-Plus"));
        QFile f(dir.path() + "/dosdevices/c:/Talvo-Plus/ConfBase.ini");
        // Opening for writing is enough to create the file; it stays empty, since only its name
        // matters here.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString base() const { return dir.path() + "/dosdevices"; }
    QTemporaryDir dir;
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

TEST_F(Caminhos, GrafiasDiferentesChegamAoMesmoArquivo)
{
    const QString existente = base() + "/c:/Talvo-Plus/ConfBase.ini";
    // Case, slash direction, doubled separators and dot parts make no difference, and a drive with
    // no slash after it is read from the drive's root.
    const char* formas[] = {
        "C:\\Talvo-Plus\\ConfBase.ini", "C:\\TALVO-PLUS\\CONFBASE.INI", "c:\\talvo-plus\\confbase.ini",
        "C:/Talvo-Plus/ConfBase.ini",   "C:\\Talvo-Plus\\\\ConfBase.ini", "C:\\Talvo-Plus\\..\\TALVO-PLUS\\.\\ConfBase.ini",
        "C:Talvo-Plus\\ConfBase.ini",
        "C:\\Talvo-Plus \\ConfBase.ini  ", "C:\\Talvo-Plus.\\ConfBase.ini.",  // Windows drops blanks and dots at the end
    };
    for (const char* f : formas)
        EXPECT_EQ(caminhos::local(QString::fromUtf8(f)), existente) << f;
}

TEST_F(Caminhos, PartesQueNaoExistemGuardamAGrafia)
{
    // The folder exists, so it takes the spelling on disk; the file does not, so it keeps the one
    // given.
    EXPECT_EQ(caminhos::local("C:\\TALVO-PLUS\\BaseLocal.mdb"), base() + "/c:/Talvo-Plus/BaseLocal.mdb");
    EXPECT_EQ(caminhos::local("C:\\talvo-plus\\Novo\\Arq.TXT"), base() + "/c:/Talvo-Plus/Novo/Arq.TXT");
    EXPECT_EQ(caminhos::local("D:\\Backup\\x.zip"), base() + "/d:/Backup/x.zip");
    EXPECT_EQ(caminhos::local("C:\\TalvoBKP"), base() + "/c:/TalvoBKP");
    EXPECT_EQ(caminhos::local("C:\\"), base() + "/c:");
    // Going up stops at the drive's root, so the surplus .. parts are dropped and the result stays
    // below c:.
    EXPECT_EQ(caminhos::local("C:\\..\\..\\etc\\passwd"), base() + "/c:/etc/passwd");
}

TEST_F(Caminhos, CaminhoLinuxPassaComoEsta)
{
    // A drive letter counts only at the start: the C: in the middle of the last path changes
    // nothing.
    for (const char* p : {"/tmp/x.mdb", "dados/x.mdb", "", "/home/u/C:/x"})
        EXPECT_EQ(caminhos::local(QString::fromUtf8(p)), QString::fromUtf8(p));
}

TEST_F(Caminhos, Dispositivos)
{
    // A device is LPT or COM with one digit from 1 to 9. Blanks around it and a final colon are
    // dropped, so com2: gives com2, while COM10 and a name inside a path are refused.
    const struct {
        const char* nome;
        const char* destino; // nullptr: not a device
    } casos[] = {
        {"LPT1", "lpt1"}, {"com2:", "com2"}, {"Lpt9", "lpt9"}, {" COM1 ", "com1"},
        {"LPT0", nullptr}, {"COM10", nullptr}, {"LPT", nullptr}, {"PRN", nullptr}, {"C:\\LPT1", nullptr},
    };
    for (const auto& c : casos) {
        const QString n = QString::fromUtf8(c.nome);
        EXPECT_EQ(caminhos::ehDispositivo(n), c.destino != nullptr) << c.nome;
        const QString esperado = c.destino ? base() + "/" + c.destino : QString();
        EXPECT_EQ(caminhos::dispositivo(n), esperado) << c.nome;
        if (c.destino) {
            EXPECT_EQ(caminhos::local(n), esperado) << c.nome;
        }
    }
}

TEST(CaminhosRaiz, AmbienteEDefinicao)
{
    // A root set in code wins over TALVO_ROOT, so it is cleared first or the variable would not be
    // seen.
    caminhos::defineRaiz(QString());
    const QByteArray antes = qgetenv("TALVO_ROOT");
    qputenv("TALVO_ROOT", "/tmp/raiz-talvo");
    EXPECT_EQ(caminhos::raiz(), "/tmp/raiz-talvo");
    caminhos::defineRaiz("/tmp/outra");
    EXPECT_EQ(caminhos::raiz(), "/tmp/outra");
    caminhos::defineRaiz(QString());
    qunsetenv("TALVO_ROOT");
    // With neither a set root nor the variable, the default lies in the user's home folder.
    EXPECT_EQ(caminhos::raiz(), QDir::homePath() + "/.local/share/talvo-plus");
    if (!antes.isEmpty())
        qputenv("TALVO_ROOT", antes);
}

TEST(CaminhosPrograma, PastaDoExecutavel)
{
    const QString p = caminhos::pastaPrograma();
    EXPECT_FALSE(p.isEmpty());
    // The folder is recognised by this test's own executable, so renaming that program means
    // changing the name here.
    EXPECT_TRUE(QFileInfo::exists(p + "/test_platform")) << p.toStdString();
}

} // namespace
