// The sale price from cost and margin, as the margin box works it out.
#include "shop/Preco.h"
#include <gtest/gtest.h>

namespace {

TEST(PrecoPelaMargem, FatorComMeiosParaOPar)
{
    const struct { const char* margem; int64_t raw; } casos[] = {
        {"30", 13000},          {"33,3333", 13333},  {"0", 10000},       {"", 0},
        {"abc", 0},             {"-100", 0},         {"12,5", 11250},
        // 100,005 / 100 = 1,00005: the tie goes to the even 1,0000; 100,015 to 1,0002.
        {"0,005", 10000},       {"0,015", 10002},    {"0,0051", 10001},
        {"-0,005", 10000},      {"-150", -5000},
    };
    for (const auto& c : casos)
        EXPECT_EQ(catalogo::fatorDaMargem(QString::fromUtf8(c.margem)).raw(), c.raw) << c.margem;
}

TEST(PrecoPelaMargem, TabelaDeCasos)
{
    // custo, margem, venda as typed -> the price box afterwards (nullptr: left as it was).
    const struct { const char* custo; const char* margem; const char* venda; const char* depois; } casos[] = {
        {"10,00", "30", "", "13,00"},
        {"9,99", "33,3333", "", "13,32"},      // 9,99 x 1,3333 = 13,319667
        {"10,00", "30", "12,00", nullptr},     // a price is there: only the focus moves
        {"10,00", "30", "0,00", "13,00"},      // zero is no price
        {"10,00", "30", "xyz", "13,00"},       // nor is a text
        {"10,00", "", "", "0,00"},             // no margin: factor 0
        {"10,00", "abc", "", "0,00"},
        {"", "30", "", nullptr},               // no cost: nothing to work from
        {"dez", "30", "", nullptr},
        {"1,005", "0", "", "1,01"},            // the cents half away from zero
        {"0,125", "100", "", "0,25"},
        {"1.234,56", "10", "", "1358,02"},     // 1358,016 to the cent
        {"2,50", "-20", "", "2,00"},
        {"7", "12,5", "", "7,88"},             // 7,875
    };
    for (const auto& c : casos) {
        const auto r = catalogo::vendaPelaMargem(QString::fromUtf8(c.custo), QString::fromUtf8(c.margem),
                                                 QString::fromUtf8(c.venda));
        if (!c.depois) {
            EXPECT_FALSE(r.has_value()) << c.custo << " " << c.margem << " " << c.venda;
        } else {
            ASSERT_TRUE(r.has_value()) << c.custo << " " << c.margem << " " << c.venda;
            EXPECT_EQ(*r, QString::fromUtf8(c.depois)) << c.custo << " " << c.margem;
        }
    }
}

TEST(PrecoPelaMargem, ProdutoExatoEmQuatroCasas)
{
    // 0,0001 x 1,5 = 0,00015: half away from zero gives 0,0002.
    EXPECT_EQ(catalogo::precoPelaMargem("0,0001", "50")->raw(), 2);
    EXPECT_EQ(catalogo::precoPelaMargem("-0,0001", "50")->raw(), -2);
    // Beyond the money type: nothing, never a wrapped price.
    EXPECT_FALSE(catalogo::precoPelaMargem("900000000000000", "900000").has_value());
}

} // namespace
