// The stock entry window as its user meets it: the list of pending lines, finding a product by
// code or through the picker, the entry panel and its price rule, storing, editing and deleting
// lines, leaving, and the main window's menu.
#include "apoio_entrada.h"
#include "catalogue/Catalogo.h"
#include "shop/CursorMovProd.h"
#include "shop/CursorProdutos.h"
#include "ui/ModeloCursor.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace apoio_entrada;
using teste::clica;
using teste::digita;

// The lines are stored with code 2 before code 1 and must show in that order, not sorted by code.
TEST_F(Entrada, AbreComTextosControlesEAsLinhasNaOrdemDaTabela)
{
    linha("2", "FEIJAO", 7.5, 9.9, 32, 2.5);
    linha("1", "ARROZ", 10, 13, 30, 1);
    catalogo::FrmEntrada w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmEntrada");
    EXPECT_EQ(w.windowTitle(), "Entrada em estoque");
    // The window type is a value within a group of bits, so it is masked out and compared whole.
    // Testing the Tool bits one by one would also match other types.
    EXPECT_TRUE((w.windowFlags() & Qt::WindowType_Mask) == Qt::Tool) << "a tool window: no taskbar entry";
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(painelAberto(&w));
    EXPECT_EQ(teste::filho<QLabel>(&w, "Label2")->text(),
              QString::fromUtf8("|-F3-Alterar dados    |-F7-Concluir Entradas    |-Delete - Apagar item    |-Esc-Sair"));
    EXPECT_EQ(teste::filho<QPushButton>(&w, "sair")->text(), "sair");
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Confirmar")->text(), "&Confirmar");
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Cancelar")->text(), "&Sair");
    EXPECT_EQ(teste::filho<QGroupBox>(&w, "Frame3")->title(), QString::fromUtf8("Butões de Controle."));
    EXPECT_EQ(caixa(&w, "Validade")->maxLength(), 13);
    auto* menu = w.findChild<QMenu*>(QString::fromUtf8("mnuFunções"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QString::fromUtf8("&Funções"));
    const struct { const char* nome; const char* texto; Qt::Key tecla; } itens[] = {
        {"mnuAlterar", "&Alterar Dados", Qt::Key_F3}, {"mnuEntradas", "&Concluir Entradas", Qt::Key_F7}};
    for (const auto& i : itens) {
        auto* a = w.findChild<QAction*>(i.nome);
        ASSERT_NE(a, nullptr) << i.nome;
        EXPECT_EQ(a->text(), i.texto);
        EXPECT_EQ(a->shortcut(), QKeySequence(i.tecla));
    }
    auto* m = grade(&w)->model();
    // The titles are gathered into one list, so a missing, extra or swapped column shows up in a
    // single comparison.
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), "Custo", "Venda", "Qde"}));
    // Prices take two decimals while a quantity shows just the digits it needs: 2,5 and 1. The
    // margins, 32 and 30, are stored with the lines but have no column.
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)), (QStringList{"2 | FEIJAO | 7,50 | 9,90 | 2,5", "1 | ARROZ | 10,00 | 13,00 | 1"}));
}

TEST_F(Entrada, CodigoMostraOProdutoNoPainelEmModoDeInclusao)
{
    // The numbers are cost, margin, price and stock: a cost of 10 with a margin of 30 per cent
    // gives 13.
    produto("1", "ARROZ", 10, 30, 13, 5, QDate(2027, 3, 4));
    produto("2", "SAL", 1.5, 12.5, 2.25, 5, QVariant());
    catalogo::FrmEntrada w;
    w.show();
    // A widget has the keyboard focus only inside the active window, so the hasFocus checks below
    // depend on this call.
    QApplication::setActiveWindow(&w);
    // The blanks around the code must not count: this finds product 1.
    pesquisa(&w, " 1 ");
    ASSERT_TRUE(painelAberto(&w));
    EXPECT_EQ(modo(&w), catalogo::ModoInclusao);
    EXPECT_EQ(teste::filho<QLabel>(&w, "produto")->text(), "ARROZ");
    // The quantity starts at 1, a fresh entry, and not at the 5 the product has in stock.
    const std::pair<const char*, const char*> esperado[] = {
        {"custo", "10,00"}, {"margem", "30,00"}, {"venda", "13,00"}, {"qde", "1"}, {"Validade", "04/03/2027"}};
    for (const auto& [nome, texto] : esperado) EXPECT_EQ(caixa(&w, nome)->text(), texto) << nome;
    EXPECT_TRUE(caixa(&w, "custo")->hasFocus());
    // Entering a box selects its whole text.
    for (const char* nome : {"custo", "margem", "venda", "qde", "Validade", "txtPesquisa"}) {
        caixa(&w, nome)->setFocus();
        // Lets pending events run, so that a selection made just after the focus change is in
        // place before it is read.
        QApplication::processEvents();
        EXPECT_EQ(caixa(&w, nome)->selectedText(), caixa(&w, nome)->text()) << nome;
    }
    caixa(&w, "custo")->setFocus();
    // A product without an expiry keeps the date shown last.
    tecla(caixa(&w, "custo"), Qt::Key_Escape);
    EXPECT_FALSE(painelAberto(&w));
    pesquisa(&w, "2");
    EXPECT_EQ(teste::filho<QLabel>(&w, "produto")->text(), "SAL");
    EXPECT_EQ(caixa(&w, "margem")->text(), "12,50");
    EXPECT_EQ(caixa(&w, "venda")->text(), "2,25");
    // This is the date of ARROZ, shown before; SAL was stored with no expiry.
    EXPECT_EQ(caixa(&w, "Validade")->text(), "04/03/2027");
}

TEST_F(Entrada, CodigoInexistenteAvisaESelecionaAPesquisa)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Numbers that are no product's code.
    for (const char* texto : {"77", "1,5"}) {
        // A new recorder for each text, so that the count of one message below belongs to this
        // search alone.
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Produto não Localizado!!!, Verifique"));
        pesquisa(&w, texto);
        EXPECT_FALSE(painelAberto(&w)) << texto;
        EXPECT_TRUE(caixa(&w, "txtPesquisa")->hasFocus());
        // The refused text stays in the box fully selected, so the next typing replaces it.
        EXPECT_EQ(caixa(&w, "txtPesquisa")->selectedText(), texto);
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].estilo, msg::OKOnly);
    }
    // A product another workstation registered after the catalogue was read is found.
    (void)frmCadProd::dtaCadProdutos().cursor();
    // The code 77 refused above is stored only after the shared product cursor has been opened. A
    // search limited to the rows that cursor already held would miss it.
    produto("77", "NOVO", 1, 10, 1.1, 0);
    pesquisa(&w, "77");
    EXPECT_TRUE(painelAberto(&w));
    EXPECT_EQ(teste::filho<QLabel>(&w, "produto")->text(), "NOVO");
}

// Text that is not a number goes to the picker, and the row picked there comes back to fill the
// panel.
TEST_F(Entrada, DescricaoAbreOSeletorEUsaOProdutoEscolhido)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    produto("2", "ARROZ'S", 4, 25, 5, 5);
    produto("3", "FEIJAO", 7, 30, 9.1, 5);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    QStringList vistos;
    {
        teste::Modais modais;
        // The handler runs while pesquisa is still on the stack, so capturing the local list by
        // reference is fine. It reads the grid before pressing Return, since Return closes the
        // picker.
        modais.quando("frmConsultaDescr", teste::eFecha([&](QWidget* p) {
            auto* g = teste::filho<QTableView>(p, "DBGrid1");
            vistos = teste::linhasDaGrade(g);
            QTest::keyClick(g, Qt::Key_Down);
            QTest::keyClick(g, Qt::Key_Return);
        }));
        pesquisa(&w, "arroz");
        EXPECT_EQ(modais.abertas(), QStringList{"frmConsultaDescr"});
    }
    // Two of the three products begin with the text, which was typed in lower case; FEIJAO stays
    // out.
    EXPECT_EQ(vistos.size(), 2);
    ASSERT_TRUE(painelAberto(&w));
    // Down and then Return takes the second row, so a picker that always gave back its first row
    // would fail here.
    EXPECT_EQ(teste::filho<QLabel>(&w, "produto")->text(), "ARROZ'S");
    EXPECT_EQ(caixa(&w, "custo")->text(), "4,00");

    // A quote is part of the text searched for.
    tecla(caixa(&w, "custo"), Qt::Key_Escape);
    {
        teste::Modais modais;
        modais.quando("frmConsultaDescr", teste::eFecha([&](QWidget* p) {
            auto* g = teste::filho<QTableView>(p, "DBGrid1");
            vistos = teste::linhasDaGrade(g);
            QTest::keyClick(g, Qt::Key_Return);
        }));
        // With the quote the text fits ARROZ'S alone, so Return takes it without moving down.
        // Pasted raw into an SQL string, the quote would end the string early.
        pesquisa(&w, "arroz'");
    }
    // Fatal on purpose, because the next line reads the first element.
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].contains("ARROZ'S"));
    EXPECT_EQ(teste::filho<QLabel>(&w, "produto")->text(), "ARROZ'S");
}

TEST_F(Entrada, SeletorSemEscolhaNaoProcuraNadaNemUmCodigoAntigo)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    // An earlier pick still in the sales screen's box must not come back.
    frmVendas::defineTxtPesquisa("1");
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The first text matches a product and the second matches none. Leaving the picker with Esc
    // must end the same way for both.
    for (const char* texto : {"arroz", "zzz"}) {
        teste::Mensagens msgs;   // no box at all
        teste::Modais modais;
        modais.quando("frmConsultaDescr", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); });
        pesquisa(&w, texto);
        EXPECT_FALSE(painelAberto(&w)) << texto;
        QApplication::setActiveWindow(&w);   // back from the picker
        EXPECT_TRUE(caixa(&w, "txtPesquisa")->hasFocus());
    }
    // Had the old code 1 been picked up, the panel would have opened on ARROZ; nothing may reach
    // the table either.
    EXPECT_TRUE(pendentes().isEmpty());
}

// Enter moves from box to box, and leaving the margin computes cost times one plus margin over
// 100. The price is offered only if it is above zero and differs from the one shown.
TEST_F(Entrada, EnterSegueAsCaixasEAMargemOfereceOPreco)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    pesquisa(&w, "1");
    // Cost, margin and the price on the panel; the question asked, and the answer.
    const struct {
        // A null question means that no box may appear, and the answer beside it is then unused.
        const char* custo; const char* margem; const char* venda;
        const char* pergunta; int resposta; const char* vendaDepois;
    } casos[] = {
        {"10,00", "30", "0,00", "Deseja Aplicar novo Preço de vendas.: 13,00", msg::Yes, "13,00"},
        {"10,00", "30", "13,00", nullptr, 0, "13,00"},               // already that price
        {"9,99", "33,3333", "1,00", "Deseja Aplicar novo Preço de vendas.: 13,32", msg::No, "1,00"},
        {"10", "30", "xyz", "Deseja Aplicar novo Preço de vendas.: 13,00", msg::Yes, "13,00"},
        {"0,00", "30", "5,00", nullptr, 0, "5,00"},                  // a price of 0 is never offered
        {"10,00", "-100", "5,00", nullptr, 0, "5,00"},
        {"abc", "30", "5,00", nullptr, 0, "5,00"},                   // no number: nothing computed
        {"10,00", "", "5,00", nullptr, 0, "5,00"},
    };
    // The panel stays open through all the cases, so each one fills the three boxes afresh.
    // Traced: 9,99 with 33,3333 gives 13,31999..., offered as 13,32; a margin of -100 gives 0 and
    // is not offered; "xyz" as the old price counts as different from 13,00.
    for (const auto& c : casos) {
        digita(&w, "custo", c.custo);
        digita(&w, "margem", c.margem);
        digita(&w, "venda", c.venda);
        // The previous case ended in the price box, so the walk has to be taken back to the cost.
        caixa(&w, "custo")->setFocus();
        enter(caixa(&w, "custo"));
        EXPECT_TRUE(caixa(&w, "margem")->hasFocus()) << c.custo;
        {
            // For the cases without a question this recorder expects nothing, so an offer made
            // there would be an unexpected message.
            teste::Mensagens msgs;
            if (c.pergunta) msgs.espera(QString::fromUtf8(c.pergunta), c.resposta);
            enter(caixa(&w, "margem"));
            if (c.pergunta) {
                ASSERT_EQ(msgs.mostradas().size(), 1u);
                EXPECT_EQ(msgs.mostradas()[0].titulo, QString::fromUtf8("Alteração de Preço de Vendas"));
                // The second button, No, is the default, so one Enter too many does not change the
                // price.
                EXPECT_EQ(msgs.mostradas()[0].estilo, msg::YesNo | msg::Question | msg::DefaultButton2);
            }
        }
        EXPECT_EQ(caixa(&w, "venda")->text(), c.vendaDepois) << c.custo << " " << c.margem;
        EXPECT_TRUE(caixa(&w, "venda")->hasFocus());
    }
    enter(caixa(&w, "venda"));
    EXPECT_TRUE(caixa(&w, "qde")->hasFocus());
    enter(caixa(&w, "qde"));
    EXPECT_TRUE(caixa(&w, "Validade")->hasFocus());
    enter(caixa(&w, "Validade"));
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "Confirmar")->hasFocus());
    // Reaching the button is not pressing it: the line is stored by the Enter on Confirmar that
    // follows.
    EXPECT_TRUE(pendentes().isEmpty()) << "Enter in the boxes stores nothing";
    enter(teste::filho<QPushButton>(&w, "Confirmar"));
    EXPECT_FALSE(painelAberto(&w));
    EXPECT_TRUE(caixa(&w, "txtPesquisa")->hasFocus());
    // The values are those the last case left: cost 10,00, an empty margin and a price of 5,00.
    // The quantity and the date are the ones the panel opened with.
    EXPECT_EQ(pendentes(), QStringList{"1 | ARROZ | 10.00 | 5.00 |  | 1.000 | 2027-01-31"});
}

// Stores the same product over and over with differently typed quantities and compares the table's
// text, so the rounding is seen as stored and not as shown.
TEST_F(Entrada, ConfirmarGuardaALinhaComAQuantidadeEmTresCasas)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The quantity as typed and as stored: weighed goods keep their grams.
    const std::pair<const char*, const char*> quantidades[] = {
        {"0,125", "0.125"}, {"1.5", "1.500"}, {"1,5", "1.500"}, {"2", "2.000"}, {"abc", "0.000"}, {"0,0004", "0.000"},
        {"-3", "-3.000"}};
    QStringList esperado;
    for (const auto& [typed, stored] : quantidades) {
        // Confirming closes the panel, so the product has to be searched again for each quantity.
        pesquisa(&w, "1");
        preenche(&w, "11,5", "20", "13,8", typed, "31/12/2027");
        EXPECT_FALSE(painelAberto(&w)) << typed;
        // The typed order is cost, margin, price, while the stored text has cost, price, margin. A
        // comma or a point both serve as the decimal sign, "abc" is stored as zero, and 0,0004
        // falls below the third decimal and becomes 0.000.
        esperado << QString("1 | ARROZ | 11.50 | 13.80 | 20.00 | %1 | 2027-12-31").arg(stored);
    }
    EXPECT_EQ(pendentes(), esperado);
    // Lines of the same product are not added together: seven confirmations give seven rows.
    EXPECT_EQ(grade(&w)->model()->rowCount(), int(std::size(quantidades)));
    EXPECT_EQ(grade(&w)->model()->index(0, 4).data().toString(), "0,125");
    // Empty values are stored as no value: the posting leaves the product's own.
    pesquisa(&w, "1");
    preenche(&w, "", "", "", "1", "01/01/2028");
    // The three gaps are cost, price and margin. They must be told apart from 0.00, which would be
    // a value.
    EXPECT_EQ(pendentes().last(), "1 | ARROZ |  |  |  | 1.000 | 2028-01-01");
}

// Each case spoils one box and leaves the others valid, so the message and the focus can be traced
// to that box.
TEST_F(Entrada, DataOuValorInvalidoNaoGuardaNada)
{
    // No expiry on the product, so the date box opens empty and the first case really starts
    // without a date.
    produto("1", "ARROZ", 10, 30, 13, 5, QVariant());
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    pesquisa(&w, "1");
    EXPECT_EQ(caixa(&w, "Validade")->text(), "") << "no date shown yet";
    // The fields stand in another order than the arguments of preenche, which takes cost, margin,
    // price, quantity and date. 31/02/2027 has the right shape but is no day of the calendar, and
    // "2;" and "10%'" begin with a number but do not end there.
    const struct { const char* validade; const char* custo; const char* venda; const char* margem; const char* caixa; const char* texto; } casos[] = {
        {"", "1", "2", "3", "Validade", "Entre com um formato de data válido!!!"},
        {"31/02/2027", "1", "2", "3", "Validade", "Entre com um formato de data válido!!!"},
        {"ontem", "1", "2", "3", "Validade", "Entre com um formato de data válido!!!"},
        {"01/02/2027", "abc", "2", "3", "custo", "O Valor não é Inválida, Verifique!!!"},
        {"01/02/2027", "1", "2;", "3", "venda", "O Valor não é Inválida, Verifique!!!"},
        {"01/02/2027", "1", "2", "10%'", "margem", "O Valor não é Inválida, Verifique!!!"},
    };
    // A refusal leaves the panel open, so the next case just types over the boxes without a new
    // search.
    for (const auto& c : casos) {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8(c.texto));
        preenche(&w, c.custo, c.margem, c.venda, "1", c.validade);
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        if (QString(c.caixa) == "Validade") {
            EXPECT_EQ(msgs.mostradas()[0].titulo, "Erro Validade");
            EXPECT_EQ(msgs.mostradas()[0].estilo, msg::OKOnly | msg::Exclamation);
        }
        EXPECT_TRUE(painelAberto(&w)) << c.validade;
        // The focus goes to the box at fault, so the user can correct it straight away.
        EXPECT_TRUE(caixa(&w, c.caixa)->hasFocus()) << c.caixa;
    }
    EXPECT_TRUE(pendentes().isEmpty());
}

TEST_F(Entrada, F3AlteraALinhaAtualSemTrocarProdutoNemDescricao)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    produto("2", "FEIJAO", 7, 30, 9.1, 5);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    {
        teste::Mensagens msgs;
        msgs.espera("Selecione o item a alterar!!!");
        // The list is still empty here, so F3 has no line to work on and must say so instead of
        // opening the panel.
        tecla(caixa(&w, "txtPesquisa"), Qt::Key_F3);
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].estilo, msg::OKOnly | msg::Exclamation);
    }
    EXPECT_FALSE(painelAberto(&w));
    pesquisa(&w, "1");
    preenche(&w, "10,00", "30", "13,00", "0,5", "01/02/2027");
    pesquisa(&w, "2");
    preenche(&w, "7,00", "30", "9,10", "3", "02/03/2027");
    // The first line, after another product was searched; F3 from the open panel too.
    pesquisa(&w, "2");
    // The panel shows FEIJAO while the grid is moved to ARROZ. F3 has to follow the grid and not
    // the last search.
    grade(&w)->setCurrentIndex(grade(&w)->model()->index(0, 1));
    tecla(caixa(&w, "custo"), Qt::Key_F3);
    EXPECT_EQ(modo(&w), catalogo::ModoAlteracao);
    EXPECT_EQ(teste::filho<QLabel>(&w, "produto")->text(), "ARROZ");
    // These are the line's own values and not the product's: the quantity is 0,5 and the date is
    // the one typed. The margin reads 30 here, while a product's margin shows as 30,00.
    const std::pair<const char*, const char*> mostrado[] = {
        {"custo", "10,00"}, {"margem", "30"}, {"venda", "13,00"}, {"qde", "0,5"}, {"Validade", "01/02/2027"}};
    for (const auto& [nome, texto] : mostrado) EXPECT_EQ(caixa(&w, nome)->text(), texto) << nome;
    EXPECT_TRUE(caixa(&w, "custo")->hasFocus());
    preenche(&w, "10,50", "40", "14,70", "0,75", "05/02/2027");
    // The first line is changed in place: still two lines, in the same order, and the second one
    // untouched. The code and description remain those of ARROZ although product 2 was searched
    // last.
    EXPECT_EQ(pendentes(), (QStringList{"1 | ARROZ | 10.50 | 14.70 | 40.00 | 0.750 | 2027-02-05",
                                        "2 | FEIJAO | 7.00 | 9.10 | 30.00 | 3.000 | 2027-03-02"}));
}

TEST_F(Entrada, DeleteNaGradeApagaALinhaAtualSemPerguntar)
{
    linha("1", "ARROZ", 10, 13, 30, 1);
    linha("2", "FEIJAO", 7, 9.1, 30, 2);
    linha("3", "SAL", 1, 2, 30, 3);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    auto* g = grade(&w);
    g->setFocus();
    // The middle line is made current, so deleting the first or the last one by mistake would
    // show.
    g->setCurrentIndex(g->model()->index(1, 0));
    {
        teste::Mensagens msgs;   // no question
        tecla(g, Qt::Key_Delete);
    }
    EXPECT_EQ(teste::linhasDaGrade(g), (QStringList{"1 | ARROZ | 10,00 | 13,00 | 1", "3 | SAL | 1,00 | 2,00 | 3"}));
    EXPECT_EQ(pendentes().size(), 2);
    // After the deletion the user is back where the next code is typed.
    EXPECT_TRUE(caixa(&w, "txtPesquisa")->hasFocus());
    // Other keys in the grid do nothing of their own.
    g->setFocus();
    tecla(g, Qt::Key_Backspace);
    EXPECT_EQ(pendentes().size(), 2);
    // A line another workstation took meanwhile is gone as asked: no message, the list read again.
    g->setCurrentIndex(g->model()->index(1, 0));
    // Removed straight in the database, so the grid still shows the line when Delete is pressed
    // and the deletion finds nothing to remove.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM EntraProd WHERE codigo = '3'");
    {
        teste::Mensagens msgs;
        tecla(g, Qt::Key_Delete);
    }
    EXPECT_EQ(teste::linhasDaGrade(g), QStringList{"1 | ARROZ | 10,00 | 13,00 | 1"});
}

// Esc works in two steps: with the panel open it only closes the panel, and with the panel closed
// it offers to abandon the pending lines.
TEST_F(Entrada, EscFechaOPainelDepoisPerguntaEAbandona)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    linha("1", "ARROZ", 10, 13, 30, 1);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    (void)frmMovProd::dtaMovProd().cursor();   // the journal window loaded hidden
    pesquisa(&w, "1");
    // The quantity is changed but not confirmed, so there is typing to lose when the panel closes.
    digita(&w, "qde", "9");
    {
        // Expects no message: closing the panel throws the typing away without a question.
        teste::Mensagens msgs;
        tecla(caixa(&w, "qde"), Qt::Key_Escape);
    }
    EXPECT_FALSE(painelAberto(&w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(pendentes().size(), 1) << "nothing stored from the panel";
    // Another workstation's line counts as pending too.
    linha("1", "ARROZ", 10, 13, 30, 4);
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Abondonar Lançamentos? ", msg::No);
        tecla(caixa(&w, "txtPesquisa"), Qt::Key_Escape);
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].titulo, QString::fromUtf8("Abondonar Lançamentos?"));
        EXPECT_EQ(msgs.mostradas()[0].estilo, msg::YesNo | msg::Question | msg::DefaultButton2);
    }
    EXPECT_TRUE(w.isVisible());
    // The window was opened with one line. After the answer No the grid has two, so the other
    // workstation's line has been read in.
    EXPECT_EQ(grade(&w)->model()->rowCount(), 2);
    {
        teste::Mensagens msgs;
        msgs.espera("Confirma Abondonar Lançamentos? ", msg::Yes);
        // The button takes the same way out as Esc, with the same question.
        clica(&w, "sair");
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(pendentes().isEmpty());
    // The stock is still 5.000 and the journal is empty: abandoning removes the lines without
    // posting them.
    EXPECT_EQ(produtos(), QStringList{"1 | ARROZ | 10.00 | 13.00 | 30.00 | 5.000 | 2027-01-31"});
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso()) << "clearing the lines unloads the journal window";
}

TEST_F(Entrada, AbandonoQueNaoPodeSerGravadoAvisaEGuardaAsLinhas)
{
    linha("1", "ARROZ", 10, 13, 30, 1);
    linha("1", "ARROZ", 10, 13, 30, 2);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    {
        // The full disk lasts only to the end of this block, so the checks after it read the table
        // under normal conditions.
        teste::DiscoCheio cheio;
        teste::Mensagens msgs;
        msgs.espera("Confirma Abondonar Lançamentos? ", msg::Yes);
        msgs.espera(QString::fromUtf8("Não foi possível apagar os lançamentos, Verifique!!!"), msg::OK, true);
        tecla(caixa(&w, "txtPesquisa"), Qt::Key_Escape);
    }
    // If the lines cannot be deleted the window stays open, although the user had answered Yes.
    EXPECT_TRUE(w.isVisible());
    (void)banco::valor(g::CaminhoBanco, "SELECT count(*) FROM EntraProd");   // rolls a cut commit back
    EXPECT_EQ(pendentes().size(), 2);
}

TEST_F(Entrada, TabelaDeTrabalhoAusenteAvisaENaoEncerra)
{
    produto("1", "ARROZ", 10, 30, 13, 5);
    // Dropped before the window is built, so the failure is met while opening; that is why the
    // message is expected ahead of the constructor.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE EntraProd");
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Não foi possível abrir os lançamentos de estoque."), msg::OK, true);
    catalogo::FrmEntrada w;
    w.show();
    QApplication::setActiveWindow(&w);
    // The search reads the products and not the missing table, so the panel still opens.
    pesquisa(&w, "1");
    msgs.espera(QString::fromUtf8("Não foi possível gravar o item, Verifique!!!"), msg::OK, true);
    preenche(&w, "10", "30", "13", "1", "01/01/2027");
    EXPECT_TRUE(painelAberto(&w)) << "the typing stays for another try";
    msgs.espera(QString::fromUtf8("Confirma Lançamento desses itens no estoque ?"), msg::Yes);
    // F7 is pressed with the panel open. The window closes after the Yes, and the comparison below
    // shows that the product kept its price and its stock.
    tecla(caixa(&w, "custo"), Qt::Key_F7);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(produtos(), QStringList{"1 | ARROZ | 10.00 | 13.00 | 30.00 | 5.000 | 2027-01-31"});
}

TEST_F(Entrada, GradeLeSoAsLinhasQueMostra)
{
    // One statement counts from 1 to 20000 and stores a line for each number, far quicker than as
    // many separate inserts.
    inst.sql(inst.bancoPrincipal(),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
             "INSERT INTO EntraProd (codigo, descricao, custo, Venda, Margem, Qde, validade) "
             "SELECT i, 'ITEM ' || i, 1, 2, 100, 1, '2027-01-01' FROM n");
    catalogo::FrmEntrada w;
    w.show();
    auto* g = grade(&w);
    auto* modelo = qobject_cast<ui::ModeloCursor*>(g->model());
    ASSERT_NE(modelo, nullptr);
    // The full count is known at once, although few rows have been read; the scroll bar needs the
    // count and not the rows.
    EXPECT_EQ(modelo->rowCount(), 20000);
    // The view asks for its rows when it is laid out and painted. Running the events before and
    // after the scroll makes both ends of the list count as read.
    QApplication::processEvents();
    g->scrollToBottom();
    QApplication::processEvents();
    // Rows count from 0, so index 19999 is the last line, ITEM 20000.
    EXPECT_EQ(g->model()->index(19999, 1).data().toString(), "ITEM 20000");
    // The limit leaves ample room for the rows around the top and the bottom, yet is far from the
    // 20000 that reading everything would give.
    EXPECT_LT(modelo->linhasLidas(), 1000);
}

// Three windows in turn: one with no lines, one closed by its close box, and one that must find
// the line left behind.
TEST_F(Entrada, SemLinhasEscFechaSemPerguntarEACaixaDeFecharGuardaAsLinhas)
{
    {
        catalogo::FrmEntrada w;
        w.show();
        teste::Mensagens msgs;   // no question
        tecla(caixa(&w, "txtPesquisa"), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    linha("1", "ARROZ", 10, 13, 30, 1);
    {
        // The block destroys this window before the next is built, so the last one has to read its
        // line from the table.
        catalogo::FrmEntrada w;
        w.show();
        teste::Mensagens msgs;   // the close box asks nothing
        // True means that the window accepted the close. Unlike Esc, this way out neither asks nor
        // deletes.
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(pendentes().size(), 1);
    catalogo::FrmEntrada w;
    w.show();
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)), QStringList{"1 | ARROZ | 10,00 | 13,00 | 1"});
}

TEST_F(Entrada, MenuPrincipalAbreDepoisDaVerificacaoDeAdministrador)
{
    // Registers the openers the menu depends on. It comes before the main window refreshes what is
    // available, since the item is expected to be enabled afterwards.
    catalogo::registra();
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaDisponiveis();
    auto* item = m->findChild<QAction*>("mnuLancEstoque");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8("Lançamentos de Estoque"));
    EXPECT_TRUE(item->isEnabled());
    {
        teste::Modais modais;
        // This handler should not run. It records the failure and closes the dialog, so the test
        // does not stop on a password nobody types.
        modais.quando("frmSenhaTemp", [](QWidget* d) {
            ADD_FAILURE() << "an administrator was asked for a password";
            d->close();
        });
        modais.quando("frmEntrada", teste::eFecha([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Entrada em estoque");
            // No lines are pending, so the button closes the window without a question that would
            // need an answer.
            clica(w, "sair");
        }));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuLancEstoque"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmEntrada"});
    }
    // The same menu item is chosen again with only the user type changed, so the password dialog
    // can come from nothing else.
    g::TipoUsuario = "OPERADOR";
    {
        teste::Modais modais;
        modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
        modais.quando("frmEntrada", [](QWidget* w) {
            ADD_FAILURE() << "opened without the supervisor";
            w->close();
        });
        teste::Mensagens msgs;
        // What is said after a refusal is left open here; the test is about which windows appear.
        msgs.tolerarInesperadas();
        ASSERT_TRUE(teste::escolheMenu(m, "mnuLancEstoque"));
        // The list has the password dialog alone, so the entry window was not opened behind it.
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    }
    shell::MdiPrincipal::descarrega();
    // The openers are registered for the whole program, so they are taken out again before another
    // test runs.
    shell::registraAbridor("frmEntrada", nullptr);
    shell::registraAbridor("frmCadFornecedor", nullptr);
}

} // namespace
