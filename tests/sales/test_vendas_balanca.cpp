// A weighed product on a workstation with a serial scale, the scale played by a pseudo-terminal.
#include "apoio_vendas.h"
#include "support/BalancaPty.h"

#include <QTimer>

namespace {

// Sells one product flagged for weighing, priced at 10.0000, with the scale enabled on COM3. Each
// test can still change a parameter before it opens the screen.
struct Balanca : apoio::Vendas {
    void SetUp() override
    {
        Vendas::SetUp();
        produto("000300", "QUEIJO MINAS", 10, 6, 50, true);
        parametro("UtilizarBalanca", 1);
        parametro("Porta", "COM3");
    }
};

TEST_F(Balanca, PesoDaRespostaViraAQuantidade)
{
    // The five digits after P are thousandths: 00350 becomes 0.350, and 0.350 x 10.0000 gives
    // 3.5000. Whatever follows the digits, like XYZ, is ignored.
    const struct { QByteArray resposta; const char* qde; const char* valor; } casos[] = {
        {"P00350\r", "0.350", "3.5000"}, {"P12005\r", "12.005", "120.0500"}, {"P01250XYZ\r\n", "1.250", "12.5000"}};
    for (const auto& k : casos) {
        teste::BalancaPty escala("COM3", k.resposta);
        abre();
        entra("000300");
        EXPECT_EQ(venda().last(), QString("000300 | QUEIJO MINAS | %1 | 10.0000 | %2 | 0 | T18").arg(k.qde, k.valor));
        // Exactly one request byte (ENQ): a usable answer is not asked for again.
        EXPECT_EQ(escala.recebido(), QByteArray("\x05"));
        // The open sale lives in the local database and outlasts the screen, so both go before the
        // next case.
        tela.reset();
        inst.sql(inst.bancoLocal(), "DELETE FROM venda");
    }
}

TEST_F(Balanca, SemRespostaOuPesoZeroNaoEntraItemEOProximoNaoFicaComZero)
{
    // Silence and a well-formed zero weight must end in the same refusal.
    for (const QByteArray& resposta : {QByteArray(), QByteArray("P00000\r")}) {
        teste::BalancaPty escala("COM3", resposta);
        abre();
        {
            teste::Mensagens m;
            m.espera(QString::fromUtf8("É nescessário colocar o produto na balança antes"));
            entra("000300");
            ASSERT_EQ(m.mostradas().size(), 1u);
            EXPECT_EQ(m.mostradas()[0].titulo, QString::fromUtf8("Balança sem peso"));
            EXPECT_EQ(m.mostradas()[0].icone(), msg::Critical);
        }
        EXPECT_TRUE(venda().isEmpty());
        EXPECT_EQ(lista()->count(), 0);
        // An unweighed product follows, to show that the failed reading left no zero behind as the
        // next quantity.
        entra("000042");
        EXPECT_EQ(venda(), (QStringList{"000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 5.9900 | 0 | T18"}));
        tela.reset();
        inst.sql(inst.bancoLocal(), "DELETE FROM venda");
    }
}

TEST_F(Balanca, RespostaSemPesoPedeDeNovo)
{
    teste::BalancaPty escala("COM3", "PAB CD\r");
    abre();
    // The scale settles after the first request.
    QTimer::singleShot(500, [&escala] { escala.defineResposta("P02000\r"); });
    entra("000300");
    // The number of retries before the answer changes depends on timing, so only a minimum is
    // checked.
    EXPECT_GE(escala.pedidos(), 2);
    EXPECT_EQ(venda().last(), "000300 | QUEIJO MINAS | 2.000 | 10.0000 | 20.0000 | 0 | T18");
}

TEST_F(Balanca, TeclasDuranteALeituraSaoDescartadas)
{
    teste::BalancaPty escala("COM3", "P00500\r");
    abre();
    // A key arriving while the scale is read (a second scan, say) does not start an item.
    QTimer::singleShot(300, [this] {
        pesquisa()->setText("42");
        QTest::keyClick(pesquisa(), Qt::Key_Return);
        tecla(Qt::Key_F5);
    });
    entra("000300");
    // Gives keys that were merely queued, not dropped, time to act before the sale is checked.
    QTest::qWait(50);
    EXPECT_EQ(venda(), (QStringList{"000300 | QUEIJO MINAS | 0.500 | 10.0000 | 5.0000 | 0 | T18"}));
}

TEST_F(Balanca, SemBalancaNaEstacaoOProdutoPesadoEntraComAQuantidade)
{
    // Overrides the fixture, and no scale is simulated here, so the quantity stays at 1.000.
    parametro("UtilizarBalanca", 0);
    abre();
    entra("000300");
    EXPECT_EQ(venda().last(), "000300 | QUEIJO MINAS | 1.000 | 10.0000 | 10.0000 | 0 | T18");
}

} // namespace
