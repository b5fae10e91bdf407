// The supplier register as its user meets it: opened from the main window, adding, editing,
// deleting, finding and browsing suppliers of CadFornecedor.
#include "apoio_cadastros.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "catalogue/Catalogo.h"
#include "catalogue/FrmCadFornecedor.h"
#include "data/Criptografia.h"
#include "data/Globais.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using teste::clica;
using teste::digita;

using apoio::atual;
using apoio::caixa;
using apoio::editando;
using apoio::lista;

// Fixture with an installation of its own for each test and helpers that reach CadFornecedor
// directly, past the window, so that what the window saved is checked in the table itself.
struct Fornecedores : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    void SetUp() override
    {
        // These globals outlive a test. Setting them here each time undoes the OPERADOR that the
        // menu test leaves behind.
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
    }
    // Writes a row behind the window's back, as another user of the database would. The name is
    // stored as given; upper-casing belongs to the window.
    void insere(const QString& cod, const QString& nome, const QString& tel = QString(), const QVariant& nasc = {})
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadFornecedor (Codigo, Nome, Telefone, Nascimento) VALUES (?, ?, ?, ?)",
                 {cod, nome, tel, nasc});
    }
    QStringList linhas(const QString& colunas = "Codigo, Nome, Telefone")
    {
        // The column list is split at comma plus space, so callers must separate names in exactly
        // that way.
        QStringList c = colunas.split(", ");
        // A column without a value reads as empty text instead of NULL, so a supplier without
        // telephone prints as "00001 | ALFA | ".
        for (QString& x : c) x = "IFNULL(" + x + ", '')";
        // Sorted by code, whatever the order of insertion. Codes are zero-padded to five digits,
        // so text order equals numeric order.
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT " + c.join(", ") + " FROM CadFornecedor ORDER BY Codigo");
    }
};

TEST_F(Fornecedores, AbreComTextosControlesEListaNaOrdemDaTabela)
{
    // The higher code goes in first on purpose: table order and code order then differ, and the
    // check of the list below can tell them apart.
    insere("00002", "BETA", "3333");
    insere("00001", "ALFA", "2222");
    catalogo::FrmCadFornecedor w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmCadFornecedor");
    EXPECT_EQ(w.windowTitle(), "Casdastro de Fornecedores");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(teste::filho<QGroupBox>(&w, "Controle")->title(), "Controle");
    const struct { const char* nome; const char* texto; } botoes[] = {
        {"Incluir", "&Incluir"}, {"Excluir", "&Excluir"}, {"Alterar", "&Alterar"}, {"Salvar", "&Salvar"},
        {"Cancelar", "&Cancelar"}, {"Localizar", "&Localizar"}, {"Sair", "&Sair"}};
    for (const auto& b : botoes) EXPECT_EQ(teste::filho<QPushButton>(&w, b.nome)->text(), b.texto);
    // Controls this window must not have; findChild returns null when no child carries the name.
    for (const char* n : {"foto", "CosulMovProd", "Divida", "RelatFiados", "cidade"})
        EXPECT_EQ(w.findChild<QWidget*>(n), nullptr) << n;
    const struct { const char* nome; int limite; } limites[] = {
        {"Codigo", 5}, {"nome", 50}, {"nascimento", 15}, {"rg", 20}, {"cpf", 20}, {"endereco", 50}, {"bairro", 30},
        {"estado", 30}, {"telefone", 15}, {"celular", 15}, {"email", 50}};
    for (const auto& l : limites) EXPECT_EQ(caixa(&w, l.nome)->maxLength(), l.limite) << l.nome;
    // The user cannot type a code; it is filled in by Incluir.
    EXPECT_TRUE(caixa(&w, "Codigo")->isReadOnly());
    EXPECT_FALSE(editando(&w));
    // The table's own order at opening.
    EXPECT_EQ(teste::linhasDaGrade(lista(&w)), (QStringList{"00002 | BETA | 3333", "00001 | ALFA | 2222"}));
    auto* m = lista(&w)->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Codigo");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Telefone");
}

// Opens the register through the main menu, once as administrator and once as operator. The
// windows are modal, so their handlers are set up before the menu item is chosen.
TEST_F(Fornecedores, MenuPrincipalAbreComAVerificacaoDeAcesso)
{
    // Makes the catalogue's windows known to the shell. It has to come before
    // atualizaDisponiveis(), after which the menu item is expected to be enabled.
    catalogo::registra();
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaDisponiveis();
    auto* item = m->findChild<QAction*>("mnuCadFor");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    {
        teste::Modais modais;
        modais.quando("frmCadFornecedor", teste::eFecha([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Casdastro de Fornecedores");
            // The handler must close the window, as escolheMenu() does not return while a modal
            // one is open.
            clica(w, "Sair");
        }));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuCadFor"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmCadFornecedor"});
    }
    // An operator must pass the supervisor first: cancelling it opens nothing.
    g::TipoUsuario = "OPERADOR";
    {
        teste::Modais modais;
        modais.quando("frmSenhaTemp", apoio::recusaSupervisor);
        // Should the register open after all, the handler fails the test but still closes the
        // window, so that the run goes on instead of hanging.
        modais.quando("frmCadFornecedor", [](QWidget* w) {
            ADD_FAILURE() << "opened without the supervisor";
            w->close();
        });
        teste::Mensagens msgs;
        msgs.tolerarInesperadas();
        ASSERT_TRUE(teste::escolheMenu(m, "mnuCadFor"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    }
    shell::MdiPrincipal::descarrega();
    // The shell's table of openers is shared by the whole process, so the entry is cleared for the
    // tests that follow.
    shell::registraAbridor("frmCadFornecedor", nullptr);
}

TEST_F(Fornecedores, TabelaAusenteECriadaNaAbertura)
{
    inst.sql(inst.bancoPrincipal(), "DROP TABLE CadFornecedor");
    // Confirms that the table is really gone, so the columns found later can come from nothing but
    // opening the window.
    EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "CadFornecedor").isEmpty());
    catalogo::FrmCadFornecedor w;
    w.show();
    // The order of the columns counts as well, with _Id at the end.
    EXPECT_EQ(teste::colunas(inst.bancoPrincipal(), "CadFornecedor"),
              (QStringList{"Codigo", "Nome", "Nascimento", "RG", "CPF", "Endereco", "Bairro", "CEP", "Estado", "Telefone",
                           "Celular", "Email", "Observacao", "_Id"}));
    clica(&w, "Incluir");
    // With no supplier in the table, numbering starts at 00001.
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00001");
    digita(&w, "nome", "primeiro");
    clica(&w, "Salvar");
    EXPECT_EQ(linhas(), QStringList{"00001 | PRIMEIRO | "});
}

TEST_F(Fornecedores, IncluirNumeraPeloMaiorCodigoESalvaNomeEmMaiusculas)
{
    // Codes of their own: clients do not count.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome) VALUES ('00040', 'CLIENTE')");
    catalogo::FrmCadFornecedor w;
    w.show();
    // Qt reports hasFocus() just for widgets of the active window, so the focus checks below
    // depend on this.
    QApplication::setActiveWindow(&w);
    clica(&w, "Incluir");
    EXPECT_TRUE(editando(&w));
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00001");
    EXPECT_TRUE(caixa(&w, "nome")->hasFocus());
    // The accent matters: upper-casing has to turn ã into Ã, beyond plain ASCII. The e-mail and
    // the note must keep their case.
    digita(&w, "nome", "joão da silva");
    digita(&w, "rg", "12.345");
    digita(&w, "email", "Joao@Exemplo.com");
    digita(&w, "observacao", "entrega às 3as");
    clica(&w, "Salvar");
    EXPECT_FALSE(editando(&w));
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "Sair")->hasFocus());
    EXPECT_EQ(linhas("Codigo, Nome, RG, Email, Observacao"),
              QStringList{QString::fromUtf8("00001 | JOÃO DA SILVA | 12.345 | Joao@Exemplo.com | entrega às 3as")});

    // Leaves 00001 and 00009 in the table, with 00003 added last and deleted again. The next code
    // is the highest plus one, 00010; counting rows would give 00003 and filling gaps 00002.
    insere("00009", "NOVE");
    insere("00003", "TRES");
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadFornecedor WHERE Codigo = '00003'");
    clica(&w, "Incluir");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00010");
    // Incluir and Excluir do nothing while a row is open.
    clica(&w, "Incluir");
    EXPECT_EQ(caixa(&w, "Codigo")->text(), "00010");
    digita(&w, "nome", "dez");
    // Pressed while the new row is open, Excluir must neither delete a supplier nor drop the
    // entry; the Salvar that follows still stores 00010.
    clica(&w, "Excluir");
    clica(&w, "Salvar");
    // From the first add on, the list runs in code order.
    EXPECT_EQ(teste::linhasDaGrade(lista(&w)),
              (QStringList{QString::fromUtf8("00001 | JOÃO DA SILVA | "), "00009 | NOVE | ", "00010 | DEZ | "}));
}

// Alterar works on the row selected in the list, and a birth date, whose box is hidden in this
// window, must survive the save.
TEST_F(Fornecedores, AlterarPelaListaGuardaONascimento)
{
    insere("00001", "ALFA", "1111", "01/02/1970");
    insere("00002", "BETA", "2222", "03/04/1980");
    catalogo::FrmCadFornecedor w;
    w.show();
    auto* g = lista(&w);
    // Row 1 is BETA, counting from zero. Choosing the second row shows that Alterar follows the
    // selection and does not simply open the first supplier.
    g->setCurrentIndex(g->model()->index(1, 1));   // browsing: the second supplier
    clica(&w, "Alterar");
    EXPECT_TRUE(editando(&w));
    EXPECT_EQ(caixa(&w, "nome")->text(), "BETA");
    EXPECT_FALSE(caixa(&w, "nascimento")->isVisible());
    EXPECT_FALSE(g->isEnabled()) << "the list cannot move the open row";
    digita(&w, "nome", "beta ltda");
    digita(&w, "telefone", "9999");
    clica(&w, "Salvar");
    // ALFA is compared too, to show that the save touched one row. BETA keeps 03/04/1980 though
    // the user could neither see nor edit it.
    EXPECT_EQ(linhas("Codigo, Nome, Telefone, Nascimento"),
              (QStringList{"00001 | ALFA | 1111 | 01/02/1970", "00002 | BETA LTDA | 9999 | 03/04/1980"}));
}

// Two ways out of editing, tried on a changed row and on a new one. Sair has two stages: the first
// click discards the entry, the second closes the window.
TEST_F(Fornecedores, CancelarESairDescartamSemFecharAJanela)
{
    insere("00001", "ALFA");
    catalogo::FrmCadFornecedor w;
    w.show();
    clica(&w, "Alterar");
    digita(&w, "nome", "outro");
    clica(&w, "Cancelar");
    EXPECT_FALSE(editando(&w));
    clica(&w, "Incluir");
    digita(&w, "nome", "novo");
    clica(&w, "Sair");
    EXPECT_FALSE(editando(&w));
    EXPECT_TRUE(w.isVisible()) << "Sair while editing only closes the frame";
    // Neither "outro" nor "novo" reached the table.
    EXPECT_EQ(linhas(), QStringList{"00001 | ALFA | "});
    clica(&w, "Sair");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Fornecedores, LocalizarPorNomeEscolheNoSeletor)
{
    insere("00001", "ANA'S");
    insere("00002", "ANAPOLIS");
    insere("00003", "BRUNO");
    // A client whose name also begins with ANA; it must not turn up in the picker, which here has
    // to list suppliers.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome) VALUES ('00002', 'ANA CLIENTE')");
    // An arbitrary mark. Picking a supplier must leave this global untouched, although the
    // picker's title speaks of clients.
    g::ClienteVenda = 5;
    catalogo::FrmCadFornecedor w;
    w.show();
    QStringList vistos;
    {
        teste::Mensagens msgs;
        // Typed in lower case, yet it has to find ANA'S and ANAPOLIS, and leave out BRUNO.
        msgs.esperaEntrada("Digite o Codigo ou Nome Cliente.:", "ana");
        teste::Modais modais;
        modais.quando("frmConsultaCli", teste::eFecha([&](QWidget* p) {
            EXPECT_EQ(p->windowTitle(), "..:: Consultade Clientes ::..");
            auto* g = teste::filho<QTableView>(p, "GridClientes");
            vistos = teste::linhasDaGrade(g);
            // Down moves from the first row to ANAPOLIS and Return picks it. Taking the second row
            // shows that the choice counts, not merely the first match.
            QTest::keyClick(g, Qt::Key_Down);
            QTest::keyClick(g, Qt::Key_Return);
        }));
        clica(&w, "Localizar");
    }
    EXPECT_EQ(vistos, (QStringList{"00001 | ANA'S | ", "00002 | ANAPOLIS | "}));
    EXPECT_EQ(g::ClienteVenda, 5);
    EXPECT_EQ(atual(&w), "ANAPOLIS");

    // A quote in the text is a value; Esc leaves the picker with nothing changed.
    {
        teste::Mensagens msgs;
        // Pasted into the SQL text, this quote would end the string early. Taken as a value it
        // narrows the search to ANA'S.
        msgs.esperaEntrada("Digite o Codigo ou Nome Cliente.:", "ana'");
        teste::Modais modais;
        modais.quando("frmConsultaCli", teste::eFecha([&](QWidget* p) {
            vistos = teste::linhasDaGrade(teste::filho<QTableView>(p, "GridClientes"));
            QTest::keyClick(p, Qt::Key_Escape);
        }));
        clica(&w, "Localizar");
    }
    EXPECT_EQ(vistos, QStringList{"00001 | ANA'S | "});
    EXPECT_EQ(atual(&w), "ANAPOLIS");
    // Alterar must open the supplier found earlier, which shows that the cancelled search did not
    // move the current row.
    clica(&w, "Alterar");
    EXPECT_EQ(caixa(&w, "nome")->text(), "ANAPOLIS");
}

} // namespace
