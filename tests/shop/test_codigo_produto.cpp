/*
 * Pins the rules for a product code: one to twenty ASCII digits are valid, and zero-filling pads
 * to six places or trims extra leading zeros.
 */
#include "shop/CodigoProduto.h"
#include <gtest/gtest.h>

TEST(CodigoProduto, SoDigitosDeUmAVinte)
{
    for (const char* bom : {"1", "0", "000123", "7891234567895", "12345678901234567890"})
        EXPECT_TRUE(catalogo::codigoValido(QString::fromLatin1(bom))) << bom;
    // The last entry holds Arabic-Indic digits, which a general Unicode digit test would accept;
    // the one before it has 21 digits.
    for (const char* ruim : {"", " ", "1,5", "-7", "1E3", " 12", "12 ", "+3", "123456789012345678901", "١٢"})
        EXPECT_FALSE(catalogo::codigoValido(QString::fromUtf8(ruim))) << ruim;
}

TEST(CodigoProduto, ZeradoComoOFormatoDeSeisCasasSemPerderDigitos)
{
    const struct { const char* codigo; const char* zerado; } casos[] = {
        {"1", "000001"},       {"123", "000123"},   {"0123", "000123"},
        {"0", "000000"},       {"000000", "000000"}, {"123456", "123456"},
        {"0001234567", "1234567"},
        {"12345678901234567890", "12345678901234567890"},
        {"1,5", "1,5"},        // not a code: as it came
    };
    for (const auto& c : casos)
        EXPECT_EQ(catalogo::codigoZerado(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.zerado)) << c.codigo;
}
