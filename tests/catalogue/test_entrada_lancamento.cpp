// Posting the stock entry (F7): the catalogue, the journal and the pending lines change together
// or not at all, on a full disk, behind another workstation's lock or with a workstation killed
// in the middle; lines of other workstations are neither lost nor posted twice.
#include "apoio_entrada.h"
#include "shop/CursorMovProd.h"
#include "shop/CursorProdutos.h"
#include "shop/DiarioProdutos.h"
#include "shop/Entrada.h"
#include "support/OutraEstacao.h"

#include <QLabel>
#include <QProcess>

namespace {

using namespace apoio_entrada;
using teste::clica;

// f7() expects the confirmation box with exactly this text, accents included, so a change of
// wording in the window has to be made here too.
const QString kPergunta = QString::fromUtf8("Confirma Lançamento desses itens no estoque ?");
// Opening of the failure box. The cause follows after a line break, which is why some tests
// compare the whole text and others just this beginning.
const QString kFalha = QString::fromUtf8("Não foi possível lançar as entradas no estoque, Verifique!!!");

// Fixture with three products to post against. Mind the argument order: produto() takes cost,
// margin, price, while linha() and the printed rows run cost, price, margin. ARROZ goes in as 10,
// 30, 13 and prints as 10.00 | 13.00 | 30.00, since 10 plus 30% is 13.
struct Lancamento : Entrada {
    void SetUp() override
    {
        Entrada::SetUp();
        produto("1", "ARROZ", 10, 30, 13, 1.234, QDate(2027, 1, 31));
        produto("2", "QUEIJO", 30, 50, 45, 0.5, QDate(2026, 12, 30));
        produto("3", "SAL", 1, 100, 2, 7, QDate(2028, 1, 1));
    }
    // The catalogue as SetUp leaves it, in the format of produtos(): code, name, cost, price,
    // margin, stock, expiry. Rows run in code order, so index 0 is product 1; tests compare single
    // rows by that index.
    const QStringList produtosAntes{"1 | ARROZ | 10.00 | 13.00 | 30.00 | 1.234 | 2027-01-31",
                                    "2 | QUEIJO | 30.00 | 45.00 | 50.00 | 0.500 | 2026-12-30",
                                    "3 | SAL | 1.00 | 2.00 | 100.00 | 7.000 | 2028-01-01"};
    // F7 answered; the boxes shown.
    std::vector<msg::Caixa> f7(QWidget* w, int resposta = msg::Yes)
    {
        teste::Mensagens msgs;
        // Just the question is announced in advance. A failure box that follows has to be
        // tolerated, so that it comes back in the returned list as caixas[1] and the caller can
        // check it.
        msgs.tolerarInesperadas();
        msgs.espera(kPergunta, resposta);
        tecla(caixa(w, "txtPesquisa"), Qt::Key_F7);
        return msgs.mostradas();
    }
};

// Whole path of a good posting: lines typed in the window, F7, then catalogue, journal, pending
// table, window and shared cursors are checked. ARROZ is entered twice so that the order of the
// lines shows in the result.
TEST_F(Lancamento, LancaNoCadastroENoDiarioApagaAsLinhasEFecha)
{
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    pesquisa(&w, "1");
    preenche(&w, "10,50", "40", "14,70", "2", "31/03/2027");
    pesquisa(&w, "1");
    preenche(&w, "11,00", "30", "14,30", "1", "30/04/2027");
    pesquisa(&w, "2");
    preenche(&w, "32,00", "50", "48,00", "0,125", "15/01/2027");
    (void)frmMovProd::dtaMovProd().cursor();   // the journal window loaded hidden
    const auto caixas = f7(&w);
    // ASSERT rather than EXPECT, because the next lines index caixas[0]. A size of one also shows
    // that no failure box followed the question.
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, QString::fromUtf8("Lançamento de Estoque"));
    // The second button, No, is the default, so a stray Enter does not post.
    EXPECT_EQ(caixas[0].estilo, msg::YesNo | msg::Question | msg::DefaultButton2);
    EXPECT_FALSE(w.isVisible());
    // The second line of a product wins its values; the stock grows by both, grams kept.
    EXPECT_EQ(produtos(), (QStringList{"1 | ARROZ | 11.00 | 14.30 | 30.00 | 4.234 | 2027-04-30",
                                       "2 | QUEIJO | 32.00 | 48.00 | 50.00 | 0.625 | 2027-01-15",
                                       "3 | SAL | 1.00 | 2.00 | 100.00 | 7.000 | 2028-01-01"}));
    // One journal row per line, even for the same product. The total is price times quantity:
    // 14.70 x 2 = 29.40, and 48.00 x 0.125 = 6.00. The code is padded to six digits here, unlike
    // in the catalogue.
    EXPECT_EQ(diario(), (QStringList{"0 | 10:30:15 | 2026-12-18 | ARROZ | 14.70 | 2.000 | 29.40 | 000001 | 10.50 | Entrada | 0 | 0 | 0 | 0 | 0",
                                     "0 | 10:30:15 | 2026-12-18 | ARROZ | 14.30 | 1.000 | 14.30 | 000001 | 11.00 | Entrada | 0 | 0 | 0 | 0 | 0",
                                     "0 | 10:30:15 | 2026-12-18 | QUEIJO | 48.00 | 0.125 | 6.00 | 000002 | 32.00 | Entrada | 0 | 0 | 0 | 0 | 0"}));
    EXPECT_TRUE(pendentes().isEmpty());
    // The journal window unloads; the catalogue's cursor reads the new values, on the last product.
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
    Cursor& p = frmCadProd::dtaCadProdutos().cursor();
    EXPECT_EQ(p.campo("Codigo").toString(), "2");
    EXPECT_DOUBLE_EQ(p.numero("QE"), 0.625);
    EXPECT_EQ(p.moeda("PV"), Currency::fromInt(48));
}

// A line with quantity zero is still posted: stock stays at 7.000 and the journal gets a row with
// total 0.00, yet the line's expiry replaces 2028-01-01 in the catalogue.
TEST_F(Lancamento, QuantidadeZeroLancaUmaLinhaDeEntradaZerada)
{
    linha("3", "SAL", 1, 2, 100, 0);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    f7(&w);
    EXPECT_EQ(diario(), QStringList{"0 | 10:30:15 | 2026-12-18 | SAL | 2.00 | 0.000 | 0.00 | 000003 | 1.00 | Entrada | 0 | 0 | 0 | 0 | 0"});
    EXPECT_EQ(produtos()[2], "3 | SAL | 1.00 | 2.00 | 100.00 | 7.000 | 2027-06-30");
}

TEST_F(Lancamento, NaoOuSemLinhasNaoMudaNada)
{
    linha("1", "ARROZ", 10, 13, 30, 1);
    {
        catalogo::FrmEntrada w;
        w.show();
        QApplication::setActiveWindow(&w);
        // Answering No keeps both the window and the pending line, so the same window can be used
        // for the next attempt.
        f7(&w, msg::No);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(pendentes().size(), 1);
        // Its list was read with the line; another workstation took it meanwhile.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM EntraProd");
        // The window still lists a line that is gone from the table. Posting it must neither fail
        // nor write anything; the window closes as if done.
        f7(&w);
        EXPECT_FALSE(w.isVisible());
    }
    {
        catalogo::FrmEntrada w;
        w.show();
        QApplication::setActiveWindow(&w);
        f7(&w);
        EXPECT_FALSE(w.isVisible()) << "no line: the window simply closes";
    }
    // Checked after both windows, so it covers the refusal, the vanished line and the empty list
    // together.
    EXPECT_EQ(produtos(), produtosAntes);
    EXPECT_TRUE(diario().isEmpty());
}

TEST_F(Lancamento, PainelAbertoLancaSoAsLinhasGuardadas)
{
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    pesquisa(&w, "1");
    preenche(&w, "10,00", "30", "13,00", "2", "31/01/2027");
    pesquisa(&w, "2");
    // The quantity for QUEIJO is typed but not saved as a line. F7 must ignore it: ARROZ goes from
    // 1.234 to 3.234 and QUEIJO keeps its old row.
    teste::digita(&w, "qde", "50");
    f7(&w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(produtos()[0], "1 | ARROZ | 10.00 | 13.00 | 30.00 | 3.234 | 2027-01-31");
    EXPECT_EQ(produtos()[1], produtosAntes[1]);
    EXPECT_EQ(diario().size(), 1);
}

TEST_F(Lancamento, LinhasDeOutraEstacaoNemSePerdemNemSaoLancadasDuasVezes)
{
    linha("1", "ARROZ", 10, 13, 30, 2);
    linha("1", "ARROZ", 10, 13, 30, 3);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Proves that the window read both lines before the table changes beneath it; without that the
    // test would not exercise a stale list.
    ASSERT_EQ(grade(&w)->model()->rowCount(), 2);
    // Meanwhile another workstation posted the second line and began an entry of its own.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM EntraProd WHERE Qde = 3");
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET QE = QE + 3 WHERE Codigo = '1'");
    linha("2", "QUEIJO", 30, 45, 50, 0.25);
    f7(&w);
    EXPECT_FALSE(w.isVisible());
    // 1.234 + 3 from the other workstation + 2 from here = 6.234. Writing back a stock read
    // earlier would give 3.234, and posting the second line again would give 9.234.
    EXPECT_EQ(produtos()[0], "1 | ARROZ | 10.00 | 13.00 | 30.00 | 6.234 | 2027-06-30");
    EXPECT_EQ(produtos()[1], produtosAntes[1]);
    EXPECT_EQ(diario().size(), 1);
    // The line added after the window read its list was not shown to this user, so it stays
    // pending for the workstation that began it.
    EXPECT_EQ(pendentes(), QStringList{"2 | QUEIJO | 30.00 | 45.00 | 50.00 | 0.250 | 2027-06-30"});
}

TEST_F(Lancamento, ProdutoQueSumiuRecusaOLancamentoInteiroENomeiaALinha)
{
    linha("1", "ARROZ", 11, 14, 27, 2);
    linha("2", "QUEIJO", 30, 45, 50, 1);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The product vanishes after the window has opened, so the missing row is met during the
    // posting itself. ARROZ comes first and is valid, which makes a partial posting visible.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos WHERE Codigo = '2'");
    const auto caixas = f7(&w);
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[1].texto, kFalha + QString::fromUtf8("\nProduto não Localizado: 2 - QUEIJO"));
    EXPECT_EQ(caixas[1].estilo, msg::Critical);
    EXPECT_TRUE(w.isVisible());
    // ARROZ keeps cost 10.00 and stock 1.234 although its own line could have been posted: one bad
    // line undoes the whole posting.
    EXPECT_EQ(produtos(), (QStringList{produtosAntes[0], produtosAntes[2]}));
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_EQ(pendentes().size(), 2);
    // The user takes that line out and posts the rest.
    auto* g = grade(&w);
    g->setFocus();
    // Row 1 is the second line, QUEIJO, as rows count from zero.
    g->setCurrentIndex(g->model()->index(1, 0));
    tecla(g, Qt::Key_Delete);
    f7(&w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(produtos()[0], "1 | ARROZ | 11.00 | 14.00 | 27.00 | 3.234 | 2027-06-30");
    EXPECT_EQ(diario().size(), 1);
}

TEST_F(Lancamento, DiscoCheioEmQualquerEscritaNaoDeixaNadaEAvisa)
{
    linha("1", "ARROZ", 11, 14, 27, 2);
    linha("2", "QUEIJO", 30, 45, 50, 0.125);
    const QStringList linhasAntes = pendentes();
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    int falhas = 0;
    // Each round lets the failure strike at a later write, until the posting fits and the window
    // closes. The limit of 60 stops the loop should that not happen.
    for (int n = 1; n <= 60 && w.isVisible(); ++n) {
        std::vector<msg::Caixa> caixas;
        {
            // The inner scope ends the full disk before the read below, which needs to write in
            // order to roll back.
            teste::DiscoCheio cheio(n);
            caixas = f7(&w);
        }
        // A commit cut in the middle leaves a hot journal; the next read on a writable
        // connection (any workstation's, here this one's) rolls it back. The tests' reader is read-only.
        (void)banco::valor(g::CaminhoBanco, "SELECT count(*) FROM EntraProd");
        if (!w.isVisible()) break;   // the disk had room for the whole posting
        ++falhas;
        ASSERT_EQ(caixas.size(), 2u) << "escrita " << n;
        EXPECT_TRUE(caixas[1].texto.startsWith(kFalha + "\n")) << caixas[1].texto.toStdString();
        EXPECT_EQ(produtos(), produtosAntes) << "escrita " << n;
        EXPECT_TRUE(diario().isEmpty()) << "escrita " << n;
        EXPECT_EQ(pendentes(), linhasAntes) << "escrita " << n;
        // The list on screen must survive the failure too, since the next round posts from this
        // same window.
        EXPECT_EQ(grade(&w)->model()->rowCount(), 2);
    }
    // Guards against a loop that succeeds at once and so tests nothing.
    EXPECT_GE(falhas, 10) << "the writes of every statement and of the commit were cut";
    ASSERT_FALSE(w.isVisible()) << "never posted";
    // Stock grew by 2 once, from 1.234 to 3.234, despite all the failed rounds before; anything
    // left by one of them would show here.
    EXPECT_EQ(produtos()[0], "1 | ARROZ | 11.00 | 14.00 | 27.00 | 3.234 | 2027-06-30");
    EXPECT_EQ(produtos()[1], "2 | QUEIJO | 30.00 | 45.00 | 50.00 | 0.625 | 2027-06-30");
    EXPECT_EQ(diario().size(), 2);
    EXPECT_TRUE(pendentes().isEmpty());
}

TEST_F(Lancamento, TravaDeOutraEstacaoNaoDeixaNadaEAvisa)
{
    linha("1", "ARROZ", 11, 14, 27, 2);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Closes this process's database connections before the other process takes its lock.
    banco::fechaTodos();
    QProcess p;
    ASSERT_TRUE(teste::outraEstacaoPronta(p, {"segura", inst.raiz(), "1500"}));
    // A short wait makes F7 give up while the lock is still held. The longer one is set right
    // after the call, before any ASSERT that could leave the test early.
    banco::defineEsperaBloqueio(200);
    const auto caixas = f7(&w);
    banco::defineEsperaBloqueio(5000);
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_TRUE(caixas[1].texto.startsWith(kFalha + "\n")) << caixas[1].texto.toStdString();
    EXPECT_TRUE(w.isVisible());
    // The other process must have ended before the tables are read and the posting is tried again.
    // Its exit code shows that it finished normally.
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(produtos(), produtosAntes);
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_EQ(pendentes().size(), 1);
    // Once the other workstation is done, the same lines post.
    f7(&w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(produtos()[0], "1 | ARROZ | 11.00 | 14.00 | 27.00 | 3.234 | 2027-06-30");
}

TEST_F(Lancamento, EstacaoMortaNoMeioDoLancamentoNaoDeixaNada)
{
    linha("1", "ARROZ", 11, 14, 27, 2);
    linha("2", "QUEIJO", 30, 45, 50, 0.125);
    const QStringList linhasAntes = pendentes();
    banco::fechaTodos();
    QProcess p;
    // Its posting is written and waits at the commit when it is killed.
    ASSERT_TRUE(teste::outraEstacaoPronta(p, {"lanca", inst.raiz(), "0"}));
    // kill() gives the process no chance to roll back or clean up, so whatever it had written must
    // be undone by the next one to open the database.
    p.kill();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(produtos(), produtosAntes);
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_EQ(pendentes(), linhasAntes);
    // This workstation then posts them once.
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Posting again also proves that the dead process left no lock behind; stock 3.234 and two
    // journal rows show that its work was not counted.
    f7(&w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(produtos()[0], "1 | ARROZ | 11.00 | 14.00 | 27.00 | 3.234 | 2027-06-30");
    EXPECT_EQ(produtos()[1], "2 | QUEIJO | 30.00 | 45.00 | 50.00 | 0.625 | 2027-06-30");
    EXPECT_EQ(diario().size(), 2);
    EXPECT_TRUE(pendentes().isEmpty());
}

TEST_F(Lancamento, FuncaoLancaSoAsLinhasPedidasEDizQuantasEQualOUltimo)
{
    linha("1", "ARROZ", 11, 14, 27, 2);
    linha("2", "QUEIJO", 30, 45, 50, 0.125);
    linha("3", "SAL", 1.2, 2.5, 100, 4);
    Erro e;
    const QVector<qint64> todas = entrada::linhasPendentes(&e);
    ASSERT_FALSE(e) << e.descricao.toStdString();
    ASSERT_EQ(todas.size(), 3);
    // The id 999999 matches no line. It is skipped without failing the call, so lancadas is 2, and
    // ultimoCodigo is the last product posted, not the last pending one.
    const entrada::Resultado r = entrada::lanca({todas[0], todas[1], 999999}, agora);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.lancadas, 2);
    EXPECT_EQ(r.ultimoCodigo, "2");
    EXPECT_EQ(pendentes(), QStringList{"3 | SAL | 1.20 | 2.50 | 100.00 | 4.000 | 2027-06-30"});
    EXPECT_EQ(entrada::linhasPendentes(), QVector<qint64>{todas[2]});
    EXPECT_EQ(produtos()[2], produtosAntes[2]);
}

TEST_F(Lancamento, GravadorPreparadoEscreveAsMesmasLinhasQueInsere)
{
    // Cost 31.999 is journalled as 32.00, to the cent, and code 42 as 000042.
    const diario::LinhaMovProd l =
        diario::linhaDeEstoque("42", "QUEIJO", Currency::fromDouble(48), Currency::fromDouble(31.999), 0.125, agora);
    ASSERT_TRUE(diario::insere(l));
    {
        diario::Gravador g;
        Erro e;
        ASSERT_TRUE(g.insere(l, &e)) << e.descricao.toStdString();
        // The second insert reuses the same prepared writer, so values or state left from the
        // first would show up as a differing row or an error.
        ASSERT_TRUE(g.insere(l, &e)) << e.descricao.toStdString();
    }
    const QStringList d = diario();
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[0], "0 | 10:30:15 | 2026-12-18 | QUEIJO | 48.00 | 0.125 | 6.00 | 000042 | 32.00 | Entrada | 0 | 0 | 0 | 0 | 0");
    EXPECT_EQ(d[1], d[0]);
    EXPECT_EQ(d[2], d[0]);
    // On a full disk it reports the failure.
    diario::Gravador g;
    // The disk fills after the writer was created, so the failure has to come out of insere()
    // itself, as a false result and a filled Erro.
    teste::DiscoCheio cheio;
    Erro e;
    EXPECT_FALSE(g.insere(l, &e));
    EXPECT_TRUE(bool(e));
}

TEST(EntradaPreco, FatorDeQuatroCasasEPrecoAoCentavo)
{
    // Texts as typed, with decimal comma and thousands point. A margin of 33,3333 gives the factor
    // 1.3333, and 9.99 x 1.3333 = 13.3197 becomes 13.32. A margin of -100 is a valid price of
    // zero, while an empty or non-numeric text gives no price at all.
    const struct { const char* custo; const char* margem; std::optional<double> preco; } casos[] = {
        {"10,00", "30", 13.0},       {"9,99", "33,3333", 13.32}, {"10", "0", 10.0},
        {"1.234,56", "10", 1358.02}, {"0,01", "50", 0.02},       {"10,00", "-100", 0.0},
        {"abc", "30", std::nullopt}, {"10", "", std::nullopt},   {"10", "x", std::nullopt},
    };
    for (const auto& c : casos) {
        const std::optional<Currency> p = entrada::precoPorMargem(c.custo, c.margem);
        // Has to be an ASSERT: once both sides agree on having a value, c.preco can be
        // dereferenced below.
        ASSERT_EQ(p.has_value(), c.preco.has_value()) << c.custo << " " << c.margem;
        if (p) {
            EXPECT_EQ(*p, Currency::fromDouble(*c.preco)) << c.custo << " " << c.margem;
        }
    }
}

} // namespace
