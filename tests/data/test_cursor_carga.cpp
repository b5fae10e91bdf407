// A large set's keys arrive from a thread of their own: the set is still one snapshot, other
// workstations' writes only wait for it, and the cursor can be dropped or refreshed at any time.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/OutraEstacao.h"
#include "support/Restaura.h"
#include "data/Banco.h"
#include "data/Cursor.h"
#include "data/Transacao.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString PrincipalCarga = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");
constexpr int ProdutosCarga = 30000;

class CargaEmSegundoPlano : public ::testing::Test {
protected:
    teste::Instalacao inst;

    void SetUp() override
    {
        inst.sql(inst.bancoPrincipal(),
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                 " INSERT INTO CadProdutos (Codigo, Produto, PV) SELECT printf('%06d', i), 'P' || (? - i), i FROM n",
                 {ProdutosCarga, ProdutosCarga});
        Cursor::defineLimiarCarga(1000);
    }

    void abre(Cursor& c, const QString& fonte = QStringLiteral("SELECT * FROM CadProdutos ORDER BY Produto"),
              const QVariantList& parametros = {})
    {
        c.DatabaseName = PrincipalCarga;
        c.RecordSource = fonte;
        c.Parametros = parametros;
        ASSERT_TRUE(c.Refresh()) << c.erro().descricao.toStdString();
    }

    // Every position holds a row that is there, each row once.
    static void conjuntoInteiro(Cursor& c)
    {
        std::set<qint64> vistos;
        ASSERT_TRUE(c.MoveFirst());
        while (!c.EOF_()) {
            ASSERT_TRUE(vistos.insert(c.rowid()).second) << "posição " << c.posicao();
            ASSERT_TRUE(c.MoveNext());
        }
        EXPECT_EQ(int(vistos.size()), c.RecordCount());
        // The fixture's rows (the first ids) are all there, whatever the other workstation added.
        EXPECT_EQ(std::distance(vistos.begin(), vistos.upper_bound(ProdutosCarga)), ProdutosCarga);
        const QVector<QVariantList> ultimas = c.linhasEm(c.RecordCount() - 3, 3);
        ASSERT_EQ(ultimas.size(), 3);
        for (const QVariantList& l : ultimas) EXPECT_FALSE(l.value(0).isNull());
        EXPECT_EQ(c.erro().numero, SemErro) << c.erro().descricao.toStdString();
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

TEST_F(CargaEmSegundoPlano, MesmoConjuntoEMesmaOrdemQueALeituraNoLugar)
{
    const QString fonte = QStringLiteral("SELECT * FROM CadProdutos WHERE PV >= ? ORDER BY Produto DESC");
    Cursor emFio, noLugar;
    abre(emFio, fonte, {10});
    Cursor::defineLimiarCarga(50000);
    abre(noLugar, fonte, {10});
    Cursor::defineLimiarCarga(1000);
    ASSERT_EQ(emFio.RecordCount(), ProdutosCarga - 9);
    ASSERT_EQ(noLugar.RecordCount(), emFio.RecordCount());
    for (int p : {0, 1, 999, 1000, 1023, 1024, 15000, ProdutosCarga - 10}) {
        ASSERT_TRUE(emFio.irPara(p));
        ASSERT_TRUE(noLugar.irPara(p));
        EXPECT_EQ(emFio.rowid(), noLugar.rowid()) << "posição " << p;
    }
    // The last one first: the cursor waits for its key.
    ASSERT_TRUE(emFio.Refresh());
    ASSERT_TRUE(emFio.MoveLast());
    EXPECT_EQ(emFio.campo("Codigo").toString(), "030000");   // "P0", the least of the texts
    ASSERT_TRUE(emFio.FindFirst("Codigo = ?", {"000500"}));
    EXPECT_EQ(emFio.campo("Produto").toString(), QStringLiteral("P%1").arg(ProdutosCarga - 500));
    ASSERT_TRUE(emFio.AddNew());
    ASSERT_TRUE(emFio.define("Codigo", "999999"));
    ASSERT_TRUE(emFio.define("Produto", "ZZZ"));
    ASSERT_TRUE(emFio.Update());
    EXPECT_EQ(emFio.RecordCount(), ProdutosCarga - 8);
    EXPECT_EQ(emFio.campo("Codigo").toString(), "999999");
}

// The count and the keys are one snapshot: a writer of another workstation lands wholly before
// or wholly after it, never between the count and the keys.
TEST_F(CargaEmSegundoPlano, OutraEstacaoGravandoNaoDesencontraContagemEChaves)
{
    banco::fechaTodos();
    banco::defineEsperaBloqueio(30000);   // a writer flat out can starve a reader past the usual wait
    const int n = 800;
    QProcess outra;
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"produtos", inst.raiz(), QString::number(n)}));
    Cursor c;
    std::set<int> contagens;
    int vezes = 0;
    while (outra.state() != QProcess::NotRunning || vezes == 0) {
        abre(c);
        contagens.insert(c.RecordCount());
        conjuntoInteiro(c);
        if (HasFatalFailure()) break;
        ++vezes;
        outra.waitForFinished(1);
    }
    ASSERT_TRUE(outra.state() == QProcess::NotRunning || outra.waitForFinished(60000));
    EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    abre(c);
    EXPECT_EQ(c.RecordCount(), ProdutosCarga + n);
    conjuntoInteiro(c);
    EXPECT_GE(vezes, 2);
    EXPECT_GE(contagens.size(), size_t(2)) << "a outra estação gravou enquanto o cursor lia";
}

// Its own uncommitted rows are not on the file yet: inside a transaction the set is read in place.
TEST_F(CargaEmSegundoPlano, DentroDeUmaTransacaoVeAsPropriasLinhas)
{
    banco::Transacao t(PrincipalCarga);
    ASSERT_TRUE(t.ativa());
    ASSERT_TRUE(banco::executa(PrincipalCarga, "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('777777', 'NOVO')"));
    Cursor c;
    abre(c, "CadProdutos");
    EXPECT_EQ(c.RecordCount(), ProdutosCarga + 1);
    ASSERT_TRUE(c.MoveLast());
    EXPECT_EQ(c.campo("Codigo").toString(), "777777");
    EXPECT_TRUE(t.confirma());
}

// Dropped, refreshed or its database closed while the keys still arrive: nothing hangs and the
// next look is right.
TEST_F(CargaEmSegundoPlano, SoltoNoMeioDaCargaNadaTravaENadaSePerde)
{
    for (int i = 0; i < 30; ++i) {
        {
            Cursor solto;
            abre(solto);
        }
        Cursor c;
        abre(c);
        abre(c, "SELECT * FROM CadProdutos ORDER BY Codigo DESC");
        if (i % 3 == 0) banco::fechaTodos();
        if (i % 3 == 1) c.reinicia();
        if (i % 3 == 1) abre(c, "SELECT * FROM CadProdutos ORDER BY Codigo DESC");
        ASSERT_EQ(c.RecordCount(), ProdutosCarga);
        ASSERT_TRUE(c.MoveLast());
        ASSERT_EQ(c.campo("Codigo").toString(), "000001");
        ASSERT_TRUE(c.MoveFirst());
        ASSERT_EQ(c.campo("Codigo").toString(), QStringLiteral("%1").arg(ProdutosCarga, 6, 10, QLatin1Char('0')));
    }
    // The file is free again once the keys are in: a write of this workstation goes through.
    Cursor c;
    abre(c);
    EXPECT_TRUE(banco::executa(PrincipalCarga, "UPDATE CadProdutos SET PV = 1 WHERE Codigo = '000001'"));
}

} // namespace
