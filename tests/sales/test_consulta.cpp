// The product and client pickers as the user meets them: a modal list, the focus on it as soon
// as it shows, Enter picking the highlighted row, Esc and "sair" leaving with nothing.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "shop/CursorClientes.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "pickers/Consulta.h"
#include "pickers/Pesquisa.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The pickers report through process-wide state as well as their return value, so each test starts
// from known globals. Members are destroyed in reverse order, which means inst is still there
// while restaura puts things back; keep inst declared first.
struct Seletores : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        // Zero stands for no client here: the tests that expect no client attached to the sale
        // compare with it.
        g::ClienteVenda = 0;
        frmVendas::defineTxtPesquisa(QString());
    }
    // Without a phone the last column is empty, so such a client's row reads "00001 | ALFA | ",
    // with the separator still at the end.
    void cliente(const QString& cod, const QString& nome, const QString& tel = QString())
    {
        teste::insere(inst, teste::Cliente{cod, nome, QString(), QString(), tel});
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// What the user does in the picker once it shows: keys sent to whatever has the focus (the
// grid, once the picker's first tick has moved it there).
enum class Acao { Enter, DesceEnter, Esc, Sair, Fecha };

// A copy of the picker's state taken while it is open, for checks made after it has closed.
// linhaAtual starts at -2 because Qt gives -1 for "no current row": a handler that never ran can
// be told from an empty list.
struct Visto {
    QStringList linhas;
    QStringList cabecalhos;
    int larguraCodigo = 0;
    QString titulo;
    int linhaAtual = -2;
    bool focoNaGrade = false;
};

// Builds the handler that plays the user while the consulta call is still waiting on its modal
// window. It keeps only the pointers, so the Visto must outlive that call and grade must be a
// string that lasts, such as a literal.
std::function<void(QWidget*)> age(const char* grade, Acao a, Visto* v)
{
    return teste::eFecha([grade, a, v](QWidget* p) {
        auto* g = teste::filho<QTableView>(p, grade);
        // A wait that runs out is recorded as false, not failed here; the handler goes on, so the
        // picker still gets its closing action.
        v->focoNaGrade = teste::aguarda([g] { return g->hasFocus(); });
        // Everything is read before the action below, which closes the picker. The row and lines
        // recorded are therefore those the user found, not those after a Down key.
        v->linhas = teste::linhasDaGrade(g);
        v->titulo = p->windowTitle();
        v->linhaAtual = g->currentIndex().row();
        // Some tests pass the same Visto to two handlers; the other fields are overwritten, but
        // this list is appended to and would hold the headings twice.
        v->cabecalhos.clear();
        for (int i = 0; i < g->model()->columnCount(); ++i)
            v->cabecalhos << g->model()->headerData(i, Qt::Horizontal).toString();
        v->larguraCodigo = g->columnWidth(0);
        // Qt reports no focus widget when none of the application's windows is active; the keys
        // then go straight to the grid.
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : g;
        switch (a) {
        case Acao::Enter: QTest::keyClick(foco, Qt::Key_Return); break;
        // From the first row, Down moves to the second, so Enter picks index 1.
        case Acao::DesceEnter:
            QTest::keyClick(foco, Qt::Key_Down);
            QTest::keyClick(foco, Qt::Key_Return);
            break;
        case Acao::Esc: QTest::keyClick(foco, Qt::Key_Escape); break;
        case Acao::Sair: QTest::mouseClick(teste::filho<QPushButton>(p, "sair"), Qt::LeftButton); break;
        case Acao::Fecha: p->close(); break;
        }
    });
}

TEST_F(Seletores, ProdutoEscolhidoVoltaAQuemPediu)
{
    // A marker text: had the pick been written into the sales screen's box, "789" would stand
    // there at the end.
    frmVendas::defineTxtPesquisa("antes");
    teste::insere(inst, teste::Produto{"789", "ARROZ TIPO 1", 5.5, 3.0, 12});
    teste::insere(inst, teste::Produto{"123", "arroz integral", 7.0, 4.0, 3});
    teste::insere(inst, teste::Produto{"55", "FEIJAO", 8.0, 5.0, 1});
    Visto v;
    teste::Modais modais;
    // Registered before the call, which returns only once the picker has closed.
    modais.quando("frmConsultaDescr", age("DBGrid1", Acao::DesceEnter, &v));
    const std::optional<QString> r = consulta::produto("Arroz");
    EXPECT_EQ(modais.abertas(), QStringList{"frmConsultaDescr"});
    EXPECT_TRUE(v.focoNaGrade);
    EXPECT_EQ(v.titulo, "..:: Consulta ::..");
    EXPECT_EQ(v.cabecalhos, (QStringList{"Codigo", QString::fromUtf8("Descrição"), "Estoque", "Venda"}));
    EXPECT_EQ(v.larguraCodigo, 1620 / 15);
    // Begins with the text in any case, sorted by the description (letter case ignored too).
    ASSERT_EQ(v.linhas.size(), 2);
    // Ignoring case, "integral" sorts before "TIPO". A plain byte order would put the capitals of
    // "ARROZ TIPO 1" first and swap the two rows.
    EXPECT_EQ(v.linhas[0], "123 | arroz integral | 3 | 7");
    EXPECT_EQ(v.linhas[1], "789 | ARROZ TIPO 1 | 12 | 5,5");   // the decimal comma, as the shop reads it
    // Row 0 was current before the Down key, so the code "789" returned comes from row 1.
    EXPECT_EQ(v.linhaAtual, 0);
    // Stops the test here if nothing was picked, since reading an empty optional is undefined.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, "789");
    EXPECT_EQ(frmVendas::txtPesquisa(), "antes") << "the sales screen's box is its own";
}

TEST_F(Seletores, ProdutoSemEscolhaDeixaACaixaComoEstava)
{
    teste::insere(inst, teste::Produto{"1", "ARROZ"});
    teste::insere(inst, teste::Produto{"2", "50% DESCONTO"});
    // The expected lists hold product codes only. As a pattern, "5_%" would match "50% DESCONTO"
    // (a 5, one character, then anything), so its empty list shows the signs are taken literally.
    struct { const char* texto; Acao acao; QStringList linhas; } casos[] = {
        {"zzz", Acao::Enter, {}},     // nothing matches: Enter on the empty list closes it
        {"zzz", Acao::Esc, {}},
        {"ARR", Acao::Esc, {"1"}},
        {"ARR", Acao::Sair, {"1"}},
        {"ARR", Acao::Fecha, {"1"}},
        {"5_%", Acao::Enter, {}},     // the user's % and _ are letters, not wildcards
        {"x' OR '1'='1", Acao::Enter, {}},
    };
    for (const auto& k : casos) {
        frmVendas::defineTxtPesquisa("antes");
        // New for each case, so rows seen in an earlier one cannot satisfy this one.
        Visto v;
        teste::Modais modais;
        modais.quando("frmConsultaDescr", age("DBGrid1", k.acao, &v));
        EXPECT_FALSE(consulta::produto(k.texto).has_value()) << k.texto;
        QStringList codigos;
        // Keeps the text before the first separator: the code column.
        for (const QString& l : v.linhas) codigos << l.section(" | ", 0, 0);
        EXPECT_EQ(codigos, k.linhas) << k.texto;
        EXPECT_EQ(frmVendas::txtPesquisa(), "antes") << k.texto;
    }
    // The percent sign typed is found as itself.
    Visto v;
    teste::Modais modais;
    modais.quando("frmConsultaDescr", age("DBGrid1", Acao::Enter, &v));
    EXPECT_EQ(consulta::produto("50%"), std::optional<QString>("2"));
}

TEST_F(Seletores, ClienteEscolhidoViraOClienteDaVendaEOAtualDoCadastro)
{
    cliente("00003", "BRUNO");
    cliente("00007", "ANA MARIA", "1234");
    cliente("00002", "ana paula");
    cliente("00009", QString());
    Visto v;
    teste::Modais modais;
    modais.quando("frmConsultaCli", age("GridClientes", Acao::Enter, &v));
    const std::optional<QString> r = consulta::cliente("ANA");
    EXPECT_TRUE(v.focoNaGrade);
    EXPECT_EQ(v.titulo, "..:: Consultade Clientes ::..");
    EXPECT_EQ(v.cabecalhos, (QStringList{"Codigo", "Nome", "Telefone"}));
    EXPECT_EQ(v.larguraCodigo, 1245 / 15);
    EXPECT_EQ(v.linhas, (QStringList{"00007 | ANA MARIA | 1234", "00002 | ana paula | "}));
    EXPECT_EQ(r, std::optional<QString>("00007"));
    // The sale holds the client as a number: the code "00007" becomes 7.
    EXPECT_EQ(g::ClienteVenda, 7);
    // The register's shared cursor, which the pick must have moved to the same client.
    Cursor& c = frmCadClientes::dtaCadCli().cursor();
    EXPECT_EQ(c.campo("Codigo").toString(), "00007");
    EXPECT_EQ(c.campo("Nome").toString(), "ANA MARIA");

    // An empty text lists every client that has a name.
    modais.quando("frmConsultaCli", age("GridClientes", Acao::Esc, &v));
    EXPECT_FALSE(consulta::cliente(QString()).has_value());
    // Three of the four clients: 00009 has no name and is left out.
    EXPECT_EQ(v.linhas, (QStringList{"00007 | ANA MARIA | 1234", "00002 | ana paula | ", "00003 | BRUNO | "}));
    EXPECT_EQ(g::ClienteVenda, 7) << "Esc changes nothing";
}

TEST_F(Seletores, ClienteSemEscolhaNaoMudaNada)
{
    cliente("00001", "ALFA");
    cliente("00005", "BETA");
    Cursor& c = frmCadClientes::dtaCadCli().cursor();
    // BETA is not in the list for "AL", so any move of the cursor towards the listed client would
    // show.
    ASSERT_TRUE(c.MoveLast());   // the register stands on BETA
    for (Acao a : {Acao::Esc, Acao::Sair, Acao::Fecha}) {
        // Neither client's number (1 or 5), so a value written by the picker could not pass for
        // the old one.
        g::ClienteVenda = 42;
        Visto v;
        teste::Modais modais;
        modais.quando("frmConsultaCli", age("GridClientes", a, &v));
        EXPECT_FALSE(consulta::cliente("AL").has_value());
        EXPECT_EQ(v.linhas, QStringList{"00001 | ALFA | "});
        EXPECT_EQ(g::ClienteVenda, 42);
        EXPECT_EQ(c.campo("Nome").toString(), "BETA");
    }
    // Enter on an empty list closes it with nothing.
    Visto v;
    teste::Modais modais;
    modais.quando("frmConsultaCli", age("GridClientes", Acao::Enter, &v));
    EXPECT_FALSE(consulta::cliente("ZZ").has_value());
    EXPECT_TRUE(v.linhas.isEmpty());
    EXPECT_EQ(g::ClienteVenda, 42);
    EXPECT_EQ(c.campo("Nome").toString(), "BETA");
}

TEST_F(Seletores, ClienteQueOCadastroNaoTemNaoEAnexadoAVenda)
{
    cliente("00001", "ALFA");
    cliente("00005", "ALVES");
    // Another window left the register's cursor on a set without ALVES.
    Cursor& c = frmCadClientes::dtaCadCli().cursor();
    // One placeholder, one parameter; both are set before Refresh runs the query, which leaves the
    // cursor with ALFA alone.
    c.RecordSource = "SELECT * FROM CadClientes WHERE Codigo = ?";
    c.Parametros = {"00001"};
    ASSERT_TRUE(c.Refresh());
    Visto v;
    teste::Modais modais;
    modais.quando("frmConsultaCli", age("GridClientes", Acao::DesceEnter, &v));
    // The caller still gets the code of the second row, ALVES; only the sale's client and the
    // register stay as they were.
    EXPECT_EQ(consulta::cliente("AL"), std::optional<QString>("00005"));
    EXPECT_EQ(g::ClienteVenda, 0);
    EXPECT_EQ(c.campo("Codigo").toString(), "00001");
}

TEST_F(Seletores, TelefoneAbreTodosOsClientesNoQueOTem)
{
    cliente("00001", "ALFA", "00005555");
    cliente("00002", "BETA", "00001234");
    cliente("00003", "GAMA", "1234");
    Visto v;
    {
        teste::Modais modais;
        modais.quando("frmConsultaCli", age("GridClientes", Acao::Enter, &v));
        teste::Mensagens msgs;   // found: no message
        // 1234 is looked up as "00001234", which is BETA's number; GAMA's unpadded "1234" does not
        // match. Enter alone picks BETA because the list opens on that row.
        EXPECT_EQ(consulta::clienteDoTelefone(1234), std::optional<QString>("00002"));
    }
    // Every client, in table order, standing on the one with the number in eight places.
    EXPECT_EQ(v.linhas, (QStringList{"00001 | ALFA | 00005555", "00002 | BETA | 00001234", "00003 | GAMA | 1234"}));
    EXPECT_EQ(v.linhaAtual, 1);
    EXPECT_EQ(g::ClienteVenda, 2);
    {
        // Cleared because the first half left 2 here.
        g::ClienteVenda = 0;
        teste::Modais modais;
        modais.quando("frmConsultaCli", age("GridClientes", Acao::Esc, &v));
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Cliente não Localizado"));
        EXPECT_FALSE(consulta::clienteDoTelefone(999).has_value());
        EXPECT_EQ(modais.abertas(), QStringList{"frmConsultaCli"}) << "the picker opens all the same";
    }
    EXPECT_EQ(v.linhas.size(), 3);
    EXPECT_EQ(g::ClienteVenda, 0);
}

TEST_F(Seletores, FornecedorNaoTocaOClienteDaVenda)
{
    // The supplier and the client share the code 00004 and both names begin with "ATA", so only
    // the name listed tells which table was read.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadFornecedor (Codigo, Nome) VALUES ('00004', 'ATACADO')");
    cliente("00004", "ATACADISTA CLIENTE");
    // Differs from the picked code, 4, so a supplier wrongly attached to the sale would show.
    g::ClienteVenda = 3;
    Visto v;
    teste::Modais modais;
    modais.quando("frmConsultaCli", age("GridClientes", Acao::Enter, &v));
    EXPECT_EQ(consulta::fornecedor("ata"), std::optional<QString>("00004"));
    EXPECT_EQ(v.linhas, QStringList{"00004 | ATACADO | "});
    EXPECT_EQ(g::ClienteVenda, 3);
    EXPECT_FALSE(frmCadClientes::dtaCadCli().emUso()) << "the client register's cursor is not touched";
}

} // namespace
