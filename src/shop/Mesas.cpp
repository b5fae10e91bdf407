#include "Mesas.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace mesas {

namespace {

bool valida(int numero) { return numero >= 1 && numero <= Quantidade; }

// A table's first row in its own order (by rowid), which gives its state.
QString sqlPrimeira(int n)
{
    return QStringLiteral("SELECT Situacao, Produto FROM %1 ORDER BY rowid LIMIT 1").arg(vendas::tabelaDe(vendaDa(n)));
}

// One first row per table that has rows.
QString sqlMesas()
{
    QStringList partes;
    for (int n = 1; n <= Quantidade; ++n) partes << QStringLiteral("SELECT %1, * FROM (%2)").arg(n).arg(sqlPrimeira(n));
    return partes.join(QStringLiteral(" UNION ALL "));
}

// The error of one table's statement, naming the table the user has to look at.
Erro daMesa(int n, const Erro& e)
{
    QString texto;
    if (e.numero == ErroTabelaInexistente)
        texto = QStringLiteral("A tabela da mesa %1 não existe no banco de dados").arg(tabela(n));
    else if (e.numero == ErroCampoInexistente)
        texto = QStringLiteral("A tabela da mesa %1 está danificada (faltam colunas): %2").arg(tabela(n), e.descricao);
    else
        texto = QStringLiteral("A tabela da mesa %1 não pôde ser lida: %2").arg(tabela(n), e.descricao);
    return {e.numero, texto};
}

// A fault of the whole file, the same for every table: reading them one by one would only wait
// 150 times for it.
bool doArquivo(const Erro& e) { return e.numero == ErroBloqueado || e.numero == ErroArquivoInexistente; }

Mesa mesaDe(const std::vector<QVariantList>& linhas)
{
    if (linhas.empty()) return {};
    return {estadoDe(true, linhas.front().value(0).toString()), linhas.front().value(1).toString(), {}};
}

// The table's state as it is now (inside the caller's transaction).
bool leUma(int n, Mesa* m, Erro* erro)
{
    std::vector<QVariantList> linhas;
    Erro e;
    if (!banco::linhas(g::CaminhoBanco, sqlPrimeira(n), {}, &linhas, &e)) {
        *erro = doArquivo(e) ? e : daMesa(n, e);
        m->erro = *erro;
        return false;
    }
    *m = mesaDe(linhas);
    return true;
}

bool ehMarca(Estado e) { return e == Estado::Reservada || e == Estado::Desativada; }

// The table's state read inside the caller's transaction, which holds the write lock.
bool estadoSobATrava(int numero, const banco::Transacao& t, Mesa* m, Erro* erro)
{
    if (!valida(numero)) {
        *erro = {ErroGenerico, QStringLiteral("Mesa %1 inválida").arg(numero)};
        return false;
    }
    if (!t.ativa()) {
        *erro = t.erro();
        return false;
    }
    return leUma(numero, m, erro);
}

// Each table on its own, after the one statement failed on some of them.
bool leUmaAUma(QVector<Mesa>* mesas, Erro* erro)
{
    QStringList falhas;
    int numero = SemErro;
    for (int n = 1; n <= Quantidade; ++n) {
        Erro e;
        if (leUma(n, &(*mesas)[n - 1], &e)) continue;
        if (doArquivo(e)) {
            mesas->fill(Mesa{{}, {}, e}, Quantidade);
            if (erro) *erro = e;
            return false;
        }
        if (numero == SemErro) numero = e.numero;
        falhas << e.descricao;
    }
    if (falhas.isEmpty()) return true;   // they could be read now: the fault was passing
    if (erro) *erro = {numero, falhas.join(u'\n')};
    return false;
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
    // A fault of the whole file leaves no table read.
    const auto semNenhuma = [&](const Erro& e) {
        mesas->fill(Mesa{{}, {}, e}, Quantidade);
        if (erro) *erro = e;
        return false;
    };
    QSqlDatabase db;
    Erro e;
    if (!banco::abre(g::CaminhoBanco, &db, &e)) return semNenhuma(e);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.exec(sqlMesas());
    while (ok && q.next()) {
        const int n = q.value(0).toInt();
        if (!valida(n)) continue;
        (*mesas)[n - 1] = {estadoDe(true, q.value(1).toString()), q.value(2).toString(), {}};
    }
    if (ok && !q.lastError().isValid()) return true;
    e = banco::traduz(q.lastError());
    q.finish();
    mesas->fill(Mesa{}, Quantidade);
    if (doArquivo(e)) return semNenhuma(e);
    return leUmaAUma(mesas, erro);
}

QString textoDaMarca(const QString& texto) { return texto.isEmpty() ? QStringLiteral("-") : texto.left(45); }

ResultadoMarca marca(int numero, Estado estado, const QString& texto)
{
    ResultadoMarca r;
    const QString principal = g::CaminhoBanco;
    banco::Transacao t(principal);
    // Under the write lock: another workstation may have started a bill there since the map
    // was painted, and a marker among its items would become a priceless item of that bill.
    if (!ehMarca(estado) || !estadoSobATrava(numero, t, &r.atual, &r.erro)) return r;
    if (r.atual.estado != Estado::Livre) {
        r.resultado = Marcacao::Ocupada;
        return r;
    }
    if (!banco::executa(principal, QStringLiteral("INSERT INTO %1 (Codigo, Produto, Situacao) VALUES (?, ?, ?)").arg(vendas::tabelaDe(vendaDa(numero))),
                        {tabela(numero), textoDaMarca(texto),
                         estado == Estado::Reservada ? QStringLiteral("RESER") : QStringLiteral("DESAT")},
                        &r.erro))
        return r;
    if (!t.confirma()) {
        r.erro = t.erro();
        return r;
    }
    r.resultado = Marcacao::Feita;
    r.atual = {estado, textoDaMarca(texto), {}};
    return r;
}

ResultadoLibera libera(int numero, Estado confirmado)
{
    ResultadoLibera r;
    const QString principal = g::CaminhoBanco;
    banco::Transacao t(principal);
    if (!estadoSobATrava(numero, t, &r.atual, &r.erro)) return r;
    if (r.atual.estado != confirmado || !ehMarca(confirmado)) {
        r.resultado = Liberacao::Mudou;
        return r;
    }
    QSqlDatabase db;
    if (!banco::abre(principal, &db, &r.erro)) return r;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE Situacao IN ('RESER', 'DESAT')").arg(vendas::tabelaDe(vendaDa(numero))));
    if (!q.exec()) {
        r.erro = banco::traduz(q.lastError());
        return r;
    }
    r.removidas = q.numRowsAffected();
    q.finish();
    if (!t.confirma()) {
        r.erro = t.erro();
        r.removidas = 0;
        return r;
    }
    r.resultado = Liberacao::Feita;
    return r;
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
