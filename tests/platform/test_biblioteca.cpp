/*
 * Loads a tiny shared library by the Windows name a program would ask for and calls into it.
 * Biblioteca turns the name into a file and looks for it in the extra folders, the installation's
 * lib folder and the program's own folder; funcao then gives a function's address. A missing file,
 * a missing function or a file that is no library leaves a null or false result and a text in
 * erro(), without throwing.
 */
#include "platform/Biblioteca.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using Soma = int (*)(int, int);

// The build defines the folder where the test library is placed.
const QString bin = QStringLiteral(TALVO_BIN_DIR);
const QString arquivo = bin + QStringLiteral("/libbibteste.so");

// The extra folders and the root belong to the whole process. Each test declares this first, so it
// is destroyed last, after the libraries and temporary folders, and the next test starts with
// neither set.
struct Limpa {
    ~Limpa()
    {
        Biblioteca::definePastasExtras({});
        caminhos::defineRaiz(QString());
    }
};

TEST(Biblioteca, CarregaPeloNomeWindowsEmMinusculas)
{
    Limpa l;
    ASSERT_TRUE(QFile::exists(arquivo));
    Biblioteca::definePastasExtras({bin});
    // Three spellings, with and without the extension, must reach the one file libbibteste.so,
    // while nome() keeps the name as it was given.
    for (const char* nome : {"BibTeste.dll", "BIBTESTE.DLL", "bibteste"}) {
        Biblioteca b(QString::fromUtf8(nome));
        EXPECT_EQ(b.nome(), QString::fromUtf8(nome));
        ASSERT_TRUE(b.carregada()) << nome << " " << b.erro().toStdString();
        auto soma = b.funcao<Soma>("Soma");
        ASSERT_NE(soma, nullptr);
        EXPECT_EQ(soma(2, 3), 5);
        // Looked up once, then cached.
        EXPECT_EQ(b.funcao("Soma"), reinterpret_cast<void*>(soma));
    }
}

TEST(Biblioteca, FuncaoQueFaltaDaNuloComErro)
{
    Limpa l;
    Biblioteca::definePastasExtras({bin});
    Biblioteca b("BibTeste.dll");
    EXPECT_EQ(b.funcao("NaoExiste"), nullptr);
    EXPECT_TRUE(b.erro().contains("NaoExiste")) << b.erro().toStdString();
    // A failed lookup must not spoil the library: a function that exists is still found
    // afterwards.
    EXPECT_NE(b.funcao("Chamadas"), nullptr);
}

TEST(Biblioteca, BibliotecaQueFaltaNaoQuebra)
{
    Limpa l;
    Biblioteca b("NaoHaIsto32.dll");
    EXPECT_FALSE(b.carregada());
    // Asked again on purpose: the second answer must also be false, not a crash or a stale
    // success.
    EXPECT_FALSE(b.carregada());
    EXPECT_EQ(b.funcao("Soma"), nullptr);
    EXPECT_TRUE(b.erro().contains("NaoHaIsto32.dll"));
}

TEST(Biblioteca, ProcuraNaPastaExtraENaRaiz)
{
    Limpa l;
    QTemporaryDir extra, raiz;
    // Without the "lib" prefix, in an extra folder.
    ASSERT_TRUE(QFile::copy(arquivo, extra.path() + "/Outra.so"));
    Biblioteca::definePastasExtras({extra.path()});
    Biblioteca outra("Outra.dll");
    ASSERT_TRUE(outra.carregada()) << outra.erro().toStdString();
    EXPECT_EQ(outra.funcao<Soma>("Soma")(20, 22), 42);

    // In the installation's lib folder.
    Biblioteca::definePastasExtras({});
    caminhos::defineRaiz(raiz.path());
    ASSERT_TRUE(QDir().mkpath(raiz.path() + "/lib"));
    ASSERT_TRUE(QFile::copy(arquivo, raiz.path() + "/lib/libRaiz.so"));
    Biblioteca r("Raiz.dll");
    ASSERT_TRUE(r.carregada()) << r.erro().toStdString();
    EXPECT_NE(r.funcao("Soma"), nullptr);
}

// Where the function a library gave was loaded from.
QString origem(void* f)
{
    // dladdr tells which loaded file an address lies in. The canonical path removes symbolic
    // links, so that it can be compared with the file expected.
    Dl_info info{};
    return dladdr(f, &info) && info.dli_fname ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath()
                                              : QString();
}

TEST(Biblioteca, AInstalacaoVemAntesDaPastaDoPrograma)
{
    Limpa l;
    QTemporaryDir raiz;
    caminhos::defineRaiz(raiz.path());
    // Only beside the program (where the emulated libraries sit): found there.
    {
        Biblioteca b("BibTeste.dll");
        ASSERT_TRUE(b.carregada()) << b.erro().toStdString();
        EXPECT_EQ(origem(b.funcao("Soma")), QFileInfo(arquivo).canonicalFilePath());
    }
    // A vendor's library put in the installation is used instead.
    ASSERT_TRUE(QDir().mkpath(raiz.path() + "/lib"));
    const QString daLoja = raiz.path() + "/lib/libbibteste.so";
    // The copy has the same contents, so calling Soma could not tell the two apart; only the file
    // its address comes from shows which one was loaded.
    ASSERT_TRUE(QFile::copy(arquivo, daLoja));
    Biblioteca b("BibTeste.dll");
    ASSERT_TRUE(b.carregada()) << b.erro().toStdString();
    EXPECT_EQ(origem(b.funcao("Soma")), QFileInfo(daLoja).canonicalFilePath());
}

TEST(Biblioteca, ArquivoQueNaoEhBibliotecaDaErro)
{
    Limpa l;
    QTemporaryDir extra;
    QFile f(extra.path() + "/libLixo.so");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto nao e uma biblioteca");
    // Closed before the load so that the text is on disk: the loader must find a file with the
    // right name and reject its contents.
    f.close();
    Biblioteca::definePastasExtras({extra.path()});
    Biblioteca b("Lixo.dll");
    EXPECT_FALSE(b.carregada());
    EXPECT_FALSE(b.erro().isEmpty());
}

} // namespace
