// Money and numbers out of the cursor, edits that refuse what does not fit, and finds kept per criterion.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Restaura.h"
#include "data/Banco.h"
#include "data/Criterios.h"
#include "data/Cursor.h"
#include "platform/Currency.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

// gtest finds PrintTo by argument-dependent lookup, so both overloads sit at global scope beside
// QString, not in the anonymous namespace below. Without them a failed comparison would print the
// string as raw elements instead of readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// The '|' keeps the boundaries and order of the items visible, so {"0002", "0005"} prints as
// 0002|0005.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join('|').toStdString(); }

namespace {

const QString Principal = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");
// Limits of the raw value, which counts ten-thousandths: Max stands for 922337203685477,5807. Min
// reaches one raw unit further from zero than Max, and several cases below depend on that.
constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Min = std::numeric_limits<int64_t>::min();

// Each case runs twice: keys read in place, and keys read in the background (every set counts as large).
class ValoresTeste : public ::testing::TestWithParam<bool> {
protected:
    teste::Instalacao inst;

    // Values are bound by position, so each row must be given as code, product, price.
    void produtos(const QList<QVariantList>& linhas)
    {
        for (const auto& p : linhas)
            inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, PV) VALUES (?, ?, ?)", p);
    }

    void SetUp() override
    {
        // The threshold is set on the class, not on a cursor, so it has to be in place before a
        // test calls Refresh. With 1 the five rows already count as large; with 50000 none of the
        // sets here do.
        Cursor::defineLimiarCarga(GetParam() ? 1 : 50000);
        // Codes deliberately follow neither insertion nor name order. Sorted by Produto the set is
        // 0002 (12), 0005 (1), 0004 (7), 0003 (2,25), 0001 (4,5), and the find tests rely on those
        // positions and prices.
        produtos({{"0003", QString::fromUtf8("JOÃO DE BARRO"), 2.25},
                  {"0001", "O'BRIEN", 4.5},
                  {"0002", "ARROZ", 12.0},
                  {"0004", "CAFE", 7.0},
                  {"0005", "ARROZ INTEGRAL", 1.0}});
    }

    // A failed ASSERT here leaves only this helper: the calling test goes on with a cursor that
    // did not open, so the first failure reported is the one to read.
    void abre(Cursor& c, const QString& fonte, const QVariantList& parametros = {})
    {
        c.DatabaseName = Principal;
        c.RecordSource = fonte;
        c.Parametros = parametros;
        ASSERT_TRUE(c.Refresh()) << c.erro().descricao.toStdString();
    }

    // Every match in set order, FindFirst then FindNext.
    static QStringList achados(Cursor& c, const banco::Criterio& k, const char* campo = "Codigo")
    {
        QStringList r;
        // FindNext gets the same text and values as FindFirst, and the walk ends at the first
        // false. A criterion with no match skips the body and gives an empty list.
        for (bool ok = c.FindFirst(k.texto, k.valores); ok; ok = c.FindNext(k.texto, k.valores))
            r << c.campo(campo).toString();
        // A failed query and a plain "no more matches" both end the loop, so only the error number
        // tells an empty result from a broken criterion.
        EXPECT_EQ(c.erro().numero, SemErro) << c.erro().descricao.toStdString();
        return r;
    }

    // Reads the database through the fixture rather than the cursor, so a pending edit does not
    // count until Update has written it. No value gives -1, which cannot be mistaken for an
    // expected count of 0.
    int conta(const QString& sql, const QVariantList& v = {})
    {
        const QVariant n = teste::valor(inst.bancoPrincipal(), sql, v);
        return n.isValid() ? n.toInt() : -1;
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// ---- Currency ----

TEST(CurrencyValores, PercentualComQuatroCasasMeioParaLongeDoZero)
{
    // The rate is rounded to four decimals first, then the product is rounded once. For 19,99 at
    // 7,5% that is 199900 x 75000 / 1000000 = 14992,5, which goes away from zero to 14993.
    const struct {
        int64_t raw;
        double taxa;
        int64_t esperado;
    } casos[] = {
        {1000000, 12.5, 125000},    // 100 x 12,5% = 12,5
        {199900, 7.5, 14993},       // 19,99 x 7,5% = 1,49925 (a double product gives 1,4992)
        {1, 50, 1},                 // 0,00005 away from zero
        {-1, 50, -1},
        {100000, 33.3333, 33333},   // 3,33333
        {100000, 12.34565, 12346},  // the rate first to 12,3457%: 1,23457
        {3, 33.3333, 1},            // 0,0000999999
        {1000000, -10, -100000},
        {12345, 0, 0},
        {0, 99.9999, 0},
        {26750, 100, 26750},
        {10000, 0.00005, 0},        // rate 0,0001%: 0,000001
    };
    for (const auto& k : casos) {
        // Starts false so that a call which never sets the flag fails the check after it.
        bool ok = false;
        EXPECT_EQ(Currency::fromRaw(k.raw).percentual(k.taxa, &ok).raw(), k.esperado) << k.raw << " x " << k.taxa << "%";
        EXPECT_TRUE(ok);
    }
}

TEST(CurrencyValores, EstouroEhRelatadoNuncaDaVolta)
{
    const Currency max = Currency::fromRaw(Max), min = Currency::fromRaw(Min), um = Currency::fromRaw(1);
    // An empty esperado means the operation must report that the result does not fit; otherwise it
    // holds the exact raw result.
    struct Caso {
        const char* nome;
        std::optional<Currency> r;
        std::optional<int64_t> esperado;
    };
    // The cases sit on both sides of each limit. 0 - min needs Max + 1 and fails, while -1 - max
    // lands exactly on Min. Max is odd, so Max / 2 drops one unit: twice that is Max - 1, and
    // twice (Max / 2 + 1) is Max + 1, which no longer fits.
    const Caso casos[] = {
        {"max + 1", max.mais(um), std::nullopt},
        {"min + -1", min.mais(-um), std::nullopt},
        {"(max-1) + 1", Currency::fromRaw(Max - 1).mais(um), Max},
        {"min - 1", min.menos(um), std::nullopt},
        {"0 - min", Currency().menos(min), std::nullopt},
        {"-1 - max", (-um).menos(max), Min},
        {"(max/2+1) * 2", Currency::fromRaw(Max / 2 + 1).multiplicado(2), std::nullopt},
        {"min * -1", min.multiplicado(-1), std::nullopt},
        {"(max/2) * 2", Currency::fromRaw(Max / 2).multiplicado(2), Max - 1},
        {"-5 * 3", Currency::fromRaw(-5).multiplicado(3), -15},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(k.r.has_value(), k.esperado.has_value()) << k.nome;
        // Both sides must hold a value before either is dereferenced; a mismatch has already been
        // reported by the check above.
        if (k.r && k.esperado) {
            EXPECT_EQ(k.r->raw(), *k.esperado) << k.nome;
        }
    }

    // The operators stay at the limit and raise the flag; nothing else raises it.
    Currency::limpaEstouro();
    // Stays well in range: 1 + 2 - 4 is -1, or -10000 raw, and 5 x 3 adds 15 raw units. The flag
    // must therefore still be down afterwards.
    Currency t = Currency::fromInt(1) + Currency::fromInt(2) - Currency::fromInt(4);
    t += Currency::fromRaw(5) * 3;
    EXPECT_EQ(t.raw(), -10000 + 15);
    EXPECT_FALSE(Currency::estouro());
    // The flag is shared by all Currency values and stays up until limpaEstouro, so it has to be
    // cleared before the next case can prove anything.
    EXPECT_EQ((max + um).raw(), Max);
    EXPECT_TRUE(Currency::estouro());
    Currency::limpaEstouro();
    // The operations are wrapped in functions to run inside the loop. Computed while the table is
    // built, they would raise the flag before the first check that it is down.
    const struct {
        const char* nome;
        std::function<Currency()> r;
        int64_t esperado;
    } operadores[] = {
        {"min - 1", [&] { return min - um; }, Min},  {"max * 2", [&] { return max * 2; }, Max},
        {"min * 2", [&] { return min * 2; }, Min},   {"-min", [&] { return -min; }, Max},
        {"max * -2", [&] { return max * -2; }, Min}, {"min += -1", [&] { Currency x = min; return x += -um; }, Min},
    };
    for (const auto& k : operadores) {
        EXPECT_FALSE(Currency::estouro()) << k.nome;
        EXPECT_EQ(k.r().raw(), k.esperado) << k.nome;
        EXPECT_TRUE(Currency::estouro()) << k.nome;
        Currency::limpaEstouro();
    }

    // Products, rates and readings beyond the range fail rather than wrap.
    bool ok = true;
    // Given an ok pointer, an overflow still returns the nearest limit but reports through ok. The
    // sign of the product picks the limit: a positive amount times -1e10 ends at Min.
    EXPECT_EQ(max.vezes(2.0, &ok).raw(), Max);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Currency::fromRaw(1000000000000000000).vezes(-1e10, &ok).raw(), Min);
    EXPECT_FALSE(ok);
    EXPECT_EQ(min.percentual(200, &ok).raw(), Min);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Currency::estouro());  // the checked forms say it themselves
    // The same kind of overflow without an ok pointer has no other way to report, so it raises the
    // shared flag.
    max.vezes(1.5);
    EXPECT_TRUE(Currency::estouro());
    Currency::limpaEstouro();
    EXPECT_EQ(Currency::fromRaw(7).vezes(2.0, &ok).raw(), 14);
    EXPECT_TRUE(ok);

    // The range ends a little above 9,22e14, so 9e14 fits and 1e15 does not. Infinity and NaN have
    // no amount at all and are refused too.
    const struct {
        double v;
        bool ok;
    } duplos[] = {{1e15, false}, {-1e15, false}, {9e14, true}, {std::numeric_limits<double>::infinity(), false},
                  {std::numeric_limits<double>::quiet_NaN(), false}, {-922337203685477.0, true}};
    for (const auto& k : duplos) {
        // Preset to the opposite of the expected answer, so a conversion that leaves ok untouched
        // is caught.
        ok = !k.ok;
        Currency::fromDouble(k.v, &ok);
        EXPECT_EQ(ok, k.ok) << k.v;
    }
    EXPECT_EQ(Currency::fromText("922337203685477,5807", &ok).raw(), Max);
    EXPECT_TRUE(ok);
    // Text beyond the range gives 0, unlike arithmetic, which stops at the limit. The same digits
    // with a minus sign are exactly Min and are accepted.
    EXPECT_EQ(Currency::fromText("922337203685477,5808", &ok).raw(), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Currency::fromText("-922337203685477,5808", &ok).raw(), Min);
    EXPECT_TRUE(ok);
}

TEST(CurrencyValores, ConversoesDoQVariantParaQuemLeNumeroOuTexto)
{
    // Covers both directions: Currency to double and text, and double back to Currency. The text
    // uses a point and no trailing zeros, so 12,0 reads "12". 0.3 has no exact binary form and
    // must still come back as 3000.
    const struct {
        int64_t raw;
        double d;
        const char* texto;
    } casos[] = {
        {125000, 12.5, "12.5"}, {3000, 0.3, "0.3"}, {-1, -0.0001, "-0.0001"}, {0, 0, "0"},
        {120000, 12, "12"}, {12345678901234, 1234567890.1234, "1234567890.1234"},
    };
    for (const auto& k : casos) {
        const QVariant v = QVariant::fromValue(Currency::fromRaw(k.raw));
        bool ok = false;
        EXPECT_DOUBLE_EQ(v.toDouble(&ok), k.d) << k.texto;
        EXPECT_TRUE(ok);
        EXPECT_EQ(v.toString(), k.texto);
        EXPECT_EQ(QVariant(k.d).value<Currency>().raw(), k.raw) << k.texto;
    }
    // Whole numbers round half away from zero: 4,5 gives 5, 4,4999 gives 4. The largest int still
    // converts; one unit more gives 0 with ok false. The int64_t cast must come before the
    // multiplication by 10000, which would overflow an int.
    const struct {
        int64_t raw;
        int inteiro;
        bool ok;
    } inteiros[] = {{45000, 5, true}, {-45000, -5, true}, {44999, 4, true}, {-14999, -1, true},
                    {int64_t(std::numeric_limits<int>::max()) * 10000, std::numeric_limits<int>::max(), true},
                    {(int64_t(std::numeric_limits<int>::max()) + 1) * 10000, 0, false}};
    for (const auto& k : inteiros) {
        bool ok = !k.ok;
        EXPECT_EQ(QVariant::fromValue(Currency::fromRaw(k.raw)).toInt(&ok), k.inteiro) << k.raw;
        EXPECT_EQ(ok, k.ok) << k.raw;
    }
}

// ---- Reading money and numbers ----

TEST_P(ValoresTeste, DinheiroLidoComoCurrencyExato)
{
    // As other programs leave them: a binary sum, text with a decimal comma, a whole number.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, Valor) VALUES (1, ?), (2, '12,50'), (3, '1.234,56'), "
                                    "(4, 7), (5, 'abc'), (6, NULL), (7, ' 9,5 ')", {0.1 + 0.2});
    Cursor c;
    abre(c, "SELECT * FROM MovCaixa ORDER BY NumVenda");
    // Expected for the first four rows: 0.1 + 0.2 becomes exactly 0,3, and in '1.234,56' the point
    // groups thousands. The loop's last MoveNext leaves the cursor on row 5, which the checks
    // after it need.
    const struct {
        int64_t raw;
    } esperado[] = {{3000}, {125000}, {12345600}, {70000}};
    for (const auto& k : esperado) {
        const QVariant v = c.campo("Valor");
        // The type is checked before the value, because a double would also convert to the right
        // amount and hide a cell that was not delivered as money.
        EXPECT_EQ(v.metaType(), QMetaType::fromType<Currency>()) << k.raw;
        EXPECT_EQ(v.value<Currency>().raw(), k.raw);
        EXPECT_EQ(c.moeda("valor").raw(), k.raw);
        EXPECT_EQ(c.erro().numero, SemErro);
        ASSERT_TRUE(c.MoveNext());
    }
    // Text that is no number stays text, and reading it as money says so.
    EXPECT_EQ(c.campo("Valor").toString(), "abc");
    // Zero is returned both for unreadable text and for NULL; only the error number tells them
    // apart. The NULL row that follows must also clear the error left by this one.
    EXPECT_EQ(c.moeda("Valor").raw(), 0);
    EXPECT_EQ(c.erro().numero, ErroConversao);
    EXPECT_TRUE(c.erro().descricao.contains("Valor"));
    ASSERT_TRUE(c.MoveNext());
    EXPECT_TRUE(c.campo("Valor").isNull());
    EXPECT_EQ(c.moeda("Valor").raw(), 0);
    EXPECT_EQ(c.erro().numero, SemErro);
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.moeda("Valor").raw(), 95000);
}

TEST_P(ValoresTeste, TextoBrasileiroEmColunaNumericaLidoComoNumero)
{
    // SQLite keeps text it cannot convert even in a numeric column, so values like '9,5' stay
    // stored as text and the cursor has to interpret them. The 't' codes keep these rows apart
    // from the fixture's.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, QE, EMax, MARGEM) VALUES "
                                    "('t1', '9,5', '12', '1.234,5'), ('t2', '1.234,0', '1.234.567', 'x'), ('t3', 2.5, 7, NULL)");
    Cursor c;
    abre(c, "SELECT Codigo, QE, EMax, MARGEM FROM CadProdutos WHERE Codigo LIKE 't%' ORDER BY Codigo");
    EXPECT_EQ(c.campo("QE"), QVariant(9.5));
    EXPECT_EQ(c.campo("EMax"), QVariant(qlonglong(12)));
    EXPECT_EQ(c.campo("MARGEM"), QVariant(1234.5));
    EXPECT_DOUBLE_EQ(c.numero("MARGEM"), 1234.5);
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.campo("QE"), QVariant(1234.0));
    // Points are read as thousands separators here, so '1.234.567' is a whole number and not a
    // malformed decimal.
    EXPECT_EQ(c.campo("EMax"), QVariant(qlonglong(1234567)));
    EXPECT_EQ(c.campo("MARGEM"), QVariant("x"));
    EXPECT_EQ(c.numero("MARGEM"), 0.0);
    EXPECT_EQ(c.erro().numero, ErroConversao);
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.campo("QE"), QVariant(2.5));
    EXPECT_EQ(c.campo("EMax"), QVariant(qlonglong(7)));
    EXPECT_EQ(c.numero("MARGEM"), 0.0);
    EXPECT_EQ(c.erro().numero, SemErro);
}

TEST_P(ValoresTeste, QuemLeDinheiroComoDoubleOuTextoContinuaFuncionando)
{
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Codigo");
    EXPECT_DOUBLE_EQ(c.campo("PV").toDouble(), 4.5);
    EXPECT_EQ(c.campo("PV").toString(), "4.5");
    EXPECT_EQ(c.campo("PV").toInt(), 5);  // whole units, half away from zero
    EXPECT_EQ(c.campo("PV").toLongLong(), 5);
    EXPECT_DOUBLE_EQ(c.numero("PV"), 4.5);
    EXPECT_EQ(c.moeda("PV").raw(), 45000);
    // Money found by a criterion with a double, and the pending value read back as money too.
    ASSERT_TRUE(c.FindFirst("PV = ?", {QVariant::fromValue(Currency::fromRaw(120000))}));
    EXPECT_EQ(c.campo("Codigo").toString(), "0002");
    ASSERT_TRUE(c.Edit());
    ASSERT_TRUE(c.define("PV", "0,1"));
    // Read before Update: the text given to define is already money, 0,1 being 1000 raw units.
    EXPECT_EQ(c.moeda("PV").raw(), 1000);
    ASSERT_TRUE(c.Update());
    // Comparing with 0.1 in SQL shows that the column received the plain number, neither the raw
    // 1000 nor the text "0,1".
    EXPECT_EQ(conta("SELECT count(*) FROM CadProdutos WHERE Codigo = '0002' AND PV = 0.1"), 1);
}

// ---- Edits that fail loudly ----

TEST_P(ValoresTeste, DefineRecusadoFazOUpdateFalharSemGravarNada)
{
    Cursor c;
    abre(c, "CadProdutos");
    ASSERT_TRUE(c.AddNew());
    ASSERT_TRUE(c.define("Codigo", "0100"));
    ASSERT_TRUE(c.define("Produto", "NOVO"));
    // A refused value returns false at once and also marks the edit, so a caller that ignores the
    // result is still stopped at Update.
    EXPECT_FALSE(c.define("PV", "doze"));
    EXPECT_EQ(c.erro().numero, ErroConversao);
    ASSERT_TRUE(c.define("QE", 3));  // a later good value elsewhere does not clear it
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.erro().numero, ErroConversao);
    EXPECT_TRUE(c.erro().descricao.contains("PV")) << c.erro().descricao.toStdString();
    // A failed Update leaves the edit open, so the caller can supply a good value or cancel. The
    // new row is neither in the table nor in RecordCount.
    EXPECT_TRUE(c.editando());
    EXPECT_EQ(conta("SELECT count(*) FROM CadProdutos WHERE Codigo = '0100'"), 0);
    EXPECT_EQ(c.RecordCount(), 5);
    // CancelUpdate drops the failure with the edit.
    ASSERT_TRUE(c.CancelUpdate());
    ASSERT_TRUE(c.AddNew());
    ASSERT_TRUE(c.define("Codigo", "0100"));
    ASSERT_TRUE(c.Update()) << c.erro().descricao.toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM CadProdutos WHERE Codigo = '0100'"), 1);

    // An Edit likewise: nothing of it is written.
    ASSERT_TRUE(c.Edit());
    ASSERT_TRUE(c.define("Produto", "TROCADO"));
    EXPECT_FALSE(c.define("validade", "31/02/2026"));
    EXPECT_FALSE(c.Update());
    EXPECT_TRUE(c.erro().descricao.contains("validade"));
    EXPECT_EQ(conta("SELECT count(*) FROM CadProdutos WHERE Produto = 'TROCADO'"), 0);
    // The field given a value that fits: the edit goes through.
    ASSERT_TRUE(c.define("validade", "28/02/2026"));
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(conta("SELECT count(*) FROM CadProdutos WHERE Produto = 'TROCADO' AND validade = '2026-02-28'"), 1);
}

TEST_P(ValoresTeste, NumeroAlemDe64BitsERecusado)
{
    // Cases lie around the 64-bit limit, about 9.22e18: 9.2e18 is accepted and 9.3e18 refused.
    // "1.234" is 1234 by the thousands rule. PV meets its limit much sooner because money keeps
    // four decimals. lido is compared only for accepted values.
    const struct {
        const char* campo;
        QVariant valor;
        bool aceito;
        QVariant lido;
    } casos[] = {
        {"EMax", "99999999999999999999", false, {}},
        {"EMax", "-9223372036854775809", false, {}},
        {"EMax", 1e19, false, {}},
        {"EMax", 9.3e18, false, {}},
        {"EMax", -1e300, false, {}},
        {"EMax", QVariant::fromValue(std::numeric_limits<qulonglong>::max()), false, {}},
        {"EMax", "9223372036854775807", true, qlonglong(Max)},
        {"EMax", qlonglong(Min), true, qlonglong(Min)},
        {"EMax", "1.234", true, qlonglong(1234)},
        {"EMax", 9.2e18, true, qlonglong(9200000000000000000LL)},
        {"PV", 1e300, false, {}},
        {"PV", "99999999999999999999", false, {}},
        {"PV", std::numeric_limits<double>::infinity(), false, {}},
        {"PV", "900.000.000.000.000,5", true, QVariant::fromValue(Currency::fromRaw(9000000000000005000))},
        {"QE", std::numeric_limits<double>::quiet_NaN(), false, {}},
        {"QE", "1e5", false, {}},
    };
    Cursor c;
    abre(c, "CadProdutos");
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.campo) + " = " + k.valor.toString().toStdString());
        // One cursor serves all the cases, so each must close its own edit: Update does it when
        // the value is accepted, CancelUpdate when it is refused.
        ASSERT_TRUE(c.Edit());
        EXPECT_EQ(c.define(k.campo, k.valor), k.aceito);
        EXPECT_EQ(c.Update(), k.aceito);
        if (k.aceito) {
            EXPECT_EQ(c.campo(k.campo), k.lido);
        } else {
            EXPECT_EQ(c.erro().numero, ErroConversao);
            ASSERT_TRUE(c.CancelUpdate());
        }
    }
    // Nor does a value beyond 63 bits given to a criterion come out as a negative number.
    ASSERT_TRUE(c.Edit());
    // -1 is what the largest unsigned 64-bit value becomes if its bits are read as signed. A
    // wrapped criterion would match this row on '=' and miss it on '<', the reverse of what is
    // expected.
    ASSERT_TRUE(c.define("EMax", -1));
    ASSERT_TRUE(c.Update());
    EXPECT_FALSE(c.FindFirst("EMax = ?", {QVariant::fromValue(std::numeric_limits<qulonglong>::max())}));
    EXPECT_TRUE(c.FindFirst("EMax < ?", {QVariant::fromValue(std::numeric_limits<qulonglong>::max())}));
}

// ---- Finds ----

TEST_P(ValoresTeste, FindFicaDentroDoFiltroDoConjunto)
{
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos WHERE PV < ? ORDER BY Produto", {5});
    // The filter leaves 0005, 0003 and 0001 in name order. A criterion as wide as '%' must not
    // bring back the other two rows.
    EXPECT_EQ(achados(c, {"Produto LIKE ?", {"%"}}), QStringList({"0005", "0003", "0001"}));
    // The values of the set and of the criterion each go to their own '?'.
    EXPECT_EQ(achados(c, {"PV > ?", {2}}), QStringList({"0003", "0001"}));
    // A row of the set that another workstation moved out of its filter is no longer found.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET PV = 50 WHERE Codigo = '0003'");
    // The row still belongs to the set that was read, yet the find misses it, because the set's
    // own filter is applied again along with the criterion.
    EXPECT_EQ(achados(c, {"Codigo = ?", {"0003"}}), QStringList());
    EXPECT_TRUE(c.NoMatch());
    // Nor a row beyond the set's LIMIT.
    Cursor l;
    abre(l, "SELECT * FROM CadProdutos ORDER BY Produto LIMIT 2");
    EXPECT_EQ(achados(l, {"Produto LIKE ?", {"%"}}), QStringList({"0002", "0005"}));
    // CAFE exists in the table but is third by name, just past the two rows the LIMIT kept.
    EXPECT_EQ(achados(l, {"Codigo = ?", {"0004"}}), QStringList());
}

TEST_P(ValoresTeste, BuscaGuardadaCaiComEscritasPeloCursorERefresh)
{
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Produto");
    // Reused unchanged throughout, because the kept positions belong to a criterion. Only ARROZ,
    // at 12, matches at first.
    const banco::Criterio caros{"PV > ?", {10}};
    EXPECT_EQ(achados(c, caros), QStringList({"0002"}));
    // Update through the cursor: the kept positions are dropped.
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0004"}));
    ASSERT_TRUE(c.Edit());
    ASSERT_TRUE(c.define("PV", 20));
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(achados(c, caros), QStringList({"0002", "0004"}));
    // AddNew + Update: the new row, at the end of the set, is found.
    ASSERT_TRUE(c.AddNew());
    ASSERT_TRUE(c.define("Codigo", "0009"));
    ASSERT_TRUE(c.define("Produto", "AAA"));
    ASSERT_TRUE(c.define("PV", 99));
    ASSERT_TRUE(c.Update());
    // 'AAA' sorts before the rest but comes last here: an added row stays at the end of the set
    // until Refresh reads the order again, which the final check shows.
    EXPECT_EQ(achados(c, caros), QStringList({"0002", "0004", "0009"}));
    // Delete: the positions after it move down by one.
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0002"}));
    ASSERT_TRUE(c.Delete());
    EXPECT_EQ(achados(c, caros), QStringList({"0004", "0009"}));
    ASSERT_TRUE(c.FindFirst(caros.texto, caros.valores));
    // Positions count from zero. CAFE was at 2 until ARROZ, ahead of it, was deleted.
    EXPECT_EQ(c.posicao(), 1);  // ARROZ INTEGRAL, CAFE, ...
    // Another workstation's new match is seen after a Refresh.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET PV = 30 WHERE Codigo = '0001'");
    // The kept result is still served, so the row changed outside the cursor goes unnoticed until
    // Refresh.
    EXPECT_EQ(achados(c, caros), QStringList({"0004", "0009"}));
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(achados(c, caros), QStringList({"0009", "0004", "0001"}));
}

TEST_P(ValoresTeste, LinhaGuardadaEConferidaDeNovoAntesDeSerTomada)
{
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Produto");
    const banco::Criterio arroz{"Produto LIKE ?", {"ARROZ%"}};
    EXPECT_EQ(achados(c, arroz), QStringList({"0002", "0005"}));
    // Another workstation renames the first match: the kept search skips it to the next.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET Produto = 'FEIJAO' WHERE Codigo = '0002'");
    // Moves off the matches, so that standing on 0005 afterwards can only be the work of
    // FindFirst.
    ASSERT_TRUE(c.MoveLast());
    ASSERT_TRUE(c.FindFirst(arroz.texto, arroz.valores));
    EXPECT_EQ(c.campo("Codigo").toString(), "0005");
    EXPECT_FALSE(c.FindNext(arroz.texto, arroz.valores));
    EXPECT_TRUE(c.NoMatch());
    // A find without a match leaves the cursor on the row it had.
    EXPECT_EQ(c.campo("Codigo").toString(), "0005");
    // And one deleted meanwhile is not taken either.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos WHERE Codigo = '0005'");
    // Both kept rows are now unusable, one renamed and one gone. That counts as no match, not as
    // an error.
    EXPECT_FALSE(c.FindFirst(arroz.texto, arroz.valores));
    EXPECT_EQ(c.erro().numero, SemErro);
}

// ---- Prefix criteria ----

TEST(Criterios, EscapaLikeProtegeCoringas)
{
    // The escape character must be escaped as well, or a backslash typed by the user would swallow
    // the character after it.
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {{"50%", "50\\%"}, {"A_B", "A\\_B"}, {"C:\\x", "C:\\\\x"}, {"nada", "nada"}, {"%_\\", "\\%\\_\\\\"}, {"", ""}};
    for (const auto& k : casos) EXPECT_EQ(banco::escapaLike(k.texto), k.esperado) << k.texto;
    // With another escape character, it is that one which gets doubled: "50%!" turns into
    // "50!%!!".
    EXPECT_EQ(banco::escapaLike("50%!", u'!'), "50!%!!");
}

TEST_P(ValoresTeste, ComecaComEhExatoComCoringasCaixaEAcentos)
{
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos");
    // Many names sit right beside the letters in code order: '@' before A, '[' after Z, '`' before
    // a, '{' after z. A prefix range with a bound off by one would gain or lose them. 'ÿ' is there
    // because its capital lies outside Latin-1.
    const QStringList nomes = {
        "ARROZ", "ARROZ INTEGRAL", "ARRO{", "ARROZ{", "arroz doce", QString::fromUtf8("ÁGUA"), QString::fromUtf8("água tônica"),
        "AGUA", "Z@X", "Z@", "ZA", "Z`", "Z[", "50% OFF", "50 OFF", "500 G", "A_B", "AXB", "C:\\X", "C:X", QString::fromUtf8("ÇÃO"),
        QString::fromUtf8("ção"), QString::fromUtf8("ÿ fim"), QString::fromUtf8("Ÿ FIM"),
    };
    for (int i = 0; i < nomes.size(); ++i)
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES (?, ?)",
                 {QString::number(i), nomes[i]});
    const QStringList prefixos = {"arroz", "ARRO", "arroz ", "z@", "Z", QString::fromUtf8("água"), QString::fromUtf8("ÁG"), "AG",
                                  "50%", "50", "a_", "A_", "c:\\", QString::fromUtf8("ç"), QString::fromUtf8("ÿ"), "", "nada"};
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Produto");
    for (const QString& p : prefixos) {
        SCOPED_TRACE(p.toStdString());
        QStringList esperado;
        // The expected list is worked out in memory by Unicode case folding, independently of SQL.
        // Case is ignored but accents are not: "AG" finds AGUA and not ÁGUA. The empty prefix
        // expects every name.
        for (const QString& n : nomes)
            if (n.toCaseFolded().startsWith(p.toCaseFolded())) esperado << n;
        QStringList achado = achados(c, banco::comecaCom("Produto", p), "Produto");
        // Both lists are sorted because the names are in table order and the finds in set order.
        // Sorting keeps duplicates, so a row found twice would still fail.
        esperado.sort();
        achado.sort();
        EXPECT_EQ(achado, esperado);
    }
    // The user's '%' and '_' are letters, not wildcards.
    EXPECT_EQ(achados(c, banco::comecaCom("Produto", "50%"), "Produto"), QStringList({"50% OFF"}));
    EXPECT_EQ(achados(c, banco::comecaCom("Produto", "a_"), "Produto"), QStringList({"A_B"}));
}

TEST_P(ValoresTeste, ComecaComUsaOIndiceDaColuna)
{
    QSqlDatabase db;
    ASSERT_TRUE(banco::abre(inst.bancoPrincipal(), &db));
    // Returns the planner's own description, one step per line; column 3 of EXPLAIN QUERY PLAN
    // holds the text. Values are bound in the order of their '?'.
    auto plano = [&](const QString& criterio, const QVariantList& valores) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.prepare("EXPLAIN QUERY PLAN SELECT rowid FROM CadProdutos WHERE " + criterio));
        for (const auto& v : valores) q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QString r;
        while (q.next()) r += q.value(3).toString() + u'\n';
        return r;
    };
    const banco::Criterio k = banco::comecaCom("Produto", QString::fromUtf8("joão"));
    const QString p = plano(k.texto, k.valores);
    // Both bounds must appear: with only the lower one, the index would be read from the prefix to
    // its end. The match is on SQLite's exact wording, so a library that phrases plans differently
    // would fail here without any loss of speed.
    EXPECT_TRUE(p.contains("INDEX CadProdutos_Produto (Produto>? AND Produto<?)")) << p.toStdString();
    // Why it is needed: our LIKE alone walks the whole table.
    EXPECT_TRUE(plano("Produto LIKE ?", {"jo%"}).startsWith("SCAN")) << plano("Produto LIKE ?", {"jo%"}).toStdString();
}

// Only the TEST_P cases run in both modes; the plain TEST ones open no cursor and run once. The
// generated suffix shows which mode failed.
INSTANTIATE_TEST_SUITE_P(Chaves, ValoresTeste, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "EmSegundoPlano" : "NoLugar"; });

} // namespace
