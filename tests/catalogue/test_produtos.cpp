// The product register as its user meets it: opened from the main window, listing, adding,
// editing, deleting, finding and sorting the products of CadProdutos.
#include "apoio_produtos.h"
#include "support/Aparencia.h"
#include "catalogue/Catalogo.h"
#include "catalogue/FrmCadProd.h"
#include "pickers/Pesquisa.h"
#include "shell/Janelas.h"
#include "shell/MdiPrincipal.h"
#include "ui/ModeloCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>

namespace {

using apoio_produtos::caixa;
using apoio_produtos::editando;
using apoio_produtos::enter;
using apoio_produtos::grade;
using teste::clica;
using teste::digita;

using CadastroProdutos = apoio_produtos::Produtos;

// Collects the text of all labels below w, hidden ones included, since findChildren does not look
// at visibility. The order is that of the widget tree, so callers test for presence, not position.
QStringList rotulos(QWidget* w)
{
    QStringList r;
    for (auto* l : w->findChildren<QLabel*>()) r << l->text();
    return r;
}

TEST_F(CadastroProdutos, AbreComTextosBotoesEGradeEmOrdemDeDescricao)
{
    // FEIJAO is written first and has the higher code, so ARROZ in the first grid row can come
    // only from sorting by description or code, not from the order of writing.
    produto("2", "FEIJAO", 8.5, 3);
    produto("1", "ARROZ", 1234.5, 2.5);
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.objectName(), "frmCadProd");
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("..:: Cadastro de Produtos ::.."));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    const struct { const char* nome; const char* dica; } barra[] = {
        {"Incluir", "Incluir Novo Produto"},        {"Excluir", "Excluir Produto Atual"},
        {"Editar", "Editar Produto"},               {"Localizar", "Localizar Produto"},
        {"AltPreco", "Alterar Preço de Vendas"},    {"AltQDE", "Lançamento no estoque"},
        {"OrdemCodigo", "Ordena os produtos por código"}, {"OrdemDescri", "Ordena os produtos por descrição"},
        {"entradaemgrupo", "Entrada de produtos em lista."}, {"RelatorioProd", "Relatórios de Produtos..."},
        {"sair", "Sair"}};
    for (const auto& b : barra) {
        auto* p = teste::filho<QPushButton>(&w, b.nome);
        EXPECT_EQ(p->toolTip(), QString::fromUtf8(b.dica)) << b.nome;
        EXPECT_TRUE(p->text().isEmpty()) << b.nome;
        EXPECT_FALSE(p->icon().isNull()) << b.nome;
    }
    // Just one of the two sort buttons shows at a time: the one for the order that is not in
    // force. The register opens by description, so it offers the order by code.
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "OrdemCodigo")->isVisible());
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "OrdemDescri")->isVisible());
    // Both buttons depend on windows that other modules register by name. No opener is registered
    // in this test, so they start disabled.
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "RelatorioProd")->isEnabled());
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "entradaemgrupo")->isEnabled()) << "no stock entries window";
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Salvar")->text(), "Salvar");
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Salvar")->toolTip(), "Salva o Cadastro");
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Cancelar")->text(), "Cancelar");
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Cancelar")->toolTip(), QString::fromUtf8("Cancela Alteração do Cadastro"));
    EXPECT_EQ(teste::filho<QCheckBox>(&w, "UseBal")->text(),
              QString::fromUtf8("Marque esse se o produto vai ser pesado na balança do caixa"));
    const QStringList r = rotulos(&w);
    for (const char* t : {"Código........:", "Data de Validade.:", "Descrição do Produto.:", "Prç Custo....:",
                          "Margem Lucro.:", "Prço Venda..:", "ICMS/Aliquota.:", "Est. Mínimo.:", "Unid. Medida...:",
                          "Est. Maximo.:", "Estoq. Atual....:", "Ultima Venda......:", "Ultima Alteração de Preço.:"})
        EXPECT_TRUE(r.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(caixa(&w, "codigo")->maxLength(), 20);
    EXPECT_EQ(caixa(&w, "Validade")->maxLength(), 13);
    EXPECT_EQ(caixa(&w, "descricao")->maxLength(), 47);
    EXPECT_TRUE(caixa(&w, "Estoque")->isReadOnly());
    auto* un = teste::filho<QComboBox>(&w, "UnidMed");
    EXPECT_TRUE(un->isEditable());
    QStringList itens;
    for (int i = 0; i < un->count(); ++i) itens << un->itemText(i);
    EXPECT_EQ(itens, (QStringList{"UN", "KG", "LT", QString::fromUtf8("PÇ"), "MT"}));

    EXPECT_FALSE(editando(&w));
    EXPECT_TRUE(grade(&w)->isVisible());
    auto* m = grade(&w)->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Codigo");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Descrição"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Estoque");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Preço Venda"));
    // Stock drops needless decimals, 2.5 as "2,5" and 3 as "3", while the price has two decimals
    // and a thousands point, 1234.5 as "R$ 1.234,50".
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)),
              (QStringList{"1 | ARROZ | 2,5 | R$ 1.234,50", "2 | FEIJAO | 3 | R$ 8,50"}));
}

// Bar codes of 13 and 20 digits read whole, with every column in view.
TEST_F(CadastroProdutos, CodigosDeBarrasInteirosNaGrade)
{
    // The second code has 20 digits, the longest the code box accepts, and 2,662 is a weighed
    // quantity with three decimals. Together they ask for nearly the widest contents the columns
    // have to hold.
    produto("7896000000017", "QUEIJO MINAS", 8.5, 2.662);
    produto("78960000000000000123", "CODIGO DE VINTE", 1234.5, 3);
    catalogo::FrmCadProd w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)),
              (QStringList{"78960000000000000123 | CODIGO DE VINTE | 3 | R$ 1.234,50", "7896000000017 | QUEIJO MINAS | 2,662 | R$ 8,50"}));
    EXPECT_EQ(teste::colunasCortadas(grade(&w)), QStringList());
    // The header's length is the sum of its column widths; when it fits in the viewport, nothing
    // has to be scrolled sideways.
    EXPECT_LE(grade(&w)->horizontalHeader()->length(), grade(&w)->viewport()->width()) << "every column in view";
}

// Under every skin the report button, which cannot be used yet, looks disabled without standing
// out: its face no brighter than an enabled button's, its picture fainter on it.
TEST_F(CadastroProdutos, BotaoDesabilitadoNaoSobressaiEmNenhumaSkin)
{
    // A button's face, and how far the picture's strongest stroke stands from it.
    struct Botao { QRgb face; int contraste; };
    // Photographs the button with and without its icon. The face colour comes from the picture
    // without the icon, and each pixel that differs between the two belongs to the icon. The
    // contrast is the largest grey distance of such a pixel from the face, from 0 to 255. The icon
    // is put back before measuring, so the button leaves the lambda as it came.
    const auto olha = [](QPushButton* b) {
        const QImage com = teste::foto(b);
        const QIcon icone = b->icon();
        b->setIcon(QIcon());
        const QImage sem = teste::foto(b);
        b->setIcon(icone);
        const QRgb face = teste::corDeFundo(sem);
        int contraste = 0;
        for (int y = 0; y < com.height(); ++y)
            for (int x = 0; x < com.width(); ++x)
                if (com.pixel(x, y) != sem.pixel(x, y))
                    contraste = std::max(contraste, std::abs(qGray(com.pixel(x, y)) - qGray(face)));
        return Botao{face, contraste};
    };
    for (const QString& s : teste::skinsDoPrograma()) {
        SCOPED_TRACE(s.toStdString());
        // The skin is applied before the window is built and, being declared first, is destroyed
        // after it, so the window lives entirely under one skin.
        const teste::Aparencia aparencia(s);
        ASSERT_TRUE(aparencia.carregada());
        catalogo::FrmCadProd w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        grade(&w)->setFocus();   // no button drawn with the focus
        QCoreApplication::processEvents();
        auto* relatorio = teste::filho<QPushButton>(&w, "RelatorioProd");
        ASSERT_FALSE(relatorio->isEnabled());
        const Botao desabilitado = olha(relatorio);
        for (const char* nome : {"Incluir", "AltPreco", "sair"}) {
            SCOPED_TRACE(nome);
            const Botao habilitado = olha(teste::filho<QPushButton>(&w, nome));
            // Brightness is compared in grey so that skins of different hues follow one rule.
            // Three enabled buttons are measured, since a skin has to hold the rule against more
            // than one picture.
            EXPECT_LE(qGray(desabilitado.face), qGray(habilitado.face))
                << std::hex << desabilitado.face << " brighter than " << habilitado.face;
            EXPECT_LT(desabilitado.contraste, habilitado.contraste);
            EXPECT_GE(habilitado.contraste, 100) << "an enabled picture reads on its face";
        }
        // The lower bound keeps the picture from vanishing: a disabled icon must be fainter than
        // the enabled ones and still more than 20 grey levels from its face.
        EXPECT_GT(desabilitado.contraste, 20) << "still there to be seen";
    }
}

int g_relatorios = 0;

// The stock report is reached by name: its button lights up once the window is registered,
// also for a register built before that, and opens it.
TEST_F(CadastroProdutos, RelatorioDeEstoquePeloNome)
{
    // The register is built before the report has an opener, so its button starts disabled.
    // Showing the window looks the name up again, which is why the button is enabled after show()
    // and not merely for registers built later.
    catalogo::FrmCadProd w;
    auto* relatorio = teste::filho<QPushButton>(&w, "RelatorioProd");
    EXPECT_FALSE(relatorio->isEnabled());
    shell::registraAbridor("frmListaProd", [] { ++g_relatorios; });
    g_relatorios = 0;
    w.show();
    ASSERT_TRUE(relatorio->isEnabled());
    clica(&w, "RelatorioProd");
    EXPECT_EQ(g_relatorios, 1);
    {
        catalogo::FrmCadProd outra;
        EXPECT_TRUE(teste::filho<QPushButton>(&outra, "RelatorioProd")->isEnabled());
    }
    // Removes the opener, because other tests here expect the report button to be disabled and the
    // registry outlives this fixture.
    shell::registraAbridor("frmListaProd", nullptr);
}

TEST_F(CadastroProdutos, GradeLeSoAsLinhasDaTela)
{
    // The recursive query writes 3000 products in one statement. Names are padded to five digits,
    // P00001 to P03000, so their text order is also their numeric order.
    inst.sql(inst.bancoPrincipal(),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO CadProdutos (Codigo, Produto, PV, QE) SELECT i, printf('P%05d', i), 1, 1 FROM n");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    auto* m = dynamic_cast<ui::ModeloCursor*>(grade(&w)->model());
    ASSERT_NE(m, nullptr);
    // The model must know the full count, so the scroll bar is right, while having read fewer than
    // 1000 rows. Events are processed first so that the grid has painted and asked for the rows it
    // shows.
    EXPECT_EQ(m->rowCount(), 3000);
    EXPECT_LT(m->linhasLidas(), 1000);
}

TEST_F(CadastroProdutos, MenuEBotaoDaBarraAbremComAVerificacaoDeAcesso)
{
    catalogo::registra();
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    m->atualizaDisponiveis();
    auto* item = m->findChild<QAction*>("mnuCadProd");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Cadastro de Produtos");
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(teste::filho<QWidget>(m, "Produtos")->isEnabled());
    {
        teste::Modais modais;
        modais.quando("frmCadProd", teste::eFecha([](QWidget* w) { clica(w, "sair"); }));
        ASSERT_TRUE(teste::escolheMenu(m, "mnuCadProd"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmCadProd"});
    }
    EXPECT_FALSE(frmCadProd::dtaCadProdutos().emUso()) << "closing the register releases its cursor";
    g::TipoUsuario = "OPERADOR";
    {
        teste::Modais modais;
        modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
        // This window must not open for an operator who cancels the supervisor's password. The
        // handler records the failure and also closes the window, because a modal window left open
        // would hold up the whole run.
        modais.quando("frmCadProd", [](QWidget* w) {
            ADD_FAILURE() << "opened without the supervisor";
            w->close();
        });
        teste::Mensagens msgs;
        msgs.tolerarInesperadas();
        ASSERT_TRUE(teste::escolheMenu(m, "mnuCadProd"));
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    }
    // The main window and the openers outlast the fixture, so they are taken down here.
    // catalogo::registra also registered the supplier window, hence the second name.
    shell::MdiPrincipal::descarrega();
    shell::registraAbridor("frmCadProd", nullptr);
    shell::registraAbridor("frmCadFornecedor", nullptr);
}

TEST_F(CadastroProdutos, IncluirComMargemEnterESalvar)
{
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Incluir");
    EXPECT_TRUE(editando(&w));
    EXPECT_FALSE(grade(&w)->isVisible());
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "AltPreco")->isEnabled());
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "AltQDE")->isEnabled());
    EXPECT_EQ(caixa(&w, "Validade")->text(), "09/04/2024");
    EXPECT_EQ(caixa(&w, "icms")->text(), "FF");
    EXPECT_TRUE(caixa(&w, "codigo")->hasFocus());
    EXPECT_TRUE(teste::filho<QCheckBox>(&w, "UseBal")->isChecked()) << "an empty catalogue starts ticked";
    // The box began ticked, so one click clears it; the saved row below therefore ends with
    // Balanca 0.
    teste::clicaMarca(teste::filho<QCheckBox>(&w, "UseBal"));
    // Enter walks the boxes; in the margin it works the price out.
    teste::teclas(caixa(&w, "codigo"), "123");
    enter(caixa(&w, "codigo"));
    EXPECT_TRUE(caixa(&w, "Validade")->hasFocus());
    enter(caixa(&w, "Validade"));
    teste::teclas(caixa(&w, "descricao"), "arroz tipo 1");
    enter(caixa(&w, "descricao"));
    teste::teclas(caixa(&w, "custo"), "10,00");
    enter(caixa(&w, "custo"));
    EXPECT_TRUE(caixa(&w, "margem")->hasFocus());
    // Enter in the margin adds it to the cost: 10,00 plus 30% gives 13,00. The price box was
    // blank, which is the condition for the sum to be made.
    teste::teclas(caixa(&w, "margem"), "30");
    enter(caixa(&w, "margem"));
    EXPECT_EQ(caixa(&w, "venda")->text(), "13,00");
    EXPECT_TRUE(caixa(&w, "venda")->hasFocus());
    enter(caixa(&w, "venda"));
    EXPECT_TRUE(caixa(&w, "icms")->hasFocus());
    enter(caixa(&w, "icms"));
    EXPECT_TRUE(caixa(&w, "minimo")->hasFocus());
    teste::teclas(caixa(&w, "minimo"), "2");
    enter(caixa(&w, "minimo"));
    auto* un = teste::filho<QComboBox>(&w, "UnidMed");
    EXPECT_TRUE(un->hasFocus());
    teste::digitaCombo(un, "KG");
    enter(un->lineEdit());
    EXPECT_TRUE(caixa(&w, "maximo")->hasFocus());
    enter(caixa(&w, "maximo"));
    auto* salvar = teste::filho<QPushButton>(&w, "Salvar");
    EXPECT_TRUE(salvar->hasFocus());
    enter(salvar);
    EXPECT_FALSE(editando(&w));
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "AltPreco")->isEnabled());
    // The description was typed in small letters and is stored in capitals. Stock and maximum were
    // left untyped and are stored as 0, and the date shown as 09/04/2024 is stored as 2024-04-09.
    EXPECT_EQ(linhas("Codigo, Produto, CM, MARGEM, PV, QE, ICMS, EM, EMax, validade, UnidMedida, Balanca"),
              QStringList{"123 | ARROZ TIPO 1 | 10 | 30 | 13 | 0 | FF | 2 | 0 | 2024-04-09 | KG | 0"});
    EXPECT_EQ(apoio_produtos::atual(&w), "ARROZ TIPO 1");
}

TEST_F(CadastroProdutos, ProdutoPesadoCadastradoSoPeloTeclado)
{
    // Every key goes where the keyboard sends it: to the focus, the unit's combo box included.
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Incluir");
    // Each pair holds what is typed in the focused box and the name of the box that must have the
    // focus after Enter. A blank text accepts what the box already has: the date, the computed
    // price of 20,00 plus 50% = 30,00, and the ICMS.
    const struct { const char* digitado; const char* depois; } passos[] = {
        {"200", "Validade"}, {"", "descricao"}, {"queijo minas", "custo"}, {"20,00", "margem"},
        {"50", "venda"},     {"", "icms"},      {"", "minimo"},            {"1", "UnidMed"},
        {"KG", "maximo"},    {"50", "Salvar"},
    };
    for (const auto& p : passos) {
        teste::teclasNoFoco(QString::fromUtf8(p.digitado));
        teste::tecla(Qt::Key_Return);
        // A wrong focus stops the test at once, since the remaining keys would be typed into other
        // boxes and the later failures would mislead.
        ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), p.depois) << "Enter after " << p.digitado;
    }
    EXPECT_EQ(caixa(&w, "venda")->text(), "30,00");
    // The focus is on Salvar after the last step, so this Enter saves.
    teste::tecla(Qt::Key_Return);
    EXPECT_FALSE(editando(&w));
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "GridProd") << "not a read-only date box";
    EXPECT_EQ(linhas("Codigo, Produto, CM, MARGEM, PV, EM, EMax, UnidMedida"),
              QStringList{"200 | QUEIJO MINAS | 20 | 50 | 30 | 1 | 50 | KG"});
}

TEST_F(CadastroProdutos, RegraDaMargemSoSemPreco)
{
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Enter in the margin computes a price only where there is none: blank or "0" counts as none,
    // while 12,00 stays although 30% over 10,00 would be 13,00. In the fourth case 9,99 x 1,333333
    // = 13,3199..., rounded to 13,32. A blank margin gives "0,00", not the cost. In the last case
    // the price stays "5" exactly as typed, without being reformatted.
    const struct { const char* custo; const char* margem; const char* venda; const char* depois; } casos[] = {
        {"10,00", "30", "", "13,00"}, {"10,00", "30", "12,00", "12,00"}, {"10,00", "", "", "0,00"},
        {"9,99", "33,3333", "0", "13,32"}, {"", "30", "5", "5"}};
    clica(&w, "Incluir");
    for (const auto& c : casos) {
        digita(&w, "custo", QString::fromUtf8(c.custo));
        digita(&w, "margem", QString::fromUtf8(c.margem));
        digita(&w, "venda", QString::fromUtf8(c.venda));
        // The previous round left the focus in the price box, so it is brought back to the margin
        // before Enter; the final check then sees a real move.
        caixa(&w, "margem")->setFocus();
        enter(caixa(&w, "margem"));
        EXPECT_EQ(caixa(&w, "venda")->text(), QString::fromUtf8(c.depois)) << c.custo << " " << c.margem;
        EXPECT_TRUE(caixa(&w, "venda")->hasFocus());
    }
}

TEST_F(CadastroProdutos, CodigoSoDeUmAVinteDigitos)
{
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Several of these would pass a general number test, such as "-7", "1E3" or "+5". A code is
    // plain text of digits, so signs, exponents, separators and spaces are refused, also at either
    // end, where they are not trimmed away.
    const char* recusados[] = {"ABC", "1,5", "-7", "1E3", " 12", "12 ", "", "1 2", "+5", "0x1F"};
    clica(&w, "Incluir");
    digita(&w, "descricao", "arroz");
    for (const char* cod : recusados) {
        digita(&w, "codigo", QString::fromUtf8(cod));
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("A Descrição do Codigo é Inválida, Verifique!!!"));
        clica(&w, "Salvar");
        ASSERT_EQ(msgs.mostradas().size(), 1u) << cod;
        EXPECT_EQ(msgs.mostradas()[0].titulo, QString::fromUtf8("Codigo Inválido"));
        EXPECT_TRUE(editando(&w)) << cod;
        EXPECT_TRUE(caixa(&w, "codigo")->hasFocus()) << cod;
        // The description is still in small letters: a refused code stops the save before the text
        // is turned into capitals.
        EXPECT_EQ(caixa(&w, "descricao")->text(), "arroz") << "what was typed stays";
    }
    EXPECT_TRUE(linhas().isEmpty());
    for (const char* cod : {"7891234567895", "12345678901234567890", "0"}) {
        // After the refused codes the new product is still pending, so the first round goes on
        // with it; later rounds start after a successful save and need Incluir again.
        if (!editando(&w)) clica(&w, "Incluir");
        digita(&w, "codigo", cod);
        digita(&w, "descricao", QString("p") + cod);
        clica(&w, "Salvar");
        EXPECT_FALSE(editando(&w)) << cod;
    }
    // Codes are compared as text, so the 20-digit one, beginning with 1, comes before the shorter
    // one beginning with 7. They are also stored digit for digit; a 64-bit signed integer could
    // not hold the longest.
    EXPECT_EQ(linhas("Codigo"), (QStringList{"0", "12345678901234567890", "7891234567895"}));
}

TEST_F(CadastroProdutos, SalvarValidaNaOrdemEGuardaZerosEUnidade)
{
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Incluir");
    digita(&w, "codigo", "1");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("A Descrição do produto não pode ser em branco"));
        clica(&w, "Salvar");
        EXPECT_EQ(msgs.mostradas().at(0).titulo, "ERROR");
        EXPECT_TRUE(caixa(&w, "descricao")->hasFocus());
    }
    digita(&w, "descricao", "sabao");
    for (const char* nome : {"custo", "margem", "venda"}) {
        // One fault at a time: the box is cleared again at the end of the round, so the next
        // message can come only from the next box. A blank value is accepted and stored as 0.
        digita(&w, nome, "abc");
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("O Valor não é Inválida, Verifique!!!"));
        clica(&w, "Salvar");
        EXPECT_EQ(msgs.mostradas().at(0).titulo, msg::tituloAplicacao());
        EXPECT_TRUE(caixa(&w, nome)->hasFocus()) << nome;
        digita(&w, nome, "");
    }
    // February 2024 has 29 days, so the 31st is refused here and the 29th is accepted further
    // down.
    digita(&w, "Validade", "31/02/2024");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Entre com um formato de data válido!!!"));
        clica(&w, "Salvar");
        EXPECT_EQ(msgs.mostradas().at(0).titulo, "Erro Validade");
        EXPECT_EQ(msgs.mostradas().at(0).icone(), msg::Exclamation);
        EXPECT_TRUE(caixa(&w, "Validade")->hasFocus());
    }
    EXPECT_TRUE(linhas().isEmpty());
    digita(&w, "Validade", "29/02/2024");
    // A unit of three letters is not kept; the row is saved with UN, without a message.
    teste::digitaCombo(teste::filho<QComboBox>(&w, "UnidMed"), "CXA");
    clica(&w, "Salvar");
    EXPECT_EQ(linhas("Codigo, Produto, CM, MARGEM, PV, EM, EMax, QE, UnidMedida, validade"),
              QStringList{"1 | SABAO | 0 | 0 | 0 | 0 | 0 | 0 | UN | 2024-02-29"});
    // Two letters as typed; nothing becomes UN.
    const struct { const char* unidade; const char* guardada; } unidades[] = {{"CX", "CX"}, {"", "UN"}, {"PÇ", "PÇ"}};
    for (const auto& u : unidades) {
        clica(&w, "Editar");
        teste::digitaCombo(teste::filho<QComboBox>(&w, "UnidMed"), QString::fromUtf8(u.unidade));
        clica(&w, "Salvar");
        EXPECT_EQ(linhas("UnidMedida"), QStringList{QString::fromUtf8(u.guardada)});
    }
}

TEST_F(CadastroProdutos, CodigoRepetidoAvisaEGuardaODigitado)
{
    produto("123", "ARROZ");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Incluir");
    // The code already exists, so the save reaches the table and is refused there. The new row
    // must stay pending with its values, which lets the user change the code alone and save again.
    digita(&w, "codigo", "123");
    digita(&w, "descricao", "feijao");
    digita(&w, "custo", "4,50");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Esse código ja esta cadastrado escolha outro!!!"));
        clica(&w, "Salvar");
    }
    EXPECT_TRUE(editando(&w));
    EXPECT_TRUE(caixa(&w, "codigo")->hasFocus());
    // Unlike after a refused code format, the box now has capitals: the checks had passed and the
    // text was already prepared for the table.
    EXPECT_EQ(caixa(&w, "descricao")->text(), "FEIJAO");
    EXPECT_EQ(caixa(&w, "custo")->text(), "4,50");
    EXPECT_EQ(linhas("Codigo, Produto"), QStringList{"123 | ARROZ"});
    digita(&w, "codigo", "124");
    clica(&w, "Salvar");
    EXPECT_FALSE(editando(&w));
    EXPECT_EQ(linhas("Codigo, Produto, CM"), (QStringList{"123 | ARROZ | 0.5", "124 | FEIJAO | 4.5"}));
    EXPECT_EQ(apoio_produtos::atual(&w), "FEIJAO");
    // Editing a code into one that exists fails the same way.
    clica(&w, "Editar");
    digita(&w, "codigo", "123");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Esse código ja esta cadastrado escolha outro!!!"));
        clica(&w, "Salvar");
    }
    EXPECT_TRUE(editando(&w));
    clica(&w, "Cancelar");
    EXPECT_EQ(linhas("Codigo, Produto"), (QStringList{"123 | ARROZ", "124 | FEIJAO"}));
    // Cancelling after a failed save must give up the changed code without moving the register to
    // the product that owns it.
    EXPECT_EQ(apoio_produtos::atual(&w), "FEIJAO") << "the product edited stays current";
    // Esc drops the pending edit as Cancelar does, and the window stays.
    clica(&w, "Editar");
    digita(&w, "descricao", "outro");
    QTest::keyClick(caixa(&w, "descricao"), Qt::Key_Escape);
    EXPECT_FALSE(editando(&w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(apoio_produtos::atual(&w), "FEIJAO");
    EXPECT_EQ(linhas("Produto"), (QStringList{"ARROZ", "FEIJAO"}));
}

TEST_F(CadastroProdutos, EntrarNaCaixaSelecionaOTexto)
{
    produto("1", "ARROZ", 2.0);
    // Gives the date box some text, since the product was written without a date.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET validade = '2024-12-31'");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Editar");
    for (const char* nome : {"codigo", "Validade", "descricao", "custo", "margem", "venda", "icms", "minimo", "maximo"}) {
        QLineEdit* e = caixa(&w, nome);
        // An empty box would pass the comparison below with nothing selected, so it is given a
        // digit first. The selection is then cleared, so that what is found afterwards comes from
        // entering the box.
        if (e->text().isEmpty()) e->setText("7");
        e->deselect();
        e->setFocus();
        // The selection may arrive a little after the focus, so the test waits for it, up to half
        // a second, before comparing.
        teste::aguarda([&] { return e->hasSelectedText(); }, 500);
        EXPECT_EQ(e->selectedText(), e->text()) << nome;
    }
}

TEST_F(CadastroProdutos, EditarGuardaSoOQueOUsuarioMudou)
{
    produto("1", "ARROZ", 5.0, 10);
    // The tick and both dates start with known values, so a save that rewrites untouched boxes
    // would show up in the final row.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET dtUltVenda = '2024-03-01', Balanca = 1, validade = '2024-12-31'");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Editar");
    EXPECT_TRUE(editando(&w));
    EXPECT_TRUE(caixa(&w, "codigo")->hasFocus());
    EXPECT_EQ(caixa(&w, "Estoque")->text(), "10");
    EXPECT_EQ(caixa(&w, "dtUltVenda")->text(), "01/03/2024");
    EXPECT_TRUE(teste::filho<QCheckBox>(&w, "UseBal")->isChecked());
    // A sale is closed meanwhile through a cursor of its own, as a till does: its stock and
    // sale date must survive the save.
    {
        Cursor venda;
        venda.DatabaseName = g::CaminhoBanco;
        venda.RecordSource = "SELECT * FROM CadProdutos WHERE Codigo = ?";
        venda.Parametros = {"1"};
        ASSERT_TRUE(venda.Refresh());
        ASSERT_TRUE(venda.Edit());
        // The register read stock 10 when the edit began; this leaves 7 in the table. Saving the
        // whole form would put 10 back and lose the sale, so the save may write just the fields
        // the user changed, here the description.
        ASSERT_TRUE(venda.define("QE", venda.numero("QE") - 3));
        ASSERT_TRUE(venda.define("dtUltVenda", QDate(2024, 3, 10)));
        ASSERT_TRUE(venda.Update());
    }
    digita(&w, "descricao", "arroz integral");
    clica(&w, "Salvar");
    EXPECT_EQ(linhas("Codigo, Produto, QE, dtUltVenda, PV, Balanca"),
              QStringList{"1 | ARROZ INTEGRAL | 7 | 2024-03-10 | 5 | 1"});
    // The box showed 01/03/2024 during the edit. After the save it shows the date written by the
    // other cursor, so the row has been read again.
    EXPECT_EQ(caixa(&w, "dtUltVenda")->text(), "10/03/2024");
    clica(&w, "Editar");
    // Here the tick is the user's change, so it is written: Balanca goes from 1 to 0.
    teste::clicaMarca(teste::filho<QCheckBox>(&w, "UseBal"));
    clica(&w, "Salvar");
    EXPECT_EQ(linhas("Balanca"), QStringList{"0"});
}

TEST_F(CadastroProdutos, BalancaDoNovoComecaComADoProdutoAtual)
{
    produto("1", "ARROZ");
    produto("2", "BANANA");
    // Only BANANA is marked for the scale; ARROZ keeps a null, which shows as an unticked box.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET Balanca = 1 WHERE Codigo = '2'");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    auto* marca = teste::filho<QCheckBox>(&w, "UseBal");
    clica(&w, "Incluir");
    EXPECT_FALSE(marca->isChecked());
    clica(&w, "Cancelar");
    auto* g = grade(&w);
    // A new product copies the tick of the product that is current when Incluir is clicked, so the
    // current row is moved to BANANA first.
    g->setCurrentIndex(g->model()->index(1, 1));
    clica(&w, "Incluir");
    EXPECT_TRUE(marca->isChecked());
    digita(&w, "codigo", "3");
    digita(&w, "descricao", "carne");
    clica(&w, "Salvar");
    // ARROZ still has its null, so starting and cancelling an insertion over it wrote nothing to
    // its row.
    EXPECT_EQ(linhas("Codigo, Balanca"), (QStringList{"1 | ", "2 | 1", "3 | 1"}));
}

TEST_F(CadastroProdutos, IncluirComLinhaPendenteAvisaESalvarSemPendenteTambem)
{
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    clica(&w, "Incluir");
    digita(&w, "codigo", "5");
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("O CADASTRO ANTERIOR AINDA NÃO FOI SALVO PARA PODER INICIAR UM PRÓXIMO"));
        // A second Incluir must not throw away the row being typed. It warns, keeps the code and
        // returns the focus to it; Cancelar is what gives the row up.
        clica(&w, "Incluir");
    }
    EXPECT_EQ(caixa(&w, "codigo")->text(), "5");
    EXPECT_TRUE(caixa(&w, "codigo")->hasFocus());
    clica(&w, "Cancelar");
    EXPECT_FALSE(editando(&w));
    // An empty catalogue: Editar has no product to edit, so the save has nothing pending.
    clica(&w, "Editar");
    // All boxes get valid contents so that the save passes its checks and gets as far as finding
    // that no row is pending.
    digita(&w, "codigo", "9");
    digita(&w, "descricao", "nada");
    digita(&w, "Validade", "01/01/2025");
    {
        teste::Mensagens msgs;
        msgs.espera("Produto ja foi gravado, para novo produto clique no sinal de + ");
        clica(&w, "Salvar");
    }
    EXPECT_TRUE(linhas().isEmpty());
}

TEST_F(CadastroProdutos, EditarEEntradaSoParaAdministrador)
{
    produto("1", "ARROZ");
    // The opener is registered so that the entries button is enabled and the refusal comes from
    // the user's type. If it is called all the same, the test fails.
    shell::registraAbridor("frmEntrada", [] { ADD_FAILURE() << "stock entries opened"; });
    g::TipoUsuario = "OPERADOR";
    {
        catalogo::FrmCadProd w;
        w.show();
    QApplication::setActiveWindow(&w);
        EXPECT_TRUE(teste::filho<QPushButton>(&w, "entradaemgrupo")->isEnabled());
        for (const char* b : {"Editar", "entradaemgrupo"}) {
            teste::Mensagens msgs;
            msgs.espera("Somente Para Senha de Administrador");
            clica(&w, b);
            EXPECT_EQ(msgs.mostradas().at(0).titulo, msg::tituloAplicacao());
            EXPECT_FALSE(editando(&w)) << b;
        }
    }
    // The opener lambda has no captures, so the counter is static. It is set to zero separately
    // because the initialiser runs once for the whole program, even if the test is repeated.
    static int aberta = 0;
    aberta = 0;
    shell::registraAbridor("frmEntrada", [] { ++aberta; });
    g::TipoUsuario = "ADMINISTRADOR";
    {
        catalogo::FrmCadProd w;
        w.show();
    QApplication::setActiveWindow(&w);
        clica(&w, "entradaemgrupo");
        EXPECT_EQ(aberta, 1);
    }
    shell::registraAbridor("frmEntrada", nullptr);
}

TEST_F(CadastroProdutos, ExcluirPerguntaEPassaPeloSupervisor)
{
    produto("1", "ARROZ");
    produto("2", "BANANA");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão -> ARROZ"), msg::No);
        clica(&w, "Excluir");
        const msg::Caixa& c = msgs.mostradas().at(0);
        EXPECT_EQ(c.titulo, "Excluir Produto");
        EXPECT_EQ(c.botoes(), msg::YesNo);
        EXPECT_EQ(c.icone(), msg::Question);
        // The second button, No, is the default, so a hasty Enter on the question deletes nothing.
        EXPECT_EQ(c.padrao(), msg::DefaultButton2);
    }
    EXPECT_EQ(linhas("Codigo").size(), 2);
    auto* g = grade(&w);
    // Rows are in description order, so row 1 is BANANA. The question names the current product,
    // and after the deletion the register moves to ARROZ, the one that is left.
    g->setCurrentIndex(g->model()->index(1, 1));
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão -> BANANA"), msg::Yes);
        clica(&w, "Excluir");
    }
    EXPECT_EQ(linhas("Codigo"), QStringList{"1"});
    EXPECT_EQ(apoio_produtos::atual(&w), "ARROZ");
    g::TipoUsuario = "OPERADOR";
    {
        teste::Modais modais;
        modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
        teste::Mensagens msgs;   // a refused supervisor shows nothing
        clica(&w, "Excluir");
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
        // The supervisor is asked before the confirmation, so cancelling the password ends the
        // deletion without any question.
        EXPECT_TRUE(msgs.mostradas().empty());
    }
    EXPECT_EQ(linhas("Codigo"), QStringList{"1"});
    // With no product there is nothing to ask about.
    g::TipoUsuario = "ADMINISTRADOR";
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos");
    // The table was emptied behind the register's back. Sorting runs the query again, so the
    // register learns that it has no product before Excluir is clicked.
    clica(&w, "OrdemCodigo");
    {
        teste::Mensagens msgs;
        clica(&w, "Excluir");
        EXPECT_TRUE(msgs.mostradas().empty());
    }
}

TEST_F(CadastroProdutos, LocalizarPorCodigoOuPeloSeletor)
{
    produto("10", "ARROZ");
    produto("20", "BANANA");
    produto("30", "BATATA");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    {
        teste::Mensagens msgs;
        // An answer made of digits is taken as a code and searched directly; no picker is
        // expected.
        msgs.esperaEntrada("Digite o Codigo do Produto..:", "30", true, false);
        clica(&w, "Localizar");
        EXPECT_EQ(msgs.mostradas().at(0).titulo, "Localizar Produto");
    }
    EXPECT_EQ(apoio_produtos::atual(&w), "BATATA");
    {
        teste::Mensagens msgs;
        msgs.esperaEntrada("Digite o Codigo do Produto..:", "99", true, false);
        msgs.espera(QString::fromUtf8("Produto não Localizado!!!, Verifique"));
        clica(&w, "Localizar");
    }
    // A text: the picker on the descriptions that begin with it; its pick becomes current.
    {
        teste::Mensagens msgs;
        // The match ignores case: "ba" finds BANANA and BATATA and leaves ARROZ out. The picker's
        // first row is BANANA, and the register must move to it from BATATA.
        msgs.esperaEntrada("Digite o Codigo do Produto..:", "ba", true, false);
        teste::Modais modais;
        modais.quando("frmConsultaDescr", teste::eFecha([](QWidget* d) {
            auto* g = teste::filho<QTableView>(d, "DBGrid1");
            EXPECT_EQ(teste::linhasDaGrade(g).size(), 2);
            g->setCurrentIndex(g->model()->index(0, 0));
            QTest::keyClick(g, Qt::Key_Return);
        }));
        clica(&w, "Localizar");
        EXPECT_EQ(modais.abertas(), QStringList{"frmConsultaDescr"});
    }
    EXPECT_EQ(apoio_produtos::atual(&w), "BANANA");
    // The pick was deleted by another workstation while the picker was open.
    {
        teste::Mensagens msgs;
        msgs.esperaEntrada("Digite o Codigo do Produto..:", "bat", true, false);
        msgs.espera(QString::fromUtf8("Produto não Localizado!!!, Verifique"));
        teste::Modais modais;
        modais.quando("frmConsultaDescr", teste::eFecha([&](QWidget* d) {
            // The deletion happens after the picker has listed BATATA and before Enter picks it.
            // The register gets a code that no longer exists, so it has to search again, say that
            // it was not found and stay on BANANA.
            inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos WHERE Codigo = '30'");
            QTest::keyClick(teste::filho<QTableView>(d, "DBGrid1"), Qt::Key_Return);
        }));
        clica(&w, "Localizar");
    }
    // A cancelled picker finds nothing, whatever code the sales screen's box still holds.
    frmVendas::defineTxtPesquisa("10");
    // "1,5" is no code, so it goes to the picker as text, and a blank answer opens the picker on
    // the whole catalogue. That is two products by now, since BATATA was deleted above.
    for (const char* resposta : {"1,5", ""}) {
        teste::Mensagens msgs;
        msgs.esperaEntrada("Digite o Codigo do Produto..:", resposta, QString(resposta).size() > 0, false);
        teste::Modais modais;
        modais.quando("frmConsultaDescr", teste::eFecha([&](QWidget* d) {
            if (!*resposta) {
                EXPECT_EQ(teste::linhasDaGrade(teste::filho<QTableView>(d, "DBGrid1")).size(), 2);
            }
            clica(d, "sair");
        }));
        clica(&w, "Localizar");
        EXPECT_EQ(modais.abertas(), QStringList{"frmConsultaDescr"}) << resposta;
        // The one message counted is the input box itself.
        EXPECT_TRUE(msgs.mostradas().size() == 1u) << "no message after a cancelled picker";
    }
    EXPECT_EQ(apoio_produtos::atual(&w), "BANANA");
    // The search text is shared with the sales screen and does not belong to the fixture, so it is
    // cleared for the tests that follow.
    frmVendas::defineTxtPesquisa("");
}

TEST_F(CadastroProdutos, OrdenarPorCodigoETextoEVoltar)
{
    produto("9", "ABACATE");
    produto("10", "ZIMBRO");
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)).at(0), "9 | ABACATE | 10 | R$ 1,00");
    // A new row is pending when the order changes, so the test also covers a sort in the middle of
    // an insertion. The row count at the end shows that the dropped row was not saved.
    clica(&w, "Incluir");
    clica(&w, "OrdemCodigo");
    EXPECT_FALSE(editando(&w)) << "sorting drops the pending row";
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "OrdemCodigo")->isVisible());
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "OrdemDescri")->isVisible());
    // Codes sort as text: "10" comes before "9" because "1" is less than "9".
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)), (QStringList{"10 | ZIMBRO | 10 | R$ 1,00", "9 | ABACATE | 10 | R$ 1,00"}));
    // Every user of the shared cursor sees the order.
    EXPECT_EQ(frmCadProd::dtaCadProdutos().cursor().campo("Produto").toString(), "ZIMBRO");
    clica(&w, "OrdemDescri");
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "OrdemCodigo")->isVisible());
    EXPECT_EQ(apoio_produtos::atual(&w), "ABACATE");
    EXPECT_TRUE(linhas().size() == 2);
}

TEST_F(CadastroProdutos, FecharComLinhaPendenteDescartaELiberaOCursor)
{
    produto("1", "ARROZ");
    {
        catalogo::FrmCadProd w;
        w.show();
    QApplication::setActiveWindow(&w);
        EXPECT_TRUE(frmCadProd::dtaCadProdutos().emUso());
        clica(&w, "Editar");
        digita(&w, "descricao", "outro");
        // The window closes during an edit with a changed description. Closing must drop the edit
        // before it lets the cursor go, or the next user would find it pending; the table still
        // says ARROZ.
        w.close();
    }
    EXPECT_FALSE(frmCadProd::dtaCadProdutos().emUso());
    EXPECT_EQ(linhas("Produto"), QStringList{"ARROZ"});
}

TEST_F(CadastroProdutos, AbertoSobreOCursorJaEmUsoFicaOndeEle)
{
    produto("1", "ARROZ");
    produto("2", "BANANA");
    Cursor& c = frmCadProd::dtaCadProdutos().cursor();
    // The cursor is in use and placed on the second product before the register exists. Opening
    // must not run the query again or go to the first row, as that would show ARROZ.
    ASSERT_TRUE(c.FindFirst("Codigo = ?", {"2"}));
    catalogo::FrmCadProd w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(apoio_produtos::atual(&w), "BANANA");
}

} // namespace
