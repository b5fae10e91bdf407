/*
 * Implements a movable record cursor over SQLite: Refresh reads a record source into a set, the
 * Move and Find calls pick a position in it, and campo, define and Update read or change the
 * record there. A table name, or a SELECT that selectSimples accepts, gives an updatable set; any
 * other SELECT is held as values and refuses edits. Impl keeps the position, the pending edit, the
 * last error and an engine handle that is dropped when the connection closes and fetched again on
 * the next use. Edits run AddNew or Edit, then define, then Update or CancelUpdate; moves, finds,
 * deletes and refreshes are refused meanwhile. While a Carga thread fills the key vector, one key
 * is had through chave(), and terminaCarga() comes before the vector is searched whole or resized.
 */
#include "Cursor.h"
#include "BancoInterno.h"
#include "Esquema.h"
#include "platform/Currency.h"
#include "platform/TextoBR.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <utility>
#include <vector>

// A table cursor keeps only the rowids of its set, in set order, and reads the current
// row when it is asked for (as a keyset does): a million-row catalogue costs a few MB.
// A query that is not a plain single-table SELECT is read whole and is read-only.
// A large set's keys are read by a thread of its own, on a connection of its own, inside one read
// transaction that first counted them: the set is known at once, its first rows show while the
// rest arrive, and the keys are the same snapshot the count was.

namespace {

// The kind decides both how a stored value is read (valorColuna) and what define() accepts
// (converte). Outro passes values through with no conversion.
enum class Tipo { Texto, Inteiro, Real, Moeda, Bit, Data, Hora, Outro };

// The index in Impl::colunas and noComando differ once the identity column is skipped: with the
// identity first in the statement, field 0 has noComando 1.
struct Coluna {
    QString nome;
    Tipo tipo = Tipo::Outro;
    int noComando = 0;   // its column in the statement that read the set
};

// The tests run in order and the first match wins, some on a part of the name and some on the
// whole of it. "VARCHAR(40)" contains CHAR and is Texto, "BIGINT" contains INT and is Inteiro,
// while "DATETIME" is not exactly DATE and falls to Outro.
Tipo tipoDeclarado(const char* decl)
{
    // The engine gives no declared type for an expression such as count(*), so its values keep the
    // type they are stored with.
    if (!decl) return Tipo::Outro;
    const QString t = QString::fromUtf8(decl).trimmed().toUpper();
    if (t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY"))) return Tipo::Moeda;
    if (t == QLatin1String("BIT") || t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("YESNO")) return Tipo::Bit;
    if (t == QLatin1String("DATE")) return Tipo::Data;
    if (t == QLatin1String("TIME")) return Tipo::Hora;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("LONG") || t == QLatin1String("COUNTER")) return Tipo::Inteiro;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB"))
        || t == QLatin1String("MEMO")) return Tipo::Texto;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t == QLatin1String("SINGLE") || t == QLatin1String("NUMERIC")) return Tipo::Real;
    return Tipo::Outro;
}

// Halves go away from zero: 2.34567 becomes 23457 / 10000, that is 2.3457.
double quatroCasas(double v) { return std::round(v * 10000.0) / 10000.0; }

using banco::aspas;

// A name quoted, bracketed or plain.
const QString Identificador = QStringLiteral("\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*");

// A table name as a record source may come bracketed or quoted.
QString semAspas(QString n)
{
    // A quote inside a quoted name is written twice and comes back single: "a""b" yields a"b.
    // Brackets have no such escape, so their content is taken as it stands.
    n = n.trimmed();
    if (n.size() >= 2) {
        const QChar a = n.front(), z = n.back();
        if ((a == u'"' && z == u'"') || (a == u'`' && z == u'`')) {
            n = n.mid(1, n.size() - 2);
            n.replace(QString(2, a), QString(a));
        } else if (a == u'[' && z == u']') {
            n = n.mid(1, n.size() - 2);
        }
    }
    return n;
}

// "local.venda" names the schema of an attached file; a name without one is left whole.
void separaEsquema(const QString& fonte, QString* esquema, QString* tabela)
{
    // The dot must stand between two whole identifiers. A single quoted name such as "a.b"
    // therefore does not match and stays one table name with no schema.
    static const QRegularExpression qualificado(
        QStringLiteral("^\\s*(%1)\\s*\\.\\s*(%1)\\s*$").arg(Identificador));
    const auto m = qualificado.match(fonte);
    if (m.hasMatch()) {
        *esquema = semAspas(m.captured(1));
        *tabela = semAspas(m.captured(2));
    } else {
        esquema->clear();
        *tabela = semAspas(fonte);
    }
}

} // namespace

banco::interno::Comando::~Comando()
{
    if (st) sqlite3_finalize(st);
}

Erro banco::interno::erroDoMotor(sqlite3* h)
{
    // The engine keeps just the latest error of a connection, so this has to run before another
    // call on the same handle replaces it.
    return banco::traduzSqlite(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
}

dinheiro::Lido banco::interno::moedaDaColuna(sqlite3_stmt* st, int coluna)
{
    // The storage class is asked for before the value is fetched, because fetching a column as
    // another type may convert it in place and leave its reported type undefined.
    switch (sqlite3_column_type(st, coluna)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return dinheiro::deInteiro(sqlite3_column_int64(st, coluna));
    case SQLITE_FLOAT: return dinheiro::deReal(sqlite3_column_double(st, coluna));
    case SQLITE_TEXT:
        return dinheiro::deTexto(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, coluna)),
                                                   sqlite3_column_bytes(st, coluna)));
    default: return {dinheiro::Leitura::NaoNumero, Currency()};
    }
}

namespace {

// Reads the column by its declared kind first. A case that cannot make sense of what is stored
// leaves the switch, and the second switch then returns the value by its storage class, so odd
// data from another program still shows instead of vanishing.
QVariant valorColuna(sqlite3_stmt* st, int i, Tipo tipo)
{
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return QVariant();
    auto texto = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    switch (tipo) {
    case Tipo::Moeda:
        // What does not read as money (no number, or beyond its range) reads as it is stored.
        if (const dinheiro::Lido m = banco::interno::moedaDaColuna(st, i); m.ok()) return QVariant::fromValue(m.valor);
        break;
    case Tipo::Real: case Tipo::Inteiro:
        if (t == SQLITE_TEXT) {
            const QString s = texto();
            bool ok = false;
            const double d = br::numeroDe(s, &ok);
            if (!ok) return s;
            // A whole number is first read from its digits, which keeps all 64 bits. Failing that,
            // the double is used when it has no fraction and lies below 2^53, where whole doubles
            // are exact; with a fraction the double itself is returned, although the column is
            // declared whole.
            if (tipo == Tipo::Inteiro) {
                const qlonglong n = s.trimmed().toLongLong(&ok);
                if (ok) return n;
                if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) return qlonglong(d);
            }
            return d;
        }
        break;
    case Tipo::Bit:
        if (t == SQLITE_TEXT) {
            const QString s = texto().trimmed();
            // Blank text, "0" and "false" in any case are false; any other text is true.
            return QVariant(!(s.isEmpty() || s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0));
        }
        return QVariant(sqlite3_column_double(st, i) != 0.0);
    case Tipo::Data:
        if (t == SQLITE_TEXT) {
            const QString s = texto();
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            // The first ten characters hold the ISO date, so "2024-03-05 10:20" reads as 5 March
            // 2024. Text that is no ISO date is returned whole and unchanged.
            return d.isValid() ? QVariant(d) : QVariant(s);
        }
        break;
    case Tipo::Hora:
        // Kept as its text: a QTime would print with milliseconds.
        if (t == SQLITE_TEXT) return texto();
        break;
    case Tipo::Texto:
        if (t == SQLITE_TEXT) return texto();
        break;
    default:
        break;
    }
    switch (t) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: return texto();
    }
}

// Binds one value to parameter i, counted from 1 as the engine does. The C++ type of the value
// decides the storage class, so the criteria of a find and the fields of an Update are bound by
// the same rules.
void liga(sqlite3_stmt* st, int i, const QVariant& bruto)
{
    const QVariant v = banco::paraBanco(bruto);
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::ULongLong: case QMetaType::ULong:
        // Beyond 63 bits it would come out negative: as a number it still compares right.
        if (v.toULongLong() > qulonglong(std::numeric_limits<qlonglong>::max())) {
            // For example 2^63 itself does not fit a signed 64-bit integer; bound as a real it
            // stays above every value that does.
            sqlite3_bind_double(st, i, double(v.toULongLong()));
            return;
        }
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes the engine take its own copy: the byte array is gone when this
        // function returns, before the statement is stepped.
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        // Money is stored as a real rounded to four decimals again, so that the conversion to
        // double leaves the double nearest to the four-decimal amount.
        sqlite3_bind_double(st, i, quatroCasas(v.value<Currency>().toDouble()));
        return;
    }
    const QByteArray u = v.toString().toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

using banco::interno::Comando;

// Plain "SELECT cols FROM table [WHERE …] [ORDER BY …] [LIMIT …]": rows stay addressable by rowid.
bool selectSimples(const QString& sql, QString* tabela, QStringList* colunas, QString* cauda, QString* filtro)
{
    // Tells whether the rows of a SELECT can be addressed by rowid, and splits it into table,
    // columns, tail and filter. A refusal is no error: le() then runs the text as a read-only
    // query. The outputs are written at the very end, so a refused text leaves them untouched.
    static const QRegularExpression re(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+((?:%1)(?:\\s*\\.\\s*(?:%1))?)(.*)$").arg(Identificador),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return false;
    const QString lista = m.captured(1).trimmed();
    QString resto = m.captured(3);
    while (resto.endsWith(u';') || (!resto.isEmpty() && resto.back().isSpace())) resto.chop(1);

    static const QRegularExpression inicio(QStringLiteral("^\\s+(WHERE|ORDER\\s+BY|LIMIT)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // What follows the table has to open with one of these words. "SELECT * FROM a, b" leaves ",
    // b" and "SELECT * FROM a x" leaves " x": both are refused, being a join and an alias.
    if (!resto.isEmpty() && !inicio.match(resto).hasMatch()) return false;

    // Words that make it something other than a filtered, ordered table, outside quotes and brackets.
    static const QRegularExpression proibida(
        QStringLiteral("\\b(GROUP|HAVING|UNION|INTERSECT|EXCEPT|JOIN|WINDOW|DISTINCT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Copy of the tail with quoted text, bracketed names and parenthesised parts blanked, one
    // space per character. The lengths stay equal, so an offset found here is valid in 'resto' as
    // well; a character dropped instead of blanked would shift the cuts made below. In "WHERE nome
    // = 'union'" the word inside the quotes is not seen.
    QString fora;
    int nivel = 0;
    QChar dentro;
    for (QChar c : resto) {
        if (!dentro.isNull()) {
            if (c == dentro) dentro = QChar();
            fora += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') { dentro = c; fora += u' '; continue; }
        if (c == u'[') { dentro = u']'; fora += u' '; continue; }
        if (c == u'(') ++nivel;
        if (c == u')') --nivel;
        fora += (nivel > 0 || c == u')') ? QChar(u' ') : c;
    }
    if (proibida.match(fora).hasMatch()) return false;
    // Without an order of its own the set is in table order (the engine would walk any index).
    static const QRegularExpression ordem(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limite(QStringLiteral("\\bLIMIT\\b"), QRegularExpression::CaseInsensitiveOption);
    // Rows of equal keys also come in table order, so the set is the same at every refresh.
    const auto o = ordem.match(fora);
    // The search for LIMIT starts after ORDER BY when there is one, since the clauses come in that
    // order.
    const auto l = limite.match(fora, o.hasMatch() ? o.capturedEnd() : 0);
    // The set's own WHERE, which every find keeps.
    QString onde;
    const auto w = inicio.match(resto);
    if (w.hasMatch() && w.captured(1).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
        // The filter ends where ORDER BY starts, else at LIMIT, else with the text. In " WHERE a =
        // ? ORDER BY b LIMIT 5" it is "a = ?".
        const int fim = o.hasMatch() ? int(o.capturedStart()) : l.hasMatch() ? int(l.capturedStart()) : int(resto.size());
        onde = resto.mid(w.capturedEnd(), fim - w.capturedEnd()).trimmed();
    }
    // The tie-break has to go before LIMIT: "ORDER BY nome LIMIT 10" becomes "ORDER BY nome ,
    // rowid LIMIT 10". Appended after the limit it would be a syntax error.
    const QString desempate = o.hasMatch() ? QStringLiteral(", rowid") : QStringLiteral(" ORDER BY rowid");
    if (l.hasMatch()) resto.insert(l.capturedStart(), desempate + u' ');
    else resto += desempate;

    // Left empty for "*", which le() reads as all columns.
    QStringList cols;
    if (lista != QLatin1String("*")) {
        static const QRegularExpression ident(QStringLiteral("^(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)$"));
        for (const QString& p : lista.split(u',')) {
            const QString c = p.trimmed();
            // Expressions, aliases and qualified names fail this test and turn the query into a
            // read-only one: a field must be a column that Update can name in its SET list.
            if (!ident.match(c).hasMatch()) return false;
            if (c.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0) return false;
            cols << semAspas(c);
        }
    }
    *tabela = m.captured(2);
    *colunas = cols;
    *cauda = resto;
    *filtro = onde;
    return true;
}

// The positions of the set that met a criterion with its values, in set order.
struct Busca {
    // The criterion text and its values together are the key of a kept search; the same criterion
    // with another value is another search.
    QString criterio;
    QVariantList valores;
    std::vector<int> posicoes;
    // Belongs to the connection, so it is finalized before that closes while the positions stay.
    // It is prepared again at the next check.
    sqlite3_stmt* confere = nullptr;    // does that row still meet it?
    Busca() = default;
    Busca(const Busca&) = delete;
    Busca& operator=(const Busca&) = delete;
    ~Busca() { solta(); }
    void solta()
    {
        if (confere) sqlite3_finalize(confere);
        confere = nullptr;
    }
};

// Enough for a window that alternates a few searches; each holds one int per match.
constexpr size_t BuscasGuardadas = 8;

// From this many rows on, a table cursor's keys are read in the background.
int limiarAtual = 50000;

// The keys still being read: the thread writes the slots below the count and publishes how
// many are ready; nothing else touches the vector until it has finished.
struct Carga {
    // Once the thread has started, this connection and its statement belong to it until it is
    // joined; the one call made from outside meanwhile is sqlite3_interrupt.
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    std::thread fio;
    // Slots below this count are written and may be read. The release store here pairs with the
    // acquire load in chave(), so a reader that sees the count also sees the keys.
    std::atomic<size_t> prontas{0};
    std::atomic<bool> fim{false};
    std::mutex m;
    std::condition_variable cv;
    int rc = SQLITE_DONE;          // read by the owner after the thread ended
    QString mensagem;

    // Body of the thread: fills the slots in set order and stops at n. The destination must have
    // room for n keys and must not move while this runs.
    void le(qint64* destino, size_t n)
    {
        size_t i = 0;
        int r = SQLITE_DONE;
        // The count is tested before the step, so the statement is not advanced past the last
        // slot.
        while (i < n && (r = sqlite3_step(st)) == SQLITE_ROW) {
            destino[i++] = sqlite3_column_int64(st, 0);
            // Publishing once every 1024 keys spares a lock and a wake-up per row; the remainder
            // is published when the read ends.
            if ((i & 1023) == 0) publica(i);
        }
        // Leaving the loop because all slots are full has r still at SQLITE_ROW (or untouched when
        // n is 0), which is success and not an error.
        if (i == n) r = SQLITE_DONE;
        else if (r == SQLITE_DONE) r = SQLITE_CORRUPT;  // fewer rows than the count of the same snapshot
        rc = r;
        // The message is copied before the finalize and the COMMIT below, which would replace it
        // on the connection.
        if (r != SQLITE_DONE) mensagem = QString::fromUtf8(sqlite3_errmsg(h));
        // The statement goes first: an open read would keep the snapshot, and its lock, alive past
        // the COMMIT.
        sqlite3_finalize(st);
        st = nullptr;
        // Ends the read transaction: other workstations may commit again.
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        {
            // The stores are made under the mutex although they are atomic: otherwise the notice
            // could fall between a waiter's test and its sleep, and be missed.
            std::lock_guard<std::mutex> g(m);
            prontas.store(i, std::memory_order_release);
            fim.store(true, std::memory_order_release);
        }
        cv.notify_all();
    }

    void publica(size_t i)
    {
        {
            std::lock_guard<std::mutex> g(m);
            prontas.store(i, std::memory_order_release);
        }
        cv.notify_all();
    }

    // Returns when key p has arrived or when the thread has ended without it, so the caller has to
    // look at the count again.
    void espera(size_t p)
    {
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [&] { return prontas.load(std::memory_order_acquire) > p || fim.load(std::memory_order_acquire); });
    }

    ~Carga()
    {
        // The order matters: the thread still uses the statement and the handle until it is
        // joined. This also cleans up a start that failed half-way, where closing the connection
        // ends its open transaction.
        if (fio.joinable()) fio.join();
        if (st) sqlite3_finalize(st);
        if (h) sqlite3_close_v2(h);
    }
};

} // namespace

// Who is told when the set changes. Shared with the subscriptions, which may outlive the cursor.
struct Cursor::Avisos {
    std::vector<std::pair<int, std::function<void()>>> lista;
    // Raised before it is used, so the first id is 1 and 0 can mean "no subscription".
    int proximo = 0;
    int adiados = 0;        // AvisoAdiado scopes alive
    bool pendente = false;  // a notice held by one of them
    bool vivo = true;       // the cursor still exists

    void avisa()
    {
        if (!vivo) return;
        // Any number of changes inside the scopes leaves a single flag, hence a single notice when
        // the last scope ends.
        if (adiados > 0) {
            pendente = true;
            return;
        }
        // A listener may subscribe or unsubscribe others (a window closing): each is looked up
        // again before it is called.
        std::vector<int> ids;
        ids.reserve(lista.size());
        for (const auto& [id, f] : lista) ids.push_back(id);
        for (int id : ids) {
            if (!vivo) return;
            const auto it = std::find_if(lista.begin(), lista.end(), [id](const auto& x) { return x.first == id; });
            if (it == lista.end()) continue;
            // A copy, because the listener may remove its own entry from the list while it is
            // running.
            const std::function<void()> f = it->second;
            f();
        }
    }
};

// State of one cursor. With porTabela set the set is 'chaves' and rows are read on demand; without
// it the set is 'linhas', already converted. Members below the set are caches that follow it: a
// change of the keys has to reset posLida and the searches, and the rowid index when positions
// shift.
struct Cursor::Impl {
    std::shared_ptr<Avisos> avisos = std::make_shared<Avisos>();

    // The set of the last refresh.
    QString banco;                  // DatabaseName as of the refresh
    // Name that the closing notice is compared with, to tell whether it is this cursor's
    // connection.
    QString conexao;
    QString esquemaConexao;         // where DatabaseName's tables are on that connection
    bool localSozinho = false;      // the local file on its own connection
    sqlite3* h = nullptr;
    int ouvinte = 0;
    bool porTabela = false;         // rows addressed by rowid (updatable)
    QString tabela;
    QString filtro;                 // the set's WHERE (table cursors), empty when none
    // The filter's values are the first ones of 'parametros'; those after them, such as one for a
    // LIMIT, take no part in a find.
    int valoresFiltro = 0;          // how many of the set's values it binds
    QVariantList parametros;        // the set's values as of the refresh
    QString esquemaFonte;           // a schema the record source names ("local.venda")
    QString listaSql;               // column list of the row read
    QVector<Coluna> colunas;
    QHash<QString, int> porNome;    // lower-case name -> index
    // While 'carga' is set the vector has its final size but the slots not yet published hold 0,
    // so it is read through chave().
    std::vector<qint64> chaves;     // table cursors
    std::unique_ptr<Carga> carga;   // keys still arriving
    std::vector<QVector<QVariant>> linhas; // read-only queries
    // Ranges from -1 (before the first) to total() (after the last).
    int pos = 0;
    bool apagado = false;           // current record deleted: no current record until a move

    // The current row as last read.
    int posLida = -1;
    // Cache of the row at posLida; setting posLida to -1 forces the next read to go to the table.
    QVector<QVariant> linha;
    bool linhaExiste = false;
    sqlite3_stmt* stLinha = nullptr;

    enum class Pendente { Nada, Novo, Edicao } pendente = Pendente::Nada;
    QVector<QVariant> buffer;
    // Marks the fields given through define(); Update() writes these and no others.
    QVector<bool> alterado;
    QVector<Erro> falhas;           // a define() that did not fit, by field: Update() refuses
    // Taken by Edit(), so that Update() writes to the row that was read for editing.
    qint64 rowidEdicao = -1;

    bool noMatch = false;
    Erro erro;

    // rowid -> position, built on the first find after the set changes.
    bool indiceOk = false;
    // The index takes one of three forms: the keys themselves when they ascend, else 'densa' when
    // it is not empty, else 'pares'.
    bool crescente = false;
    qint64 minId = 0;
    // Position by (rowid - minId), with -1 where the set has no such rowid.
    std::vector<qint32> densa;
    std::vector<std::pair<qint64, qint32>> pares;

    std::vector<std::unique_ptr<Busca>> buscas;  // most recently used last

    int total() const { return porTabela ? int(chaves.size()) : int(linhas.size()); }
    bool temAtual() const { return !apagado && pos >= 0 && pos < total(); }

    // Returns false in all cases, so a caller can record the error and leave in one statement.
    bool falha(int numero, const QString& descricao = QString())
    {
        erro = Erro{numero, descricao};
        return false;
    }
    bool falhaMotor()
    {
        const int cod = h ? sqlite3_extended_errcode(h) : SQLITE_ERROR;
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("Banco de dados fechado");
        erro = banco::traduzSqlite(cod, msg);
        return false;
    }

    // The key at a position, waiting for it when it has not arrived yet.
    qint64 chave(int p)
    {
        // Once the load is over, or the key has been published, this takes no lock. If the thread
        // ended without this key, terminaCarga() puts 0 in the missing slots and records the
        // error, so there is a value to return either way.
        if (carga && size_t(p) >= carga->prontas.load(std::memory_order_acquire)) {
            carga->espera(size_t(p));
            if (size_t(p) >= carga->prontas.load(std::memory_order_acquire)) terminaCarga(false);
        }
        return chaves[size_t(p)];
    }

    // Every key in place (before the vector is searched whole or changed). A read that failed
    // part-way leaves the missing rows reading as gone, with the engine's error.
    void terminaCarga(bool interrompe)
    {
        if (!carga) return;
        // The interrupt makes the running step fail, so the join below is short. The keys are then
        // incomplete and no error is recorded: a caller that passes true must discard the set.
        if (interrompe) sqlite3_interrupt(carga->h);
        if (carga->fio.joinable()) carga->fio.join();
        // Plain members, readable because the join has ended the thread; they are copied before
        // the reset destroys their owner.
        const int rc = carga->rc;
        const QString msg = carga->mensagem;
        const size_t prontas = carga->prontas.load();
        carga.reset();
        if (interrompe || rc == SQLITE_DONE) return;
        std::fill(chaves.begin() + qsizetype(prontas), chaves.end(), qint64(0));
        erro = banco::traduzSqlite(rc, msg);
    }

    // Whether the set's keys could be read on a connection of their own: not inside a
    // transaction of ours (its uncommitted rows are not on the file yet), not on the local file.
    bool podeEmSegundoPlano(const QString& cauda) const
    {
        if (!sqlite3_get_autocommit(h)) return false;
        const QString e = esquemaFonte.isEmpty() ? esquemaConexao : esquemaFonte;
        if (!e.isEmpty() && e.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0) return false;
        static const QRegularExpression limite(QStringLiteral("\\bLIMIT\\b"), QRegularExpression::CaseInsensitiveOption);
        // The count that sizes the vector uses the filter alone, so under a LIMIT it could exceed
        // the rows that arrive.
        if (limite.match(cauda).hasMatch()) return false;
        // A database in memory, or a temporary one, has no file name that a second connection
        // could open.
        const char* arquivo = sqlite3_db_filename(h, "main");
        return arquivo && *arquivo;
    }

    // The set's keys counted and read on a connection of their own; false (nothing changed)
    // when that connection cannot be had: the caller reads them itself.
    bool carregaEmSegundoPlano(const QString& cauda, const QString& filtroSet, const QVariantList& valores)
    {
        const char* arquivo = sqlite3_db_filename(h, "main");
        const QString onde = filtroSet.isEmpty() ? QString() : QStringLiteral(" WHERE (") + filtroSet + u')';
        auto ligaFiltro = [&](sqlite3_stmt* st) {
            // The count has the parameters of the WHERE and no others. These come first in the
            // text, so the first n values are theirs.
            const int n = sqlite3_bind_parameter_count(st);
            for (int i = 0; i < n && i < valores.size(); ++i) ::liga(st, i + 1, valores[i]);
        };
        auto nova = std::make_unique<Carga>();
        if (sqlite3_open_v2(arquivo, &nova->h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            return false;
        // Needed before any statement: filter and order have to compare text as the main
        // connection does, or the set would differ from one read there.
        banco::interno::regrasDeTexto(nova->h);
        sqlite3_busy_timeout(nova->h, banco::esperaBloqueio());
        auto executa = [&](const QString& sql, sqlite3_stmt** saida) {
            const QByteArray u = sql.toUtf8();
            return sqlite3_prepare_v2(nova->h, u.constData(), int(u.size()), saida, nullptr) == SQLITE_OK;
        };
        // A plain BEGIN takes no snapshot yet; the first read, which is the count, does. The key
        // query below runs in the same transaction and so sees exactly the rows that were counted.
        if (sqlite3_exec(nova->h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        sqlite3_stmt* conta = nullptr;
        const QString t = aspas(tabela);
        if (!executa(QStringLiteral("SELECT count(*) FROM ") + t + onde, &conta)) {
            sqlite3_finalize(conta);
            return false;
        }
        ligaFiltro(conta);
        const bool contou = sqlite3_step(conta) == SQLITE_ROW;
        const qint64 n = contou ? sqlite3_column_int64(conta, 0) : -1;
        sqlite3_finalize(conta);
        // Positions are ints across the cursor, so a larger count is refused here.
        if (!contou || n < 0 || n > std::numeric_limits<int>::max()) return false;
        if (!executa(QStringLiteral("SELECT rowid FROM ") + t + cauda, &nova->st)) return false;
        const int np = sqlite3_bind_parameter_count(nova->st);
        if (valores.size() < np) return false;
        for (int i = 0; i < np; ++i) ::liga(nova->st, i + 1, valores[i]);
        // From here on nothing returns false. The vector gets its full size before the thread
        // starts and so does not move under it; the keys the caller had already read are replaced
        // by the same assignment.
        chaves.assign(size_t(n), 0);
        Carga* c = nova.get();
        qint64* destino = chaves.data();
        // The thread holds the plain pointer. Moving the unique_ptr into the member below does not
        // move the object it points to.
        c->fio = std::thread([c, destino, n] { c->le(destino, size_t(n)); });
        carga = std::move(nova);
        return true;
    }

    void soltaComandos()
    {
        // Waits for the remaining keys instead of interrupting, so the set stays usable after its
        // connection closes. Callers that throw the set away stop the load themselves first.
        terminaCarga(false);
        if (stLinha) sqlite3_finalize(stLinha);
        stLinha = nullptr;
        for (auto& b : buscas) b->solta();
        // An empty handle makes conecta() look the connection up again at the next read.
        h = nullptr;
    }

    // The set or its rows changed through this cursor.
    void esqueceBuscas() { buscas.clear(); }

    void terminaEdicao()
    {
        pendente = Pendente::Nada;
        buffer.clear();
        alterado.clear();
        falhas.clear();
    }

    bool conecta()
    {
        // Uses the database name copied at the refresh: changing DatabaseName afterwards does not
        // redirect this set.
        if (h) return true;
        Erro e;
        banco::interno::Conexao c;
        if (!banco::interno::conecta(banco, &c, &e)) {
            erro = e;
            return false;
        }
        conexao = c.nome;
        esquemaConexao = c.esquema;
        localSozinho = c.localSozinho;
        h = banco::interno::handle(conexao);
        if (!h) return falha(ErroGenerico, QStringLiteral("Banco de dados indisponível"));
        return true;
    }

    // The table as the statements name it: with its schema when it is not the connection's own file.
    QString nomeTabela() const
    {
        // A schema named by the record source wins over the one the connection reports.
        // "local.venda" gives the table venda in the schema local, or venda alone while the local
        // file has a connection to itself.
        QString e = esquemaFonte.isEmpty() ? esquemaConexao : esquemaFonte;
        // Before the main database opens, "local.venda" is the local file's own table.
        if (localSozinho && e.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0) e.clear();
        if (e.isEmpty() || e.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0) return aspas(tabela);
        return aspas(e) + u'.' + aspas(tabela);
    }

    bool prepara(const QString& sql, Comando& c)
    {
        const QByteArray u = sql.toUtf8();
        // 'c' must not hold a statement yet: its pointer is overwritten, not finalized.
        if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &c.st, nullptr) != SQLITE_OK) {
            if (c.st) sqlite3_finalize(c.st);
            c.st = nullptr;
            return falhaMotor();
        }
        return true;
    }

    bool liga(Comando& c, const QVariantList& valores, int desde = 1)
    {
        const int n = sqlite3_bind_parameter_count(c.st);
        // 'desde' is the first parameter these values go to. With 3 parameters, 2 values from
        // parameter 2 on are enough (2 - 1 + 2 = 3). Values beyond the last parameter are ignored,
        // while too few are refused, since an unbound parameter would silently read as NULL.
        if (desde - 1 + valores.size() < n)
            return falha(ErroGenerico, QStringLiteral("Parâmetros insuficientes"));
        for (int i = 0; i + desde <= n && i < valores.size(); ++i) ::liga(c.st, i + desde, valores[i]);
        return true;
    }

    void colunasDe(sqlite3_stmt* st)
    {
        colunas.clear();
        porNome.clear();
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            Coluna c;
            c.nome = QString::fromUtf8(sqlite3_column_name(st, i));
            // The row identity is the engine's, never a field of the record.
            if (c.nome.compare(QLatin1String(esquema::ColunaIdentidade), Qt::CaseInsensitive) == 0) continue;
            c.tipo = tipoDeclarado(sqlite3_column_decltype(st, i));
            c.noComando = i;
            colunas << c;
            const QString k = c.nome.toLower();
            // When a query yields a name twice both columns are kept, and the name leads to the
            // first of them.
            if (!porNome.contains(k)) porNome.insert(k, int(colunas.size()) - 1);
        }
    }

    void limpaConjunto()
    {
        // Comes first because the thread writes into the vector that is cleared next.
        terminaCarga(true);
        chaves.clear();
        // clear() alone keeps the memory; shrinking lets a small set that follows a huge one not
        // hold on to it.
        chaves.shrink_to_fit();
        linhas.clear();
        pos = 0;
        apagado = false;
        posLida = -1;
        indiceOk = false;
        densa.clear();
        densa.shrink_to_fit();
        pares.clear();
        pares.shrink_to_fit();
        esqueceBuscas();
    }

    // Reads the current row (table cursors) once per position.
    const QVector<QVariant>& atual()
    {
        // The caller must have checked temAtual(), since the position is used as an index here.
        if (!porTabela) return linhas[size_t(pos)];
        if (posLida == pos) return linha;
        linha = QVector<QVariant>(colunas.size());
        linhaExiste = false;
        if (!conecta()) return linha;
        if (!stLinha) {
            const QByteArray u = (QStringLiteral("SELECT ") + listaSql + QStringLiteral(" FROM ") + nomeTabela()
                                  + QStringLiteral(" WHERE rowid = ?")).toUtf8();
            if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &stLinha, nullptr) != SQLITE_OK) {
                if (stLinha) sqlite3_finalize(stLinha);
                stLinha = nullptr;
                falhaMotor();
                return linha;
            }
        }
        sqlite3_bind_int64(stLinha, 1, chave(pos));
        const int rc = sqlite3_step(stLinha);
        if (rc == SQLITE_ROW) {
            linhaExiste = true;
            // The statement index equals the field index here, unlike in the first read: listaSql
            // names the fields without the identity column.
            for (int i = 0; i < colunas.size(); ++i) linha[i] = valorColuna(stLinha, i, colunas[i].tipo);
        } else if (rc != SQLITE_DONE) {
            // A lock past the wait or a damaged file: the row was not read, it is not gone.
            falhaMotor();
            // posLida is left as it was, so the next access tries the read again instead of
            // keeping empty values as the row.
            sqlite3_reset(stLinha);
            return linha;
        }
        sqlite3_reset(stLinha);
        // Set also when the row was not found: linhaExiste then stays false and the absence itself
        // is remembered.
        posLida = pos;
        return linha;
    }

    // Picks the cheapest way from rowid to position. Ascending keys need nothing but a binary
    // search on themselves, keys close together a direct table, and scattered ones a sorted list
    // of pairs.
    void constroiIndice()
    {
        terminaCarga(false);
        indiceOk = true;
        densa.clear();
        pares.clear();
        const size_t n = chaves.size();
        crescente = std::is_sorted(chaves.begin(), chaves.end());
        if (crescente || n == 0) {
            crescente = true;
            return;
        }
        const auto [mn, mx] = std::minmax_element(chaves.begin(), chaves.end());
        minId = *mn;
        const qint64 faixa = *mx - *mn + 1;
        // At most 4 slots per key and fewer than 2^28 slots. With 1000 keys between 5 and 3004 the
        // span is 3000, under 4000, so the table is used and rowid 7 sits in slot 2; keys spread
        // over a million would go to the pairs.
        if (faixa <= qint64(n) * 4 && faixa < (qint64(1) << 28)) {
            densa.assign(size_t(faixa), -1);
            for (size_t i = 0; i < n; ++i) {
                qint32& d = densa[size_t(chaves[i] - minId)];
                if (d < 0) d = qint32(i);
            }
            return;
        }
        pares.reserve(n);
        for (size_t i = 0; i < n; ++i) pares.emplace_back(chaves[i], qint32(i));
        std::sort(pares.begin(), pares.end());
    }

    int posicaoDe(qint64 id)
    {
        if (!indiceOk) constroiIndice();
        if (crescente) {
            const auto it = std::lower_bound(chaves.begin(), chaves.end(), id);
            return (it != chaves.end() && *it == id) ? int(it - chaves.begin()) : -1;
        }
        if (!densa.empty()) {
            const qint64 k = id - minId;
            return (k >= 0 && k < qint64(densa.size())) ? densa[size_t(k)] : -1;
        }
        // Pairs sort by rowid and then by position; -1 is below every position, so the search
        // lands on the first pair of that rowid.
        const auto it = std::lower_bound(pares.begin(), pares.end(), std::make_pair(id, qint32(-1)));
        return (it != pares.end() && it->first == id) ? it->second : -1;
    }

    // Adds the key of a new record at the end and keeps the index valid where that is cheap, so
    // that a run of inserts does not rebuild it each time.
    void acrescentaChave(qint64 id)
    {
        terminaCarga(false);
        chaves.push_back(id);
        if (!indiceOk) return;
        const size_t n = chaves.size();
        if (crescente) {
            // The order breaks when the new rowid is not above the former last one; the index is
            // then built afresh at the next search.
            if (n >= 2 && chaves[n - 2] >= id) indiceOk = false;
            return;
        }
        // The same bounds as when the table was built. With minId 5 and 1001 keys, rowid 3005
        // needs slot 3000, below 4004, and the table grows to 3001.
        if (!densa.empty() && id >= minId && id - minId < qint64(n) * 4 && id - minId < (qint64(1) << 28)) {
            if (id - minId >= qint64(densa.size())) densa.resize(size_t(id - minId + 1), -1);
            if (densa[size_t(id - minId)] < 0) densa[size_t(id - minId)] = qint32(n - 1);
            return;
        }
        indiceOk = false;
    }

    void removeChave(int p)
    {
        terminaCarga(false);
        chaves.erase(chaves.begin() + p);
        // Taking one out of ascending keys leaves them ascending. The other two forms store
        // positions, and those after p have all moved down by one.
        if (!crescente) indiceOk = false;
    }

    // FindFirst/FindNext: the match becomes current; no match (or a bad criterion) keeps the position.
    bool achaDesde(const QString& criterio, const QVariantList& valores, int desde)
    {
        const int p = procura(criterio, valores, desde);
        // True for an error as well as for no match; the recorded error tells them apart.
        noMatch = p < 0;
        if (p >= 0) {
            pos = p;
            apagado = false;
        }
        return p >= 0;
    }

    // The set's values for its WHERE, then the criterion's; the rowid of a check goes last.
    bool ligaBusca(sqlite3_stmt* st, const QVariantList& valores, qint64 rowid = -1)
    {
        // With 1 value in the filter and 2 in the criterion, a check has 4 parameters: n is 3, the
        // values go to 1, 2 and 3, and the rowid to 4.
        const int n = sqlite3_bind_parameter_count(st) - (rowid >= 0 ? 1 : 0);
        if (valoresFiltro + valores.size() < n) return falha(ErroGenerico, QStringLiteral("Parâmetros insuficientes"));
        int k = 1;
        for (int i = 0; i < valoresFiltro && k <= n; ++i) ::liga(st, k++, parametros[i]);
        for (int i = 0; i < valores.size() && k <= n; ++i) ::liga(st, k++, valores[i]);
        if (rowid >= 0) sqlite3_bind_int64(st, n + 1, rowid);
        return true;
    }

    QString ondeBusca(const QString& criterio) const
    {
        QString w = QStringLiteral(" WHERE ");
        // The parentheses keep an OR on either side to itself: without them "a = 1 OR b = 2"
        // joined to a criterion by AND would let rows through on a = 1 alone.
        if (!filtro.isEmpty()) w += u'(' + filtro + QStringLiteral(") AND ");
        return w + u'(' + criterio + u')';
    }

    // Every position of the set that meets the criterion, in order.
    bool constroiBusca(Busca& b)
    {
        if (porTabela) {
            Comando c;
            if (!prepara(QStringLiteral("SELECT rowid FROM ") + nomeTabela() + ondeBusca(b.criterio), c)) return false;
            if (!ligaBusca(c.st, b.valores)) return false;
            int rc;
            while ((rc = sqlite3_step(c.st)) == SQLITE_ROW) {
                // A row that entered the table after the refresh also has no position and is left
                // out.
                const int p = posicaoDe(sqlite3_column_int64(c.st, 0));
                if (p >= 0) b.posicoes.push_back(p);  // rows beyond the set's LIMIT are not in it
            }
            if (rc != SQLITE_DONE) return falhaMotor();
            // The query asks for no order, so matches come as the engine finds them; procura()
            // needs ascending positions for its binary search.
            std::sort(b.posicoes.begin(), b.posicoes.end());
            return true;
        }
        // A read-only set: each row is put to the engine as a one-row table.
        QString sel;
        for (int i = 0; i < colunas.size(); ++i) {
            if (i) sel += QLatin1String(", ");
            // Each value carries its field name, so the criterion can use the names of the query,
            // and NOCASE, so comparisons ignore case as they do on tables.
            sel += QStringLiteral("? COLLATE NOCASE AS ") + aspas(colunas[i].nome);
        }
        if (sel.isEmpty()) return true;
        Comando c;
        if (!prepara(QStringLiteral("SELECT 1 FROM (SELECT ") + sel + QStringLiteral(") WHERE (") + b.criterio + u')', c))
            return false;
        const int ncol = colunas.size();
        // The first ncol parameters are the row's values, so with 3 fields the criterion's begin
        // at 4. They are bound once: a reset keeps bindings, and the loop replaces those of the
        // row.
        if (!liga(c, b.valores, ncol + 1)) return false;
        for (int p = 0; p < total(); ++p) {
            const auto& l = linhas[size_t(p)];
            for (int i = 0; i < ncol; ++i) ::liga(c.st, i + 1, l[i]);
            const int rc = sqlite3_step(c.st);
            sqlite3_reset(c.st);
            if (rc == SQLITE_ROW) b.posicoes.push_back(p);
            else if (rc != SQLITE_DONE) return falhaMotor();
        }
        return true;
    }

    // The kept search for the criterion and values, built when there is none; nullptr on error.
    Busca* buscaDe(const QString& criterio, const QVariantList& valores, bool* nova)
    {
        for (size_t i = 0; i < buscas.size(); ++i) {
            if (buscas[i]->criterio != criterio || buscas[i]->valores != valores) continue;
            // Moves the hit to the end and the ones behind it down, so the front is the one used
            // longest ago, which is dropped when a ninth search comes. The returned pointer is
            // good until the searches are changed again.
            std::rotate(buscas.begin() + qsizetype(i), buscas.begin() + qsizetype(i) + 1, buscas.end());
            *nova = false;
            return buscas.back().get();
        }
        auto b = std::make_unique<Busca>();
        b->criterio = criterio;
        b->valores = valores;
        // A search that failed part-way is not kept, or later finds would miss matches without an
        // error.
        if (!constroiBusca(*b)) return nullptr;
        if (buscas.size() >= BuscasGuardadas) buscas.erase(buscas.begin());
        buscas.push_back(std::move(b));
        *nova = true;
        return buscas.back().get();
    }

    // 1 when the row at that position still meets the kept search, 0 when not, -2 on error.
    int aindaAtende(Busca& b, int p)
    {
        // Prepared at the first check of this search and then reused for the following ones; the
        // caller must already have a handle.
        if (!b.confere) {
            const QByteArray u = (QStringLiteral("SELECT 1 FROM ") + nomeTabela() + ondeBusca(b.criterio)
                                  + QStringLiteral(" AND rowid = ?")).toUtf8();
            if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &b.confere, nullptr) != SQLITE_OK) {
                b.solta();
                return falhaMotor(), -2;
            }
        }
        if (!ligaBusca(b.confere, b.valores, chave(p))) return -2;
        const int rc = sqlite3_step(b.confere);
        sqlite3_reset(b.confere);
        if (rc == SQLITE_ROW) return 1;
        if (rc != SQLITE_DONE) return falhaMotor(), -2;
        return 0;
    }

    // First position >= desde whose row meets the criterion; -1 when none, -2 on error.
    int procura(const QString& criterio, const QVariantList& valores, int desde)
    {
        if (desde >= total()) return -1;
        if (!conecta()) return -2;
        bool nova = false;
        Busca* b = buscaDe(criterio, valores, &nova);
        if (!b) return -2;
        // With matches at 3, 8 and 20, a search from 9 starts at 20 and one from 21 ends with -1.
        for (auto it = std::lower_bound(b->posicoes.begin(), b->posicoes.end(), desde); it != b->posicoes.end(); ++it) {
            // Rows just read need no second look; a kept one may have been changed by another workstation.
            if (nova || !porTabela) return *it;
            const int r = aindaAtende(*b, *it);
            // A 0 goes on to the next match. An error stops the search, since skipping that row
            // could pass over a record that does match.
            if (r != 0) return r > 0 ? *it : -2;
        }
        return -1;
    }

    // A whole number of 64 bits: what does not fit is refused, never clamped or wrapped.
    static bool inteiro64(const QVariant& v, qlonglong* n)
    {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Long: case QMetaType::Short:
        case QMetaType::Char: case QMetaType::SChar:
            *n = v.toLongLong();
            return true;
        case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::ULong: case QMetaType::UShort:
        case QMetaType::UChar: {
            const qulonglong u = v.toULongLong();
            // Above 2^63 - 1 the cast would turn the value negative.
            if (u > qulonglong(std::numeric_limits<qlonglong>::max())) return false;
            *n = qlonglong(u);
            return true;
        }
        case QMetaType::QString: {
            // Plain digits exactly (a double holds only 53 bits of them).
            static const QRegularExpression digitos(QStringLiteral("^[+-]?[0-9]+$"));
            const QString s = v.toString().trimmed();
            // "9007199254740993" is 2^53 + 1 and would lose its last digit in a double. Digits too
            // long for 64 bits are refused here and do not go on to the double.
            if (digitos.match(s).hasMatch()) {
                bool ok = false;
                *n = s.toLongLong(&ok);
                return ok;
            }
            break;
        }
        default:
            break;
        }
        bool ok = false;
        // Rounds to the nearest whole number, with halves to the even one in the default rounding
        // mode: 2.5 gives 2 and 3.5 gives 4.
        const double d = std::nearbyint(br::numeroDe(v, &ok));
        // 2^63 is exact in a double; every double below it in magnitude fits.
        if (!ok || !std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
        *n = qlonglong(d);
        return true;
    }

    // The value in the type of its column, as the row would read back.
    bool converte(const Coluna& col, const QVariant& v, QVariant* saida)
    {
        // Null is accepted for each kind of column; whether the table allows it is decided when
        // Update() runs.
        if (!v.isValid() || v.isNull()) {
            *saida = QVariant();
            return true;
        }
        const bool ehTexto = v.typeId() == QMetaType::QString;
        const QString s = ehTexto ? v.toString().trimmed() : QString();
        // Text is trimmed for the kinds that parse it. The Texto case uses the value as given, so
        // blanks typed into a text field are kept.
        const QVariant valor = ehTexto ? QVariant(s) : v;
        auto numero = [&](double* d) {
            bool ok = false;
            *d = br::numeroDe(valor, &ok);
            // Infinity and NaN count as no number.
            return ok && std::isfinite(*d);
        };
        auto incompativel = [&] {
            return falha(ErroConversao, QStringLiteral("Tipo de dados incompatível no campo ") + col.nome);
        };
        switch (col.tipo) {
        case Tipo::Moeda: {
            // Half away from zero on the decimal digits, as money is rounded everywhere else;
            // typed text is read digit by digit, never through a double.
            const dinheiro::Lido m = dinheiro::de(valor);
            if (m.leitura == dinheiro::Leitura::Vazio) { *saida = QVariant(); return true; }
            if (!m.ok()) return incompativel();
            *saida = QVariant::fromValue(m.valor);
            return true;
        }
        case Tipo::Real: {
            // An emptied box means no value: it is stored as Null and not as 0.
            if (ehTexto && s.isEmpty()) { *saida = QVariant(); return true; }
            double d = 0;
            if (!numero(&d)) return incompativel();
            *saida = d;
            return true;
        }
        case Tipo::Inteiro: {
            if (ehTexto && s.isEmpty()) { *saida = QVariant(); return true; }
            qlonglong n = 0;
            if (!inteiro64(valor, &n)) return incompativel();
            *saida = n;
            return true;
        }
        case Tipo::Bit: {
            if (v.typeId() == QMetaType::Bool) { *saida = v.toBool(); return true; }
            if (ehTexto) {
                if (s.isEmpty()) { *saida = QVariant(); return true; }
                if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                    || s.compare(QLatin1String("sim"), Qt::CaseInsensitive) == 0) { *saida = true; return true; }
                if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
                    || s.compare(QLatin1String("não"), Qt::CaseInsensitive) == 0) { *saida = false; return true; }
            }
            // Anything not settled above has to read as a number, where any value but 0 is true; a
            // word that is none is refused.
            double d = 0;
            if (!numero(&d)) return incompativel();
            *saida = d != 0.0;
            return true;
        }
        case Tipo::Data: {
            QDate d;
            if (v.typeId() == QMetaType::QDate) d = v.toDate();
            else if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
            else if (ehTexto) {
                if (s.isEmpty()) { *saida = QVariant(); return true; }
                // ISO text is tried first and may carry a time after the date, which is cut off;
                // other text goes to the date reader of the forms.
                d = QDate::fromString(s.left(10), Qt::ISODate);
                if (!d.isValid()) d = br::lerData(s);
            }
            if (!d.isValid()) return incompativel();
            *saida = d;
            return true;
        }
        case Tipo::Hora: {
            QTime t;
            if (v.typeId() == QMetaType::QTime) t = v.toTime();
            else if (v.typeId() == QMetaType::QDateTime) t = v.toDateTime().time();
            else if (ehTexto) {
                if (s.isEmpty()) { *saida = QVariant(); return true; }
                // Takes "08:05:00", "8:05:00" and "08:05" in turn; the value kept is text with two
                // digits in each part, so "08:05" becomes "08:05:00" and stored times sort as
                // text.
                t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
                if (!t.isValid()) t = QTime::fromString(s, QStringLiteral("H:mm:ss"));
                if (!t.isValid()) t = QTime::fromString(s, QStringLiteral("HH:mm"));
            }
            if (!t.isValid()) return incompativel();
            *saida = t.toString(QStringLiteral("HH:mm:ss"));
            return true;
        }
        // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 becomes "0,3". A
        // byte array stays one, and an empty text stays empty rather than turning into Null.
        case Tipo::Texto:
            // A number becomes the text the user would read ("2,5"); money keeps its four decimals.
            if (v.metaType() == QMetaType::fromType<Currency>()) *saida = br::numeroSimples(v.value<Currency>());
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                *saida = QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
            else *saida = v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString());
            return true;
        default:
            *saida = v;
            return true;
        }
    }
};

Cursor::Cursor() : d(std::make_unique<Impl>())
{
    Impl* p = d.get();
    // The listener holds a plain pointer to Impl, so the destructor has to remove it before Impl
    // goes. It compares names because it hears of every connection that closes.
    d->ouvinte = banco::interno::registraAoFechar([p](const QString& nome) {
        if (nome == p->conexao) p->soltaComandos();
    });
}

Cursor::~Cursor()
{
    d->avisos->vivo = false;
    banco::interno::removeAoFechar(d->ouvinte);
    // Interrupts the load first: soltaComandos() alone would wait until the last key was read.
    d->terminaCarga(true);
    d->soltaComandos();
}

bool Cursor::Refresh()
{
    const bool ok = le();
    d->avisos->avisa();   // the set as this call leaves it, refused or failed included
    return ok;
}

bool Cursor::le()
{
    d->erro = {};
    // Refused before anything is touched, so the set and the edit in progress survive a refresh
    // called too early.
    if (d->pendente != Impl::Pendente::Nada) return d->falha(ErroEdicaoPendente, QStringLiteral("Edição pendente"));
    d->terminaCarga(true);
    d->soltaComandos();
    d->limpaConjunto();
    d->colunas.clear();
    d->porNome.clear();
    d->noMatch = false;
    d->banco = DatabaseName;
    d->conexao.clear();
    d->porTabela = false;
    d->tabela.clear();
    d->filtro.clear();
    d->valoresFiltro = 0;
    d->parametros = Parametros;
    d->esquemaFonte.clear();
    // The old set is already gone here: a refresh that fails leaves an empty cursor, not the
    // former rows.
    if (!d->conecta()) return false;

    const QString fonte = RecordSource.trimmed();
    if (fonte.isEmpty()) return d->falha(ErroSintaxe, QStringLiteral("Fonte de registros vazia"));
    static const QRegularExpression ehSelect(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    QString tabela, cauda, filtro;
    QStringList cols;
    bool porTabela = false;
    if (!ehSelect.match(fonte).hasMatch()) {
        // Anything that is not a SELECT is taken as a table name, and the set is that table whole,
        // in rowid order.
        tabela = fonte;
        cauda = QStringLiteral(" ORDER BY rowid");
        porTabela = true;
    } else {
        porTabela = selectSimples(fonte, &tabela, &cols, &cauda, &filtro);
    }

    if (porTabela) {
        separaEsquema(tabela, &d->esquemaFonte, &tabela);
        d->tabela = tabela;
        QString lista;
        if (cols.isEmpty()) lista = QStringLiteral("*");
        for (const QString& c : cols) lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + aspas(c);
        // Prepared but not stepped: it supplies the names and declared types of the columns even
        // for an empty table, and reports a missing table or column before any key is read.
        Comando forma;
        if (!d->prepara(QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + d->nomeTabela()
                            + QStringLiteral(" WHERE rowid = ?"), forma)) return false;
        d->colunasDe(forma.st);
        if (!filtro.isEmpty()) {
            Comando f;
            if (!d->prepara(QStringLiteral("SELECT rowid FROM ") + d->nomeTabela() + QStringLiteral(" WHERE (") + filtro
                                + u')', f)) return false;
            // Counted by preparing the filter by itself. In "WHERE a = ? ORDER BY b LIMIT ?" the
            // set takes 2 values and the filter 1, and a find must bind that one alone.
            d->valoresFiltro = sqlite3_bind_parameter_count(f.st);
        }
        Comando c;
        if (!d->prepara(QStringLiteral("SELECT rowid FROM ") + d->nomeTabela() + cauda, c)) return false;
        if (!d->liga(c, Parametros)) return false;
        // A set that turns out large goes on in the background; a small one costs no second look.
        const size_t limiar = d->podeEmSegundoPlano(cauda) ? size_t(limiarAtual) : std::numeric_limits<size_t>::max();
        int rc;
        while ((rc = sqlite3_step(c.st)) == SQLITE_ROW) {
            d->chaves.push_back(sqlite3_column_int64(c.st, 0));
            // The test is for equality, so the handover is tried once, at the 50000th key by
            // default. If it is refused the loop just goes on; if it works the vector already has
            // its full size and the rest of this read is dropped.
            if (d->chaves.size() == limiar && d->carregaEmSegundoPlano(cauda, filtro, Parametros)) {
                rc = SQLITE_DONE;
                break;
            }
        }
        if (rc != SQLITE_DONE) {
            // No partial set is left behind: a truncated one could not be told from a complete
            // one.
            d->limpaConjunto();
            return d->falhaMotor();
        }
        d->porTabela = true;
        d->tabela = tabela;
        d->filtro = filtro;
        // Set order is fixed; the list of names only matters for the row read.
        d->listaSql.clear();
        // The names are written out even for "SELECT *", which leaves the identity column out of
        // each row read.
        for (const Coluna& col : d->colunas)
            d->listaSql += (d->listaSql.isEmpty() ? QString() : QStringLiteral(", ")) + aspas(col.nome);
        if (d->listaSql.isEmpty()) d->listaSql = QStringLiteral("*");
        return true;
    }

    Comando c;
    if (!d->prepara(fonte, c)) return false;
    if (!d->liga(c, Parametros)) return false;
    d->colunasDe(c.st);
    const int n = d->colunas.size();
    int rc;
    while ((rc = sqlite3_step(c.st)) == SQLITE_ROW) {
        QVector<QVariant> l(n);
        // noComando is needed here: the statement is the caller's text and may return columns that
        // are not fields.
        for (int i = 0; i < n; ++i) l[i] = valorColuna(c.st, d->colunas[i].noComando, d->colunas[i].tipo);
        d->linhas.push_back(std::move(l));
    }
    if (rc != SQLITE_DONE) {
        d->limpaConjunto();
        return d->falhaMotor();
    }
    return true;
}

// An empty set is at both ends at once. After a refresh the position is 0, so a set with rows
// starts on its first record.
bool Cursor::EOF_() const { return d->total() == 0 || d->pos >= d->total(); }
bool Cursor::BOF() const { return d->total() == 0 || d->pos < 0; }
int Cursor::RecordCount() const { return d->total(); }

// Holds a return, so it fits only in members that return bool. It also clears the last error,
// which makes erro() speak of the latest call.
#define PENDENTE_RECUSA()                                                                  \
    do {                                                                                   \
        d->erro = {};                                                                      \
        if (d->pendente != Impl::Pendente::Nada)                                           \
            return d->falha(ErroEdicaoPendente, QStringLiteral("Edição pendente"));        \
    } while (0)

bool Cursor::MoveFirst()
{
    PENDENTE_RECUSA();
    if (d->total() == 0) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    d->pos = 0;
    d->apagado = false;
    return true;
}

bool Cursor::MoveLast()
{
    PENDENTE_RECUSA();
    if (d->total() == 0) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    d->pos = d->total() - 1;
    d->apagado = false;
    return true;
}

bool Cursor::MoveNext()
{
    PENDENTE_RECUSA();
    if (d->apagado) {  // the record after the deleted one is already at this position
        d->apagado = false;
        return true;
    }
    if (EOF_()) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    // May step onto the end position and still succeed; the call after that one fails.
    ++d->pos;
    return true;
}

bool Cursor::MovePrevious()
{
    PENDENTE_RECUSA();
    if (d->apagado) {
        d->apagado = false;
        // The deleted record's place is taken by its successor, so the previous record is one
        // below: after deleting at 4 it is 3, and after deleting at 0 the cursor stands before the
        // first.
        d->pos = std::max(-1, d->pos - 1);
        return true;
    }
    if (BOF()) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    --d->pos;
    return true;
}

bool Cursor::Move(int n)
{
    PENDENTE_RECUSA();
    if (n == 0) {
        if (!d->temAtual()) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
        d->posLida = -1;  // read again
        return true;
    }
    if ((n > 0 && EOF_() && !d->apagado) || (n < 0 && BOF() && !d->apagado))
        return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    // After a deletion the next record already sits at this position, so a forward move counts one
    // less: deleted at 4, Move(1) gives 4 and Move(-1) gives 3. The sum is made in 64 bits so that
    // a huge n cannot overflow before the clamp.
    qint64 alvo = qint64(d->pos) + n - ((d->apagado && n > 0) ? 1 : 0);
    d->apagado = false;
    alvo = std::clamp<qint64>(alvo, -1, d->total());
    d->pos = int(alvo);
    return true;
}

int Cursor::posicao() const { return d->temAtual() ? d->pos : -1; }

bool Cursor::irPara(int p)
{
    PENDENTE_RECUSA();
    // A position outside the set is refused and the current one kept, unlike Move(), which stops
    // at the ends.
    if (p < 0 || p >= d->total()) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    d->pos = p;
    d->apagado = false;
    return true;
}

QVariant Cursor::campo(const QString& nome) const
{
    d->erro = {};
    const auto it = d->porNome.constFind(nome.toLower());
    if (it == d->porNome.constEnd()) {
        d->falha(ErroCampoInexistente, QStringLiteral("Campo inexistente: ") + nome);
        return QVariant();
    }
    // During an edit the pending values are seen, including those just defined; in a new record
    // the fields not yet given are Null.
    if (d->pendente != Impl::Pendente::Nada) return d->buffer[*it];
    if (!d->temAtual()) {
        d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
        return QVariant();
    }
    const QVariant v = d->atual()[*it];
    // An error of the engine is kept as it is: the row could not be read, which does not prove it
    // deleted.
    if (d->porTabela && !d->linhaExiste && !d->erro)
        d->falha(ErroRegistroExcluido, QStringLiteral("O registro foi excluído"));
    return v;
}

bool Cursor::define(const QString& nome, const QVariant& valor)
{
    d->erro = {};
    if (d->pendente == Impl::Pendente::Nada)
        return d->falha(ErroSemEdicaoPendente, QStringLiteral("Atualização sem AddNew ou Edit"));
    const auto it = d->porNome.constFind(nome.toLower());
    if (it == d->porNome.constEnd()) return d->falha(ErroCampoInexistente, QStringLiteral("Campo inexistente: ") + nome);
    QVariant v;
    if (!d->converte(d->colunas[*it], valor, &v)) {
        // Kept, so the record is not stored without the value the user gave.
        d->falhas[*it] = d->erro;
        return false;
    }
    d->buffer[*it] = v;
    d->alterado[*it] = true;
    // A later good value for the same field clears its earlier failure, so correcting the field is
    // enough for Update() to go on.
    d->falhas[*it] = {};
    return true;
}

Currency Cursor::moeda(const QString& nome) const
{
    const QVariant v = campo(nome);
    if (d->erro) return Currency();
    // No value (Null, or blanks another program stored) reads 0; what is no money says so.
    const dinheiro::Lido m = dinheiro::de(v);
    if (m.leitura != dinheiro::Leitura::Valor && m.leitura != dinheiro::Leitura::Vazio)
        d->falha(ErroConversao, QStringLiteral("Tipo de dados incompatível no campo ") + nome);
    return m.valor;
}

double Cursor::numero(const QString& nome) const
{
    const QVariant v = campo(nome);
    // Null gives 0 with no error, while an unreadable value also sets the error; a caller that
    // must tell the two apart looks at erro().
    if (d->erro || v.isNull()) return 0.0;
    bool ok = false;
    const double n = br::numeroDe(v, &ok);
    if (!ok) d->falha(ErroConversao, QStringLiteral("Tipo de dados incompatível no campo ") + nome);
    return n;
}

QStringList Cursor::campos() const
{
    QStringList r;
    for (const auto& c : d->colunas) r << c.nome;
    return r;
}

bool Cursor::temCampo(const QString& nome) const { return d->porNome.contains(nome.toLower()); }

bool Cursor::FindFirst(const QString& criterio, const QVariantList& valores)
{
    PENDENTE_RECUSA();
    return d->achaDesde(criterio, valores, 0);
}

bool Cursor::FindNext(const QString& criterio, const QVariantList& valores)
{
    PENDENTE_RECUSA();
    // After a deletion the record now at this position has not been looked at yet, so the search
    // includes it. Before the first record, at -1, the search starts at 0.
    return d->achaDesde(criterio, valores, d->apagado ? d->pos : std::max(0, d->pos + 1));
}

bool Cursor::NoMatch() const { return d->noMatch; }

bool Cursor::AddNew()
{
    PENDENTE_RECUSA();
    if (!d->porTabela) return d->falha(ErroSomenteLeitura, QStringLiteral("Consulta somente para leitura"));
    d->esqueceBuscas();
    // Every field starts as Null but unmarked, so Update() leaves the untouched ones out of the
    // INSERT and the table's defaults apply. The current position does not change until then.
    d->buffer = QVector<QVariant>(d->colunas.size());
    d->alterado = QVector<bool>(d->colunas.size(), false);
    d->falhas = QVector<Erro>(d->colunas.size());
    d->pendente = Impl::Pendente::Novo;
    return true;
}

bool Cursor::Edit()
{
    PENDENTE_RECUSA();
    if (!d->porTabela) return d->falha(ErroSomenteLeitura, QStringLiteral("Consulta somente para leitura"));
    if (!d->temAtual()) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    d->posLida = -1;  // edit what is stored now, not what was read earlier
    // A copy, so that the buffer is filled from this one read after both checks have passed.
    const QVector<QVariant> l = d->atual();
    if (d->erro) return false;
    if (!d->linhaExiste) return d->falha(ErroRegistroExcluido, QStringLiteral("O registro foi excluído"));
    d->buffer = l;
    d->alterado = QVector<bool>(d->colunas.size(), false);
    d->falhas = QVector<Erro>(d->colunas.size());
    d->rowidEdicao = d->chave(d->pos);
    d->pendente = Impl::Pendente::Edicao;
    return true;
}

bool Cursor::Update()
{
    d->erro = {};
    if (d->pendente == Impl::Pendente::Nada)
        return d->falha(ErroSemEdicaoPendente, QStringLiteral("Atualização sem AddNew ou Edit"));
    // One refused field stops the whole record, and the edit stays pending so that the value can
    // be corrected or the edit cancelled.
    for (const Erro& e : std::as_const(d->falhas))
        if (e) {
            d->erro = e;
            return false;
        }
    if (!d->conecta()) return false;
    QStringList nomes;
    QVariantList valores;
    // Writing just the marked fields leaves alone what another workstation changed meanwhile in
    // the others.
    for (int i = 0; i < d->colunas.size(); ++i)
        if (d->alterado[i]) {
            nomes << aspas(d->colunas[i].nome);
            valores << d->buffer[i];
        }
    Comando c;
    if (d->pendente == Impl::Pendente::Novo) {
        QString sql = QStringLiteral("INSERT INTO ") + d->nomeTabela();
        if (nomes.isEmpty()) sql += QStringLiteral(" DEFAULT VALUES");
        else sql += QStringLiteral(" (") + nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                    + QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
        if (!d->prepara(sql, c) || !d->liga(c, valores)) return false;
        if (sqlite3_step(c.st) != SQLITE_DONE) return d->falhaMotor();
        // The new record goes to the end of the set and becomes current, whatever the set's order
        // or filter; its proper place comes with the next refresh.
        d->acrescentaChave(sqlite3_last_insert_rowid(d->h));
        d->pos = d->total() - 1;
    } else {
        // An edit that defined nothing runs no statement and succeeds.
        if (!nomes.isEmpty()) {
            QString sql = QStringLiteral("UPDATE ") + d->nomeTabela() + QStringLiteral(" SET ");
            for (int i = 0; i < nomes.size(); ++i) sql += (i ? QStringLiteral(", ") : QString()) + nomes[i] + QStringLiteral(" = ?");
            sql += QStringLiteral(" WHERE rowid = ?");
            // Added last, to match the '?' after the SET list: with 2 fields the rowid is
            // parameter 3.
            valores << d->rowidEdicao;
            if (!d->prepara(sql, c) || !d->liga(c, valores)) return false;
            if (sqlite3_step(c.st) != SQLITE_DONE) return d->falhaMotor();
            // No row touched means the record was deleted after Edit() read it. The edit stays
            // pending in that case.
            if (sqlite3_changes(d->h) == 0) return d->falha(ErroRegistroExcluido, QStringLiteral("O registro foi excluído"));
        }
    }
    d->apagado = false;
    d->posLida = -1;
    d->terminaEdicao();
    d->esqueceBuscas();
    return true;
}

bool Cursor::CancelUpdate()
{
    d->erro = {};
    if (d->pendente == Impl::Pendente::Nada)
        return d->falha(ErroSemEdicaoPendente, QStringLiteral("Atualização sem AddNew ou Edit"));
    d->terminaEdicao();
    return true;
}

bool Cursor::Delete()
{
    PENDENTE_RECUSA();
    if (!d->porTabela) return d->falha(ErroSomenteLeitura, QStringLiteral("Consulta somente para leitura"));
    if (!d->temAtual()) return d->falha(ErroSemRegistroAtual, QStringLiteral("Nenhum registro atual"));
    if (!d->conecta()) return false;
    Comando c;
    if (!d->prepara(QStringLiteral("DELETE FROM ") + d->nomeTabela() + QStringLiteral(" WHERE rowid = ?"), c)) return false;
    sqlite3_bind_int64(c.st, 1, d->chave(d->pos));
    if (sqlite3_step(c.st) != SQLITE_DONE) return d->falhaMotor();
    if (sqlite3_changes(d->h) == 0) return d->falha(ErroRegistroExcluido, QStringLiteral("O registro foi excluído"));
    // The position is not moved: it now belongs to the following record, or to the end of the set
    // when the last one was deleted. The 'apagado' mark set below keeps it from being taken for
    // the current record.
    d->removeChave(d->pos);
    d->esqueceBuscas();
    d->apagado = true;
    d->posLida = -1;
    return true;
}

bool Cursor::editando() const { return d->pendente != Impl::Pendente::Nada; }
Erro Cursor::erro() const { return d->erro; }
QString Cursor::tabela() const
{
    if (!d->porTabela) return QString();
    return d->esquemaFonte.isEmpty() ? d->tabela : d->esquemaFonte + u'.' + d->tabela;
}

qint64 Cursor::rowid() const
{
    if (!d->porTabela || !d->temAtual()) return -1;
    return d->chave(d->pos);
}

QVector<QVariantList> Cursor::linhasEm(int desde, int quantas) const
{
    QVector<QVariantList> r;
    // The end is worked out before the start is clamped, so the part of the range before the set
    // is cut off and not shifted: from -2 with 5 rows, it returns positions 0 to 2.
    const int ate = std::min(d->total(), desde + std::max(0, quantas));
    desde = std::max(0, desde);
    if (desde >= ate) return r;
    r.reserve(ate - desde);
    if (!d->porTabela) {
        for (int p = desde; p < ate; ++p) r << QVariantList(d->linhas[size_t(p)].begin(), d->linhas[size_t(p)].end());
        return r;
    }
    if (!d->conecta()) return r;
    // A statement of its own: the current row's read stays as it is.
    Comando c;
    if (!d->prepara(QStringLiteral("SELECT ") + d->listaSql + QStringLiteral(" FROM ") + d->nomeTabela()
                        + QStringLiteral(" WHERE rowid = ?"), c)) return r;
    const int n = d->colunas.size();
    for (int p = desde; p < ate; ++p) {
        // A row that cannot be read still gives a list, full of Nulls, so entry k of the result
        // remains position desde + k.
        QVariantList l;
        l.reserve(n);
        sqlite3_bind_int64(c.st, 1, d->chave(p));
        if (sqlite3_step(c.st) == SQLITE_ROW)
            for (int i = 0; i < n; ++i) l << valorColuna(c.st, i, d->colunas[i].tipo);
        else
            for (int i = 0; i < n; ++i) l << QVariant();
        sqlite3_reset(c.st);
        r << std::move(l);
    }
    return r;
}

QVariant Cursor::valorEm(int posicao, const QString& nome) const
{
    const auto it = d->porNome.constFind(nome.toLower());
    if (it == d->porNome.constEnd()) return QVariant();
    // On a table set each call prepares and runs a query for one row; for a block of rows
    // linhasEm() does it with one statement. It shows the stored value, not that of a pending
    // edit.
    const auto l = linhasEm(posicao, 1);
    return l.isEmpty() ? QVariant() : l.first().value(*it);
}

// Shared by all cursors and read at their next refresh; it is at least 1, because the key count is
// compared with it after a key has been added.
void Cursor::defineLimiarCarga(int linhas) { limiarAtual = std::max(1, linhas); }
int Cursor::limiarCarga() { return limiarAtual; }

void Cursor::reinicia()
{
    // A pending edit is dropped without being stored, where Refresh() would refuse to go on.
    d->terminaEdicao();
    d->rowidEdicao = -1;
    d->terminaCarga(true);
    d->soltaComandos();
    d->limpaConjunto();
    d->colunas.clear();
    d->porNome.clear();
    d->listaSql.clear();
    d->noMatch = false;
    d->erro = {};
    d->banco.clear();
    d->conexao.clear();
    d->porTabela = false;
    d->tabela.clear();
    d->filtro.clear();
    d->valoresFiltro = 0;
    d->parametros.clear();
    d->esquemaFonte.clear();
    DatabaseName.clear();
    RecordSource.clear();
    Parametros.clear();
    Caption.clear();
    // Subscriptions outlive the reset, so listeners learn that the set is now empty.
    d->avisos->avisa();
}

// The subscription lasts as long as the returned object: a caller that ignores the result is
// unsubscribed at once.
Cursor::Inscricao Cursor::aoMudarConjunto(std::function<void()> aviso)
{
    Inscricao i;
    i.avisos_ = d->avisos;
    i.id_ = ++d->avisos->proximo;
    d->avisos->lista.emplace_back(i.id_, std::move(aviso));
    return i;
}

// The source is left with id 0, so its destructor does not remove the subscription that was handed
// over.
Cursor::Inscricao::Inscricao(Inscricao&& o) noexcept : avisos_(std::move(o.avisos_)), id_(std::exchange(o.id_, 0)) {}

Cursor::Inscricao& Cursor::Inscricao::operator=(Inscricao&& o) noexcept
{
    if (this != &o) {
        // Takes the subscription held until now and ends it when it goes out of scope; without
        // this the old listener would stay in the list.
        Inscricao velha(std::move(*this));
        avisos_ = std::move(o.avisos_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

Cursor::Inscricao::~Inscricao()
{
    // Empty when the cursor's list is already gone, and then there is nothing to remove.
    const std::shared_ptr<Avisos> a = avisos_.lock();
    if (!a || id_ == 0) return;
    auto& l = a->lista;
    l.erase(std::remove_if(l.begin(), l.end(), [this](const auto& x) { return x.first == id_; }), l.end());
}

Cursor::AvisoAdiado::AvisoAdiado(Cursor& c) : avisos_(c.d->avisos) { ++avisos_->adiados; }

Cursor::AvisoAdiado::~AvisoAdiado()
{
    // Only the last of several scopes gives the notice, and only if one was held back: three
    // refreshes inside a scope reach the listeners once.
    if (--avisos_->adiados > 0 || !avisos_->pendente) return;
    avisos_->pendente = false;
    avisos_->avisa();
}
