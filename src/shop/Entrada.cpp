/*
 * Turns the pending rows of EntraProd into stock on CadProdutos, or drops them. linhasPendentes
 * gives the row identities, and the caller hands the ones it wants to lanca, which posts them, or
 * to apaga, which deletes them unposted. lanca works in three stages inside one transaction: it
 * copies the matching rows into memory, then for each one updates the product, writes its journal
 * row and deletes it, and at the end commits. A failure at any stage returns before confirma, so a
 * posting stands whole or not at all. precoPorMargem and quantidadeDe only convert typed text and
 * touch no database.
 */
#include "Entrada.h"
#include "Preco.h"
#include "DiarioProdutos.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <cmath>

namespace entrada {

namespace {

const QString kFalhaLanca = QString::fromUtf8("Não foi possível lançar as entradas no estoque, Verifique!!!");

// Column names cannot be bound as parameters, so this one is joined into the SQL text; the
// identity values themselves are bound where a statement takes one.
QString id() { return QString::fromLatin1(esquema::ColunaIdentidade); }

Erro erroDe(const QSqlQuery& q) { return banco::traduz(q.lastError()); }

// A stored money value to the cent, or no value (the product keeps its own) when it is none.
QVariant centavos(const QVariant& v)
{
    bool ok = false;
    const Currency c = br::moedaDe(v, &ok);
    // The empty case is a null typed as double, which coalesce(?, CM) and coalesce(?, PV) in lanca
    // skip, leaving the product's cost or price as it was. A plain 0 would overwrite it.
    return ok ? banco::paraBanco(QVariant::fromValue(c.arredondado(2))) : QVariant(QMetaType::fromType<double>());
}

double arredonda(double v, int casas)
{
    // Halves go away from zero. With casas 3, 0.1256 becomes 125.6, then 126, then 0.126.
    const double f = std::pow(10.0, casas);
    return std::round(v * f) / f;
}

struct Linha {
    qint64 id = 0;
    QString codigo, descricao;
    QVariant custo, venda, margem, validade;
    double qde = 0;
};

Resultado falhou(const QString& texto, const Erro& e)
{
    // Starts from a fresh Resultado, so lancadas is 0 and ultimoCodigo empty even when some lines
    // had gone through before the failure. An empty Erro leaves the text alone, without the second
    // line for the database's description; the unknown product case uses that.
    Resultado r;
    r.erro = e;
    r.mensagem = e ? texto + "\n" + e.descricao : texto;
    return r;
}

} // namespace

std::optional<Currency> precoPorMargem(const QString& custo, const QString& margem)
{
    // The register's rule (Preco.h); only a margin that is no number differs here: the entry
    // offers nothing, where the register's margin box writes 0,00.
    bool okMargem = false;
    (void)Currency::fromText(margem, &okMargem);
    if (!okMargem) return std::nullopt;
    const std::optional<Currency> p = catalogo::precoPelaMargem(custo, margem);
    if (!p) return std::nullopt;
    return p->arredondado(2);
}

double quantidadeDe(const QString& texto)
{
    bool ok = false;
    const double q = br::paraNumero(texto, &ok);
    return ok ? arredonda(q, 3) : 0.0;
}

QVector<qint64> linhasPendentes(Erro* erro)
{
    QVector<qint64> r;
    // Cleared first, so an error left from an earlier call is not taken for one of this call.
    if (erro) *erro = {};
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, erro)) return r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec("SELECT " + id() + " FROM EntraProd ORDER BY " + id())) {
        if (erro) *erro = erroDe(q);
        return r;
    }
    while (q.next()) r << q.value(0).toLongLong();
    return r;
}

Resultado lanca(const QVector<qint64>& linhas, const QDateTime& quando, const std::function<void()>& antesDeConfirmar)
{
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) return falhou(kFalhaLanca, t.erro());
    QSqlDatabase db;
    Erro e;
    if (!banco::abre(g::CaminhoBanco, &db, &e)) return falhou(kFalhaLanca, e);

    // The lines of the list still pending now (another workstation may have posted some),
    // read inside the transaction so no one changes them before they are deleted.
    const QSet<qint64> pedidas(linhas.begin(), linhas.end());
    std::vector<Linha> pendentes;
    {
        // The block closes this query before the loop below starts deleting from the same table;
        // the rows live on in pendentes.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec("SELECT " + id() + ", codigo, descricao, custo, Venda, Margem, Qde, validade FROM EntraProd ORDER BY "
                    + id()))
            return falhou(kFalhaLanca, erroDe(q));
        while (q.next()) {
            const qint64 n = q.value(0).toLongLong();
            if (!pedidas.contains(n)) continue;
            Linha l;
            l.id = n;
            l.codigo = q.value(1).toString();
            l.descricao = q.value(2).toString();
            l.custo = q.value(3);
            l.venda = q.value(4);
            l.margem = q.value(5);
            // Rounded here once, so the stock update and the journal row use the same
            // three-decimal quantity.
            l.qde = arredonda(br::numeroDe(q.value(6)), 3);
            l.validade = q.value(7);
            pendentes.push_back(std::move(l));
        }
        // next() returns false both at the end and on an error. Without this check a read cut
        // short would post part of the list and report success.
        if (q.lastError().isValid()) return falhou(kFalhaLanca, erroDe(q));
    }

    // Both statements are prepared once and run again for each line. RETURNING gives the product
    // as it stands after the update, so the journal gets the new price and cost without a second
    // read, and no returned row means no product has that code. With QE null and a quantity of
    // 2.5, QE becomes 2.5; a line with no cost leaves CM alone.
    QSqlQuery produto(db);
    QSqlQuery apaga(db);
    // Stock grows on the row itself; a value the line does not hold leaves the product's own.
    if (!produto.prepare(QStringLiteral(
            "UPDATE CadProdutos SET QE = round(coalesce(QE, 0) + ?, 3), CM = coalesce(?, CM), PV = coalesce(?, PV), "
            "MARGEM = coalesce(?, MARGEM), validade = coalesce(?, validade) WHERE Codigo = ? "
            "RETURNING Codigo, Produto, PV, CM"))
        || !apaga.prepare("DELETE FROM EntraProd WHERE " + id() + " = ?"))
        return falhou(kFalhaLanca, erroDe(produto.lastError().isValid() ? produto : apaga));

    diario::Gravador gravador;
    Resultado r;
    for (const Linha& l : pendentes) {
        bool okMargem = false;
        // okMargem tells a margin of 0, which is written, from one that is no number, which binds
        // null and keeps the product's MARGEM.
        const double margem = br::numeroDe(l.margem, &okMargem);
        // The expiry may be stored in a form Qt reads as a date or as Brazilian text, so the
        // second reading is tried when the first fails. When neither gives a date, null is bound
        // and the product keeps its own.
        QDate validade = l.validade.toDate();
        if (!validade.isValid()) validade = br::lerData(l.validade.toString());
        produto.bindValue(0, l.qde);
        produto.bindValue(1, centavos(l.custo));
        produto.bindValue(2, centavos(l.venda));
        produto.bindValue(3, okMargem ? QVariant(arredonda(margem, 2)) : QVariant(QMetaType::fromType<double>()));
        produto.bindValue(4, validade.isValid() ? banco::paraBanco(validade) : QVariant(QMetaType::fromType<QString>()));
        produto.bindValue(5, l.codigo);
        if (!produto.exec()) return falhou(kFalhaLanca, erroDe(produto));
        if (!produto.next()) {
            if (produto.lastError().isValid()) return falhou(kFalhaLanca, erroDe(produto));
            // Never onto another product: the user deletes the line or registers the product.
            return falhou(kFalhaLanca + QString::fromUtf8("\nProduto não Localizado: ") + l.codigo + " - " + l.descricao,
                          Erro{});
        }
        const QString codigo = produto.value(0).toString();
        const QString nome = produto.value(1).toString();
        const Currency pv = br::moedaDe(produto.value(2));
        const Currency pc = br::moedaDe(produto.value(3));
        // The four values must be read out before this, because finish() drops the returned row.
        // It also ends the UPDATE before the journal and the delete run.
        produto.finish();

        diario::LinhaMovProd j = diario::linhaDeEstoque(codigo, nome, pv, pc, l.qde, quando);
        j.tipo = QStringLiteral("Entrada");   // a zero quantity is still an entry
        if (!gravador.insere(j, &e)) return falhou(kFalhaLanca, e);

        // Deleted in the same transaction as the stock change, so a line cannot stay pending after
        // it was posted, nor vanish without being posted.
        apaga.bindValue(0, l.id);
        if (!apaga.exec()) return falhou(kFalhaLanca, erroDe(apaga));
        ++r.lancadas;
        r.ultimoCodigo = codigo;
    }
    if (antesDeConfirmar) antesDeConfirmar();
    if (!t.confirma()) return falhou(kFalhaLanca, t.erro());
    // Set only after the commit. Until then the counters describe work that can still be undone.
    r.ok = true;
    return r;
}

// All the rows go or none does, since the first failure returns before the commit. An identity
// whose row is already gone deletes nothing and is not an error, and an empty list simply commits.
bool apaga(const QVector<qint64>& linhas, Erro* erro)
{
    if (erro) *erro = {};
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        if (erro) *erro = t.erro();
        return false;
    }
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, erro)) return false;
    QSqlQuery q(db);
    if (!q.prepare("DELETE FROM EntraProd WHERE " + id() + " = ?")) {
        if (erro) *erro = erroDe(q);
        return false;
    }
    for (qint64 n : linhas) {
        q.bindValue(0, n);
        if (!q.exec()) {
            if (erro) *erro = erroDe(q);
            return false;
        }
    }
    if (!t.confirma()) {
        if (erro) *erro = t.erro();
        return false;
    }
    return true;
}

} // namespace entrada
