/*
 * Pins down the Brazilian text formats and the Currency arithmetic with tables of input and
 * expected result. Currency keeps an integer count of ten-thousandths, so raw 26750 is 2.6750;
 * text is parsed into that integer and formatted from it. Ties round away from zero on the decimal
 * digits, both in Currency and in the functions that format a double. Parsers report refusal
 * through a flag and give zero, and the tests start that flag at the wrong value to prove it is
 * written.
 */
#include "platform/Currency.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct Formato {
    double v;
    const char* esperado;
};

// The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
// 1,00. Rounding its short decimal form gives 1,01. A value that rounds to zero also loses its
// sign: -0.001 becomes "0,00", while -0.005 becomes "-0,01".
TEST(TextoBR, Formata00ArredondaNaRepresentacaoDecimal)
{
    const Formato casos[] = {
        {2.675, "2,68"},     {-2.675, "-2,68"},    {1.005, "1,01"},      {0.005, "0,01"},
        {-0.005, "-0,01"},   {1234567.125, "1234567,13"}, {0.0, "0,00"},  {-0.0, "0,00"},
        {-0.001, "0,00"},    {0.045, "0,05"},      {1.115, "1,12"},      {8.345, "8,35"},
        {99.995, "100,00"},  {-99.995, "-100,00"}, {0.1 + 0.2, "0,30"},  {2.5, "2,50"},
        {1e15, "1000000000000000,00"}, {0.004999, "0,00"}, {12.3449999, "12,34"}, {7, "7,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(br::formata00(c.v), QString::fromUtf8(c.esperado)) << c.v;
}

// The same rules with three places. In 1234.9995 the carry runs through all the decimals into the
// whole part and gives 1235,000.
TEST(TextoBR, Formata000)
{
    const Formato casos[] = {
        {1.0005, "1,001"}, {2.0345, "2,035"}, {-1.2345, "-1,235"}, {0.0, "0,000"},
        {12.5, "12,500"},  {0.0004, "0,000"}, {-0.0005, "-0,001"}, {1234.9995, "1235,000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(br::formata000(c.v), QString::fromUtf8(c.esperado)) << c.v;
}

TEST(TextoBR, Formata00DeCurrencyUsaOsDigitosGuardados)
{
    EXPECT_EQ(br::formata00(Currency::fromRaw(26750)), "2,68");
    EXPECT_EQ(br::formata00(Currency::fromRaw(-50)), "-0,01");
    EXPECT_EQ(br::formata00(Currency::fromRaw(49)), "0,00");
    EXPECT_EQ(br::formata00(Currency::fromRaw(-49)), "0,00");
    // This raw value is beyond the 53 bits a double holds exactly, so formatting by way of a
    // double could change the last digits.
    EXPECT_EQ(br::formata00(Currency::fromRaw(123456789012345678)), "12345678901234,57");
    // The extreme value formats without overflow.
    EXPECT_EQ(br::formata00(Currency::fromRaw(std::numeric_limits<int64_t>::min())), "-922337203685477,58");
}

// At most four decimals are kept, rounded before the zeros are dropped: 1.00005 gives "1,0001",
// and -0.00004 rounds to a plain "0" with no sign.
TEST(TextoBR, NumeroSimplesTiraZerosAoFim)
{
    const Formato casos[] = {
        {5.0, "5"}, {2.5, "2,5"}, {1.23456, "1,2346"}, {-0.00004, "0"}, {0.1, "0,1"}, {-3.25, "-3,25"}, {1.00005, "1,0001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(br::numeroSimples(c.v), QString::fromUtf8(c.esperado)) << c.v;
    EXPECT_EQ(br::numeroSimples(Currency::fromRaw(25000)), "2,5");
    EXPECT_EQ(br::numeroSimples(Currency::fromRaw(12345)), "1,2345");
}

// Grouping has to come after rounding: raw 9999950 is 999.9950, which becomes 1000,00 and only
// then needs its thousands point. The minus goes before the R$.
TEST(TextoBR, MoedaComEspacoSimplesEMilhares)
{
    const struct {
        int64_t raw;
        const char* esperado;
    } casos[] = {
        {12345600, "R$ 1.234,56"},     {0, "R$ 0,00"},         {-10000, "-R$ 1,00"},
        {12345678910, "R$ 1.234.567,89"}, {9999950, "R$ 1.000,00"}, {1000000, "R$ 100,00"},
        {-50, "-R$ 0,01"},             {40, "R$ 0,00"},        {9990000, "R$ 999,00"},
    };
    for (const auto& c : casos) {
        const QString m = br::moeda(Currency::fromRaw(c.raw));
        EXPECT_EQ(m, QString::fromUtf8(c.esperado)) << c.raw;
        // Qt's own pt_BR currency text has a no-break space after the symbol; here it must be an
        // ordinary one.
        EXPECT_FALSE(m.contains(QChar::Nbsp));
    }
}

TEST(Currency, FromDoubleMeioParaLongeDoZero)
{
    const struct {
        double v;
        int64_t raw;
    } casos[] = {
        {0.00005, 1},   {-0.00005, -1},  {1.23455, 12346}, {-1.23455, -12346}, {0.1 + 0.2, 3000},
        {2.675, 26750}, {0.000049, 0},   {123456.7891, 1234567891}, {-0.0, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Currency::fromDouble(c.v).raw(), c.raw) << c.v;
    // Values out of range stop at the nearest limit instead of overflowing, and NaN becomes zero.
    EXPECT_EQ(Currency::fromDouble(1e300).raw(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Currency::fromDouble(-1e300).raw(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()).raw(), 0);
}

// A lone point is read by what follows it: "1.234" has a full group of three digits and means
// 1234, while "12.5" means twelve and a half. With a comma present, points can only separate
// thousands, so "1.2345,6" is refused. Digits past the fourth decimal are rounded: "1,23456" gives
// raw 12346.
TEST(Currency, FromTextLeOQueOUsuarioDigita)
{
    const struct {
        const char* texto;
        bool ok;
        int64_t raw;
    } casos[] = {
        {"1.234,56", true, 12345600}, {"12,5", true, 125000},       {"12.5", true, 125000},
        {"R$ 3,00", true, 30000},     {"-R$ 1,00", true, -10000},   {"R$ -1,00", true, -10000},
        {" 7 ", true, 70000},         {"1.234", true, 12340000},    {"1,23456", true, 12346},
        {",5", true, 5000},           {"-3", true, -30000},         {"+2", true, 20000},
        {"3,00 R$", true, 30000},     {"1.234.567,8", true, 12345678000},
        {"abc", false, 0}, {"", false, 0},  {"1,2,3", false, 0}, {"12a", false, 0}, {"R$", false, 0},
        {"-", false, 0},   {"1.23.4", false, 0}, {"1.2345,6", false, 0}, {"12,5a", false, 0},
        {",", false, 0},   {"1 234", false, 0}, {"--1", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const auto& c : casos) {
        // Starts as the opposite of the expected answer, so the check fails if fromText leaves the
        // flag alone.
        bool ok = !c.ok;
        const Currency v = Currency::fromText(QString::fromUtf8(c.texto), &ok);
        EXPECT_EQ(ok, c.ok) << c.texto;
        // A refused text gives zero, so a caller that ignores the flag cannot tell "abc" from "0".
        EXPECT_EQ(v.raw(), c.raw) << c.texto;
    }
    // What Qt's own pt_BR currency text holds: a no-break space.
    bool ok = false;
    EXPECT_EQ(Currency::fromText(QStringLiteral("R$\u00a01.234,56"), &ok).raw(), 12345600);
    EXPECT_TRUE(ok);
}

// The scale stays at ten-thousandths whatever the number of places: raw 12350 to two places is
// 12400, that is 1.2350 to 1.2400. Four places leave the value as it was.
TEST(Currency, Arredondado)
{
    const struct {
        int64_t raw;
        int casas;
        int64_t esperado;
    } casos[] = {
        {12345, 2, 12300}, {12350, 2, 12400}, {-12350, 2, -12400}, {12349, 2, 12300},
        {15000, 0, 20000}, {-15000, 0, -20000}, {14999, 0, 10000}, {12345, 4, 12345},
        {12345, 3, 12350}, {-5, 3, -10}, {4, 3, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Currency::fromRaw(c.raw).arredondado(c.casas).raw(), c.esperado) << c.raw << " " << c.casas;
}

// The quantity counts as the decimal number it was written as, and the product is rounded once:
// 33333 x 0.333 is 11099.889 and gives 11100, and 10001 x 0.5 is 5000.5 and gives 5001. A quantity
// as small as 1e-40 has to come out as zero.
TEST(Currency, VezesEhExatoNaQuantidadeDecimal)
{
    const struct {
        int64_t raw;
        double qtde;
        int64_t esperado;
    } casos[] = {
        {19900, 3, 59700},         {10001, 0.5, 5001},     {-10001, 0.5, -5001},
        {33333, 0.333, 11100},     {10000, 1.1, 11000},    {49900, 0.35, 17465},
        {26750, 1, 26750},         {12345, 0, 0},          {10000, -2.5, -25000},
        {15, 0.333, 5},            {10000, 0.00005, 1},    {10000, 1e-40, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Currency::fromRaw(c.raw).vezes(c.qtde).raw(), c.esperado) << c.raw << " x " << c.qtde;
}

// ehNumero and the flag of paraNumero have to agree on every text, so that checking with one and
// converting with the other is consistent.
TEST(TextoBR, EhNumeroEParaNumero)
{
    const struct {
        const char* texto;
        bool ok;
        double valor;
    } casos[] = {
        {"1.234,56", true, 1234.56}, {"12,5", true, 12.5}, {"-3", true, -3}, {" 7 ", true, 7},
        {"12.5", true, 12.5},        {"1.234", true, 1234}, {"R$ 10,00", true, 10}, {"0,001", true, 0.001},
        {"", false, 0}, {"abc", false, 0}, {"1,2,3", false, 0}, {"12a", false, 0}, {"   ", false, 0},
        {"1.2.3", false, 0}, {"12..5", false, 0},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(br::ehNumero(t), c.ok) << c.texto;
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(br::paraNumero(t, &ok), c.valor) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
}

// The digits are handled as text, since twenty of them may not fit in 64 bits. The width is a
// minimum, so longer text is not cut. A sign is dropped ("-42" gives "00042"), a fraction is
// rounded ("12,5" gives "0013"), and text that is no number comes back unchanged.
TEST(TextoBR, ZerosNosDigitos)
{
    const struct {
        const char* texto;
        int largura;
        const char* esperado;
    } casos[] = {
        {"123", 6, "000123"},
        {"12345678901234567890", 6, "12345678901234567890"},
        {"98765432109876543210", 25, "0000098765432109876543210"},
        {"-42", 5, "00042"},
        {" 7 ", 3, "007"},
        {"12,5", 4, "0013"},
        {"abc", 4, "abc"},
        {"000001", 3, "000001"},
        {"", 3, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(br::zeros(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esperado)) << c.texto;
}

// Just ASCII 0 to 9 count. Arabic-Indic and full-width digits are digits to Unicode, but both
// overloads refuse them.
TEST(TextoBR, SoDigitosNoTextoENosBytes)
{
    const struct {
        const char* texto;
        bool digitos;
    } casos[] = {
        {"0", true}, {"2789012345678", true}, {"000123", true}, {"", false}, {" 12", false}, {"12 ", false},
        {"-1", false}, {"+1", false}, {"1,5", false}, {"1.5", false}, {"12a", false}, {"١٢", false}, {"１２", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(br::soDigitos(QString::fromUtf8(c.texto)), c.digitos) << c.texto;
        EXPECT_EQ(br::soDigitos(std::string_view(c.texto)), c.digitos) << c.texto;
    }
    // Bytes are taken as they are, a NUL included.
    EXPECT_FALSE(br::soDigitos(std::string_view("12\0" "3", 4)));
}

// Counts are in characters, although each of these letters takes two bytes in UTF-8. Positions in
// mid start at 1, so 7 is the "ã", and 0 is taken as 1. Counts beyond the end give what there is.
TEST(TextoBR, RecortesContamCaracteres)
{
    const QString s = QStringLiteral("ÁÉÍÓÚçãõ");
    EXPECT_EQ(br::esquerda(s, 3), QStringLiteral("ÁÉÍ"));
    EXPECT_EQ(br::esquerda(s, 0), QString());
    EXPECT_EQ(br::esquerda(s, -1), QString());
    EXPECT_EQ(br::esquerda(s, 50), s);
    EXPECT_EQ(br::direita(s, 2), QStringLiteral("ãõ"));
    EXPECT_EQ(br::direita(s, 50), s);
    EXPECT_EQ(br::mid(s, 2, 3), QStringLiteral("ÉÍÓ"));
    EXPECT_EQ(br::mid(s, 7), QStringLiteral("ãõ"));
    EXPECT_EQ(br::mid(s, 20), QString());
    EXPECT_EQ(br::mid(s, 0, 2), QStringLiteral("ÁÉ"));
    EXPECT_EQ(br::corta(s, 4), QStringLiteral("ÁÉÍÓ"));
    EXPECT_EQ(br::padDireita(QStringLiteral("ção"), 5), QStringLiteral("ção  "));
    // Padding also cuts to the width: padDireita keeps the beginning of a long text, and
    // padEsquerda keeps its end.
    EXPECT_EQ(br::padDireita(s, 4), QStringLiteral("ÁÉÍÓ"));
    EXPECT_EQ(br::padEsquerda(QStringLiteral("ção"), 5), QStringLiteral("  ção"));
    EXPECT_EQ(br::padEsquerda(QStringLiteral("Fone: 1234"), 4), QStringLiteral("1234"));
}

// Half of the free space, with ties going to the even number: (48 - 3) / 2 is 22.5 and gives 22,
// but (48 - 1) / 2 is 23.5 and gives 24. Integer division would give 23 there and shift the
// printed line by a column. Text wider than the line gets no spaces.
TEST(TextoBR, CentralizaMeioParaOPar)
{
    const struct {
        int largura, comprimento, espacos;
    } casos[] = {
        {48, 3, 22}, {48, 1, 24}, {48, 47, 0}, {48, 45, 2}, {48, 41, 4}, {48, 48, 0},
        {48, 50, 0}, {48, 49, 0}, {45, 10, 18}, {40, 0, 20}, {48, 43, 2}, {48, 39, 4},
    };
    for (const auto& c : casos)
        EXPECT_EQ(br::espacosCentraliza(c.largura, c.comprimento), c.espacos) << c.largura << "/" << c.comprimento;
    // Spaces are added on the left alone, and a text that is too long is returned whole.
    EXPECT_EQ(br::centraliza(QStringLiteral("abc"), 48), QString(22, u' ') + "abc");
    EXPECT_EQ(br::centraliza(QString(50, u'x'), 48), QString(50, u'x'));
}

TEST(TextoBR, DatasEHoras)
{
    EXPECT_EQ(br::data(QDate(2024, 3, 5)), "05/03/2024");
    // Milliseconds are dropped, not rounded.
    EXPECT_EQ(br::hora(QTime(7, 8, 9, 999)), "07:08:09");
    EXPECT_EQ(br::dataIso(QDate(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(br::horaIso(QTime(23, 0, 1)), "23:00:01");
    EXPECT_EQ(br::data(QDate()), QString());

    // Day and month may have one digit, but the year needs four. The date must exist in the
    // calendar, so 29/02 is read for 2024 and refused for 2023.
    const struct {
        const char* texto;
        QDate esperado;
    } casos[] = {
        {"31/02/2024", QDate()},          {"29/02/2024", QDate(2024, 2, 29)}, {"29/02/2023", QDate()},
        {"01/13/2024", QDate()},          {"1/2/2024", QDate(2024, 2, 1)},    {"2024-01-01", QDate()},
        {"", QDate()},                    {" 05/03/2024 ", QDate(2024, 3, 5)}, {"05/03/24", QDate()},
        {"00/01/2024", QDate()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(br::lerData(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(TextoBR, MaiusculasComAcentos)
{
    // Each letter is replaced by a single one, so fixed-width columns keep their place. That is
    // why "ß", whose usual capital form is "SS", stays as it is in the next check.
    EXPECT_EQ(br::maiusculas(QStringLiteral("ação é à çü ñ ô x1")), QStringLiteral("AÇÃO É À ÇÜ Ñ Ô X1"));
    // The length never changes.
    EXPECT_EQ(br::maiusculas(QStringLiteral("straße")).size(), 6);
    // Capitals outside the Windows code page are not taken: the text stays storable as it was.
    EXPECT_EQ(br::maiusculas(QStringLiteral("senhaµ1ÿ")), QStringLiteral("SENHAµ1Ÿ"));
}

} // namespace
