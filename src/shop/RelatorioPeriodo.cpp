#include "RelatorioPeriodo.h"
#include "data/BancoInterno.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace periodo {

namespace {

// The period's journal rows summed per kind (k: 1 "Saida", 2 "Entrada") and code, in one forward
// pass in C++ (SQL's grouping sorted every row and took most of the time): quantity in
// ten-thousandths, value and cost in cents, each row's amount brought to the cent (half away from
// zero) as the running totals were; cost is PC x Quantid taken to four decimals as the money type
// multiplies. The value of the goods out is what the customers paid: a sale's rows (a NumVenda
// other than 0) keep their four decimals (a discounted line) and the sale's sum goes to the cent
// once, as the cash book recorded it; only rows of no sale go to the cent one by one. An empty
// PC, Quantid or Valor adds nothing; a group whose rows all leave Quantid (or Valor) empty keeps
// it empty. A group's first row is the lowest NumVenda, then row order
// (the row id in its low 32 bits), and gives its code, description and kind. Codes group without
// regard to case, as the text columns compare (sem_caixa on any code that is not all digits);
// the kinds as written are matched as bytes, any other text by the column's own rule. Valor and
// PC are read by the one reader of stored money (text such as "12,50" included; what is no
// number adds nothing). The other columns of rows holding what this system never writes (text
// in a number column, a number in a text one) are worked by PorLinha, SQL's own rules for each.
const char* const Linhas =
    "SELECT rowid, NumVenda, Tipo, Codigo, Produto, Quantid, Valor, PC FROM main.MovProd %1"
    " WHERE DT_BASE >= ?1 AND DT_BASE < ?2";
enum { cId, cNumVenda, cTipo, cCodigo, cProduto, cQuantid, cValor, cPC };

const char* const PorLinha =
    "SELECT CASE WHEN Tipo = 'Saida' COLLATE BINARY THEN 1 WHEN Tipo = 'Entrada' COLLATE BINARY THEN 2"
    "  WHEN Tipo = 'Saida' THEN 1 WHEN Tipo = 'Entrada' THEN 2 END,"
    " CASE WHEN Codigo GLOB '*[^0-9]*' THEN sem_caixa(Codigo) ELSE Codigo END,"
    " IFNULL(NumVenda, 0) * 4294967296 + rowid,"
    " CAST(Quantid * 10000 + (CASE WHEN Quantid < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER)"
    " FROM main.MovProd WHERE rowid = ?1";
enum { pK, pChave, pOrdem, pQ4 };

using i64 = std::int64_t;
using Soma = __int128;   // a group's or kind's sum; checked against 64 bits at the end

using banco::interno::Comando;
using banco::interno::erroDoMotor;

// A column value of the group's first row, its bytes kept in the reading's one buffer.
struct Campo {
    int tipo = SQLITE_NULL;
    i64 inteiro = 0;
    double real = 0;
    size_t pos = 0;
    int bytes = 0;
};

struct Grupo {
    int k = 0;
    i64 ordem = 0;   // of its first row
    Soma q = 0, v = 0;
    bool temQ = false, temV = false;
    Campo codigo, produto, tipo;
};

struct TotalTipo {
    Soma custo = 0, venda = 0;
};

Erro grandeDemais()
{
    return Erro{ErroConversao, QString::fromUtf8("Valor grande demais no movimento de produtos do período.")};
}

// A real taken to an integer as SQLite's CAST does: saturating at the ends.
i64 inteiro(double r)
{
    if (r <= double(std::numeric_limits<i64>::min())) return std::numeric_limits<i64>::min();
    if (r >= double(std::numeric_limits<i64>::max())) return std::numeric_limits<i64>::max();
    return i64(r);
}

// CAST(x * 10000 + (CASE WHEN x < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER) of an integer or real
// column (the quantity), as SQLite works it; nothing for an empty one.
std::optional<i64> dezMil(sqlite3_stmt* st, int coluna)
{
    const int tipo = sqlite3_column_type(st, coluna);
    if (tipo == SQLITE_NULL) return std::nullopt;
    // Kept apart so the compiler never fuses the product and the sum (SQLite rounds both).
    volatile double m;
    bool negativo;
    if (tipo == SQLITE_INTEGER) {
        const i64 x = sqlite3_column_int64(st, coluna);
        i64 p;
        m = __builtin_mul_overflow(x, i64(10000), &p) ? double(x) * 10000.0 : double(p);
        negativo = x < 0;
    } else {
        const double x = sqlite3_column_double(st, coluna);
        m = x * 10000.0;
        negativo = x < 0;
    }
    return inteiro(m + (negativo ? -0.5 : 0.5));
}

// x / d to the nearest, half away from zero; false where SQL's integers would have overflowed.
bool arredonda(i64 x, i64 d, i64* r)
{
    i64 t;
    if (x >= 0 ? __builtin_add_overflow(x, d / 2, &t) : __builtin_sub_overflow(x, d / 2, &t)) return false;
    *r = t / d;
    return true;
}

std::optional<i64> inteiroDe(sqlite3_stmt* st, int coluna)
{
    switch (sqlite3_column_type(st, coluna)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_FLOAT: return inteiro(sqlite3_column_double(st, coluna));
    default: return sqlite3_column_int64(st, coluna);
    }
}

bool numerica(int tipo) { return tipo == SQLITE_NULL || tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT; }

// The grouping key: kind, then the code's type and bytes (SQL never groups text with NULL or a blob).
void chaveDe(std::string* chave, int k, int tipo, const unsigned char* p, int n)
{
    chave->assign(1, char(k));
    chave->push_back(char(tipo));
    if (p) chave->append(reinterpret_cast<const char*>(p), size_t(n));
}

// What GLOB '*[^0-9]*' leaves alone: it reads the text up to its first NUL, and nothing before
// that is no other character either.
bool soDigitosAteONulo(const unsigned char* p, int n)
{
    const char* t = reinterpret_cast<const char*>(p);
    const std::string_view antes(t, strnlen(t, size_t(n)));
    return antes.empty() || br::soDigitos(antes);
}

bool cabe(Soma s) { return s >= std::numeric_limits<i64>::min() && s <= std::numeric_limits<i64>::max(); }

// The goods out of each sale in ten-thousandths, by NumVenda. A sale's rows are written together,
// so most rows add to the sale of the row before.
struct Vendas {
    std::unordered_map<i64, Soma> somas;
    i64 ultima = 0;
    Soma* soma = nullptr;
    void soma4(i64 numero, i64 valor)
    {
        if (!soma || numero != ultima) {
            soma = &somas[numero];
            ultima = numero;
        }
        *soma += valor;
    }
    // Each sale's sum to the cent, added up; false beyond the money's range.
    bool emCentavos(Soma* total) const
    {
        for (const auto& [numero, s] : somas) {
            i64 c;
            if (!cabe(s) || !arredonda(i64(s), 100, &c)) return false;
            *total += c;
        }
        return true;
    }
};

// The period's groups, in report order, and the totals of each kind.
struct Leitura {
    std::vector<Grupo> grupos;
    std::string bytes;   // of the first rows' fields
    TotalTipo saida, entrada;
};

void guarda(sqlite3_stmt* st, int coluna, Campo* c, std::string* bytes)
{
    c->tipo = sqlite3_column_type(st, coluna);
    switch (c->tipo) {
    case SQLITE_INTEGER: c->inteiro = sqlite3_column_int64(st, coluna); break;
    case SQLITE_FLOAT: c->real = sqlite3_column_double(st, coluna); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* p = c->tipo == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, coluna))
                                               : sqlite3_column_blob(st, coluna);
        c->bytes = sqlite3_column_bytes(st, coluna);
        c->pos = bytes->size();
        bytes->append(static_cast<const char*>(p), size_t(c->bytes));
        break;
    }
    default: break;
    }
}

void liga(sqlite3_stmt* st, int i, const Campo& c, const std::string& bytes)
{
    switch (c.tipo) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, c.inteiro); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, i, c.real); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, i, bytes.data() + c.pos, c.bytes, SQLITE_STATIC); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, i, bytes.data() + c.pos, c.bytes, SQLITE_STATIC); break;
    default: sqlite3_bind_null(st, i); break;
    }
}

bool le(sqlite3* h, const QString& plano, const QByteArray& de, const QByteArray& ate, int esperadas, Leitura* r, Erro* erro)
{
    Comando linhas, porLinha;
    const QByteArray sql = QString::fromLatin1(Linhas).arg(plano).toUtf8();
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &linhas.st, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(h, PorLinha, -1, &porLinha.st, nullptr) != SQLITE_OK)
        return *erro = erroDoMotor(h), false;
    sqlite3_bind_text(linhas.st, 1, de.constData(), int(de.size()), SQLITE_STATIC);
    sqlite3_bind_text(linhas.st, 2, ate.constData(), int(ate.size()), SQLITE_STATIC);

    std::unordered_map<std::string, size_t> indice;
    // Most codes sell a few times a month: about one group per row.
    indice.reserve(size_t(esperadas));
    r->grupos.reserve(size_t(esperadas));
    r->bytes.reserve(size_t(esperadas) * 32);
    std::unordered_map<std::string, int> tipos;   // other spellings of a kind, as the column compares them
    Vendas vendas;
    std::string chave;
    QByteArray semCaixa;
    // Runs PorLinha on the current row; false on a failure.
    auto pelaRegra = [&](i64 id) {
        sqlite3_reset(porLinha.st);
        sqlite3_bind_int64(porLinha.st, 1, id);
        return sqlite3_step(porLinha.st) == SQLITE_ROW;
    };
    int rc;
    while ((rc = sqlite3_step(linhas.st)) == SQLITE_ROW) {
        sqlite3_stmt* st = linhas.st;
        const i64 id = sqlite3_column_int64(st, cId);
        const int tipoTipo = sqlite3_column_type(st, cTipo);
        if (tipoTipo == SQLITE_NULL) continue;   // no kind: no movement
        int k = 0;
        if (tipoTipo == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, cTipo));
            const std::string_view t(p, size_t(sqlite3_column_bytes(st, cTipo)));
            if (t == "Saida") k = 1;
            else if (t == "Entrada") k = 2;
            else if (const auto i = tipos.find(std::string(t)); i != tipos.end()) k = i->second;
            else {
                if (!pelaRegra(id)) return *erro = erroDoMotor(h), false;
                k = sqlite3_column_int(porLinha.st, pK);
                tipos.emplace(std::string(t), k);
            }
            if (!k) continue;
        }

        const int tipoNum = sqlite3_column_type(st, cNumVenda), tipoCodigo = sqlite3_column_type(st, cCodigo);
        i64 ordem = 0;
        const bool comum = tipoTipo == SQLITE_TEXT && (tipoNum == SQLITE_NULL || tipoNum == SQLITE_INTEGER)
                           && !__builtin_mul_overflow(sqlite3_column_int64(st, cNumVenda), i64(4294967296), &ordem)
                           && !__builtin_add_overflow(ordem, id, &ordem)
                           && (tipoCodigo == SQLITE_NULL || tipoCodigo == SQLITE_TEXT)
                           && numerica(sqlite3_column_type(st, cQuantid));
        std::optional<i64> q4;
        if (comum) {
            const auto* p = sqlite3_column_text(st, cCodigo);
            const int n = sqlite3_column_bytes(st, cCodigo);
            if (p && !soDigitosAteONulo(p, n)) {
                semCaixa = banco::interno::semCaixa(reinterpret_cast<const char*>(p), n);
                chaveDe(&chave, k, SQLITE_TEXT, reinterpret_cast<const unsigned char*>(semCaixa.constData()),
                        int(semCaixa.size()));
            } else {
                chaveDe(&chave, k, tipoCodigo, p, n);
            }
            q4 = dezMil(st, cQuantid);
        } else {
            if (!pelaRegra(id)) return *erro = erroDoMotor(h), false;
            sqlite3_stmt* l = porLinha.st;
            if (sqlite3_column_type(l, pK) == SQLITE_NULL) continue;
            k = sqlite3_column_int(l, pK);
            const int tc = sqlite3_column_type(l, pChave);
            const auto* p = tc == SQLITE_BLOB ? static_cast<const unsigned char*>(sqlite3_column_blob(l, pChave))
                                              : sqlite3_column_text(l, pChave);
            chaveDe(&chave, k, tc, p, sqlite3_column_bytes(l, pChave));
            ordem = inteiroDe(l, pOrdem).value_or(0);
            q4 = inteiroDe(l, pQ4);
        }
        // Money in ten-thousandths; beyond its range the report cannot be summed.
        std::optional<i64> v4, p4;
        for (auto [coluna, m] : {std::pair{cValor, &v4}, std::pair{cPC, &p4}}) {
            const dinheiro::Lido lido = banco::interno::moedaDaColuna(st, coluna);
            if (lido.leitura == dinheiro::Leitura::ForaDaFaixa) return *erro = grandeDemais(), false;
            if (lido.ok()) *m = lido.valor.raw();
        }

        // This row's value and cost to the cent.
        std::optional<i64> vc, cc;
        i64 x;
        if (v4) {
            if (!arredonda(*v4, 100, &x)) return *erro = grandeDemais(), false;
            vc = x;
        }
        if (q4 && p4) {
            i64 c8, c4;
            if (__builtin_mul_overflow(*p4, *q4, &c8) || !arredonda(c8, 10000, &c4) || !arredonda(c4, 100, &x))
                return *erro = grandeDemais(), false;
            cc = x;
        }

        auto [i, novo] = indice.try_emplace(chave, r->grupos.size());
        if (novo) r->grupos.emplace_back();
        Grupo& g = r->grupos[i->second];
        if (novo || ordem < g.ordem) {
            g.k = k;
            g.ordem = ordem;
            guarda(st, cCodigo, &g.codigo, &r->bytes);
            guarda(st, cProduto, &g.produto, &r->bytes);
            guarda(st, cTipo, &g.tipo, &r->bytes);
        }
        if (q4) g.q += *q4, g.temQ = true;
        if (vc) g.v += *vc, g.temV = true;
        TotalTipo& total = k == 1 ? r->saida : r->entrada;
        const i64 venda = tipoNum == SQLITE_INTEGER ? sqlite3_column_int64(st, cNumVenda) : 0;
        if (k == 1 && v4 && venda != 0) vendas.soma4(venda, *v4);
        else if (vc) total.venda += *vc;
        if (cc) total.custo += *cc;
    }
    if (rc != SQLITE_DONE) return *erro = erroDoMotor(h), false;
    if (!vendas.emCentavos(&r->saida.venda)) return *erro = grandeDemais(), false;
    for (const Grupo& g : r->grupos)
        if (!cabe(g.q) || !cabe(g.v)) return *erro = grandeDemais(), false;
    // Goods out first, each group in the order of its first row.
    std::sort(r->grupos.begin(), r->grupos.end(),
              [](const Grupo& a, const Grupo& b) { return a.k != b.k ? a.k < b.k : a.ordem < b.ordem; });
    return true;
}

// The groups written into the report table (inside the caller's transaction), many rows per
// statement: each statement of a table with AUTOINCREMENT also rewrites its sequence row.
bool grava(sqlite3* h, const QString& tabela, const Leitura& lidos, Erro* erro)
{
    const std::vector<Grupo>& grupos = lidos.grupos;
    constexpr size_t PorComando = 200;
    Comando cheio, resto;
    auto prepara = [&](Comando* c, size_t n) {
        QString sql = "INSERT INTO " + tabela + " (Codigo, Produto, Qde, Valor, Tipo) VALUES ";
        for (size_t i = 0; i < n; ++i) sql += i ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)");
        const QByteArray u = sql.toUtf8();
        return sqlite3_prepare_v2(h, u.constData(), int(u.size()), &c->st, nullptr) == SQLITE_OK;
    };
    for (size_t desde = 0; desde < grupos.size(); desde += PorComando) {
        const size_t n = std::min(PorComando, grupos.size() - desde);
        Comando& c = n == PorComando ? cheio : resto;
        if (!c.st && !prepara(&c, n)) return *erro = erroDoMotor(h), false;
        sqlite3_reset(c.st);
        for (size_t i = 0; i < n; ++i) {
            const Grupo& g = grupos[desde + i];
            const int b = int(i) * 5;
            liga(c.st, b + 1, g.codigo, lidos.bytes);
            liga(c.st, b + 2, g.produto, lidos.bytes);
            if (g.temQ) sqlite3_bind_double(c.st, b + 3, double(i64(g.q)) / 10000.0);
            else sqlite3_bind_null(c.st, b + 3);
            if (g.temV) sqlite3_bind_double(c.st, b + 4, double(i64(g.v)) / 100.0);
            else sqlite3_bind_null(c.st, b + 4);
            liga(c.st, b + 5, g.tipo, lidos.bytes);
        }
        if (sqlite3_step(c.st) != SQLITE_DONE) return *erro = erroDoMotor(h), false;
    }
    return true;
}

// Cents as money, when they fit.
bool moedaDe(Soma centavos, Currency* c)
{
    if (!cabe(centavos * 100)) return false;
    *c = Currency::fromRaw(i64(centavos) * 100);
    return true;
}

} // namespace

std::optional<Periodo> periodoDe(const QString& inicial, const QString& final_)
{
    const QDate a = br::lerData(inicial), b = br::lerData(final_);
    if (!a.isValid() || !b.isValid()) return std::nullopt;
    return Periodo{a, b};
}

QString contador(int i, int n) { return QStringLiteral("Contando.: %1->%2").arg(i).arg(n); }

QString titulo(const QString& inicial, const QString& final_)
{
    return QString::fromUtf8("Relatório de Vendas no Período de.: ") + inicial + QString::fromUtf8(" à ") + final_;
}

QString tabelaRelVendas() { return QStringLiteral("local.RelVendas"); }

bool garanteRelVendas(Erro* erro)
{
    Erro e;
    if (!erro) erro = &e;
    *erro = {};
    const QString local = QString::fromLatin1(banco::CaminhoLocal);
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, erro)) return false;
    // Never the shared file: rows of two workstations would mix there.
    if (banco::esquema(local) != QLatin1String("local")) {
        *erro = Erro{ErroArquivoInexistente,
                     QString::fromUtf8("O banco de dados local não está disponível: ") + local};
        return false;
    }
    const QVariant tipo = banco::valor(g::CaminhoBanco,
                                       "SELECT upper(type) FROM pragma_table_info('RelVendas', 'local')"
                                       " WHERE lower(name) = 'qde'",
                                       {}, erro);
    if (*erro) return false;
    if (tipo.toString() == QLatin1String("REAL")) return true;
    const esquema::Tabela* t = esquema::tabela(QStringLiteral("RelVendas"));
    if (!banco::executa(g::CaminhoBanco, QStringLiteral("DROP TABLE IF EXISTS local.RelVendas"), {}, erro)) return false;
    return banco::executa(local, esquema::sqlCria(*t), {}, erro);
}

Resultado monta(const Periodo& p, const Progresso& progresso)
{
    Resultado r;
    auto avisa = [&](int i, int n) {
        if (progresso) progresso(i, n);
    };
    if (!garanteRelVendas(&r.erro)) return r;
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, &r.erro)) return r;
    sqlite3* h = banco::interno::handle(db.connectionName());
    if (!h) {
        r.erro = Erro{ErroGenerico, QString::fromUtf8("O banco de dados não está aberto.")};
        return r;
    }
    const QString tabela = tabelaRelVendas();

    // Dates compare as stored ("yyyy-mm-dd"); the day after the last bounds it, so a stored time
    // of day on the last day still counts.
    const QVariantList valores{p.inicial, p.final_.addDays(1)};
    const int linhas = banco::valor(g::CaminhoBanco, "SELECT COUNT(*) FROM main.MovProd WHERE DT_BASE >= ? AND DT_BASE < ?",
                                    valores, &r.erro).toInt();
    if (r.erro) return r;
    const int todas = banco::valor(g::CaminhoBanco, "SELECT COUNT(*) FROM main.MovProd", {}, &r.erro).toInt();
    if (r.erro) return r;

    // The journal is read before the write begins: other workstations' sales never wait for the sums.
    avisa(0, linhas);
    // Reading most of the journal, one pass over the table beats a look-up per row through the index.
    const QString plano = linhas * 4 > todas ? QStringLiteral("NOT INDEXED") : QString();
    Leitura lidos;
    if (!le(h, plano, banco::paraBanco(valores[0]).toString().toUtf8(), banco::paraBanco(valores[1]).toString().toUtf8(),
            linhas, &lidos, &r.erro))
        return r;
    Totais tot;
    if (!moedaDe(lidos.saida.custo, &tot.custo) || !moedaDe(lidos.saida.venda, &tot.venda)
        || !moedaDe(lidos.entrada.custo, &tot.custoEntrada)) {
        r.erro = grandeDemais();
        return r;
    }
    tot.lucro = tot.venda - tot.custo;
    avisa(linhas, linhas);

    // The table replaced in one transaction of the local file: a failure leaves the previous report.
    banco::Transacao t(QString::fromLatin1(banco::CaminhoLocal));
    if (!t.ativa()) {
        r.erro = t.erro();
        return r;
    }
    const int antigas = banco::valor(g::CaminhoBanco, "SELECT COUNT(*) FROM " + tabela, {}, &r.erro).toInt();
    if (r.erro) return r;
    avisa(0, antigas);
    if (!banco::executa(db, "DELETE FROM " + tabela, {}, &r.erro)) return r;
    if (!grava(h, tabela, lidos, &r.erro)) return r;
    if (!t.confirma()) {
        r.erro = t.erro();
        return r;
    }
    avisa(antigas, antigas);
    r.totais = tot;
    r.ok = true;
    return r;
}

} // namespace periodo
