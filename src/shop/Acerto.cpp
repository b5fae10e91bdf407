/*
 * Settles a client's open credit sales and builds the lines of the payment voucher. Rows read from
 * MovCaixa become a list of Conta; conta picks the marked open ones into a Contagem, and that
 * snapshot travels inside Recebimento to fecha. The closing trusts neither the snapshot nor the
 * marks: inside one transaction it reads both again and writes only if they still agree with what
 * was counted. Totals, shares and checks work on values passed in and touch no database. Helpers
 * report failure through an Erro and a false result, so each step stops the ones after it.
 */
#include "Acerto.h"
#include "shop/CursorCaixa.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Dinheiro.h"
#include "platform/TextoBR.h"
#include "printing/Colunas.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace acerto {

namespace {

const QString Aberto = QStringLiteral("EM ABERTO");
// The UPDATE in grava spells this same word inside its SQL, so a change here must be made there
// too.
const QString Pago = QStringLiteral("PAGO");
const QString Promissoria = QStringLiteral("Promissoria");

// Money of a row as the window reads it: stored value to the cent.
Currency centavos(Currency v) { return v.arredondado(2); }

Currency moedaDe(const QVariant& v) { return dinheiro::de(v).valor; }

Erro erroDe(const QSqlQuery& q) { return banco::traduz(q.lastError()); }

// Binds by position, so the values must be listed in the order of the question marks. The error is
// written only on failure, through a pointer that must not be null.
bool executa(QSqlQuery& q, const QVariantList& valores, Erro* erro)
{
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, banco::paraBanco(valores[i]));
    if (q.exec()) return true;
    *erro = erroDe(q);
    return false;
}

bool prepara(QSqlQuery& q, const QString& sql, Erro* erro)
{
    if (q.prepare(sql)) return true;
    *erro = erroDe(q);
    return false;
}

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

const QString Titulo = QStringLiteral("Recebimento de Venda a Prazo");
QString linhaPagamento(const QDate& d) { return QStringLiteral("    Pagamento  ") + br::data(d); }
QString linhaValor(Currency v) { return QStringLiteral("    Valor      ") + br::moeda(v); }
QString linhaCliente(const Comprovante& c) { return QStringLiteral("Cliente.: ") + c.codigo + u' ' + c.nome; }

} // namespace

QString consultaContas()
{
    return QStringLiteral("SELECT * FROM MovCaixa WHERE TipPagam = ? AND CodCli = ? ORDER BY Data");
}

// Type first, then client, matching the marks in consultaContas and in the query of leContas,
// which both take these values.
QVariantList valoresContas(const QString& codigo) { return {Promissoria, codigo}; }

bool leContas(const QString& codigo, QVector<Conta>* contas, Erro* erro)
{
    // Cleared before anything can fail, so a false result leaves an empty list and not the rows of
    // an earlier read.
    contas->clear();
    // A local error, because the helpers write through their pointer while the caller may pass
    // null.
    Erro e;
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, &e)) {
        if (erro) *erro = e;
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The cursor's own order: by date, then by identity.
    if (!prepara(q,
                 QStringLiteral("SELECT rowid, Data, TipPagam, Valor, Situacao, Verifica FROM MovCaixa "
                                "WHERE TipPagam = ? AND CodCli = ? ORDER BY Data, rowid"),
                 &e)
        || !executa(q, valoresContas(codigo), &e)) {
        if (erro) *erro = e;
        return false;
    }
    while (q.next()) {
        Conta c;
        c.id = q.value(0).toLongLong();
        // The first ten characters are the ISO date: "2024-03-05 00:00:00" reads as 2024-03-05.
        // Null or other text gives an invalid date and the row is still listed.
        c.data = QDate::fromString(texto(q.value(1)).left(10), Qt::ISODate);
        c.tipPagam = texto(q.value(2));
        c.valor = moedaDe(q.value(3));
        c.situacao = texto(q.value(4));
        c.marcada = texto(q.value(5)) == QLatin1String("x");
        contas->push_back(c);
    }
    // next() returns false both at the end and on a read error. Without this check a list cut
    // short would pass for the whole debt.
    if (q.lastError().isValid()) {
        if (erro) *erro = erroDe(q);
        contas->clear();
        return false;
    }
    return true;
}

Totais totaisDe(const QVector<Conta>& contas)
{
    Totais t;
    for (const Conta& c : contas) {
        // Each value is rounded before it is added, so the totals match the cents shown: two rows
        // of 10.004 make 20.00, not 20.01.
        const Currency v = centavos(c.valor);
        (c.situacao == Pago ? t.pago : t.aPagar) += v;
        ++(c.situacao == Pago ? t.linhasPagas : t.linhasAPagar);
        t.compras += v;
    }
    return t;
}

Contagem conta(const QVector<Conta>& contas)
{
    Contagem k;
    for (const Conta& c : contas) {
        // A mark left on a paid row counts for nothing. When no row qualifies, the sum stays zero
        // and the date invalid.
        if (!c.marcada || c.situacao != Aberto) continue;
        k.contas.push_back(c);
        k.soma += centavos(c.valor);
        k.dataDivida = c.data;
        k.tipPagamDivida = c.tipPagam;
    }
    return k;
}

// A changed debt outranks changed marks: the first counted row that is missing, no longer open or
// of another stored value ends the search. The value is compared unrounded.
Mudanca compara(const Contagem& contada, const QVector<Conta>& agora)
{
    QList<qint64> antes, depois;
    for (const Conta& c : contada.contas) {
        const auto it = std::find_if(agora.begin(), agora.end(), [&c](const Conta& a) { return a.id == c.id; });
        if (it == agora.end() || it->situacao != Aberto || it->valor != c.valor) return Mudanca::ContaAlterada;
        antes << c.id;
    }
    for (const Conta& c : conta(agora).contas) depois << c.id;
    // Sorted so that only the set of rows matters, not their order. Rows 4 and 7 counted, then 4,
    // 7 and 9 marked, gives MarcasAlteradas.
    std::sort(antes.begin(), antes.end());
    std::sort(depois.begin(), depois.end());
    return antes == depois ? Mudanca::Nenhuma : Mudanca::MarcasAlteradas;
}

// With rows of 50, 30 and 40 and 60 received, the shares are 50, 10 and 0. There is one share per
// row at the same index, which grava relies on.
QVector<Currency> reparte(const QVector<Conta>& contadas, Currency recebido)
{
    QVector<Currency> partes;
    // std::clamp needs an upper bound not below the lower one. Starting at zero or more, and
    // taking off at most what is left, keeps that true for each row.
    Currency resta = std::max(Currency(), recebido);
    for (const Conta& c : contadas) {
        const Currency parte = std::clamp(centavos(c.valor), Currency(), resta);
        partes.push_back(parte);
        resta -= parte;
    }
    return partes;
}

// Both limits are allowed: zero passes, and so does the whole debt.
Recusa verificaRecebido(Currency recebido, Currency divida)
{
    if (recebido < Currency()) return Recusa::RecebidoNegativo;
    if (recebido > divida) return Recusa::RecebidoAcimaDaDivida;
    return Recusa::Nenhuma;
}

// The parsed discount is handed back even when it is refused as negative or too high; for
// unreadable text the caller's value is left untouched.
Recusa verificaDesconto(const QString& desconto, Currency recebido, Currency* valor)
{
    Currency d;
    if (!desconto.trimmed().isEmpty()) {
        bool ok = false;
        d = Currency::fromText(desconto, &ok);
        if (!ok) return Recusa::DescontoInvalido;
    }
    // Rounded before the limits are checked, so the value checked is the one the caller receives.
    d = centavos(d);
    if (valor) *valor = d;
    if (d < Currency()) return Recusa::DescontoNegativo;
    if (d > recebido) return Recusa::DescontoAcimaDoRecebido;
    return Recusa::Nenhuma;
}

QString mensagem(Recusa r)
{
    switch (r) {
    case Recusa::Nenhuma: return {};
    case Recusa::RecebidoNegativo: return QString::fromUtf8("O Valor de recebimento não pode ser negativo, Verifique!!!");
    case Recusa::RecebidoAcimaDaDivida: return QString::fromUtf8("O Valor de recebimento não pode ser maior que o da dÍvida");
    case Recusa::DescontoInvalido: return QString::fromUtf8("O Desconto deve ser um valor, Verifique!!!");
    case Recusa::DescontoNegativo: return QString::fromUtf8("O Desconto não pode ser negativo, Verifique!!!");
    case Recusa::DescontoAcimaDoRecebido:
        return QString::fromUtf8("O Desconto não pode ser maior que o valor recebido, Verifique!!!");
    }
    return {};
}

namespace {
bool grava(const Recebimento& r, Fechamento* f);
}

Fechamento fecha(const Recebimento& r)
{
    Fechamento f;
    if (r.contagem.contas.isEmpty()) {
        f.erro = {ErroSemRegistroAtual, QString::fromUtf8("nenhuma conta foi marcada")};
        return f;
    }
    // The same limits as the checks of the typed text, applied again because Recebimento is filled
    // by the caller and its total and remainder are plain subtractions.
    if (verificaRecebido(r.recebido, r.contagem.soma) != Recusa::Nenhuma || r.desconto < Currency()
        || r.desconto > r.recebido) {
        f.erro = {ErroConversao, QString::fromUtf8("valor ou desconto inválido")};
        return f;
    }
    banco::Transacao t(g::CaminhoBanco);
    if (!t.ativa()) {
        f.erro = t.erro();
        return f;
    }
    // confirma runs only when grava succeeded. An error set by grava is kept, and the
    // transaction's own is taken only when there is none.
    if (!grava(r, &f) || !t.confirma()) {
        if (!f.erro) f.erro = t.erro();
        // The numbers may already have been filled in for rows that were not kept.
        f.recibo = f.restante = 0;
        return f;
    }
    f.ok = true;
    return f;
}

namespace {
// The writes of the closing inside the caller's transaction; its statements are gone before
// the commit, so a commit that fails leaves nothing of them holding the file.
bool grava(const Recebimento& r, Fechamento* fe)
{
    Fechamento& f = *fe;
    const QVector<Conta>& contas = r.contagem.contas;
    const QVector<Currency> partes = reparte(contas, r.recebido);
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, &f.erro)) return false;

    // Each counted row again, under the lock: still this client's open credit sale, of the value
    // the amount was worked out from. Anything else was settled or changed meanwhile.
    QSqlQuery le(db);
    le.setForwardOnly(true);
    QSqlQuery paga(db);
    if (!prepara(le, QStringLiteral("SELECT Situacao, Valor, CodCli FROM MovCaixa WHERE rowid = ?"), &f.erro)
        || !prepara(paga,
                    QStringLiteral("UPDATE MovCaixa SET Verifica = '', Valor = ?, CD_OPER = ?, Situacao = 'PAGO' WHERE rowid = ?"),
                    &f.erro))
        return false;
    // All counted rows are checked before the first UPDATE, so a mismatch in the last one is found
    // with nothing yet written.
    for (int i = 0; i < contas.size(); ++i) {
        const Conta& c = contas[i];
        if (!executa(le, {c.id}, &f.erro)) return false;
        const bool igual = le.next() && texto(le.value(0)) == Aberto && moedaDe(le.value(1)) == c.valor
                           && texto(le.value(2)).compare(r.codigo, Qt::CaseInsensitive) == 0;
        // A failed read also makes igual false, so it is told apart here before being reported as
        // a change by another workstation.
        if (le.lastError().isValid()) {
            f.erro = erroDe(le);
            return false;
        }
        // Ends this row's read before the statement runs again with the next id.
        le.finish();
        if (!igual) {
            f.mudou = true;
            f.erro = {ErroRegistroExcluido, QString::fromUtf8("uma das contas marcadas já foi paga ou alterada em outra estação")};
            return false;
        }
    }
    // The marks under the lock too (the counted rows were just checked): the rows paid are
    // exactly the rows marked now.
    QVector<Conta> agora;
    if (!leContas(r.codigo, &agora, &f.erro)) return false;
    if (compara(r.contagem, agora) != Mudanca::Nenhuma) {
        f.marcasMudaram = true;
        f.erro = {ErroRegistroExcluido, QString::fromUtf8("as contas marcadas foram alteradas depois da confirmação do valor")};
        return false;
    }
    // Rows the amount does not reach are also set PAGO, with value 0, since their debt moves to
    // the remainder row. For 50, 30 and 40 with 60 received, the rows become 50, 10 and 0 and the
    // remainder carries 60.
    for (int i = 0; i < contas.size(); ++i) {
        const Conta& c = contas[i];
        // A row the amount covers keeps its value as stored.
        const Currency novo = partes[i] < centavos(c.valor) ? partes[i] : c.valor;
        if (!executa(paga, {QVariant::fromValue(novo), r.cdOper, c.id}, &f.erro)) return false;
    }

    const QString codCli = br::zeros(r.codigo, 5);
    // A null of text type, for the receipt's Situacao and Documento.
    const QVariant nada(QMetaType::fromType<QString>());
    QSqlQuery insere(db);
    if (!prepara(insere,
                 QStringLiteral("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, CD_OPER, tipVenda, tipPagam, Valor, "
                                "CodCli, Situacao, Documento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 &f.erro))
        return false;
    // A number of zero or less counts as failure, even with no error set.
    auto numero = [&f](qint64* n) {
        *n = caixa::proximoNumero(&f.erro);
        return !f.erro && *n > 0;
    };
    // The number must be taken first: the insert's value list reads f.recibo, and the left side of
    // the || has filled it by then. This row is paid in "Dinheiro", so leContas does not pick it
    // up as a debt.
    if (!numero(&f.recibo)
        || !executa(insere,
                    {f.recibo, r.quando.date(), r.quando.time(), QStringLiteral("Recebimento de vendas a prazo"), r.cdOper,
                     QStringLiteral("A vista"), QStringLiteral("Dinheiro"), QVariant::fromValue(r.total()), codCli, nada, nada},
                    &f.erro))
        return false;
    // The discount lowers the receipt, not the debt settled: 120 owed, 60 received and 5 off gives
    // a receipt of 55 and a remainder of 60. The remainder keeps the last counted row's date and
    // payment type and is open, so it can be settled later like any other row.
    if (r.restante() != Currency()) {
        if (!numero(&f.restante)
            || !executa(insere,
                        {f.restante, r.contagem.dataDivida, r.quando.time(), QStringLiteral("Restante de Pagamento"), r.cdOper,
                         QStringLiteral("A Prazo"), r.contagem.tipPagamDivida, QVariant::fromValue(r.restante()), codCli,
                         Aberto, r.nome},
                        &f.erro))
            return false;
    }
    return true;
}
} // namespace

int viasDe(const QString& resposta, bool porta)
{
    bool ok = false;
    const double n = br::paraNumero(resposta, &ok);
    if (!ok || !std::isfinite(n)) return porta ? 1 : 0;
    // Capping before the conversion to int keeps a huge answer from overflowing it; the next line
    // does the same for large negative ones.
    if (n >= 3) return 3;
    return n < 1 ? 0 : int(std::floor(n));
}

relatorios::Texto comprovantePorta(const Comprovante& c, int vias)
{
    relatorios::Texto t;
    const QString regra(relatorios::LarguraLinha, u'-');
    for (int via = 1; via <= vias; ++via) {
        // The first copy adds no header of its own.
        if (via > 1) t.corpo << QStringLiteral("%1-VIA").arg(via) << relatorios::cabecalhoDe(c.loja);
        t.corpo << linhaCliente(c) << regra << relatorios::centrado(Titulo) << regra << linhaPagamento(c.data)
                << linhaValor(c.valor) << regra << QString() << QString();
    }
    // Set once, outside the loop, so the tail follows the last copy and not each one.
    t.caudaPorta = 8;
    return t;
}

QStringList comprovanteImpressora(const Comprovante& c, int via, int espacos)
{
    QStringList r;
    const QString margem(4, u' ');
    const QString regra(83, u'-');
    if (via > 1) {
        for (int i = 0; i < 6; ++i) r << QStringLiteral(".");
        r << margem + QStringLiteral("%1-VIA").arg(via);
    }
    QStringList corpo = relatorios::cabecalhoDe(c.loja);
    // The header's last line gives way to the wider rule, so cabecalhoDe must return at least one
    // line.
    corpo.last() = regra;
    corpo << linhaCliente(c) << regra << QString(25, u' ') + Titulo << regra << linhaPagamento(c.data) << linhaValor(c.valor)
          << regra;
    // The margin goes on here for the body; the dot lines and the trailing blank lines stay
    // without it. The title, with its own 25 spaces, starts at column 30.
    for (const QString& l : corpo) r << margem + l;
    for (int i = 0; i < espacos; ++i) r << QString();
    return r;
}

} // namespace acerto
