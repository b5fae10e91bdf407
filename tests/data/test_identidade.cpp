// A row's identity: a cursor writes or deletes the row it read or fails with "deleted", never a
// row another workstation put under the same rowid; older files get that identity on opening,
// keeping every row. A read that fails (a lock past the wait, a damaged page) is that failure,
// never a deleted record.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/OutraEstacao.h"
#include "data/Banco.h"
#include "data/Cursor.h"
#include "data/Esquema.h"
#include "data/Globais.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <sqlite3.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString Principal = QString::fromLatin1(banco::CaminhoPrincipal);
const QString Local = QString::fromLatin1(banco::CaminhoLocal);

// Statements on a file apart from the program's connections, as another tool would run them.
void direto(const QString& arquivo, const QStringList& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(arquivo.toUtf8().constData(), &h), SQLITE_OK);
    for (const QString& s : sql) {
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, &msg), SQLITE_OK)
            << s.toStdString() << ": " << (msg ? msg : "");
        sqlite3_free(msg);
    }
    sqlite3_close(h);
}

QString criacao(const QString& arquivo, const QString& tabela)
{
    const auto l = teste::linhas(arquivo, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                 {tabela});
    return l.empty() ? QString() : l.front().value(0).toString();
}

QString programa() { return teste::programaOutraEstacao(); }
using teste::aguardaPronto;

// ---- New installations ----

struct Identidade : ::testing::Test {
    teste::Instalacao inst;
};

// Deleting the last row and adding one never hands the deleted row's rowid out again.
TEST_F(Identidade, RowidDoUltimoExcluidoNaoVoltaEmNenhumaTabela)
{
    struct Caso { const char* fonte; const char* campo; };
    const Caso casos[] = {{"OpeCaixa", "NOME"}, {"Duplicatas", "Descricao"}, {"001", "Produto"}, {"150", "Produto"},
                          {"MovCaixa", "Documento"}, {"local.venda", "Produto"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fonte);
        Cursor k;
        k.DatabaseName = Principal;
        k.RecordSource = QString::fromLatin1(c.fonte);
        ASSERT_TRUE(k.Refresh()) << k.erro().descricao.toStdString();
        for (const char* v : {"A", "B"}) {
            ASSERT_TRUE(k.AddNew());
            ASSERT_TRUE(k.define(c.campo, v));
            ASSERT_TRUE(k.Update()) << k.erro().descricao.toStdString();
        }
        const qint64 ultimo = k.rowid();
        ASSERT_TRUE(k.Delete());
        ASSERT_TRUE(k.AddNew());
        ASSERT_TRUE(k.define(c.campo, "C"));
        ASSERT_TRUE(k.Update());
        EXPECT_GT(k.rowid(), ultimo);
        // The identity is no field: not in the record, not in SELECT *.
        EXPECT_FALSE(k.temCampo(esquema::ColunaIdentidade));
        EXPECT_FALSE(k.campos().contains(QString::fromLatin1(esquema::ColunaIdentidade), Qt::CaseInsensitive));
    }
}

TEST_F(Identidade, CamposNaoMostramAIdentidade)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'ANA')");
    const char* fontes[] = {"OpeCaixa", "SELECT * FROM OpeCaixa", "SELECT * FROM OpeCaixa WHERE NOME = 'ANA'",
                            "SELECT * FROM OpeCaixa GROUP BY CD_OPER", "SELECT o.* FROM OpeCaixa o JOIN OpeCaixa p USING (CD_OPER)"};
    for (const char* f : fontes) {
        SCOPED_TRACE(f);
        Cursor k;
        k.DatabaseName = Principal;
        k.RecordSource = QString::fromLatin1(f);
        ASSERT_TRUE(k.Refresh()) << k.erro().descricao.toStdString();
        EXPECT_EQ(k.campos(), (QStringList{"CD_OPER", "NOME"}));
        EXPECT_EQ(k.campo("NOME").toString(), "ANA");
        ASSERT_EQ(k.linhasEm(0, 1).size(), 1);
        EXPECT_EQ(k.linhasEm(0, 1).front(), (QVariantList{"01", "ANA"}));
    }
    // The cash operators' own key stays the rowid a new installation gives.
    EXPECT_TRUE(criacao(inst.bancoPrincipal(), "OpeCaixa").contains("AUTOINCREMENT"));
    EXPECT_TRUE(criacao(inst.bancoPrincipal(), "Duplicatas").contains("\"Codigo\" INTEGER PRIMARY KEY AUTOINCREMENT"));
}

TEST_F(Identidade, ExcluirUmRegistroQueJaNaoExisteDa3167)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'ANA'), ('02', 'BETO')");
    Cursor k;
    k.DatabaseName = Principal;
    k.RecordSource = "SELECT * FROM OpeCaixa ORDER BY CD_OPER";
    ASSERT_TRUE(k.Refresh());
    inst.sql(inst.bancoPrincipal(), "DELETE FROM OpeCaixa WHERE CD_OPER = '01'");
    EXPECT_FALSE(k.Delete());
    EXPECT_EQ(k.erro().numero, ErroRegistroExcluido);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NOME FROM OpeCaixa"), QStringList{"BETO"});
}

// ---- Older files ----

struct ArquivoAntigo : ::testing::Test {
    teste::Instalacao inst;

    // Tables as older installations made them: no identity, no AUTOINCREMENT, gaps in the rowids.
    void tornaAntigo()
    {
        banco::fechaTodos();
        direto(inst.bancoPrincipal(),
               {"DROP TABLE OpeCaixa", "CREATE TABLE OpeCaixa (CD_OPER TEXT (2), NOME TEXT)",
                "CREATE INDEX OpeCaixa_NOME ON OpeCaixa (NOME)",
                "INSERT INTO OpeCaixa (rowid, CD_OPER, NOME) VALUES (3, '03', 'CAIO'), (1, '01', 'ANA'), (7, '07', 'BETO')",
                "DROP TABLE Duplicatas",
                "CREATE TABLE Duplicatas (Codigo INTEGER PRIMARY KEY, Descricao TEXT, Documento TEXT, Emissao DATE, "
                "Vencimento DATE, Pagamento DATE, Juros CURRENCY, Desconto CURRENCY, Valor CURRENCY, Situacao TEXT)",
                "CREATE INDEX Duplicatas_Vencimento ON Duplicatas (Vencimento)",
                "INSERT INTO Duplicatas (Codigo, Descricao, Valor) VALUES (2, 'LUZ', 10.5), (5, 'AGUA', 20)",
                "DROP TABLE \"001\"",
                "CREATE TABLE \"001\" (Codigo TEXT, Produto TEXT, qde REAL, pv CURRENCY, pc CURRENCY, Valor CURRENCY, "
                "desconto REAL, ICMS TEXT, grupo TEXT, labor TEXT, TP_PROD TEXT, Situacao TEXT)",
                "INSERT INTO \"001\" (rowid, Codigo, Produto) VALUES (4, '1', 'CAFE')"});
        direto(inst.bancoLocal(),
               {"DROP TABLE venda",
                "CREATE TABLE venda (Codigo TEXT, Produto TEXT, qde REAL, pv CURRENCY, pc CURRENCY, Valor CURRENCY, "
                "desconto REAL, ICMS TEXT)",
                "INSERT INTO venda (rowid, Codigo, Produto) VALUES (9, '1', 'ARROZ'), (2, '2', 'FEIJAO')"});
        ASSERT_FALSE(criacao(inst.bancoPrincipal(), "OpeCaixa").contains("AUTOINCREMENT"));
    }
};

TEST_F(ArquivoAntigo, AbreEGanhaIdentidadeComTodasAsLinhasNaOrdem)
{
    tornaAntigo();
    struct Caso { QString arquivo; const char* tabela; const char* fonte; const char* linhas; QStringList campos; };
    const QStringList campoVenda{"Codigo", "Produto", "qde", "pv", "pc", "Valor", "desconto", "ICMS"};
    const std::vector<Caso> casos = {
        {inst.bancoPrincipal(), "OpeCaixa", "OpeCaixa", "SELECT rowid, CD_OPER, NOME FROM OpeCaixa ORDER BY rowid",
         {"CD_OPER", "NOME"}},
        {inst.bancoPrincipal(), "Duplicatas", "Duplicatas", "SELECT rowid, Codigo, Descricao, Valor FROM Duplicatas ORDER BY rowid",
         {"Codigo", "Descricao", "Documento", "Emissao", "Vencimento", "Pagamento", "Juros", "Desconto", "Valor", "Situacao"}},
        {inst.bancoPrincipal(), "001", "001", "SELECT rowid, Codigo, Produto FROM \"001\" ORDER BY rowid",
         campoVenda + QStringList{"grupo", "labor", "TP_PROD", "Situacao"}},
        {inst.bancoLocal(), "venda", "local.venda", "SELECT rowid, Codigo, Produto FROM venda ORDER BY rowid", campoVenda},
    };
    std::vector<QStringList> antes;
    for (const Caso& c : casos) antes.push_back(teste::linhasTexto(c.arquivo, c.linhas));
    const QString indicesAntes = teste::linhasTexto(inst.bancoPrincipal(),
        "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name").join(',');

    g::CaminhoBanco = Principal;
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.tabela);
        Cursor k;
        k.DatabaseName = Principal;
        k.RecordSource = QString::fromLatin1(c.fonte);
        ASSERT_TRUE(k.Refresh()) << k.erro().descricao.toStdString();
        EXPECT_TRUE(criacao(c.arquivo, c.tabela).contains("AUTOINCREMENT"));
        EXPECT_EQ(teste::linhasTexto(c.arquivo, c.linhas), antes[i]);
        EXPECT_EQ(k.campos(), c.campos);
        EXPECT_EQ(k.RecordCount(), antes[i].size());
        // And from now on the last row's rowid is not handed out again.
        ASSERT_TRUE(k.MoveLast());
        const qint64 ultimo = k.rowid();
        ASSERT_TRUE(k.Delete());
        ASSERT_TRUE(k.AddNew());
        ASSERT_TRUE(k.Update()) << k.erro().descricao.toStdString();
        EXPECT_GT(k.rowid(), ultimo);
    }
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(),
        "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name").join(','), indicesAntes);
    // The index still serves its look-ups (the query planner names it).
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(),
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'OpeCaixa_NOME' AND tbl_name = 'OpeCaixa'"),
        QStringList{"1"});
}

// ---- Another workstation, a real process ----

// The other one deletes the last cash operator and adds another in its place after this one read it.
TEST_F(Identidade, OutroProcessoTrocaOUltimoECursorAntigoNuncaAcertaOutraLinha)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'ANA')");
    int excluido = 0, linhaErrada = 0;
    const int voltas = 12;
    for (int i = 0; i < voltas; ++i) {
        SCOPED_TRACE(i);
        inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('50', ?)", {QStringLiteral("MEU-%1").arg(i)});
        Cursor k;
        k.DatabaseName = Principal;
        k.RecordSource = "SELECT * FROM OpeCaixa";
        ASSERT_TRUE(k.Refresh());
        ASSERT_TRUE(k.MoveLast());
        const QString lido = k.campo("NOME").toString();
        ASSERT_EQ(lido, QStringLiteral("MEU-%1").arg(i));

        QProcess p;
        p.start(programa(), {"troca", inst.raiz(), "1"});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

        const QStringList antes = teste::linhasTexto(inst.bancoPrincipal(), "SELECT NOME FROM OpeCaixa ORDER BY rowid");
        bool ok = false;
        if (i % 2 == 0) {
            // Edit, then store: it is the row that was read, or the deleted one.
            ok = k.Edit();
            if (ok) {
                if (k.campo("NOME").toString() != lido) ++linhaErrada;
                ok = k.define("NOME", "EDITADO") && k.Update();
            }
        } else {
            ok = k.Delete();
        }
        if (!ok && k.erro().numero == ErroRegistroExcluido) ++excluido;
        if (ok) ++linhaErrada;
        if (k.editando()) {
            EXPECT_TRUE(k.CancelUpdate());
        }
        EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT NOME FROM OpeCaixa ORDER BY rowid"), antes);
    }
    EXPECT_EQ(linhaErrada, 0);
    EXPECT_EQ(excluido, voltas);
}

// Both at once for a while: every edit that is stored was made on the row that was read.
TEST_F(Identidade, EdicoesDuranteTrocasDeOutroProcessoNuncaCaemEmOutraLinha)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'ANA'), ('02', 'BETO')");
    QProcess p;
    p.start(programa(), {"troca", inst.raiz(), "0"});
    ASSERT_TRUE(aguardaPronto(p));
    int guardadas = 0, excluidas = 0, linhaErrada = 0;
    QElapsedTimer t;
    t.start();
    // A few seconds, and enough tries even on a busy machine.
    while ((t.elapsed() < 3000 || guardadas + excluidas < 30) && t.elapsed() < 60000) {
        Cursor k;
        k.DatabaseName = Principal;
        k.RecordSource = "OpeCaixa";
        if (!k.Refresh() || !k.MoveLast()) continue;
        const QString lido = k.campo("NOME").toString();
        if (k.erro() || lido.isEmpty()) continue;
        QThread::msleep(2);   // the user at the keyboard: the other one works meanwhile
        if (!k.Edit()) {
            if (k.erro().numero == ErroRegistroExcluido) ++excluidas;
            continue;
        }
        const QString editado = k.campo("NOME").toString();
        if (!k.define("NOME", lido + "+") || !k.Update()) {
            if (k.erro().numero == ErroRegistroExcluido) ++excluidas;
            if (k.editando()) {
            EXPECT_TRUE(k.CancelUpdate());
        }
            continue;
        }
        ++guardadas;
        if (editado != lido) ++linhaErrada;
    }
    p.kill();
    p.waitForFinished();
    EXPECT_EQ(linhaErrada, 0) << guardadas << " guardadas, " << excluidas << " excluídas";
    EXPECT_GT(excluidas + guardadas, 0);
}

// ---- A read that fails is not a deleted record ----

TEST_F(Identidade, LeituraBloqueadaPorOutroProcessoDa3260)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'ANA')");
    Cursor k;
    k.DatabaseName = Principal;
    k.RecordSource = "OpeCaixa";
    ASSERT_TRUE(k.Refresh());
    banco::defineEsperaBloqueio(200);
    QProcess p;
    p.start(programa(), {"exclusiva", inst.raiz(), "3000"});
    ASSERT_TRUE(aguardaPronto(p));
    const QVariant v = k.campo("NOME");
    EXPECT_EQ(k.erro().numero, ErroBloqueado) << k.erro().descricao.toStdString();
    EXPECT_FALSE(k.Edit());
    EXPECT_EQ(k.erro().numero, ErroBloqueado);
    EXPECT_TRUE(p.waitForFinished(30000));
    banco::defineEsperaBloqueio(5000);
    // Once the lock is gone the same record reads again.
    EXPECT_EQ(k.campo("NOME").toString(), "ANA");
    EXPECT_FALSE(k.erro());
    (void)v;
}

TEST_F(Identidade, PaginaDanificadaEFalhaDeLeituraNaoRegistroExcluido)
{
    // Enough rows for the last ones to sit on a page of their own at the end of the file.
    for (int i = 0; i < 200; ++i)
        inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES (?, ?)",
                 {QString::number(i), QString(300, QLatin1Char('A' + i % 26))});
    Cursor k;
    k.DatabaseName = Principal;
    k.RecordSource = "OpeCaixa";
    ASSERT_TRUE(k.Refresh());
    ASSERT_TRUE(k.MoveLast());
    ASSERT_EQ(k.campo("NOME").toString().size(), 300);
    ASSERT_TRUE(k.Move(0));   // read again at the next look

    QFile f(inst.bancoPrincipal());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray cabeca = f.read(100);
    const int pagina = (quint8(cabeca[16]) << 8 | quint8(cabeca[17])) == 1 ? 65536 : (quint8(cabeca[16]) << 8 | quint8(cabeca[17]));
    ASSERT_GT(f.size(), pagina * 4);
    // The last page's contents turned to noise, and the change counter moved, as another writer would.
    ASSERT_TRUE(f.seek(f.size() - pagina));
    f.write(QByteArray(pagina, char(0xA5)));
    quint32 contador = (quint8(cabeca[24]) << 24) | (quint8(cabeca[25]) << 16) | (quint8(cabeca[26]) << 8) | quint8(cabeca[27]);
    ++contador;
    const char novo[4] = {char(contador >> 24), char(contador >> 16), char(contador >> 8), char(contador)};
    ASSERT_TRUE(f.seek(24));
    f.write(novo, 4);
    ASSERT_TRUE(f.seek(92));
    f.write(novo, 4);
    f.close();

    const QVariant v = k.campo("NOME");
    EXPECT_TRUE(k.erro());
    EXPECT_NE(k.erro().numero, ErroRegistroExcluido) << k.erro().descricao.toStdString();
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(k.Edit());
    EXPECT_NE(k.erro().numero, ErroRegistroExcluido);
    EXPECT_TRUE(k.erro());
}

} // namespace
