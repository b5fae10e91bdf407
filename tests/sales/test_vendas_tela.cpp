// The sales screen as the cashier meets it: item entry, the open-sale list and its total,
// the quantity, the price prompt, the discount, Del, abandoning and leaving.
#include "apoio_vendas.h"
#include "support/Diario.h"
#include "sales/FrmAdaPreco.h"
#include "pickers/Pesquisa.h"
#include "data/CursoresConfig.h"
#include "shell/Janelas.h"

#include <QMenu>
#include <QMenuBar>
#include <QTableView>

namespace {

using apoio::Vendas;
using msg::No;
using msg::Yes;

const QString Arroz = "000042 ARROZ TIPO 1          5,99  1,000    5,99";

TEST_F(Vendas, CodigoDigitadoEntraNaVendaNaListaENoTotal)
{
    abre();
    EXPECT_EQ(tela->objectName(), "frmVendas");
    EXPECT_EQ(total(), "0");
    entra("000042");
    EXPECT_EQ(venda(), (QStringList{"000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 5.9900 | 0 | T18"}));
    const QStringList l = linhasLista();
    ASSERT_EQ(l.size(), 11);
    EXPECT_EQ(l[0], QString(48, '='));
    EXPECT_EQ(l[1], "MERCADO BOM PRECO                Fone: 3333-4444");
    EXPECT_EQ(l[5], " Cupom.: Data.: 10/03/2026 Hora.: 14:30:05");
    EXPECT_EQ(l[9], "Codigo Descricao do Produto  Unit  Qtde    Valor");
    EXPECT_EQ(l[10], Arroz);
    EXPECT_EQ(lista()->currentRow(), 10);
    EXPECT_EQ(total(), "R$ 5,99");
    EXPECT_EQ(pesquisa()->text(), "");
    EXPECT_EQ(c<QLabel>("Produto")->text(), "ARROZ TIPO 1");
    EXPECT_EQ(c<QLabel>("Preco")->text(), "5,99");

    // A 13-digit bar code not beginning with 2 is a product code; the line shows six digits.
    entra("7896004700015");
    EXPECT_EQ(linhasLista().last(), "789600 REFRIGERANTE          4,50  1,000    4,50");
    EXPECT_EQ(total(), "R$ 10,49");
}

TEST_F(Vendas, CodigoQueNaoExisteAvisaENadaEntra)
{
    abre();
    teste::Mensagens m;
    m.espera(QString::fromUtf8("Produto não Localizado!!!, Verifique"));
    entra("999");
    EXPECT_TRUE(venda().isEmpty());
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_EQ(pesquisa()->text(), "");
}

TEST_F(Vendas, F2DaAQuantidadeDoProximoItemSo)
{
    abre();
    {
        teste::Mensagens m;
        m.esperaEntrada("Digite a quantidade total para o item seguinte", "3");
        tecla(Qt::Key_F2);
    }
    EXPECT_TRUE(c<QPushButton>("msgQde")->isVisible());
    EXPECT_EQ(c<QPushButton>("msgQde")->text(), "Quantidade.: 3");
    entra("000042");
    entra("000042");
    EXPECT_EQ(venda(), (QStringList{"000042 | ARROZ TIPO 1 | 3.000 | 5.9900 | 17.9700 | 0 | T18",
                                    "000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 5.9900 | 0 | T18"}));
    EXPECT_FALSE(c<QPushButton>("msgQde")->isVisible());
    // Letters or a cancel keep the quantity as it was.
    for (const bool ok : {true, false}) {
        teste::Mensagens m;
        m.esperaEntrada("Digite a quantidade total para o item seguinte", "abc", ok);
        tecla(Qt::Key_F2);
    }
    entra("000487");
    EXPECT_EQ(venda().last(), "000487 | FEIJAO | 1.000 | 9.9900 | 9.9900 | 0 | T18");
}

// The catalogue keeps four decimals; the open sale takes price and cost in the currency format,
// the value from the catalogue price; the closing records them so.
TEST_F(Vendas, PrecoECustoDoCatalogoEntramNaVendaEmDuasCasas)
{
    produto("000055", "QUEIJO PRATO", 5.995, 3.1234, 10);
    parametro("LOCALCUPOM", "SEM");
    abre();
    entra("000055");
    responde(Qt::Key_F2, "Digite a quantidade total para o item seguinte", "3");
    entra("000055");
    const QString pvPc = "SELECT printf('%.4f', pv), printf('%.4f', pc), printf('%.4f', Valor) FROM venda ORDER BY rowid";
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), pvPc), (QStringList{"6.0000 | 3.1200 | 6.0000", "6.0000 | 3.1200 | 17.9900"}));
    EXPECT_EQ(linhasLista().last(), "000055 QUEIJO PRATO          6,00  3,000   17,99");
    EXPECT_EQ(total(), "R$ 23,99");
    pagaDinheiro();
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT printf('%.4f', PV), printf('%.4f', PC) FROM MovProd ORDER BY rowid"),
              (QStringList{"6.0000 | 3.1200", "6.0000 | 3.1200"}));
}

// A quantity the receipt cannot show (a bar code scanned into F2's prompt) is refused with a
// message, nothing enters and the screen stays as it was; the next item takes quantity 1. A
// large quantity the receipt can show enters without moving the screen.
TEST_F(Vendas, QuantidadeQueOCupomNaoMostraERecusadaEATelaNaoSeMexe)
{
    abre();
    tela->resize(1024, 768);
    QApplication::processEvents();
    entra("000042");
    const QRect inicio = lugarDaLista();
    auto f2 = [&](const char* qde) { responde(Qt::Key_F2, "Digite a quantidade total para o item seguinte", qde); };
    f2("999999999999");
    {
        teste::Mensagens m;
        m.espera(QString::fromUtf8("Quantidade muito grande para o cupom, Verifique!!!"));
        entra("000487");
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_EQ(m.mostradas()[0].icone(), int(msg::Exclamation));
    }
    EXPECT_EQ(venda(), (QStringList{"000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 5.9900 | 0 | T18"}));
    EXPECT_EQ(linhasLista().size(), 11);
    EXPECT_EQ(total(), "R$ 5,99");
    EXPECT_FALSE(c<QPushButton>("msgQde")->isVisible());
    EXPECT_EQ(lugarDaLista(), inicio);
    entra("000487");
    EXPECT_EQ(venda().last(), "000487 | FEIJAO | 1.000 | 9.9900 | 9.9900 | 0 | T18");

    f2("99999");
    entra("000487");
    EXPECT_EQ(venda().last(), "000487 | FEIJAO | 99999.000 | 9.9900 | 998990.0100 | 0 | T18");
    EXPECT_EQ(c<QLabel>("Valor")->text(), "998990,01");
    EXPECT_EQ(total(), "R$ 999.005,99");
    for (const QString& l : linhasLista().mid(10)) EXPECT_EQ(l.size(), 48) << l.toStdString();
    EXPECT_EQ(lugarDaLista(), inicio) << "a wide value moved the receipt";
    // And each value shows whole, to its last digit, in a smaller letter when it must: the
    // picture changes with the last digit.
    for (const char* nome : {"Preco", "lblQDE", "Valor", "Total"}) {
        auto* l = c<QLabel>(nome);
        const QString texto = l->text();
        const QImage antes = l->grab().toImage();
        l->setText(texto.left(texto.size() - 1) + (texto.endsWith('8') ? '9' : '8'));
        EXPECT_NE(l->grab().toImage(), antes) << nome << " " << texto.toStdString() << " cut at " << l->width();
        l->setText(texto);
    }
}

TEST_F(Vendas, EtiquetaDaBalancaPorPrecoEPorPeso)
{
    abre();
    entra("2000487004567");   // TipoBalanca 1: R$ 4,56 of a product at 9,99
    EXPECT_EQ(venda().last(), "000487 | FEIJAO | 0.456 | 9.9900 | 4.5600 | 0 | T18");
    inst.sql(inst.bancoPrincipal(), "UPDATE Configuracao SET TipoBalanca = 2");
    (void)configura::dtaConfGeral().cursor().Refresh();
    entra("2000487012506");   // 1,250 kg
    EXPECT_EQ(venda().last(), "000487 | FEIJAO | 1.250 | 9.9900 | 12.4900 | 0 | T18");
    EXPECT_EQ(total(), "R$ 17,05");
    // A label whose product is not there keeps the label in the box.
    teste::Mensagens m;
    m.espera(QString::fromUtf8("Produto não Localizado!!!, Verifique"));
    entra("2999999012506");
    EXPECT_EQ(pesquisa()->text(), "2999999012506");
}

TEST_F(Vendas, DescricaoAbreOSeletorEOEscolhidoEntraComoDigitado)
{
    abre();
    teste::Modais modais;
    modais.quando("frmConsultaDescr", teste::eFecha([](QWidget* w) {
        auto* g = teste::filho<QTableView>(w, "DBGrid1");
        ASSERT_EQ(g->model()->rowCount(), 1);
        QTest::keyClick(g, Qt::Key_Return);
    }));
    entra("arr");
    EXPECT_EQ(venda(), (QStringList{"000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 5.9900 | 0 | T18"}));
    EXPECT_EQ(pesquisa()->text(), "");
}

TEST_F(Vendas, SeletorCanceladoNaoProcuraNada)
{
    abre();
    frmVendas::defineTxtPesquisa("42");   // a stale code must not be looked up
    teste::Modais modais;
    modais.quando("frmConsultaDescr", teste::eFecha([](QWidget* w) { teste::clica(w, "sair"); }));
    entra("fei");
    EXPECT_TRUE(venda().isEmpty());
    EXPECT_EQ(pesquisa()->text(), "");
}

TEST_F(Vendas, DelNoCabecalhoNaoApagaENoItemApagaOProprio)
{
    abre();
    entra("000042");
    entra("000487");
    lista()->setCurrentRow(3);   // a header line selects the first item
    EXPECT_EQ(lista()->currentRow(), 10);
    // With the header line chosen by program only (no item follows), Del does nothing.
    lista()->blockSignals(true);
    lista()->setCurrentRow(2);
    lista()->blockSignals(false);
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(venda().size(), 2);
    lista()->setCurrentRow(11);
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(venda(), (QStringList{"000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 5.9900 | 0 | T18"}));
    EXPECT_EQ(linhasLista().size(), 11);
    EXPECT_EQ(linhasLista().last(), Arroz);
    EXPECT_EQ(total(), "R$ 5,99");
}

// By mouse, as the cashier does: a click on a header line leaves the first item both current
// and shown selected, and Del removes that item, never one the screen did not show.
TEST_F(Vendas, CliqueNoCabecalhoMarcaOPrimeiroItemQueODelApaga)
{
    abre();
    entra("000042");
    entra("000487");
    QListWidget* l = lista();
    l->scrollToTop();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(3)).center());
    QApplication::processEvents();
    EXPECT_EQ(l->currentRow(), 10);
    ASSERT_EQ(l->selectedItems().size(), 1);
    EXPECT_EQ(l->row(l->selectedItems().first()), 10) << "the highlight stays on the header line";
    QTest::keyClick(l, Qt::Key_Up);   // up into the header: back to the first item
    QApplication::processEvents();
    EXPECT_EQ(l->currentRow(), 10);
    EXPECT_EQ(l->row(l->selectedItems().value(0)), 10);
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(venda(), (QStringList{"000487 | FEIJAO | 1.000 | 9.9900 | 9.9900 | 0 | T18"}));
}

// Opened by mouse and closed with Esc, the key menu hands the keyboard back to the search box.
TEST_F(Vendas, MenuFechadoComEscDevolveOTecladoACaixa)
{
    abre();
    QMenuBar* barra = tela->menuBar();
    QAction* menu = barra->actions().first();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu).center());
    QMenu* m = menu->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->isVisible(); }, 2000));
    QTest::keyClick(m, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_FALSE(m->isVisible());
    QWidget* foco = tela->focusWidget();
    EXPECT_EQ(foco, pesquisa()) << (foco ? foco->metaObject()->className() : "none");
}

TEST_F(Vendas, LinhasJaNaVendaSaoListadasAoAbrir)
{
    teste::vendaAberta(inst, {{"000042", "ARROZ TIPO 1", 1, 5.99}, {"000487", "FEIJAO", 2, 9.99}});
    abre();
    const QStringList l = linhasLista();
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[10], Arroz);
    EXPECT_EQ(l[11], "000487 FEIJAO                9,99  2,000   19,98");
    EXPECT_EQ(total(), "R$ 25,97");
    lista()->setCurrentRow(11);
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT Codigo FROM venda"), (QStringList{"000042"}));
}

TEST_F(Vendas, PrecoDigitadoNoPromptSoAcimaDeZero)
{
    abre();
    teste::Modais modais;
    modais.quando("frmAdaPreco", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Adaptação de Preço de Vendas"));
        auto* t1 = teste::filho<QLineEdit>(w, "Text1");
        auto* t2 = teste::filho<QLineEdit>(w, "Text2");
        EXPECT_EQ(t1->text(), "0,00");
        EXPECT_EQ(t2->text(), "1");
        {
            teste::Mensagens m;
            m.espera(QString::fromUtf8("O valor não pode ser igual a zero"));
            QTest::keyClick(t1, Qt::Key_Return);
        }
        teste::digita(w, "Text1", "3,50");
        QTest::keyClick(t1, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), t2);
        {
            teste::Mensagens m;
            m.espera(QString::fromUtf8("A quantidade não pode ser igual a zero"));
            teste::digita(w, "Text2", "0");
            QTest::keyClick(t2, Qt::Key_Return);
        }
        teste::digita(w, "Text2", "2");
        QTest::keyClick(t2, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    entra("000100");
    EXPECT_EQ(venda(), (QStringList{"000100 | PRATO DO DIA | 2.000 | 3.5000 | 7.0000 | 0 | T18"}));
    EXPECT_EQ(linhasLista().last(), "000100 PRATO DO DIA          3,50   2,00    7,00");
    EXPECT_EQ(total(), "R$ 7,00");
}

TEST_F(Vendas, PromptCanceladoGuardaPrecoZeroEALinhaMostraOQueFoiGuardado)
{
    abre();
    teste::Modais modais;
    modais.quando("frmAdaPreco", [](QWidget* w) {
        teste::digita(w, "Text1", "3,50");
        teste::digita(w, "Text2", "2");
        QTest::keyClick(teste::filho<QLineEdit>(w, "Text2"), Qt::Key_Escape);
        EXPECT_EQ(w->windowTitle(), "Cancel");
    });
    entra("000100");
    EXPECT_EQ(venda(), (QStringList{"000100 | PRATO DO DIA | 2.000 | 0.0000 | 0.0000 | 0 | T18"}));
    EXPECT_EQ(linhasLista().last(), "000100 PRATO DO DIA          0,00   2,00    0,00");
}

TEST_F(Vendas, DescontoEmDinheiroContraOsPrecosEPercentualSubstitui)
{
    produto("000050", "CAFE", 50, 20, 5);
    abre();
    entra("000050");
    const struct { int tecla; const char* resposta; const char* valor; double pct; const char* total; } passos[] = {
        {Qt::Key_F3, "10", "40.0000", 20, "R$ 40,00"},
        // Again R$ 10: against R$ 50 of prices, not against the R$ 40 left.
        {Qt::Key_F3, "10", "40.0000", 20, "R$ 40,00"},
        {Qt::Key_F4, "10", "45.0000", 10, "R$ 45,00"},
        {Qt::Key_F4, "5", "47.5000", 5, "R$ 47,50"},
        {Qt::Key_F4, "0", "50.0000", 0, "R$ 50,00"},
    };
    for (const auto& p : passos) {
        teste::Mensagens m;
        m.esperaEntrada(p.tecla == Qt::Key_F3 ? "Digite o Desconto em R$...:" : "Digite o Desconto em %...:", p.resposta);
        tecla(p.tecla);
        EXPECT_EQ(teste::valor(inst.bancoLocal(), "SELECT printf('%.4f', Valor) FROM venda").toString(), p.valor);
        EXPECT_DOUBLE_EQ(teste::valor(inst.bancoLocal(), "SELECT desconto FROM venda").toDouble(), p.pct);
        EXPECT_EQ(total(), p.total);
    }
    EXPECT_EQ(linhasLista()[9], "Codigo Descricao do Produto  Unit   Qtde   Valor");
    // Outside 0 to 100 (or more money than the prices): refused, nothing changes.
    const struct { int tecla; const char* resposta; } recusados[] = {{Qt::Key_F4, "150"}, {Qt::Key_F4, "-5"}, {Qt::Key_F3, "60"}};
    for (const auto& r : recusados) {
        teste::Mensagens m;
        m.esperaEntrada("Digite o Desconto em", r.resposta);
        m.espera("entre 0 e 100", msg::OK, true);
        tecla(r.tecla);
    }
    {
        teste::Mensagens m;
        m.esperaEntrada("Digite o Desconto em", "abc");
        m.espera(QString::fromUtf8("Digite um Número Válido"));
        tecla(Qt::Key_F4);
    }
    EXPECT_EQ(venda(), (QStringList{"000050 | CAFE | 1.000 | 50.0000 | 50.0000 | 0 | T18"}));
}

TEST_F(Vendas, DescontoDeOperadorPedeSupervisor)
{
    g::TipoUsuario = "OPERADOR";
    abre();
    entra("000042");
    teste::Modais modais;
    modais.quando("frmSenhaTemp", teste::eFecha([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }));
    tecla(Qt::Key_F4);
    EXPECT_EQ(modais.abertas(), (QStringList{"frmSenhaTemp"}));
    EXPECT_EQ(venda(), (QStringList{"000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 5.9900 | 0 | T18"}));
}

TEST_F(Vendas, EscPerguntaComNaoPadraoEF5ComSimPadrao)
{
    abre();
    entra("000042");
    {
        teste::Mensagens m;
        m.espera("Confirma Abondonar essa venda? ", No);
        tecla(Qt::Key_Escape);
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_EQ(m.mostradas()[0].titulo, "Abondonar Venda?");
        EXPECT_EQ(m.mostradas()[0].padrao(), msg::DefaultButton2);
    }
    EXPECT_EQ(venda().size(), 1);
    {
        teste::Mensagens m;
        m.espera("Confirma Abondonar essa venda? ", Yes);
        tecla(Qt::Key_F5);
        EXPECT_EQ(m.mostradas()[0].padrao(), msg::DefaultButton1);
    }
    EXPECT_TRUE(venda().isEmpty());
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_EQ(total(), "0");
    // F5 on an empty sale asks nothing; Esc on it leaves the screen.
    teste::Mensagens m;
    tecla(Qt::Key_F5);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(tela->saiu());
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(Vendas, SoVendasPerguntaAntesDeFecharOPrograma)
{
    g::TipoUsuario = "SOVENDAS";
    abre();
    EXPECT_FALSE(tela->findChild<QAction*>("mnuAtalCadProd")->isVisible());
    {
        teste::Mensagens m;
        m.espera("Confirma Fechar o Programa? ", No);
        tecla(Qt::Key_Escape);
    }
    EXPECT_TRUE(tela->isVisible());
    teste::Mensagens m;
    m.espera("Confirma Fechar o Programa? ", Yes);
    EXPECT_THROW(tela->findChild<QAction*>("mnuSair")->trigger(), teste::ProgramaEncerrado);
}

TEST_F(Vendas, ComandaDaMesaSaiSemPerguntaEGuardaOsItens)
{
    abre("007");
    entra("000042");
    EXPECT_EQ(venda("007").size(), 1);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(tela->saiu());
    EXPECT_EQ(venda("007").size(), 1);
    // Back on the table: its bill is listed and F5 still abandons it.
    abre("007");
    EXPECT_EQ(linhasLista().last(), Arroz);
    teste::Mensagens m;
    m.espera("Confirma Abondonar essa venda? ", Yes);
    tecla(Qt::Key_F5);
    EXPECT_TRUE(venda("007").isEmpty());
}

TEST_F(Vendas, F12SoParaAdministradorEFuncoesSemJanelaNaoFazemNada)
{
    g::TipoUsuario = "OPERADOR";
    abre();
    teste::Mensagens m;
    m.espera("Somente Para Senha de Administrador");
    tecla(Qt::Key_F12);
    // No fiscal printer and no drawer (GavetaDin not "SIM"): Ctrl+G pulses nothing.
    diario::usaEmuladores();
    diario::limpaTudo();
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(diario::le("mp2032").isEmpty());
    tecla(Qt::Key_R, Qt::ControlModifier);   // no reprint window registered
    parametro("GavetaDin", "SIM");
    parametro("LocalGaveta", "LPT1");
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(diario::funcoes("mp2032"), (QStringList{"IniciaPorta", "Le_Status", "ComandoTX"}));
}

TEST_F(Vendas, CaixaDePesquisaEOCanalDoSeletor)
{
    abre();
    frmVendas::defineTxtPesquisa("123");
    EXPECT_EQ(pesquisa()->text(), "123");
    teste::digita(tela.get(), "txtPesquisa", "77");
    EXPECT_EQ(frmVendas::txtPesquisa(), "77");
    tela.reset();
    EXPECT_EQ(frmVendas::txtPesquisa(), "");
}

} // namespace
