/*
 * Checks the cp1252 conversions in both directions against three references: a literal table for
 * 0x80-0x9F, plain Latin-1 for the rest, and iconv. The single-byte pair, caractere and codigo, is
 * tested as an exact inverse over all 256 bytes, and decodifica and codifica repeat the trip over
 * a whole string. The last test covers characters with no byte, where codigo gives -1 and codifica
 * writes '?'.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

TEST(CodePage, Bloco80A9FExato)
{
    const char16_t esperado[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(cp1252::caractere(static_cast<unsigned char>(0x80 + i)).unicode(), esperado[i]) << std::hex << 0x80 + i;
    EXPECT_EQ(cp1252::caractere(0x80), QChar(0x20AC));
    EXPECT_EQ(cp1252::caractere(0x9F), QChar(0x0178));
}

TEST(CodePage, TodosOs256IdaEVolta)
{
    QByteArray todos;
    for (int i = 0; i < 256; ++i) {
        // From 128 on, char(i) is negative where char is signed, but the stored byte is the same;
        // caractere takes an unsigned char instead.
        todos += char(i);
        EXPECT_EQ(cp1252::codigo(cp1252::caractere(static_cast<unsigned char>(i))), i) << i;
    }
    const QString texto = cp1252::decodifica(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(cp1252::codifica(texto), todos);
    // Outside 0x80-0x9F the code page is Latin-1.
    for (int i = 0; i < 256; ++i)
        if (i < 0x80 || i > 0x9F) {
            EXPECT_EQ(texto[i].unicode(), i);
        }
}

// glibc's converter as an independent check of the 251 defined codes.
TEST(CodePage, ConfereComIconv)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    ASSERT_NE(cd, (iconv_t)-1);
    for (int i = 0; i < 256; ++i) {
        // iconv has no character for these five bytes and would return -1, stopping the test at
        // the ASSERT.
        if (i == 0x81 || i == 0x8D || i == 0x8F || i == 0x90 || i == 0x9D)
            continue;
        char entrada = char(i);
        char saida[4] = {};
        char* pe = &entrada;
        char* ps = saida;
        // iconv moves both pointers and lowers both counts, so they are set afresh for each byte.
        size_t ne = 1, ns = sizeof saida;
        ASSERT_NE(iconv(cd, &pe, &ne, &ps, &ns), size_t(-1)) << i;
        // Low byte first: 0x80 comes out as AC 20 and is joined as 0x20AC. Without the unsigned
        // casts AC would be sign-extended and spoil the high byte.
        const char16_t u = char16_t(static_cast<unsigned char>(saida[0]) | (static_cast<unsigned char>(saida[1]) << 8));
        EXPECT_EQ(cp1252::caractere(static_cast<unsigned char>(i)).unicode(), u) << std::hex << i;
    }
    iconv_close(cd);
}

TEST(CodePage, ForaDaPaginaViraInterrogacao)
{
    EXPECT_EQ(cp1252::codifica(QStringLiteral("€ Ação ŸŽ")), QByteArray("\x80 A\xE7\xE3o \x9F\x8E"));
    EXPECT_EQ(cp1252::codifica(QStringLiteral("日本")), QByteArray("??"));
    // One character beyond the BMP is one '?'.
    EXPECT_EQ(cp1252::codifica(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
    // U+0080 has no code because byte 0x80 is the euro sign, while U+0081 goes back to its own
    // byte.
    EXPECT_EQ(cp1252::codigo(QChar(0x0080)), -1);
    EXPECT_EQ(cp1252::codigo(QChar(0x0100)), -1);
    EXPECT_EQ(cp1252::codigo(QChar(0x0081)), 0x81);
    EXPECT_EQ(cp1252::codigo(QChar(0x009D)), 0x9D);
    EXPECT_EQ(cp1252::codigo(QChar(0x0085)), -1);  // U+0085 has no code: 0x85 is "…"
    EXPECT_EQ(cp1252::codifica(QString()), QByteArray());
}

} // namespace
