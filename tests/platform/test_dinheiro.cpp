// The one reader of stored money: what each kind of stored or typed value reads as, and that the
// text and QVariant readers of money answer the same.
#include "platform/Dinheiro.h"
#include "platform/TextoBR.h"

#include <QByteArray>
#include <QDate>
#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using dinheiro::Leitura;

// As raw ten-thousandths these are the ends of the money range: Max is 922337203685477,5807 and
// Min is -922337203685477,5808.
constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();

// Gives a reading as text so that a failed comparison prints a word and not a number. EXPECT_EQ on
// two const char* compares addresses, not letters, so both sides of such a check must come from
// this function.
const char* nome(Leitura l)
{
    switch (l) {
    case Leitura::Valor: return "Valor";
    case Leitura::Vazio: return "Vazio";
    case Leitura::NaoNumero: return "NaoNumero";
    case Leitura::ForaDaFaixa: return "ForaDaFaixa";
    }
    // Reached by a value outside the four enumerators. With no default in the switch, the compiler
    // can warn when a new enumerator has no case.
    return "?";
}

// One row of the table: a stored value and the reading it must give. The description is what
// SCOPED_TRACE prints when the row fails.
struct Caso {
    const char* descricao;
    QVariant valor;
    Leitura leitura;
    int64_t raw;   // ten-thousandths; 0 for anything but Valor
};

TEST(Dinheiro, CadaValorGuardadoLidoPelaMesmaRegra)
{
    // Whole numbers stop earlier than text: Max / 10000 is 922337203685477, and one more would
    // need raw 9223372036854780000, above Max. Text can still reach Max through its decimals.
    // Halves go away from zero: 1.00005 is 10000.5 steps and reads 10001, -1.23455 is -12345.5
    // steps and reads -12346. A lone dot before three digits marks thousands, so "1.234" is
    // 12340000, while "12.50" is 125000.
    const Caso casos[] = {
        // Already money, and booleans as 1 or 0.
        {"currency", QVariant::fromValue(Currency::fromRaw(125000)), Leitura::Valor, 125000},
        {"verdadeiro", QVariant(true), Leitura::Valor, 10000},
        {"falso", QVariant(false), Leitura::Valor, 0},
        // Whole units, as the engine keeps 8.0 in a CURRENCY column.
        {"inteiro", QVariant(8), Leitura::Valor, 80000},
        {"inteiro negativo", QVariant(qlonglong(-30)), Leitura::Valor, -300000},
        {"maior inteiro que cabe", QVariant(qlonglong(Max / 10000)), Leitura::Valor, Max / 10000 * 10000},
        {"inteiro alem da faixa", QVariant(qlonglong(Max / 10000 + 1)), Leitura::ForaDaFaixa, 0},
        {"menor inteiro", QVariant(qlonglong(Min)), Leitura::ForaDaFaixa, 0},
        {"sem sinal alem de 63 bits", QVariant(qulonglong(Max) + 1), Leitura::ForaDaFaixa, 0},
        {"sem sinal", QVariant(7u), Leitura::Valor, 70000},
        // Reals: a binary sum on the grid, decimal halves away from zero, the limits.
        {"soma binaria", QVariant(0.1 + 0.2), Leitura::Valor, 3000},
        {"real", QVariant(12.5), Leitura::Valor, 125000},
        {"menor passo", QVariant(-0.0001), Leitura::Valor, -1},
        {"meio passo", QVariant(1.00005), Leitura::Valor, 10001},
        {"meio passo negativo", QVariant(-1.23455), Leitura::Valor, -12346},
        {"abaixo do meio", QVariant(0.00004), Leitura::Valor, 0},
        {"real grande", QVariant(900000000000.25), Leitura::Valor, 9000000000002500},
        {"float", QVariant(0.1f), Leitura::Valor, 1000},
        {"real alem da faixa", QVariant(1e15), Leitura::ForaDaFaixa, 0},
        {"infinito", QVariant(std::numeric_limits<double>::infinity()), Leitura::ForaDaFaixa, 0},
        {"nao e numero", QVariant(std::nan("")), Leitura::ForaDaFaixa, 0},
        // Text as users and older imports write it.
        {"virgula", QVariant("12,50"), Leitura::Valor, 125000},
        {"ponto decimal", QVariant("12.50"), Leitura::Valor, 125000},
        {"milhares e virgula", QVariant("1.234,56"), Leitura::Valor, 12345600},
        {"ponto de milhares", QVariant("1.234"), Leitura::Valor, 12340000},
        {"varios milhares", QVariant("1.234.567,8"), Leitura::Valor, 12345678000},
        {"brancos em volta", QVariant(" 9,5 "), Leitura::Valor, 95000},
        {"reais", QVariant("R$ 3,00"), Leitura::Valor, 30000},
        {"reais negativo", QVariant("-R$ 1,00"), Leitura::Valor, -10000},
        {"so virgula e centavos", QVariant(",5"), Leitura::Valor, 5000},
        {"texto de meio passo", QVariant("0,00005"), Leitura::Valor, 1},
        {"texto no limite", QVariant("922337203685477,5807"), Leitura::Valor, Max},
        {"texto no limite negativo", QVariant("-922337203685477,5808"), Leitura::Valor, Min},
        {"texto alem do limite", QVariant("922337203685477,5808"), Leitura::ForaDaFaixa, 0},
        {"bytes", QVariant(QByteArray("12,50")), Leitura::Valor, 125000},
        {"duas virgulas", QVariant("12,5,0"), Leitura::NaoNumero, 0},
        {"milhares errados", QVariant("12.345.67"), Leitura::NaoNumero, 0},
        {"letras", QVariant("abc"), Leitura::NaoNumero, 0},
        {"numero e letras", QVariant("12abc"), Leitura::NaoNumero, 0},
        {"so reais", QVariant("R$"), Leitura::NaoNumero, 0},
        {"data", QVariant(QDate(2026, 3, 1)), Leitura::NaoNumero, 0},
        // No value.
        {"texto vazio", QVariant(""), Leitura::Vazio, 0},
        {"brancos", QVariant("  \t"), Leitura::Vazio, 0},
        {"espaco duro", QVariant(QString(QChar::Nbsp)), Leitura::Vazio, 0},
        {"nulo", QVariant(), Leitura::Vazio, 0},
        {"real nulo", QVariant(QMetaType::fromType<double>()), Leitura::Vazio, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.descricao);
        const dinheiro::Lido l = dinheiro::de(k.valor);
        EXPECT_EQ(nome(l.leitura), nome(k.leitura));
        // A failed reading must also carry zero, so a caller that ignores the state doesn't pick
        // up a partial number.
        EXPECT_EQ(l.valor.raw(), k.raw);
        EXPECT_EQ(l.ok(), k.leitura == Leitura::Valor);
        EXPECT_EQ(l.opcional().has_value(), l.ok());
        // br::moedaDe is the same reading.
        bool ok = !l.ok();
        // ok starts as the opposite of the expected answer, so a reader that never writes it fails
        // the check below.
        EXPECT_EQ(br::moedaDe(k.valor, &ok).raw(), k.raw);
        EXPECT_EQ(ok, l.ok());
        // And so is typed text.
        if (k.valor.typeId() == QMetaType::QString) {
            // Rows built from a string literal hold a QString and come through here; the
            // QByteArray row does not, as its type differs.
            ok = !l.ok();
            EXPECT_EQ(Currency::fromText(k.valor.toString(), &ok).raw(), k.raw);
            EXPECT_EQ(ok, l.ok());
        }
    }
}

TEST(Dinheiro, CadaFormaDeEntradaConcordaComALeituraGeral)
{
    // What the engine hands over (an integer, a real, a text) read directly.
    for (int64_t n : {int64_t(0), int64_t(-5), Max / 10000, Max / 10000 + 1, Min}) {
        const dinheiro::Lido a = dinheiro::deInteiro(n), b = dinheiro::de(QVariant(qlonglong(n)));
        EXPECT_EQ(nome(a.leitura), nome(b.leitura)) << n;
        EXPECT_EQ(a.valor, b.valor) << n;
    }
    // Both sides of the range are here: 9.2e14 scales to 9.2e18 and fits, 1e300 does not. 1e-5 is
    // a tenth of a step and rounds to zero.
    for (double d : {0.0, 2.675, -0.30000000000000004, 1e-5, 9.2e14, 1e300}) {
        const dinheiro::Lido a = dinheiro::deReal(d), b = dinheiro::de(QVariant(d));
        EXPECT_EQ(nome(a.leitura), nome(b.leitura)) << d;
        EXPECT_EQ(a.valor, b.valor) << d;
    }
    // The double nearest to 2.675 lies slightly below it, so cutting instead of rounding could
    // give 26749.
    EXPECT_EQ(dinheiro::deReal(2.675).valor.raw(), 26750);
    EXPECT_EQ(dinheiro::deTexto("12,50").valor, dinheiro::deReal(12.5).valor);
    // Twelve whole units are raw 120000; adding 5000 gives the 125000 of "12,50".
    EXPECT_EQ(dinheiro::deTexto("12,50").valor, dinheiro::deInteiro(12).valor + Currency::fromRaw(5000));
}

} // namespace
