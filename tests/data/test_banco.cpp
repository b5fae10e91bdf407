/*
 * Exercises the banco functions that open, share, query, close and copy database files. Each test
 * builds its own teste::Instalacao and reaches its files through Windows paths, host paths or
 * both, so the translation between the two is tested along the way. Failures come back as a false
 * result plus a numero in Erro, and the tests compare that number rather than the text.
 * Connections are shared per file, so a test that wants one closed first drops its QSqlDatabase
 * handles and then calls banco::fecha. The last part copies a database and reopens the copy to
 * prove that its indices still agree with the text ordering in use.
 */
#include "support/Harness.h"
#include "data/Banco.h"
#include "data/Cursor.h"
#include "platform/Caminhos.h"
#include "platform/Currency.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>
#include <gtest/gtest.h>

namespace {

// The Windows spelling of the file that inst.bancoPrincipal() gives as a host path. Tests rely on
// both leading to the same database.
const QString Principal = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");

// Five unusable paths go through the same checks: a null string, blanks, a missing file in its
// Windows and its host spelling, and a directory. SQLite creates a missing file on open unless
// told otherwise, so both abre and executa have to refuse before the engine gets that far.
TEST(Banco, ArquivoInexistenteOuInvalidoNaoAbreENaoECriado)
{
    teste::Instalacao inst;
    const QString falta = inst.raiz() + "/dosdevices/c:/Talvo-Plus/Nova.mdb";
    for (const QString& c : {QString(), QStringLiteral("   "), QStringLiteral("C:\\Talvo-Plus\\Nova.mdb"), falta,
                             inst.raiz() + "/dosdevices/c:/Talvo-Plus"}) {
        Erro e;
        QSqlDatabase db;
        EXPECT_FALSE(banco::abre(c, &db, &e)) << c.toStdString();
        EXPECT_EQ(e.numero, ErroArquivoInexistente) << c.toStdString();
        EXPECT_FALSE(banco::executa(c, "CREATE TABLE x (a)", {}, &e));
    }
    // Checked after the loop, once abre and executa have both tried this name in both spellings.
    EXPECT_FALSE(QFileInfo::exists(falta));

    QFile lixo(inst.raiz() + "/lixo.mdb");
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    // The file exists but its 4096 bytes do not start with a SQLite header, so an existence check
    // alone would let it through. SQLite reads the header only when first needed, which means abre
    // must touch the contents to report the failure.
    lixo.write(QByteArray(4096, 'x'));
    lixo.close();
    Erro e;
    EXPECT_FALSE(banco::abre(lixo.fileName(), nullptr, &e));
    EXPECT_NE(e.numero, SemErro);
}

// Three spellings of one file must share a connection: the usual path, the same path with its case
// changed, and the host path. The connection name is compared because QSqlDatabase objects are
// only handles to a named connection.
TEST(Banco, UmaConexaoPorArquivoQualquerQueSejaAGrafia)
{
    teste::Instalacao inst;
    QSqlDatabase a, b, c;
    ASSERT_TRUE(banco::abre(Principal, &a));
    ASSERT_TRUE(banco::abre("c:\\TALVO-PLUS\\BASE DE DADOS.MDB", &b));
    ASSERT_TRUE(banco::abre(inst.bancoPrincipal(), &c));
    EXPECT_EQ(a.connectionName(), b.connectionName());
    EXPECT_EQ(a.connectionName(), c.connectionName());
    const QString nome = a.connectionName();
    // Qt expects no handle to a connection to remain when it is removed, so all three are emptied
    // before fecha. The name is saved beforehand because the emptied handles no longer carry it.
    a = b = c = QSqlDatabase();
    banco::fecha(Principal);
    EXPECT_FALSE(QSqlDatabase::contains(nome));
}

// A path already connected is not resolved again on every statement; it must still follow the
// file: gone while connected, back after a close, another installation's under the same path.
TEST(Banco, CaminhoJaConectadoSegueOArquivo)
{
    // Kept outside the block so that it outlives the first installation and can be compared with
    // the second one's connection.
    QString primeiraConexao;
    {
        teste::Instalacao inst;
        QSqlDatabase db;
        ASSERT_TRUE(banco::abre(Principal, &db));
        primeiraConexao = db.connectionName();
        Erro e;
        ASSERT_TRUE(banco::executa(Principal, "CREATE TABLE marca (a)", {}, &e)) << e.descricao.toStdString();
        ASSERT_TRUE(banco::executa(Principal, "SELECT count(*) FROM marca", {}, &e));

        const QString arquivo = inst.bancoPrincipal();
        const QString guardado = arquivo + ".guardado";
        // An open SQLite handle can go on working after its file is renamed, so a query succeeding
        // here would prove nothing. Both executa and abre must notice that the path itself no
        // longer leads to a file.
        ASSERT_TRUE(QFile::rename(arquivo, guardado));
        EXPECT_FALSE(banco::executa(Principal, "SELECT count(*) FROM marca", {}, &e));
        EXPECT_EQ(e.numero, ErroArquivoInexistente);
        EXPECT_FALSE(banco::abre(Principal, nullptr, &e));
        EXPECT_EQ(e.numero, ErroArquivoInexistente);

        // The handle goes first, then the connection, and only then does the file return. The next
        // executa has to connect again by itself, and finding the table marca shows that it
        // reached the same data.
        db = QSqlDatabase();
        banco::fecha(Principal);
        ASSERT_TRUE(QFile::rename(guardado, arquivo));
        EXPECT_TRUE(banco::executa(Principal, "SELECT count(*) FROM marca", {}, &e)) << e.descricao.toStdString();
    }
    // The Windows path is unchanged but now belongs to another installation. A new connection name
    // and the absence of marca show that the earlier connection was not reused.
    teste::Instalacao outra;
    QSqlDatabase db;
    ASSERT_TRUE(banco::abre(Principal, &db));
    EXPECT_NE(db.connectionName(), primeiraConexao);
    Erro e;
    EXPECT_FALSE(banco::executa(Principal, "SELECT count(*) FROM marca", {}, &e)) << "a tabela era da outra instalação";
}

// Checks how engine failures are turned into our numbers. The row inserted first is what makes the
// first case a duplicate key.
TEST(Banco, ErrosDoMotorComNossosNumeros)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo) VALUES ('1')");
    struct Caso { const char* sql; int numero; };
    // The last two cases differ only in the quotes: quoted, 001 names a table, while bare it is a
    // number and cannot follow FROM.
    for (const Caso& k : {Caso{"INSERT INTO CadProdutos (Codigo) VALUES ('1')", ErroChaveDuplicada},
                          Caso{"SELECT * FROM NaoHa", ErroTabelaInexistente},
                          Caso{"SELECT Nada FROM CadProdutos", ErroCampoInexistente},
                          Caso{"SELEC * FROM CadProdutos", ErroSintaxe},
                          Caso{"SELECT * FROM \"001\"", SemErro},
                          Caso{"SELECT * FROM 001", ErroSintaxe}}) {
        Erro e;
        // SemErro doubles as the expected outcome: executa must return true exactly for the case
        // that carries it.
        EXPECT_EQ(banco::executa(Principal, k.sql, {}, &e), k.numero == SemErro) << k.sql;
        EXPECT_EQ(e.numero, k.numero) << k.sql << " " << e.descricao.toStdString();
    }
}

// Covers how each bound type is stored: the date as ISO text, the time without its 500
// milliseconds, true as 1, and the quote in O'BRIEN untouched because it is bound. Currency keeps
// four decimals, so raw 123456 is written as 12.3456.
TEST(Banco, ValoresGravadosNaFormaDosArquivos)
{
    teste::Instalacao inst;
    Erro e;
    ASSERT_TRUE(banco::executa(Principal, "INSERT INTO MovCaixa (Data, hora, Verifica, NumVenda, Valor) VALUES (?, ?, ?, ?, ?)",
                               {QDate(2026, 12, 31), QTime(7, 8, 9, 500), "O'BRIEN", true,
                                QVariant::fromValue(Currency::fromRaw(123456))}, &e))
        << e.descricao.toStdString();
    QSqlDatabase db;
    banco::abre(Principal, &db);
    QSqlQuery q(db);
    // Read with a plain QSqlQuery instead of a Cursor, so the checks see the stored values before
    // any field conversion.
    ASSERT_TRUE(q.exec("SELECT Data, hora, Verifica, NumVenda, Valor FROM MovCaixa"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), "2026-12-31");
    EXPECT_EQ(q.value(1).toString().toStdString(), "07:08:09");
    EXPECT_EQ(q.value(2).toString().toStdString(), "O'BRIEN");
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 12.3456);
}

// Equality on Nome ignores case for accented letters as well, yet keeps the accents themselves
// significant: JOAO and JOÃO stay different names.
TEST(Banco, TextoSemCaixaParaTodasAsLetras)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome) VALUES ('00001', ?), ('00002', 'JOAO')",
             {QString::fromUtf8("JOÃO ÇÉU")});
    QSqlDatabase db;
    banco::abre(Principal, &db);
    struct Caso { QString valor; const char* codigo; };
    // The last case matches neither row, since one name is longer and the other has no accent.
    // group_concat over no rows gives NULL, which reads back as the empty text expected.
    for (const Caso& k : {Caso{QString::fromUtf8("joão çéu"), "00001"}, Caso{QString::fromUtf8("JOÃO ÇÉU"), "00001"},
                          Caso{"joao", "00002"}, Caso{QString::fromUtf8("joão"), ""}}) {
        QSqlQuery q(db);
        q.prepare("SELECT group_concat(Codigo) FROM CadClientes WHERE Nome = ?");
        q.addBindValue(k.valor);
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().toStdString(), k.codigo) << k.valor.toStdString();
    }
    // The name index still orders and finds accented names.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT Codigo FROM CadClientes ORDER BY Nome"));
    QStringList ordem;
    while (q.next()) ordem << q.value(0).toString();
    // The names part at their third letter, where A sorts before Ã, so 00002 comes first.
    EXPECT_EQ(ordem, QStringList({"00002", "00001"}));
    // integrity_check also compares index entries with the collation, so an index built under
    // another ordering would show up here.
    ASSERT_TRUE(q.exec("PRAGMA integrity_check"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), "ok");
}

// SQLite's built-in LIKE, upper and lower fold only ASCII letters by default, so these results
// depend on what abre sets up on the connection.
TEST(Banco, LikeUpperELowerParaTodasAsLetras)
{
    teste::Instalacao inst;
    QSqlDatabase db;
    ASSERT_TRUE(banco::abre(Principal, &db));
    struct Caso { const char* texto; const char* padrao; const char* escape; QVariant esperado; };
    // With ! as escape, 50!%% means a literal percent sign followed by anything: 50% OFF matches
    // and 50X OFF does not. ABCC against a%c needs the matcher to go on past the first C, and a
    // pattern ending in a lone escape matches nothing.
    const Caso casos[] = {
        {"JOÃO", "joão", nullptr, 1},      {"JOÃO", "jo_o", nullptr, 1},   {"JOÃO", "joao", nullptr, 0},
        {"ÇÉU AZUL", "%éu%", nullptr, 1}, {"ABC", "%", nullptr, 1},       {"", "%", nullptr, 1},
        {"", "_", nullptr, 0},            {"ABC", "a%c", nullptr, 1},     {"ABCC", "a%c", nullptr, 1},
        {"ABCD", "a%c", nullptr, 0},      {"AXBXC", "a%b%c", nullptr, 1}, {"AAB", "%ab", nullptr, 1},
        {"50% OFF", "50!%%", "!", 1},     {"50X OFF", "50!%%", "!", 0},   {"A_B", "a!_b", "!", 1},
        {"AXB", "a!_b", "!", 0},          {"ABC", "abc!", "!", 0},        {"12", "1%", nullptr, 1},
    };
    for (const Caso& k : casos) {
        QSqlQuery q(db);
        // SQLite hands ESCAPE to like as a third argument, so both forms of the function are
        // exercised.
        q.prepare(k.escape ? "SELECT ? LIKE ? ESCAPE ?" : "SELECT ? LIKE ?");
        q.addBindValue(QString::fromUtf8(k.texto));
        q.addBindValue(QString::fromUtf8(k.padrao));
        if (k.escape) q.addBindValue(QString::fromUtf8(k.escape));
        ASSERT_TRUE(q.exec()) << k.padrao;
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), k.esperado.toInt()) << k.texto << " LIKE " << k.padrao;
    }
    QSqlQuery q(db);
    // NULL on either side must give NULL, not 0, and the number 12 is compared as the text "12".
    ASSERT_TRUE(q.exec("SELECT upper('joão çé'), lower('JOÃO ÇÉ'), NULL LIKE 'a', 'a' LIKE NULL, 12 LIKE '1_'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("JOÃO ÇÉ"));
    EXPECT_EQ(q.value(1).toString(), QString::fromUtf8("joão çé"));
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(4).toInt(), 1);
    // An escape of more than one character makes the statement fail instead of being cut to its
    // first.
    EXPECT_FALSE(q.exec("SELECT 'a' LIKE 'a' ESCAPE 'xy'"));
}

} // namespace

namespace {

// Returns ok for a sound file. The other texts tell a file that would not open from a check that
// would not run, so a failed comparison shows which step broke.
QString integridade(const QString& caminho)
{
    QSqlDatabase db;
    if (!banco::abre(caminho, &db)) return "sem abrir";
    QSqlQuery q(db);
    if (!q.exec("PRAGMA integrity_check") || !q.next()) return "falhou";
    return q.value(0).toString();
}

TEST(Banco, CopiaConsistenteGuardaOsIndicesNaOrdemDoSistema)
{
    teste::Instalacao inst;
    // Accented letters in both cases: ordered apart from the engine's own rule.
    for (const char* nome : {"éa", "ÉB", "Água", "ação", "AÇÚCAR", "éd", "ÉD", "zebra"})
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES (?, ?)",
                 {QString::number(qHash(QString::fromUtf8(nome)) % 100000), QString::fromUtf8(nome)});
    const QString copia = inst.raiz() + "/copia.mdb";
    Erro e;
    ASSERT_TRUE(banco::copiaConsistente(Principal, copia, &e)) << e.descricao.toStdString();
    // The copy is opened through banco::abre, so it is checked under the same collation as the
    // original.
    EXPECT_EQ(integridade(copia), "ok");

    Cursor c;
    c.DatabaseName = copia;
    c.RecordSource = "SELECT * FROM CadProdutos ORDER BY Produto";
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(c.RecordCount(), 8);
    // Some searches use a different case from the stored name: éb must find ÉB and ÁGUA must find
    // Água.
    for (const char* procura : {"ÉB", "éb", "ÁGUA", "ação"}) {
        EXPECT_TRUE(c.FindFirst("Produto = ?", {QString::fromUtf8(procura)}));
        EXPECT_FALSE(c.NoMatch()) << procura;
    }
    // Never over an existing file, never from a missing one.
    EXPECT_FALSE(banco::copiaConsistente(Principal, copia));
    EXPECT_FALSE(banco::copiaConsistente("C:\\Talvo-Plus\\NaoHa.mdb", inst.raiz() + "/outra.mdb", &e));
    EXPECT_EQ(e.numero, ErroArquivoInexistente);
    // A failed copy must not leave an empty source file behind from the attempt to open it.
    EXPECT_FALSE(QFileInfo::exists(caminhos::local("C:\\Talvo-Plus\\NaoHa.mdb")));
}

} // namespace
