#pragma once
// Database rows for tests: reading any query apart from the program's connections, the
// usual records (products, clients, the open sale), and a disk that fills up on demand.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace teste {

class Instalacao;

// Every row of a query on a database file (Linux path), read on a connection of its own.
// Fails the test when the query cannot run.
std::vector<QVariantList> linhas(const QString& caminhoLinux, const QString& sql, const QVariantList& valores = {});
// The same rows as text, fields joined by " | " (a null field reads "<nulo>").
QStringList linhasTexto(const QString& caminhoLinux, const QString& sql, const QVariantList& valores = {});
// The first field of the first row (an invalid QVariant when there is no row).
QVariant valor(const QString& caminhoLinux, const QString& sql, const QVariantList& valores = {});
// The column names of a table, in order (empty when there is no such table).
QStringList colunas(const QString& caminhoLinux, const QString& tabela);

// Every row of every table of a database file with its rowid, table by table in rowid order, as
// text: two files that give the same hold the same rows under the same identities.
QStringList retrato(const QString& caminhoLinux);

// PRAGMA integrity_check's lines on a connection with the program's text rules (its indexes are
// ordered by them), opened for writing as any workstation's, so a transaction left half-way is
// rolled back first; "ok" alone when the file is sound.
QStringList integridade(const QString& caminhoLinux);

// The bytes of a file (empty when it cannot be read): a file left untouched reads the same.
QByteArray conteudo(const QString& arquivo);
// The database an archive holds under 'entrada', written out into 'pasta' to be queried; its
// path, or "" (the test failed) when the entry cannot be read.
QString bancoDoZip(const QString& arquivoZip, const QString& entrada, const QString& pasta);

// A product of CadProdutos (main database); money as the caller wants it stored.
struct Produto {
    QString codigo{};
    QString produto{};
    QVariant pv = 1.0;
    QVariant cm = 0.5;
    QVariant qe = 10;
    QString icms = QStringLiteral("FF");
    QString unidade = QStringLiteral("UN");
};
void insere(const Instalacao& inst, const Produto& p);

// A client of CadClientes (main database).
struct Cliente {
    QString codigo{};
    QString nome{};
    QString cpf{};
    QString cidade{};
    QString telefone{};
};
void insere(const Instalacao& inst, const Cliente& c);

// A bill to pay of Duplicatas (main database) as the register stores one; insere gives its Codigo.
struct Duplicata {
    QString descricao{};
    double valor = 100;
    QVariant situacao = QStringLiteral("ABERTO");
    QVariant emissao = QDate(2026, 3, 1);
    QVariant vencimento = QDate(2026, 3, 20);
    QString documento = QStringLiteral("000001");
};
qint64 insere(const Instalacao& inst, const Duplicata& d);
// The bill's stored columns, Descricao to Situacao, joined by " | " (empty when it is gone).
QString duplicataNoBanco(const Instalacao& inst, qint64 codigo);

// An item of the open sale: the local table "venda" (Valor = qde * pv unless given).
struct ItemVenda {
    QString codigo{};
    QString produto{};
    double qde = 1;
    QVariant pv = 1.0;
    QVariant valor{};
    double desconto = 0;
    QString icms = QStringLiteral("FF");
};
void vendaAberta(const Instalacao& inst, const std::vector<ItemVenda>& itens);

// ParamLocal and CadProdutos as an older installation has them, one row each, without the
// columns the upgrade adds (the program's connections are closed first).
void tabelasAntigas(const Instalacao& inst);

// From the Nth write on (1 = the next), every write to a database file fails as on a full
// disk (SQLITE_FULL), until the object goes away. Works through the watching VFS of
// support/disco/Disco.h (which any other single fault takes, one at a time); connections opened
// before it was installed (garanteAplicacao does it) are not watched.
class DiscoCheio {
public:
    explicit DiscoCheio(int aPartirDaEscrita = 1);
    ~DiscoCheio();
    int escritasRecusadas() const;
};
// Makes the watching VFS the default (garanteAplicacao does it; safe to repeat).
void instalaVfsDeTeste();

// A clock that moves 'passoMs' on every read, so a wait on it always ends (a forgotten advance
// shows as a wrong time, not as a test hanging to its time limit). congela() stops it where a
// test compares a stored time; solta() lets it move again.
class RelogioQueAnda {
public:
    explicit RelogioQueAnda(const QDateTime& inicio, int passoMs = 1000);
    ~RelogioQueAnda();
    void congela();
    void solta();
    void avanca(int segundos);
    QDateTime agora() const { return agora_; }   // without moving it
    int leituras() const { return leituras_; }
private:
    QDateTime agora_;
    int passo_;
    bool congelado_ = false;
    int leituras_ = 0;
};

} // namespace teste
