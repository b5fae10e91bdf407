#include "Manutencao.h"
#include "Backup.h"
#include "Banco.h"
#include "BancoInterno.h"
#include "ErroTexto.h"
#include "Esquema.h"
#include "platform/Caminhos.h"

#include <QFileInfo>
#include <vector>

#include <sqlite3.h>

namespace manutencao {

namespace {

using banco::Situacao;

// The first column of every row of a statement, as text; the engine's result code.
int executa(sqlite3* h, const char* sql, QStringList* linhas = nullptr)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (linhas) *linhas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Situacao situacaoDe(int codigo)
{
    switch (codigo & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Situacao::Bloqueada;
    case SQLITE_NOTADB: return Situacao::Estranha;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN: return Situacao::SemPermissao;
    case SQLITE_CORRUPT: return Situacao::Danificada;
    default: return Situacao::Pronta;   // the disk, the memory: nothing wrong with the file
    }
}

// A failure of the engine: the user's words in Portuguese, the engine's in the log (traduzSqlite).
Resultado falhaDoBanco(Resultado r, sqlite3* h, int codigo)
{
    const int estendido = h ? sqlite3_extended_errcode(h) : codigo;
    QString texto = banco::traduzSqlite(estendido, QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(codigo))).descricao;
    if (!texto.isEmpty()) texto[0] = texto[0].toLower();
    r.ok = false;
    r.situacao = situacaoDe(codigo);
    r.motivo = texto;
    return r;
}

Resultado recusada(Resultado r, const banco::Verificacao& v, const QString& onde, const QString& caminho)
{
    erros::registra(onde, caminho + QStringLiteral(": ") + v.motivo + (v.detalhe.isEmpty() ? QString() : QStringLiteral(" (") + v.detalhe + u')'));
    r.ok = false;
    r.situacao = v.situacao;
    r.motivo = v.motivo;
    return r;
}

// Whether a table's rows are named by a key VACUUM keeps: a column of its own that is the
// rowid (INTEGER PRIMARY KEY), or no rowid at all.
bool chaveQueFica(sqlite3* h, const QString& tabela, bool semRowid, int* codigo)
{
    if (semRowid) return true;
    sqlite3_stmt* st = nullptr;
    *codigo = sqlite3_prepare_v2(h, "SELECT upper(type) FROM pragma_table_info(?1, 'main') WHERE pk > 0", -1, &st, nullptr);
    if (*codigo != SQLITE_OK) return false;
    const QByteArray t = tabela.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    QStringList tipos;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) tipos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    *codigo = rc == SQLITE_DONE ? SQLITE_OK : rc;
    return *codigo == SQLITE_OK && tipos == QStringList{QStringLiteral("INTEGER")};
}

// The tables of the file whose rowid VACUUM may renumber (empty on an error, with 'codigo').
QStringList semIdentidade(sqlite3* h, int* codigo)
{
    std::vector<std::pair<QString, bool>> tabelas;
    sqlite3_stmt* st = nullptr;
    *codigo = sqlite3_prepare_v2(h, "SELECT name, wr FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                                    "AND lower(substr(name, 1, 7)) <> 'sqlite_' ORDER BY name", -1, &st, nullptr);
    if (*codigo != SQLITE_OK) return {};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        tabelas.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), sqlite3_column_int(st, 1) != 0);
    sqlite3_finalize(st);
    *codigo = rc == SQLITE_DONE ? SQLITE_OK : rc;
    QStringList faltam;
    for (const auto& [nome, semRowid] : tabelas) {
        if (*codigo != SQLITE_OK) break;
        if (!chaveQueFica(h, nome, semRowid, codigo) && *codigo == SQLITE_OK) faltam << nome;
    }
    return *codigo == SQLITE_OK ? faltam : QStringList{};
}

qint64 tamanho(const QString& arquivo) { return QFileInfo(arquivo).size(); }

// The integrity check's lines ("ok" alone when sound); an error of the check itself is a finding too.
QStringList verificaIntegridade(sqlite3* h)
{
    QStringList achados;
    const int rc = executa(h, "PRAGMA integrity_check", &achados);
    if (rc != SQLITE_OK)
        achados << QStringLiteral("integrity_check: (%1) %2").arg(sqlite3_extended_errcode(h)).arg(QString::fromUtf8(sqlite3_errmsg(h)));
    return achados;
}

bool integra(const QStringList& achados) { return achados == QStringList{QStringLiteral("ok")}; }

} // namespace

QStringList tabelasDoPrincipal() { return {QStringLiteral("CadSenhas"), QStringLiteral("Usuario")}; }

Resultado compacta(const QString& caminho)
{
    const QString onde = QStringLiteral("compactar");
    const QString arquivo = caminhos::local(caminho);
    Resultado r;
    const banco::Verificacao v = banco::verifica(caminho, tabelasDoPrincipal(), banco::esperaBloqueio());
    if (!v) return recusada(r, v, onde, caminho);
    r.antes = tamanho(arquivo);

    banco::interno::Direta c;
    if (const int rc = banco::interno::abreDireta(arquivo, true, banco::esperaBloqueio(), &c); rc != SQLITE_OK)
        return falhaDoBanco(r, c.h, rc);
    // Tables of an older file get their identity as any connection of the program gives it.
    Erro e;
    if (!banco::garanteIdentidade(c.h, QStringLiteral("main"), &e)) {
        r.situacao = e.numero == ErroBloqueado ? Situacao::Bloqueada : Situacao::Pronta;
        r.motivo = e.descricao.isEmpty() ? e.descricao : e.descricao.at(0).toLower() + e.descricao.mid(1);
        return r;
    }
    int rc = SQLITE_OK;
    const QStringList faltam = semIdentidade(c.h, &rc);
    if (rc != SQLITE_OK) return falhaDoBanco(r, c.h, rc);
    if (!faltam.isEmpty()) {
        r.situacao = Situacao::Estranha;
        r.motivo = QString::fromUtf8("a tabela %1 não tem a identidade de linha (%2) que a compactação preserva")
                       .arg(faltam.first(), QString::fromLatin1(esquema::ColunaIdentidade));
        erros::registra(onde, caminho + QStringLiteral(": tabelas sem identidade: ") + faltam.join(QStringLiteral(", ")));
        return r;
    }
    // A rollback journal, as every connection of the program keeps the shared file: VACUUM then
    // writes the compacted pages over the file itself inside one transaction.
    QStringList modo;
    if ((rc = executa(c.h, "PRAGMA journal_mode = DELETE", &modo)) != SQLITE_OK) return falhaDoBanco(r, c.h, rc);
    if (modo != QStringList{QStringLiteral("delete")}) {
        r.situacao = Situacao::Bloqueada;
        r.motivo = QString::fromUtf8("o arquivo está em uso por outro programa em outro modo de diário (%1)").arg(modo.join(u' '));
        return r;
    }
    // VACUUM adds one to the schema cookie: read again after a failure, it tells whether the
    // compacted file was committed.
    QStringList cookie;
    if ((rc = executa(c.h, "PRAGMA schema_version", &cookie)) != SQLITE_OK) return falhaDoBanco(r, c.h, rc);
    QString naoEncolheu;
    if ((rc = executa(c.h, "VACUUM")) != SQLITE_OK) {
        const bool corte = sqlite3_extended_errcode(c.h) == SQLITE_IOERR_TRUNCATE;
        const Resultado falha = falhaDoBanco(r, c.h, rc);
        // The file is cut to its new size once the journal is gone (the commit): a cut the
        // disk refuses leaves it compacted and whole, the freed pages still at its end.
        QStringList depois;
        if (!corte || executa(c.h, "PRAGMA schema_version", &depois) != SQLITE_OK
            || depois != QStringList{QString::number(cookie.value(0).toLongLong() + 1)})
            return falha;
        naoEncolheu = falha.motivo;
        r.aviso = QString::fromUtf8("O disco não devolveu o espaço liberado: o arquivo continua do tamanho que tinha, "
                                    "com a base de dados inteira e já compactada.");
    }
    r.ok = true;
    r.depois = tamanho(arquivo);
    erros::registra(onde, QStringLiteral("%1 compactado: %2 -> %3 bytes").arg(caminho).arg(r.antes).arg(r.depois)
                              + (naoEncolheu.isEmpty() ? QString() : QStringLiteral(" (o arquivo não encolheu: ") + naoEncolheu + u')'));
    return r;
}

QString caminhoDaCopia(const QString& arquivo, const QDateTime& quando, int vez)
{
    const QFileInfo f(arquivo);
    return f.absolutePath() + u'/' + f.completeBaseName() + QStringLiteral(" - antes do reparo ")
           + quando.toString(QStringLiteral("dd-MM-yyyy HH-mm-ss")) + (vez > 1 ? QStringLiteral(" (%1)").arg(vez) : QString())
           + u'.' + f.suffix();
}

Resultado repara(const QString& caminho, const QDateTime& quando)
{
    const QString onde = QStringLiteral("reparar");
    const QString arquivo = caminhos::local(caminho);
    Resultado r;
    const banco::Verificacao v = banco::verifica(caminho, tabelasDoPrincipal(), banco::esperaBloqueio());
    if (!v) return recusada(r, v, onde, caminho);

    // The snapshot first: whatever follows, the rows as they were stay beside the file.
    QString copia;
    for (int vez = 1; copia.isEmpty() || QFileInfo::exists(copia); ++vez)
        copia = caminhoDaCopia(QFileInfo(arquivo).canonicalFilePath(), quando, vez);
    QString erro;
    if (!backup::geraInstantaneo(copia, caminho, &erro)) {
        erros::registra(onde, caminho + QStringLiteral(": cópia de segurança não gravada: ") + erro);
        r.motivo = erro;
        return r;
    }
    r.copia = copia;
    erros::registra(onde, caminho + QStringLiteral(": cópia de segurança em ") + caminhos::windows(copia));

    banco::interno::Direta c;
    if (const int rc = banco::interno::abreDireta(arquivo, true, banco::esperaBloqueio(), &c); rc != SQLITE_OK) {
        r = falhaDoBanco(r, c.h, rc);
        erros::registra(onde, caminho + QStringLiteral(": ") + r.motivo);
        return r;
    }
    r.achados = verificaIntegridade(c.h);
    for (const QString& a : r.achados) erros::registra(onde, QStringLiteral("antes do reparo: ") + a);

    // The indexes rebuilt and the file checked again in one transaction: only a file that then
    // passes is committed, anything else rolled back to the bytes it had.
    if (const int rc = executa(c.h, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        r = falhaDoBanco(r, c.h, rc);
        erros::registra(onde, caminho + QStringLiteral(": ") + r.motivo);
        return r;
    }
    QStringList depois;
    int rc = executa(c.h, "REINDEX");
    if (rc == SQLITE_OK) depois = verificaIntegridade(c.h);
    if (rc == SQLITE_OK && integra(depois) && (rc = executa(c.h, "COMMIT")) == SQLITE_OK) {
        erros::registra(onde, caminho + QStringLiteral(": reparado (índices refeitos; verificação: ok)"));
        r.ok = true;
        return r;
    }
    if (rc != SQLITE_OK) r = falhaDoBanco(r, c.h, rc);
    (void)executa(c.h, "ROLLBACK");
    if (rc != SQLITE_OK) erros::registra(onde, QStringLiteral("reparo: (%1) %2").arg(rc).arg(r.motivo));
    for (const QString& a : depois) erros::registra(onde, QStringLiteral("depois do reparo: ") + a);
    erros::registra(onde, caminho + QStringLiteral(": o reparo não terminou; o arquivo ficou como estava"));
    if (rc == SQLITE_OK || r.situacao == Situacao::Danificada) {
        r.situacao = Situacao::Danificada;
        r.motivo = QString::fromUtf8("o arquivo está danificado de um modo que o reparo não corrige");
    }
    return r;
}

} // namespace manutencao
