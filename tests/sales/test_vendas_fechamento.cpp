// Paying and closing a sale: the payment kinds, the record in one transaction (cash row,
// product rows, stock, the sale's identity) and the open sale emptied, the receipt with the
// recorded number, the fiscal workstation, failures, a workstation killed or a disk failing at
// each change of a closing and recovered by another workstation, eight closing at once.
#include "apoio_vendas.h"
#include "shop/Fechamento.h"
#include "support/OutraEstacao.h"
#include "support/Diario.h"
#include "support/disco/Disco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

namespace {

using apoio::Vendas;

QString programaVenda() { return QStringLiteral(TALVO_BIN_DIR) + "/talvo-teste-venda"; }

struct Fechamento : Vendas {
    QStringList caixa()
    {
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT NumVenda, Data, hora, tipo, tipVenda, tipPagam, printf('%.2f', Valor), CD_OPER, CodCli, "
                                  "Situacao, Documento FROM MovCaixa ORDER BY rowid");
    }
    QStringList produtos()
    {
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT NumVenda, DT_BASE, hora, Codigo, Produto, printf('%.2f', PV), Quantid, printf('%.4f', Valor), "
                                  "printf('%.2f', PC), Tipo, desconto, TP_VENDA, TP_PAGAM, CD_OPER, CodCli FROM MovProd ORDER BY rowid");
    }
    QString estoque(const QString& codigo)
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT QE, dtUltVenda FROM CadProdutos WHERE Codigo = ?", {codigo}).join(";");
    }
    void numeros(std::initializer_list<int> ns)
    {
        for (int n : ns) inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo) VALUES (?, 'Entrada')", {n});
    }
};

TEST_F(Fechamento, VendaEmDinheiroGravaTudoComONumeroSeguinte)
{
    numeros({0, 56, 57});
    abre();
    entra("000042");
    teste::Mensagens sem;
    {
        teste::Mensagens m;
        m.esperaEntrada("Digite a quantidade total para o item seguinte", "0,350");
        tecla(Qt::Key_F2);
    }
    entra("7896004700015");
    entra("000042");
    EXPECT_EQ(total(), "R$ 13,56");
    tecla(Qt::Key_F7);
    ASSERT_TRUE(c<QGroupBox>("frameTipPag")->isVisible());
    QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
    EXPECT_EQ(c<QLabel>("finalTipVenda")->text(), "Venda A Vista Dinheiro");
    EXPECT_EQ(c<QLabel>("finalValLiquido")->text(), "R$ 13,56");
    EXPECT_EQ(c<QLineEdit>("finalPagando")->text(), "R$ 13,56");
    // Less than the total, or letters: Enter does nothing.
    for (const char* t : {"10", "abc"}) {
        teste::digita(tela.get(), "finalPagando", t);
        QTest::keyClick(c<QLineEdit>("finalPagando"), Qt::Key_Return);
        EXPECT_EQ(c<QLineEdit>("FinalTroco")->text(), "");
    }
    teste::digita(tela.get(), "finalPagando", "20");
    QTest::keyClick(c<QLineEdit>("finalPagando"), Qt::Key_Return);
    EXPECT_EQ(c<QLineEdit>("FinalTroco")->text(), "R$ 6,44");
    QTest::keyClick(c<QLineEdit>("FinalTroco"), Qt::Key_Return);

    const QString num = "58";
    EXPECT_EQ(caixa().last(), num + " | 2026-03-10 | 14:30:05 | Venda A Vista Dinheiro | A vista | Dinheiro | 13.56 | 01 | 00000 | <nulo> | <nulo>");
    EXPECT_EQ(produtos(), (QStringList{
        num + " | 2026-03-10 | 14:30:05 | 000042 | ARROZ TIPO 1 | 5.99 | 1 | 5.9900 | 3.10 | Saida | 0 | A vista | Dinheiro | 01 | 00000",
        num + " | 2026-03-10 | 14:30:05 | 7896004700015 | REFRIGERANTE | 4.50 | 0.35 | 1.5800 | 2.00 | Saida | 0 | A vista | Dinheiro | 01 | 00000",
        num + " | 2026-03-10 | 14:30:05 | 000042 | ARROZ TIPO 1 | 5.99 | 1 | 5.9900 | 3.10 | Saida | 0 | A vista | Dinheiro | 01 | 00000"}));
    EXPECT_EQ(estoque("000042"), "18 | 2026-03-10");
    EXPECT_EQ(estoque("7896004700015"), "29.65 | 2026-03-10");
    EXPECT_TRUE(venda().isEmpty());
    EXPECT_EQ(total(), "0");
    EXPECT_TRUE(c<QPushButton>("Novavenda")->isVisible());
    EXPECT_FALSE(pesquisa()->isEnabled());
    const QStringList l = linhasLista();
    EXPECT_EQ(l.mid(13), (QStringList{QString(48, '.'), QString(13, ' ') + "Venda A Vista Dinheiro", QString(48, '.'),
                                      "      TOTAL...:        R$ 13,56", "      PAGO....:        R$ 20,00",
                                      "      Troco...:         R$ 6,44", QString(48, '='), apoio::Operador, "OBRIGADO",
                                      "VOLTE SEMPRE", "TROCAS EM 7 DIAS", " "}));
    // The finished receipt stays until Enter starts a new sale; F7 finds nothing to pay.
    tecla(Qt::Key_F7);
    EXPECT_FALSE(c<QGroupBox>("frameTipPag")->isVisible());
    QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_TRUE(pesquisa()->isEnabled());
}

// A percentage discount leaves line values with four decimals; the sale is recorded at the
// total shown and paid, to the cent.
TEST_F(Fechamento, CaixaGravaOTotalMostradoAoCentavo)
{
    abre();
    entra("000042");   // 5,99
    {
        teste::Mensagens m;
        m.esperaEntrada("Digite o Desconto em %...:", "10");
        tecla(Qt::Key_F4);   // 5,391
    }
    EXPECT_EQ(total(), "R$ 5,39");
    tecla(Qt::Key_F7);
    QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
    teste::digita(tela.get(), "finalPagando", "10");
    QTest::keyClick(c<QLineEdit>("finalPagando"), Qt::Key_Return);
    EXPECT_EQ(c<QLineEdit>("FinalTroco")->text(), "R$ 4,61");
    QTest::keyClick(c<QLineEdit>("FinalTroco"), Qt::Key_Return);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT printf('%.6f', Valor) FROM MovCaixa"), QStringList{"5.390000"});
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT printf('%.4f', Valor) FROM MovProd"), QStringList{"5.3910"});
}

// The cashier's eye stays put: the receipt keeps its place from the first item to the closed
// sale, a long description wraps in its box, and the payment frames hide the receipt under them.
TEST_F(Fechamento, TelaNaoPulaEOsQuadrosDePagamentoCobremOCupom)
{
    produto("000900", "TELEVISOR SMART 50 POLEGADAS 4K ULTRA HD COM CONTROLE", 2499.90, 1800, 3);
    abre();
    tela->resize(1024, 768);
    QApplication::processEvents();
    const QRect inicio = lugarDaLista();
    entra("000900");
    EXPECT_EQ(lugarDaLista(), inicio) << "a long description moved the receipt";
    entra("000042");
    {
        teste::Mensagens m;
        m.esperaEntrada("Digite a quantidade total para o item seguinte", "2");
        tecla(Qt::Key_F2);   // "Quantidade.: 2" shows under the box
    }
    EXPECT_EQ(lugarDaLista(), inicio);
    entra("000042");
    tecla(Qt::Key_F7);
    auto* tipo = c<QGroupBox>("frameTipPag");
    ASSERT_TRUE(tipo->isVisible());
    EXPECT_EQ(lugarDaLista(), inicio);
    const QRect sobre(tipo->mapTo(tela.get(), QPoint(0, 0)), tipo->size());
    EXPECT_TRUE(inicio.contains(sobre)) << "the frame lies over the receipt";
    // Opaque: its own ground, not the receipt's lines through it.
    const QImage f = tipo->grab().toImage();
    const QColor fundo = f.pixelColor(f.width() - 6, f.height() - 6);
    EXPECT_NE(fundo, QColor(0xff, 0xff, 0xe1)) << "the receipt shows through";
    EXPECT_NE(fundo, QColor(0x00, 0x00, 0xa0)) << "the screen's blue shows through";
    EXPECT_EQ(fundo.red(), fundo.blue()) << "the frame keeps the ordinary window colours";
    QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
    auto* final_ = c<QGroupBox>("frameFinalVende");
    ASSERT_TRUE(final_->isVisible());
    EXPECT_EQ(lugarDaLista(), inicio);
    teste::digita(tela.get(), "finalPagando", "3000");
    QTest::keyClick(c<QLineEdit>("finalPagando"), Qt::Key_Return);
    QTest::keyClick(c<QLineEdit>("FinalTroco"), Qt::Key_Return);
    ASSERT_TRUE(c<QPushButton>("Novavenda")->isVisible());
    EXPECT_EQ(lugarDaLista(), inicio) << "the new-sale button moved the receipt";
}

TEST_F(Fechamento, CartaoEChequeGravamSeusTextos)
{
    const struct { int linha; const char* tipo; const char* prazo; const char* forma; } casos[] = {
        {1, "Venda A Prazo Cartão", "A Prazo", "Cartão"}, {2, "Venda A vista Cheque A vista", "A Vista", "Cheque a Vista"}};
    abre();
    for (const auto& k : casos) {
        entra("000487");
        tecla(Qt::Key_F7);
        c<QListWidget>("List1")->setCurrentRow(k.linha);
        QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
        QTest::keyClick(c<QLineEdit>("finalPagando"), Qt::Key_Return);
        EXPECT_EQ(c<QLineEdit>("FinalTroco")->text(), "R$ 0,00");
        QTest::keyClick(c<QLineEdit>("FinalTroco"), Qt::Key_Return);
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT tipo, tipVenda, tipPagam FROM MovCaixa ORDER BY rowid DESC LIMIT 1"),
                  (QStringList{QString::fromUtf8(k.tipo) + " | " + k.prazo + " | " + QString::fromUtf8(k.forma)}));
        QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    }
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda FROM MovCaixa ORDER BY rowid"), (QStringList{"1", "2"}));
}

TEST_F(Fechamento, VendaAPrazoComClienteFicaEmAberto)
{
    teste::insere(inst, teste::Cliente{"00042", "MARIA DO CARMO", "", "", "32345678"});
    inst.sql(inst.bancoPrincipal(), "UPDATE CadClientes SET Endereco = 'RUA B 20', Bairro = 'JARDIM' WHERE Codigo = '00042'");
    parametro("LOCALCUPOM", "LPT1");
    abre();
    entra("000042");
    teste::Modais modais;
    modais.quando("frmConsultaCli", teste::eFecha([](QWidget* w) {
        QTest::keyClick(teste::filho<QTableView>(w, "GridClientes"), Qt::Key_Return);
    }));
    teste::Mensagens m;
    m.esperaEntrada("Digite o Telefone ou Nome Cliente.:", "MAR");
    tecla(Qt::Key_F7);
    c<QListWidget>("List1")->setCurrentRow(3);
    QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
    ASSERT_TRUE(c<QGroupBox>("frameFinalVende")->isVisible());
    EXPECT_EQ(c<QLineEdit>("FinalTroco")->text(), "0");
    EXPECT_EQ(tela->focusWidget(), c<QLineEdit>("FinalTroco"));
    QTest::keyClick(c<QLineEdit>("FinalTroco"), Qt::Key_Return);
    EXPECT_EQ(caixa(), (QStringList{"1 | 2026-03-10 | 14:30:05 | Venda A Prazo Promissoria | A Prazo | Promissoria | 5.99 | 01 | 00042 | "
                                    "EM ABERTO | MARIA DO CARMO"}));
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT TP_VENDA, TP_PAGAM, CodCli FROM MovProd"),
              (QStringList{"A Prazo | Promissoria | 00042"}));
    EXPECT_EQ(g::ClienteVenda, 0);
    // The port receipt: Windows-1252 bytes with CR LF, the client before the items.
    const QStringList p = impressa.linhas();
    ASSERT_GE(p.size(), 20);
    EXPECT_EQ(p[5], " Cupom.:1 Data.: 10/03/2026 Hora.: 14:30:05");
    EXPECT_EQ(p[10], "Cliente..: 00042  MARIA DO CARMO");
    EXPECT_EQ(p[11], QString::fromUtf8("Endereço.: RUA B 20"));
    EXPECT_EQ(p[13], "Telefone.: 32345678");
    EXPECT_TRUE(impressa.bytes().contains(QByteArray("Endere\xe7o.: RUA B 20\r\n")));
    EXPECT_TRUE(impressa.bytes().endsWith(QByteArray("TROCAS EM 7 DIAS\r\n") + QByteArray("\r\n").repeated(12)));
    // The screen's closing block names the client too.
    EXPECT_TRUE(linhasLista().contains(QString(10, ' ') + "Venda com entrega a domicilio"));
}

TEST_F(Fechamento, EscNoPagamentoVoltaETeclasQueMudamAVendaSaoIgnoradas)
{
    abre();
    entra("000042");
    tecla(Qt::Key_F7);
    QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
    teste::Mensagens m;   // F5 asks nothing, F3 opens no box while paying
    tecla(Qt::Key_F5);
    tecla(Qt::Key_F3);
    lista()->setCurrentRow(10);
    QTest::keyClick(lista(), Qt::Key_Delete);
    EXPECT_EQ(venda().size(), 1);
    g::ClienteVenda = 7;
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(c<QGroupBox>("frameFinalVende")->isVisible());
    EXPECT_EQ(g::ClienteVenda, 0);
    EXPECT_EQ(venda().size(), 1);
    EXPECT_TRUE(caixa().isEmpty());
}

TEST_F(Fechamento, VendaVaziaNaoFecha)
{
    abre();
    tecla(Qt::Key_F7);
    EXPECT_FALSE(c<QGroupBox>("frameTipPag")->isVisible());
    entra("000042");
    tecla(Qt::Key_F7);
    QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
    // The sale emptied behind the screen (another window): nothing is recorded.
    inst.sql(inst.bancoLocal(), "DELETE FROM venda");
    teste::Mensagens m;
    m.espera("Não há itens nesta venda", msg::OK, true);
    QTest::keyClick(c<QLineEdit>("finalPagando"), Qt::Key_Return);
    QTest::keyClick(c<QLineEdit>("FinalTroco"), Qt::Key_Return);
    EXPECT_TRUE(caixa().isEmpty());
}

TEST_F(Fechamento, ReciboNaPortaByteABytePara48Colunas)
{
    parametro("LOCALCUPOM", "COM1");
    numeros({41});
    abre();
    entra("000042");
    {
        teste::Mensagens m;
        m.esperaEntrada("Digite a quantidade total para o item seguinte", "2");
        tecla(Qt::Key_F2);
    }
    entra("000487");
    pagaDinheiro("50");
    const QStringList esperado{
        QString(48, '='),
        "MERCADO BOM PRECO                Fone: 3333-4444",
        "RUA A 10                             CENTRO - SP",
        "            CNPJ.: 12.345.678/0001-90",
        QString(48, '-'),
        " Cupom.:42 Data.: 10/03/2026 Hora.: 14:30:05",
        QString(48, '.'),
        "             Venda A Vista Dinheiro",
        "                      CAIXA",
        QString(48, '.'),
        "Codigo Descricao do Produto  Unit   Qtde   Valor",
        "000042 ARROZ TIPO 1          5,99  1,000    5,99",
        "000487 FEIJAO                9,99  2,000   19,98",
        "",
        "              TOTAL...:      R$ 25,97",
        "              PAGO....:            50",
        "              Troco...:      R$ 24,03",
        QString(48, '-'),
        apoio::Operador,
        "OBRIGADO",
        "VOLTE SEMPRE",
        "TROCAS EM 7 DIAS"};
    QStringList comCauda = esperado;
    for (int i = 0; i < 12; ++i) comCauda << QString();
    EXPECT_EQ(impressa.linhas(), comCauda);
    EXPECT_EQ(impressa.bytes(), comCauda.join("\r\n").toLatin1() + "\r\n");
    EXPECT_EQ(impressa.aberturas(), 1);
    EXPECT_EQ(impressa.fechamentos(), 1);
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT max(NumVenda) FROM MovCaixa").toInt(), 42);
}

TEST_F(Fechamento, ReciboNaImpressoraSemPrimeiraReguaEComPontos)
{
    parametro("LOCALCUPOM", "Padrao");
    parametro("TotEspacoCupom", "3");
    parametro("GavetaDin", "SIM");
    parametro("LocalGaveta", "COM1");
    diario::usaEmuladores();
    diario::limpaTudo();
    const auto gaveta = [] { return diario::funcoes("mp2032").count("ComandoTX"); };
    abre();
    entra("000042");
    pagaDinheiro();
    EXPECT_EQ(gaveta(), 1);
    EXPECT_EQ(diario::le("mp2032").value(0), "IniciaPorta(\"COM1\") = 1");
    const QStringList p = impressa.linhas();
    ASSERT_GE(p.size(), 5);
    EXPECT_EQ(p[0], "");
    EXPECT_EQ(p[1], "MERCADO BOM PRECO                Fone: 3333-4444");
    EXPECT_EQ(p[5], " Cupom.:1 Data.: 10/03/2026 Hora.: 14:30:05");
    EXPECT_EQ(p[8], QString(22, ' ') + "CAIXA");
    EXPECT_EQ(p.mid(p.size() - 4), (QStringList{"TROCAS EM 7 DIAS", ".", ".", "."}));
    // With "SEM" nothing is printed but the drawer still opens.
    QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    parametro("LOCALCUPOM", "SEM");
    entra("000042");
    pagaDinheiro();
    EXPECT_EQ(gaveta(), 2);
    EXPECT_EQ(impressa.aberturas(), 1);
}

TEST_F(Fechamento, OrcamentoNaoGravaNada)
{
    parametro("LOCALCUPOM", "Padrao");
    abre();
    entra("000042");
    tecla(Qt::Key_F11);
    const QStringList p = impressa.linhas();
    ASSERT_GE(p.size(), 8);
    EXPECT_EQ(p[5], " Cupom.:0 Data.: 10/03/2026 Hora.: 14:30:05");
    EXPECT_EQ(p[7], QString(16, ' ') + "Cupom Orcamento");
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_EQ(venda().size(), 1);
}

// A text receipt, of a sale or of a quote, keeps the sale's discount total as the plain sum of
// pv x qde - valor ("0", "10", "0,599"); a receipt that goes nowhere ("SEM") builds no lines and
// leaves it as it was.
TEST_F(Fechamento, TotalDescontoDoReciboEhASomaSimples)
{
    produto("000050", "CAFE", 50, 20, 5);
    produto("000010", "DEZ", 10, 5, 5);
    const struct { const char* local; const char* codigo; int tecla; const char* resposta; bool orcamento; const char* esperado; } casos[] = {
        {"LPT1", "000042", 0, "", false, "0"},
        {"LPT1", "000042", Qt::Key_F4, "10", false, "0,599"},
        {"Padrao", "000050", Qt::Key_F3, "10", false, "10"},
        {"Padrao", "000010", Qt::Key_F4, "7,235", true, "0,7235"},
        {"LPT1", "000050", Qt::Key_F3, "10", true, "10"},
        {"SEM", "000042", Qt::Key_F4, "10", false, "99"},
        {"SEM", "000042", Qt::Key_F4, "10", true, "99"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.local) + " " + k.codigo + " " + k.resposta + (k.orcamento ? " orçamento" : ""));
        parametro("LOCALCUPOM", k.local);
        inst.sql(inst.bancoLocal(), "DELETE FROM venda");
        abre();
        entra(k.codigo);
        if (k.tecla) responde(k.tecla, k.tecla == Qt::Key_F3 ? "Digite o Desconto em R$...:" : "Digite o Desconto em %...:", k.resposta);
        g::TotalDesconto = "99";
        if (k.orcamento) tecla(Qt::Key_F11);
        else pagaDinheiro();
        EXPECT_EQ(g::TotalDesconto, k.esperado);
        tela.reset();
    }
}

TEST_F(Fechamento, ReciboQueFalhaAvisaEAVendaFicaGravada)
{
    parametro("LOCALCUPOM", "LPT1");
    impressa.falhaAoAbrir();
    abre();
    entra("000042");
    teste::Mensagens m;
    m.espera("Não foi possível imprimir o cupom da venda 1", msg::OK, true);
    pagaDinheiro();
    EXPECT_EQ(caixa().size(), 1);
    EXPECT_TRUE(venda().isEmpty());
}

TEST_F(Fechamento, GravacaoQueFalhaNaoDeixaNadaEAVendaContinua)
{
    abre();
    entra("000042");
    entra("000487");
    {
        teste::DiscoCheio cheio(1);
        teste::Mensagens m;
        m.espera("Não foi possível registrar a venda, Verifique!!!", msg::OK, true);
        pagaDinheiro();
    }
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_TRUE(produtos().isEmpty());
    EXPECT_EQ(estoque("000042"), "20 | <nulo>");
    EXPECT_EQ(venda().size(), 2);
    EXPECT_EQ(lista()->count(), 12);
    // And it closes once the disk takes writes again.
    pagaDinheiro();
    EXPECT_EQ(caixa().size(), 1);
}

TEST_F(Fechamento, EstacaoFiscalSemDriverRecusaAntesDeGravar)
{
    parametro("Fiscal", "SIM");
    g::ModeloFiscal = "NENHUMA";
    abre();
    entra("000042");
    {
        teste::Mensagens m;
        m.espera("impressora fiscal", msg::OK, true);
        pagaDinheiro();
    }
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_EQ(venda().size(), 1);
    // A model that names a driver: the coupon of the recorded sale goes to its printer.
    diario::usaEmuladores();
    diario::limpaTudo();
    g::ModeloFiscal = "BEMATECH";
    pagaDinheiro("20");
    ASSERT_EQ(caixa().size(), 1);
    EXPECT_TRUE(venda().isEmpty());
    const QStringList j = diario::le("BemaFi32");
    ASSERT_EQ(diario::funcoes("BemaFi32").count("Bematech_FI_VendeItem"), 1) << j.join("\n").toStdString();
    EXPECT_TRUE(j.join("\n").contains("\"0000000000042\"")) << j.join("\n").toStdString();
    EXPECT_TRUE(j.join("\n").contains("Cupom de Venda.: 1")) << j.join("\n").toStdString();
    EXPECT_TRUE(j.join("\n").contains(apoio::Operador)) << j.join("\n").toStdString();
    EXPECT_TRUE(impressa.linhas().isEmpty());
    g::ModeloFiscal.clear();
}

TEST_F(Fechamento, ComandaSemOperadorPedeOOperadorAntesDeFechar)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('03', 'JOANA')");
    g::OperadorCaixa.clear();
    abre("012");
    entra("000042");
    teste::Mensagens m;
    m.espera("Selecione O Operador de Caixa Atuante");
    teste::Modais modais;
    modais.quando("frmOpCaixa", teste::eFecha([](QWidget* w) { teste::clica(w, "AtivCaixa"); }));
    pagaDinheiro();
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT CD_OPER FROM MovCaixa"), (QStringList{"03"}));
    EXPECT_TRUE(venda("012").isEmpty());
}

// ---- a disk failing at the commit, the open sale of a recorded sale ----

// The deletion of the main database's journal is the record's commit point: the first one from
// now on meets 'e'; with 'principalFalha' every later write to the main file fails too, and with
// 'localFalha' every later write to the local file. Reads true once the commit point came.
std::shared_ptr<bool> falhaNoPontoDeConfirmacao(teste::disco::Efeito e, bool principalFalha = false, bool localFalha = false)
{
    auto passou = std::make_shared<bool>(false);
    teste::disco::responde([=](int, teste::disco::Operacao op, const char* arquivo) {
        const QString nome = QString::fromUtf8(arquivo);
        if (!*passou && op == teste::disco::Operacao::Remocao && nome.endsWith("Base de dados.mdb-journal")) {
            *passou = true;
            return e;
        }
        if (*passou && op == teste::disco::Operacao::Escrita
            && ((principalFalha && nome.contains("Base de dados.mdb")) || (localFalha && nome.contains("BaseLocal.mdb"))))
            return teste::disco::Efeito::Falha;
        return teste::disco::Efeito::Segue;
    });
    return passou;
}

struct SemFalha {
    ~SemFalha() { teste::disco::responde({}); }
};

TEST_F(Fechamento, ErroDepoisDoPontoDeConfirmacaoEVendaGravadaComCupom)
{
    // The folder's sync after the journal went fails: the sale is in the books all the same.
    parametro("LOCALCUPOM", "LPT1");
    abre();
    entra("000042");
    entra("000487");
    {
        SemFalha s;
        const auto veio = falhaNoPontoDeConfirmacao(teste::disco::Efeito::FeitaEFalha);
        teste::Mensagens sem;   // no box: it was recorded
        pagaDinheiro("20");
        EXPECT_TRUE(*veio);
    }
    EXPECT_EQ(caixa().size(), 1);
    EXPECT_EQ(produtos().size(), 2);
    EXPECT_TRUE(venda().isEmpty());
    EXPECT_TRUE(impressa.linhas().contains(" Cupom.:1 Data.: 10/03/2026 Hora.: 14:30:05"));
    EXPECT_TRUE(c<QPushButton>("Novavenda")->isVisible());
}

TEST_F(Fechamento, ErroAntesDoPontoDeConfirmacaoNaoGravaEAVendaContinua)
{
    // The journal could not be deleted: it puts the main file back, nothing was recorded.
    abre();
    entra("000042");
    entra("000487");
    {
        SemFalha s;
        falhaNoPontoDeConfirmacao(teste::disco::Efeito::Falha);
        teste::Mensagens m;
        m.espera("Não foi possível registrar a venda, Verifique!!!", msg::OK, true);
        pagaDinheiro("20");
    }
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_TRUE(produtos().isEmpty());
    EXPECT_EQ(estoque("000042"), "20 | <nulo>");
    EXPECT_EQ(venda().size(), 2);
    pagaDinheiro("20");
    EXPECT_EQ(caixa().size(), 1);
    EXPECT_EQ(produtos().size(), 2);
    EXPECT_TRUE(venda().isEmpty());
}

TEST_F(Fechamento, SemSaberSeGravouAVisaENaoGravaDuasVezes)
{
    // The journal stays and the main file takes no write: the record cannot even be read back.
    abre();
    entra("000042");
    {
        SemFalha s;
        falhaNoPontoDeConfirmacao(teste::disco::Efeito::Falha, true);
        teste::Mensagens m;
        m.espera("Não foi possível confirmar o registro da venda, Verifique!!!\nEla não será registrada duas vezes.", msg::OK, true);
        pagaDinheiro("20");
    }
    EXPECT_EQ(venda().size(), 1);
    EXPECT_TRUE(c<QGroupBox>("frameFinalVende")->isHidden());
    // The disk back: the next closing finds it was not recorded, and records it once.
    pagaDinheiro("20");
    EXPECT_EQ(caixa().size(), 1);
    EXPECT_EQ(produtos().size(), 1);
    EXPECT_TRUE(venda().isEmpty());
}

TEST_F(Fechamento, VendaGravadaSemEsvaziarSaiNaProximaSemLevarOsItensNovos)
{
    parametro("LOCALCUPOM", "LPT1");
    abre();
    entra("000042");
    entra("000042");
    {
        SemFalha s;
        falhaNoPontoDeConfirmacao(teste::disco::Efeito::Segue, false, true);   // the local file full after the record
        teste::Mensagens sem;
        pagaDinheiro("20");
    }
    EXPECT_EQ(caixa().size(), 1);
    EXPECT_TRUE(impressa.linhas().contains(" Cupom.:1 Data.: 10/03/2026 Hora.: 14:30:05"));
    EXPECT_EQ(venda().size(), 2) << "the recorded rows are still in the local file";
    QTest::keyClick(c<QPushButton>("Novavenda"), Qt::Key_Return);
    entra("000487");
    EXPECT_EQ(total(), "R$ 9,99");
    pagaDinheiro("10");
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, printf('%.2f', Valor) FROM MovCaixa ORDER BY rowid"),
              (QStringList{"1 | 11.98", "2 | 9.99"}));
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, Codigo FROM MovProd ORDER BY rowid"),
              (QStringList{"1 | 000042", "1 | 000042", "2 | 000487"}));
    EXPECT_EQ(estoque("000042"), "18 | 2026-03-10");
    EXPECT_TRUE(venda().isEmpty());
}

TEST_F(Fechamento, AberturaTiraAVendaQueJaEstavaRegistradaEMantemOResto)
{
    // A workstation that stopped after the record and before the emptying: two rows of sale 57,
    // then a third typed after it (the emptying had failed).
    teste::vendaAberta(inst, {{"000042", "ARROZ TIPO 1", 2, 5.99}, {"000487", "FEIJAO", 1, 9.99}, {"7896004700015", "REFRIGERANTE", 1, 4.5}});
    const QString id = "0123456789abcdef0123456789abcdef";
    inst.sql(inst.bancoLocal(), "INSERT INTO IdentidadeVenda (Identidade) VALUES (?)", {id});
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo) VALUES (57, 'Venda A Vista Dinheiro')");
    inst.sql(inst.bancoPrincipal(), "INSERT INTO VendasRegistradas (Identidade, NumVenda, UltimaLinha) VALUES (?, 57, ?)",
             {id, teste::valor(inst.bancoLocal(), "SELECT rowid FROM venda WHERE Codigo = '000487'")});
    {
        teste::Mensagens m;
        m.espera("A venda 57 já estava registrada; o cupom pode ser reimpresso.");
        abre();
    }
    EXPECT_EQ(venda(), (QStringList{"7896004700015 | REFRIGERANTE | 1.000 | 4.5000 | 4.5000 | 0 | FF"}));
    EXPECT_EQ(total(), "R$ 4,50");
    EXPECT_NE(teste::valor(inst.bancoLocal(), "SELECT Identidade FROM IdentidadeVenda").toString(), id);
    // Opened again: nothing more to say.
    tela.reset();
    abre();
    EXPECT_EQ(venda().size(), 1);
    pagaDinheiro("5");
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, Codigo FROM MovProd"), (QStringList{"58 | 7896004700015"}));
}

// ---- real processes ----

// Workstations apart, as a shop's counters are: each its own installation root and local file,
// all sharing one main database file in a folder of its own. Each run starts from the files
// the fixture left (products, and the walk-in open sale of "A" when the test put one there).
struct Estacoes {
    QTemporaryDir dir;
    QString modeloPrincipal, modeloLocal, modeloVazio;

    explicit Estacoes(const teste::Instalacao& inst)
    {
        banco::fechaTodos();
        modeloPrincipal = dir.path() + "/modelo-principal.mdb";
        modeloLocal = dir.path() + "/modelo-local.mdb";
        modeloVazio = dir.path() + "/modelo-vazio.mdb";
        EXPECT_TRUE(QFile::copy(inst.bancoPrincipal(), modeloPrincipal));
        EXPECT_TRUE(QFile::copy(inst.bancoLocal(), modeloLocal));
        EXPECT_TRUE(QFile::copy(inst.bancoLocal(), modeloVazio));
        inst.sql(modeloVazio, "DELETE FROM venda");
        banco::fecha(modeloVazio);
    }
    QString raiz(const QString& nome) const { return dir.path() + '/' + nome; }
    QString principal() const { return dir.path() + "/compartilhada/Base de dados.mdb"; }
    QString local(const QString& nome) const { return raiz(nome) + "/dosdevices/c:/Talvo-Plus/BaseLocal.mdb"; }
    // The shared file and the local files of these workstations as the models are ("A" with the
    // open sale, the others without one).
    void prepara(const QStringList& nomes)
    {
        QDir(dir.path() + "/compartilhada").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/compartilhada"));
        ASSERT_TRUE(QFile::copy(modeloPrincipal, principal()));
        for (const QString& n : nomes) {
            QDir(raiz(n)).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(local(n)).absolutePath()));
            ASSERT_TRUE(QFile::copy(n == "A" ? modeloLocal : modeloVazio, local(n)));
        }
    }
    // Runs one workstation; its output lines.
    QStringList roda(const QString& modo, const QString& nome, const QStringList& resto, QProcess::ExitStatus* saida = nullptr)
    {
        QProcess p;
        p.start(programaVenda(), QStringList{modo, raiz(nome), principal()} + resto);
        if (!p.waitForFinished(120000)) {
            ADD_FAILURE() << modo.toStdString() << " não terminou";
            p.kill();
            p.waitForFinished();
        }
        if (saida) *saida = p.exitStatus();
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() != 0)
            ADD_FAILURE() << modo.toStdString() << " " << nome.toStdString() << ": " << erro.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // What the files hold.
    int conta(const QString& arquivo, const QString& sql) { return teste::valor(arquivo, sql).toInt(); }
};

// The sale of the processes: two items of the fixture's products (stock 20 and 10).
const std::vector<teste::ItemVenda> DoisItens{{"000042", "ARROZ TIPO 1", 2, 5.99}, {"000487", "FEIJAO", 1, 9.99}};

// A fault at each change a closing makes to a file: the workstation dies there, or the disk
// fails there (not done; done and then failed; full from there on). Then another workstation
// opens the shared file first, without reach to this one's files (another machine), then this
// one starts again, then it closes its open sale again. Each time the sale is recorded once or
// not at all, the open sale is there exactly when it was not recorded, what the closing said is
// true, and the second closing leaves it recorded exactly once.
struct FaltaNoFechamento : Fechamento, ::testing::WithParamInterface<const char*> {};

TEST_P(FaltaNoFechamento, AVendaFicaGravadaUmaVezOuNenhumaEAAbertaSoQuandoNaoGravou)
{
    const QString falta = QString::fromLatin1(GetParam());
    teste::vendaAberta(inst, DoisItens);
    Estacoes e(inst);
    e.prepara({"A", "B"});
    const QStringList limpo = e.roda("fecha", "A", {"nada", "0"});
    ASSERT_EQ(limpo.size(), 2);
    ASSERT_EQ(limpo[0], "gravada 1");
    const int mudancas = limpo[1].section(u' ', 1).toInt();
    ASSERT_GT(mudancas, 5);
    int gravadas = 0, mortas = 0;
    for (int n = 1; n <= mudancas; ++n) {
        SCOPED_TRACE(falta.toStdString() + " na mudança " + std::to_string(n));
        e.prepara({"A", "B"});
        QProcess::ExitStatus saida = QProcess::NormalExit;
        const QStringList dito = e.roda("fecha", "A", {falta, QString::number(n)}, &saida);
        const bool morreu = saida == QProcess::CrashExit;
        mortas += morreu;
        if (falta == "mata") {
            EXPECT_TRUE(morreu);
        } else {
            ASSERT_FALSE(morreu);
        }
        // Another machine opens the shared file first: this one's folder is out of its reach.
        ASSERT_TRUE(QFile::rename(e.raiz("A"), e.raiz("A-longe")));
        const QStringList outra = e.roda("recupera", "B", {});
        ASSERT_TRUE(QFile::rename(e.raiz("A-longe"), e.raiz("A")));
        EXPECT_EQ(outra, QStringList{"retirada 0"});
        const QStringList volta = e.roda("recupera", "A", {});

        const int caixa = e.conta(e.principal(), "SELECT count(*) FROM MovCaixa");
        const int prods = e.conta(e.principal(), "SELECT count(*) FROM MovProd");
        const int ids = e.conta(e.principal(), "SELECT count(*) FROM VendasRegistradas");
        const int qe = e.conta(e.principal(), "SELECT sum(QE) FROM CadProdutos WHERE Codigo IN ('000042', '000487')");
        const int abertas = e.conta(e.local("A"), "SELECT count(*) FROM venda");
        EXPECT_EQ(teste::valor(e.principal(), "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(teste::valor(e.local("A"), "PRAGMA integrity_check").toString(), "ok");
        ASSERT_LE(caixa, 1);
        const bool gravou = caixa == 1;
        gravadas += gravou;
        EXPECT_EQ(prods, gravou ? 2 : 0);
        EXPECT_EQ(ids, gravou ? 1 : 0);
        EXPECT_EQ(qe, gravou ? 27 : 30);
        EXPECT_EQ(abertas, gravou ? 0 : 2);
        // What the cashier was told is what happened.
        if (!morreu) {
            ASSERT_FALSE(dito.isEmpty());
            if (dito[0] == "gravada 1") {
                EXPECT_TRUE(gravou);
            } else if (dito[0] == "nao-gravada") {
                EXPECT_FALSE(gravou);
            } else {
                EXPECT_EQ(dito[0], "incerta");
            }
        }
        // The first workstation starting again takes out what a recorded sale left.
        ASSERT_EQ(volta.size(), 1);
        if (volta[0] != "retirada 0") {
            EXPECT_EQ(volta[0], "retirada 1");
            EXPECT_TRUE(gravou);
        }
        // Closing again records what was not recorded, and nothing twice.
        const QStringList de_novo = e.roda("fecha", "A", {"nada", "0"});
        ASSERT_FALSE(de_novo.isEmpty());
        EXPECT_EQ(de_novo[0], gravou ? "nao-gravada" : "gravada 1");
        EXPECT_EQ(e.conta(e.principal(), "SELECT count(*) FROM MovCaixa"), 1);
        EXPECT_EQ(e.conta(e.principal(), "SELECT count(*) FROM MovProd WHERE NumVenda = 1"), 2);
        EXPECT_EQ(e.conta(e.principal(), "SELECT sum(QE) FROM CadProdutos WHERE Codigo IN ('000042', '000487')"), 27);
        EXPECT_EQ(e.conta(e.local("A"), "SELECT count(*) FROM venda"), 0);
    }
    // The faults fell on both sides of the commit.
    EXPECT_GT(gravadas, 0);
    EXPECT_LT(gravadas, mudancas);
    if (falta == "mata") {
        EXPECT_EQ(mortas, mudancas);
    }
}

INSTANTIATE_TEST_SUITE_P(Faltas, FaltaNoFechamento, ::testing::Values("mata", "falha", "feita", "cheio"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST_F(Fechamento, OitoEstacoesFechandoAoMesmoTempoNuncaRepetemNumero)
{
    // Four close walk-in sales on their own local files, four close table bills.
    Estacoes e(inst);
    QStringList nomes;
    for (int i = 1; i <= 8; ++i) nomes << QStringLiteral("E%1").arg(i);
    e.prepara(nomes);
    const int n = 15;
    std::vector<std::unique_ptr<QProcess>> ps;
    for (int i = 0; i < 8; ++i) {
        const QString onde = i < 4 ? QStringLiteral("venda") : QStringLiteral("%1").arg(i - 3, 3, 10, QLatin1Char('0'));
        ps.push_back(std::make_unique<QProcess>());
        ps.back()->start(programaVenda(), {"vende", e.raiz(nomes[i]), e.principal(), onde, QString::number(n)});
    }
    for (auto& p : ps) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const int total = 8 * n;
    EXPECT_EQ(e.conta(e.principal(), "SELECT count(*) FROM MovCaixa"), total);
    EXPECT_EQ(e.conta(e.principal(), "SELECT count(DISTINCT NumVenda) FROM MovCaixa"), total);
    EXPECT_EQ(e.conta(e.principal(), "SELECT max(NumVenda) FROM MovCaixa"), total);
    // Each sale's product row carries its own number, each its own identity; the stock lost every unit.
    EXPECT_EQ(e.conta(e.principal(), "SELECT count(*) FROM MovCaixa c JOIN MovProd p ON p.NumVenda = c.NumVenda"), total);
    EXPECT_EQ(e.conta(e.principal(), "SELECT count(DISTINCT Identidade) FROM VendasRegistradas r JOIN MovCaixa c ON c.NumVenda = r.NumVenda"),
              total);
    EXPECT_EQ(e.conta(e.principal(), "SELECT QE FROM CadProdutos WHERE Codigo = '000042'"), 20 - total);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.conta(e.local(nomes[i]), "SELECT count(*) FROM venda"), 0) << i;
}

} // namespace
