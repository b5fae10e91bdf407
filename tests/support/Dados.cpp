/*
 * Reads database files for the checks, fills them with rows and replaces the disk's and the
 * clock's behaviour while a test runs. The readers build on linhas(), which opens the SQLite file
 * itself, while the fixtures write through Instalacao::sql. DiscoCheio and RelogioQueAnda install
 * a process-wide callback in their constructor and take it out in their destructor, so only one of
 * each should live at a time.
 */
#include "Dados.h"
#include "Harness.h"
#include "disco/Disco.h"

#include "data/Banco.h"
#include "data/BancoInterno.h"
#include "platform/Relogio.h"
#include "platform/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace teste {

// ---- reading rows ----

std::vector<QVariantList> linhas(const QString& caminhoLinux, const QString& sql, const QVariantList& valores)
{
    static int n = 0;
    // A new name for each call, because Qt replaces an open connection when its name is used
    // again.
    const QString conexao = QStringLiteral("teste_linhas_%1").arg(++n);
    std::vector<QVariantList> r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(caminhoLinux);
        // Read-only, so a wrong path is reported as a failure and does not create an empty
        // database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            ADD_FAILURE() << "abrir " << caminhoLinux.toStdString() << ": " << db.lastError().text().toStdString();
        } else {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant& v : valores) q.addBindValue(v);
            if (!q.exec())
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            while (q.next()) {
                QVariantList l;
                for (int i = 0; i < q.record().count(); ++i) l << q.value(i);
                r.push_back(l);
            }
        }
    }
    // Stands outside the block because the QSqlDatabase and its query must be gone before Qt
    // removes the connection.
    QSqlDatabase::removeDatabase(conexao);
    return r;
}

QStringList linhasTexto(const QString& caminhoLinux, const QString& sql, const QVariantList& valores)
{
    QStringList r;
    for (const QVariantList& l : linhas(caminhoLinux, sql, valores)) {
        QStringList campos;
        // Marks a null so that it can be told from an empty text in the joined line.
        for (const QVariant& v : l) campos << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
        r << campos.join(QStringLiteral(" | "));
    }
    return r;
}

QVariant valor(const QString& caminhoLinux, const QString& sql, const QVariantList& valores)
{
    const std::vector<QVariantList> r = linhas(caminhoLinux, sql, valores);
    // No row, an empty result and a stored null all come back as a null QVariant.
    return r.empty() || r.front().isEmpty() ? QVariant() : r.front().front();
}

QStringList colunas(const QString& caminhoLinux, const QString& tabela)
{
    return linhasTexto(caminhoLinux, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabela});
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString bancoDoZip(const QString& arquivoZip, const QString& entrada, const QString& pasta)
{
    bool ok = false;
    const QByteArray bytes = zipar::extrai(arquivoZip, entrada, &ok);
    // The name comes from the zip alone: "copia.zip" gives "copia-extraido.mdb". A second entry
    // taken from the same zip into the same folder overwrites the first.
    QFile f(QDir(pasta).filePath(QFileInfo(arquivoZip).completeBaseName() + QStringLiteral("-extraido.mdb")));
    if (!ok || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "sem o banco " << entrada.toStdString() << " em " << arquivoZip.toStdString();
        return {};
    }
    return f.fileName();
}

// ---- fixtures ----

void insere(const Instalacao& inst, const Produto& p)
{
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO CadProdutos (Codigo, Produto, PV, CM, QE, ICMS, UnidMedida) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {p.codigo, p.produto, p.pv, p.cm, p.qe, p.icms, p.unidade});
}

void insere(const Instalacao& inst, const Cliente& c)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome, CPF, CIDADE, Telefone) VALUES (?, ?, ?, ?, ?)",
             {c.codigo, c.nome, c.cpf, c.cidade, c.telefone});
}

qint64 insere(const Instalacao& inst, const Duplicata& d)
{
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO Duplicatas (Descricao, Documento, Emissao, Vencimento, Valor, Situacao) VALUES (?, ?, ?, ?, ?, ?)",
             {d.descricao, d.documento, d.emissao, d.vencimento, d.valor, d.situacao});
    // The INSERT leaves Codigo to the database, so the new row is found as the one with the
    // highest code. This holds while codes grow and nothing else inserts in between.
    return valor(inst.bancoPrincipal(), "SELECT max(Codigo) FROM Duplicatas").toLongLong();
}

QString duplicataNoBanco(const Instalacao& inst, qint64 codigo)
{
    return linhasTexto(inst.bancoPrincipal(),
                       "SELECT Descricao, Documento, Emissao, Vencimento, Pagamento, Juros, Desconto, Valor, Situacao "
                       "FROM Duplicatas WHERE Codigo = ?",
                       {codigo})
        .join(" / ");
}

void vendaAberta(const Instalacao& inst, const std::vector<ItemVenda>& itens)
{
    for (const ItemVenda& i : itens) {
        // Without a value of its own the item gets quantity times price, and the discount is not
        // taken off: 2 at 5.99 is 11.98 even with a discount of 10.
        const QVariant valor = i.valor.isValid() ? i.valor : QVariant(i.qde * i.pv.toDouble());
        inst.sql(inst.bancoLocal(), "INSERT INTO venda (Codigo, Produto, qde, pv, Valor, desconto, ICMS) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {i.codigo, i.produto, i.qde, i.pv, valor, i.desconto, i.icms});
    }
}

QStringList integridade(const QString& caminhoLinux)
{
    banco::interno::Direta c;
    if (banco::interno::abreDireta(caminhoLinux, true, 5000, &c) != SQLITE_OK) return {QStringLiteral("não abriu")};
    QStringList r;
    sqlite3_stmt* st = nullptr;
    // If this fails, st stays null, the loop has no rows and the list comes back empty. A sound
    // database gives the single line "ok".
    sqlite3_prepare_v2(c.h, "PRAGMA integrity_check", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return r;
}

QStringList retrato(const QString& caminhoLinux)
{
    QStringList r;
    // Leaves out SQLite's internal tables. Sorting tables by name and rows by rowid makes two
    // pictures of the same data equal line by line, and a row stored again under another rowid
    // shows as a change.
    for (const QString& t : linhasTexto(caminhoLinux, "SELECT name FROM sqlite_master WHERE type = 'table' "
                                                      "AND name NOT LIKE 'sqlite%' ORDER BY name"))
        for (const QString& l : linhasTexto(caminhoLinux, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(banco::aspas(t))))
            r << t + QStringLiteral(" | ") + l;
    return r;
}

void tabelasAntigas(const Instalacao& inst)
{
    // Comes before the drops, because SQLite refuses to drop a table that an open statement is
    // still reading.
    banco::fechaTodos();
    inst.sql(inst.bancoLocal(), "DROP TABLE ParamLocal");
    inst.sql(inst.bancoLocal(),
             "CREATE TABLE ParamLocal (LOCALCUPOM TEXT, NomeFiscal TEXT, Fiscal TEXT, GavetaDin TEXT, LogoMarca TEXT)");
    inst.sql(inst.bancoLocal(), "INSERT INTO ParamLocal VALUES ('LPT1', 'BEMATECH', 'SIM', 'SIM', '')");
    inst.sql(inst.bancoPrincipal(), "DROP TABLE CadProdutos");
    inst.sql(inst.bancoPrincipal(),
             "CREATE TABLE CadProdutos (Codigo TEXT, Produto TEXT, CM CURRENCY, MARGEM REAL, PV CURRENCY, "
             "ICMS TEXT, EM REAL, QE REAL, validade DATE, dtUltVenda DATE, dtAltPreco DATE)");
    inst.sql(inst.bancoPrincipal(),
             "INSERT INTO CadProdutos VALUES ('000123', 'ARROZ 5KG', 10.5, 30, 13.65, 'FF', 2, 40, NULL, NULL, NULL)");
}

// ---- the disk that fills up ----

namespace {
std::atomic<int> g_recusadas{0};
}

void instalaVfsDeTeste() { disco::instala(); }

DiscoCheio::DiscoCheio(int aPartirDaEscrita)
{
    disco::instala();
    g_recusadas = 0;
    // Counts from 1, and anything lower means the first write. With 3, writes 1 and 2 go through
    // and the third and all later ones are refused.
    const int primeira = aPartirDaEscrita < 1 ? 1 : aPartirDaEscrita;
    // Shared, so that copies of the callback go on with the same count.
    auto escritas = std::make_shared<int>(0);
    disco::responde([primeira, escritas](int, disco::Operacao op, const char*) {
        // Only writes count, and a full disk stays full.
        if (op != disco::Operacao::Escrita || ++*escritas < primeira) return disco::Efeito::Segue;
        ++g_recusadas;
        return disco::Efeito::Cheio;
    });
}

DiscoCheio::~DiscoCheio() { disco::responde({}); }
int DiscoCheio::escritasRecusadas() const { return g_recusadas; }

// ---- the clock that moves ----

RelogioQueAnda::RelogioQueAnda(const QDateTime& inicio, int passoMs) : agora_(inicio), passo_(passoMs)
{
    // The callback holds 'this', so the object must outlive its use as the source. Each reading
    // returns the time before the step: with 10 ms the first gives the start itself and the second
    // 10 ms more. Frozen readings still count.
    relogio::defineFonte([this] {
        ++leituras_;
        const QDateTime t = agora_;
        if (!congelado_) agora_ = agora_.addMSecs(passo_);
        return t;
    });
}

RelogioQueAnda::~RelogioQueAnda() { relogio::real(); }
void RelogioQueAnda::congela() { congelado_ = true; }
void RelogioQueAnda::solta() { congelado_ = false; }
// Moves the clock even while it is frozen, since only the step taken at each reading is held back.
void RelogioQueAnda::avanca(int segundos) { agora_ = agora_.addSecs(segundos); }

} // namespace teste
