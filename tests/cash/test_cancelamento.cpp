// Cancelling a cash movement in the cash book: a sale's items go back to stock and leave the
// product journal, the cash row goes; all of it or, on any refusal or failure, none of it.
#include "apoio_caixa.h"
#include "support/OutraEstacao.h"
#include "shop/Cancelamento.h"
#include "shop/CursorCaixa.h"
#include "cash/FrmMovCaixa.h"
#include "shop/CursorMovProd.h"
#include "shop/CodigoProduto.h"
#include "shop/CursorProdutos.h"

#include <QProcess>
#include <map>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

namespace {

using teste::clica;

// Runs on BaseCaixa's administrator. Tests cancel either through the window, with cancelaNaJanela,
// or by passing idDaVenda's result straight to cancelaMovimento. Taking tudo() before and after a
// refused cancel shows a change in the cash rows, the items or the stock, whichever table it is
// in.
struct Cancelamento : apoio::BaseCaixa {
    // Everything the cancel may touch, to compare before and after.
    QStringList tudo() const { return caixaNoBanco() + movProdNoBanco() + estoquesNoBanco(); }

    // Excluir on the list's line of that sale number, answered Yes.
    void cancelaNaJanela(QWidget* w, const QString& numero)
    {
        const int linha = apoio::linhaDaVenda(w, numero);
        // An ASSERT leaves only this helper, not the test that called it: when the line is
        // missing, Excluir is not clicked and the test goes on to its own checks.
        ASSERT_GE(linha, 0) << numero.toStdString();
        apoio::selecionaLinha(w, linha);
        clica(w, "Excluir");
    }
    // cancelaMovimento takes the rowid of the MovCaixa row, not the sale number, so a test that
    // uses this needs a single cash row with that number.
    qint64 idDaVenda(int numero) const
    {
        return teste::valor(inst.bancoPrincipal(), "SELECT rowid FROM MovCaixa WHERE NumVenda = ?", {numero}).toLongLong();
    }
};

TEST_F(Cancelamento, VendaDeTresItensDevolveOEstoqueEApagaOsItensEAVenda)
{
    produto("123", 10);
    produto("456789", 4);
    produto("7891234567895", 1);
    produto("555", 3);
    // Covers a short code stored padded, a code already six places long, a longer barcode and a
    // fractional quantity. Sale 8 and the stock entry must outlive the cancel of sale 7.
    venda(7, {{"000123", "ARROZ", 2}, {"456789", "FEIJAO", 0.5}, {"7891234567895", "OLEO", 1}});
    venda(8, {{"000555", "SAL", 1}});
    movProd(0, {"000123", "ARROZ", 10}, QDate(2026, 3, 1), "0");   // a stock entry stays
    caixa::FrmMovCaixa w;
    w.show();
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
        cancelaNaJanela(&w, "7");
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].titulo, "Excluir Movimento");
        EXPECT_EQ(msgs.mostradas()[0].estilo, int(msg::YesNo | msg::Question | msg::DefaultButton2));
    }
    // Each product of sale 7 gets its quantity back: 10 + 2, 4 + 0.5 and 1 + 1; 555 belongs to
    // sale 8 and stays at 3. Codes sort as text, which puts the barcode last.
    EXPECT_EQ(estoquesNoBanco(), (QStringList{"123 | 12", "456789 | 4.5", "555 | 3", "7891234567895 | 2"}));
    EXPECT_EQ(movProdNoBanco(), (QStringList{"8 | 000555 | 1", "0 | 000123 | 10"}));
    EXPECT_EQ(caixaNoBanco(), QStringList{"8 | Venda A Vista Dinheiro"});
    EXPECT_EQ(apoio::linhaDaVenda(&w, "7"), -1) << "the list is read again";
    EXPECT_EQ(teste::linhasDaGrade(apoio::grade(&w)).size(), 1);
}

TEST_F(Cancelamento, DuasLinhasDoMesmoProdutoDevolvemCadaUma)
{
    produto("123", 10);
    venda(3, {{"000123", "ARROZ", 2}, {"000123", "ARROZ", 1.5}});
    const auto r = cancelamento::cancelaMovimento(idDaVenda(3));
    EXPECT_TRUE(r.cancelado) << r.mensagem.toStdString();
    // itens counts journal rows, not different products. Both rows go back to the same product, 10
    // + 2 + 1.5 = 13.5, so the second must add to the first and not replace it.
    EXPECT_EQ(r.itens, 2);
    EXPECT_EQ(estoque("123").toDouble(), 13.5);
    EXPECT_TRUE(movProdNoBanco().isEmpty());
    EXPECT_TRUE(caixaNoBanco().isEmpty());
}

// A product matches an item when its code padded to six places is the item's code.
TEST_F(Cancelamento, OProdutoDoItemEOQueDaOMesmoCodigoZerado)
{
    // Each case sets an item code against the products on the register. 23 pads to 000023 and does
    // not match 000123, while 0123 and 123 both pad to 000123, so the cancel cannot tell which to
    // give back and must name both.
    const struct {
        const char* item;
        QStringList produtos;
        const char* devolvido;   // the one product given back, or nullptr: refused
        const char* naMensagem;
    } casos[] = {
        {"000123", {"123", "23"}, "123", nullptr},
        {"000123", {"23"}, nullptr, "000123"},
        {"000007", {"7"}, "7", nullptr},
        {"000123", {"0123", "123"}, nullptr, "0123, 123"},
        {"000000", {"0"}, "0", nullptr},
        {"7891234567895", {"7891234567895", "07891234567895"}, nullptr, "07891234567895, 7891234567895"},
        {"012345678", {"12345678"}, nullptr, "012345678"},   // a long code is written unpadded
        {"12345678", {"12345678"}, "12345678", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.item) + " / " + c.produtos.join(",").toStdString());
        // The cases share one installation, so products and journal rows left by the previous case
        // would add candidates or a second sale 9.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos");
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovProd");
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        for (const QString& p : c.produtos) produto(p, 10);
        venda(9, {{c.item, "ITEM", 2}});
        const QStringList antes = tudo();
        const auto r = cancelamento::cancelaMovimento(idDaVenda(9));
        // An accepted cancel takes the chosen product from 10 to 12, leaves the others at 10 and
        // empties both journals; a refused one must explain itself and leave the snapshot as it
        // was.
        if (c.devolvido) {
            EXPECT_TRUE(r.cancelado) << r.mensagem.toStdString();
            for (const QString& p : c.produtos)
                EXPECT_EQ(estoque(p).toDouble(), p == QLatin1String(c.devolvido) ? 12 : 10) << p.toStdString();
            EXPECT_TRUE(caixaNoBanco().isEmpty());
            EXPECT_TRUE(movProdNoBanco().isEmpty());
        } else {
            EXPECT_FALSE(r.cancelado);
            EXPECT_TRUE(r.mensagem.startsWith(QString::fromUtf8("Não foi possível cancelar o movimento"))) << r.mensagem.toStdString();
            EXPECT_TRUE(r.mensagem.contains(QLatin1String(c.naMensagem))) << r.mensagem.toStdString();
            EXPECT_TRUE(r.mensagem.endsWith("Verifique!!!")) << r.mensagem.toStdString();
            EXPECT_EQ(tudo(), antes);
        }
    }
}

TEST_F(Cancelamento, RecusaNaJanelaDizOCodigoENaoMudaNada)
{
    // Both codes pad to 000123, so the item has two candidates and the cancel is refused after the
    // user has already answered Yes.
    produto("0123", 5);
    produto("123", 5);
    venda(2, {{"000123", "ARROZ", 1}});
    caixa::FrmMovCaixa w;
    w.show();
    const QStringList antes = tudo();
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
        msgs.espera("000123", msg::OK, true);
        cancelaNaJanela(&w, "2");
        // The confirmation comes first, then the refusal with the exclamation style.
        ASSERT_EQ(msgs.mostradas().size(), 2u);
        EXPECT_EQ(msgs.mostradas()[1].estilo, int(msg::Exclamation));
    }
    EXPECT_EQ(tudo(), antes);
    // The sale was not cancelled, so its line must still be on the list.
    EXPECT_GE(apoio::linhaDaVenda(&w, "2"), 0);
}

TEST_F(Cancelamento, QuantidadeOuEstoqueIlegivelRecusaDizendoOItem)
{
    // A null qe stores NULL in the stock column; the other texts are values that cannot be read as
    // numbers. The message must say whether the stock or the quantity is at fault, and for which
    // product or item.
    const struct { const char* qe; const char* quantid; const char* naMensagem; } casos[] = {
        {nullptr, "2", "estoque do produto 123"},
        {"muito", "2", "estoque do produto 123"},
        {"10", "duas", "quantidade do item 000123 - ARROZ"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.naMensagem);
        inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos");
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovProd");
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        produto("456", 1);
        produto("123", 10);
        // produto and venda take numbers only, so the unreadable values are put in by UPDATE
        // afterwards.
        inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET QE = ? WHERE Codigo = '123'",
                 {c.qe ? QVariant(QString::fromLatin1(c.qe)) : QVariant()});
        // The readable item is written first on purpose: a cancel that gave back 456 before
        // failing on 123 would leave 456 at 2, and the comparison with antes would show it.
        venda(4, {{"000456", "ACUCAR", 1}, {"000123", "ARROZ", 2}});
        inst.sql(inst.bancoPrincipal(), "UPDATE MovProd SET Quantid = ? WHERE Codigo = '000123'", {QString::fromLatin1(c.quantid)});
        const QStringList antes = tudo();
        const auto r = cancelamento::cancelaMovimento(idDaVenda(4));
        EXPECT_FALSE(r.cancelado);
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.naMensagem))) << r.mensagem.toStdString();
        EXPECT_EQ(tudo(), antes);
    }
}

TEST_F(Cancelamento, QuantidadeGravadaComoTextoBrasileiroEDevolvida)
{
    produto("123", 10);
    venda(4, {{"000123", "ARROZ", 2}});
    // With a decimal comma the text counts as 2.5, so the stock goes from 10 to 12.5.
    inst.sql(inst.bancoPrincipal(), "UPDATE MovProd SET Quantid = '2,5'");
    EXPECT_TRUE(cancelamento::cancelaMovimento(idDaVenda(4)).cancelado);
    EXPECT_EQ(estoque("123").toDouble(), 12.5);
}

// The cancel touches only rows carrying the cancelled number: stock rows never do.
TEST_F(Cancelamento, LinhaManualApagaSoALinhaDeCaixa)
{
    produto("123", 10);
    // This stock entry shares number 0 with the manual cash row below. A cancel that matched items
    // by number alone would delete it and raise the stock from 10 to 20.
    movProd(0, {"000123", "ARROZ", 10}, QDate(2026, 3, 1), "0");
    movCaixa({.numVenda = 0, .tipo = "Outros Pagamentos", .valor = -5});
    movCaixa({.numVenda = 3, .valor = 4});
    movProd(3, {"000123", "ARROZ", 2});
    caixa::FrmMovCaixa w;
    w.show();
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
        cancelaNaJanela(&w, "0");
    }
    EXPECT_EQ(caixaNoBanco(), QStringList{"3 | Venda A Vista Dinheiro"});
    EXPECT_EQ(movProdNoBanco(), (QStringList{"0 | 000123 | 10", "3 | 000123 | 2"}));
    EXPECT_EQ(estoque("123").toDouble(), 10);
}

TEST_F(Cancelamento, RecebimentoApagaSoORecebimentoEVendaAPrazoLevaSeuEmAberto)
{
    // All three rows belong to the same client, so removing the receipt could wrongly reopen or
    // remove a credit sale. Sale 1 must stay PAGO throughout, and sale 2 goes only when it is
    // cancelled itself. None of them has items, which is no reason to refuse.
    movCaixa({.numVenda = 1, .tipo = "Venda A Prazo Promissoria", .codCli = "00003", .situacao = "PAGO", .tipVenda = "A Prazo",
           .tipPagam = "Promissoria"});
    movCaixa({.numVenda = 2, .tipo = "Venda A Prazo Promissoria", .codCli = "00003", .situacao = "EM ABERTO", .tipVenda = "A Prazo",
           .tipPagam = "Promissoria"});
    movCaixa({.numVenda = 3, .tipo = "Recebimento de vendas a prazo", .codCli = "00003"});
    EXPECT_TRUE(cancelamento::cancelaMovimento(idDaVenda(3)).cancelado);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, Situacao FROM MovCaixa ORDER BY rowid"),
              (QStringList{"1 | PAGO", "2 | EM ABERTO"}));
    EXPECT_TRUE(cancelamento::cancelaMovimento(idDaVenda(2)).cancelado);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, Situacao FROM MovCaixa ORDER BY rowid"),
              QStringList{"1 | PAGO"});
}

TEST_F(Cancelamento, SemPermissaoSemConfirmarOuListaVaziaNadaMuda)
{
    produto("123", 10);
    venda(5, {{"000123", "ARROZ", 2}});
    const QStringList antes = tudo();
    {
        caixa::FrmMovCaixa w;
        // The window opens under an administrator and the user type changes afterwards, so the
        // permission has to be looked at when Excluir is clicked.
        w.show();
        // An operator with the supervisor dialog cancelled, or a wrong password: silence.
        g::TipoUsuario = "OPERADOR";
        // A null senha presses the dialog's cancel button; the other value is typed as a wrong
        // password and confirmed.
        for (const char* senha : {static_cast<const char*>(nullptr), "ERRADA"}) {
            teste::Mensagens msgs;
            teste::Modais modais;
            modais.quando("frmSenhaTemp", [senha](QWidget* d) {
                if (!senha) {
                    QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton);
                    return;
                }
                QTest::keyClicks(teste::filho<QLineEdit>(d, "txtSenha"), senha);
                QTest::mouseClick(teste::filho<QPushButton>(d, "ok"), Qt::LeftButton);
            });
            cancelaNaJanela(&w, "5");
            // modais is new in each round, so the password dialog must have opened exactly once
            // per attempt.
            EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
        }
        g::TipoUsuario = "ADMINISTRADOR";
        {
            teste::Mensagens msgs;
            msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::No);
            cancelaNaJanela(&w, "5");
        }
        EXPECT_EQ(tudo(), antes);
    }
    // An empty list answered Yes changes nothing.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
    // The cash row of sale 5 is gone but its item is still in MovProd. With no line to cancel, a
    // Yes must not touch that item or its stock.
    caixa::FrmMovCaixa vazia;
    vazia.show();
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
    clica(&vazia, "Excluir");
    EXPECT_EQ(movProdNoBanco(), QStringList{"5 | 000123 | 2"});
    EXPECT_EQ(estoque("123").toDouble(), 10);
}

TEST_F(Cancelamento, SupervisorAutorizaParaOutroUsuario)
{
    produto("123", 10);
    venda(5, {{"000123", "ARROZ", 2}});
    g::TipoUsuario = "OPERADOR";
    caixa::FrmMovCaixa w;
    w.show();
    teste::Modais modais;
    modais.quando("frmSenhaTemp", [](QWidget* d) {
        // The right password stands in for the administrator type for this cancel, but the user
        // still has to confirm the deletion.
        QTest::keyClicks(teste::filho<QLineEdit>(d, "txtSenha"), teste::Instalacao::senhaAdmin());
        QTest::mouseClick(teste::filho<QPushButton>(d, "ok"), Qt::LeftButton);
    });
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
    cancelaNaJanela(&w, "5");
    EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    EXPECT_TRUE(caixaNoBanco().isEmpty());
    EXPECT_EQ(estoque("123").toDouble(), 12);
    EXPECT_EQ(apoio::linhaDaVenda(&w, "5"), -1);
}

// Opened on one client's rows, the list shows that client's rows again after the cancel.
TEST_F(Cancelamento, ListaDeUmClienteERelidaComOMesmoConjunto)
{
    movCaixa({.numVenda = 1, .codCli = "00007"});
    movCaixa({.numVenda = 2, .codCli = "00001"});
    movCaixa({.numVenda = 3, .codCli = "00007"});
    // The shared cursor gets its query before the window opens, so the list starts with sales 1
    // and 3 of client 00007 only.
    Cursor& c = frmMovCaixa::dtaMovCaixa().cursor();
    c.RecordSource = "SELECT * FROM MovCaixa WHERE CodCli = ? ORDER BY NumVenda";
    c.Parametros = {"00007"};
    ASSERT_TRUE(c.Refresh());
    caixa::FrmMovCaixa w;
    w.show();
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
    cancelaNaJanela(&w, "1");
    // Only sale 3 is left for this client. Had the list gone back to all rows, sale 2 of the other
    // client would show as well and the count would be 2.
    EXPECT_EQ(teste::linhasDaGrade(apoio::grade(&w)).size(), 1);
    EXPECT_EQ(apoio::grade(&w)->model()->index(0, 0).data().toString(), "3");
    EXPECT_EQ(apoio::grade(&w)->currentIndex().row(), 0);
}

// The product register held hidden sees the stock given back.
TEST_F(Cancelamento, CadastroDeProdutosCarregadoVeOEstoqueDevolvido)
{
    produto("123", 10);
    venda(5, {{"000123", "ARROZ", 2}});
    // Loading the cursor before the cancel makes it hold the old stock of 10, so reading 12 from
    // it later proves that it was refreshed.
    Cursor& p = frmCadProd::dtaCadProdutos().cursor();
    ASSERT_EQ(p.campo("QE").toDouble(), 10);
    (void)frmMovProd::dtaMovProd().cursor();
    EXPECT_TRUE(cancelamento::cancelaMovimento(idDaVenda(5)).cancelado);
    cancelamento::atualizaCursores();
    EXPECT_EQ(p.campo("QE").toDouble(), 12);
    // The product journal's cursor, fetched before the cancel, must have been let go and not kept
    // with rows that no longer exist.
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
}

TEST_F(Cancelamento, MovimentoApagadoPorOutraEstacaoERecusado)
{
    // A sale without items writes just its cash row, which is all this test needs.
    venda(5, {});
    caixa::FrmMovCaixa w;
    w.show();
    apoio::selecionaLinha(&w, 0);
    inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
    // SQLite can give a new row the rowid of a deleted one: an emptied table without AUTOINCREMENT
    // starts again at 1. The window may then hold an id that now belongs to sale 6, so the id
    // alone must not decide what is cancelled.
    movCaixa({.numVenda = 6});
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
    msgs.espera(QString::fromUtf8("outra estação"), msg::OK, true);
    clica(&w, "Excluir");
    EXPECT_EQ(caixaNoBanco(), QStringList{"6 | Venda A Vista Dinheiro"});
}

// A disk that fills up at any write of the cancel leaves every row as it was.
TEST_F(Cancelamento, DiscoCheioEmQualquerEscritaNaoDeixaNada)
{
    produto("123", 10);
    produto("456", 5);
    // Each round makes a later write fail, until one round ends with no write refused. That round
    // shows the cancel's writes are all covered, and the loop stops there.
    for (int escrita = 1; escrita <= 12; ++escrita) {
        SCOPED_TRACE(escrita);
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovProd");
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        // Only the journals are rebuilt in each round. The products keep 10 and 5 because a
        // refused cancel must not have moved them.
        venda(5, {{"000123", "ARROZ", 2}, {"000456", "FEIJAO", 1}});
        const QStringList antes = tudo();
        cancelamento::Resultado r;
        int recusadas = 0;
        {
            teste::DiscoCheio cheio(escrita);
            r = cancelamento::cancelaMovimento(idDaVenda(5));
            // Read while cheio still exists; the count tells a round that hit the fault from one
            // armed past the end.
            recusadas = cheio.escritasRecusadas();
        }
        if (recusadas == 0) {
            // Armed past the cancel's last write: it went through whole.
            EXPECT_TRUE(r.cancelado) << r.mensagem.toStdString();
            EXPECT_EQ(estoque("123").toDouble(), 12);
            inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET QE = CASE Codigo WHEN '123' THEN 10 ELSE 5 END");
            break;
        }
        EXPECT_FALSE(r.cancelado);
        EXPECT_TRUE(r.mensagem.contains("Verifique!!!")) << r.mensagem.toStdString();
        EXPECT_EQ(tudo(), antes);
    }
}

TEST_F(Cancelamento, DiscoCheioNaJanelaAvisaEAListaFicaComoEstava)
{
    produto("123", 10);
    venda(5, {{"000123", "ARROZ", 2}});
    caixa::FrmMovCaixa w;
    w.show();
    const QStringList antes = tudo();
    {
        // Write 2 fails, so one write has already been accepted and has to be undone.
        teste::DiscoCheio cheio(2);
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão "), msg::Yes);
        msgs.espera(QString::fromUtf8("Não foi possível"), msg::OK, true);
        cancelaNaJanela(&w, "5");
    }
    EXPECT_EQ(tudo(), antes);
    EXPECT_GE(apoio::linhaDaVenda(&w, "5"), 0);
}

// Another workstation holding the write lock, or reading so that the commit cannot take the
// file: nothing is cancelled, and the user is told.
TEST_F(Cancelamento, BloqueioDeOutraEstacaoNaoDeixaNada)
{
    produto("123", 10);
    venda(5, {{"000123", "ARROZ", 2}});
    const QStringList antes = tudo();
    // Taken before the other workstation starts, so the loop needs no lookup while the file is
    // held.
    const qint64 id = idDaVenda(5);
    banco::fechaTodos();
    // A short wait keeps both blocked attempts quick. The setting outlives the loop, so it is
    // raised again before the last cancel.
    banco::defineEsperaBloqueio(300);
    for (const char* modo : {"segura", "le"}) {
        SCOPED_TRACE(modo);
        QProcess outra;
        ASSERT_TRUE(teste::outraEstacaoPronta(outra, {modo, inst.raiz(), "20000"}));
        // Against a reader, SQLite's rollback journal lets the writes begin and refuses only the
        // commit, so the cancel must also roll back what it had already changed.
        const auto r = cancelamento::cancelaMovimento(id);
        outra.kill();
        // Waiting for the process to end makes sure its locks are gone before the rows are
        // compared and the next mode starts.
        outra.waitForFinished();
        EXPECT_FALSE(r.cancelado);
        EXPECT_TRUE(r.mensagem.startsWith(QString::fromUtf8("Não foi possível cancelar o movimento"))) << r.mensagem.toStdString();
        EXPECT_EQ(tudo(), antes);
    }
    banco::defineEsperaBloqueio(5000);
    // Once the other one is gone the same cancel goes through.
    EXPECT_TRUE(cancelamento::cancelaMovimento(id).cancelado);
    EXPECT_EQ(estoque("123").toDouble(), 12);
}

} // namespace

namespace {

// A workstation killed at any moment of a cancel leaves each sale whole or cancelled whole:
// its cash row, its items and the stock of its products go together.
TEST_F(Cancelamento, MortoNoMeioDoCancelamentoDeixaCadaVendaInteiraOuCancelada)
{
    // Each sale has two products of its own, i and 1000 + i, sold in quantities 1 and 2, so each
    // stock value belongs to one sale only. Sale 1 has the items 000001 and 001001.
    constexpr int Vendas = 150;
    for (int i = 1; i <= Vendas; ++i) {
        produto(QString::number(i), 10);
        produto(QString::number(1000 + i), 10);
        venda(i, {{catalogo::codigoZerado(QString::number(i)), "A", 1}, {QString::number(1000 + i).rightJustified(6, '0'), "B", 2}});
    }
    banco::fechaTodos();
    int mortes = 0;
    // Rounds go on from the base the last one left, so each new process meets the remaining sales
    // and whatever the killed one had begun.
    for (int rodada = 0; rodada < 40; ++rodada) {
        QProcess p;
        p.setProgram(QStringLiteral(TALVO_BIN_DIR) + "/talvo-teste-caixa");
        p.setArguments({inst.raiz()});
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(teste::aguardaPronto(p));
        // The wait starts after "pronto", so it falls among the cancels. As 7 and 40 share no
        // factor, the 40 rounds get 40 different delays from 5 to 44 ms: 5, 12, 19 and so on.
        QTest::qWait(5 + (rodada * 7) % 40);
        // Noted before the kill, so that a process that had already finished its work does not
        // count as a death.
        const bool viva = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished();
        if (viva) ++mortes;
        // The next workstation to open the file undoes what the dead one left half-done (the
        // test's own reader opens read-only and cannot).
        Erro e;
        (void)banco::valor(g::CaminhoBanco, "SELECT count(*) FROM MovCaixa", {}, &e);
        ASSERT_FALSE(bool(e)) << e.descricao.toStdString();
        // A sale with no rows is missing from the GROUP BY result; reading its number from the map
        // then gives 0, which is what a cancelled sale must show.
        std::map<int, int> noCaixa, itens;
        std::map<QString, double> estoques;
        for (const QVariantList& l : teste::linhas(inst.bancoPrincipal(), "SELECT NumVenda, count(*) FROM MovCaixa GROUP BY NumVenda"))
            noCaixa[l[0].toInt()] = l[1].toInt();
        for (const QVariantList& l : teste::linhas(inst.bancoPrincipal(), "SELECT NumVenda, count(*) FROM MovProd GROUP BY NumVenda"))
            itens[l[0].toInt()] = l[1].toInt();
        for (const QVariantList& l : teste::linhas(inst.bancoPrincipal(), "SELECT Codigo, QE FROM CadProdutos"))
            estoques[l[0].toString()] = l[1].toDouble();
        int canceladas = 0;
        for (int i = 1; i <= Vendas; ++i) {
            const double a = estoques[QString::number(i)];
            const double b = estoques[QString::number(1000 + i)];
            // Whole means one cash row, two items and both stocks at 10; cancelled means no rows
            // and stocks of 10 + 1 and 10 + 2. Anything between, such as a missing cash row with a
            // stock still at 10, fails.
            const bool inteira = noCaixa[i] == 1 && itens[i] == 2 && a == 10 && b == 10;
            const bool cancelada = noCaixa[i] == 0 && itens[i] == 0 && a == 11 && b == 12;
            ASSERT_TRUE(inteira || cancelada) << "venda " << i << ": caixa " << noCaixa[i] << ", itens " << itens[i]
                                              << ", estoques " << a << " e " << b << " (rodada " << rodada << ")";
            if (cancelada) ++canceladas;
        }
        if (canceladas == Vendas) break;
        // Closes the test's own connections before the next process starts cancelling.
        banco::fechaTodos();
    }
    // Without a kill during the work, the checks above would have seen only finished runs and
    // proved nothing about interruption.
    EXPECT_GT(mortes, 0) << "no run was killed half-way";
}

} // namespace
