#include "Fechamento.h"
#include "shop/DiarioProdutos.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"

namespace vendas {

void (*aposEscrita)(int passo) = nullptr;

namespace {

void passo(int* n)
{
    ++*n;
    if (aposEscrita) aposEscrita(*n);
}

} // namespace

Registro registraVenda(const Venda& v)
{
    Registro r;
    const QString principal = g::CaminhoBanco;
    banco::Transacao t(principal);
    if (!t.ativa()) {
        r.erro = t.erro();
        return r;
    }
    int n = 0;
    // The rows recorded are the rows read inside the lock, so what is deleted is what was sold.
    QVector<LinhaAberta> linhas;
    if (!leVendaAberta(v.aberta, &linhas, &r.erro)) return r;
    if (linhas.isEmpty()) {
        r.erro = {ErroSemRegistroAtual, QStringLiteral("a venda não tem itens")};
        return r;
    }
    const QVariant proximo = banco::valor(principal, QStringLiteral("SELECT coalesce(max(NumVenda), 0) + 1 FROM MovCaixa"), {}, &r.erro);
    if (r.erro || !proximo.isValid()) {
        if (!r.erro) r.erro = {ErroGenerico, QStringLiteral("não foi possível numerar a venda")};
        return r;
    }
    r.numero = proximo.toInt();
    passo(&n);

    const QString codCli = br::zeros(QString::number(v.cliente), 5);
    const bool credito = v.tipPagam == QLatin1String("Promissoria");
    const QVariant nada(QMetaType::fromType<QString>());
    if (!banco::executa(principal,
                        QStringLiteral("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, "
                                       "CodCli, Situacao, Documento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {r.numero, v.quando.date(), v.quando.time(), v.tipo, v.tipVenda, v.tipPagam,
                         QVariant::fromValue(v.valor), v.cdOper, codCli,
                         credito ? QVariant(QStringLiteral("EM ABERTO")) : nada, credito ? QVariant(v.nomeCliente) : nada},
                        &r.erro))
        return r;
    passo(&n);

    for (const LinhaAberta& l : linhas) {
        diario::LinhaMovProd m;
        m.numVenda = r.numero;
        m.hora = v.quando.time();
        m.dtBase = v.quando.date();
        m.produto = l.item.produto;
        m.pv = l.item.pv;
        m.quantid = Currency::fromDouble(l.item.qde).toDouble();   // four decimals, as money
        m.valor = l.item.valor;
        m.codigo = l.item.codigo;
        m.pc = l.item.pc;
        m.tipo = QStringLiteral("Saida");
        m.desconto = Currency::fromDouble(l.item.desconto).toDouble();
        m.tpVenda = v.tipVenda;
        m.tpPagam = v.tipPagam;
        m.cdOper = v.cdOper;
        m.codCli = codCli;
        if (!diario::insere(m, &r.erro)) return r;
        passo(&n);
        // On the row, never read-modify-write: another workstation's sale is not lost.
        // A product without stock sells from zero; one no longer in the catalogue changes nothing.
        if (!banco::executa(principal,
                            QStringLiteral("UPDATE CadProdutos SET QE = coalesce(QE, 0) - ?, dtUltVenda = ? WHERE Codigo = ?"),
                            {m.quantid, v.quando.date(), l.item.codigo}, &r.erro))
            return r;
        passo(&n);
    }
    for (const LinhaAberta& l : linhas) {
        if (!banco::executa(v.aberta.banco, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabelaDe(v.aberta)),
                            {l.id}, &r.erro))
            return r;
        passo(&n);
    }
    if (!t.confirma()) {
        r.erro = t.erro();
        return r;
    }
    passo(&n);
    r.itens = itensDe(linhas);
    r.ok = true;
    return r;
}

} // namespace vendas
