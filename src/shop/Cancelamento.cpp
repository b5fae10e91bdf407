#include "Cancelamento.h"
#include "shop/CodigoProduto.h"
#include "shop/CursorMovProd.h"
#include "shop/CursorProdutos.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"

#include <vector>

namespace cancelamento {

namespace {

using Linhas = std::vector<QVariantList>;

// Every row of a bound query on the main database.
bool consulta(const QString& sql, const QVariantList& valores, Linhas* linhas, Erro* erro)
{
    return banco::linhas(g::CaminhoBanco, sql, valores, linhas, erro);
}

const QString Prefixo = QStringLiteral("Não foi possível cancelar o movimento");

QString recusa(const QString& motivo) { return Prefixo + QStringLiteral(": ") + motivo + QStringLiteral(", Verifique!!!"); }

QString falha(const Erro& e)
{
    QString t = Prefixo + QStringLiteral(", Verifique!!!");
    if (!e.descricao.isEmpty()) t += QLatin1Char('\n') + e.descricao;
    return t;
}

struct Item {
    qint64 id = 0;
    QString codigo;
    QString produto;
    double quantid = 0;
    QString codigoProduto;   // the catalogue's own code of the one product it matches
};

QString nomeItem(const Item& i) { return i.codigo + QStringLiteral(" - ") + i.produto.trimmed(); }

} // namespace

QStringList produtosDoItem(const QString& codigoItem, Erro* erro)
{
    if (!catalogo::codigoValido(codigoItem)) {
        // An older catalogue's code that is not all digits: the journal keeps it as the
        // catalogue has it, so it is looked for as stored (letter case aside, as the column compares).
        Linhas l;
        if (!consulta(QStringLiteral("SELECT Codigo FROM CadProdutos WHERE Codigo = ? ORDER BY Codigo"), {codigoItem}, &l, erro))
            return {};
        QStringList achados;
        for (const QVariantList& r : l) achados << r.value(0).toString();
        return achados;
    }
    // The codes that pad to it differ only in their leading zeros: ask for each by the index.
    QString semZeros = codigoItem;
    while (semZeros.startsWith(QLatin1Char('0'))) semZeros.remove(0, 1);
    QVariantList candidatos;
    for (int zeros = semZeros.isEmpty() ? 1 : 0; semZeros.size() + zeros <= catalogo::MaxDigitosCodigo; ++zeros)
        candidatos << QString(zeros, QLatin1Char('0')) + semZeros;
    QStringList marcas;
    for (int k = 0; k < candidatos.size(); ++k) marcas << QStringLiteral("?");
    Linhas l;
    if (!consulta(QStringLiteral("SELECT Codigo FROM CadProdutos WHERE Codigo IN (%1) ORDER BY Codigo").arg(marcas.join(',')),
                  candidatos, &l, erro))
        return {};
    QStringList achados;
    for (const QVariantList& r : l) {
        const QString c = r.value(0).toString();
        if (catalogo::codigoZerado(c) == codigoItem && !achados.contains(c)) achados << c;
    }
    return achados;
}

Resultado cancelaMovimento(qint64 idCaixa)
{
    Resultado r;
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        r.mensagem = falha(t.erro());
        return r;
    }
    Erro e;
    Linhas caixa;
    if (!consulta(QStringLiteral("SELECT NumVenda FROM MovCaixa WHERE rowid = ?"), {idCaixa}, &caixa, &e)) {
        r.mensagem = falha(e);
        return r;
    }
    if (caixa.empty()) {
        r.mensagem = recusa(QStringLiteral("o movimento não existe mais (excluído em outra estação)"));
        return r;
    }
    const qint64 numVenda = caixa.front().value(0).toLongLong();

    // Everything is read and checked before the first write.
    std::vector<Item> itens;
    if (numVenda != 0) {
        Linhas l;
        if (!consulta(QStringLiteral("SELECT rowid, Codigo, Produto, Quantid FROM MovProd "
                                     "WHERE NumVenda = ? AND TP_VENDA <> '0' ORDER BY Produto"),
                      {numVenda}, &l, &e)) {
            r.mensagem = falha(e);
            return r;
        }
        for (const QVariantList& x : l) {
            Item i;
            i.id = x.value(0).toLongLong();
            i.codigo = x.value(1).toString();
            i.produto = x.value(2).toString();
            bool ok = false;
            i.quantid = br::numeroDe(x.value(3), &ok);
            if (!ok) {
                r.mensagem = recusa(QStringLiteral("a quantidade do item %1 não pôde ser lida").arg(nomeItem(i)));
                return r;
            }
            const QStringList produtos = produtosDoItem(i.codigo, &e);
            if (e) {
                r.mensagem = falha(e);
                return r;
            }
            if (produtos.isEmpty()) {
                r.mensagem = recusa(QStringLiteral("nenhum produto do cadastro tem o código %1 (item %2)")
                                        .arg(i.codigo, nomeItem(i)));
                return r;
            }
            if (produtos.size() > 1) {
                r.mensagem = recusa(QStringLiteral("mais de um produto do cadastro tem o código %1 (%2)")
                                        .arg(i.codigo, produtos.join(QStringLiteral(", "))));
                return r;
            }
            i.codigoProduto = produtos.front();
            Linhas qe;
            if (!consulta(QStringLiteral("SELECT typeof(QE) FROM CadProdutos WHERE Codigo = ?"), {i.codigoProduto}, &qe, &e)) {
                r.mensagem = falha(e);
                return r;
            }
            const QString tipo = qe.empty() ? QString() : qe.front().value(0).toString();
            // QE + ? on a missing or text stock would not give the stock back.
            if (tipo != QLatin1String("integer") && tipo != QLatin1String("real")) {
                r.mensagem = recusa(QStringLiteral("o estoque do produto %1 não pôde ser lido (item %2)")
                                        .arg(i.codigoProduto, nomeItem(i)));
                return r;
            }
            itens.push_back(i);
        }
    }

    for (const Item& i : itens) {
        if (!banco::executa(g::CaminhoBanco, QStringLiteral("UPDATE CadProdutos SET QE = QE + ? WHERE Codigo = ?"),
                            {i.quantid, i.codigoProduto}, &e)) {
            r.mensagem = QStringLiteral("Não foi possível devolver ao estoque o item %1, o movimento não foi cancelado, Verifique!!!")
                             .arg(nomeItem(i));
            if (!e.descricao.isEmpty()) r.mensagem += QLatin1Char('\n') + e.descricao;
            return r;
        }
        if (!banco::executa(g::CaminhoBanco, QStringLiteral("DELETE FROM MovProd WHERE rowid = ?"), {i.id}, &e)) {
            r.mensagem = falha(e);
            return r;
        }
    }
    if (!banco::executa(g::CaminhoBanco, QStringLiteral("DELETE FROM MovCaixa WHERE rowid = ?"), {idCaixa}, &e)) {
        r.mensagem = falha(e);
        return r;
    }
    if (!t.confirma()) {
        r.mensagem = falha(t.erro());
        return r;
    }
    r.cancelado = true;
    r.itens = int(itens.size());
    return r;
}

void atualizaCursores()
{
    // The journal window is unloaded after a cancel: its next use reads the journal afresh.
    if (frmMovProd::dtaMovProd().emUso()) frmMovProd::dtaMovProd().libera();
    // The product register stays loaded hidden; its set holds the stock given back.
    auto& produtos = frmCadProd::dtaCadProdutos();
    if (produtos.emUso()) (void)produtos.cursor().Refresh();   // an unreadable set shows empty, as at its load
}

} // namespace cancelamento
