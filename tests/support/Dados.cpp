#include "Dados.h"
#include "Harness.h"

#include "data/Banco.h"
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
#include <sqlite3.h>

namespace teste {

// ---- reading rows ----

std::vector<QVariantList> linhas(const QString& caminhoLinux, const QString& sql, const QVariantList& valores)
{
    static int n = 0;
    const QString conexao = QStringLiteral("teste_linhas_%1").arg(++n);
    std::vector<QVariantList> r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(caminhoLinux);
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
    QSqlDatabase::removeDatabase(conexao);
    return r;
}

QStringList linhasTexto(const QString& caminhoLinux, const QString& sql, const QVariantList& valores)
{
    QStringList r;
    for (const QVariantList& l : linhas(caminhoLinux, sql, valores)) {
        QStringList campos;
        for (const QVariant& v : l) campos << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
        r << campos.join(QStringLiteral(" | "));
    }
    return r;
}

QVariant valor(const QString& caminhoLinux, const QString& sql, const QVariantList& valores)
{
    const std::vector<QVariantList> r = linhas(caminhoLinux, sql, valores);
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

void vendaAberta(const Instalacao& inst, const std::vector<ItemVenda>& itens)
{
    for (const ItemVenda& i : itens) {
        const QVariant valor = i.valor.isValid() ? i.valor : QVariant(i.qde * i.pv.toDouble());
        inst.sql(inst.bancoLocal(), "INSERT INTO venda (Codigo, Produto, qde, pv, Valor, desconto, ICMS) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {i.codigo, i.produto, i.qde, i.pv, valor, i.desconto, i.icms});
    }
}

void tabelasAntigas(const Instalacao& inst)
{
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

std::atomic<int> g_escritasAteFalhar{0};   // 0: not armed
std::atomic<int> g_recusadas{0};
sqlite3_vfs* g_real = nullptr;

struct Arquivo {
    sqlite3_file base;
    sqlite3_file* real;   // right after this struct, sized by the real VFS
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f)->real; }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    int resta = g_escritasAteFalhar.load();
    if (resta > 0) {
        if (resta == 1) {
            ++g_recusadas;
            return SQLITE_FULL;   // a full disk stays full
        }
        g_escritasAteFalhar.compare_exchange_strong(resta, resta - 1);
    }
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int xSync(sqlite3_file* f, int fl) { return real(f)->pMethods->xSync(real(f), fl); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int i, int t, int e, void volatile** p) { return real(f)->pMethods->xShmMap(real(f), i, t, e, p); }
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods MetodosV1 = {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const sqlite3_io_methods MetodosV2 = {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr};
const sqlite3_io_methods MetodosV3 = {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida)
{
    auto* a = reinterpret_cast<Arquivo*>(f);
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    a->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, nome, a->real, flags, saida);
    if (a->real->pMethods) {
        const int v = a->real->pMethods->iVersion;
        a->base.pMethods = v >= 3 ? &MetodosV3 : v == 2 ? &MetodosV2 : &MetodosV1;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* n, int s) { return g_real->xDelete(g_real, n, s); }
int xAccess(sqlite3_vfs*, const char* n, int fl, int* r) { return g_real->xAccess(g_real, n, fl, r); }
int xFullPathname(sqlite3_vfs*, const char* n, int t, char* s) { return g_real->xFullPathname(g_real, n, t, s); }
void* xDlOpen(sqlite3_vfs*, const char* n) { return g_real->xDlOpen(g_real, n); }
void xDlError(sqlite3_vfs*, int n, char* m) { g_real->xDlError(g_real, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return g_real->xDlSym(g_real, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int xRandomness(sqlite3_vfs*, int n, char* s) { return g_real->xRandomness(g_real, n, s); }
int xSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* s) { return g_real->xGetLastError(g_real, n, s); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

} // namespace

void instalaVfsDeTeste()
{
    static sqlite3_vfs vfs{};
    if (g_real) return;
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real) return;
    vfs.iVersion = 2;
    vfs.szOsFile = int(sizeof(Arquivo)) + g_real->szOsFile;
    vfs.mxPathname = g_real->mxPathname;
    vfs.zName = "talvo-teste";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 1);
}

DiscoCheio::DiscoCheio(int aPartirDaEscrita)
{
    instalaVfsDeTeste();
    g_recusadas = 0;
    g_escritasAteFalhar = aPartirDaEscrita < 1 ? 1 : aPartirDaEscrita;
}

DiscoCheio::~DiscoCheio() { g_escritasAteFalhar = 0; }
int DiscoCheio::escritasRecusadas() const { return g_recusadas; }

// ---- the clock that moves ----

RelogioQueAnda::RelogioQueAnda(const QDateTime& inicio, int passoMs) : agora_(inicio), passo_(passoMs)
{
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
void RelogioQueAnda::avanca(int segundos) { agora_ = agora_.addSecs(segundos); }

} // namespace teste
