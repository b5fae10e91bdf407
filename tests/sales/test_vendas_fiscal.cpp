// The sales screen with its devices: the fiscal coupon printed by the emulated vendor library
// after the sale is recorded, the model of this moment at each closing, the refusal of a fiscal
// workstation without a driver, the cash drawer on Ctrl+G and the rescale of the screen.
#include "apoio_vendas.h"
#include "shell/apoio_config.h"
#include "support/Diario.h"

#include "shop/CursorProdutos.h"
#include "sales/AutoResize.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"

#include <QTableView>


namespace {

using apoio::Vendas;

struct VendasComDispositivos : Vendas {
    void SetUp() override
    {
        Vendas::SetUp();
        for (const char* e : {"BemaFi32", "DarumaFramework", "mp2032"}) ASSERT_TRUE(diario::emuladorExiste(e)) << e;
        diario::usaEmuladores();
        diario::limpaTudo();
    }
    void estacao(const char* fiscal, const char* modelo, const char* gavetaDin = "NÃO", const char* localGaveta = "LPT1")
    {
        parametro("Fiscal", QString::fromUtf8(fiscal));
        parametro("NomeFiscal", QString::fromUtf8(modelo));
        parametro("GavetaDin", QString::fromUtf8(gavetaDin));
        parametro("LocalGaveta", QString::fromUtf8(localGaveta));
        g::ModeloFiscal = QString::fromUtf8(modelo);
    }
    // Two items by code, then cash with the amount typed.
    void vendeDoisItens(const QString& pago)
    {
        entra("000042");
        entra("000487");
        EXPECT_EQ(total(), "R$ 15,98");
        pagaDinheiro(pago);
    }
    QStringList caixa()
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, tipo, tipPagam, printf('%.2f', Valor) FROM MovCaixa "
                                                         "WHERE tipo LIKE 'Venda%' ORDER BY rowid");
    }
    QStringList movProd()
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, Codigo, Quantid, Tipo FROM MovProd ORDER BY rowid");
    }
};

// Bematech: the sale is recorded, then the coupon goes to the printer with the number committed
// (the journal already held 57), never a number of its own.
TEST_F(VendasComDispositivos, EstacaoFiscalGravaEDepoisImprimeOCupomComONumeroGravado)
{
    estacao("SIM", "BEMATECH");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo) VALUES (57, 'Entrada')");
    abre();
    vendeDoisItens("20");
    EXPECT_EQ(caixa(), (QStringList{"58 | Venda A Vista Dinheiro | Dinheiro | 15.98"}));
    EXPECT_EQ(movProd(), (QStringList{"58 | 000042 | 1 | Saida", "58 | 000487 | 1 | Saida"}));
    EXPECT_TRUE(venda().isEmpty());
    const QStringList j = diario::le("BemaFi32");
    EXPECT_EQ(diario::funcoes("BemaFi32"),
              (QStringList{"Bematech_FI_VendeItem", "Bematech_FI_RetornoImpressora", "Bematech_FI_VendeItem",
                           "Bematech_FI_RetornoImpressora", "Bematech_FI_FechaCupom", "Bematech_FI_RetornoImpressora"}))
        << j.join("\n").toStdString();
    ASSERT_EQ(j.size(), 6);
    EXPECT_TRUE(j[0].contains("\"0000000000042\", \"ARROZ TIPO 1")) << j[0].toStdString();
    EXPECT_TRUE(j[2].contains("\"0000000000487\", \"FEIJAO")) << j[2].toStdString();
    EXPECT_TRUE(j[4].startsWith(R"(Bematech_FI_FechaCupom("Dinheiro", "D", "$", "0,00", "20,00", )")) << j[4].toStdString();
    EXPECT_TRUE(j[4].contains("Cupom de Venda.: 58")) << j[4].toStdString();
    EXPECT_TRUE(j[4].contains(apoio::Operador)) << j[4].toStdString();
    // No text receipt on a fiscal workstation, and no drawer with GavetaDin "NÃO".
    EXPECT_TRUE(impressa.linhas().isEmpty());
    EXPECT_TRUE(diario::le("mp2032").isEmpty());
    EXPECT_EQ(g::ClienteVenda, 0);
}

// The fiscal coupon's discount total is what the driver added up for it (the line discount
// passed as 0,60): the screen does not write it over.
TEST_F(VendasComDispositivos, TotalDescontoDoCupomFiscalFicaComoODriverSomou)
{
    estacao("SIM", "BEMATECH");
    abre();
    entra("000042");
    responde(Qt::Key_F4, "Digite o Desconto em %...:", "10");
    pagaDinheiro();
    EXPECT_EQ(caixa(), (QStringList{"1 | Venda A Vista Dinheiro | Dinheiro | 5.39"}));
    EXPECT_EQ(g::TotalDesconto, "0,6");
}

// A printer that fails the coupon: the cashier reads the printer's answer, the sale stays recorded
// and the screen goes on to the next sale.
TEST_F(VendasComDispositivos, CupomQueFalhaAvisaEAVendaFicaGravada)
{
    estacao("SIM", "BEMATECH");
    diario::roteiro("BemaFi32", "Bematech_FI_FechaCupom", "-6");
    abre();
    {
        teste::Mensagens m;
        m.espera("Impressora desligada ou cabo de comunicação desconectado.", msg::OK, true);
        vendeDoisItens("20");
    }
    EXPECT_EQ(caixa(), (QStringList{"1 | Venda A Vista Dinheiro | Dinheiro | 15.98"}));
    EXPECT_TRUE(venda().isEmpty());
    EXPECT_TRUE(c<QPushButton>("Novavenda")->isVisible());
    EXPECT_EQ(diario::funcoes("BemaFi32").count("Bematech_FI_FechaCupom"), 1);
}

// The model stored in the settings window between two sales prints the next coupon at once;
// a model naming no driver refuses the third closing before anything is recorded.
TEST_F(VendasComDispositivos, ModeloMudadoNasConfiguracoesValeNaVendaSeguinte)
{
    estacao("SIM", "BEMATECH");
    g::TipoUsuario = "ADMINISTRADOR";
    configura::descarrega();
    abre();
    vendeDoisItens("20");
    EXPECT_FALSE(diario::le("BemaFi32").isEmpty());
    EXPECT_TRUE(diario::le("DarumaFramework").isEmpty());
    QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    diario::limpaTudo();

    configura_teste::gravaModeloFiscal("DARUMA - FS700");
    ASSERT_EQ(g::ModeloFiscal, "DarumaFS700");
    vendeDoisItens("20");
    EXPECT_EQ(caixa().size(), 2);
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    const QStringList daruma = diario::le("DarumaFramework");
    EXPECT_FALSE(daruma.isEmpty());
    EXPECT_EQ(diario::funcoes("DarumaFramework"),
              (QStringList{"iCFVender_ECF_Daruma", "iCFVender_ECF_Daruma", "iCFTotalizarCupom_ECF_Daruma",
                           "iCFEfetuarPagamento_ECF_Daruma", "iCFEncerrar_ECF_Daruma"}))
        << daruma.join("\n").toStdString();
    EXPECT_TRUE(daruma.join("\n").contains("Cupom de Venda.: 2 ")) << daruma.join("\n").toStdString();
    QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    diario::limpaTudo();

    // A model key of no driver (kept on a fiscal workstation): refused, nothing recorded, the
    // open sale stays and closes once a driver is set again.
    g::ModeloFiscal = "MODELO-INEXISTENTE";
    entra("000042");
    {
        teste::Mensagens m;
        m.espera(vendas::textoSemDriverFiscal(), msg::OK);
        pagaDinheiro();
    }
    EXPECT_EQ(caixa().size(), 2);
    EXPECT_EQ(venda().size(), 1);
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    EXPECT_TRUE(diario::le("DarumaFramework").isEmpty());
    EXPECT_FALSE(c<QGroupBox>("frameFinalVende")->isVisible());
    g::ModeloFiscal = "BEMATECH";
    pagaDinheiro();
    EXPECT_EQ(caixa().size(), 3);
    EXPECT_TRUE(venda().isEmpty());
    EXPECT_TRUE(diario::le("BemaFi32").join("\n").contains("Cupom de Venda.: 3"));
    QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    diario::limpaTudo();

    // No fiscal printer any more: the next sale prints the text receipt on the port.
    configura_teste::gravaModeloFiscal("NÃO");
    EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT Fiscal FROM ParamLocal"), (QStringList{"NÃO"}));
    parametro("LOCALCUPOM", "LPT1");
    entra("000042");
    pagaDinheiro("10");
    EXPECT_EQ(caixa().size(), 4);
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    EXPECT_TRUE(diario::le("DarumaFramework").isEmpty());
    ASSERT_GE(impressa.linhas().size(), 6);
    EXPECT_EQ(impressa.linhas()[5], " Cupom.:4 Data.: 10/03/2026 Hora.: 14:30:05");
    configura::descarrega();
}

// Ctrl+G pulses the drawer as the workstation routes it at that moment.
TEST_F(VendasComDispositivos, CtrlGAbreAGavetaPelaRotaDaEstacao)
{
    const QStringList pulsoCOM1{"IniciaPorta(\"COM1\") = 1", "Le_Status() = 24", "ComandoTX(<27><118><140>, 3) = 1"};
    estacao("NÃO", "NÃO", "SIM", "ECF");
    abre();
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(diario::le("mp2032"), pulsoCOM1);
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    // Fiscal now: the fiscal printer's drawer, whatever GavetaDin says.
    diario::limpaTudo();
    estacao("SIM", "BEMATECH", "NÃO", "LPT1");
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(diario::le("mp2032").isEmpty());
    EXPECT_EQ(diario::funcoes("BemaFi32").value(0), "Bematech_FI_AcionaGaveta");
    // A pulse the library could not send is told to the cashier.
    diario::limpaTudo();
    estacao("NÃO", "NÃO", "SIM", "LPT1");
    diario::roteiro("mp2032", "ComandoTX", "0");
    {
        teste::Mensagens m;
        m.espera("Problemas de comunicação com a gaveta de dinheiro", msg::OK);
        tecla(Qt::Key_G, Qt::ControlModifier);
    }
    EXPECT_EQ(venda().size(), 0);
}

// After a sale, a window reading the shared product cursor finds the lowered stock, on the
// record it stands on and on a search.
TEST_F(VendasComDispositivos, CursorDeProdutosRelidoDepoisDaVenda)
{
    Cursor& produtos = frmCadProd::dtaCadProdutos().cursor();
    abre();
    entra("000042");
    entra("000487");
    ASSERT_EQ(produtos.campo("Codigo").toString(), "000487");
    EXPECT_DOUBLE_EQ(produtos.numero("QE"), 10);
    pagaDinheiro("20");
    ASSERT_EQ(caixa().size(), 1);
    EXPECT_DOUBLE_EQ(produtos.numero("QE"), 9) << produtos.campo("Codigo").toString().toStdString();
    ASSERT_TRUE(produtos.FindFirst("Codigo = ?", {QStringLiteral("000042")}));
    ASSERT_FALSE(produtos.NoMatch());
    EXPECT_DOUBLE_EQ(produtos.numero("QE"), 19);
}

// A window listing the catalogue while the sale goes on (the product register, loaded hidden)
// shows the lowered stock after it, on the product it stood on, with nobody telling it.
TEST_F(VendasComDispositivos, ListaDeProdutosAbertaSegueAReleituraDaVenda)
{
    Cursor& produtos = frmCadProd::dtaCadProdutos().cursor();
    QWidget cadastro;
    ui::Dados dados(produtos, &cadastro);
    ui::ModeloCursor modelo(dados, {{"Codigo", "Codigo"}, {"QE", "QE", ui::Formato::Numero}});
    QTableView grade(&cadastro);
    modelo.acompanha(&grade);
    ASSERT_TRUE(produtos.FindFirst("Codigo = ?", {QStringLiteral("000487")}));
    dados.mudouRegistro();
    const int linha = grade.currentIndex().row();
    ASSERT_GE(linha, 0);
    ASSERT_TRUE(teste::linhasDaGrade(&grade).value(linha).startsWith("000487 | 10"));
    ASSERT_TRUE(produtos.MoveFirst());
    dados.mudouRegistro();
    abre();
    entra("000487");
    ASSERT_EQ(produtos.campo("Codigo").toString(), "000487");
    pagaDinheiro("20");
    ASSERT_EQ(caixa().size(), 1);
    EXPECT_EQ(teste::linhasDaGrade(&grade).value(linha), "000487 | 9");
    EXPECT_EQ(grade.currentIndex().row(), linha) << "the list stands on the product the sale read again";
}

// The screen's layout follows its size from the design one; the frame shows and the search box
// has the focus after the rescale.
TEST_F(VendasComDispositivos, TelaSeReescalaQuandoRedimensionada)
{
    abre();
    auto* escala = tela->findChild<vendas::AutoResize*>("Resize");
    ASSERT_NE(escala, nullptr);
    EXPECT_GT(escala->controlesGravados(), 10);
    EXPECT_TRUE(c<QWidget>("Frame2")->isVisible());
    auto* rotuloTotal = c<QLabel>("Total");
    const qreal antes = rotuloTotal->font().pointSizeF();
    const QSize design = tela->size();
    const int rescalas = escala->rescalas();
    tela->resize(design * 2);
    QTest::qWait(20);
    EXPECT_GT(escala->rescalas(), rescalas);
    EXPECT_NEAR(rotuloTotal->font().pointSizeF(), antes * 2, 0.1);
    EXPECT_EQ(QApplication::focusWidget(), pesquisa());
    tela->resize(design);
    QTest::qWait(20);
    EXPECT_NEAR(rotuloTotal->font().pointSizeF(), antes, 0.01);
    // The screen still sells at its new size.
    entra("000042");
    EXPECT_EQ(total(), "R$ 5,99");
}

} // namespace
