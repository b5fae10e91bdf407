// The client register as its user meets it: opened from the main window, adding, editing,
// deleting, finding and browsing clients of CadClientes, and the codes it gives.
#include "apoio_clientes.h"
#include "catalogue/Catalogo.h"
#include "reports/Relatorios.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"
#include "support/OutraEstacao.h"
#include "data/Banco.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QProcess>

namespace {

using apoio::atual;
using apoio::caixa;
using apoio::editando;
using apoio::lista;
using teste::clica;
using teste::digita;
using Clientes = apoio::Clientes;

using apoio::enter;

TEST_F(Clientes, AbreComTextosControlesEListaPorNome)
{
    // BETA goes in first, so a list in order of insertion would fail. Name order and code order
    // agree here; the test of Incluir tells those two apart.
    insere("00002", "BETA", "3333");
    insere("00001", "ALFA", "2222");
    catalogo::FrmCadClientes w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmCadClientes");
    EXPECT_EQ(w.windowTitle(), "..:: Cadastros de Clientes ::..");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    const struct { const char* nome; const char* texto; } botoes[] = {
        {"foto", ""}, {"Incluir", "&Incluir"}, {"Alterar", "&Alterar"}, {"Salvar", "&Salvar"}, {"Excluir", "&Excluir"},
        {"CosulMovProd", "&Compras"}, {"Localizar", "&Localizar"}, {"Cancelar", "&Cancelar"}, {"Divida", "Dívidas"},
        {"RelatFiados", "&Fiado"}, {"Sair", "&Sair"}};
    for (const auto& b : botoes) EXPECT_EQ(teste::filho<QPushButton>(&w, b.nome)->text(), QString::fromUtf8(b.texto)) << b.nome;
    EXPECT_EQ(teste::filho<QPushButton>(&w, "foto")->toolTip(), "Localizar foto para cliente");
    // The settlement, the receivables and (with no cash book registered) the purchases wait.
    for (const char* n : {"Divida", "RelatFiados", "CosulMovProd"})
        EXPECT_FALSE(teste::filho<QPushButton>(&w, n)->isEnabled()) << n;
    const struct { const char* nome; int limite; } limites[] = {
        {"Codigo", 5}, {"nome", 50}, {"nascimento", 15}, {"rg", 20}, {"cpf", 20}, {"endereco", 50}, {"bairro", 30},
        {"cidade", 30}, {"estado", 30}, {"telefone", 15}, {"celular", 15}, {"email", 50}};
    for (const auto& l : limites) EXPECT_EQ(caixa(&w, l.nome)->maxLength(), l.limite) << l.nome;
    // 32767 is QLineEdit's own default, so the postcode box has no limit set, unlike the boxes
    // above.
    EXPECT_EQ(caixa(&w, "cep")->maxLength(), 32767);
    EXPECT_TRUE(caixa(&w, "Codigo")->isReadOnly());
    // The notes take several lines, so they need a QPlainTextEdit; a QLineEdit of the same name
    // would not be found.
    EXPECT_NE(w.findChild<QPlainTextEdit*>("observacao"), nullptr);
    EXPECT_FALSE(editando(&w));
    EXPECT_FALSE(apoio::fotoVisivel(&w));
    EXPECT_EQ(teste::linhasDaGrade(lista(&w)), (QStringList{"00001 | ALFA | 2222", "00002 | BETA | 3333"}));
    auto* m = lista(&w)->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Codigo");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Telefone");
}

TEST_F(Clientes, MenuEBotaoAbremSemVerificacaoESairSoltaOClienteDaVenda)
{
    insere("00001", "ALFA");
    // Registers the windows with the shell before the main window is loaded, so that its menu item
    // and button have something to open.
    catalogo::registra();
    g::TipoUsuario = "OPERADOR";   // no supervisor asked
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaDisponiveis();
    auto* item = m->findChild<QAction*>("mnuCadCli");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // SetUp leaves 0 here, so a nonzero value is needed to show that closing the register is what
    // clears it.
    g::ClienteVenda = 9;
    {
        teste::Modais modais;
        modais.quando("frmCadClientes", teste::eFecha([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "..:: Cadastros de Clientes ::..");
            // The shared cursor is in use while the register is open. The matching check after the
            // window closes expects it to be released.
            EXPECT_TRUE(frmCadClientes::dtaCadCli().emUso());
            clica(w, "Sair");
        }));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuCadCli"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmCadClientes"});
    }
    EXPECT_EQ(g::ClienteVenda, 0);
    EXPECT_FALSE(frmCadClientes::dtaCadCli().emUso()) << "released when the register unloads";
    // The tool-bar button is the same entry.
    auto* botao = teste::filho<QPushButton>(m, "Clientes");
    EXPECT_TRUE(botao->isEnabled());
    {
        teste::Modais modais;
        // Esc closes the register as Sair does; without a way out, the modal window would hold up
        // the test.
        modais.quando("frmCadClientes", teste::eFecha([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }));
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_EQ(modais.abertas(), QStringList{"frmCadClientes"});
    }
    shell::MdiPrincipal::descarrega();
    // The registrations live in the shell, outside this fixture, so the test takes them back
    // itself and later tests start without them.
    shell::registraAbridor("frmCadClientes", nullptr);
    shell::registraAbridor("frmCadFornecedor", nullptr);
}

TEST_F(Clientes, TabelaAusenteECriadaPelaJanelaOuPeloCursor)
{
    const QStringList esperadas{"Codigo", "Nome",     "Nascimento", "RG",      "CPF",   "Endereco",   "Bairro", "CEP",
                                "Estado", "Telefone", "Celular",    "Email",   "Observacao", "CIDADE", "Foto",   "_Id"};
    // Both ways of opening start from a missing table, so each pass drops it again, along with
    // whatever the pass before created.
    for (bool pelaJanela : {true, false}) {
        inst.sql(inst.bancoPrincipal(), "DROP TABLE CadClientes");
        ASSERT_TRUE(teste::colunas(inst.bancoPrincipal(), "CadClientes").isEmpty());
        // An older file without the journals' client columns gets them with the table.
        for (const char* t : {"MovCaixa", "MovProd"}) {
            // SQLite refuses to drop a column that an index still uses, so the index goes first.
            inst.sql(inst.bancoPrincipal(), QStringLiteral("DROP INDEX IF EXISTS %1_CodCli").arg(t));
            inst.sql(inst.bancoPrincipal(), QStringLiteral("ALTER TABLE %1 DROP COLUMN CodCli").arg(t));
        }
        if (pelaJanela) {
            catalogo::FrmCadClientes w;
            w.show();
            // The lists are compared in order, so the position of each column counts as well as
            // its name.
            EXPECT_EQ(teste::colunas(inst.bancoPrincipal(), "CadClientes"), esperadas);
            clica(&w, "Incluir");
            EXPECT_EQ(caixa(&w, "Codigo")->text(), "00001");
            digita(&w, "nome", "primeiro");
            clica(&w, "Salvar");
            EXPECT_EQ(linhas(), QStringList{"00001 | PRIMEIRO | "});
        } else {
            // Another window touching the cursor runs the register's opening: the table is there.
            Cursor& c = frmCadClientes::dtaCadCli().cursor();
            EXPECT_FALSE(c.erro()) << c.erro().descricao.toStdString();
            EXPECT_EQ(teste::colunas(inst.bancoPrincipal(), "CadClientes"), esperadas);
            EXPECT_TRUE(c.EOF_());
            // No window closes in this branch, so the test has to release the cursor itself.
            frmCadClientes::dtaCadCli().libera();
        }
        EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "MovCaixa").contains("CodCli"));
        EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "MovProd").contains("CodCli"));
        // The index dropped above has to come back together with its column.
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT count(*) FROM sqlite_master WHERE name = 'MovCaixa_CodCli'"),
                  QStringList{"1"});
    }
    // The searches keep their indexes.
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(),
                                 "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CadClientes' ORDER BY name"),
              (QStringList{"CadClientes_Codigo", "CadClientes_Nome"}));
}

// The code the first Incluir shows and stores, from what is in the tables.
struct CasoCodigo {
    const char* nome;
    QStringList clientes;    // codes in CadClientes
    // 00000 marks a sale without a client, so it must not raise the next code.
    QStringList compras;     // CodCli of MovCaixa rows
    const char* esperado;
};

// The next code is one above the highest found in either table. With client 00002 and purchases
// under 00007 and 00000 the highest is 7, so the new client gets 00008. Gaps are not filled: 00001
// and 00004 give 00005.
TEST_F(Clientes, CodigoNovoAcimaDeTodoCodigoUsado)
{
    const CasoCodigo casos[] = {
        {"tabela vazia", {}, {}, "00001"},
        {"o maior mais um, qualquer a ordem", {"00009", "00002"}, {}, "00010"},
        {"um código apagado do meio não volta", {"00001", "00004"}, {}, "00005"},
        // A deleted client's purchases keep its code: a new client never inherits them.
        {"compras de um cliente apagado", {"00002"}, {"00007", "00000"}, "00008"},
        {"sem cliente nas vendas", {"00003"}, {"00000"}, "00004"},
    };
    for (const CasoCodigo& k : casos) {
        // Both tables are emptied, since rows left from one case would raise the next one's code.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM CadClientes");
        inst.sql(inst.bancoPrincipal(), "DELETE FROM MovCaixa");
        // The names come out as C00009 and the like, so the search for NOVO below finds only the
        // client added through the window.
        for (const QString& c : k.clientes) insere(c, "C" + c);
        int n = 1;
        for (const QString& c : k.compras) compra(n++, c);
        catalogo::FrmCadClientes w;
        w.show();
        clica(&w, "Incluir");
        EXPECT_EQ(caixa(&w, "Codigo")->text(), k.esperado) << k.nome;
        digita(&w, "nome", "novo");
        {
            teste::Mensagens msgs;   // the code shown is the code stored: no word about it
            clica(&w, "Salvar");
        }
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo FROM CadClientes WHERE Nome = 'NOVO'"),
                  QStringList{k.esperado})
            << k.nome;
    }
}

TEST_F(Clientes, ApagarOMaiorSemComprasDeixaOCodigoVoltar)
{
    insere("00001", "ALFA");
    insere("00002", "BETA");
    catalogo::FrmCadClientes w;
    w.show();
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão -> BETA"), msg::Yes);
        // The list is in name order, so row 1 is BETA, the client with the highest code. Excluir
        // acts on the highlighted row.
        lista(&w)->setCurrentIndex(lista(&w)->model()->index(1, 1));
        clica(&w, "Excluir");
    }
    clica(&w, "Incluir");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00002");
    // With a purchase the code stays taken.
    clica(&w, "Cancelar");
    // The code is worked out afresh at each Incluir. With BETA gone the highest was 1, which gave
    // 00002; this purchase raises it to 2, and the same window now offers 00003.
    compra(1, "00002");
    clica(&w, "Incluir");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00003");
}

// The code shown at Incluir is not reserved. When another station stores 00003 first, Salvar keeps
// both clients, gives this one 00004 and tells the user about the change.
TEST_F(Clientes, OutraEstacaoTomaOCodigoEntreIncluirESalvar)
{
    insere("00001", "ALFA");
    insere("00002", "BETA");
    catalogo::FrmCadClientes w;
    w.show();
    clica(&w, "Incluir");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00003");
    digita(&w, "nome", "carlos");
    QProcess outra;
    ASSERT_TRUE(teste::iniciaOutraEstacao(outra, {"cliente", inst.raiz(), "00003"}));
    // The other process must have finished, and succeeded, before Salvar is clicked; otherwise
    // 00003 might still be free.
    ASSERT_TRUE(outra.waitForFinished(30000));
    ASSERT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("O código 00003 foi tomado em outra estação enquanto o cadastro era feito.\n"
                                      "O cliente foi gravado com o código 00004."));
        clica(&w, "Salvar");
    }
    EXPECT_FALSE(editando(&w));
    EXPECT_EQ(linhas(), (QStringList{"00001 | ALFA | ", "00002 | BETA | ", "00003 | OUTRA ESTACAO | ", "00004 | CARLOS | "}));
    // The register shows the code stored.
    clica(&w, "Alterar");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00004");
    EXPECT_EQ(caixa(&w, "nome")->text(), "CARLOS");
}

TEST_F(Clientes, BaseTravadaPorOutraEstacaoAvisaEOClienteFicaParaSalvarDepois)
{
    catalogo::FrmCadClientes w;
    w.show();
    clica(&w, "Incluir");
    digita(&w, "nome", "paciente");
    // A short wait for the lock lets the refused save give up soon. The longer value is put back
    // before the second save.
    banco::defineEsperaBloqueio(300);
    QProcess dono;
    // Returns once the other process is ready, so the base is already held when Salvar is clicked.
    ASSERT_TRUE(teste::outraEstacaoPronta(dono, {"segura", inst.raiz(), "60000"}));
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Não foi possível gravar o cliente, Verifique!!!"), msg::OK, true);
        clica(&w, "Salvar");
    }
    dono.kill();
    // The lock goes when the process ends, and kill only asks for that. Without this wait the
    // second save could still meet a held base.
    dono.waitForFinished();
    banco::defineEsperaBloqueio(5000);
    EXPECT_TRUE(editando(&w));
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00001");
    EXPECT_TRUE(linhas().isEmpty());
    // The window was not touched after the failure, so this stores the same typed client under the
    // same code.
    clica(&w, "Salvar");
    EXPECT_FALSE(editando(&w));
    EXPECT_EQ(linhas(), QStringList{"00001 | PACIENTE | "});
}

// The code is worked out again at Salvar and may also go down. With 00002 deleted and no purchase
// under it, the highest is 1, so the client shown as 00003 is stored as 00002, and the user is
// told.
TEST_F(Clientes, OutraEstacaoApagaOMaiorEntreIncluirESalvar)
{
    insere("00001", "ALFA");
    insere("00002", "BETA");
    catalogo::FrmCadClientes w;
    w.show();
    clica(&w, "Incluir");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00003");
    digita(&w, "nome", "carlos");
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadClientes WHERE Codigo = '00002'");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("O cliente foi gravado com o código 00002."));
        clica(&w, "Salvar");
    }
    EXPECT_EQ(linhas(), (QStringList{"00001 | ALFA | ", "00002 | CARLOS | "}));
}

TEST_F(Clientes, IncluirGuardaTudoComNomeEmMaiusculasEDepoisListaPorCodigo)
{
    // Code order and name order are opposite here, so the grid shows which one is in force: ANA
    // comes first by name, ZECA by code. The list opens by name and changes to code order after
    // the store.
    insere("00005", "ZECA");
    insere("00006", "ANA");
    catalogo::FrmCadClientes w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(teste::linhasDaGrade(lista(&w)), (QStringList{"00006 | ANA | ", "00005 | ZECA | "}));
    clica(&w, "Incluir");
    EXPECT_TRUE(editando(&w));
    EXPECT_TRUE(caixa(&w, "nome")->hasFocus());
    EXPECT_FALSE(apoio::fotoVisivel(&w));
    digita(&w, "nome", "joão da silva");
    digita(&w, "nascimento", "1/2/70");
    digita(&w, "cidade", "Curitiba");
    digita(&w, "email", "Joao@Exemplo.com");
    auto* obs = teste::filho<QPlainTextEdit>(&w, "observacao");
    obs->setFocus();
    QTest::keyClicks(obs, "linha 1");
    enter(obs);   // a new line, not the next box
    QTest::keyClicks(obs, "linha 2");
    EXPECT_TRUE(obs->hasFocus());
    // Incluir and Excluir do nothing while a row is open.
    clica(&w, "Incluir");
    // Still in lower case, so the capitals are put in at Salvar and not while typing. It also
    // shows that the second Incluir did not clear the open row.
    EXPECT_EQ(caixa(&w, "nome")->text(), QString::fromUtf8("joão da silva"));
    clica(&w, "Excluir");
    clica(&w, "Salvar");
    EXPECT_FALSE(editando(&w));
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "Sair")->hasFocus());
    // The new row has the highest code, so it is the last one. Only the name was put in capitals;
    // the city and the e-mail stay as typed, and the notes keep their line break.
    EXPECT_EQ(linhas("Codigo, Nome, Nascimento, CIDADE, Email, Observacao").last(),
              QString::fromUtf8("00007 | JOÃO DA SILVA | 1/2/70 | Curitiba | Joao@Exemplo.com | linha 1\nlinha 2"));
    EXPECT_EQ(teste::linhasDaGrade(lista(&w)),
              (QStringList{"00005 | ZECA | ", "00006 | ANA | ", QString::fromUtf8("00007 | JOÃO DA SILVA | ")}));
    // Code order stays after a cancel too.
    clica(&w, "Incluir");
    clica(&w, "Cancelar");
    EXPECT_EQ(teste::linhasDaGrade(lista(&w)).first(), "00005 | ZECA | ");
}

TEST_F(Clientes, AlterarMudaSoOQueFoiDigitado)
{
    insere("00001", "ALFA", "1111");
    // The UPDATE has no WHERE, so it must run before BETA is inserted. BETA then keeps an empty
    // city and notes, and the last check can show that saving ALFA did not spill onto it.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadClientes SET Observacao = 'antiga', CIDADE = 'Lapa'");
    insere("00002", "BETA", "2222");
    catalogo::FrmCadClientes w;
    w.show();
    clica(&w, "Alterar");
    EXPECT_TRUE(editando(&w));
    EXPECT_EQ(caixa(&w, "nome")->text(), "ALFA");
    EXPECT_EQ(caixa(&w, "cidade")->text(), "Lapa");
    EXPECT_EQ(teste::filho<QPlainTextEdit>(&w, "observacao")->toPlainText(), "antiga");
    EXPECT_FALSE(lista(&w)->isEnabled()) << "the list cannot move the open row";
    digita(&w, "telefone", "9999");
    clica(&w, "Salvar");
    EXPECT_EQ(linhas("Codigo, Nome, Telefone, CIDADE, Observacao"),
              (QStringList{"00001 | ALFA | 9999 | Lapa | antiga", "00002 | BETA | 2222 |  | "}));
}

// With no client there is no row to act on: the edit frame stays shut and no delete question
// appears.
TEST_F(Clientes, TabelaVaziaAlterarEExcluirNadaFazem)
{
    catalogo::FrmCadClientes w;
    w.show();
    teste::Mensagens msgs;   // no question: there is no client
    clica(&w, "Alterar");
    EXPECT_FALSE(editando(&w));
    clica(&w, "Excluir");
    EXPECT_TRUE(msgs.mostradas().empty());
    EXPECT_TRUE(linhas().isEmpty());
}

struct CasoNome {
    const char* resposta;
    bool cancela;          // the input box answered with Cancel
    QStringList vistos;    // the picker's rows
};

// Text that is not a code opens the picker, filtered by that text whatever its case. The picker's
// rows come in name order, so 00007 stands before 00003.
TEST_F(Clientes, LocalizarPorNomeAbreOSeletor)
{
    insere("00001", "ANA'S");
    insere("00007", "ANAPOLIS");
    insere("00003", "BRUNO");
    // A null QString is stored as NULL, which SQLite sorts before any text. This client is
    // therefore the current one on opening, yet it is absent from every list the picker is
    // expected to show.
    insere("00004", QString());
    catalogo::FrmCadClientes w;
    w.show();
    // The quote in the second case has to be searched for as plain text. The last case types a
    // word and then cancels: the word is dropped, and the picker opens with the same rows as for
    // an empty answer.
    const CasoNome casos[] = {
        {"ana", false, {"00001 | ANA'S | ", "00007 | ANAPOLIS | "}},
        {"ana'", false, {"00001 | ANA'S | "}},
        {"", false, {"00001 | ANA'S | ", "00007 | ANAPOLIS | ", "00003 | BRUNO | "}},
        {"qualquer", true, {"00001 | ANA'S | ", "00007 | ANAPOLIS | ", "00003 | BRUNO | "}},
    };
    for (const CasoNome& k : casos) {
        QStringList vistos;
        teste::Mensagens msgs;
        msgs.esperaEntrada("Digite o Codigo ou Nome Cliente.:", k.resposta, !k.cancela);
        teste::Modais modais;
        modais.quando("frmConsultaCli", teste::eFecha([&](QWidget* p) {
            vistos = teste::linhasDaGrade(teste::filho<QTableView>(p, "GridClientes"));
            QTest::keyClick(p, Qt::Key_Escape);
        }));
        clica(&w, "Localizar");
        EXPECT_EQ(vistos, k.vistos) << k.resposta;
        // Esc changes nothing: still the first client by name, the one without a name.
        EXPECT_EQ(frmCadClientes::dtaCadCli().cursor().campo("Codigo").toString(), "00004") << k.resposta;
    }
    EXPECT_EQ(g::ClienteVenda, 0);
    // A pick makes that client current and attaches it to the sale.
    {
        teste::Mensagens msgs;
        msgs.esperaEntrada("Digite o Codigo ou Nome Cliente.:", "ANA");
        teste::Modais modais;
        modais.quando("frmConsultaCli", teste::eFecha([&](QWidget* p) {
            auto* g = teste::filho<QTableView>(p, "GridClientes");
            // The picker lists ANA'S and then ANAPOLIS, so one step down reaches the second row
            // and Return takes it.
            QTest::keyClick(g, Qt::Key_Down);
            QTest::keyClick(g, Qt::Key_Return);
        }));
        clica(&w, "Localizar");
    }
    // The sale holds the code as a number: 00007 becomes 7.
    EXPECT_EQ(g::ClienteVenda, 7);
    EXPECT_EQ(atual(&w), "ANAPOLIS");
    clica(&w, "Alterar");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00007");
    // Two clicks are needed: Alterar left the edit frame open, so the first Sair closes only the
    // frame and the second leaves the register.
    clica(&w, "Sair");
    clica(&w, "Sair");
    EXPECT_EQ(g::ClienteVenda, 0) << "leaving the register detaches the client";
}

// Sair has two steps. With a row open it drops the changes and goes back to the list, and the sale
// keeps its client; from the list it closes the window and detaches the client.
TEST_F(Clientes, SairEditandoSoFechaOQuadro)
{
    insere("00001", "ALFA");
    g::ClienteVenda = 1;
    catalogo::FrmCadClientes w;
    w.show();
    clica(&w, "Alterar");
    digita(&w, "nome", "outro");
    clica(&w, "Sair");
    EXPECT_FALSE(editando(&w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(g::ClienteVenda, 1);
    clica(&w, "Incluir");
    digita(&w, "nome", "novo");
    clica(&w, "Cancelar");
    // This one check covers both abandoned edits: the name changed before Sair and the new client
    // dropped by Cancelar.
    EXPECT_EQ(linhas(), QStringList{"00001 | ALFA | "});
    clica(&w, "Sair");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(g::ClienteVenda, 0);
}

TEST_F(Clientes, ArrastaPeloCorpoDaJanela)
{
    catalogo::FrmCadClientes w;
    w.move(100, 100);
    w.show();
    // The window must be on screen before its position is read, or the starting point could still
    // shift.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint antes = w.pos();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(4, 4));
    // The event is built by hand to say that the left button is held during the move: no button
    // changes state, so the first argument is NoButton and the held buttons follow. From (4, 4) to
    // (34, 24) the pointer travels 30 across and 20 down, and the window must follow by the same
    // amount.
    QMouseEvent mover(QEvent::MouseMove, QPointF(34, 24), w.mapToGlobal(QPointF(34, 24)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &mover);
    EXPECT_EQ(w.pos(), antes + QPoint(30, 20));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(34, 24));
}

TEST_F(Clientes, EnterNaListaNaoAbreNadaEnquantoNaoHaDividas)
{
    insere("00001", "ALFA");
    catalogo::FrmCadClientes w;
    w.show();
    teste::Modais modais;
    teste::Mensagens msgs;
    // Both watchers are in place before Enter is pressed, so a window or a message that it raised
    // would be noticed.
    lista(&w)->setFocus();
    enter(lista(&w));
    EXPECT_TRUE(modais.abertas().isEmpty());
    EXPECT_TRUE(w.isVisible());
}

// Fiado opens the receivables report of every client, from the list only.
TEST_F(Clientes, FiadoAbreOsRecebiveisQuandoRegistrados)
{
    insere("00001", "ALFA");
    // Must come before the window is built: the button is expected to be enabled as soon as the
    // register opens.
    relatorios::registra();
    {
        catalogo::FrmCadClientes w;
        w.show();
        auto* fiado = teste::filho<QPushButton>(&w, "RelatFiados");
        EXPECT_TRUE(fiado->isEnabled());
        teste::Modais modais;
        modais.quando("frmRelatReceber", teste::eFecha([](QWidget* d) { clica(d, "Cancel"); }));
        clica(&w, "RelatFiados");
        EXPECT_EQ(modais.abertas(), QStringList{"frmRelatReceber"});
        EXPECT_TRUE(w.isVisible());
        clica(&w, "Incluir");
        // The button follows the edit frame: disabled while a client is open, enabled again once
        // Cancelar returns to the list.
        EXPECT_FALSE(fiado->isEnabled()) << "not while a client is being edited";
        clica(&w, "Cancelar");
        EXPECT_TRUE(fiado->isEnabled());
    }
    // The report windows were registered in the shell, which outlives this test, so their openers
    // are cleared one by one. The register is already gone by then, as its block has ended.
    for (const char* n : {"frmRelatApagar", "frmRelatReceber", "frmRelartValidade", "frmCenterRel"})
        shell::registraAbridor(n, nullptr);
}

TEST_F(Clientes, UltimoCodigoPossivelRecusaONovoCliente)
{
    // One purchase under 99998 is enough to bring the next code to 99999 without filling the
    // table, since purchases count as well as clients.
    compra(1, "99998");
    catalogo::FrmCadClientes w;
    w.show();
    clica(&w, "Incluir");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "99999");
    digita(&w, "nome", "sobra");
    // Another workstation takes the last code meanwhile: nothing is left for this one.
    QProcess outra;
    ASSERT_TRUE(teste::iniciaOutraEstacao(outra, {"cliente", inst.raiz(), "99999"}));
    ASSERT_TRUE(outra.waitForFinished(30000));
    ASSERT_EQ(outra.exitCode(), 0);
    {
        teste::Mensagens msgs;
        // One above 99999 would be 100000, which does not fit the five digits of a code, so the
        // save is refused instead of being given another number. The frame stays open with the
        // name typed.
        msgs.espera(QString::fromUtf8("Não foi possível gravar o cliente, Verifique!!!\n"
                                      "O cadastro já tem o último código possível (99999)."));
        clica(&w, "Salvar");
    }
    EXPECT_TRUE(editando(&w));
    EXPECT_EQ(caixa(&w, "nome")->text(), "SOBRA");
    EXPECT_EQ(linhas(), QStringList{"99999 | OUTRA ESTACAO | "});
    // Nor does a new add begin.
    clica(&w, "Cancelar");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("O cadastro já tem o último código possível (99999)."));
        clica(&w, "Incluir");
        // Incluir finds out before opening the frame that no code is left, so it only warns, and
        // there is nothing to cancel afterwards.
        EXPECT_EQ(msgs.mostradas().at(0).icone(), msg::Exclamation);
    }
    EXPECT_FALSE(editando(&w));
}

} // namespace
