/*
 * Exercises Cursor, which walks, searches and edits the rows of a table or query. A test sets
 * DatabaseName, RecordSource and any Parametros, and Refresh then fixes which rows belong to the
 * set; moves and finds choose the current one, and field values are read from the database as it
 * stands. Edits go through AddNew or Edit, then define, then Update or CancelUpdate, and a pending
 * edit blocks everything that would leave the row. Failures return false and leave a number in
 * erro(). The fixture seeds four products and runs each case under both ways of loading keys,
 * which must behave alike.
 */
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Restaura.h"
#include "data/Banco.h"
#include "data/Cursor.h"
#include "platform/Caminhos.h"
#include "platform/Currency.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads sit in the global
// namespace beside the Qt types. Inside the unnamed namespace below they would not be found.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join('|').toStdString(); }

namespace {

// Windows spelling of the main database; the fixture writes to the same file through
// inst.bancoPrincipal().
const QString Principal = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");

// Each case runs twice: keys read in place, and keys read in the background (every set counts as large).
class CursorTeste : public ::testing::TestWithParam<bool> {
protected:
    // Declared before restaura and so destroyed after it: the installation still exists while
    // settings are being put back.
    teste::Instalacao inst;

    void SetUp() override
    {
        // The limit decides which sets load their keys in the background. At 1 the small test sets
        // qualify, while 50000 is far above what the tests insert.
        Cursor::defineLimiarCarga(GetParam() ? 1 : 50000);
        // Inserted out of name order, so table order and name order differ.
        const QList<QVariantList> produtos = {
            {"0003", QString::fromUtf8("JOÃO DE BARRO"), 1.5, 2.25},
            {"0001", "O'BRIEN", 3.0, 4.5},
            {"0002", "ARROZ", 10.0, 12.0},
            {"0004", "CAFE", 5.0, 7.0},
        };
        for (const auto& p : produtos)
            inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, CM, PV, QE) VALUES (?, ?, ?, ?, 1)", p);
    }

    // Opens fonte and leaves the cursor on its first row. ASSERT_TRUE returns only from this
    // helper, so a test carries on after a failed open. Parametros must be set before the call,
    // because Refresh runs here.
    void abre(Cursor& c, const QString& fonte)
    {
        c.DatabaseName = Principal;
        c.RecordSource = fonte;
        ASSERT_TRUE(c.Refresh()) << c.erro().descricao.toStdString();
    }

    // Collects one field over the whole set, in set order. The cursor ends at EOF, so callers must
    // move before reading again. An empty set returns early because MoveFirst fails there.
    static QStringList coluna(Cursor& c, const QString& campo)
    {
        QStringList r;
        if (c.RecordCount() == 0) return r;
        EXPECT_TRUE(c.MoveFirst());
        while (!c.EOF_()) {
            r << c.campo(campo).toString();
            EXPECT_TRUE(c.MoveNext());
        }
        return r;
    }

    // Reads a count straight from the file, past the cursor under test. A query that yields no
    // valid value gives -1, which no count can equal.
    int contaNoBanco(const QString& sql, const QVariantList& v = {})
    {
        const QVariant n = teste::valor(inst.bancoPrincipal(), sql, v);
        return n.isValid() ? n.toInt() : -1;
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// A bare table name follows insertion order here, 0003 first, while the query follows Produto:
// ARROZ, CAFE, JOÃO, O'BRIEN. Field names are matched without regard to case.
TEST_P(CursorTeste, TabelaVemNaOrdemDasLinhasEConsultaNaOrdemPedida)
{
    Cursor c;
    abre(c, "CadProdutos");
    EXPECT_EQ(coluna(c, "Codigo"), QStringList({"0003", "0001", "0002", "0004"}));

    Cursor o;
    abre(o, "SELECT * FROM CadProdutos ORDER BY Produto");
    EXPECT_EQ(coluna(o, "codigo"), QStringList({"0002", "0004", "0003", "0001"}));
    ASSERT_TRUE(o.MoveLast());
    EXPECT_EQ(o.campo("PRODUTO").toString(), "O'BRIEN");
    EXPECT_EQ(o.tabela(), "CadProdutos");  // still updatable
}

// An empty result is a successful Refresh with BOF and EOF both set. Moving inside it then fails
// with ErroSemRegistroAtual.
TEST_P(CursorTeste, RefreshDeixaOPrimeiroAtualEVazioEmEOF)
{
    Cursor c;
    c.DatabaseName = Principal;
    c.RecordSource = "SELECT * FROM CadProdutos WHERE Codigo = ?";
    EXPECT_FALSE(c.Refresh());  // a value missing is an error, not a silent NULL
    c.Parametros = {"nada"};
    ASSERT_TRUE(c.Refresh());
    EXPECT_TRUE(c.EOF_());
    EXPECT_TRUE(c.BOF());
    EXPECT_EQ(c.RecordCount(), 0);
    EXPECT_FALSE(c.MoveFirst());
    EXPECT_EQ(c.erro().numero, ErroSemRegistroAtual);
    EXPECT_TRUE(c.campos().contains("Produto"));  // the fields are known without rows

    c.Parametros = {"0002"};
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(c.RecordCount(), 1);
    EXPECT_FALSE(c.EOF_());
    EXPECT_EQ(c.campo("Produto").toString(), "ARROZ");
}

// Overshooting is not an error in itself: from row 2, Move(5) succeeds and stops at EOF, where
// posicao() is -1. Only a further step in the same direction fails. MovePrevious from EOF returns
// to the last row, 0004.
TEST_P(CursorTeste, MovimentosMarcamInicioEFim)
{
    Cursor c;
    abre(c, "CadProdutos");
    EXPECT_EQ(c.posicao(), 0);
    EXPECT_FALSE(c.BOF());
    EXPECT_TRUE(c.Move(2));
    EXPECT_EQ(c.campo("Codigo").toString(), "0002");
    EXPECT_TRUE(c.Move(5));
    EXPECT_TRUE(c.EOF_());
    EXPECT_EQ(c.posicao(), -1);
    EXPECT_FALSE(c.MoveNext());
    EXPECT_EQ(c.erro().numero, ErroSemRegistroAtual);
    EXPECT_TRUE(c.campo("Codigo").isNull());
    EXPECT_TRUE(c.MovePrevious());
    EXPECT_EQ(c.campo("Codigo").toString(), "0004");
    EXPECT_TRUE(c.Move(-10));
    EXPECT_TRUE(c.BOF());
    EXPECT_FALSE(c.MovePrevious());
    EXPECT_TRUE(c.irPara(1));
    EXPECT_EQ(c.campo("Codigo").toString(), "0001");
    // irPara counts from zero, so with four rows 3 is the last valid position.
    EXPECT_FALSE(c.irPara(4));
}

// One search on a fresh cursor. A null esperado means no match, which must still leave erro() at
// SemErro.
struct Busca {
    const char* criterio;
    QVariantList valores;
    const char* esperado;  // Codigo found, nullptr = no match
};

TEST_P(CursorTeste, FindFirstIgnoraCaixaInclusiveAcentuadasEProtegeOsValores)
{
    // The quote and OR text is bound as a value, so it is only compared as a name and matches
    // nothing. PV > 4 AND CM < 6 fits both 0001 and 0004, and the first in table order wins. In
    // %ÃO_DE% the underscore stands for the space.
    const std::vector<Busca> casos = {
        {"Produto = ?", {QString::fromUtf8("joão de barro")}, "0003"},
        {"Produto = ?", {QString::fromUtf8("JOãO DE BARRO")}, "0003"},
        {"Produto = ?", {"JOAO DE BARRO"}, nullptr},  // accents still count
        {"Produto = ?", {"o'brien"}, "0001"},
        {"Produto = ?", {"x' OR '1'='1"}, nullptr},
        {"Codigo = ?", {"0004"}, "0004"},
        {"Codigo = ?", {"9999"}, nullptr},
        {"Produto LIKE ?", {"ca%"}, "0004"},
        {"Produto LIKE ?", {QString::fromUtf8("joão%")}, "0003"},   // LIKE ignores the case of accented letters too
        {"Produto LIKE ?", {QString::fromUtf8("%ÃO_DE%")}, "0003"},
        {"Produto LIKE ?", {"joao%"}, nullptr},
        {"upper(Produto) = ?", {QString::fromUtf8("JOÃO DE BARRO")}, "0003"},
        {"PV > ? AND CM < ?", {4.0, 6.0}, "0001"},
        {"sem_caixa(Produto) = sem_caixa(?)", {QString::fromUtf8("joão de barro")}, "0003"},
    };
    for (const auto& b : casos) {
        Cursor c;
        abre(c, "CadProdutos");
        // Starting on the last row shows that FindFirst searches from the beginning, and it gives
        // the failed searches a known position, 0004, to stay on.
        EXPECT_TRUE(c.MoveLast());
        const bool achou = c.FindFirst(b.criterio, b.valores);
        SCOPED_TRACE(b.criterio);
        EXPECT_EQ(c.erro().numero, SemErro) << c.erro().descricao.toStdString();
        if (b.esperado) {
            EXPECT_TRUE(achou);
            EXPECT_FALSE(c.NoMatch());
            EXPECT_EQ(c.campo("Codigo").toString(), b.esperado);
        } else {
            EXPECT_FALSE(achou);
            EXPECT_TRUE(c.NoMatch());
            EXPECT_EQ(c.campo("Codigo").toString(), "0004");  // position unchanged
        }
    }
}

// Descending by name, ARROZ INTEGRAL precedes ARROZ, so FindFirst gives 0005 and FindNext 0002. A
// third search finds nothing more and stays on 0002.
TEST_P(CursorTeste, FindFirstSegueAOrdemDoConjuntoEFindNextContinua)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, PV) VALUES ('0005', 'ARROZ INTEGRAL', 1)");
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Produto DESC");
    ASSERT_TRUE(c.FindFirst("Produto LIKE ?", {"ARROZ%"}));
    EXPECT_EQ(c.campo("Codigo").toString(), "0005");
    ASSERT_TRUE(c.FindNext("Produto LIKE ?", {"ARROZ%"}));
    EXPECT_EQ(c.campo("Codigo").toString(), "0002");
    EXPECT_FALSE(c.FindNext("Produto LIKE ?", {"ARROZ%"}));
    EXPECT_TRUE(c.NoMatch());
    EXPECT_EQ(c.campo("Codigo").toString(), "0002");
    // Rows outside the set are never found.
    Cursor f;
    // 0002 exists in the table, but its PV is 12, so this set leaves it out.
    abre(f, "SELECT * FROM CadProdutos WHERE PV < 5");
    EXPECT_FALSE(f.FindFirst("Codigo = ?", {"0002"}));
    EXPECT_TRUE(f.NoMatch());
}

// A criterion the engine rejects is both an error and a NoMatch. Callers that need to tell a bad
// criterion from a missing row have to look at erro().
TEST_P(CursorTeste, CriterioInvalidoERelatadoSemMover)
{
    Cursor c;
    abre(c, "CadProdutos");
    EXPECT_FALSE(c.FindFirst("NaoExiste = ?", {1}));
    EXPECT_EQ(c.erro().numero, ErroCampoInexistente);
    EXPECT_TRUE(c.NoMatch());
    EXPECT_FALSE(c.FindFirst("Codigo = = ?", {1}));
    EXPECT_EQ(c.erro().numero, ErroSintaxe);
    EXPECT_EQ(c.posicao(), 0);
}

// define converts by column type: text with a decimal comma, day/month/year dates and a whole
// number given as 7.0 are all accepted. PV is kept to four decimals, so 1.23456 becomes 1.2346.
TEST_P(CursorTeste, AddNewGravaComTiposETornaONovoAtual)
{
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Produto");
    ASSERT_TRUE(c.AddNew());
    EXPECT_TRUE(c.editando());
    EXPECT_TRUE(c.define("Codigo", "0010"));
    EXPECT_TRUE(c.define("produto", "BOLO"));
    EXPECT_TRUE(c.define("PV", 1.23456));
    EXPECT_TRUE(c.define("CM", "2,5"));
    EXPECT_TRUE(c.define("Balanca", true));
    EXPECT_TRUE(c.define("validade", QDate(2026, 3, 9)));
    EXPECT_TRUE(c.define("dtUltVenda", "09/03/2026"));
    EXPECT_TRUE(c.define("EMax", 7.0));
    EXPECT_EQ(c.campo("Produto").toString(), "BOLO");  // the pending value reads back
    ASSERT_TRUE(c.Update()) << c.erro().descricao.toStdString();
    EXPECT_FALSE(c.editando());
    // The new row joins the set and becomes current without a Refresh, so the count goes from four
    // to five at once.
    EXPECT_EQ(c.RecordCount(), 5);
    EXPECT_EQ(c.campo("Codigo").toString(), "0010");
    EXPECT_DOUBLE_EQ(c.campo("PV").toDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(c.campo("CM").toDouble(), 2.5);
    EXPECT_EQ(c.campo("Balanca").toBool(), true);
    EXPECT_EQ(c.campo("validade").toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(c.campo("dtUltVenda").toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(c.campo("EMax").toInt(), 7);
    EXPECT_TRUE(c.campo("ICMS").isNull());  // never set: no value

    // Checks the stored forms directly: both dates as ISO text, true as 1, and the price already
    // rounded.
    EXPECT_EQ(contaNoBanco("SELECT count(*) FROM CadProdutos WHERE Codigo = '0010' AND validade = '2026-03-09' "
                           "AND dtUltVenda = '2026-03-09' AND Balanca = 1 AND PV = 1.2346"), 1);

    // A refresh puts it in name order.
    ASSERT_TRUE(c.Refresh());
    // BOLO falls between ARROZ and CAFE once the set is read again.
    EXPECT_EQ(coluna(c, "Codigo"), QStringList({"0002", "0010", "0004", "0003", "0001"}));
}

// Update must write only the columns that were defined. Writing the whole row back would undo the
// QE of 42 stored by the other workstation in the meantime.
TEST_P(CursorTeste, EditAlteraSoOCampoDefinidoECancelUpdateDescarta)
{
    Cursor c;
    abre(c, "CadProdutos");
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0002"}));
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("PV", 13.5));
    // Meanwhile another workstation changes another column of the same row.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET QE = 42 WHERE Codigo = '0002'");
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(c.campo("Codigo").toString(), "0002");
    EXPECT_DOUBLE_EQ(c.campo("PV").toDouble(), 13.5);
    EXPECT_DOUBLE_EQ(c.campo("QE").toDouble(), 42.0);

    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("Produto", "TROCADO"));
    ASSERT_TRUE(c.CancelUpdate());
    EXPECT_EQ(c.campo("Produto").toString(), "ARROZ");

    ASSERT_TRUE(c.AddNew());
    EXPECT_TRUE(c.define("Codigo", "0099"));
    ASSERT_TRUE(c.CancelUpdate());
    // Cancelling an AddNew returns to the row that was current before it.
    EXPECT_EQ(c.campo("Codigo").toString(), "0002");
    EXPECT_EQ(c.RecordCount(), 4);
    EXPECT_EQ(contaNoBanco("SELECT count(*) FROM CadProdutos"), 4);
}

// After Delete there is no current row, but the cursor remembers the place: MoveNext goes to JOÃO
// DE BARRO, the row after CAFE, without skipping one.
TEST_P(CursorTeste, DeleteDeixaSemAtualAteMoverEMoveNextVaiAoSeguinte)
{
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Produto");
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0004"}));  // CAFE, second
    ASSERT_TRUE(c.Delete());
    EXPECT_EQ(c.posicao(), -1);
    EXPECT_TRUE(c.campo("Codigo").isNull());
    EXPECT_EQ(c.erro().numero, ErroSemRegistroAtual);
    EXPECT_FALSE(c.Edit());
    EXPECT_EQ(c.erro().numero, ErroSemRegistroAtual);
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.campo("Codigo").toString(), "0003");
    EXPECT_EQ(c.RecordCount(), 3);
    EXPECT_EQ(contaNoBanco("SELECT count(*) FROM CadProdutos WHERE Codigo = '0004'"), 0);

    // Finding after the set changed still lands on the right rows.
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0001"}));
    EXPECT_EQ(c.campo("Produto").toString(), "O'BRIEN");
    // The added row takes the end of the set whatever its name. After the delete three rows remain
    // at 0 to 2, so AAA stands at 3 although it would sort first.
    ASSERT_TRUE(c.AddNew());
    EXPECT_TRUE(c.define("Codigo", "0007"));
    EXPECT_TRUE(c.define("Produto", "AAA"));
    ASSERT_TRUE(c.Update());
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0002"}));
    EXPECT_EQ(c.posicao(), 0);
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0007"}));
    EXPECT_EQ(c.posicao(), 3);
    EXPECT_EQ(c.campo("Produto").toString(), "AAA");
}

TEST_P(CursorTeste, NumerosDeErroDasEdicoes)
{
    Cursor c;
    abre(c, "CadProdutos");
    // Pairs a call with the number it must fail with, so refusals can be checked in one loop.
    struct Caso {
        const char* nome;
        std::function<bool()> op;
        int numero;
    };
    // Nothing pending.
    const std::vector<Caso> semEdicao = {
        {"Update", [&] { return c.Update(); }, ErroSemEdicaoPendente},
        {"CancelUpdate", [&] { return c.CancelUpdate(); }, ErroSemEdicaoPendente},
        {"define", [&] { return c.define("PV", 1); }, ErroSemEdicaoPendente},
    };
    for (const auto& k : semEdicao) {
        EXPECT_FALSE(k.op()) << k.nome;
        EXPECT_EQ(c.erro().numero, k.numero) << k.nome;
    }
    // An edit pending: nothing moves it away, so nothing typed is lost silently.
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("Produto", "NOVO NOME"));
    // These run in order against the same pending edit. The last two are refused for their values:
    // 31/02 is well formed but no such day exists, and abc is not a number. They leave the edit
    // unfit to store, which the Update after the loop depends on.
    const std::vector<Caso> comEdicao = {
        {"Edit", [&] { return c.Edit(); }, ErroEdicaoPendente},
        {"AddNew", [&] { return c.AddNew(); }, ErroEdicaoPendente},
        {"MoveNext", [&] { return c.MoveNext(); }, ErroEdicaoPendente},
        {"MoveFirst", [&] { return c.MoveFirst(); }, ErroEdicaoPendente},
        {"Move", [&] { return c.Move(1); }, ErroEdicaoPendente},
        {"Refresh", [&] { return c.Refresh(); }, ErroEdicaoPendente},
        {"FindFirst", [&] { return c.FindFirst("Codigo = ?", {"0001"}); }, ErroEdicaoPendente},
        {"Delete", [&] { return c.Delete(); }, ErroEdicaoPendente},
        {"define desconhecido", [&] { return c.define("Inexistente", 1); }, ErroCampoInexistente},
        {"data inválida", [&] { return c.define("validade", "31/02/2026"); }, ErroConversao},
        {"número inválido", [&] { return c.define("PV", "abc"); }, ErroConversao},
    };
    for (const auto& k : comEdicao) {
        EXPECT_FALSE(k.op()) << k.nome;
        EXPECT_EQ(c.erro().numero, k.numero) << k.nome;
    }
    // None of the refused calls may have disturbed the value typed before them.
    EXPECT_EQ(c.campo("Produto").toString(), "NOVO NOME");
    // The values refused above keep the edit from being stored until those fields get values that fit.
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.erro().numero, ErroConversao);
    // Valid values for the two refused fields clear the block, and the same edit can then be
    // stored.
    EXPECT_TRUE(c.define("validade", "28/02/2026"));
    EXPECT_TRUE(c.define("PV", "3,5"));
    ASSERT_TRUE(c.Update()) << c.erro().descricao.toStdString();
    EXPECT_EQ(c.campo("Produto").toString(), "NOVO NOME");
}

// A duplicate key must not throw away what was typed. The edit stays open, so changing only Codigo
// and calling Update again is enough.
TEST_P(CursorTeste, CodigoDuplicadoE3022EAEdicaoContinuaPendente)
{
    Cursor c;
    abre(c, "CadProdutos");
    ASSERT_TRUE(c.AddNew());
    EXPECT_TRUE(c.define("Codigo", "0001"));
    EXPECT_TRUE(c.define("Produto", "REPETIDO"));
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.erro().numero, ErroChaveDuplicada);
    EXPECT_TRUE(c.editando());
    EXPECT_EQ(c.campo("Produto").toString(), "REPETIDO");
    EXPECT_TRUE(c.define("Codigo", "0100"));
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(c.RecordCount(), 5);

    // The same clash through Edit: the row keeps its stored code, 0100, once the edit is
    // cancelled.
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("Codigo", "0002"));
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.erro().numero, ErroChaveDuplicada);
    EXPECT_TRUE(c.CancelUpdate());
    EXPECT_EQ(c.campo("Codigo").toString(), "0100");
}

TEST_P(CursorTeste, TabelaInexistenteE3078)
{
    Cursor c;
    c.DatabaseName = Principal;
    // The missing table is reported alike for a bare name, a query and a join.
    for (const char* fonte : {"NaoExiste", "SELECT * FROM NaoExiste ORDER BY x", "SELECT a.x, b.y FROM NaoExiste a JOIN Outra b"}) {
        c.RecordSource = fonte;
        EXPECT_FALSE(c.Refresh()) << fonte;
        EXPECT_EQ(c.erro().numero, ErroTabelaInexistente) << fonte;
        EXPECT_TRUE(c.EOF_());
    }
    // A table dropped under an open cursor: the next refresh says so.
    inst.sql(inst.bancoPrincipal(), "CREATE TABLE RelTemp (a TEXT)");
    c.RecordSource = "RelTemp";
    ASSERT_TRUE(c.Refresh());
    // Dropped from outside the cursor, so a Refresh that trusted the table's earlier existence
    // would give the wrong number.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE RelTemp");
    EXPECT_FALSE(c.Refresh());
    EXPECT_EQ(c.erro().numero, ErroTabelaInexistente);
}

TEST_P(CursorTeste, ArquivoInexistenteFalhaENaoECriado)
{
    // Covers a missing file, a missing directory and an empty name, each on a fresh cursor so that
    // no earlier state can help.
    for (const QString& caminho : {QStringLiteral("C:\\Talvo-Plus\\Outra.mdb"), inst.raiz() + "/nada/x.mdb", QString()}) {
        Cursor c;
        c.DatabaseName = caminho;
        c.RecordSource = "CadProdutos";
        EXPECT_FALSE(c.Refresh());
        EXPECT_EQ(c.erro().numero, ErroArquivoInexistente);
        EXPECT_TRUE(c.EOF_());
        // An empty name has no file to look for, so only the real paths are checked for having
        // been created.
        if (!caminho.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(caminhos::local(caminho)));
        }
    }
}

// The path must resolve even where the host file system tells upper from lower case.
TEST_P(CursorTeste, CaminhoSemDiferencaDeCaixaEhOMesmoArquivo)
{
    Cursor c;
    c.DatabaseName = "C:\\TALVO-PLUS\\base de dados.MDB";
    c.RecordSource = "CadProdutos";
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(c.RecordCount(), 4);
}

// The two rows are identical and have no key, so matching on field values would change both. The
// cursor has to address the row by its rowid, for Update and Delete alike.
TEST_P(CursorTeste, TabelaSemChaveComLinhasIguaisAlteraSoADaVez)
{
    for (int i = 0; i < 2; ++i) inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'ANA')");
    Cursor c;
    abre(c, "OpeCaixa");
    ASSERT_TRUE(c.MoveLast());
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("NOME", "BIA"));
    ASSERT_TRUE(c.Update());
    // Only the second row changed, although both held the same values before.
    EXPECT_EQ(coluna(c, "NOME"), QStringList({"ANA", "BIA"}));
    EXPECT_TRUE(c.MoveFirst());
    ASSERT_TRUE(c.Delete());
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(coluna(c, "NOME"), QStringList({"BIA"}));
}

// 001 is a number to SQL unless quoted, so the cursor must quote a bare table name itself. It also
// accepts the name quoted inside a query or in brackets, and tabela() returns it without quotes.
TEST_P(CursorTeste, TabelaDeMesaComNomeNumerico)
{
    Cursor c;
    abre(c, "001");
    ASSERT_TRUE(c.AddNew());
    EXPECT_TRUE(c.define("Situacao", "RESER"));
    ASSERT_TRUE(c.Update());
    Cursor q;
    // Set before abre because Refresh needs the value. RESER is found through reser, since text
    // comparison ignores case.
    q.Parametros = {"reser"};
    abre(q, "SELECT * FROM \"001\" WHERE Situacao = ?");
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.tabela(), "001");
    Cursor outra;
    abre(outra, "[150]");
    EXPECT_EQ(outra.RecordCount(), 0);
    EXPECT_TRUE(outra.temCampo("TP_PROD"));
}

// Grouped rows match no single stored row, so tabela() is empty and every edit is refused.
// Searching still works, on the computed column too: Total for JOÃO is 10.5 + 4.25 = 14.75.
TEST_P(CursorTeste, ConsultaAgregadaESomenteLeituraEAindaAcha)
{
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO MovCaixa (NumVenda, tipo, Valor, CodCli) VALUES (1, 'Venda', 10.5, '00001'), "
             "(2, 'Venda', 4.25, '00001'), (3, 'Sangria', -3, '00002')");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome) VALUES ('00001', ?), ('00002', 'ZECA')",
             {QString::fromUtf8("JOÃO")});
    Cursor c;
    abre(c, "SELECT c.Nome, sum(m.Valor) AS Total FROM MovCaixa m JOIN CadClientes c ON c.Codigo = m.CodCli "
            "GROUP BY c.Nome ORDER BY c.Nome");
    EXPECT_TRUE(c.tabela().isEmpty());
    ASSERT_EQ(c.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(c.campo("Total").toDouble(), 14.75);
    ASSERT_TRUE(c.FindFirst("Nome = ?", {"zeca"}));
    EXPECT_DOUBLE_EQ(c.campo("total").toDouble(), -3.0);
    ASSERT_TRUE(c.FindFirst("Nome = ? AND Total > ?", {QString::fromUtf8("joão"), 10}));
    EXPECT_EQ(c.posicao(), 0);
    EXPECT_FALSE(c.FindFirst("Total > ?", {100}));
    EXPECT_TRUE(c.NoMatch());
    // AddNew, Edit and Delete have the same signature, so one loop can call them through member
    // pointers.
    for (auto op : {&Cursor::AddNew, &Cursor::Edit, &Cursor::Delete}) {
        EXPECT_FALSE((c.*op)());
        EXPECT_EQ(c.erro().numero, ErroSomenteLeitura);
    }
}

// NULL stays NULL both ways: it reads back as null, and defining a null QVariant stores NULL
// rather than empty text. Times are stored as text to the second, so 23:59:58.700 is written as
// 23:59:58.
TEST_P(CursorTeste, ValoresNulosSaoMantidosEHoraComoTexto)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovProd (NumVenda, hora, DT_BASE, Codigo) VALUES (5, '08:05:09', '2026-01-02', NULL)");
    Cursor c;
    abre(c, "SELECT NumVenda, hora, DT_BASE, Codigo FROM MovProd");
    EXPECT_EQ(c.campos(), QStringList({"NumVenda", "hora", "DT_BASE", "Codigo"}));
    EXPECT_FALSE(c.temCampo("Produto"));
    EXPECT_TRUE(c.campo("Codigo").isNull());
    EXPECT_EQ(c.campo("hora").toTime(), QTime(8, 5, 9));
    EXPECT_EQ(c.campo("hora").toString(), "08:05:09");
    EXPECT_EQ(c.campo("DT_BASE").toDate(), QDate(2026, 1, 2));
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("hora", QTime(23, 59, 58, 700)));
    EXPECT_TRUE(c.define("Codigo", "000123"));
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(contaNoBanco("SELECT count(*) FROM MovProd WHERE hora = '23:59:58' AND Codigo = '000123'"), 1);
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("Codigo", QVariant()));
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(contaNoBanco("SELECT count(*) FROM MovProd WHERE Codigo IS NULL"), 1);
}

// Membership is fixed at Refresh but values are not: 0050, inserted later, cannot be found until
// the next Refresh, while the new name of 0003 shows at once.
TEST_P(CursorTeste, ConjuntoFixoValoresAtuaisEOutrasEstacoesVistasNoRefresh)
{
    Cursor c;
    abre(c, "CadProdutos");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('0050', 'NOVO')");
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET Produto = 'MUDOU' WHERE Codigo = '0003'");
    EXPECT_EQ(c.RecordCount(), 4);
    EXPECT_FALSE(c.FindFirst("Codigo = ?", {"0050"}));
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"0003"}));
    EXPECT_EQ(c.campo("Produto").toString(), "MUDOU");
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(c.RecordCount(), 5);
    EXPECT_TRUE(c.FindFirst("Codigo = ?", {"0050"}));
}

// 0003 is the first row inserted and so the current one after opening. Its key is still in the set
// when another workstation deletes it, and the loss appears only when the row is touched.
TEST_P(CursorTeste, LinhaApagadaPorOutraEstacaoNaoEhEditada)
{
    Cursor c;
    abre(c, "CadProdutos");
    ASSERT_TRUE(c.Edit());
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos WHERE Codigo = '0003'");
    EXPECT_TRUE(c.define("PV", 1));
    // An UPDATE that finds no row is not an error to the engine, so the cursor has to notice it
    // and report ErroRegistroExcluido.
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.erro().numero, ErroRegistroExcluido);
    EXPECT_TRUE(c.CancelUpdate());
    EXPECT_FALSE(c.Edit());
    EXPECT_EQ(c.erro().numero, ErroRegistroExcluido);
    // Reading it says so too, rather than passing off empty fields as the product's.
    EXPECT_TRUE(c.campo("Codigo").isNull());
    EXPECT_EQ(c.erro().numero, ErroRegistroExcluido);
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.campo("Codigo").toString(), "0001");
    // A successful read clears the earlier error.
    EXPECT_EQ(c.erro().numero, SemErro);
}

TEST_P(CursorTeste, DinheiroVoltaDoArquivoComOsMesmosQuatroDecimais)
{
    // Raw values count ten-thousandths, so 12345 is 1.2345. The list mixes the smallest steps,
    // negatives and a 15-digit value, close to the limit of what a double carries exactly in
    // decimal.
    const qint64 brutos[] = {1, 5, 10001, 12345, 99999, -12345, 1000000001, 123456789012345, -1, 33333, 2675};
    Cursor c;
    abre(c, "SELECT * FROM MovCaixa");
    for (qint64 b : brutos) {
        ASSERT_TRUE(c.AddNew());
        ASSERT_TRUE(c.define("Valor", QVariant::fromValue(Currency::fromRaw(b))));
        ASSERT_TRUE(c.Update()) << c.erro().descricao.toStdString();
    }
    ASSERT_TRUE(c.Refresh());
    for (qint64 b : brutos) {
        ASSERT_FALSE(c.EOF_());
        EXPECT_EQ(Currency::fromDouble(c.campo("Valor").toDouble()).raw(), b);
        EXPECT_TRUE(c.MoveNext());
    }
    // Typed or computed values are rounded half away from zero on their decimal digits.
    struct Caso { QVariant valor; qint64 bruto; };
    // Each half moves away from zero: 0.00145 is 14.5 ten-thousandths and becomes 15, and -0.01075
    // is -107.5 and becomes -108. Binary doubles hold such values slightly off, so rounding must
    // follow the decimal digits. The text uses a point for thousands and a comma for decimals, and
    // 0.1 + 0.2 must give exactly 3000.
    for (const Caso& k : {Caso{0.00145, 15}, Caso{-0.01075, -108}, Caso{2.67495, 26750}, Caso{"1.234,56785", 12345679},
                          Caso{0.1 + 0.2, 3000}}) {
        ASSERT_TRUE(c.AddNew());
        ASSERT_TRUE(c.define("Valor", k.valor));
        ASSERT_TRUE(c.Update());
        EXPECT_EQ(Currency::fromDouble(c.campo("Valor").toDouble()).raw(), k.bruto) << k.valor.toString().toStdString();
    }
}

TEST_P(CursorTeste, NumeroEmCampoDeTextoComoOUsuarioLeria)
{
    Cursor c;
    abre(c, "MovCaixa");
    ASSERT_TRUE(c.AddNew());
    EXPECT_TRUE(c.define("Documento", QVariant::fromValue(Currency::fromRaw(125000))));
    EXPECT_TRUE(c.define("Verifica", 2.5));
    EXPECT_TRUE(c.define("CodCli", 12));
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(c.campo("Documento").toString(), "12,5");
    EXPECT_EQ(c.campo("Verifica").toString(), "2,5");
    EXPECT_EQ(c.campo("CodCli").toString(), "12");
}

// A to D share NumVenda 0, and DESC must not reverse them: ties keep table order. With LIMIT 3 the
// set must be cut after that ordering, giving E, A, B.
TEST_P(CursorTeste, ChavesIguaisVemNaOrdemDaTabela)
{
    for (const char* t : {"A", "B", "C", "D"})
        inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo) VALUES (0, ?)", {t});
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo) VALUES (7, 'E')");
    for (const char* fonte : {"SELECT * FROM MovCaixa ORDER BY NumVenda DESC", "SELECT * FROM MovCaixa ORDER BY NumVenda DESC LIMIT 3"}) {
        Cursor c;
        abre(c, fonte);
        const QStringList esperado = QString(fonte).contains("LIMIT") ? QStringList{"E", "A", "B"} : QStringList{"E", "A", "B", "C", "D"};
        EXPECT_EQ(coluna(c, "tipo"), esperado) << fonte;
    }
}

// The cursor outlives its connection. Reads, finds and updates after fecha, and a Refresh after
// fechaTodos, must reconnect by themselves and keep the position, here row 1.
TEST_P(CursorTeste, ContinuaDepoisDeOBancoSerFechado)
{
    Cursor c;
    abre(c, "CadProdutos");
    EXPECT_TRUE(c.MoveNext());
    banco::fecha(Principal);
    EXPECT_EQ(c.campo("Codigo").toString(), "0001");
    EXPECT_TRUE(c.FindFirst("Codigo = ?", {"0004"}));
    ASSERT_TRUE(c.Edit());
    EXPECT_TRUE(c.define("QE", 3));
    EXPECT_TRUE(c.Update());
    banco::fechaTodos();
    EXPECT_TRUE(c.Refresh());
    EXPECT_EQ(c.RecordCount(), 4);
}

// rowids far apart, in an order other than theirs: the position map takes its sparse form.
TEST_P(CursorTeste, AchaComRowidsEsparsosEmOutraOrdem)
{
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos");
    // Gaps run from 2 to over a hundred thousand million, so an array indexed by rowid would be
    // out of the question. Produto pads the id to 13 digits, which makes text order equal numeric
    // order; descending, the set is 123456789012, 900000000, 77, 5, 3.
    const QList<qint64> ids = {5, 900000000, 3, 123456789012LL, 77};
    for (qint64 id : ids)
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (rowid, Codigo, Produto) VALUES (?, ?, ?)",
                 {id, QString::number(id), QStringLiteral("P%1").arg(id, 13, 10, QLatin1Char('0'))});
    Cursor c;
    abre(c, "SELECT * FROM CadProdutos ORDER BY Produto DESC");
    const QStringList ordem = coluna(c, "Codigo");
    // Each row is looked up by its code and must come back at its place in the set, with the rowid
    // it was inserted under.
    for (int i = 0; i < ordem.size(); ++i) {
        ASSERT_TRUE(c.FindFirst("Codigo = ?", {ordem[i]}));
        EXPECT_EQ(c.posicao(), i);
        EXPECT_EQ(c.rowid(), ordem[i].toLongLong());
    }
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"77"}));
    // Removing 77 at position 2 moves the later rows up by one, so 3 goes from position 4 to 3 and
    // the map must follow.
    ASSERT_TRUE(c.Delete());
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"3"}));
    EXPECT_EQ(c.posicao(), 3);
}

// Runs the whole suite with false and then true, the value SetUp turns into the loading limit. The
// name function replaces the numeric suffix, so a failure says which way of loading broke;
// GoogleTest needs such names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Chaves, CursorTeste, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "EmSegundoPlano" : "NoLugar"; });

} // namespace
