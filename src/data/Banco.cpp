#include "Banco.h"
#include "BancoInterno.h"
#include "platform/Caminhos.h"
#include "ErroTexto.h"
#include "Globais.h"
#include "Esquema.h"
#include "platform/Currency.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QUrl>

#include <map>
#include <string>
#include <vector>
#include <sqlite3.h>

namespace {

const QString Prefixo = QStringLiteral("talvo:");
// How long a writer waits for another workstation's lock, in ms.
int EsperaBloqueio = 5000;

// NOCASE for every letter, not only ASCII: "joão" equals "JOÃO". Plain ASCII texts
// order exactly as the engine's own NOCASE, so files written by other tools stay sound.
int comparaSemCaixa(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    bool ascii = true;
    for (int i = 0; i < n1 && ascii; ++i) ascii = a[i] < 0x80;
    for (int i = 0; i < n2 && ascii; ++i) ascii = b[i] < 0x80;
    if (ascii) {
        const int n = n1 < n2 ? n1 : n2;
        for (int i = 0; i < n; ++i) {
            int x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return x - y;
        }
        return n1 - n2;
    }
    const QString s1 = QString::fromUtf8(reinterpret_cast<const char*>(a), n1).toCaseFolded();
    const QString s2 = QString::fromUtf8(reinterpret_cast<const char*>(b), n2).toCaseFolded();
    return QString::compare(s1, s2, Qt::CaseSensitive);
}

// Letter by letter, so the length never changes (as the upper-casing of typed text does).
template <class F> QByteArray porLetra(const char* p, int n, F muda)
{
    QString s = QString::fromUtf8(p, n);
    for (QChar& c : s) c = muda(c);
    return s.toUtf8();
}

template <class F> void porLetra(sqlite3_context* ctx, sqlite3_value* v, F muda)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray r = porLetra(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), muda);
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

QChar maiuscula(QChar c) { return c.toUpper(); }

void maiusculas(sqlite3_context* ctx, int, sqlite3_value** argv) { porLetra(ctx, argv[0], maiuscula); }

void minusculas(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    porLetra(ctx, argv[0], [](QChar c) { return c.toLower(); });
}

// One piece of a LIKE pattern: a literal letter, '_' or '%'.
struct Peca {
    enum Tipo { Letra, Uma, Varias } tipo;
    char16_t c;
};

// Greedy match with a step back to the last '%': linear for the patterns the windows build.
bool casa(const std::vector<Peca>& padrao, const std::u16string& texto)
{
    size_t p = 0, t = 0, estrela = std::u16string::npos, desde = 0;
    while (t < texto.size()) {
        if (p < padrao.size() && padrao[p].tipo != Peca::Varias
            && (padrao[p].tipo == Peca::Uma || padrao[p].c == texto[t])) {
            ++p;
            ++t;
        } else if (p < padrao.size() && padrao[p].tipo == Peca::Varias) {
            estrela = p++;
            desde = t;
        } else if (estrela != std::u16string::npos) {
            p = estrela + 1;
            t = ++desde;
        } else {
            return false;
        }
    }
    while (p < padrao.size() && padrao[p].tipo == Peca::Varias) ++p;
    return p == padrao.size();
}

std::u16string dobrado(sqlite3_value* v)
{
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    std::u16string r;
    r.reserve(size_t(s.size()));
    for (const QChar c : s) r.push_back(c.toCaseFolded().unicode());
    return r;
}

// "texto LIKE padrao [ESCAPE e]" ignoring case for every letter, accented ones too.
void semelhante(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    char16_t escape = 0;
    bool comEscape = false;
    if (argc == 3) {
        const std::u16string e = dobrado(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
        comEscape = true;
    }
    const std::u16string p = dobrado(argv[0]);
    std::vector<Peca> padrao;
    padrao.reserve(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        if (comEscape && p[i] == escape) {
            if (++i == p.size()) {  // an escape with nothing after it matches nothing
                sqlite3_result_int(ctx, 0);
                return;
            }
            padrao.push_back({Peca::Letra, p[i]});
        } else if (p[i] == u'%') {
            if (padrao.empty() || padrao.back().tipo != Peca::Varias) padrao.push_back({Peca::Varias, 0});
        } else if (p[i] == u'_') {
            padrao.push_back({Peca::Uma, 0});
        } else {
            padrao.push_back({Peca::Letra, p[i]});
        }
    }
    sqlite3_result_int(ctx, casa(padrao, dobrado(argv[1])) ? 1 : 0);
}

std::map<int, banco::interno::AoFechar>& ouvintes()
{
    // Never destroyed: cursors held in other statics unregister during exit.
    static auto* m = new std::map<int, banco::interno::AoFechar>;
    return *m;
}

void avisaFechamento(const QString& nome)
{
    // Copy: a listener may unregister itself.
    const auto copia = ouvintes();
    for (const auto& [id, f] : copia) f(nome);
}

Erro erroDe(int numero, const QString& descricao) { return Erro{numero, descricao}; }

} // namespace

namespace banco {

namespace interno {
QByteArray semCaixa(const char* texto, int bytes) { return porLetra(texto, bytes, maiuscula); }

QString nomeConexao(const QString& caminhoLinux)
{
    const QFileInfo fi(caminhoLinux);
    const QString c = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    return Prefixo + c;
}

sqlite3* handle(const QString& nome)
{
    if (!QSqlDatabase::contains(nome)) return nullptr;
    QSqlDatabase db = QSqlDatabase::database(nome, false);
    if (!db.isOpen()) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

int registraAoFechar(AoFechar f)
{
    static int proximo = 0;
    ouvintes()[++proximo] = std::move(f);
    return proximo;
}

void removeAoFechar(int id) { ouvintes().erase(id); }
} // namespace interno

Erro traduzSqlite(int codigo, const QString& mensagem)
{
    const int primario = codigo & 0xFF;
    int numero = ErroGenerico;
    if (codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY
        || mensagem.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive))
        numero = ErroChaveDuplicada;
    else if (mensagem.contains(QLatin1String("no such table"), Qt::CaseInsensitive))
        numero = ErroTabelaInexistente;
    else if (mensagem.contains(QLatin1String("no such column"), Qt::CaseInsensitive))
        numero = ErroCampoInexistente;
    else if (mensagem.contains(QLatin1String("syntax error"), Qt::CaseInsensitive)
             || mensagem.contains(QLatin1String("unrecognized token"), Qt::CaseInsensitive)
             || mensagem.contains(QLatin1String("incomplete input"), Qt::CaseInsensitive))
        numero = ErroSintaxe;
    else if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED)
        numero = ErroBloqueado;
    else if (primario == SQLITE_CANTOPEN)
        numero = ErroArquivoInexistente;
    else if (primario == SQLITE_READONLY)
        numero = ErroSomenteLeitura;
    else if (primario == SQLITE_MISMATCH)
        numero = ErroConversao;
    const int paraTexto = numero == ErroChaveDuplicada && primario != SQLITE_CONSTRAINT ? SQLITE_CONSTRAINT_UNIQUE : codigo;
    const QString texto = erros::textoSqlite(paraTexto, mensagem);
    // The user reads the system's Portuguese; the engine's own words stay in the log.
    if (texto != mensagem && !mensagem.isEmpty()) erros::registra(QStringLiteral("banco"), QStringLiteral("(%1) %2").arg(codigo).arg(mensagem));
    return erroDe(numero, texto);
}

Erro traduz(const QSqlError& e)
{
    if (e.type() == QSqlError::NoError) return {};
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok);
    const QString texto = e.driverText().isEmpty() ? e.text() : e.databaseText() + u' ' + e.driverText();
    return traduzSqlite(ok ? codigo : SQLITE_ERROR, e.databaseText().isEmpty() ? texto : e.databaseText());
}

QVariant paraBanco(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: break;
    }
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toDouble();
    return v;
}

// Every connection of ours compares text by the same rules: the files' indexes are ordered by them.
void interno::regrasDeTexto(sqlite3* h)
{
    if (!h) return;
    sqlite3_extended_result_codes(h, 1);
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, comparaSemCaixa, nullptr);
    const int f = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "sem_caixa", 1, f, nullptr, maiusculas, nullptr, nullptr, nullptr);
    // The engine's own upper, lower and LIKE know ASCII letters only.
    sqlite3_create_function_v2(h, "upper", 1, f, nullptr, maiusculas, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "lower", 1, f, nullptr, minusculas, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "like", 2, f, nullptr, semelhante, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "like", 3, f, nullptr, semelhante, nullptr, nullptr, nullptr);
}

QString interno::uri(const QString& arquivoLinux, const char* modo)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(arquivoLinux).canonicalFilePath(), "/"))
           + QStringLiteral("?mode=") + QLatin1String(modo);
}

interno::Direta::~Direta() { sqlite3_close_v2(h); }

int interno::abreDireta(const QString& arquivoLinux, bool escrita, int esperaMs, Direta* d)
{
    const int flags = (escrita ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
    const int rc = sqlite3_open_v2(uri(arquivoLinux, escrita ? "rw" : "ro").toUtf8().constData(), &d->h, flags, nullptr);
    if (rc == SQLITE_OK) {
        regrasDeTexto(d->h);
        sqlite3_busy_timeout(d->h, esperaMs);
    }
    return rc;
}

namespace {

// The local file keeps its rollback journal between commits, its header zeroed: a commit
// (each item typed at the counter is one) then neither creates nor deletes a file, and costs
// about a third. Durability is the same as DELETE.
constexpr const char* DiarioLocal = "PERSIST";

// The main connection the local file is attached to (empty: none; the local file is then
// reached on its own connection, if at all).
QString& anexadoEm()
{
    static QString n;
    return n;
}

QString arquivoLocal() { return caminhos::local(QString::fromLatin1(CaminhoLocal)); }

bool mesmoMapeado(const QString& a, const QString& b) { return interno::nomeConexao(a) == interno::nomeConexao(b); }

bool ehLocal(const QString& caminhoLinux) { return mesmoMapeado(caminhoLinux, arquivoLocal()); }

bool ehPrincipal(const QString& caminhoLinux)
{
    return !g::CaminhoBanco.trimmed().isEmpty() && !ehLocal(caminhoLinux)
           && mesmoMapeado(caminhoLinux, caminhos::local(g::CaminhoBanco));
}

// A path as conecta resolved it, while its connection stays as it was.
struct Resolvida {
    QString arquivo;          // the Linux file it maps to
    interno::Conexao c;
    bool principal = false;   // the main database: valid while the local file stays attached to it
};
QHash<QString, Resolvida>& resolvidas()
{
    static QHash<QString, Resolvida> r;
    return r;
}

bool aberta(const QString& nome)
{
    return !nome.isEmpty() && QSqlDatabase::contains(nome) && QSqlDatabase::database(nome, false).isOpen();
}

void fechaConexao(const QString& nome)
{
    if (!QSqlDatabase::contains(nome)) return;
    avisaFechamento(nome);
    if (anexadoEm() == nome) anexadoEm().clear();
    {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

QString uriDe(const QString& caminhoLinux, const char* modo) { return interno::uri(caminhoLinux, modo); }

// The local file joins the main connection: a statement may read both (a transaction writes one).
void anexaLocal(QSqlDatabase& principal)
{
    if (aberta(anexadoEm())) return;
    anexadoEm().clear();
    const QString local = arquivoLocal();
    if (!QFileInfo(local).isFile()) return;
    sqlite3* h = interno::handle(principal.connectionName());
    if (!h || !sqlite3_get_autocommit(h)) return;  // ATTACH cannot run inside a transaction
    const QString nomeLocal = interno::nomeConexao(local);
    if (aberta(nomeLocal)) {
        // Work in progress on the local file alone is never cut short: it stays on its own.
        sqlite3* hl = interno::handle(nomeLocal);
        if (hl && !sqlite3_get_autocommit(hl)) return;
    }
    // Its cursors let go of their statements and come back through the main connection.
    fechaConexao(nomeLocal);
    QSqlQuery q(principal);
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS local"))) return;
    q.addBindValue(uriDe(local, "rw"));
    if (!q.exec()) return;
    q.exec(QStringLiteral("PRAGMA local.journal_mode = ") + QLatin1String(DiarioLocal));
    anexadoEm() = principal.connectionName();
    q.finish();
    // An older file still opens when this fails (a lock): it is tried again at the next attach.
    (void)banco::garanteIdentidade(h, QStringLiteral("local"));
}

// "CREATE TABLE x" sent to the local file through the main connection goes to schema local.
QString paraEsquemaLocal(const QString& sql)
{
    static const QRegularExpression criacao(
        QStringLiteral("^(\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?)"
                       "(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*)(\\s*\\.)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = criacao.match(sql);
    if (!m.hasMatch() || !m.captured(3).isEmpty()) return sql;
    QString r = sql;
    r.insert(m.capturedStart(2), QStringLiteral("local."));
    return r;
}

} // namespace

namespace interno {
bool conecta(const QString& caminho, Conexao* c, Erro* erro)
{
    auto falha = [&](int n, const QString& d) {
        if (erro) *erro = erroDe(n, d);
        return false;
    };
    if (erro) *erro = {};
    if (caminho.trimmed().isEmpty())
        return falha(ErroArquivoInexistente, QStringLiteral("Caminho do banco de dados vazio"));
    // A path already connected is not walked again (the mapping and the canonical names cost a
    // dozen system calls, on every statement): the file is still looked at, and the connection
    // must still be open as it was, the local file attached where it was.
    const QString chave = caminhos::raiz() + u'|' + g::CaminhoBanco + u'|' + caminho;
    const auto r = resolvidas().constFind(chave);
    if (r != resolvidas().cend()) {
        const Resolvida& k = r.value();
        const bool emVigor = k.c.esquema == QLatin1String("local")
                                 ? anexadoEm() == k.c.nome && aberta(k.c.nome)
                                 : aberta(k.c.nome) && (!k.principal || anexadoEm() == k.c.nome);
        if (emVigor && QFileInfo(k.arquivo).isFile()) {
            *c = k.c;
            return true;
        }
        resolvidas().remove(chave);
    }
    const QString local = caminhos::local(caminho);
    const QFileInfo fi(local);
    // Checked before the engine sees the path: it must never create a new empty file.
    if (!fi.exists() || !fi.isFile())
        return falha(ErroArquivoInexistente, QStringLiteral("Arquivo não encontrado: ") + caminho);
    auto guarda = [&](bool principal) { resolvidas().insert(chave, Resolvida{local, *c, principal}); };

    const bool doLocal = ehLocal(local);
    if (doLocal && !aberta(anexadoEm()) && !g::CaminhoBanco.trimmed().isEmpty()) {
        // The main database is open but the local file is not on it yet (it was closed to be replaced).
        const QString principal = nomeConexao(caminhos::local(g::CaminhoBanco));
        if (principal != nomeConexao(local) && aberta(principal)) {
            QSqlDatabase db = QSqlDatabase::database(principal, false);
            anexaLocal(db);
        }
    }
    if (doLocal && aberta(anexadoEm())) {
        c->nome = anexadoEm();
        c->esquema = QStringLiteral("local");
        guarda(false);
        return true;
    }
    const QString nome = nomeConexao(local);
    c->nome = nome;
    c->esquema = QStringLiteral("main");
    c->localSozinho = doLocal;
    if (QSqlDatabase::contains(nome)) {
        QSqlDatabase existente = QSqlDatabase::database(nome, false);
        if (existente.isOpen()) {
            const bool principal = !doLocal && ehPrincipal(local);
            if (principal) anexaLocal(existente);
            if (!doLocal && (!principal || anexadoEm() == nome)) guarda(principal);
            return true;
        }
        existente = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
    if (!QCoreApplication::instance())
        return falha(ErroGenerico, QStringLiteral("O banco de dados precisa do aplicativo iniciado"));

    QSqlDatabase nova = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    // mode=rw: the engine opens an existing file only, even if it vanished since the check.
    nova.setDatabaseName(uriDe(local, "rw"));
    nova.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaBloqueio));
    if (!nova.open()) {
        const Erro e = traduz(nova.lastError());
        nova = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        if (erro) *erro = e.numero ? e : erroDe(ErroGenerico, QStringLiteral("Não foi possível abrir ") + caminho);
        return false;
    }
    sqlite3* h = handle(nome);
    interno::regrasDeTexto(h);
    // Set on the very handle the cursors step: a second writer waits instead of failing at once.
    if (h) sqlite3_busy_timeout(h, EsperaBloqueio);
    QSqlQuery q(nova);
    q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // A file that is not a database fails here rather than at the first window.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const Erro e = traduz(q.lastError());
        q = QSqlQuery();
        nova.close();
        nova = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        if (erro) *erro = e.numero ? e : erroDe(ErroGenerico, QStringLiteral("Arquivo inválido: ") + caminho);
        return false;
    }
    // A rollback journal: a write-ahead log needs memory shared by the workstations, which a file
    // shared over the network does not give.
    q.exec(QStringLiteral("PRAGMA journal_mode = ") + QLatin1String(doLocal ? DiarioLocal : "DELETE"));
    q = QSqlQuery();
    // An older file still opens when this fails (a lock): it is tried again at the next open.
    (void)banco::garanteIdentidade(h, QStringLiteral("main"));
    const bool principal = !doLocal && ehPrincipal(local);
    if (principal) anexaLocal(nova);
    if (!doLocal && (!principal || anexadoEm() == nome)) guarda(principal);
    return true;
}
} // namespace interno

bool abre(const QString& caminho, QSqlDatabase* db, Erro* erro)
{
    interno::Conexao c;
    if (!interno::conecta(caminho, &c, erro)) return false;
    if (db) *db = QSqlDatabase::database(c.nome, false);
    return true;
}

QStringList colunas(const QString& caminho, const QString& tabela, Erro* erro)
{
    interno::Conexao c;
    if (!interno::conecta(caminho, &c, erro)) return {};
    QSqlQuery q(QSqlDatabase::database(c.nome, false));
    q.setForwardOnly(true);
    QStringList r;
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"))) {
        if (erro) *erro = traduz(q.lastError());
        return r;
    }
    q.addBindValue(tabela);
    q.addBindValue(c.esquema);
    if (!q.exec()) {
        if (erro) *erro = traduz(q.lastError());
        return r;
    }
    while (q.next())
        // The row identity is no field of the record.
        if (q.value(0).toString().compare(QLatin1String(esquema::ColunaIdentidade), Qt::CaseInsensitive) != 0)
            r << q.value(0).toString();
    return r;
}

bool mesmoArquivo(const QString& a, const QString& b) { return mesmoMapeado(caminhos::local(a), caminhos::local(b)); }

QString aspas(const QString& nome) { return u'"' + QString(nome).replace(u'"', QLatin1String("\"\"")) + u'"'; }

QString esquema(const QString& caminho)
{
    interno::Conexao c;
    if (!interno::conecta(caminho, &c, nullptr)) return QString();
    return c.esquema;
}

bool executa(QSqlDatabase& db, const QString& sql, const QVariantList& valores, Erro* erro)
{
    if (erro) *erro = {};
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        if (erro) *erro = traduz(q.lastError());
        return false;
    }
    for (const QVariant& v : valores) q.addBindValue(paraBanco(v));
    if (!q.exec()) {
        if (erro) *erro = traduz(q.lastError());
        return false;
    }
    return true;
}

bool executa(const QString& caminho, const QString& sql, const QVariantList& valores, Erro* erro)
{
    interno::Conexao c;
    if (!interno::conecta(caminho, &c, erro)) return false;
    QSqlDatabase db = QSqlDatabase::database(c.nome, false);
    return executa(db, c.esquema == QLatin1String("local") ? paraEsquemaLocal(sql) : sql, valores, erro);
}

bool linhas(const QString& caminho, const QString& sql, const QVariantList& valores, std::vector<QVariantList>* linhas, Erro* erro)
{
    interno::Conexao c;
    if (!interno::conecta(caminho, &c, erro)) return false;
    QSqlQuery q(QSqlDatabase::database(c.nome, false));
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : valores) q.addBindValue(paraBanco(v));
        ok = q.exec();
    }
    if (!ok) {
        if (erro) *erro = traduz(q.lastError());
        return false;
    }
    const int n = q.record().count();
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < n; ++i) l << q.value(i);
        linhas->push_back(l);
    }
    // A read that fails half-way (a lock past the wait, a damaged page) is no short result.
    if (q.lastError().isValid()) {
        if (erro) *erro = traduz(q.lastError());
        return false;
    }
    return true;
}

QVariant valor(const QString& caminho, const QString& sql, const QVariantList& valores, Erro* erro)
{
    interno::Conexao c;
    if (!interno::conecta(caminho, &c, erro)) return QVariant();
    QSqlQuery q(QSqlDatabase::database(c.nome, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (erro) *erro = traduz(q.lastError());
        return QVariant();
    }
    for (const QVariant& v : valores) q.addBindValue(paraBanco(v));
    if (!q.exec()) {
        if (erro) *erro = traduz(q.lastError());
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

bool copiaConsistente(const QString& origem, const QString& destino, Erro* erro)
{
    if (erro) *erro = {};
    const QString local = caminhos::local(origem);
    if (!QFileInfo(local).isFile()) {
        if (erro) *erro = erroDe(ErroArquivoInexistente, QStringLiteral("Arquivo não encontrado: ") + origem);
        return false;
    }
    // A connection of its own: the windows' cursors may hold statements open on theirs.
    static int conexoes = 0;
    const QString nome = QStringLiteral("talvo-copia-%1").arg(++conexoes);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(local);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaBloqueio));
        if (!db.open()) {
            if (erro) *erro = traduz(db.lastError());
        } else {
            // The copy's indexes are rebuilt: by our text rules, as the original's were.
            interno::regrasDeTexto(interno::handle(nome));
            QSqlQuery q(db);
            ok = q.prepare(QStringLiteral("VACUUM INTO ?"));
            if (ok) {
                q.addBindValue(caminhos::local(destino));
                ok = q.exec();
            }
            if (!ok && erro) *erro = traduz(q.lastError());
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok && QFileInfo(caminhos::local(destino)).isFile();
}

void fecha(const QString& caminho)
{
    const QString arquivo = caminhos::local(caminho);
    if (ehLocal(arquivo) && aberta(anexadoEm())) {
        // The local file leaves the main connection; its cursors come back at their next use.
        // Inside a transaction it cannot: the transaction holds it.
        const QString principal = anexadoEm();
        sqlite3* h = interno::handle(principal);
        if (h && !sqlite3_get_autocommit(h)) return;
        avisaFechamento(principal);
        QSqlQuery q(QSqlDatabase::database(principal, false));
        if (q.exec(QStringLiteral("DETACH DATABASE local"))) anexadoEm().clear();
    }
    fechaConexao(interno::nomeConexao(arquivo));
}

int esperaBloqueio() { return EsperaBloqueio; }

void defineEsperaBloqueio(int ms)
{
    EsperaBloqueio = ms;
    for (const QString& nome : QSqlDatabase::connectionNames())
        if (sqlite3* h = interno::handle(nome)) sqlite3_busy_timeout(h, ms);
}

void fechaTodos()
{
    for (const QString& nome : QSqlDatabase::connectionNames())
        if (nome.startsWith(Prefixo)) fechaConexao(nome);
    anexadoEm().clear();
}

} // namespace banco
