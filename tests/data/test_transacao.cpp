// Transactions over the two databases: all or nothing, one connection per file with the local
// file attached to the main one, never a transaction writing both, and the promises about
// another workstation and a kill.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/OutraEstacao.h"
#include "support/disco/Disco.h"
#include "data/Banco.h"
#include "data/Cursor.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "data/Transacao.h"
#include "platform/Espera.h"
#include "platform/Interacao.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/types.h>
#include <signal.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString Principal = QString::fromLatin1(banco::CaminhoPrincipal);
const QString Local = QString::fromLatin1(banco::CaminhoLocal);

// Counts straight from the file, on a connection of its own that writes nothing.
QString direto(const QString& arquivo, const QString& sql)
{
    const QVariant v = teste::valor(arquivo, sql);
    return v.isValid() ? v.toString() : QStringLiteral("<nada>");
}

// Puts a file in WAL as another tool would, on a connection of its own; the mode it reports.
QString poeEmWal(const QString& arquivo)
{
    QString r = QStringLiteral("<erro>");
    const QString nome = QStringLiteral("transacao_wal");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next()) r = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return r;
}

int conta(const QString& caminho, const QString& tabela)
{
    return banco::valor(caminho, QStringLiteral("SELECT count(*) FROM ") + tabela).toInt();
}

struct Transacoes : ::testing::Test {
    teste::Instalacao inst;
    int vendas() { return conta(Principal, "MovCaixa"); }
    int itens() { return conta(Local, "venda"); }
    void vende(int n)
    {
        ASSERT_TRUE(banco::executa(Principal, "INSERT INTO MovCaixa (NumVenda, tipo) VALUES (?, 'V')", {n}));
    }
    void item(const QString& codigo)
    {
        ASSERT_TRUE(banco::executa(Local, "INSERT INTO venda (Codigo, Produto) VALUES (?, 'ARROZ')", {codigo}));
    }
};

TEST_F(Transacoes, ConfirmaGuardaEFimDoEscopoDesfaz)
{
    {
        banco::Transacao t(Principal);
        ASSERT_TRUE(t.ativa()) << t.erro().descricao.toStdString();
        vende(1);
        EXPECT_TRUE(banco::emTransacao());
    }
    {
        banco::Transacao t(Local);
        item("1");
    }
    EXPECT_FALSE(banco::emTransacao());
    EXPECT_EQ(vendas(), 0);
    EXPECT_EQ(itens(), 0);
    {
        banco::Transacao t(Principal);
        vende(2);
        EXPECT_TRUE(t.confirma());
        EXPECT_FALSE(t.ativa());
        EXPECT_FALSE(t.confirma()) << "confirmed once only";
    }
    {
        banco::Transacao t(Local);   // the local file's transaction, on the main connection
        item("2");
        EXPECT_TRUE(t.confirma()) << t.erro().descricao.toStdString();
    }
    EXPECT_EQ(vendas(), 1);
    EXPECT_EQ(itens(), 1);
    {
        banco::Transacao t(Local);
        item("3");
        t.desfaz();
        EXPECT_FALSE(banco::emTransacao());
    }
    EXPECT_EQ(itens(), 1);
    // The other files of the process saw it too: straight from both files.
    EXPECT_EQ(direto(inst.bancoPrincipal(), "SELECT count(*) FROM MovCaixa"), "1");
    EXPECT_EQ(direto(inst.bancoLocal(), "SELECT count(*) FROM venda"), "1");
}

// A commit over both files would go through SQLite's super-journal, which names this
// workstation's local journal by its own path: another workstation recovering the shared file
// cannot reach it, rolls the shared file back and deletes the super-journal, and the local half
// then counts as committed. So no transaction writes both: it is refused whole.
TEST_F(Transacoes, NenhumaTransacaoGravaOsDoisArquivos)
{
    teste::instalaVfsDeTeste();
    banco::fechaTodos();   // connections the watching VFS sees
    QStringList removidos;
    teste::disco::responde([&](int, teste::disco::Operacao op, const char* arquivo) {
        if (op == teste::disco::Operacao::Remocao) removidos << QFileInfo(QString::fromUtf8(arquivo)).fileName();
        return teste::disco::Efeito::Segue;
    });
    struct Caso {
        const char* nome;
        QString escopo;
        bool venda, item;
        bool confirma;
    };
    const Caso casos[] = {
        {"a principal", Principal, true, false, true},
        {"a local", Local, false, true, true},
        {"a principal sem gravar", Principal, false, false, true},
        {"a principal gravando as duas", Principal, true, true, false},
        {"a local gravando as duas", Local, true, true, false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = vendas(), itensAntes = itens();
        {
            banco::Transacao t(c.escopo);
            ASSERT_TRUE(t.ativa()) << t.erro().descricao.toStdString();
            if (c.venda) vende(++n);
            if (c.item) item(QString::number(n));
            EXPECT_EQ(t.confirma(), c.confirma);
            if (!c.confirma) {
                EXPECT_EQ(t.erro().descricao,
                          QString::fromUtf8("Uma transação não pode gravar no banco de dados principal e no local: nada foi gravado"));
            }
        }
        EXPECT_FALSE(banco::emTransacao());
        EXPECT_EQ(vendas(), antes + (c.confirma && c.venda ? 1 : 0));
        EXPECT_EQ(itens(), itensAntes + (c.confirma && c.item ? 1 : 0));
    }
    // No super-journal was ever made (its name: the main file's, "-mj" and a number).
    EXPECT_FALSE(removidos.join(u' ').contains("-mj")) << removidos.join(u' ').toStdString();
    EXPECT_TRUE(removidos.contains(QFileInfo(inst.bancoPrincipal()).fileName() + "-journal")) << removidos.join(u' ').toStdString();
    teste::disco::responde({});
}

// A disk that fills up in the middle of a commit leaves nothing, and the shared file free at once:
// another workstation may write without waiting for this one's next statement.
TEST_F(Transacoes, DiscoCheioNoCommitDeixaOArquivoLivreParaOsOutros)
{
    ASSERT_TRUE(banco::executa(Principal, "CREATE TABLE Grande (t TEXT)"));
    const QString linha(3000, QChar(u'x'));
    for (int escrita = 1; escrita <= 400; ++escrita) {
        SCOPED_TRACE(escrita);
        bool ok = false;
        int recusadas = 0;
        {
            teste::DiscoCheio cheio(escrita);
            banco::Transacao t(Principal);
            for (int i = 0; i < 300 && t.ativa(); ++i)
                if (!banco::executa(Principal, "INSERT INTO Grande (t) VALUES (?)", {linha})) break;
            ok = t.confirma();
            recusadas = cheio.escritasRecusadas();
        }
        if (recusadas == 0) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(direto(inst.bancoPrincipal(), "SELECT count(*) FROM Grande"), "300");
            return;
        }
        EXPECT_FALSE(ok);
        sqlite3* outra = nullptr;
        ASSERT_EQ(sqlite3_open_v2(inst.bancoPrincipal().toUtf8().constData(), &outra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(outra, 0);
        EXPECT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(outra);
        sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(outra);
        EXPECT_EQ(direto(inst.bancoPrincipal(), "SELECT count(*) FROM Grande"), "0");
    }
    FAIL() << "the commit never got through";
}

TEST_F(Transacoes, EscoposAninhados)
{
    struct Caso {
        const char* nome;
        bool confirmaInterno;
        bool confirmaExterno;
        bool externoConsegue;
        int vendas;
        bool internoNaLocal;   // the inner scope names the local file and writes there
    };
    const Caso casos[] = {
        {"ambos confirmam", true, true, true, 2, false},
        {"interno desiste", false, true, false, 0, false},
        {"externo desiste", true, false, false, 0, false},
        {"ambos desistem", false, false, false, 0, false},
        {"interno grava a local", true, true, false, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco::executa(Principal, "DELETE FROM MovCaixa");
        {
            banco::Transacao externo(Principal);
            vende(1);
            {
                banco::Transacao interno(c.internoNaLocal ? Local : Principal);
                ASSERT_TRUE(interno.ativa());
                if (c.internoNaLocal) item("2");
                else vende(2);
                if (c.confirmaInterno) {
                    EXPECT_TRUE(interno.confirma());
                }
            }
            if (c.confirmaExterno) {
                EXPECT_EQ(externo.confirma(), c.externoConsegue);
            }
        }
        EXPECT_FALSE(banco::emTransacao());
        EXPECT_EQ(vendas(), c.vendas);
        EXPECT_EQ(itens(), 0);
    }
}

TEST_F(Transacoes, UmaConexaoPorArquivoEOLocalDentroDaPrincipal)
{
    // Before the main database opens the local file stands alone; a cursor reads it.
    banco::fechaTodos();
    Cursor param;
    param.DatabaseName = Local;
    param.RecordSource = "ParamLocal";
    ASSERT_TRUE(param.Refresh());
    EXPECT_EQ(banco::esquema(Local), "main");
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);

    // The main database opens: the local file joins it, the stand-alone connection goes.
    Cursor venda;
    venda.DatabaseName = Principal;
    venda.RecordSource = "local.venda";
    ASSERT_TRUE(venda.Refresh()) << venda.erro().descricao.toStdString();
    EXPECT_EQ(banco::esquema(Local), "local");
    EXPECT_EQ(banco::esquema(Principal), "main");
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
    EXPECT_EQ(venda.tabela(), "local.venda");

    // The cursor from before comes back through the main connection.
    EXPECT_EQ(param.campo("LOCALCUPOM").toString(), "SEM");
    ASSERT_TRUE(param.Edit());
    ASSERT_TRUE(param.define("LOCALCUPOM", "LPT1"));
    ASSERT_TRUE(param.Update()) << param.erro().descricao.toStdString();
    EXPECT_EQ(direto(inst.bancoLocal(), "SELECT LOCALCUPOM FROM ParamLocal"), "LPT1");
    EXPECT_EQ(direto(inst.bancoPrincipal(), "SELECT count(*) FROM sqlite_master WHERE name = 'ParamLocal'"), "0");

    // A table of the attached file is updatable by rowid, as a name and in a SELECT text.
    ASSERT_TRUE(venda.AddNew());
    EXPECT_TRUE(venda.define("Codigo", "7"));
    EXPECT_TRUE(venda.define("Produto", "CAFE"));
    ASSERT_TRUE(venda.Update()) << venda.erro().descricao.toStdString();
    Cursor sel;
    sel.DatabaseName = Principal;
    sel.RecordSource = "SELECT * FROM \"local\".\"venda\" WHERE Codigo = ?";
    sel.Parametros = {"7"};
    ASSERT_TRUE(sel.Refresh()) << sel.erro().descricao.toStdString();
    ASSERT_EQ(sel.RecordCount(), 1);
    EXPECT_EQ(sel.tabela(), "local.venda");
    ASSERT_TRUE(sel.Edit());
    EXPECT_TRUE(sel.define("Produto", "CAFE MOIDO"));
    ASSERT_TRUE(sel.Update()) << sel.erro().descricao.toStdString();
    EXPECT_EQ(direto(inst.bancoLocal(), "SELECT Produto FROM venda WHERE rowid = " + QString::number(sel.rowid())),
              "CAFE MOIDO");
    ASSERT_TRUE(sel.Delete());
    EXPECT_EQ(direto(inst.bancoLocal(), "SELECT count(*) FROM venda"), "0");
    // A CREATE sent to the local file lands in it.
    ASSERT_TRUE(banco::executa(Local, "CREATE TABLE Rascunho (x TEXT)"));
    EXPECT_EQ(direto(inst.bancoLocal(), "SELECT count(*) FROM sqlite_master WHERE name = 'Rascunho'"), "1");
    EXPECT_EQ(direto(inst.bancoPrincipal(), "SELECT count(*) FROM sqlite_master WHERE name = 'Rascunho'"), "0");

    // Closing the local file takes it off the main connection: it can be replaced, and the
    // cursors read the new file through the main connection at their next use.
    banco::fecha(Local);
    ASSERT_TRUE(QFile::rename(inst.bancoLocal(), inst.bancoLocal() + ".velho"));
    ASSERT_TRUE(instalacao::criaBanco(inst.bancoLocal(), {instalacao::sqlTabela("ParamLocal"),
                                                          "INSERT INTO ParamLocal (LOCALCUPOM) VALUES ('COM1')"}));
    EXPECT_TRUE(param.Refresh());
    EXPECT_EQ(param.campo("LOCALCUPOM").toString(), "COM1");
    EXPECT_EQ(banco::esquema(Local), "local");
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
}

TEST_F(Transacoes, LocalSozinhoAceitaONomeComEsquema)
{
    banco::fechaTodos();
    g::CaminhoBanco.clear();  // no main database in this run
    Cursor venda;
    venda.DatabaseName = Local;
    venda.RecordSource = "local.venda";
    ASSERT_TRUE(venda.Refresh()) << venda.erro().descricao.toStdString();
    ASSERT_TRUE(venda.AddNew());
    EXPECT_TRUE(venda.define("Codigo", "1"));
    ASSERT_TRUE(venda.Update()) << venda.erro().descricao.toStdString();
    EXPECT_EQ(direto(inst.bancoLocal(), "SELECT count(*) FROM venda"), "1");
}

TEST_F(Transacoes, DiarioDeReversaoEmAmbosOsArquivos)
{
    // Files left in WAL by another tool go back to a rollback journal at each open.
    banco::fechaTodos();
    EXPECT_EQ(poeEmWal(inst.bancoPrincipal()), "wal");
    EXPECT_EQ(poeEmWal(inst.bancoLocal()), "wal");
    EXPECT_EQ(banco::valor(Principal, "PRAGMA main.journal_mode").toString(), "delete");
    EXPECT_EQ(banco::esquema(Local), "local");
    EXPECT_EQ(banco::valor(Local, "PRAGMA local.journal_mode").toString(), "persist");
    banco::fechaTodos();
    EXPECT_EQ(direto(inst.bancoLocal(), "PRAGMA journal_mode"), "delete");   // not kept in the file
    EXPECT_EQ(direto(inst.bancoPrincipal(), "PRAGMA journal_mode"), "delete");
}

// What the wait checks saw.
struct Observador {
    QStringList vistos;
    Observador()
    {
        interacao::defineAoFalhar([this](const char* onde, const QString&) { vistos << QString::fromLatin1(onde); });
    }
    ~Observador() { interacao::defineAoFalhar({}); }
};

TEST_F(Transacoes, NenhumaTransacaoAtravessaUmaEsperaPeloUsuario)
{
    Observador obs;
    teste::Mensagens msgs;
    msgs.espera("sem transação").espera("com transação").esperaEntrada("valor", "1").espera("sem transação");
    teste::Modais modais;
    modais.quando("janela", [](QWidget* w) { w->close(); });
    QDialog janela;
    janela.setObjectName("janela");

    msg::MsgBox("sem transação");
    modal::mostra(&janela);
    EXPECT_TRUE(obs.vistos.isEmpty());
    {
        banco::Transacao t(Principal);
        vende(1);
        msg::MsgBox("com transação");
        msg::InputBox("valor");
        modal::mostra(&janela);
        espera::segundos(1);
        EXPECT_TRUE(t.confirma());
    }
    EXPECT_EQ(obs.vistos, (QStringList{"MsgBox", "InputBox", "modal::mostra", "espera::segundos"}));
    obs.vistos.clear();
    msg::MsgBox("sem transação");
    EXPECT_TRUE(obs.vistos.isEmpty());
}

#ifndef QT_NO_DEBUG
TEST_F(Transacoes, DepuracaoParaNaCaixaDentroDeUmaTransacao)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            teste::Mensagens msgs;
            msgs.tolerarInesperadas();
            banco::Transacao t(Principal);
            msg::MsgBox("dentro");
        },
        "durante uma espera");
}
#endif

// ---- Another workstation, a real process ----

class OutroProcesso : public ::testing::Test {
protected:
    teste::Instalacao inst;

    void inicia(QProcess& p, const QStringList& args) { ASSERT_TRUE(teste::iniciaOutraEstacao(p, args)); }
    static bool aguardaPronto(QProcess& p) { return teste::aguardaPronto(p); }
};

TEST_F(OutroProcesso, MortoNoMeioDaTransacaoNaoDeixaNada)
{
    struct Caso {
        const char* nome;
        bool paginasNoArquivo;   // uncommitted pages already in the file itself: the journal puts it back
    };
    for (const Caso& c : {Caso{"uma", false}, Caso{"duas", false}, Caso{"muitas", true}}) {
        SCOPED_TRACE(c.nome);
        banco::fechaTodos();
        const qint64 tamanho = QFileInfo(inst.bancoPrincipal()).size();
        QProcess p;
        inicia(p, {"para", inst.raiz(), c.nome});
        ASSERT_TRUE(aguardaPronto(p));
        // A rollback journal beside the file, not a write-ahead log.
        EXPECT_TRUE(QFileInfo::exists(inst.bancoPrincipal() + "-journal"));
        EXPECT_FALSE(QFileInfo::exists(inst.bancoPrincipal() + "-wal"));
        if (c.paginasNoArquivo) {
            EXPECT_GT(QFileInfo(inst.bancoPrincipal()).size(), tamanho);
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

        EXPECT_EQ(conta(Principal, "MovCaixa"), 0);
        EXPECT_EQ(conta(Local, "venda"), 0);
        EXPECT_EQ(banco::valor(Principal, "PRAGMA main.integrity_check").toString(), "ok");
        EXPECT_EQ(banco::valor(Local, "PRAGMA local.integrity_check").toString(), "ok");
        EXPECT_EQ(QFileInfo(inst.bancoPrincipal()).size(), tamanho);
        // The next write goes on as usual.
        EXPECT_TRUE(banco::executa(Principal, "INSERT INTO MovCaixa (NumVenda) VALUES (1)"));
        EXPECT_TRUE(banco::executa(Principal, "DELETE FROM MovCaixa"));
    }
}

TEST_F(OutroProcesso, MortoAQualquerMomentoCadaArquivoGuardaSeusCommits)
{
    // Killed at several moments of a run of sales, each recorded in the main file and then its
    // item in the local file, one transaction each: each file keeps every commit it made, whole,
    // and the local file is never ahead of the main one (what joins the two is the closing's).
    for (int espera : {0, 7, 23, 61, 150}) {
        SCOPED_TRACE(espera);
        banco::fechaTodos();
        QProcess p;
        inicia(p, {"pares", inst.raiz(), "0"});
        ASSERT_TRUE(aguardaPronto(p));
        QThread::msleep(ulong(espera));
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(10000));
        const QStringList vendas = banco::valor(Principal, "SELECT count(*) || ':' || max(NumVenda) FROM MovCaixa").toString().split(u':');
        const QStringList itens =
            banco::valor(Local, "SELECT count(*) || ':' || coalesce(max(CAST(Codigo AS INTEGER)), 0) FROM venda").toString().split(u':');
        ASSERT_EQ(vendas.size(), 2);
        ASSERT_EQ(itens.size(), 2);
        EXPECT_EQ(vendas[0], vendas[1]) << "every sale up to the last";
        EXPECT_EQ(itens[0], itens[1]) << "every item up to the last";
        const int n = vendas[0].toInt(), k = itens[0].toInt();
        EXPECT_TRUE(k == n || k == n - 1) << n << " " << k;
        EXPECT_GE(n, 20);
        EXPECT_EQ(banco::valor(Principal, "PRAGMA main.integrity_check").toString(), "ok");
        EXPECT_EQ(banco::valor(Local, "PRAGMA local.integrity_check").toString(), "ok");
        EXPECT_TRUE(banco::executa(Principal, "DELETE FROM MovCaixa"));
        EXPECT_TRUE(banco::executa(Local, "DELETE FROM venda"));
    }
}

TEST_F(OutroProcesso, DoisCaixasNuncaTomamOMesmoNumero)
{
    banco::fechaTodos();
    const int n = 200;
    QProcess a, b;
    inicia(a, {"numeros", inst.raiz(), QString::number(n)});
    inicia(b, {"numeros", inst.raiz(), QString::number(n)});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_EQ(banco::valor(Principal, "SELECT count(*) || ':' || count(DISTINCT NumVenda) || ':' || min(NumVenda) || ':' "
                                      "|| max(NumVenda) FROM MovCaixa").toString(),
              QStringLiteral("%1:%1:1:%1").arg(2 * n));
}

TEST_F(OutroProcesso, EscritaEsperaPeloOutroEmVezDeFalhar)
{
    // Each way of writing waits for the other workstation's lock on the handle it uses.
    enum Forma { PorCursor, PorExecuta, PorTransacao };
    for (Forma f : {PorCursor, PorExecuta, PorTransacao}) {
        SCOPED_TRACE(int(f));
        banco::fechaTodos();
        Cursor c;
        c.DatabaseName = Principal;
        c.RecordSource = "MovCaixa";
        ASSERT_TRUE(c.Refresh());
        QProcess p;
        inicia(p, {"segura", inst.raiz(), "1500"});
        ASSERT_TRUE(aguardaPronto(p));
        QElapsedTimer t;
        t.start();
        bool ok = false;
        if (f == PorCursor) {
            ASSERT_TRUE(c.AddNew());
            EXPECT_TRUE(c.define("NumVenda", 2));
            ok = c.Update();
            EXPECT_TRUE(ok) << c.erro().descricao.toStdString();
        } else if (f == PorExecuta) {
            ok = banco::executa(Principal, "INSERT INTO MovCaixa (NumVenda) VALUES (2)");
        } else {
            banco::Transacao tr(Principal);
            ok = tr.ativa() && banco::executa(Principal, "INSERT INTO MovCaixa (NumVenda) VALUES (2)") && tr.confirma();
        }
        EXPECT_TRUE(ok);
        EXPECT_GE(t.elapsed(), 800);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(banco::valor(Principal, "SELECT group_concat(NumVenda) FROM (SELECT NumVenda FROM MovCaixa ORDER BY rowid)")
                      .toString(), "1,2");
        EXPECT_TRUE(banco::executa(Principal, "DELETE FROM MovCaixa"));
    }
}

} // namespace
