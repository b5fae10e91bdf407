#include "Mesas.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace mesas {

namespace {

bool valida(int numero) { return numero >= 1 && numero <= Quantidade; }

// One first row per table that has rows, each taken by rowid inside its own table.
QString sqlMesas()
{
    QStringList partes;
    for (int n = 1; n <= Quantidade; ++n)
        partes << QStringLiteral("SELECT %1, Situacao, Produto FROM (SELECT Situacao, Produto FROM %2 ORDER BY rowid LIMIT 1)")
                      .arg(n)
                      .arg(vendas::tabelaDe(vendaDa(n)));
    return partes.join(QStringLiteral(" UNION ALL "));
}

ResultadoTransferencia recusa(Transferencia t, const QString& texto)
{
    ResultadoTransferencia r;
    r.resultado = t;
    r.erro = {ErroGenerico, texto};
    return r;
}

} // namespace

QString tabela(int numero) { return QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')); }

vendas::VendaAberta vendaDa(int numero) { return {g::CaminhoBanco, tabela(numero)}; }

Estado estadoDe(bool temLinhas, const QString& situacao)
{
    if (!temLinhas) return Estado::Livre;
    if (situacao == QLatin1String("RESER")) return Estado::Reservada;
    if (situacao == QLatin1String("DESAT")) return Estado::Desativada;
    return Estado::EmUso;
}

bool leMesas(QVector<Mesa>* mesas, Erro* erro)
{
    mesas->fill(Mesa{}, Quantidade);
    QSqlDatabase db;
    Erro e;
    if (!banco::abre(g::CaminhoBanco, &db, &e)) {
        if (erro) *erro = e;
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sqlMesas())) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    while (q.next()) {
        const int n = q.value(0).toInt();
        if (!valida(n)) continue;
        (*mesas)[n - 1] = {estadoDe(true, q.value(1).toString()), q.value(2).toString()};
    }
    if (q.lastError().isValid()) {
        if (erro) *erro = banco::traduz(q.lastError());
        return false;
    }
    return true;
}

ResultadoTransferencia transfere(int origem, int destino)
{
    const QString nomeOrigem = tabela(origem), nomeDestino = tabela(destino);
    const QString semConta = QStringLiteral("a mesa %1 não está em uso").arg(nomeOrigem);
    const QString ocupada = QStringLiteral("a mesa %1 não está vazia").arg(nomeDestino);
    if (!valida(origem)) return recusa(Transferencia::OrigemSemConta, semConta);
    if (!valida(destino) || destino == origem) return recusa(Transferencia::DestinoOcupado, ocupada);

    ResultadoTransferencia r;
    const QString principal = g::CaminhoBanco;
    const QString de = vendas::tabelaDe(vendaDa(origem)), para = vendas::tabelaDe(vendaDa(destino));
    banco::Transacao t(principal);
    if (!t.ativa()) {
        r.erro = t.erro();
        return r;
    }
    // The states as they are now, under the write lock: another workstation may have opened,
    // closed or reserved either table since the map was painted.
    const QVariant situacao = banco::valor(principal, QStringLiteral("SELECT coalesce(Situacao, '') FROM %1 ORDER BY rowid LIMIT 1").arg(de),
                                           {}, &r.erro);
    if (r.erro) return r;
    if (estadoDe(situacao.isValid(), situacao.toString()) != Estado::EmUso) return recusa(Transferencia::OrigemSemConta, semConta);
    const QVariant linhasDestino = banco::valor(principal, QStringLiteral("SELECT count(*) FROM %1").arg(para), {}, &r.erro);
    if (r.erro) return r;
    if (linhasDestino.toInt() != 0) return recusa(Transferencia::DestinoOcupado, ocupada);
    const QVariant linhas = banco::valor(principal, QStringLiteral("SELECT count(*) FROM %1").arg(de), {}, &r.erro);
    if (r.erro) return r;

    const QString colunas = QStringLiteral("desconto, Valor, qde, pv, pc, Produto, Codigo, grupo, labor, TP_PROD, ICMS, Situacao");
    // In the origin's order: the destination's new identities follow it.
    if (!banco::executa(principal, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid").arg(para, colunas, de), {},
                        &r.erro)
        || !banco::executa(principal, QStringLiteral("DELETE FROM %1").arg(de), {}, &r.erro))
        return r;
    if (!t.confirma()) {
        r.erro = t.erro();
        return r;
    }
    r.resultado = Transferencia::Feita;
    r.linhas = linhas.toInt();
    return r;
}

} // namespace mesas
