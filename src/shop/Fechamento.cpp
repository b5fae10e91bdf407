#include "Fechamento.h"
#include "shop/CursorCaixa.h"
#include "shop/DiarioProdutos.h"
#include "data/ErroTexto.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/TextoBR.h"
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace vendas {

namespace {

const QString Registradas = QStringLiteral("VendasRegistradas");   // main database
const QString Identidades = QStringLiteral("IdentidadeVenda");     // the walk-in sale's file

// A table of that file as a statement names it, quoted as the open sale's own.
QString tabelaQualificada(const QString& banco, const QString& tabela) { return tabelaDe({banco, tabela}); }

// 128 random bits: no two open sales of any workstation share one.
QString novaIdentidade()
{
    quint32 b[4];
    QRandomGenerator::system()->fillRange(b);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b), sizeof b).toHex());
}

// A write on one of the identity's tables (and no other), which an older file lacks until then:
// created where missing, inside the caller's transaction (a failure leaves nothing).
bool gravaNa(const QString& banco, const QString& tabela, const QString& sql, const QVariantList& valores, Erro* erro)
{
    if (banco::executa(banco, sql, valores, erro)) return true;
    if (erro->numero != ErroTabelaInexistente) return false;
    esquema::criaTabela(tabela, banco);   // when it could not, the statement says why
    return banco::executa(banco, sql, valores, erro);
}

// The first row of a query; a missing table reads as no row (nothing was ever stored there).
bool le(const QString& banco, const QString& sql, const QVariantList& valores, QVariantList* linha, Erro* erro)
{
    linha->clear();
    std::vector<QVariantList> l;
    Erro e;
    if (!banco::linhas(banco, sql, valores, &l, &e)) {
        if (e.numero == ErroTabelaInexistente) return true;
        *erro = e;
        return false;
    }
    if (!l.empty()) *linha = l.front();
    return true;
}

// The sale recorded under an identity, if any.
struct Achada {
    bool achada = false;
    int numero = 0;
    qint64 ultimaLinha = 0;
};
bool procura(const QString& identidade, Achada* a, Erro* erro)
{
    *a = {};
    QVariantList l;
    if (!le(g::CaminhoBanco,
            QStringLiteral("SELECT NumVenda, UltimaLinha FROM %1 WHERE Identidade = ?").arg(tabelaQualificada(g::CaminhoBanco, Registradas)),
            {identidade}, &l, erro))
        return false;
    if (l.isEmpty()) return true;
    *a = {true, l[0].toInt(), l[1].toLongLong()};
    return true;
}

// The identity of the walk-in sale kept in that file (empty when it has none yet).
bool identidadeDe(const QString& banco, QString* identidade, Erro* erro)
{
    QVariantList l;
    if (!le(banco, QStringLiteral("SELECT Identidade FROM %1 ORDER BY rowid LIMIT 1").arg(tabelaQualificada(banco, Identidades)), {}, &l,
            erro))
        return false;
    *identidade = l.isEmpty() ? QString() : l[0].toString();
    return true;
}

// The open sale's identity, given one first (committed on its own) when it has none: it must be
// in the file before a sale recorded under it is.
bool identidadeDaVenda(const VendaAberta& v, QString* identidade, Erro* erro)
{
    if (!identidadeDe(v.banco, identidade, erro)) return false;
    if (!identidade->isEmpty()) return true;
    const QString nova = novaIdentidade();
    banco::Transacao t(v.banco);
    if (!t.ativa()) {
        *erro = t.erro();
        return false;
    }
    if (!gravaNa(v.banco, Identidades, QStringLiteral("INSERT INTO %1 (Identidade) VALUES (?)").arg(tabelaQualificada(v.banco, Identidades)),
                 {nova}, erro))
        return false;
    if (!t.confirma()) {
        *erro = t.erro();
        return false;
    }
    *identidade = nova;
    return true;
}

// The recorded rows (up to 'ultimaLinha') out of the open sale and a new identity for what comes
// next, in one transaction of the open sale's file; nothing when the identity was renewed already.
// 'removidas' counts the rows taken out.
bool esvazia(const VendaAberta& v, const QString& identidade, qint64 ultimaLinha, int* removidas, Erro* erro)
{
    *removidas = 0;
    banco::Transacao t(v.banco);
    if (!t.ativa()) {
        *erro = t.erro();
        return false;
    }
    QString atual;
    if (!identidadeDe(v.banco, &atual, erro)) return false;
    if (atual != identidade) return true;
    QSqlDatabase db;
    if (!banco::abre(v.banco, &db, erro)) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid <= ?").arg(tabelaDe(v)));
    q.addBindValue(ultimaLinha);
    if (!q.exec()) {
        *erro = banco::traduz(q.lastError());
        return false;
    }
    *removidas = q.numRowsAffected();
    q.finish();
    if (!banco::executa(v.banco, QStringLiteral("UPDATE %1 SET Identidade = ?").arg(tabelaQualificada(v.banco, Identidades)),
                        {novaIdentidade()}, erro))
        return false;
    if (!t.confirma()) {
        *erro = t.erro();
        *removidas = 0;
        return false;
    }
    return true;
}

// Everything of the record, inside one transaction of the main database. 'noCommit' tells a
// failure of the commit itself (which may have stored it all the same) from one before it.
bool grava(const Venda& v, const QString& identidade, bool mesmoArquivo, QVector<LinhaAberta>* linhas, int* numero,
           Achada* jaRegistrada, bool* noCommit, Erro* erro)
{
    *noCommit = false;
    *jaRegistrada = {};
    const QString principal = g::CaminhoBanco;
    banco::Transacao t(principal);
    if (!t.ativa()) {
        *erro = t.erro();
        return false;
    }
    // The rows recorded are the rows read inside the lock, so what is emptied is what was sold.
    if (!leVendaAberta(v.aberta, linhas, erro)) return false;
    if (linhas->isEmpty()) {
        *erro = {ErroSemRegistroAtual, QStringLiteral("a venda não tem itens")};
        return false;
    }
    if (!mesmoArquivo) {
        if (!procura(identidade, jaRegistrada, erro)) return false;
        if (jaRegistrada->achada) {
            *erro = {ErroChaveDuplicada, QStringLiteral("A venda %1 já estava registrada").arg(jaRegistrada->numero)};
            return false;
        }
    }
    *numero = int(caixa::proximoNumero(erro));
    if (*erro || *numero <= 0) {
        if (!*erro) *erro = {ErroGenerico, QStringLiteral("não foi possível numerar a venda")};
        return false;
    }

    const QString codCli = br::zeros(QString::number(v.cliente), 5);
    const bool credito = v.tipPagam == QLatin1String("Promissoria");
    const QVariant nada(QMetaType::fromType<QString>());
    if (!banco::executa(principal,
                        QStringLiteral("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, "
                                       "CodCli, Situacao, Documento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {*numero, v.quando.date(), v.quando.time(), v.tipo, v.tipVenda, v.tipPagam,
                         QVariant::fromValue(v.valor), v.cdOper, codCli,
                         credito ? QVariant(QStringLiteral("EM ABERTO")) : nada, credito ? QVariant(v.nomeCliente) : nada},
                        erro))
        return false;

    for (const LinhaAberta& l : *linhas) {
        diario::LinhaMovProd m;
        m.numVenda = *numero;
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
        if (!diario::insere(m, erro)) return false;
        // On the row, never read-modify-write: another workstation's sale is not lost.
        // A product without stock sells from zero; one no longer in the catalogue changes nothing.
        if (!banco::executa(principal,
                            QStringLiteral("UPDATE CadProdutos SET QE = coalesce(QE, 0) - ?, dtUltVenda = ? WHERE Codigo = ?"),
                            {m.quantid, v.quando.date(), l.item.codigo}, erro))
            return false;
    }
    // The identity with the sale: its UNIQUE key refuses a second record of the same open sale.
    const QVariant ultima = mesmoArquivo ? QVariant(QMetaType::fromType<qint64>()) : QVariant(linhas->last().id);
    if (!gravaNa(principal, Registradas,
                 QStringLiteral("INSERT INTO %1 (Identidade, NumVenda, UltimaLinha) VALUES (?, ?, ?)")
                     .arg(tabelaQualificada(principal, Registradas)),
                 {identidade, *numero, ultima}, erro))
        return false;
    // A table's bill is in this same file: emptied by the same commit.
    if (mesmoArquivo)
        for (const LinhaAberta& l : *linhas)
            if (!excluiDaVenda(v.aberta, l.id, erro)) return false;
    *noCommit = true;
    if (!t.confirma()) {
        *erro = t.erro();
        return false;
    }
    return true;
}

} // namespace

Registro registraVenda(const Venda& v)
{
    Registro r;
    const bool mesmoArquivo = banco::mesmoArquivo(v.aberta.banco, g::CaminhoBanco);
    // A table's bill needs no identity kept beforehand (nothing else holds its rows); a fresh one
    // still tells whether a commit that reported an error was stored.
    QString identidade = mesmoArquivo ? novaIdentidade() : QString();
    if (!mesmoArquivo && !identidadeDaVenda(v.aberta, &identidade, &r.erro)) return r;

    QVector<LinhaAberta> linhas;
    Achada ja;
    bool noCommit = false;
    if (!grava(v, identidade, mesmoArquivo, &linhas, &r.numero, &ja, &noCommit, &r.erro)) {
        r.numero = 0;
        if (ja.achada) {
            // Recorded by an earlier closing that did not empty it: those rows go, never twice.
            int removidas = 0;
            Erro e;
            (void)esvazia(v.aberta, identidade, ja.ultimaLinha, &removidas, &e);   // looked at again before the next closing
            return r;
        }
        if (!noCommit) return r;
        // The error may have come after the commit point (a folder's sync after the journal was
        // deleted): the identity says whether it was stored.
        Achada a;
        Erro e;
        if (!procura(identidade, &a, &e) && !procura(identidade, &a, &e)) {
            r.incerto = true;
            return r;
        }
        if (!a.achada) return r;
        r.numero = a.numero;
        r.erro = {};
    }
    r.itens = itensDe(linhas);
    r.ok = true;
    if (!mesmoArquivo) {
        int removidas = 0;
        Erro e;
        if (!esvazia(v.aberta, identidade, linhas.last().id, &removidas, &e))
            // Recorded all the same: the next look at the open sale empties it.
            erros::registra(QStringLiteral("venda"), QStringLiteral("venda %1 registrada sem esvaziar a venda aberta: %2")
                                                         .arg(r.numero).arg(e.descricao));
    }
    return r;
}

Retirada retiraVendaRegistrada(const VendaAberta& v)
{
    Retirada r;
    if (banco::mesmoArquivo(v.banco, g::CaminhoBanco)) return r;
    QString identidade;
    if (!identidadeDe(v.banco, &identidade, &r.erro) || identidade.isEmpty()) return r;
    Achada a;
    if (!procura(identidade, &a, &r.erro) || !a.achada) return r;
    int removidas = 0;
    if (esvazia(v, identidade, a.ultimaLinha, &removidas, &r.erro) && removidas > 0) r.numero = a.numero;
    return r;
}

} // namespace vendas
