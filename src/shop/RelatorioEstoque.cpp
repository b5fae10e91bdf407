/*
 * Reads the catalogue rows a filter keeps and turns them into the printable stock report. le opens
 * the database, counts the rows, then walks them once in description order, passing each to
 * Totais::soma for the running sums and to Relatorio::acrescenta for storage. Descriptions share
 * one byte buffer and the numbers stay raw, so linha and corpos make the text lines later, on
 * request. The totals are accumulated in 128 bits and checked at the end with cabem, which has to
 * hold before their accessors mean anything.
 */
#include "RelatorioEstoque.h"
#include "data/BancoInterno.h"
#include "data/Globais.h"
#include "platform/Dinheiro.h"
#include "platform/TextoBR.h"
#include "printing/Colunas.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <limits>

namespace estoque {

namespace {

using i128 = __int128;

// x / d to the nearest, halves away from zero.
i128 divide(i128 x, i128 d)
{
    // Needs d above zero. Division truncates, so the remainder carries the sign of x: -25 / 10
    // gives q = -2, r = -5, and 2 * 5 >= 10 moves it to -3. The direction comes from x and not
    // from q, because q is 0 for -5 / 10, which must still become -1.
    const i128 q = x / d, r = x % d;
    if (2 * (r < 0 ? -r : r) >= d) return x < 0 ? q - 1 : q + 1;
    return q;
}

// The sum brought to the grid of 'passo' ten-thousandths, as formatting it and reading it back does.
i128 arredonda(i128 soma, i128 passo) { return divide(soma, passo) * passo; }

// The argument stays in 128 bits so that the comparison happens before any narrowing.
bool cabe(i128 v) { return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max(); }

QString linhaTotal(const QString& rotulo, Currency v)
{
    // The quantity total goes through the same money format, so its third decimal is rounded away
    // in print. Four blanks, a 24-character label and 12 columns of figure make 40 of the 48
    // columns.
    return relatorios::Linha().brancos(4).fixo(rotulo).numero(br::formata00(v), 12);
}

using banco::interno::Comando;
using banco::interno::erroDoMotor;

// A quantity column as the cursor reads it: a number, or text holding one.
std::optional<double> quantidade(sqlite3_stmt* st, int coluna)
{
    // The type is asked for before any value is fetched, because SQLite leaves it undefined after
    // a conversion. NULL, a blob or text that is no number gives no quantity: the product is still
    // listed but stays out of the totals.
    switch (sqlite3_column_type(st, coluna)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_column_double(st, coluna);
    case SQLITE_TEXT: {
        bool ok = false;
        const double v = br::numeroDe(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, coluna)),
                                                        sqlite3_column_bytes(st, coluna)),
                                      &ok);
        if (ok) return v;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

const QStringList& nomesDosFiltros()
{
    // Must keep the order of Filtro, so that a position in the list and the enum value agree.
    static const QStringList n{QStringLiteral("Produtos com estoque igual a zero"), QStringLiteral("Produtos com estoque menor que zero"),
                               QStringLiteral("Produtos com estoque maior que zero"),
                               QStringLiteral("Produtos com estoque diferente de zero"), QStringLiteral("Todos os Produtos")};
    return n;
}

QString ondeDoFiltro(Filtro f)
{
    switch (f) {
    case Filtro::IgualAZero: return QStringLiteral(" WHERE QE = ?");
    case Filtro::MenorQueZero: return QStringLiteral(" WHERE QE < ?");
    case Filtro::MaiorQueZero: return QStringLiteral(" WHERE QE > ?");
    case Filtro::DiferenteDeZero: return QStringLiteral(" WHERE QE <> ?");
    case Filtro::Todos: break;
    }
    return QString();
}

void Totais::soma(std::optional<double> qe, std::optional<Currency> cm, std::optional<Currency> pv)
{
    // Written as a negated test so that a NaN is left out too, along with zero and negative stock.
    if (!qe || !(*qe > 0)) return;
    const dinheiro::Lido q = dinheiro::deReal(*qe);
    if (!q.ok()) {
        // Beyond what money holds: the totals can no longer be told.
        q_ = i128(std::numeric_limits<int64_t>::max()) + 1;
        return;
    }
    const i128 q4 = q.valor.raw();
    // A step of 10 ten-thousandths is three decimals. Rounding after each row matters: two rows of
    // 0.0004 leave the sum at 0, while rounding once at the end would give 0.001.
    q_ = arredonda(q_ + q4, 10);
    // Both factors are in ten-thousandths, so one scale is divided out before rounding to the
    // cent: 15000 * 19900 / 10000 = 29850, which becomes 29900, or 2.99. The product of two 64-bit
    // values fits in 128 bits.
    if (cm) c_ = arredonda(c_ + divide(q4 * cm->raw(), Currency::Escala), 100);
    if (pv) v_ = arredonda(v_ + divide(q4 * pv->raw(), Currency::Escala), 100);
}

// The difference is checked as well because lucro narrows it on its own: with a negative cost it
// can overflow although both sums fit.
bool Totais::cabem() const { return cabe(q_) && cabe(c_) && cabe(v_) && cabe(v_ - c_); }

QStringList cabecalho()
{
    return {QString(14, u' ') + QStringLiteral("Relatorio de estoque"), QString(48, u'-'),
            QStringLiteral("Descricao") + QString(27, u' ') + QStringLiteral("Qde") + QString(5, u' ') + QStringLiteral("Unit")};
}

QString linhaProduto(const QString& produto, std::optional<double> qe, std::optional<Currency> pv)
{
    const QString um = QStringLiteral(" ");
    // The widths add up to the line: 33 + 1 + 6 + 1 + 7 = 48.
    return relatorios::Linha()
        .texto(produto, 33)
        .fixo(um)
        .numero(qe ? br::formata00(*qe) : QString(), 6)
        .fixo(um)
        .numero(pv ? br::formata00(*pv) : QString(), 7);
}

QStringList rodape(const Totais& t, bool comLucro)
{
    QStringList r{QString(48, u'-')};
    r << linhaTotal(QStringLiteral("Total em qde Produtos.: "), t.quantidade());
    r << linhaTotal(QStringLiteral("Total em Prc Custo....: "), t.custo());
    r << linhaTotal(QStringLiteral("Total em Prc Venda....: "), t.venda());
    if (comLucro) r << linhaTotal(QStringLiteral("Total em Lucro........: "), t.lucro());
    r << QString(48, u'-');
    return r;
}

QString Relatorio::linha(int i) const
{
    // The index is not checked; it must be from 0 to produtos() - 1.
    const Produto& p = linhas_[size_t(i)];
    return linhaProduto(QString::fromUtf8(texto_.data() + p.inicio, qsizetype(p.bytes)),
                        p.temQe ? std::optional<double>(p.qe) : std::nullopt,
                        p.temPv ? std::optional<Currency>(Currency::fromRaw(p.pv)) : std::nullopt);
}

Relatorio::Corpos Relatorio::corpos() const
{
    Corpos c;
    c.porta = cabecalho();
    c.porta.reserve(produtos() + 10);
    for (int i = 0; i < produtos(); ++i) c.porta << linha(i);
    // The copy has to be taken before either footer is added, as the two bodies differ from there
    // on. Qt shares the line strings between them, so their text is not duplicated.
    c.impressora = c.porta;
    c.impressora << rodape(totais_, true);
    c.porta << rodape(totais_, false);
    return c;
}

void Relatorio::acrescenta(const char* produto, int bytes, std::optional<double> qe, std::optional<Currency> pv)
{
    Produto p;
    // An offset and not a pointer, since the buffer may move as it grows.
    p.inicio = uint32_t(texto_.size());
    p.bytes = uint32_t(bytes);
    if (bytes > 0) texto_.append(produto, size_t(bytes));
    // The flag tells a missing value from a real zero, which prints as a figure.
    p.temQe = qe.has_value();
    p.qe = qe.value_or(0);
    p.temPv = pv.has_value();
    p.pv = pv ? pv->raw() : 0;
    linhas_.push_back(p);
}

// When this returns false, r may already hold some or all of the rows, so the result decides
// whether it can be used.
bool le(Filtro f, const Progresso& progresso, Relatorio* r, Erro* erro)
{
    *r = Relatorio();
    Erro e;
    QSqlDatabase db;
    if (!banco::abre(g::CaminhoBanco, &db, &e)) {
        if (erro) *erro = e;
        return false;
    }
    sqlite3* h = banco::interno::handle(db.connectionName());
    if (!h) {
        if (erro) *erro = Erro{ErroGenerico, QStringLiteral("O banco de dados não está aberto.")};
        return false;
    }
    const QString onde = ondeDoFiltro(f);
    const QByteArray conta = (QStringLiteral("SELECT count(*) FROM main.CadProdutos") + onde).toUtf8();
    // One pass over the table and a sort beat a look-up of every row through the description's
    // index (the whole catalogue: about twice as fast over a million products).
    const QByteArray linhas = (QStringLiteral("SELECT Produto, QE, PV, CM FROM main.CadProdutos NOT INDEXED") + onde
                               + QStringLiteral(" ORDER BY Produto")).toUtf8();
    // One read transaction: the count the progress is measured against and the rows agree.
    const bool propria = sqlite3_get_autocommit(h) != 0;
    // If the connection is already inside a transaction, that one is used and left open for
    // whoever began it.
    if (propria && sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (erro) *erro = erroDoMotor(h);
        return false;
    }
    auto termina = [&](bool ok) {
        // The error is taken before COMMIT, which would replace the connection's last error.
        if (!ok && erro) *erro = erroDoMotor(h);
        if (propria) sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        return ok;
    };
    Comando c, l;
    if (sqlite3_prepare_v2(h, conta.constData(), int(conta.size()), &c.st, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(h, linhas.constData(), int(linhas.size()), &l.st, nullptr) != SQLITE_OK)
        return termina(false);
    // Without a filter the statements have no placeholder to bind.
    if (!onde.isEmpty()) {
        sqlite3_bind_int(c.st, 1, 0);
        sqlite3_bind_int(l.st, 1, 0);
    }
    if (sqlite3_step(c.st) != SQLITE_ROW) return termina(false);
    const int total = sqlite3_column_int(c.st, 0);
    r->linhas_.reserve(size_t(total));
    r->texto_.reserve(size_t(total) * 16);
    // About a hundred notices: 2500 rows report every 25. Under 100 rows the division gives 0, and
    // the minimum of 1 keeps the modulo below valid.
    const int passo = qMax(1, total / 100);
    if (progresso) progresso(0, total);
    int feitas = 0, rc;
    while ((rc = sqlite3_step(l.st)) == SQLITE_ROW) {
        const std::optional<double> qe = quantidade(l.st, 1);
        const std::optional<Currency> pv = banco::interno::moedaDaColuna(l.st, 2).opcional();
        const std::optional<Currency> cm = banco::interno::moedaDaColuna(l.st, 3).opcional();
        r->totais_.soma(qe, cm, pv);
        // The pointer is null for a NULL description and otherwise lasts until the next step, so
        // acrescenta copies the bytes at once. The length is asked for after the text so that it
        // counts the UTF-8 form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(l.st, 0));
        r->acrescenta(p, p ? sqlite3_column_bytes(l.st, 0) : 0, qe, pv);
        if (++feitas % passo == 0 && progresso) progresso(feitas, total);
    }
    // The loop also ends on a read error, and the rows gathered by then would pass for a complete
    // report.
    if (rc != SQLITE_DONE) return termina(false);
    termina(true);
    if (progresso) progresso(feitas, total);
    // One check after the loop is enough for the quantity marker set in soma. The engine has no
    // error to report here, so the message is made on the spot.
    if (!r->totais_.cabem()) {
        if (erro) *erro = Erro{ErroConversao, QStringLiteral("Valor grande demais nos totais do estoque.")};
        return false;
    }
    return true;
}

} // namespace estoque
