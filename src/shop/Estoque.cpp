/*
 * Changes one product's price or stock on the main database. Both functions follow the same path:
 * open the transaction, run the UPDATE, have mudouUmaLinha confirm that it hit a product, then
 * commit. lancaEstoque also reads the changed row back and writes its journal row before the
 * commit, so stock and journal stand or fall together.
 */
#include "Estoque.h"
#include "DiarioProdutos.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"

namespace catalogo {

namespace {
// The rows the last statement on the main connection changed (0: the product is gone).
bool mudouUmaLinha(Erro* erro)
{
    // changes() reports the last INSERT, UPDATE or DELETE finished on this connection, so no other
    // write may come between the UPDATE and this call.
    Erro e;
    const QVariant n = banco::valor(g::CaminhoBanco, QStringLiteral("SELECT changes()"), {}, &e);
    if (e) {
        if (erro) *erro = e;
        return false;
    }
    if (n.toLongLong() > 0) return true;
    if (erro) *erro = {ErroRegistroExcluido, QString::fromUtf8("O produto foi excluído por outra estação.")};
    return false;
}
} // namespace

bool alteraPreco(const QString& codigo, Currency preco, const QDate& dia, Erro* erro)
{
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        if (erro) *erro = t.erro();
        return false;
    }
    // The || order matters: the row count is asked for only when the UPDATE itself succeeded,
    // otherwise it would describe some earlier statement.
    if (!banco::executa(g::CaminhoBanco, QStringLiteral("UPDATE CadProdutos SET PV = ?, dtAltPreco = ? WHERE Codigo = ?"),
                        {QVariant::fromValue(preco), dia, codigo}, erro)
        || !mudouUmaLinha(erro))
        return false;
    if (!t.confirma()) {
        if (erro) *erro = t.erro();
        return false;
    }
    return true;
}

bool lancaEstoque(const QString& codigo, double quantidade, const QDateTime& quando, Erro* erro)
{
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        if (erro) *erro = t.erro();
        return false;
    }
    // On the row itself: another workstation's sale or adjustment in between is kept.
    if (!banco::executa(g::CaminhoBanco,
                        QStringLiteral("UPDATE CadProdutos SET QE = ROUND(IFNULL(QE, 0) + ?, 4) WHERE Codigo = ?"),
                        {quantidade, codigo}, erro)
        || !mudouUmaLinha(erro))
        return false;
    Erro e;
    // After one failed read the later calls return an empty value without querying, so e keeps the
    // first error and a single check after the three reads is enough.
    auto le = [&](const char* campo) {
        return e ? QVariant()
                 : banco::valor(g::CaminhoBanco,
                                QStringLiteral("SELECT %1 FROM CadProdutos WHERE Codigo = ?").arg(QLatin1String(campo)),
                                {codigo}, &e);
    };
    const QString produto = le("Produto").toString();
    const Currency pv = br::moedaDe(le("PV"));
    const Currency pc = br::moedaDe(le("CM"));
    if (e) {
        if (erro) *erro = e;
        return false;
    }
    if (!diario::insere(diario::linhaDeEstoque(codigo, produto, pv, pc, quantidade, quando), erro)) return false;
    if (!t.confirma()) {
        if (erro) *erro = t.erro();
        return false;
    }
    return true;
}

} // namespace catalogo
