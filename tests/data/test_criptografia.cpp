/*
 * Checks a cipher that shifts each character's Windows-1252 code by the code of a key character,
 * and the wrapper that takes its key from the installation. CifraTexto gets the key and a mode, 1
 * to encipher and 2 to decipher, and the tests run known values and round trips through both.
 * Criptografa is then compared with it, with and without a usable key.
 */
#include "support/Harness.h"
#include "data/Criptografia.h"
#include "data/Instalacao.h"
#include "platform/CodePage.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds text from Windows-1252 codes, so cases can name codes that are awkward to type, 0
// included.
QString deCodigos(std::initializer_list<int> codigos)
{
    QString s;
    for (int c : codigos) s += cp1252::caractere(static_cast<unsigned char>(c));
    return s;
}

// One worked case, checked both ways: texto enciphers to cifrado, and cifrado deciphers back to
// texto.
struct Cifra {
    const char* chave;
    QString texto;
    QString cifrado;
};

// Worked by hand: key "123" shifts by 49, 50, 49, 50…; wrapping subtracts 255.
TEST(Cifra, ValoresConhecidos)
{
    const std::vector<Cifra> casos = {
        {"123", "A", deCodigos({65 + 49})},
        {"123", "ABC", deCodigos({65 + 49, 66 + 50, 67 + 49})},
        {"123", "SENHA123", deCodigos({83 + 49, 69 + 50, 78 + 49, 72 + 50, 65 + 49, 49 + 50, 50 + 49, 51 + 50})},
        {"123", deCodigos({250}), deCodigos({250 + 49 - 255})},           // 'ú' becomes ','
        {"123", deCodigos({0, 206}), deCodigos({49, 206 + 50 - 255})},   // 256 wraps to 1, not 0
        {"123", deCodigos({205, 206}), deCodigos({254, 1})},
        {"7", "AB", deCodigos({65 + 55, 66 + 55})},                     // one-character key: always it
        {"12", "AB", deCodigos({65 + 49, 66 + 49})},                    // two characters: only the first
        {"123", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(CifraTexto(c.chave, c.texto, 1), c.cifrado);
        EXPECT_EQ(CifraTexto(c.chave, c.cifrado, 2), c.texto);
    }
    EXPECT_EQ(CifraTexto("123", "A", 1), "r");
    EXPECT_EQ(CifraTexto("123", QString::fromUtf8("ú"), 1), ",");
}

// Wrapping by 255 leaves 255 distinct results, enough for codes 0 to 254 to come back unchanged.
TEST(Cifra, IdaEVoltaDeTodosOsCodigosDe0a254)
{
    QString todos;
    for (int c = 0; c <= 254; ++c) todos += cp1252::caractere(static_cast<unsigned char>(c));
    for (const char* chave : {"123", "999", "000", "5"}) {
        const QString cifrado = CifraTexto(chave, todos, 1);
        EXPECT_EQ(cifrado.size(), todos.size());
        EXPECT_EQ(CifraTexto(chave, cifrado, 2), todos) << chave;
    }
}

// Code 255 collides with 0: 255 + 49 - 255 is 49, the same as 0 + 49, so deciphering can only give
// back 0.
TEST(Cifra, Codigo255NaoSobrevive)
{
    const QString y = deCodigos({255});
    EXPECT_EQ(CifraTexto("123", y, 1), "1");  // the key character's own code
    EXPECT_EQ(CifraTexto("123", "1", 2), deCodigos({0}));
}

// Keys 123 and 129 differ only in the last character and agree; 133 changes the second and does
// not.
TEST(Cifra, TerceiroCaractereDaChaveNaoConta)
{
    const QString t = "SENHA SECRETA 13";
    EXPECT_EQ(CifraTexto("123", t, 1), CifraTexto("129", t, 1));
    EXPECT_NE(CifraTexto("123", t, 1), CifraTexto("133", t, 1));
    EXPECT_EQ(CifraTexto("123", "ABCDEFGHIJKLM", 1).size(), 13);
    EXPECT_NE(CifraTexto("123", "Senha", 1), CifraTexto("123", "SENHA", 1));
}

TEST(Cifra, ModoDiferenteDe1E2OuChaveVaziaDaTextoVazio)
{
    // 1.5 is here to show that the mode is not truncated to 1.
    for (float modo : {0.0f, 3.0f, 1.5f, -1.0f}) EXPECT_TRUE(CifraTexto("123", "ABC", modo).isEmpty()) << modo;
    EXPECT_TRUE(CifraTexto("", "ABC", 1).isNull());
}

TEST(Cifra, CriptografaUsaAChaveDaInstalacao)
{
    teste::Instalacao inst;
    ASSERT_TRUE(chaveCifraValida());
    EXPECT_EQ(chaveCifra(), teste::Instalacao::chave());
    const QString c = Criptografa(1, "SENHA123");
    EXPECT_EQ(c, CifraTexto(teste::Instalacao::chave(), "SENHA123", 1));
    EXPECT_EQ(Criptografa(2, c), "SENHA123");
    EXPECT_EQ(Criptografa(7, c), "SENHA123");  // anything but 1 deciphers
}

TEST(Cifra, SemChaveNaInstalacaoNaoCifra)
{
    teste::Instalacao inst(false);
    EXPECT_FALSE(chaveCifraValida());
    EXPECT_TRUE(Criptografa(1, "X").isNull());
    QFile f(instalacao::arquivoConfiguracoes());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nChaveCifra=\n");
    f.close();
    // A key present but empty counts as no key. The file changed after the first check, so the
    // answer must come from the current contents.
    EXPECT_FALSE(chaveCifraValida());
}

} // namespace
