/*
 * Lists, adds, edits, pays and deletes bills with statements whose values are bound by position.
 * The view's condition on Situacao serves both the listing and the delete, so a delete stays
 * within the bills the view selects. A payment runs in one transaction: it reads the bill again,
 * compares it with what the user saw, works out the amount, updates the bill and then adds the
 * cash row. A failure at any step returns before the confirmation, so neither change stays.
 */
#include "Duplicatas.h"
#include "CursorCaixa.h"
#include "data/Criterios.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Dinheiro.h"
#include "platform/TextoBR.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>
#include <vector>

namespace duplicatas {

namespace {

const QString Pago = QStringLiteral("PAGO");

// The view's own condition on Situacao, as the register's filter writes it.
banco::Criterio criterioDa(Situacoes s)
{
    if (s == Situacoes::Todas) return {};
    return banco::comecaCom(QStringLiteral("Situacao"), s == Situacoes::Pagas ? Pago : QStringLiteral("ABERTO"));
}

// An invalid date is turned into a null of date type.
QVariant dataOuNada(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

Paga falhou(Desfecho d, const Erro& e = {})
{
    Paga r;
    r.desfecho = d;
    r.erro = e;
    return r;
}

// Runs one statement on the main database; the rows it changed in *mudadas.
bool executa(const QString& sql, const QVariantList& valores, int* mudadas, Erro* erro)
{
    // erro and mudadas must not be null here; mudadas is set on success alone.
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, erro)) return false;
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *erro = banco::traduz(q.lastError());
        return false;
    }
    for (const QVariant& v : valores) q.addBindValue(banco::paraBanco(v));
    if (!q.exec()) {
        *erro = banco::traduz(q.lastError());
        return false;
    }
    *mudadas = q.numRowsAffected();
    return true;
}

} // namespace

Consulta consulta(Situacoes s)
{
    // This view has no condition, so a WHERE would have nothing after it.
    if (s == Situacoes::Todas) return {QStringLiteral("SELECT * FROM Duplicatas ORDER BY Emissao"), {}};
    const banco::Criterio c = criterioDa(s);
    return {QStringLiteral("SELECT * FROM Duplicatas WHERE ") + c.texto + QStringLiteral(" ORDER BY Codigo"), c.valores};
}

QString documentoDaInclusao(const QString& digitado)
{
    if (!br::ehNumero(digitado)) return QString();
    // The cut comes before the padding: "1234567" gives "123456".
    return br::zeros(br::esquerda(digitado, 6), 6);
}

qint64 inclui(const Nova& n, Erro* erro)
{
    Erro e;
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, &e)) {
        if (erro) *erro = e;
        return 0;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Duplicatas (Descricao, Documento, Emissao, Vencimento, Valor, Situacao) "
                             "VALUES (?, ?, ?, ?, ?, 'ABERTO')"));
    // Bound in the order of the column list; Situacao is fixed in the statement.
    for (const QVariant& v : {QVariant(br::maiusculas(n.descricao)), QVariant(n.documento), dataOuNada(n.emissao), dataOuNada(n.vencimento),
                              QVariant::fromValue(n.valor)})
        q.addBindValue(banco::paraBanco(v));
    if (!q.exec()) {
        if (erro) *erro = banco::traduz(q.lastError());
        return 0;
    }
    return q.lastInsertId().toLongLong();
}

bool altera(qint64 codigo, const Alteracao& a, Erro* erro)
{
    Erro e;
    int mudadas = 0;
    const bool ok = executa(QStringLiteral("UPDATE Duplicatas SET Emissao = ?, Vencimento = ?, Documento = ?, Valor = ? "
                                           "WHERE Codigo = ?"),
                            {dataOuNada(a.emissao), dataOuNada(a.vencimento), a.documento, QVariant::fromValue(a.valor), codigo},
                            &mudadas, &e);
    // An UPDATE that finds no row is no database error; the count of zero tells that the bill is
    // gone.
    if (ok && mudadas == 0) e = {ErroRegistroExcluido, QStringLiteral("O registro foi excluído")};
    if (erro) *erro = e;
    return !e;
}

std::optional<Currency> valorPago(Currency valor, Currency juros, Currency desconto)
{
    // 100.00 with interest 2.50 and discount 5.00 gives 97.50. Interest is rounded before it is
    // added, but the discount is taken off as given and the result rounded: 5.004 leaves 97.496,
    // which becomes 97.50. A sum or difference that does not fit gives nothing.
    const std::optional<Currency> comJuros = valor.mais(juros.arredondado(2));
    if (!comJuros) return std::nullopt;
    const std::optional<Currency> r = comJuros->menos(desconto);
    // Its sign reversed goes to the cash row: the one value without an opposite is refused too.
    if (!r || r->raw() <= std::numeric_limits<int64_t>::min() + Currency::Escala) return std::nullopt;
    return r->arredondado(2);
}

Paga paga(const Pagamento& p)
{
    const QString principal = g::CaminhoBanco;
    banco::Transacao t(principal);
    if (!t.ativa()) return falhou(Desfecho::Falha, t.erro());

    // The bill as it stands under the lock: what another workstation did first wins.
    Erro e;
    std::vector<QVariantList> conta;
    if (!banco::linhas(principal, QStringLiteral("SELECT Situacao, Valor FROM Duplicatas WHERE Codigo = ?"), {p.codigo},
                       &conta, &e))
        return falhou(Desfecho::Falha, e);
    // The order of the checks decides the answer: a bill that is gone, then one already paid, then
    // one changed.
    if (conta.empty()) return falhou(Desfecho::Excluida);
    const QString situacao = conta.front()[0].toString();
    if (situacao == Pago) return falhou(Desfecho::JaPaga);
    // A bill stored without an amount is one of nothing, as the register shows it.
    const dinheiro::Lido valor = dinheiro::de(conta.front()[1]);
    // An empty amount passes and counts as zero; another unreadable value stops the payment.
    if (!valor.ok() && valor.leitura != dinheiro::Leitura::Vazio)
        return falhou(Desfecho::Falha, {ErroConversao, QString::fromUtf8("o valor da conta não é um número")});
    // The user confirmed the payment from the values on the screen, so a change in either makes
    // that confirmation stale.
    if (situacao != p.situacaoVista || valor.valor != p.valorVisto) return falhou(Desfecho::Alterada);
    const std::optional<Currency> novo = valorPago(valor.valor, p.juros, p.desconto);
    if (!novo) return falhou(Desfecho::ForaDaFaixa);

    int mudadas = 0;
    if (!executa(QStringLiteral("UPDATE Duplicatas SET Juros = ?, Desconto = ?, Valor = ?, Situacao = 'PAGO', Pagamento = ? "
                                "WHERE Codigo = ?"),
                 {QVariant::fromValue(p.juros.arredondado(2)), QVariant::fromValue(p.desconto.arredondado(2)),
                  QVariant::fromValue(*novo), p.pagamento, p.codigo},
                 &mudadas, &e))
        return falhou(Desfecho::Falha, e);
    if (mudadas != 1) return falhou(Desfecho::Excluida);

    // Numbered inside the transaction and after the bill's update, so the number is read just
    // before its row is added. A result of 0 means no number could be had.
    const qint64 numero = caixa::proximoNumero(&e);
    if (e || numero <= 0) return falhou(Desfecho::Falha, e ? e : Erro{ErroGenerico, QStringLiteral("não foi possível numerar o pagamento")});
    const QString zero = QStringLiteral("0");
    // The cash row takes the opposite sign: a payment of 97.50 is stored as -97.50.
    if (!executa(QStringLiteral("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, "
                                "Situacao) VALUES (?, ?, ?, 'Pagamento de duplicatas', ?, ?, ?, ?, ?, 'PAGO')"),
                 {numero, p.quando.date(), p.quando.time(), zero, zero, QVariant::fromValue(-*novo), zero, zero}, &mudadas, &e))
        return falhou(Desfecho::Falha, e);
    // Success is reported after the confirmation, since without it neither write stays.
    if (!t.confirma()) return falhou(Desfecho::Falha, t.erro());
    Paga r;
    r.desfecho = Desfecho::Pago;
    r.valorPago = *novo;
    r.numVenda = numero;
    return r;
}

Exclusao excluiPorVencimento(Situacoes vista, const QDate& inicial, const QDate& final)
{
    Exclusao r;
    const banco::Criterio c = criterioDa(vista);
    // A stored date may carry a time of day: the day after the last bounds the range.
    QVariantList valores{inicial, final.addDays(1)};
    // The dates come first because their placeholders do; the view's value, if it has one,
    // follows.
    valores += c.valores;
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        r.erro = t.erro();
        return r;
    }
    // From 1 to 31 March the upper bound is 1 April, itself left out. A null due date meets
    // neither comparison, so that bill stays.
    if (!executa(QStringLiteral("DELETE FROM Duplicatas WHERE Vencimento >= ? AND Vencimento < ?")
                     + (c.texto.isEmpty() ? QString() : QStringLiteral(" AND ") + c.texto),
                 valores, &r.excluidas, &r.erro))
        return r;
    if (!t.confirma()) {
        r.erro = t.erro();
        // The count was set by the DELETE, which did not take effect.
        r.excluidas = 0;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace duplicatas
