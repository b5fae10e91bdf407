/*
 * Builds rows for the product journal and appends them, either singly through the free insere or
 * in bulk through Gravador, which prepares the INSERT once. Both ways use the same statement and
 * the same list of values, so a row is stored alike by either.
 */
#include "DiarioProdutos.h"
#include "CodigoProduto.h"
#include "data/Globais.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace diario {

LinhaMovProd linhaDeEstoque(const QString& codigo, const QString& produto, Currency pv, Currency pc,
                            double quantid, const QDateTime& quando)
{
    LinhaMovProd l;
    l.hora = quando.time();
    l.dtBase = quando.date();
    l.produto = produto;
    l.pv = pv;
    l.quantid = quantid;
    // 1.99 x 0.333 gives 0.66; a negative quantity gives a negative value.
    l.valor = pv.vezes(quantid).arredondado(2);
    l.codigo = codigo;
    l.pc = pc.arredondado(2);   // passed through the locale's currency format: two decimals
    l.tipo = quantid > 0 ? QStringLiteral("Entrada") : QStringLiteral("Saida");
    return l;
}

namespace {
const QString kInsere = QStringLiteral(
    "INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, "
    "desconto, TP_VENDA, TP_PAGAM, CD_OPER, CodCli) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

QVariantList valores(const LinhaMovProd& l)
{
    // The order must follow the column list of kInsere, since values are bound by position.
    return {l.numVenda, l.hora, l.dtBase, l.produto, QVariant::fromValue(l.pv), l.quantid, QVariant::fromValue(l.valor),
            catalogo::codigoZerado(l.codigo), QVariant::fromValue(l.pc), l.tipo, l.desconto, l.tpVenda, l.tpPagam,
            l.cdOper, l.codCli};
}
} // namespace

bool insere(const LinhaMovProd& l, Erro* erro)
{
    return banco::executa(g::CaminhoBanco, kInsere, valores(l), erro);
}

Gravador::Gravador()
{
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, &erro_)) return;
    q_ = std::make_unique<QSqlQuery>(db);
    if (!q_->prepare(kInsere)) {
        erro_ = banco::traduz(q_->lastError());
        // A null q_ marks the failure, and later calls to insere then return erro_.
        q_.reset();
    }
}

// Defined here because unique_ptr needs the complete QSqlQuery to delete it.
Gravador::~Gravador() = default;

bool Gravador::insere(const LinhaMovProd& l, Erro* erro)
{
    // erro_ is empty after a good preparation, so this also clears an old error.
    if (erro) *erro = erro_;
    if (!q_) return false;
    const QVariantList v = valores(l);
    for (int i = 0; i < v.size(); ++i) q_->bindValue(i, banco::paraBanco(v[i]));
    if (!q_->exec()) {
        if (erro) *erro = banco::traduz(q_->lastError());
        return false;
    }
    return true;
}

} // namespace diario
