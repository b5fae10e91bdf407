// How the sales screen is reached and what it carries: the main window's "&Vendas", a table's
// bill, the client of a delivery sale, the comment, and the worked example of the closing.
#include "apoio_vendas.h"
#include "support/VendaEmDinheiro.h"
#include "catalogue/Catalogo.h"
#include "shop/Fechamento.h"
#include "shell/Janelas.h"

#include <QTableView>

namespace {

using apoio::Vendas;

// Puts a one-item sale in the database before the screen opens, so the total of R$ 5,99 shows that
// the screen took up the sale it found.
TEST_F(Vendas, MenuVendasAbreATelaSobreAVendaAvulsa)
{
    vendas::registra();
    ASSERT_NE(shell::abreVendas, nullptr);
    teste::vendaAberta(inst, {{"000042", "ARROZ TIPO 1", 1, 5.99}});
    teste::Modais modais;
    modais.quando("frmVendas", [](QWidget* w) {
        EXPECT_EQ(teste::filho<QLabel>(w, "nomeVendedor")->text(), apoio::Operador);
        EXPECT_EQ(teste::filho<QLabel>(w, "Total")->text(), "R$ 5,99");
        EXPECT_EQ(teste::filho<QListWidget>(w, "Listagem")->count(), 11);
        // Leaving with the sale open asks first; No keeps it and the screen open.
        teste::Mensagens m;
        m.espera("Confirma Abondonar essa venda? ", msg::No);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        // One question is expected for two Escapes: the first, answered Yes, gives up the sale,
        // and the second leaves the screen without asking.
        m.espera("Confirma Abondonar essa venda? ", msg::Yes);
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(shell::mnuvendas_Click());
    EXPECT_EQ(modais.abertas(), (QStringList{"frmVendas"}));
    EXPECT_TRUE(venda().isEmpty());
    // The hook is shared by the whole program and registra filled it, so it is emptied again
    // before the next test.
    shell::abreVendas = nullptr;
}

// Table 7 keeps its bill in the database table "007". One line of 2 at 5.99 gives the 11.98 that
// the screen must show before the bill is paid and emptied.
TEST_F(Vendas, ComandaDaMesaPeloMapaTemOCabecalhoDaMesa)
{
    parametro("LOCALCUPOM", "Padrao");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO \"007\" (Codigo, Produto, qde, pv, Valor, desconto, ICMS) "
                                    "VALUES ('000042', 'ARROZ TIPO 1', 2, 5.99, 11.98, 0, 'FF')");
    teste::Modais modais;
    modais.quando("frmVendas", [](QWidget* w) {
        w->activateWindow();
        // Keyboard focus needs an active window, so the keys that follow wait for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        teste::Mensagens m;
        EXPECT_EQ(teste::filho<QLabel>(w, "Total")->text(), "R$ 11,98");
        apoio::fechaEmDinheiro(w);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    vendas::abreMesa(7);
    EXPECT_TRUE(venda("007").isEmpty());
    // Guards the index below: reading the ninth line needs at least nine.
    ASSERT_GE(impressa.linhas().size(), 9);
    EXPECT_EQ(impressa.linhas()[8], QString(14, ' ') + "COMANDA DA MESA 007");
    EXPECT_EQ(frmVendas::dtaCaixa().cursor().Caption, "Comanda da Mesa 007");
}

// Runs the delivery key three times: with nothing sold, with a telephone that is found, and with
// one that is not. The client number must be set only in the second case and be dropped again by
// Escape.
TEST_F(Vendas, EntregaPeloTelefoneEClienteNaoEscolhido)
{
    teste::insere(inst, teste::Cliente{"00042", "MARIA DO CARMO", "", "", "02345678"});
    teste::insere(inst, teste::Cliente{"00043", "MARCOS", "", "", "9999-1111"});
    abre();
    // F8 with an empty list does nothing.
    {
        teste::Mensagens m;
        tecla(Qt::Key_F8);
    }
    entra("000042");
    teste::Modais modais;
    QStringList vistos;
    // No row has this index, so the check for row 0 fails if the picker never opens.
    int atual = -1;
    modais.quando("frmConsultaCli", [&vistos, &atual](QWidget* w) {
        auto* grade = teste::filho<QTableView>(w, "GridClientes");
        vistos = teste::linhasDaGrade(grade);
        atual = grade->currentIndex().row();
        // Return takes the row the picker already stands on; nothing moves the selection first, so
        // the client chosen is the one the telephone found.
        QTest::keyClick(grade, Qt::Key_Return);
    });
    {
        // Seven digits find the telephone stored with a zero in front; the picker shows every
        // client, standing on that one.
        teste::Mensagens m;
        m.esperaEntrada("Digite o Telefone ou Nome Cliente.:", "2345678");
        tecla(Qt::Key_F8);
    }
    EXPECT_EQ(vistos, (QStringList{"00042 | MARIA DO CARMO | 02345678", "00043 | MARCOS | 9999-1111"}));
    EXPECT_EQ(atual, 0);
    // The code "00042" is held as the number 42, and 0 stands for no client.
    EXPECT_EQ(g::ClienteVenda, 42);
    EXPECT_TRUE(c<QGroupBox>("frameTipPag")->isVisible());
    tecla(Qt::Key_Escape);
    EXPECT_EQ(g::ClienteVenda, 0);
    // No such telephone: said, then the picker on every client; Esc there offers the register.
    modais.quando("frmConsultaCli", [&vistos](QWidget* w) {
        // This handler takes the place of the one above and leaves by "sair", so no client is
        // chosen although both are listed.
        vistos = teste::linhasDaGrade(teste::filho<QTableView>(w, "GridClientes"));
        teste::clica(w, "sair");
    });
    teste::Mensagens m;
    m.esperaEntrada("Digite o Telefone ou Nome Cliente.:", "55555555");
    m.espera(QString::fromUtf8("Cliente não Localizado"));
    m.espera("Deseja Acessar Cadastro de Clientes Para Realizar um Novo Cadastro ", msg::No);
    tecla(Qt::Key_F8);
    EXPECT_EQ(vistos.size(), 2);
    EXPECT_EQ(g::ClienteVenda, 0);
    // Without a client the delivery does not go on to the payment frame.
    EXPECT_FALSE(c<QGroupBox>("frameTipPag")->isVisible());
}

// Two clients of one name: the telephone attaches the one it belongs to, never the other. The
// answer is read as a number first ("2345678,0" is the telephone 02345678).
TEST_F(Vendas, EntregaPeloTelefoneComDoisClientesDoMesmoNomeLevaODoTelefone)
{
    // The other MARIA is stored first, so a search that went back from the telephone to the name
    // would land on 00041 and fail here.
    teste::insere(inst, teste::Cliente{"00041", "MARIA", "", "", "11111111"});
    teste::insere(inst, teste::Cliente{"00007", "ANA", "", "", "33333333"});
    teste::insere(inst, teste::Cliente{"00042", "MARIA", "", "", "02345678"});
    abre();
    entra("000042");
    teste::Modais modais;
    QStringList vistos;
    QString naLinha;
    modais.quando("frmConsultaCli", [&](QWidget* w) {
        auto* grade = teste::filho<QTableView>(w, "GridClientes");
        vistos = teste::linhasDaGrade(grade);
        // The row is compared by its text, so the test does not depend on the picker's order. With
        // no current row the index is -1 and value() gives an empty string.
        naLinha = vistos.value(grade->currentIndex().row());
        QTest::keyClick(grade, Qt::Key_Return);
    });
    // Four ways to write one number. "2345678,0" is read as 2345678 and then matched with the zero
    // in front, 02345678; the blanks around the last one do not count.
    for (const char* resposta : {"2345678", "02345678", "2345678,0", " 2345678 "}) {
        SCOPED_TRACE(resposta);
        responde(Qt::Key_F8, "Digite o Telefone ou Nome Cliente.:", resposta);
        EXPECT_EQ(vistos.size(), 3);
        EXPECT_EQ(naLinha, "00042 | MARIA | 02345678");
        EXPECT_EQ(g::ClienteVenda, 42);
        // An assert, because the Escape below is meant for the payment frame; it lets go of the
        // client and makes the screen ready for the next answer.
        ASSERT_TRUE(c<QGroupBox>("frameTipPag")->isVisible());
        tecla(Qt::Key_Escape);
    }
    // By name, both of them.
    responde(Qt::Key_F8, "Digite o Telefone ou Nome Cliente.:", "MARIA");
    // A name narrows the list to the two MARIA and leaves ANA out, while a telephone lists all
    // three.
    EXPECT_EQ(vistos.size(), 2);
}

// Closes two sales in a row on one screen and gives a comment only to the first, so a comment
// carried over would be printed twice.
TEST_F(Vendas, ComentarioSaiNoCupomEDepoisSome)
{
    parametro("LOCALCUPOM", "LPT1");
    abre();
    entra("000042");
    {
        teste::Mensagens m;
        m.esperaEntrada("Entre com um comentário para ser impresso no final", "SEM CEBOLA");
        tecla(Qt::Key_F6);
    }
    pagaDinheiro();
    EXPECT_TRUE(impressa.linhas().contains("SEM CEBOLA"));
    QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    entra("000042");
    pagaDinheiro();
    // The printed lines of both receipts are still held here, so a count of 1 means the second
    // receipt came without the comment.
    EXPECT_EQ(impressa.linhas().count("SEM CEBOLA"), 1);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda FROM MovCaixa ORDER BY rowid"), (QStringList{"1", "2"}));
    EXPECT_TRUE(impressa.linhas().contains(" Cupom.:2 Data.: 10/03/2026 Hora.: 14:30:05"));
}

TEST_F(Vendas, ExemploDoFechamentoComCodigoCurto)
{
    // Codes 487 and 7896004700015, quantities 2,000 and 0,350, no client.
    produto("487", "FEIJAO CARIOCA", 8, 4, 10);
    // 2 x 8.00 is 16.00, and 0.35 x 4.50 is 1.575, entered as 1.58. Together they make the 17.58
    // paid below.
    teste::vendaAberta(inst, {{"487", "FEIJAO CARIOCA", 2, 8.0}, {"7896004700015", "REFRIGERANTE", 0.35, 4.5, 1.58}});
    const vendas::Venda v = teste::vendaEmDinheiro({QString::fromLatin1(banco::CaminhoLocal), "venda"}, Currency::fromDouble(17.58),
                                                   QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    const vendas::Registro r = vendas::registraVenda(v);
    ASSERT_TRUE(r) << r.erro.descricao.toStdString();
    EXPECT_EQ(r.numero, 1);
    // The movement carries the short code filled up to six digits, 000487, while the product
    // itself is still found under 487 below.
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Quantid, Tipo FROM MovProd ORDER BY rowid"),
              (QStringList{"000487 | 2 | Saida", "7896004700015 | 0.35 | Saida"}));
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT tipo, tipVenda, tipPagam, CodCli, Situacao, Documento FROM MovCaixa"),
              (QStringList{"Venda A Vista Dinheiro | A vista | Dinheiro | 00000 | <nulo> | <nulo>"}));
    // The stock of 10 less the 2 sold. The short code must reach its product for this to change.
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT QE FROM CadProdutos WHERE Codigo = '487'").toDouble(), 8);
    EXPECT_DOUBLE_EQ(teste::valor(inst.bancoPrincipal(), "SELECT QE FROM CadProdutos WHERE Codigo = '7896004700015'").toDouble(), 29.65);
    EXPECT_TRUE(venda().isEmpty());
    // An empty open sale records nothing.
    EXPECT_FALSE(vendas::registraVenda(v));
    // The refused second call left no row behind; the first one had already emptied the open sale.
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT count(*) FROM MovCaixa").toInt(), 1);
}

} // namespace

namespace {

using apoio::Vendas;
// One window adds 1 and the other 10, so the total tells which were opened: 11 is one of each.
int g_abertas = 0;

TEST_F(Vendas, F12ECtrlRAbremAsJanelasRegistradas)
{
    shell::registraAbridor("frmCadProd", [] { ++g_abertas; });
    shell::registraAbridor("frmReimprimir", [] { g_abertas += 10; });
    // The counter outlives the test, so it starts from zero on each run.
    g_abertas = 0;
    abre();
    tecla(Qt::Key_F12);
    EXPECT_EQ(g_abertas, 1);
    tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(g_abertas, 11);
    // An operator is refused the product register before it opens.
    g::TipoUsuario = "OPERADOR";
    {
        teste::Mensagens m;
        m.espera("Somente Para Senha de Administrador");
        tecla(Qt::Key_F12);
    }
    EXPECT_EQ(g_abertas, 11);
    shell::registraAbridor("frmCadProd", nullptr);
    shell::registraAbridor("frmReimprimir", nullptr);
    // With no reprint window installed its menu item is greyed, as the main window's are.
    tela.reset();
    // The screen is built anew after the openers are cleared, and the state of its menu item is
    // read from this new one.
    abre();
    auto* reimprimir = tela->findChild<QAction*>("mnuReimprimir");
    ASSERT_TRUE(reimprimir);
    EXPECT_FALSE(reimprimir->isEnabled());
    // The shortcut has to stay as dead as the greyed item, so the counter does not move.
    tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(g_abertas, 11);
}

// Opens windows on top of one another from the sales screen, with two trips through the product
// picker, and then checks that the search box and the list below are untouched.
TEST_F(Vendas, SeletorQueRespondeAOutraJanelaDeixaAPesquisaComoEstava)
{
    // F12, the product register, its stock entries: each picks a product through the picker
    // while the sales screen waits below with what the cashier had begun to type.
    catalogo::registra();
    abre();
    // Typed without Return, so the text is still an unfinished search when F12 is pressed.
    teste::digita(tela.get(), "txtPesquisa", "FEI");
    teste::Mensagens msgs;
    msgs.esperaEntrada("Digite o Codigo do Produto..:", "ARROZ");
    teste::Modais modais;
    auto escolhe = [](QWidget* picker) {
        auto* grade = teste::filho<QTableView>(picker, "DBGrid1");
        // Return is sent to the grid only once it has the focus, which may come a little after the
        // window shows.
        ASSERT_TRUE(teste::aguarda([grade] { return grade->hasFocus(); }));
        QTest::keyClick(grade, Qt::Key_Return);
    };
    modais.quando("frmConsultaDescr", teste::eFecha(escolhe));
    modais.quando("frmEntrada", teste::eFecha([](QWidget* w) {
        // This search opens the picker a second time, and the same handler answers it.
        teste::digita(w, "txtPesquisa", "arroz");
        QTest::keyClick(teste::filho<QLineEdit>(w, "txtPesquisa"), Qt::Key_Return);
        EXPECT_TRUE(teste::filho<QWidget>(w, "Frame2")->isVisible()) << "the picked product's entry panel";
        w->close();
    }));
    // Each click runs the next window inside it: "Localizar" asks for the text and opens the
    // picker, then "entradaemgrupo" opens the stock entries, which open the picker again.
    modais.quando("frmCadProd", teste::eFecha([](QWidget* w) {
        teste::clica(w, "Localizar");
        teste::clica(w, "entradaemgrupo");
        teste::clica(w, "sair");
    }));
    tecla(Qt::Key_F12);
    // The order proves the nesting: the register, its picker, the entries, their picker.
    EXPECT_EQ(modais.abertas(), (QStringList{"frmCadProd", "frmConsultaDescr", "frmEntrada", "frmConsultaDescr"}));
    EXPECT_EQ(pesquisa()->text(), QString("FEI"));
    // Neither of the two products picked above may slip into the sale.
    EXPECT_TRUE(linhasLista().isEmpty());
    // The openers are shared by the whole program, so those the catalogue put in are taken out
    // again; a later test would otherwise find these windows installed.
    shell::registraAbridor("frmCadProd", nullptr);
    shell::registraAbridor("frmEntrada", nullptr);
    shell::registraAbridor("frmMovProd", nullptr);
    shell::registraAbridor("frmCadClientes", nullptr);
    shell::registraAbridor("frmCadFornecedor", nullptr);
}

} // namespace
