#include "CodePage.h"

#include <array>

namespace cp1252 {

namespace {

// The 32 codes 0x80-0x9F, where Windows-1252 departs from Latin-1. The five codes
// Windows leaves undefined keep their C1 control value, as MultiByteToWideChar does.
constexpr char16_t bloco80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr std::array<char16_t, 256> montaTabela()
{
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = (i >= 0x80 && i <= 0x9F) ? bloco80[i - 0x80] : char16_t(i);
    return t;
}

constexpr std::array<char16_t, 256> tabela = montaTabela();

} // namespace

QChar caractere(unsigned char c) { return QChar(tabela[c]); }

int codigo(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (bloco80[i] == u)
            return 0x80 + i;
    return -1;
}

QByteArray codifica(const QString& s)
{
    QByteArray r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A character outside the BMP is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            r += '?';
            ++i;
            continue;
        }
        const int k = codigo(c);
        r += k < 0 ? '?' : char(k);
    }
    return r;
}

QString decodifica(const QByteArray& b)
{
    QString r;
    r.resize(b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        r[i] = QChar(tabela[static_cast<unsigned char>(b[i])]);
    return r;
}

} // namespace cp1252
