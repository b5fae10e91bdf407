// The open sale's writes without the screen: an item in, one out, the sale emptied, the coupon
// discount; the restaurant tables' states in one read and a bill moved from table to table.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/OutraEstacao.h"
#include "shop/Mesas.h"
#include "shop/VendaAberta.h"
#include "data/Globais.h"

#include <QProcess>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using mesas::Estado;
using mesas::Liberacao;
using mesas::Marcacao;
using mesas::Transferencia;

QString programaMesa() { return teste::programaDeTeste(QStringLiteral("talvo-teste-mesa")); }

Currency m(const char* texto) { return Currency::fromText(QString::fromUtf8(texto)); }

cupom::Item item(const char* codigo, const char* produto, double qde, const char* pv, const char* valor, const char* pc = "0")
{
    cupom::Item i;
    i.codigo = QString::fromUtf8(codigo);
    i.produto = QString::fromUtf8(produto);
    i.qde = qde;
    i.pv = m(pv);
    i.pc = m(pc);
    i.valor = m(valor);
    i.icms = QStringLiteral("T18");
    return i;
}

struct VendaAberta : ::testing::Test {
    teste::Instalacao inst;
    const vendas::VendaAberta avulsa{QString::fromLatin1(banco::CaminhoLocal), QStringLiteral("venda")};

    QString arquivo(const vendas::VendaAberta& v) const { return v.tabela == "venda" ? inst.bancoLocal() : inst.bancoPrincipal(); }
    // The rows as stored, in table order.
    QStringList linhas(const vendas::VendaAberta& v) const
    {
        return teste::linhasTexto(arquivo(v), "SELECT Codigo, Produto, printf('%.3f', qde), printf('%.4f', pv), printf('%.4f', pc), "
                                              "printf('%.4f', Valor), desconto, ICMS FROM \"" + v.tabela + "\" ORDER BY rowid");
    }
    QList<qint64> ids(const vendas::VendaAberta& v) const
    {
        QList<qint64> r;
        for (const QVariantList& l : teste::linhas(arquivo(v), "SELECT rowid FROM \"" + v.tabela + "\" ORDER BY rowid"))
            r << l[0].toLongLong();
        return r;
    }
    qint64 inclui(const vendas::VendaAberta& v, const cupom::Item& i)
    {
        Erro e;
        const qint64 id = vendas::incluiNaVenda(v, i, &e);
        EXPECT_NE(id, 0) << e.descricao.toStdString();
        return id;
    }
    // The program's next read after a write the full disk cut half-way, which puts the file back
    // as it was (the rollback under the full disk could not) and lets the other readers in.
    void leDePois(const vendas::VendaAberta& v)
    {
        QVector<vendas::LinhaAberta> lidas;
        Erro e;
        EXPECT_TRUE(vendas::leVendaAberta(v, &lidas, &e)) << e.descricao.toStdString();
    }
    // A table's row with every column of an item table.
    void naMesa(int mesa, const QString& codigo, const QString& produto, const QVariant& situacao = {}, const QString& grupo = {})
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO \"" + mesas::tabela(mesa) + "\" (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS, grupo, labor, "
                 "TP_PROD, Situacao) VALUES (?, ?, 2, 3.5, 1.25, 7, 0, 'FF', ?, ?, ?, ?)",
                 {codigo, produto, grupo.isEmpty() ? QVariant() : grupo, grupo.isEmpty() ? QVariant() : grupo + "-L",
                  grupo.isEmpty() ? QVariant() : grupo + "-T", situacao});
    }
    QStringList mesa(int n) const
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT desconto, printf('%.2f', Valor), qde, printf('%.2f', pv), printf('%.2f', pc), "
                                                         "Produto, Codigo, grupo, labor, TP_PROD, ICMS, Situacao FROM \"" +
                                                             mesas::tabela(n) + "\" ORDER BY rowid");
    }
};

// ---- items ----

TEST_F(VendaAberta, ItemEntraComAIdentidadeDaSuaLinhaNaVendaAvulsaENaMesa)
{
    for (const vendas::VendaAberta& v : {avulsa, mesas::vendaDa(7)}) {
        SCOPED_TRACE(v.tabela.toStdString());
        const qint64 a = inclui(v, item("000042", "ARROZ TIPO 1", 1, "5,99", "5,99", "3,10"));
        // A quote in a description is a value like any other.
        const qint64 b = inclui(v, item("7896004700015", "COPO D'AGUA", 0.35, "4,50", "1,58", "2"));
        EXPECT_EQ(ids(v), (QList<qint64>{a, b}));
        EXPECT_EQ(linhas(v), (QStringList{"000042 | ARROZ TIPO 1 | 1.000 | 5.9900 | 3.1000 | 5.9900 | 0 | T18",
                                          "7896004700015 | COPO D'AGUA | 0.350 | 4.5000 | 2.0000 | 1.5800 | 0 | T18"}));
        QVector<vendas::LinhaAberta> lidas;
        ASSERT_TRUE(vendas::leVendaAberta(v, &lidas));
        ASSERT_EQ(lidas.size(), 2);
        EXPECT_EQ(lidas[0].id, a);
        EXPECT_EQ(lidas[1].id, b);
        EXPECT_EQ(lidas[1].item.produto, "COPO D'AGUA");
        EXPECT_EQ(lidas[1].item.valor, m("1,58"));
        EXPECT_EQ(vendas::itensDe(lidas).size(), 2);
    }
    // Each sale kept to its own table.
    EXPECT_TRUE(linhas(mesas::vendaDa(8)).isEmpty());
}

TEST_F(VendaAberta, ExclusaoSoDaLinhaDaIdentidadeEVendaEsvaziadaInteira)
{
    const vendas::VendaAberta v = mesas::vendaDa(12);
    const qint64 a = inclui(v, item("1", "A", 1, "1", "1"));
    const qint64 b = inclui(v, item("2", "B", 1, "2", "2"));
    const qint64 c = inclui(v, item("3", "C", 1, "3", "3"));
    inclui(avulsa, item("9", "AVULSA", 1, "9", "9"));
    ASSERT_TRUE(vendas::excluiDaVenda(v, b));
    EXPECT_EQ(ids(v), (QList<qint64>{a, c}));
    // A row already gone (another workstation on the same bill) deletes nothing else.
    ASSERT_TRUE(vendas::excluiDaVenda(v, b));
    EXPECT_EQ(ids(v), (QList<qint64>{a, c}));
    // A new row never takes the identity of a deleted one.
    const qint64 d = inclui(v, item("4", "D", 1, "4", "4"));
    EXPECT_GT(d, c);
    ASSERT_TRUE(vendas::esvaziaVenda(v));
    EXPECT_TRUE(linhas(v).isEmpty());
    EXPECT_EQ(linhas(avulsa).size(), 1);
}

TEST_F(VendaAberta, DescontoSubstituiOAnteriorESoNasLinhasComPreco)
{
    inclui(avulsa, item("1", "CAFE", 1, "50", "50"));
    inclui(avulsa, item("2", "PRATO SEM PRECO", 2, "0", "0"));
    inclui(avulsa, item("3", "QUEIJO", 0.5, "10", "5"));
    inclui(avulsa, item("4", "DEVOLUCAO", 1, "-3", "-3"));
    const struct { double pct; QStringList valores; QStringList descontos; } passos[] = {
        {20, {"40.0000", "0.0000", "4.0000", "-3.0000"}, {"20", "0", "20", "0"}},
        // A new discount replaces the earlier one: 5 %, not 25 %.
        {5, {"47.5000", "0.0000", "4.7500", "-3.0000"}, {"5", "0", "5", "0"}},
        // Four decimals kept: 50 x 7,235 % = 3,6175; 5 x 7,235 % = 0,36175, to 0,3618.
        {7.235, {"46.3825", "0.0000", "4.6382", "-3.0000"}, {"7.235", "0", "7.235", "0"}},
        {0, {"50.0000", "0.0000", "5.0000", "-3.0000"}, {"0", "0", "0", "0"}},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.pct);
        Erro e;
        ASSERT_TRUE(vendas::descontaVenda(avulsa, p.pct, &e)) << e.descricao.toStdString();
        EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT printf('%.4f', Valor) FROM venda ORDER BY rowid"), p.valores);
        EXPECT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT desconto FROM venda ORDER BY rowid"), p.descontos);
    }
}

// A disk that fills up at any write of the discount leaves every row as it was.
TEST_F(VendaAberta, DescontoComDiscoCheioEmQualquerEscritaNaoMudaLinhaNenhuma)
{
    const vendas::VendaAberta v = mesas::vendaDa(3);
    for (int i = 0; i < 3; ++i) inclui(v, item("1", "CAFE", 1, "50", "50"));
    const QStringList antes = linhas(v);
    for (int escrita = 1; escrita <= 20; ++escrita) {
        SCOPED_TRACE(escrita);
        bool ok = false;
        int recusadas = 0;
        {
            teste::DiscoCheio cheio(escrita);
            ok = vendas::descontaVenda(v, 10);
            recusadas = cheio.escritasRecusadas();
        }
        if (recusadas == 0) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT DISTINCT printf('%.2f', Valor) FROM \"003\""),
                      QStringList{"45.00"});
            return;
        }
        EXPECT_FALSE(ok);
        leDePois(v);
        EXPECT_EQ(linhas(v), antes);
    }
    FAIL() << "the discount never got through";
}

// Another workstation holding the shared file past the wait: a table's item and discount are
// refused with the lock's error and store nothing.
TEST_F(VendaAberta, OutraEstacaoSegurandoOBancoRecusaOItemEODescontoDaMesa)
{
    const vendas::VendaAberta v = mesas::vendaDa(5);
    inclui(v, item("1", "CAFE", 1, "50", "50"));
    banco::fechaTodos();
    banco::defineEsperaBloqueio(300);
    struct Volta { ~Volta() { banco::defineEsperaBloqueio(5000); } } volta;
    QProcess outra;
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"segura", inst.raiz(), "60000"}));
    Erro e;
    EXPECT_EQ(vendas::incluiNaVenda(v, item("2", "PAO", 1, "1", "1"), &e), 0);
    EXPECT_EQ(e.numero, ErroBloqueado) << e.descricao.toStdString();
    e = {};
    EXPECT_FALSE(vendas::descontaVenda(v, 10, &e));
    EXPECT_EQ(e.numero, ErroBloqueado) << e.descricao.toStdString();
    outra.kill();
    outra.waitForFinished();
    EXPECT_EQ(linhas(v), QStringList{"1 | CAFE | 1.000 | 50.0000 | 0.0000 | 50.0000 | 0 | T18"});
}

// ---- the tables ----

TEST(Mesas, EstadoPelaPrimeiraLinha)
{
    const struct { bool temLinhas; const char* situacao; Estado estado; } casos[] = {
        {false, "", Estado::Livre},          {false, "RESER", Estado::Livre},     {true, "RESER", Estado::Reservada},
        {true, "DESAT", Estado::Desativada}, {true, "", Estado::EmUso},           {true, "reser", Estado::EmUso},
        {true, "RESER ", Estado::EmUso},     {true, "RESERVADA", Estado::EmUso},  {true, "X", Estado::EmUso},
    };
    for (const auto& c : casos) EXPECT_EQ(mesas::estadoDe(c.temLinhas, QString::fromUtf8(c.situacao)), c.estado) << c.situacao;
    EXPECT_EQ(mesas::tabela(7), "007");
    EXPECT_EQ(mesas::tabela(150), "150");
}

TEST_F(VendaAberta, AsCentoECinquentaMesasNumaLeitura)
{
    naMesa(1, "000042", "ARROZ");                   // an item row: in use
    naMesa(3, "003", "JOAO DA SILVA", "RESER");
    naMesa(4, "004", "PERNA QUEBRADA", "DESAT");
    naMesa(5, "000042", "ARROZ");                   // only the first row counts
    naMesa(5, "005", "OUTRO", "RESER");
    naMesa(6, "006", "minusculas", "reser");        // compared exactly
    naMesa(7, "007", "SAIU", "RESER");              // the first row deleted: the next one is the first
    naMesa(7, "000042", "ARROZ", "");
    inst.sql(inst.bancoPrincipal(), "DELETE FROM \"007\" WHERE Situacao = 'RESER'");
    naMesa(150, "150", "ULTIMA", "DESAT");
    QVector<mesas::Mesa> ms;
    Erro e;
    ASSERT_TRUE(mesas::leMesas(&ms, &e)) << e.descricao.toStdString();
    ASSERT_EQ(ms.size(), mesas::Quantidade);
    const std::map<int, std::pair<Estado, QString>> esperadas = {
        {1, {Estado::EmUso, "ARROZ"}},      {3, {Estado::Reservada, "JOAO DA SILVA"}}, {4, {Estado::Desativada, "PERNA QUEBRADA"}},
        {5, {Estado::EmUso, "ARROZ"}},      {6, {Estado::EmUso, "minusculas"}},        {7, {Estado::EmUso, "ARROZ"}},
        {150, {Estado::Desativada, "ULTIMA"}},
    };
    for (int n = 1; n <= mesas::Quantidade; ++n) {
        SCOPED_TRACE(n);
        const auto it = esperadas.find(n);
        EXPECT_EQ(ms[n - 1].estado, it == esperadas.end() ? Estado::Livre : it->second.first);
        EXPECT_EQ(ms[n - 1].produto, it == esperadas.end() ? QString() : it->second.second);
    }
}

TEST_F(VendaAberta, MesaQueFaltaNoBancoEhUmErro)
{
    inst.sql(inst.bancoPrincipal(), "DROP TABLE \"077\"");
    QVector<mesas::Mesa> ms;
    Erro e;
    EXPECT_FALSE(mesas::leMesas(&ms, &e));
    EXPECT_TRUE(e);
    EXPECT_TRUE(e.descricao.contains("077")) << e.descricao.toStdString();
}

TEST_F(VendaAberta, TransferenciaLevaAsDozeColunasNaOrdemEEsvaziaAOrigem)
{
    naMesa(5, "000042", "ARROZ", {}, "G1");
    naMesa(5, "000487", "FEIJAO", "", "G2");
    naMesa(5, "000001", "PAO", {}, "G3");
    const QStringList conta = mesa(5);
    const mesas::ResultadoTransferencia r = mesas::transfere(5, 12);
    ASSERT_TRUE(r) << r.erro.descricao.toStdString();
    EXPECT_EQ(r.linhas, 3);
    EXPECT_EQ(mesa(12), conta);
    EXPECT_EQ(mesa(12)[0], "0 | 7.00 | 2 | 3.50 | 1.25 | ARROZ | 000042 | G1 | G1-L | G1-T | FF | <nulo>");
    EXPECT_EQ(mesa(12)[1], "0 | 7.00 | 2 | 3.50 | 1.25 | FEIJAO | 000487 | G2 | G2-L | G2-T | FF | ");
    EXPECT_TRUE(mesa(5).isEmpty());
    // The rows keep their order as the bill's identities too.
    QVector<vendas::LinhaAberta> lidas;
    ASSERT_TRUE(vendas::leVendaAberta(mesas::vendaDa(12), &lidas));
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_EQ(lidas[2].item.produto, "PAO");
    EXPECT_LT(lidas[0].id, lidas[1].id);
    EXPECT_LT(lidas[1].id, lidas[2].id);
}

TEST_F(VendaAberta, TransferenciaSoDeMesaEmUsoParaMesaVazia)
{
    naMesa(1, "000042", "ARROZ");
    naMesa(2, "000487", "FEIJAO");
    naMesa(3, "003", "JOAO", "RESER");
    naMesa(4, "004", "QUEBRADA", "DESAT");
    const QStringList antes = teste::linhasTexto(inst.bancoPrincipal(),
                                                 "SELECT Produto FROM \"001\" UNION ALL SELECT Produto FROM \"002\" UNION ALL "
                                                 "SELECT Produto FROM \"003\" UNION ALL SELECT Produto FROM \"004\"");
    const struct { int origem, destino; Transferencia esperado; const char* texto; } casos[] = {
        {9, 10, Transferencia::OrigemSemConta, "a mesa 009 não está em uso"},      // free
        {3, 10, Transferencia::OrigemSemConta, "a mesa 003 não está em uso"},      // reserved
        {4, 10, Transferencia::OrigemSemConta, "a mesa 004 não está em uso"},      // deactivated
        {0, 10, Transferencia::OrigemSemConta, "a mesa 000 não está em uso"},
        {151, 10, Transferencia::OrigemSemConta, "a mesa 151 não está em uso"},
        {1, 2, Transferencia::DestinoOcupado, "a mesa 002 não está vazia"},        // in use
        {1, 3, Transferencia::DestinoOcupado, "a mesa 003 não está vazia"},        // reserved
        {1, 4, Transferencia::DestinoOcupado, "a mesa 004 não está vazia"},        // deactivated
        {1, 1, Transferencia::DestinoOcupado, "a mesa 001 não está vazia"},        // its own number
        {1, 151, Transferencia::DestinoOcupado, "a mesa 151 não está vazia"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.origem) + " -> " + std::to_string(c.destino));
        const mesas::ResultadoTransferencia r = mesas::transfere(c.origem, c.destino);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.resultado, c.esperado);
        EXPECT_EQ(r.erro.descricao, QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(),
                                 "SELECT Produto FROM \"001\" UNION ALL SELECT Produto FROM \"002\" UNION ALL "
                                 "SELECT Produto FROM \"003\" UNION ALL SELECT Produto FROM \"004\""),
              antes);
    EXPECT_TRUE(mesa(10).isEmpty());
}

// Another workstation holding the shared file: the move waits, gives up with the lock's error
// and leaves both tables as they were; once it is gone the same move goes through.
TEST_F(VendaAberta, TransferenciaComOutraEstacaoSegurandoOBancoNaoMoveNada)
{
    naMesa(5, "000042", "ARROZ");
    naMesa(5, "000487", "FEIJAO");
    const QStringList conta = mesa(5);
    banco::fechaTodos();
    banco::defineEsperaBloqueio(300);
    struct Volta { ~Volta() { banco::defineEsperaBloqueio(5000); } } volta;
    {
        QProcess outra;
        ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"segura", inst.raiz(), "60000"}));
        const mesas::ResultadoTransferencia r = mesas::transfere(5, 12);
        outra.kill();
        outra.waitForFinished();
        EXPECT_EQ(r.resultado, Transferencia::Falhou);
        EXPECT_EQ(r.erro.numero, ErroBloqueado) << r.erro.descricao.toStdString();
    }
    EXPECT_EQ(mesa(5), conta);
    EXPECT_TRUE(mesa(12).isEmpty());
    EXPECT_TRUE(mesas::transfere(5, 12));
    EXPECT_EQ(mesa(12), conta);
}

// A disk that fills up at any write of the move leaves the bill whole on one table.
TEST_F(VendaAberta, TransferenciaComDiscoCheioDeixaAContaInteiraNumaMesa)
{
    for (int i = 0; i < 40; ++i) naMesa(5, QString::number(i), QString(40, QChar(u'A' + i % 26)));
    const QStringList conta = mesa(5);
    for (int escrita = 1; escrita <= 40; ++escrita) {
        SCOPED_TRACE(escrita);
        mesas::ResultadoTransferencia r;
        int recusadas = 0;
        {
            teste::DiscoCheio cheio(escrita);
            r = mesas::transfere(5, 12);
            recusadas = cheio.escritasRecusadas();
        }
        if (recusadas == 0) {
            EXPECT_TRUE(r) << r.erro.descricao.toStdString();
            EXPECT_EQ(mesa(12), conta);
            EXPECT_TRUE(mesa(5).isEmpty());
            return;
        }
        EXPECT_FALSE(r);
        EXPECT_EQ(r.resultado, Transferencia::Falhou);
        leDePois(mesas::vendaDa(5));
        EXPECT_EQ(mesa(5), conta);
        EXPECT_TRUE(mesa(12).isEmpty());
    }
    FAIL() << "the move never got through";
}

// A damaged item table (a column missing) and a missing one do not hide the other tables: each
// is named, the rest are read as they are.
TEST_F(VendaAberta, MesasDanificadasSaoNomeadasEAsOutrasLidas)
{
    naMesa(1, "000042", "ARROZ");
    naMesa(150, "150", "ULTIMA", "DESAT");
    inst.sql(inst.bancoPrincipal(), "DROP TABLE \"077\"");
    inst.sql(inst.bancoPrincipal(), "CREATE TABLE \"077\" (Codigo TEXT, Produto TEXT)");
    inst.sql(inst.bancoPrincipal(), "DROP TABLE \"078\"");
    QVector<mesas::Mesa> ms;
    Erro e;
    EXPECT_FALSE(mesas::leMesas(&ms, &e));
    ASSERT_EQ(ms.size(), mesas::Quantidade);
    EXPECT_TRUE(e.descricao.contains("mesa 077")) << e.descricao.toStdString();
    EXPECT_TRUE(e.descricao.contains("mesa 078")) << e.descricao.toStdString();
    EXPECT_FALSE(ms[76].lida());
    EXPECT_TRUE(ms[76].erro.descricao.contains("077"));
    EXPECT_FALSE(ms[77].lida());
    EXPECT_TRUE(ms[77].erro.descricao.contains("078"));
    EXPECT_EQ(ms[0].estado, Estado::EmUso);
    EXPECT_EQ(ms[149].estado, Estado::Desativada);
    EXPECT_EQ(ms[149].produto, "ULTIMA");
    for (int n : {1, 2, 76, 79, 150}) EXPECT_TRUE(ms[n - 1].lida()) << n;
}

// Another workstation holding the whole file: no table is read, none is taken for free, and
// the fault is said once, not table by table.
TEST_F(VendaAberta, MesasComOutraEstacaoSegurandoOArquivoNaoSaoLidas)
{
    naMesa(1, "000042", "ARROZ");
    banco::fechaTodos();
    banco::defineEsperaBloqueio(300);
    struct Volta { ~Volta() { banco::defineEsperaBloqueio(5000); } } volta;
    QProcess outra;
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"exclusiva", inst.raiz(), "60000"}));
    QVector<mesas::Mesa> ms;
    Erro e;
    EXPECT_FALSE(mesas::leMesas(&ms, &e));
    outra.kill();
    outra.waitForFinished();
    EXPECT_EQ(e.numero, ErroBloqueado) << e.descricao.toStdString();
    ASSERT_EQ(ms.size(), mesas::Quantidade);
    for (const mesas::Mesa& m : ms) EXPECT_FALSE(m.lida());
    EXPECT_TRUE(mesas::leMesas(&ms));
    EXPECT_EQ(ms[0].estado, Estado::EmUso);
}

// A marker row only into an empty table, checked with the write: the customer or reason cut to
// 45 characters, "-" for none; a table with rows of any kind keeps them as they were.
TEST_F(VendaAberta, MarcaSoEmMesaVazia)
{
    naMesa(2, "000042", "ARROZ", "");
    naMesa(3, "003", "JOAO", "RESER");
    naMesa(4, "004", "QUEBRADA", "DESAT");
    const QString sessenta = QString(45, u'N') + QString(15, u'X');
    const struct { int mesa; Estado marca; QString texto; Marcacao esperado; Estado atual; QStringList depois; } casos[] = {
        {7, Estado::Reservada, "JOAO DA SILVA", Marcacao::Feita, Estado::Reservada, {"007 | JOAO DA SILVA | RESER"}},
        {8, Estado::Desativada, "CADEIRA QUEBRADA", Marcacao::Feita, Estado::Desativada, {"008 | CADEIRA QUEBRADA | DESAT"}},
        {9, Estado::Reservada, "", Marcacao::Feita, Estado::Reservada, {"009 | - | RESER"}},
        {10, Estado::Desativada, sessenta, Marcacao::Feita, Estado::Desativada, {"010 | " + QString(45, u'N') + " | DESAT"}},
        {11, Estado::Reservada, "D'AVILA", Marcacao::Feita, Estado::Reservada, {"011 | D'AVILA | RESER"}},
        {2, Estado::Reservada, "OUTRO", Marcacao::Ocupada, Estado::EmUso, {"000042 | ARROZ | "}},
        {3, Estado::Desativada, "OUTRO", Marcacao::Ocupada, Estado::Reservada, {"003 | JOAO | RESER"}},
        {4, Estado::Reservada, "OUTRO", Marcacao::Ocupada, Estado::Desativada, {"004 | QUEBRADA | DESAT"}},
        {7, Estado::Reservada, "DE NOVO", Marcacao::Ocupada, Estado::Reservada, {"007 | JOAO DA SILVA | RESER"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mesa);
        const mesas::ResultadoMarca r = mesas::marca(c.mesa, c.marca, c.texto);
        EXPECT_EQ(r.resultado, c.esperado) << r.erro.descricao.toStdString();
        EXPECT_EQ(r.atual.estado, c.atual);
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Produto, Situacao FROM \"" + mesas::tabela(c.mesa) + "\""), c.depois);
    }
    // Whatever else the marker row holds is empty, as the sales screen's rows would not be.
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT count(*) FROM \"007\" WHERE qde IS NULL AND pv IS NULL AND Valor IS NULL "
                                                         "AND ICMS IS NULL AND grupo IS NULL"),
              QStringList{"1"});
    EXPECT_FALSE(mesas::marca(0, Estado::Reservada, "X"));
    EXPECT_FALSE(mesas::marca(151, Estado::Reservada, "X"));
    EXPECT_FALSE(mesas::marca(12, Estado::EmUso, "X"));
    EXPECT_TRUE(mesa(12).isEmpty());
}

// A bill started at another workstation while this map still shows the table free: the
// reservation waits for that workstation's write, then finds the item and writes nothing.
TEST_F(VendaAberta, ReservaDeMesaQueOutraEstacaoAcabouDeAbrirEhRecusada)
{
    banco::fechaTodos();
    QProcess outra;
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, programaMesa(), {"item", inst.raiz(), "7", "400"}));
    const mesas::ResultadoMarca r = mesas::marca(7, Estado::Reservada, "JOAO");
    ASSERT_TRUE(outra.waitForFinished(30000));
    EXPECT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    EXPECT_EQ(r.resultado, Marcacao::Ocupada) << r.erro.descricao.toStdString();
    EXPECT_EQ(r.atual.estado, Estado::EmUso);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Produto FROM \"007\""), QStringList{"ARROZ"});
}

// Opening a reserved or deactivated table takes out its marker rows only, and only while the
// table is still in the state the user confirmed.
TEST_F(VendaAberta, LiberarMesaTiraSoAsMarcas)
{
    naMesa(3, "003", "JOAO", "RESER");
    naMesa(4, "004", "QUEBRADA", "DESAT");
    // An older fault: a reservation written among a bill's items.
    naMesa(5, "005", "MARIA", "RESER");
    naMesa(5, "000042", "ARROZ");
    naMesa(5, "000487", "FEIJAO", "");
    naMesa(6, "000042", "ARROZ");
    const struct { int mesa; Estado confirmado; Liberacao esperado; int removidas; Estado atual; QStringList depois; } casos[] = {
        {3, Estado::Reservada, Liberacao::Feita, 1, Estado::Reservada, {}},
        {4, Estado::Desativada, Liberacao::Feita, 1, Estado::Desativada, {}},
        {5, Estado::Reservada, Liberacao::Feita, 1, Estado::Reservada, {"ARROZ", "FEIJAO"}},
        // What changed since the question was asked is not deleted.
        {6, Estado::Reservada, Liberacao::Mudou, 0, Estado::EmUso, {"ARROZ"}},
        {9, Estado::Desativada, Liberacao::Mudou, 0, Estado::Livre, {}},
        {3, Estado::Reservada, Liberacao::Mudou, 0, Estado::Livre, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mesa);
        const mesas::ResultadoLibera r = mesas::libera(c.mesa, c.confirmado);
        EXPECT_EQ(r.resultado, c.esperado) << r.erro.descricao.toStdString();
        EXPECT_EQ(r.removidas, c.removidas);
        EXPECT_EQ(r.atual.estado, c.atual);
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Produto FROM \"" + mesas::tabela(c.mesa) + "\" ORDER BY rowid"), c.depois);
    }
    naMesa(8, "008", "QUEBRADA", "DESAT");
    const mesas::ResultadoLibera outra = mesas::libera(8, Estado::Reservada);
    EXPECT_EQ(outra.resultado, Liberacao::Mudou);
    EXPECT_EQ(outra.atual.estado, Estado::Desativada);
    EXPECT_EQ(outra.atual.produto, "QUEBRADA");
    EXPECT_EQ(mesa(8).size(), 1);
}

// A move killed just before any change it makes to a file: the next workstation to read the
// file finds the bill whole on one of the two tables, never on both nor on neither.
TEST_F(VendaAberta, TransferenciaMortaEmQualquerMudancaDeixaAContaInteiraNumaMesa)
{
    for (int i = 0; i < 30; ++i) naMesa(5, QString::number(i), QString(40, QChar(u'A' + i % 26)));
    const QStringList conta = mesa(5);
    int mortes = 0;
    for (int mudanca = 1; mudanca <= 80; ++mudanca) {
        SCOPED_TRACE(mudanca);
        banco::fechaTodos();
        QProcess outra;
        ASSERT_TRUE(teste::iniciaOutraEstacao(outra, programaMesa(), {"transfere", inst.raiz(), "5", "12", QString::number(mudanca)}));
        ASSERT_TRUE(outra.waitForFinished(30000));
        const QString saida = QString::fromUtf8(outra.readAllStandardOutput());
        leDePois(mesas::vendaDa(5));   // this workstation's next read puts back a move left half-way
        const QStringList em5 = mesa(5), em12 = mesa(12);
        if (outra.exitStatus() == QProcess::NormalExit) {
            ASSERT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
            EXPECT_EQ(saida.trimmed(), "feita 30");
            EXPECT_EQ(em12, conta);
            EXPECT_TRUE(em5.isEmpty());
            EXPECT_GT(mortes, 3) << "the move made almost no change to the files";
            return;
        }
        ++mortes;
        EXPECT_TRUE(saida.isEmpty()) << saida.toStdString();
        if (em5.isEmpty()) {
            // Killed after its commit: moved whole; back to table 5 for the next kill.
            EXPECT_EQ(em12, conta);
            ASSERT_TRUE(mesas::transfere(12, 5));
        } else {
            EXPECT_EQ(em5, conta);
            EXPECT_TRUE(em12.isEmpty());
        }
    }
    FAIL() << "the move never got through";
}

} // namespace
