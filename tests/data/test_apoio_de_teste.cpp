// The tests' own tools that touch the databases and the clock: they must themselves be right.
#include "support/Dados.h"
#include "support/Harness.h"
#include "data/Cursor.h"
#include "platform/Relogio.h"

#include <gtest/gtest.h>

namespace {

const QString Principal = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");

// A fresh installation is built for each test, so the row counts below start from what that test
// inserts.
struct ApoioDeTeste : ::testing::Test {
    teste::Instalacao inst;
};

TEST_F(ApoioDeTeste, FixturesGravamEALeituraDevolveAsLinhas)
{
    teste::insere(inst, teste::Produto{"000123", "ARROZ 5KG", 13.65, 10.5, 40});
    teste::insere(inst, teste::Cliente{"00007", "ZECA", "123.456.789-00", "SANTOS", "1234-5678"});
    // Observacao is not given here, and the read further down expects it as "<nulo>": a database
    // null stays distinguishable from an empty text.
    teste::vendaAberta(inst, {{.codigo = "000123", .produto = "ARROZ 5KG", .qde = 2, .pv = 13.65},
                              {.codigo = "000456", .produto = "FEIJAO", .qde = 1, .pv = 8.9, .valor = 8.0, .desconto = 10}});
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Produto, PV, QE, ICMS FROM CadProdutos"),
              QStringList{"000123 | ARROZ 5KG | 13.65 | 40 | FF"});
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Nome, CPF, CIDADE, Observacao FROM CadClientes WHERE Codigo = ?", {"00007"}),
              QStringList{"ZECA | 123.456.789-00 | SANTOS | <nulo>"});
    const auto venda = teste::linhas(inst.bancoLocal(), "SELECT Codigo, qde, Valor FROM venda ORDER BY rowid");
    ASSERT_EQ(venda.size(), 2u);
    EXPECT_EQ(venda[0].value(0).toString(), "000123");
    // The first item gives no valor, so the fixture works it out: 2 x 13.65 = 27.3. The second
    // gives 8.0, which is stored as it stands rather than as 1 x 8.9.
    EXPECT_DOUBLE_EQ(venda[0].value(2).toDouble(), 27.3);
    EXPECT_DOUBLE_EQ(venda[1].value(2).toDouble(), 8.0);
    EXPECT_TRUE(teste::linhas(inst.bancoLocal(), "SELECT * FROM venda WHERE Codigo = ?", {"nada"}).empty());
}

// A cursor's Update on a full disk: an error, nothing stored, and the disk back to normal
// when the full-disk spell ends.
TEST_F(ApoioDeTeste, UpdateDoCursorComDiscoCheioFalhaComErro)
{
    teste::insere(inst, teste::Produto{"0001", "ARROZ"});
    Cursor c;
    c.DatabaseName = Principal;
    c.RecordSource = "CadProdutos";
    ASSERT_TRUE(c.Refresh()) << c.erro().descricao.toStdString();
    {
        // The full disk lasts as long as this object, so the closing brace must come before the
        // checks that read and write normally again.
        teste::DiscoCheio cheio;
        ASSERT_TRUE(c.Edit());
        ASSERT_TRUE(c.define("Produto", "ARROZ INTEGRAL"));
        EXPECT_FALSE(c.Update());
        EXPECT_TRUE(bool(c.erro())) << "no error reported";
        // Shows that the failure came from a refused write and not from something earlier in
        // Update.
        EXPECT_GE(cheio.escritasRecusadas(), 1);
    }
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Produto FROM CadProdutos"), QStringList{"ARROZ"});
    // A new cursor makes the second attempt, so its success does not depend on the state the
    // failed Update left in the first one.
    Cursor d;
    d.DatabaseName = Principal;
    d.RecordSource = "CadProdutos";
    ASSERT_TRUE(d.Refresh());
    ASSERT_TRUE(d.Edit());
    ASSERT_TRUE(d.define("Produto", "ARROZ INTEGRAL"));
    EXPECT_TRUE(d.Update()) << d.erro().descricao.toStdString();
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Produto FROM CadProdutos"), QStringList{"ARROZ INTEGRAL"});
}

TEST_F(ApoioDeTeste, DiscoCheioDeixaPassarAsEscritasAntesDaEnesima)
{
    // Armed far ahead: the writes before it go through.
    teste::DiscoCheio cheio(1000000);
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo) VALUES ('1')");
    EXPECT_EQ(cheio.escritasRecusadas(), 0);
    EXPECT_EQ(teste::linhas(inst.bancoPrincipal(), "SELECT Codigo FROM CadProdutos").size(), 1u);
}

TEST(RelogioQueAnda, CadaLeituraAndaOPassoEParaQuandoCongelado)
{
    const QDateTime inicio(QDate(2026, 12, 17), QTime(9, 0, 0));
    {
        teste::RelogioQueAnda r(inicio, 500);
        EXPECT_EQ(relogio::agora(), inicio);
        // A reading returns the current time and then moves the clock by 500 ms, which is why the
        // first one gave the start itself.
        EXPECT_EQ(relogio::agora(), inicio.addMSecs(500));
        r.congela();
        // The two readings before the freeze moved the clock 2 x 500 ms, hence 09:00:01, and
        // frozen readings repeat it.
        EXPECT_EQ(relogio::horaAtual(), QTime(9, 0, 1));
        EXPECT_EQ(relogio::horaAtual(), QTime(9, 0, 1));
        r.avanca(60);
        EXPECT_EQ(relogio::agora(), inicio.addSecs(61));
        r.solta();
        relogio::agora();
        EXPECT_EQ(r.agora(), inicio.addSecs(61).addMSecs(500));
        // Two readings before the freeze, two horaAtual, one after avanca and one after solta make
        // 6; r.agora() looks at the time without counting or advancing.
        EXPECT_EQ(r.leituras(), 6);
        // A wait on the clock ends without anyone advancing it.
        const QDateTime limite = relogio::agora().addSecs(30);
        int voltas = 0;
        while (relogio::agora() < limite) ++voltas;
        // At 500 ms a reading, 30 s are used up in 60 readings; the last one ends the loop, so
        // about 59 turns are expected.
        EXPECT_LE(voltas, 60);
    }
    // With the fake clock destroyed, the program reads the real time again; 5 s of slack covers a
    // slow machine.
    EXPECT_LE(qAbs(relogio::agora().secsTo(QDateTime::currentDateTime())), 5);
}

} // namespace
