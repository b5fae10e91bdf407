// A second workstation for the data tests, on the installation at <raiz>:
//   para <raiz> <caso>     begins a transaction, writes, says "pronto" and waits to be killed
//   numeros <raiz> <n>     takes n sale numbers (highest + 1), each in its own transaction
//   segura <raiz> <ms>     holds the write lock for ms after saying "pronto", then confirms
//   pares <raiz> 0         records sale i in the main file, then its item in the local file, one
//                          transaction each, i = 1, 2, … until killed
//   troca <raiz> <n>       n times (0: until killed, "pronto" after the first) deletes the last
//                          cash operator and adds "OUTRO-<pid>-<i>" in its place
//   cliente <raiz> <cod>   stores the client "OUTRA ESTACAO" with code cod, as another register would
//   exclusiva <raiz> <ms>  holds an EXCLUSIVE lock (no one reads) for ms after saying "pronto"
//   le <raiz> <ms>         holds a read transaction (no one commits) for ms after saying "pronto"
//   estoque <raiz> <n> <codigo>  n stock adjustments of +1 on the product, each as the register
//                          writes one (QE on the row and a journal row, one transaction);
//                          "pronto" after the first
//   lanca <raiz> 0         posts every pending stock entry line, says "pronto" just before the
//                          commit and waits there to be killed
//   produtos <raiz> <n>    adds n products "OE<pid>-<i>", each in its own transaction and 2 ms
//                          apart, as a busy counter would; "pronto" after the first
//   duplicata <raiz> <codigo> <ms>  pays the bill as the register pays it, with interest 1, and
//                          holds that transaction for ms after saying "pronto", then confirms
// Exit 0 when done, 2 on a bad call, 3 when the database failed.
#include "shop/Duplicatas.h"
#include "shop/Entrada.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {
void pronto()
{
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
}

int falha(const Erro& e)
{
    std::fprintf(stderr, "%d %s\n", e.numero, qUtf8Printable(e.descricao));
    return 3;
}

bool escreve(const QString& caminho, const QString& sql, const QVariantList& v)
{
    Erro e;
    if (banco::executa(caminho, sql, v, &e)) return true;
    std::fprintf(stderr, "%s\n", qUtf8Printable(e.descricao));
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    caminhos::defineRaiz(a[2]);
    g::CaminhoBanco = QString::fromLatin1(banco::CaminhoPrincipal);
    const QString principal = g::CaminhoBanco;
    const QString local = QString::fromLatin1(banco::CaminhoLocal);
    const QString modo = a[1];

    if (modo == QLatin1String("para")) {
        const QString caso = a[3];
        if (caso == QLatin1String("muitas")) {
            // A small cache: the rows spill into the file itself before the commit.
            if (!escreve(principal, QStringLiteral("PRAGMA cache_size = 4"), {})) return 3;
        }
        banco::Transacao t(principal);
        if (!t.ativa()) return falha(t.erro());
        const int linhas = caso == QLatin1String("muitas") ? 3000 : 1;
        for (int i = 1; i <= linhas; ++i)
            if (!escreve(principal, QStringLiteral("INSERT INTO MovCaixa (NumVenda, tipo, Documento) VALUES (?, 'V', ?)"),
                         {i, QString(200, QLatin1Char('x'))})) return 3;
        if (caso == QLatin1String("duas") &&
            !escreve(local, QStringLiteral("INSERT INTO venda (Codigo, Produto) VALUES ('1', 'ARROZ')"), {})) return 3;
        pronto();
        for (;;) QThread::msleep(100);
    }
    if (modo == QLatin1String("numeros")) {
        const int n = a[3].toInt();
        int esperas = 0;
        for (int i = 0; i < n;) {
            banco::Transacao t(principal);
            // On a loaded machine the other till may hold the lock past the busy wait: the
            // cashier is told and tries again; what matters is that no number is shared.
            if (!t.ativa() && t.erro().numero == ErroBloqueado && ++esperas < 1000) continue;
            if (!t.ativa()) return falha(t.erro());
            Erro e;
            const QVariant v = banco::valor(principal, QStringLiteral("SELECT coalesce(max(NumVenda), 0) + 1 FROM MovCaixa"), {}, &e);
            if (e) return falha(e);
            if (!escreve(principal, QStringLiteral("INSERT INTO MovCaixa (NumVenda, tipo) VALUES (?, 'V')"), {v})) return 3;
            if (!t.confirma()) return falha(t.erro());
            ++i;
            // A till's sales are never microseconds apart; back to back, one process could take
            // the lock again each time before the other's busy wait wakes up.
            QThread::usleep(500);
        }
        return 0;
    }
    if (modo == QLatin1String("pares")) {
        for (int i = 1;; ++i) {
            {
                banco::Transacao t(principal);
                if (!t.ativa()) return falha(t.erro());
                if (!escreve(principal, QStringLiteral("INSERT INTO MovCaixa (NumVenda, tipo) VALUES (?, 'V')"), {i})) return 3;
                if (!t.confirma()) return falha(t.erro());
            }
            banco::Transacao t(local);
            if (!t.ativa()) return falha(t.erro());
            if (!escreve(local, QStringLiteral("INSERT INTO venda (Codigo, Produto) VALUES (?, 'ARROZ')"), {QString::number(i)}))
                return 3;
            if (!t.confirma()) return falha(t.erro());
            if (i == 20) pronto();
        }
    }
    if (modo == QLatin1String("troca")) {
        const int n = a[3].toInt();
        const QString eu = QString::number(QCoreApplication::applicationPid());
        for (int i = 1; n == 0 || i <= n; ++i) {
            banco::Transacao t(principal);
            if (!t.ativa()) return falha(t.erro());
            if (!escreve(principal, QStringLiteral("DELETE FROM OpeCaixa WHERE rowid = (SELECT max(rowid) FROM OpeCaixa)"), {})
                || !escreve(principal, QStringLiteral("INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('99', ?)"),
                            {QStringLiteral("OUTRO-%1-%2").arg(eu).arg(i)})) return 3;
            if (!t.confirma()) return falha(t.erro());
            if (i == 1) pronto();
            QThread::usleep(500);   // as between two sales: the other one gets the lock too
        }
        return 0;
    }
    if (modo == QLatin1String("estoque")) {
        if (a.size() < 5) return 2;
        const int n = a[3].toInt();
        const QString codigo = a[4];
        int esperas = 0;
        for (int i = 1; i <= n;) {
            banco::Transacao t(principal);
            if (!t.ativa() && t.erro().numero == ErroBloqueado && ++esperas < 1000) continue;
            if (!t.ativa()) return falha(t.erro());
            if (!escreve(principal, QStringLiteral("UPDATE CadProdutos SET QE = QE + 1 WHERE Codigo = ?"), {codigo})
                || !escreve(principal,
                            QStringLiteral("INSERT INTO MovProd (NumVenda, Codigo, Quantid, Tipo, TP_VENDA) "
                                           "VALUES (0, ?, 1, 'Entrada', '0')"),
                            {codigo}))
                return 3;
            if (!t.confirma()) return falha(t.erro());
            if (i == 1) pronto();
            ++i;
            QThread::usleep(500);
        }
        return 0;
    }
    if (modo == QLatin1String("cliente")) {
        banco::Transacao t(principal);
        if (!t.ativa()) return falha(t.erro());
        if (!escreve(principal, QStringLiteral("INSERT INTO CadClientes (Codigo, Nome) VALUES (?, 'OUTRA ESTACAO')"), {a[3]}))
            return 3;
        return t.confirma() ? 0 : falha(t.erro());
    }
    if (modo == QLatin1String("exclusiva")) {
        if (!escreve(principal, QStringLiteral("BEGIN EXCLUSIVE"), {})) return 3;
        pronto();
        QThread::msleep(a[3].toULong());
        return escreve(principal, QStringLiteral("COMMIT"), {}) ? 0 : 3;
    }
    if (modo == QLatin1String("produtos")) {
        const int n = a[3].toInt();
        for (int i = 0; i < n; ++i) {
            if (!escreve(principal, QStringLiteral("INSERT INTO CadProdutos (Codigo, Produto) VALUES (?, ?)"),
                         {QStringLiteral("OE%1-%2").arg(QCoreApplication::applicationPid()).arg(i), QStringLiteral("OUTRA")}))
                return 3;
            if (i == 0) pronto();
            QThread::msleep(2);   // readers get their turn: SQLite's lock wait is not fair
        }
        return 0;
    }
    if (modo == QLatin1String("le")) {
        if (!escreve(principal, QStringLiteral("BEGIN"), {})) return 3;
        Erro e;
        (void)banco::valor(principal, QStringLiteral("SELECT count(*) FROM MovCaixa"), {}, &e);
        if (e) return falha(e);
        pronto();
        QThread::msleep(a[3].toULong());
        return escreve(principal, QStringLiteral("COMMIT"), {}) ? 0 : 3;
    }
    if (modo == QLatin1String("lanca")) {
        Erro e;
        const QVector<qint64> linhas = entrada::linhasPendentes(&e);
        if (e) return falha(e);
        const entrada::Resultado r = entrada::lanca(linhas, QDateTime::currentDateTime(), [] {
            pronto();
            for (;;) QThread::msleep(100);
        });
        return r.ok ? 0 : falha(r.erro);
    }
    if (modo == QLatin1String("duplicata")) {
        if (a.size() < 5) return 2;
        banco::Transacao t(principal);
        if (!t.ativa()) return falha(t.erro());
        Erro e;
        const QVariant valor = banco::valor(principal, QStringLiteral("SELECT Valor FROM Duplicatas WHERE Codigo = ?"), {a[3]}, &e);
        if (e) return falha(e);
        const duplicatas::Paga r = duplicatas::paga({a[3].toLongLong(), QStringLiteral("ABERTO"), Currency::fromDouble(valor.toDouble()),
                                                     Currency::fromInt(1), Currency(), QDate::currentDate(),
                                                     QDateTime::currentDateTime()});
        if (!r) return falha(r.erro ? r.erro : Erro{ErroGenerico, QStringLiteral("conta não paga")});
        pronto();
        QThread::msleep(a[4].toULong());
        return t.confirma() ? 0 : falha(t.erro());
    }
    if (modo == QLatin1String("segura")) {
        banco::Transacao t(principal);
        if (!t.ativa()) return falha(t.erro());
        if (!escreve(principal, QStringLiteral("INSERT INTO MovCaixa (NumVenda, tipo) VALUES (1, 'V')"), {})) return 3;
        pronto();
        QThread::msleep(a[3].toULong());
        return t.confirma() ? 0 : falha(t.erro());
    }
    return 2;
}
