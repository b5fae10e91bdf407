// Settling a client's credit sales apart from the window: the totals and what is counted, the
// share-out of the amount, the checks of what is typed, the closing in one transaction (rows
// changed meanwhile, a failure at any write or at any change to the file), and the voucher's
// lines on the port and on the printer.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/OutraEstacao.h"
#include "support/Restaura.h"
#include "support/disco/Disco.h"
#include "data/Globais.h"
#include "shop/Acerto.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

// Tests the settlement of credit sales against a database file, from the arithmetic up to several
// processes closing the same debt. The fixture inserts sales into MovCaixa, reads and counts them,
// and packs the count into a Recebimento that acerto::fecha checks again when it writes. Order
// matters: the count comes first, then whatever change or fault a test stages, then the closing,
// and the table is compared before and after. Faults come from SQL triggers, a disk hook and child
// processes. The voucher tests need no sales and compare lines of text. PrintTo stands beside
// QString in the global namespace so that GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using acerto::Conta;
using acerto::Recusa;

// Expected amounts take this conversion too, so comparisons are made between Currency values and
// not between doubles.
Currency reais(double v) { return Currency::fromDouble(v); }

struct Acerto : ::testing::Test {
    teste::Instalacao inst;
    // A fixed moment, so that the date and time written by the closing can be compared as text.
    const QDateTime quando{QDate(2026, 5, 20), QTime(15, 30, 0)};

    // A credit sale of the client; marked or not, open or paid.
    qint64 venda(const QString& cliente, const QDate& data, double valor, const QString& situacao = "EM ABERTO",
                 bool marcada = true, int numero = 1)
    {
        // The mark is an "x" in Verifica, and an unmarked sale holds NULL there. The operator is
        // '01', different from the '07' that settles, which lets the tests see who touched a row
        // last.
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, Situacao, "
                 "Documento, Verifica) VALUES (?, ?, '10:00:00', 'Venda A Prazo Promissoria', 'A Prazo', 'Promissoria', ?, "
                 "'01', ?, ?, 'FULANO', ?)",
                 {numero, data.toString(Qt::ISODate), valor, cliente, situacao, marcada ? QVariant("x") : QVariant()});
        // The row just inserted has the highest rowid, as nothing else is writing at this point.
        // Tests use the returned value to alter or read that one sale later.
        return teste::valor(inst.bancoPrincipal(), "SELECT max(rowid) FROM MovCaixa").toLongLong();
    }
    QVector<Conta> contas(const QString& cliente = "00012")
    {
        QVector<Conta> c;
        Erro e;
        // A failed read is reported with its reason, but the test goes on with whatever list came
        // back.
        EXPECT_TRUE(acerto::leContas(cliente, &c, &e)) << e.descricao.toStdString();
        return c;
    }
    acerto::Recebimento recebimento(double recebido, double desconto = 0, const QString& cliente = "00012")
    {
        acerto::Recebimento r;
        r.codigo = cliente;
        r.nome = "FULANO DE TAL";
        // The count is taken at the moment of this call. Anything a test changes between here and
        // acerto::fecha plays the part of a change made meanwhile.
        r.contagem = acerto::conta(contas(cliente));
        r.recebido = reais(recebido);
        r.desconto = reais(desconto);
        r.cdOper = "07";
        r.quando = quando;
        return r;
    }
    QStringList caixa()
    {
        // IFNULL turns NULL into an empty text, so these snapshots do not tell the two apart. A
        // test that cares about the difference runs a query of its own.
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, IFNULL(CD_OPER, ''), CodCli, "
                                  "IFNULL(Situacao, ''), IFNULL(Documento, ''), IFNULL(Verifica, '') FROM MovCaixa ORDER BY rowid");
    }
    // Declared after inst, so it is destroyed first, while the installation still exists.
    teste::Restaura restaura;
};

TEST_F(Acerto, TotaisEContagemDasContasDoCliente)
{
    venda("00012", QDate(2026, 1, 5), 10, "PAGO", false);
    venda("00012", QDate(2026, 1, 7), 20, "EM ABERTO", false);
    venda("00012", QDate(2026, 1, 6), 30);
    venda("00012", QDate(2026, 1, 8), 40, "CANCELADA");   // marked, neither open nor paid: not counted
    venda("00099", QDate(2026, 1, 5), 500);              // another client's
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO MovCaixa (NumVenda, Data, tipo, tipPagam, Valor, CodCli, Verifica) "
             "VALUES (9, '2026-01-09', 'Venda A Vista Dinheiro', 'Dinheiro', 70, '00012', 'x')");   // no credit sale
    const QVector<Conta> c = contas();
    // Six rows were inserted; the other client's and the cash sale are not read, even though the
    // cash sale is marked.
    ASSERT_EQ(c.size(), 4);
    QStringList datas;
    for (const Conta& x : c) datas << x.data.toString("dd/MM");
    // Insertion order was 05, 07, 06, 08, so the sorting is done by the read.
    EXPECT_EQ(datas.join(" "), "05/01 06/01 07/01 08/01") << "by date";
    const acerto::Totais t = acerto::totaisDe(c);
    EXPECT_EQ(t.pago, reais(10));
    // 20 + 30 + 40: the cancelled sale still weighs in the amount owed and in the purchases,
    // although the count below leaves it out.
    EXPECT_EQ(t.aPagar, reais(90));
    EXPECT_EQ(t.compras, reais(100));
    const acerto::Contagem k = acerto::conta(c);
    // Of the four, one is both marked and open: the 30 of 6 January. The unmarked 20 and the
    // marked but cancelled 40 drop out.
    ASSERT_EQ(k.contas.size(), 1);
    EXPECT_EQ(k.soma, reais(30));
    EXPECT_EQ(k.dataDivida, QDate(2026, 1, 6));
    EXPECT_EQ(k.tipPagamDivida, "Promissoria");
}

TEST_F(Acerto, OValorRecebidoERepartidoNaOrdemDasDatas)
{
    struct Caso {
        std::vector<double> linhas;
        double recebido;
        std::vector<double> partes;
    };
    // The amount is used up row by row. With 100 over 50 and 70, the first takes 50 and the second
    // the 50 left; with 20.75 over three rows of 10.25, two are filled and 0.25 remains for the
    // third. A row reached with nothing left gets 0.
    const Caso casos[] = {
        {{50, 70}, 100, {50, 50}},
        {{120}, 100, {100}},
        {{50, 70}, 120, {50, 70}},
        {{50, 70}, 30, {30, 0}},
        {{50, 70}, 0, {0, 0}},
        {{10.25, 10.25, 10.25}, 20.75, {10.25, 10.25, 0.25}},
    };
    for (const Caso& k : casos) {
        QVector<Conta> contadas;
        for (double v : k.linhas) contadas.push_back(Conta{1, {}, "Promissoria", reais(v), "EM ABERTO", true});
        const QVector<Currency> partes = acerto::reparte(contadas, reais(k.recebido));
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(partes.size(), qsizetype(k.partes.size()));
        Currency soma;
        for (size_t i = 0; i < k.partes.size(); ++i) {
            EXPECT_EQ(partes[i], reais(k.partes[i])) << "recebido " << k.recebido << " linha " << i;
            soma += partes[i];
        }
        EXPECT_EQ(soma, reais(k.recebido)) << "the settled rows carry what was credited";
    }
}

TEST_F(Acerto, ValoresDigitadosRecusados)
{
    // Both limits are inclusive: 0 and the whole 120 pass, while one cent beyond either is
    // refused.
    EXPECT_EQ(acerto::verificaRecebido(reais(-0.01), reais(120)), Recusa::RecebidoNegativo);
    EXPECT_EQ(acerto::verificaRecebido(reais(120.01), reais(120)), Recusa::RecebidoAcimaDaDivida);
    EXPECT_EQ(acerto::verificaRecebido(reais(120), reais(120)), Recusa::Nenhuma);
    EXPECT_EQ(acerto::verificaRecebido(reais(0), reais(120)), Recusa::Nenhuma);
    struct Caso {
        const char* desconto;
        Recusa r;
        double valor;
    };
    // The decimal mark is the comma, and blank text counts as no discount. The whole text must be
    // a number, so "5,0x" is refused instead of being read as 5. A discount equal to the 100
    // received is still accepted.
    const Caso casos[] = {
        {"5", Recusa::Nenhuma, 5},          {"5,50", Recusa::Nenhuma, 5.5},    {"", Recusa::Nenhuma, 0},
        {"  ", Recusa::Nenhuma, 0},         {"100", Recusa::Nenhuma, 100},     {"-1", Recusa::DescontoNegativo, 0},
        {"100,01", Recusa::DescontoAcimaDoRecebido, 0}, {"abc", Recusa::DescontoInvalido, 0},
        {"5,0x", Recusa::DescontoInvalido, 0},
    };
    for (const Caso& k : casos) {
        Currency v;
        EXPECT_EQ(acerto::verificaDesconto(k.desconto, reais(100), &v), k.r) << k.desconto;
        // The output value is compared only for accepted texts; what it holds after a refusal is
        // not fixed by this test.
        if (k.r == Recusa::Nenhuma) EXPECT_EQ(v, reais(k.valor)) << k.desconto;
    }
    for (Recusa r : {Recusa::RecebidoNegativo, Recusa::DescontoInvalido, Recusa::DescontoNegativo, Recusa::DescontoAcimaDoRecebido})
        EXPECT_TRUE(acerto::mensagem(r).endsWith("Verifique!!!")) << acerto::mensagem(r).toStdString();
    EXPECT_EQ(acerto::mensagem(Recusa::RecebidoAcimaDaDivida), QString::fromUtf8("O Valor de recebimento não pode ser maior que o da dÍvida"));
}

// Rows 50 and 70 marked, 100 typed, discount 5: rows 50 and 50 "PAGO", a receipt of 95 and a
// remainder of 20, numbered after the journal's highest.
TEST_F(Acerto, FechamentoRepartePagaEDeixaORestante)
{
    // An unrelated row numbered 500 sets the highest number in the journal, hence 501 for the
    // receipt and 502 for the remainder.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo, Valor) VALUES (500, 'Venda A Vista Dinheiro', 1)");
    // The 70 is inserted first but dated a day later. Sharing by date fills the 50 first and
    // leaves 50 for this row, whereas insertion order would have paid 70 and 30.
    const qint64 a = venda("00012", QDate(2026, 4, 2), 70, "EM ABERTO", true, 10);
    const qint64 b = venda("00012", QDate(2026, 4, 1), 50, "EM ABERTO", true, 11);
    venda("00012", QDate(2026, 4, 3), 33, "EM ABERTO", false, 12);   // not marked: stays
    const acerto::Recebimento r = recebimento(100, 5);
    ASSERT_EQ(r.contagem.soma, reais(120));
    const acerto::Fechamento f = acerto::fecha(r);
    ASSERT_TRUE(f) << f.erro.descricao.toStdString();
    EXPECT_EQ(f.recibo, 501);
    EXPECT_EQ(f.restante, 502);
    const QStringList l = caixa();
    // One cash row, three sales, the receipt and the remainder: settled sales are updated in
    // place, not copied.
    ASSERT_EQ(l.size(), 6);
    // Settled rows take the settling operator's code and lose their mark. The mark becomes an
    // empty text and not NULL, which would show here as "nulo".
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Valor, Situacao, CD_OPER, IFNULL(Verifica, 'nulo') FROM MovCaixa WHERE rowid IN (?, ?) ORDER BY Data",
                                 {a, b}).join(" / "),
              "50 | PAGO | 07 |  / 50 | PAGO | 07 | ");
    EXPECT_EQ(l[3], "12 | 2026-04-03 | 10:00:00 | Venda A Prazo Promissoria | A Prazo | Promissoria | 33 | 01 | 00012 | EM ABERTO | FULANO | ");
    // The receipt carries the money that came in: 100 less the discount of 5.
    EXPECT_EQ(l[4], "501 | 2026-05-20 | 15:30:00 | Recebimento de vendas a prazo | A vista | Dinheiro | 95 | 07 | 00012 |  |  | ");
    // The remainder is 120 - 100 = 20, so the discount does not add to the debt. It takes the date
    // of the latest counted sale, not of the payment, and keeps that payment type; the client's
    // name goes into Documento.
    EXPECT_EQ(l[5], "502 | 2026-04-02 | 15:30:00 | Restante de Pagamento | A Prazo | Promissoria | 20 | 07 | 00012 | EM ABERTO | FULANO DE TAL | ");
    // The client's debt is what it was, the remainder open again for the next settlement.
    const acerto::Totais t = acerto::totaisDe(contas());
    // 50 + 50 + 33 + 20 equals the original 50 + 70 + 33. The receipt is not a credit sale, so it
    // does not enter the totals; 33 + 20 are still owed.
    EXPECT_EQ(t.compras, reais(153));
    EXPECT_EQ(t.aPagar, reais(53));
}

TEST_F(Acerto, PagamentoInteiroSemRestanteEUmaLinhaSoCapadaPeloValor)
{
    venda("00012", QDate(2026, 4, 1), 50);
    venda("00012", QDate(2026, 4, 2), 70);
    acerto::Fechamento f = acerto::fecha(recebimento(120));
    ASSERT_TRUE(f) << f.erro.descricao.toStdString();
    // Both sales carry number 1, so the receipt is number 2.
    EXPECT_EQ(f.recibo, 2);
    // Zero means that no remainder row was written.
    EXPECT_EQ(f.restante, 0);
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT count(*) FROM MovCaixa").toInt(), 3);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT group_concat(Valor || ' ' || IFNULL(Situacao, ''), ', ') FROM MovCaixa").join(""),
              "50 PAGO, 70 PAGO, 120 ");

    // A single row of 120 with 100 received: 100 paid, 20 still owed.
    venda("00013", QDate(2026, 4, 1), 120);
    // The single sale is cut from 120 to the 100 received, and the missing 20 becomes a new open
    // row, so the debt is not lost.
    f = acerto::fecha(recebimento(100, 0, "00013"));
    ASSERT_TRUE(f) << f.erro.descricao.toStdString();
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(),
                                 "SELECT Valor || ' ' || IFNULL(Situacao, '') || ' ' || tipo FROM MovCaixa WHERE CodCli = '00013' ORDER BY rowid"),
              (QStringList{"100 PAGO Venda A Prazo Promissoria", "100  Recebimento de vendas a prazo",
                           "20 EM ABERTO Restante de Pagamento"}));
}

// What the user counted is checked again inside the transaction: a row paid, changed or removed
// meanwhile never gets settled; nor is anything when the marks are no longer the counted ones.
TEST_F(Acerto, ContasMudadasDepoisDaContagemNadaGravam)
{
    const char* const mudancas[] = {
        "UPDATE MovCaixa SET Situacao = 'PAGO' WHERE rowid = ?",
        "UPDATE MovCaixa SET Valor = 45 WHERE rowid = ?",
        "DELETE FROM MovCaixa WHERE rowid = ?",
        "UPDATE MovCaixa SET CodCli = '00077' WHERE rowid = ?",
    };
    for (const char* mudanca : mudancas) {
        SCOPED_TRACE(mudanca);
        // Each change starts from an empty journal, since the previous one left altered rows
        // behind.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        venda("00012", QDate(2026, 4, 1), 50);
        const qint64 b = venda("00012", QDate(2026, 4, 2), 70);
        const acerto::Recebimento r = recebimento(100);
        inst.sql(inst.bancoPrincipal(), mudanca, {b});
        // The snapshot is taken after the staged change, so a difference later can come only from
        // the closing.
        const QStringList antes = caixa();
        const acerto::Fechamento f = acerto::fecha(r);
        EXPECT_FALSE(f);
        // mudou separates this outcome from a database failure, and the command-line workstation
        // turns it into its own exit code.
        EXPECT_TRUE(f.mudou);
        EXPECT_EQ(caixa(), antes);
    }
    // A mark taken off a counted row, or put on another open row, after the count (here or at
    // another workstation): nothing written.
    const struct {
        const char* mudanca;
        bool naContada;   // on a counted row, else on the row left unmarked
    } marcas[] = {
        {"UPDATE MovCaixa SET Verifica = '' WHERE rowid = ?", true},
        {"UPDATE MovCaixa SET Verifica = NULL WHERE rowid = ?", true},
        {"UPDATE MovCaixa SET Verifica = 'x' WHERE rowid = ?", false},
    };
    for (const auto& k : marcas) {
        SCOPED_TRACE(k.mudanca);
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        venda("00012", QDate(2026, 4, 1), 50);
        const qint64 b = venda("00012", QDate(2026, 4, 2), 70);
        // An open sale left unmarked, for the case where a mark appears on a row that was not
        // counted.
        const qint64 c = venda("00012", QDate(2026, 4, 3), 30, "EM ABERTO", false);
        const acerto::Recebimento r = recebimento(120);
        ASSERT_EQ(r.contagem.contas.size(), 2);
        inst.sql(inst.bancoPrincipal(), k.mudanca, {k.naContada ? b : c});
        const QStringList antes = caixa();
        const acerto::Fechamento f = acerto::fecha(r);
        EXPECT_FALSE(f);
        // Marks have a flag of their own: the counted rows still have the same client, value and
        // status, so mudou stays false.
        EXPECT_TRUE(f.marcasMudaram);
        EXPECT_FALSE(f.mudou);
        EXPECT_EQ(caixa(), antes);
    }
    // Marks on rows never counted (another client's, one neither open nor paid) change nothing.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
    venda("00012", QDate(2026, 4, 1), 50);
    const acerto::Recebimento r = recebimento(50);
    // Inserted after the count with its mark on. Being cancelled, it would not have been counted
    // anyway, so the closing goes ahead.
    const qint64 cancelada = venda("00012", QDate(2026, 4, 2), 70, "CANCELADA");
    venda("00099", QDate(2026, 4, 2), 80);
    const acerto::Fechamento f = acerto::fecha(r);
    ASSERT_TRUE(f) << f.erro.descricao.toStdString();
    // The closing clears marks on the rows it settles and leaves this one in place.
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Situacao || ' ' || Verifica FROM MovCaixa WHERE rowid = ?", {cancelada}),
              QStringList{"CANCELADA x"});
}

// A failure at any write of the closing leaves none of it, and says why.
TEST_F(Acerto, FalhaEntreAsEscritasNaoDeixaNada)
{
    // One trigger for each kind of write: settling a sale, the receipt, the remainder. Sharing 190
    // gives 50, 70 and 70, so the first trigger lets the 50 through and fails on a 70. The last
    // one fails with the receipt already inserted, which the rollback must undo too.
    const char* const gatilhos[] = {
        "CREATE TRIGGER falha AFTER UPDATE OF Situacao ON MovCaixa WHEN new.Valor = 70 BEGIN SELECT RAISE(ABORT, 'disco'); END",
        "CREATE TRIGGER falha BEFORE INSERT ON MovCaixa WHEN new.tipo = 'Recebimento de vendas a prazo' BEGIN SELECT RAISE(ABORT, 'disco'); END",
        "CREATE TRIGGER falha BEFORE INSERT ON MovCaixa WHEN new.tipo = 'Restante de Pagamento' BEGIN SELECT RAISE(ABORT, 'disco'); END",
    };
    venda("00012", QDate(2026, 4, 1), 50);
    venda("00012", QDate(2026, 4, 2), 70);
    venda("00012", QDate(2026, 4, 3), 80);
    const QStringList antes = caixa();
    for (const char* g : gatilhos) {
        SCOPED_TRACE(g);
        inst.sql(inst.bancoPrincipal(), g);
        // 190 out of 200 leaves 10 owed; with the whole amount paid there would be no remainder
        // insert for the third trigger to catch.
        const acerto::Fechamento f = acerto::fecha(recebimento(190, 10));
        // Dropped before the checks, so that the next trigger can reuse the name.
        inst.sql(inst.bancoPrincipal(), "DROP TRIGGER falha");
        EXPECT_FALSE(f);
        EXPECT_FALSE(f.mudou);
        EXPECT_TRUE(f.erro.descricao.contains("disco")) << f.erro.descricao.toStdString();
        EXPECT_EQ(caixa(), antes);
    }
    // The same call succeeds once no trigger is there, which shows that the failures above came
    // from the triggers.
    EXPECT_TRUE(acerto::fecha(recebimento(190, 10)));
}

// The disk refusing any one change of the closing, whatever it is: all of it or none.
TEST_F(Acerto, DiscoQueFalhaEmQualquerMudancaTudoOuNada)
{
    using teste::disco::Efeito;
    using teste::disco::Operacao;
    venda("00012", QDate(2026, 4, 1), 50);
    venda("00012", QDate(2026, 4, 2), 70);
    const QStringList antes = caixa();
    QStringList depois;
    // Each pass refuses a later change, first the 1st, then the 2nd and so on, until the closing
    // needs fewer than n and succeeds. The limit of 200 only keeps the loop from running for ever.
    for (int n = 1; n < 200; ++n) {
        SCOPED_TRACE(n);
        // Counted before the hook is armed, so that reading the sales is not part of the numbered
        // changes.
        const acerto::Recebimento r = recebimento(100, 5);
        teste::disco::responde([n](int i, Operacao, const char*) { return i == n ? Efeito::Falha : Efeito::Segue; });
        const acerto::Fechamento f = acerto::fecha(r);
        // Read before the hook is taken off in the next statement.
        const int vistas = teste::disco::contadas();
        teste::disco::responde({});
        // The window reads the list again at once; a journal left behind is rolled back there
        // (the tests' own reader opens the file read-only and could not).
        (void)contas();
        if (f) {
            EXPECT_GT(caixa().size(), antes.size());
            // Success is acceptable only if the nth change never came. Reaching it and still
            // reporting success would mean that a refused write had been ignored.
            EXPECT_LT(vistas, n) << "succeeded with its change refused";
            return;
        }
        EXPECT_EQ(caixa(), antes) << "failed at change " << n << " of " << vistas;
        EXPECT_FALSE(f.erro.descricao.isEmpty());
    }
    FAIL() << "never succeeded";
}

// Five workstations settling the same rows at the same moment: one records it, the others are
// told the rows changed and write nothing.
TEST_F(Acerto, EstacoesQueAcertamAsMesmasContasAoMesmoTempo)
{
    venda("00012", QDate(2026, 4, 1), 50);
    venda("00012", QDate(2026, 4, 2), 70);
    const QString programa = QString::fromUtf8(TALVO_BIN_DIR) + "/talvo-teste-acerto";
    std::vector<std::unique_ptr<QProcess>> outras;
    for (int i = 0; i < 4; ++i) {
        outras.push_back(std::make_unique<QProcess>());
        QProcess& p = *outras.back();
        // The children's error text goes straight to the test's own output, which leaves their
        // standard output free for the "pronto" line.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(programa, {"fecha", inst.raiz(), "00012", "100", "5"});
        ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
    }
    for (auto& p : outras) {
        ASSERT_TRUE(p->waitForReadyRead(30000));
        // Waiting for this line from all four ensures that they have counted the two open rows
        // before anyone settles them.
        ASSERT_EQ(p->readLine().trimmed(), "pronto 2");
    }
    const acerto::Recebimento r = recebimento(100, 5);   // this one counted the same two rows
    // Each child is waiting for a line on its input and starts its closing when this one arrives.
    for (auto& p : outras) p->write("vai\n");
    const acerto::Fechamento f = acerto::fecha(r);
    int gravaram = f ? 1 : 0;
    // If this process lost, the reason must be changed rows, not a locked or failing database.
    if (!f) EXPECT_TRUE(f.mudou) << f.erro.descricao.toStdString();
    for (auto& p : outras) {
        ASSERT_TRUE(p->waitForFinished(30000));
        const int codigo = p->exitCode();
        // 0 is a recorded settlement and 4 a refusal because rows or marks had changed; another
        // code would be a real failure.
        EXPECT_TRUE(codigo == 0 || codigo == 4) << "exit " << codigo;
        if (codigo == 0) ++gravaram;
    }
    EXPECT_EQ(gravaram, 1);
    // A single receipt of 100 - 5 shows that the losers left nothing behind; the next queries say
    // the same of the remainder and of the two sales.
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(),
                                 "SELECT count(*), sum(Valor) FROM MovCaixa WHERE tipo = 'Recebimento de vendas a prazo'"),
              QStringList{"1 | 95"});
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT count(*), sum(Valor) FROM MovCaixa WHERE tipo = 'Restante de Pagamento'"),
              QStringList{"1 | 20"});
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT group_concat(Valor || ' ' || Situacao, ', ') FROM MovCaixa "
                                                        "WHERE tipo = 'Venda A Prazo Promissoria'"),
              QStringList{"50 PAGO, 50 PAGO"});
    // The two sales share number 1 and are left out; the receipt and the remainder must have
    // numbers of their own.
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT count(DISTINCT NumVenda) = count(*) FROM MovCaixa WHERE NumVenda > 1").toInt(), 1);
}

TEST_F(Acerto, QuantidadeDeVias)
{
    struct Caso {
        const char* resposta;
        int porta, impressora;
    };
    // Fractions are cut ("2,5" gives 2), more than three copies become three, and negatives become
    // none. Text that is no number differs by destination: one copy on the port, none on the
    // printer.
    const Caso casos[] = {{"1", 1, 1}, {"2", 2, 2}, {"5", 3, 3}, {"2,5", 2, 2}, {"0", 0, 0},
                          {"-2", 0, 0}, {"", 1, 0},  {"abc", 1, 0}, {"3", 3, 3}};
    for (const Caso& k : casos) {
        EXPECT_EQ(acerto::viasDe(k.resposta, true), k.porta) << k.resposta;
        EXPECT_EQ(acerto::viasDe(k.resposta, false), k.impressora) << k.resposta;
    }
}

acerto::Comprovante comprovante()
{
    acerto::Comprovante c;
    c.loja = {true, "MERCADO BOM PRECO", "3333-4444", "RUA A, 10", "CENTRO", "SP", "12.345.678/0001-99"};
    c.codigo = "00012";
    c.nome = "FULANO DE TAL";
    c.data = QDate(2026, 5, 20);
    c.valor = reais(95);
    return c;
}

TEST_F(Acerto, ComprovanteNaPortaEmDuasVias)
{
    const acerto::Comprovante c = comprovante();
    const QStringList cabecalho = relatorios::cabecalhoDe(c.loja);
    // The body of one copy, without the shop's header, which is put before it below.
    const QStringList via = {
        "Cliente.: 00012 FULANO DE TAL",
        QString(48, '-'),
        "          Recebimento de Venda a Prazo",
        QString(48, '-'),
        "    Pagamento  20/05/2026",
        "    Valor      R$ 95,00",
        QString(48, '-'),
        "",
        "",
    };
    // The header comes once from linhasNaPorta and again from the voucher itself after "2-VIA", so
    // the second copy stands as a full slip.
    QStringList esperado = cabecalho + via + QStringList{"2-VIA"} + cabecalho + via;
    // Eight blank lines close the output once, after the last copy and not after each.
    for (int i = 0; i < 8; ++i) esperado << "";
    EXPECT_EQ(relatorios::linhasNaPorta(cabecalho, acerto::comprovantePorta(c, 2)), esperado);
    // No copy: the header and the tail.
    QStringList nenhuma = cabecalho;
    for (int i = 0; i < 8; ++i) nenhuma << "";
    EXPECT_EQ(relatorios::linhasNaPorta(cabecalho, acerto::comprovantePorta(c, 0)), nenhuma);
}

TEST_F(Acerto, ComprovanteNaImpressoraCadaViaUmDocumento)
{
    const acerto::Comprovante c = comprovante();
    // The left margin of four spaces goes before the printed lines; the blank ones and the dots go
    // without it.
    const QString m(4, ' ');
    const QStringList cabecalho = relatorios::cabecalhoDe(c.loja);
    // The printer version replaces the header's first line with 48 equal signs and widens the
    // inner rules from 48 to 83 dashes.
    QStringList primeira = {m + QString(48, '='), m + cabecalho[1], m + cabecalho[2], m + cabecalho[3], m + QString(83, '-'),
                            m + "Cliente.: 00012 FULANO DE TAL", m + QString(83, '-'),
                            m + QString(25, ' ') + "Recebimento de Venda a Prazo", m + QString(83, '-'),
                            m + "    Pagamento  20/05/2026", m + "    Valor      R$ 95,00", m + QString(83, '-'), "", ""};
    EXPECT_EQ(acerto::comprovanteImpressora(c, 1, 2), primeira);
    // The second copy is led by six dotted lines and "2-VIA". mid(0, 12) drops the two blank lines
    // at the end, because the last argument of the call, 2 before and 0 here, sets how many
    // follow.
    const QStringList segunda = QStringList{".", ".", ".", ".", ".", ".", m + "2-VIA"} + primeira.mid(0, 12);
    EXPECT_EQ(acerto::comprovanteImpressora(c, 2, 0), segunda);
}

} // namespace
