#include "Transacao.h"
#include "BancoInterno.h"
#include "platform/Interacao.h"

#include <QSqlDatabase>
#include <map>
#include <sqlite3.h>

namespace banco {
namespace {

// The scopes open on each connection.
struct Pilha {
    int id = 0;
    int nivel = 0;
    bool abandonada = false;   // an inner scope ended without confirming
};

std::map<QString, Pilha>& pilhas()
{
    static auto* p = new std::map<QString, Pilha>;
    return *p;
}

Erro executa(sqlite3* h, const char* sql)
{
    if (!h) return Erro{ErroGenerico, QStringLiteral("Banco de dados fechado")};
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return {};
    return traduzSqlite(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
}

QByteArray ponto(int nivel) { return "talvo_" + QByteArray::number(nivel); }


// The files of the connection that hold writes of the transaction (the temporary schema aside).
int arquivosGravados(sqlite3* h)
{
    int n = 0;
    for (int i = 0; const char* nome = sqlite3_db_name(h, i); ++i)
        if (i != 1 && sqlite3_txn_state(h, nome) == SQLITE_TXN_WRITE) ++n;
    return n;
}

void registraVerificacao()
{
    static const bool feito = [] {
        interacao::registra([]() -> QString {
            return emTransacao() ? QStringLiteral("transação aberta durante uma espera pelo usuário") : QString();
        });
        // A connection closed under a scope has lost its transaction with it.
        interno::registraAoFechar([](const QString& nome) { pilhas().erase(nome); });
        return true;
    }();
    (void)feito;
}

} // namespace

Erro interno::comecaEscrita(sqlite3* h, const QString& esquema)
{
    // BEGIN IMMEDIATE would take the write lock of every attached file, and the commit of a
    // transaction holding two goes through a super-journal naming this workstation's local
    // journal: another workstation recovering the shared file cannot reach it. Only this
    // file's lock is taken, by a write that changes nothing.
    if (Erro e = executa(h, "BEGIN")) return e;
    const QByteArray s = banco::aspas(esquema).toUtf8();
    Erro e = executa(h, ("DELETE FROM " + s + ".sqlite_sequence WHERE 0").constData());
    if (e.numero == ErroTabelaInexistente) {
        // A file without AUTOINCREMENT (not rebuilt yet): any table of it does.
        e = {};
        sqlite3_stmt* st = nullptr;
        QByteArray tabela;
        if (sqlite3_prepare_v2(h, ("SELECT name FROM " + s + ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                   "ORDER BY rowid LIMIT 1").constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            tabela = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        // An empty file: its first write takes the lock.
        if (!tabela.isEmpty()) e = executa(h, ("DELETE FROM " + s + '.' + banco::aspas(QString::fromUtf8(tabela)).toUtf8() + " WHERE 0").constData());
    }
    if (e) executa(h, "ROLLBACK");
    return e;
}

Transacao::Transacao(const QString& caminho)
{
    registraVerificacao();
    interno::Conexao c;
    if (!interno::conecta(caminho, &c, &erro_)) return;
    sqlite3* h = interno::handle(c.nome);
    Pilha& p = pilhas()[c.nome];
    if (p.nivel == 0) {
        erro_ = interno::comecaEscrita(h, c.esquema);
        if (erro_) {
            pilhas().erase(c.nome);
            return;
        }
        static int proximo = 0;
        p = Pilha{++proximo, 0, false};
    } else {
        erro_ = executa(h, ("SAVEPOINT " + ponto(p.nivel)).constData());
        if (erro_) return;
    }
    conexao_ = c.nome;
    pilha_ = p.id;
    nivel_ = ++p.nivel;
    ativa_ = true;
}

Transacao::~Transacao()
{
    if (ativa_) termina(false);
}

bool Transacao::ativa() const { return ativa_; }
Erro Transacao::erro() const { return erro_; }

bool Transacao::confirma()
{
    if (!ativa_) {
        if (!erro_) erro_ = Erro{ErroGenerico, QStringLiteral("Transação não iniciada")};
        return false;
    }
    termina(true);
    return !erro_;
}

void Transacao::desfaz()
{
    if (ativa_) termina(false);
}

void Transacao::termina(bool confirmar)
{
    ativa_ = false;
    const auto it = pilhas().find(conexao_);
    if (it == pilhas().end() || it->second.id != pilha_) {
        // The connection was closed under this scope: nothing of it was stored.
        if (confirmar) erro_ = Erro{ErroGenerico, QStringLiteral("A conexão foi fechada durante a transação")};
        return;
    }
    Pilha& p = it->second;
    sqlite3* h = interno::handle(conexao_);
    if (nivel_ != p.nivel) {
        // An inner scope is still open: ending this one first is a mistake; undo it all.
        confirmar = false;
        p.abandonada = true;
    }
    if (nivel_ > 1 && nivel_ == p.nivel) {
        const QByteArray sp = ponto(nivel_ - 1);
        if (!confirmar) {
            executa(h, ("ROLLBACK TO " + sp).constData());
            p.abandonada = true;
        }
        const Erro e = executa(h, ("RELEASE " + sp).constData());
        if (confirmar && e) erro_ = e;
        --p.nivel;
        return;
    }
    if (nivel_ > 1) return;  // ended out of order; the outermost scope undoes everything
    if (confirmar && p.abandonada)
        erro_ = Erro{ErroGenerico, QStringLiteral("Parte da transação foi desfeita: nada foi gravado")};
    else if (confirmar && h && arquivosGravados(h) > 1)
        // No commit spans the shared file and this workstation's own (see comecaEscrita).
        erro_ = Erro{ErroGenerico, QStringLiteral("Uma transação não pode gravar no banco de dados principal e no local: nada foi gravado")};
    else if (confirmar)
        erro_ = executa(h, "COMMIT");
    // A commit that failed (another workstation held the file past the wait) leaves it open: undo.
    if (!confirmar || erro_ || (h && !sqlite3_get_autocommit(h))) {
        if (h && !sqlite3_get_autocommit(h)) executa(h, "ROLLBACK");
    }
    pilhas().erase(it);
}

bool emTransacao()
{
    for (const QString& nome : QSqlDatabase::connectionNames()) {
        sqlite3* h = interno::handle(nome);
        if (h && !sqlite3_get_autocommit(h)) return true;
    }
    return false;
}

} // namespace banco
