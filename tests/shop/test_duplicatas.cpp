// Bills to pay apart from the register: the status filters as the old engine meant them, the
// new bill's document, the edit by Codigo, the payment and its cash row in one transaction
// (checked again under the lock, a second workstation paying first, a failure between the two
// writes), and the delete by due date.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/OutraEstacao.h"
#include "support/Restaura.h"
#include "data/Cursor.h"
#include "data/Globais.h"
#include "shop/Duplicatas.h"

#include <QProcess>
#include <gtest/gtest.h>

// QString lives in the global namespace, so GoogleTest finds this by argument-dependent lookup
// only if it stays outside the anonymous namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using duplicatas::Desfecho;
using duplicatas::Situacoes;

// GoogleTest builds a new fixture object for each test, so bills, cash rows and triggers are set
// up again in every body. Members are destroyed in reverse order: restaura goes before inst.
struct Duplicatas : ::testing::Test {
    teste::Instalacao inst;
    // This moment dates the cash row, while the bill gets the payment date of 12 March given in
    // pagamento(). The two days differ so that a swap between them shows.
    const QDateTime quando{QDate(2026, 3, 10), QTime(14, 30, 5)};

    // A bill as the register stores it; the Codigo it got.
    qint64 conta(const QString& descricao, double valor, const QVariant& situacao = QStringLiteral("ABERTO"),
                 const QVariant& vencimento = QDate(2026, 3, 20)) const
    {
        return teste::insere(inst, teste::Duplicata{descricao, valor, situacao, QDate(2026, 3, 1), vencimento});
    }
    // The expected texts read in this order: description, document, issue date, due date, payment
    // date, interest, discount, amount, status. Paying replaces the amount with the value paid.
    QString contaTexto(qint64 codigo) const { return teste::duplicataNoBanco(inst, codigo); }
    QStringList caixa() const
    {
        // Filtering on tipo keeps out the sale rows that a test inserts just to set the numbering.
        // The rowid order makes last() the newest payment, and Valor is field 6 counting from
        // zero.
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, Situacao, "
                                  "Documento, Verifica FROM MovCaixa WHERE tipo = 'Pagamento de duplicatas' ORDER BY rowid");
    }
    // The status and valor are what the user saw on the screen, not new values to store: paga()
    // compares them with the stored bill and refuses when they differ.
    duplicatas::Pagamento pagamento(qint64 codigo, double valor, double juros = 0, double desconto = 0) const
    {
        return {codigo, QStringLiteral("ABERTO"), Currency::fromDouble(valor), Currency::fromDouble(juros),
                Currency::fromDouble(desconto), QDate(2026, 3, 12), quando};
    }
    QStringList descricoes(const duplicatas::Consulta& c) const
    {
        Cursor k;
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = c.texto;
        k.Parametros = c.valores;
        // The ASSERT macros return without a value, so a helper that returns a list can only use
        // EXPECT here.
        EXPECT_TRUE(k.Refresh()) << k.erro().descricao.toStdString();
        EXPECT_FALSE(k.tabela().isEmpty()) << "the register edits and deletes through it";
        QStringList r;
        for (int i = 0; i < k.RecordCount(); ++i)
            if (k.irPara(i)) r << k.campo("Descricao").toString();
        return r;
    }
    teste::Restaura restaura;
};

TEST_F(Duplicatas, FiltrosComoOLikeDoJetPorCodigoSemDiferencaDeCaixa)
{
    conta("A", 1, "PAGO");
    conta("B", 1, "ABERTO");
    conta("C", 1, "pago");           // the old engine's LIKE ignored case
    conta("D", 1, "PAGO*");          // '*' was its wildcard, not a character to match
    conta("E", 1, "XPAGO");
    conta("F", 1, "aberto parcial");
    conta("G", 1, QVariant());
    conta("H", 1, "PAGO_");          // '_' is no wildcard either
    // The status is matched by its beginning: "PAGO*" and "PAGO_" come in because they start with
    // PAGO, while "XPAGO" stays out.
    EXPECT_EQ(descricoes(duplicatas::consulta(Situacoes::Pagas)), (QStringList{"A", "C", "D", "H"}));
    EXPECT_EQ(descricoes(duplicatas::consulta(Situacoes::Abertas)), (QStringList{"B", "F"}));
    EXPECT_EQ(duplicatas::consulta(Situacoes::Todas).texto, "SELECT * FROM Duplicatas ORDER BY Emissao");
    // The bill with no status and "XPAGO" belong to neither filter, so only the unfiltered list
    // shows them: four paid, two open and these two make eight.
    EXPECT_EQ(descricoes(duplicatas::consulta(Situacoes::Todas)).size(), 8);
}

TEST_F(Duplicatas, DocumentoDaInclusaoSeisDigitos)
{
    // A longer number keeps its first six digits, not its last. "12,5" is read with a decimal
    // comma and rounds half up to 13, where rounding half to even would give 12. Text that is not
    // a number gives an empty document.
    const struct { const char* digitado; const char* documento; } casos[] = {
        {"12", "000012"}, {"1234567", "123456"}, {"000123", "000123"}, {"999999", "999999"},
        {"12,5", "000013"}, {"A1", ""}, {"", ""}, {"1-2", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(duplicatas::documentoDaInclusao(c.digitado), c.documento) << c.digitado;
}

TEST_F(Duplicatas, InclusaoEmMaiusculasAbertaSemVencimentoQuandoNaoHaData)
{
    Erro e;
    const qint64 a = duplicatas::inclui({"aluguel da loja", "000012", QDate(2026, 3, 10), QDate(2026, 4, 5), Currency::fromDouble(12.3456)}, &e);
    ASSERT_GT(a, 0) << e.descricao.toStdString();
    // The accented letter checks that upper-casing goes beyond ASCII, which SQLite's built-in
    // upper() does not. The invalid QDate must be stored as null, not as some text or default day.
    const qint64 b = duplicatas::inclui({"água", "000013", QDate(2026, 3, 10), QDate(), Currency::fromInt(7)}, &e);
    EXPECT_GT(b, a);
    EXPECT_EQ(contaTexto(a), "ALUGUEL DA LOJA | 000012 | 2026-03-10 | 2026-04-05 | <nulo> | <nulo> | <nulo> | 12.3456 | ABERTO");
    EXPECT_EQ(contaTexto(b), QString::fromUtf8("ÁGUA | 000013 | 2026-03-10 | <nulo> | <nulo> | <nulo> | <nulo> | 7 | ABERTO"));
}

TEST_F(Duplicatas, AlteracaoPeloCodigo)
{
    const qint64 a = conta("LUZ", 50);
    const qint64 b = conta("AGUA", 30);
    Erro e;
    // Only the two dates, the document and the amount change; the description and the status stay.
    // The second bill is there to show that the update is limited to the given Codigo.
    ASSERT_TRUE(duplicatas::altera(a, {QDate(2026, 2, 1), QDate(2026, 2, 28), "A-17", Currency::fromDouble(12.35)}, &e));
    EXPECT_EQ(contaTexto(a), "LUZ | A-17 | 2026-02-01 | 2026-02-28 | <nulo> | <nulo> | <nulo> | 12.35 | ABERTO");
    EXPECT_EQ(contaTexto(b), "AGUA | 000001 | 2026-03-01 | 2026-03-20 | <nulo> | <nulo> | <nulo> | 30 | ABERTO");
    inst.sql(inst.bancoPrincipal(), "DELETE FROM Duplicatas WHERE Codigo = ?", {b});
    // An UPDATE that matches no row is no error to SQLite, so altera() has to notice it and report
    // the bill as deleted.
    EXPECT_FALSE(duplicatas::altera(b, {QDate(2026, 2, 1), QDate(2026, 2, 28), "1", Currency::fromInt(1)}, &e));
    EXPECT_EQ(e.numero, ErroRegistroExcluido);
}

TEST_F(Duplicatas, PagamentoGravaAContaEALinhaDoCaixaNumeradaPeloMaior)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo, Valor) VALUES (41, 'Venda A Vista Dinheiro', 5)");
    // The smaller number goes in last, so numbering from the newest row would give 8; the highest
    // number plus one gives 42.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo, Valor) VALUES (7, 'Venda A Vista Dinheiro', 5)");
    const qint64 c = conta("FORNECEDOR", 100);
    const duplicatas::Paga r = duplicatas::paga(pagamento(c, 100, 5, 2.5));
    ASSERT_TRUE(r) << r.erro.descricao.toStdString();
    EXPECT_EQ(r.numVenda, 42);
    // 100 + 5 interest - 2.50 discount = 102.50.
    EXPECT_EQ(r.valorPago, Currency::fromDouble(102.5));
    EXPECT_EQ(contaTexto(c), "FORNECEDOR | 000001 | 2026-03-01 | 2026-03-20 | 2026-03-12 | 5 | 2.5 | 102.5 | PAGO");
    // The amount is negative because money leaves the register. The row and the bill must agree on
    // it: -102.5 here, 102.5 there.
    EXPECT_EQ(caixa(), QStringList{"42 | 2026-03-10 | 14:30:05 | Pagamento de duplicatas | 0 | 0 | -102.5 | 0 | 0 | PAGO | <nulo> | <nulo>"});
}

TEST_F(Duplicatas, PagamentoArredondaAosCentavosENumeraUmNoCaixaVazio)
{
    // Interest to the cent before it is added; the discount is taken whole and the result rounded.
    const qint64 c = conta("X", 10);
    // Interest 0.005 becomes 0.01, so 10.01 - 2.505 = 7.505, which rounds to 7.51. Rounding the
    // discount to 2.51 first would give 7.50, a cent less. The discount is still stored rounded,
    // as 2.51.
    const duplicatas::Paga r = duplicatas::paga(pagamento(c, 10, 0.005, 2.505));
    ASSERT_TRUE(r) << r.erro.descricao.toStdString();
    EXPECT_EQ(r.numVenda, 1);
    EXPECT_EQ(contaTexto(c), "X | 000001 | 2026-03-01 | 2026-03-20 | 2026-03-12 | 0.01 | 2.51 | 7.51 | PAGO");
    // A bill stored without an amount is paid as one of nothing.
    const qint64 semValor = conta("SEM VALOR", 0);
    inst.sql(inst.bancoPrincipal(), "UPDATE Duplicatas SET Valor = NULL WHERE Codigo = ?", {semValor});
    // The null amount has to compare equal to the zero seen on the screen, or the payment would be
    // refused as a changed bill. The value paid is then the interest alone.
    ASSERT_TRUE(duplicatas::paga(pagamento(semValor, 0, 3)));
    EXPECT_TRUE(contaTexto(semValor).endsWith("| 3 | 0 | 3 | PAGO")) << contaTexto(semValor).toStdString();
    // A discount above the amount pays a negative value: the cash row then takes money in.
    const qint64 d = conta("Y", 1);
    ASSERT_TRUE(duplicatas::paga(pagamento(d, 1, -3, 0)));
    // The -3 is passed as interest: 1 - 3 = -2 is the value paid, and the cash row holds its
    // opposite, 2.
    EXPECT_EQ(caixa().last().section(" | ", 6, 6), "2");
}

TEST_F(Duplicatas, PagamentoConfereAContaDeNovoENadaGravaQuandoMudou)
{
    const qint64 paga = conta("PAGA", 10, "PAGO");
    const qint64 alterada = conta("ALTERADA", 10);
    const qint64 excluida = conta("EXCLUIDA", 10);
    const qint64 minuscula = conta("MINUSCULA", 10, "pago");
    inst.sql(inst.bancoPrincipal(), "UPDATE Duplicatas SET Valor = 11 WHERE Codigo = ?", {alterada});
    inst.sql(inst.bancoPrincipal(), "DELETE FROM Duplicatas WHERE Codigo = ?", {excluida});
    // The first bill also differs from the status seen, yet must be reported as already paid, so
    // that check comes before the one for changes. The lower-case "pago" does not count as paid
    // and falls through to changed, because the comparison with the status seen respects case.
    const struct { qint64 codigo; QString vista; Desfecho d; } casos[] = {
        {paga, "ABERTO", Desfecho::JaPaga},
        {alterada, "ABERTO", Desfecho::Alterada},
        {excluida, "ABERTO", Desfecho::Excluida},
        {minuscula, "ABERTO", Desfecho::Alterada},
    };
    for (const auto& c : casos) {
        duplicatas::Pagamento p = pagamento(c.codigo, 10, 1);
        p.situacaoVista = c.vista;
        // The cast to int lets a failure print the outcome as a number; GoogleTest has no readable
        // form for a scoped enum.
        EXPECT_EQ(int(duplicatas::paga(p).desfecho), int(c.d)) << c.codigo;
    }
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_EQ(contaTexto(paga), "PAGA | 000001 | 2026-03-01 | 2026-03-20 | <nulo> | <nulo> | <nulo> | 10 | PAGO");
    EXPECT_EQ(contaTexto(alterada), "ALTERADA | 000001 | 2026-03-01 | 2026-03-20 | <nulo> | <nulo> | <nulo> | 11 | ABERTO");
    // Only exactly "PAGO" is paid: a bill whose status reads "pago" in another case is paid as seen.
    duplicatas::Pagamento p = pagamento(minuscula, 10, 1);
    p.situacaoVista = "pago";
    EXPECT_TRUE(duplicatas::paga(p));
    EXPECT_EQ(caixa().size(), 1);
}

TEST_F(Duplicatas, FalhaEntreAsDuasEscritasNaoDeixaNada)
{
    const qint64 c = conta("LUZ", 100);
    // The trigger makes the cash insert fail while the bill's own update is allowed. The bill must
    // read as before afterwards, so its payment cannot survive without the cash row.
    inst.sql(inst.bancoPrincipal(), "CREATE TRIGGER recusa BEFORE INSERT ON MovCaixa BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    const duplicatas::Paga r = duplicatas::paga(pagamento(c, 100, 5));
    EXPECT_EQ(int(r.desfecho), int(Desfecho::Falha));
    EXPECT_TRUE(r.erro.descricao.contains("disco cheio")) << r.erro.descricao.toStdString();
    EXPECT_EQ(contaTexto(c), "LUZ | 000001 | 2026-03-01 | 2026-03-20 | <nulo> | <nulo> | <nulo> | 100 | ABERTO");
    // If the trigger stayed, the next payment would fail because of it and the full disk would go
    // untested.
    inst.sql(inst.bancoPrincipal(), "DROP TRIGGER recusa");
    // A disk that fills up at the commit leaves nothing either.
    {
        // The inner block ends the simulated full disk before the bill is read again and paid for
        // real.
        teste::DiscoCheio cheio;
        EXPECT_EQ(int(duplicatas::paga(pagamento(c, 100, 5)).desfecho), int(Desfecho::Falha));
    }
    EXPECT_EQ(contaTexto(c), "LUZ | 000001 | 2026-03-01 | 2026-03-20 | <nulo> | <nulo> | <nulo> | 100 | ABERTO");
    EXPECT_TRUE(caixa().isEmpty());
    // The same payment now goes through, so the two failures left no open transaction or lock
    // behind, and exactly one cash row exists.
    ASSERT_TRUE(duplicatas::paga(pagamento(c, 100, 5)));
    EXPECT_EQ(caixa().size(), 1);
}

TEST_F(Duplicatas, ValorForaDaFaixaNaoGrava)
{
    const qint64 c = conta("MUITO", 1);
    duplicatas::Pagamento p = pagamento(c, 1);
    // The interest is already the largest raw value, so adding the bill's 1 would overflow 64
    // bits. The payment must be refused before anything is written.
    p.juros = Currency::fromRaw(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(int(duplicatas::paga(p).desfecho), int(Desfecho::ForaDaFaixa));
    EXPECT_TRUE(caixa().isEmpty());
    // The lower end as well: a raw unit is a ten-thousandth, so -10000 minus the largest value
    // falls 9999 units below the 64-bit minimum, and no value comes back.
    EXPECT_FALSE(duplicatas::valorPago(Currency::fromInt(-1), Currency(), Currency::fromRaw(std::numeric_limits<int64_t>::max())));
}

TEST_F(Duplicatas, OutraEstacaoPagandoPrimeiroAContaNaoEPagaDuasVezes)
{
    const qint64 c = conta("ALUGUEL", 100);
    // The other workstation has paid it and not yet committed when this one confirms: this one
    // waits for the lock, then finds it paid.
    QProcess outra;
    // This must hold before paga() runs: if the other process had not yet taken its lock, this
    // payment would go first and succeed. A separate process gives the bill a truly independent
    // connection.
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"duplicata", inst.raiz(), QString::number(c), "400"}));
    const duplicatas::Paga r = duplicatas::paga(pagamento(c, 100, 5));
    // The exit code means something only once the process has ended, and the other payment's
    // result is checked after that.
    ASSERT_TRUE(outra.waitForFinished(30000));
    EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    EXPECT_EQ(int(r.desfecho), int(Desfecho::JaPaga));
    EXPECT_EQ(caixa().size(), 1);
    // The other workstation paid with interest of 1 and this one tried 5, so 101 rather than 105
    // shows whose payment was kept.
    EXPECT_TRUE(caixa().first().contains("| -101 |")) << caixa().first().toStdString();
    EXPECT_TRUE(contaTexto(c).endsWith("| 1 | 0 | 101 | PAGO")) << contaTexto(c).toStdString();
}

TEST_F(Duplicatas, ExclusaoPorVencimentoDaVistaComOsDoisExtremos)
{
    // The due dates sit on both ends of January and one day outside each, so a bound that is off
    // by a day changes the list.
    conta("DEZ", 1, "ABERTO", QDate(2023, 12, 31));
    conta("PRIMEIRO", 1, "ABERTO", QDate(2024, 1, 1));
    conta("MEIO PAGA", 1, "PAGO", QDate(2024, 1, 15));
    conta("ULTIMO", 1, "ABERTO", QDate(2024, 1, 31));
    conta("FEVEREIRO", 1, "ABERTO", QDate(2024, 2, 1));
    conta("SEM VENCIMENTO", 1, "ABERTO", QVariant());
    auto restam = [&] {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT Descricao FROM Duplicatas ORDER BY Codigo").join(",");
    };
    duplicatas::Exclusao r = duplicatas::excluiPorVencimento(Situacoes::Pagas, QDate(2024, 1, 1), QDate(2024, 1, 31));
    ASSERT_TRUE(r.ok) << r.erro.descricao.toStdString();
    // Two conditions apply together: of the three bills due in January only the one marked PAGO
    // goes.
    EXPECT_EQ(r.excluidas, 1);
    EXPECT_EQ(restam(), "DEZ,PRIMEIRO,ULTIMO,FEVEREIRO,SEM VENCIMENTO");
    // A start after the end matches nothing: success all the same.
    r = duplicatas::excluiPorVencimento(Situacoes::Todas, QDate(2024, 1, 31), QDate(2024, 1, 1));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.excluidas, 0);
    // A delete the database refuses says so and leaves every bill.
    inst.sql(inst.bancoPrincipal(), "CREATE TRIGGER recusa BEFORE DELETE ON Duplicatas BEGIN SELECT RAISE(ABORT, 'base bloqueada'); END");
    r = duplicatas::excluiPorVencimento(Situacoes::Todas, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.descricao.contains("base bloqueada")) << r.erro.descricao.toStdString();
    EXPECT_EQ(restam(), "DEZ,PRIMEIRO,ULTIMO,FEVEREIRO,SEM VENCIMENTO");
    // The refusal has to be lifted here, since the deletes below are expected to succeed.
    inst.sql(inst.bancoPrincipal(), "DROP TRIGGER recusa");
    r = duplicatas::excluiPorVencimento(Situacoes::Abertas, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // PRIMEIRO and ULTIMO fall exactly on the limits, so both ends are included. The bill without
    // a due date is never matched by a period.
    EXPECT_EQ(r.excluidas, 2);
    EXPECT_EQ(restam(), "DEZ,FEVEREIRO,SEM VENCIMENTO");
    // A due date stored with a time of day is still on its day: the last day goes whole.
    conta("ULTIMO COM HORA", 1, "ABERTO", QStringLiteral("2024-01-31 10:30:00"));
    conta("PRIMEIRO COM HORA", 1, "ABERTO", QStringLiteral("2024-01-01 00:00:00"));
    conta("DEZ COM HORA", 1, "ABERTO", QStringLiteral("2023-12-31 23:59:59"));
    r = duplicatas::excluiPorVencimento(Situacoes::Todas, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(r.ok);
    // As plain text, "2024-01-31 10:30:00" sorts after "2024-01-31" and would be missed, so the
    // comparison has to be by day. One second before midnight on 31 December still stays outside.
    EXPECT_EQ(r.excluidas, 2);
    EXPECT_EQ(restam(), "DEZ,FEVEREIRO,SEM VENCIMENTO,DEZ COM HORA");
}

} // namespace
