/*
 * Turns the cash totals and the panel's inputs into the text lines of the listing, in one fixed
 * sequence of six numbered sections. linhasNaTela and linhasNaPorta both go through monta, handing
 * it a Forma with the indents and the port flag, from which small helpers build the money, count,
 * total and detail lines. Section titles come from kLegendas by label name through legenda, and
 * amounts become text in figura. Nothing is kept between calls, and the header and totals are read
 * without being changed.
 */
#include "RelatorioCaixa.h"

#include "platform/TextoBR.h"
#include "printing/Colunas.h"

namespace caixa {

using relatorios::Linha;
using relatorios::centrado;

namespace {

// The texts are UTF-8 and some hold accents, so legenda decodes them before titulo or tituloTotal
// cuts them by characters. Their dot runs differ in length, and the cut evens out the long ones.
const struct { const char* rotulo; const char* texto; } kLegendas[] = {
    {"Label1", "Vendas a Vista Dinheiro..............:"},
    {"Label3", "Vendas a Vista Cheque................: "},
    {"lbl", "Vendas a Cartao..........................: "},
    {"Label7", "Vendas Promissoria (Fiado)...........: "},
    {"Label6", "TOTAL GERAL DO CAIXA...........:"},
    {"Label10", "Total de Vendas Preço de Custo..:"},
    {"Label5", "Total de Vendas Preço de Venda.:"},
    {"Label4", "Total de Vendas Lucro Líquido.....:"},
    {"Label2", "Recebimentos de Vendas a Prazo.:"},
    {"Label27", "Outros Recebimentos....................:"},
    {"Label15", "Pagamentos diversos...................:"},
    {"Label8", "Pagamentos de duplicatas...........:"},
    {"Label17", "Saldo do caixa em dinheiro.......:"},
    {"Label9", "_________________________________________"},
};

const QString kIgual(relatorios::LarguraLinha, u'=');
const QString kTraco(relatorios::LarguraLinha, u'-');

// Keeps 32 characters and adds a colon, 33 columns in all: "Vendas a Vista Dinheiro" (23) keeps 9
// of its dots. With 5 blanks before it and 10 columns of figure, the screen line fills 48.
QString titulo(const QString& t) { return br::esquerda(t, 32) + u':'; }
// One character less than titulo because two are added: "TOTAL GERAL DO CAIXA...........:" has 32,
// loses its colon and gets ".:" instead, again 33 columns.
QString tituloTotal(const QString& t) { return br::esquerda(t, 31) + QStringLiteral(".:"); }
QString titulo(const char* rotulo) { return titulo(legenda(QString::fromLatin1(rotulo))); }
QString tituloTotal(const char* rotulo) { return tituloTotal(legenda(QString::fromLatin1(rotulo))); }

// Each title has 30 characters, so titulo leaves it whole and its colon makes 31 columns; the two
// extra blanks monta gives these lines bring their figures under the others.
const char* const kContagens[] = {
    "Venda Dinheiro................", "Venda Cheque Avista...........", "Venda Cartao..................",
    "Venda Promissoria.............", "Outros Recebimentos...........", "Recebimentos A prazo..........",
    "Saidas do Caixa...............",
};
const char* const kOperacoes = "Total de operacoes.................";

QVector<int32_t> contagens(const Totais& t)
{
    // The order must match kContagens, since monta pairs the two by index; a count added here
    // without a title there would read past the end of that array.
    return {t.vendasDinheiro, t.vendasCheque, t.vendasCartao, t.vendasPromissoria,
            t.outrosRecebimentos, t.recebimentosPrazo, t.saidas};
}

// The lines both versions share, with the money, count, detail and balance lines built by the
// version's own layout.
struct Forma {
    int recuo;          // blanks before money, total and count titles (the seven counts: two more)
    int recuoSaldo;
    bool porta;
};

QString linhaMoeda(const Forma& f, const char* rotulo, Currency v)
{
    return Linha().brancos(f.recuo).fixo(titulo(rotulo)).numero(figura(v), 10);
}

QString linhaContagem(int recuo, const QString& texto, qint64 n)
{
    // texto is a QString, so it is itself the title; the const char* overload of titulo would look
    // it up as a label name and find nothing.
    return Linha().brancos(recuo).fixo(titulo(texto)).numero(QString::number(n), 10);
}

QString linhaTotal(const Forma& f, const char* rotulo, Currency v)
{
    // The port writes the figure at its column as it is; the screen right-aligns it.
    if (f.porta) return Linha().brancos(f.recuo).fixo(tituloTotal(rotulo)).fixo(figura(v));
    return Linha().brancos(f.recuo).fixo(tituloTotal(rotulo)).numero(figura(v), 10);
}

void detalhes(const Forma& f, const QVector<Detalhe>& ds, QStringList* r)
{
    for (const Detalhe& d : ds) {
        // A detail without a value still prints its document, with an empty figure.
        const QString valor = d.valor ? figura(*d.valor) : QString();
        if (f.porta)
            *r << relatorios::Tabulacao().em(6, d.documento + QStringLiteral("     ")).em(35, valor).linhas();
        else
            *r << QStringLiteral("      ") + d.documento + QStringLiteral("     ") + valor;
    }
}

QStringList monta(const Forma& f, const Cabecalho& c, const Totais& t, const Vendidos* v)
{
    QStringList r;
    r << centrado(QStringLiteral("Totalizacao do Caixa..: ") + c.codCaixa + u' ' + c.nomeCaixa);
    r << centrado(QStringLiteral("No Periodo de..: ") + c.dtinicial + QStringLiteral("  ") + QStringLiteral("a ") + c.dtfinal);
    r << kTraco;
    r << QStringLiteral("1. VENDAS");
    r << linhaMoeda(f, "Label1", t.vendaDin);
    r << linhaMoeda(f, "Label3", t.vendaCheque);
    r << linhaMoeda(f, "lbl", t.vendaCartao);
    r << linhaMoeda(f, "Label7", t.vendaPrazo);
    r << QString();
    r << linhaTotal(f, "Label6", t.vendaTot);
    r << QString();
    r << kTraco;
    // The cost, sale and profit block has no section number; a null v leaves it out and section 2
    // follows directly.
    if (v) {
        r << linhaTotal(f, "Label10", v->custo);
        r << linhaTotal(f, "Label5", v->venda);
        r << linhaTotal(f, "Label4", v->lucro);
        r << kTraco << QString() << QString();
    }
    r << QStringLiteral("2. RECEBIMENTOS");
    r << linhaMoeda(f, "Label2", t.recebePrazo);
    r << linhaMoeda(f, "Label27", t.recebeOutro);
    detalhes(f, t.recebimentos, &r);
    r << QString() << kTraco << QString();
    r << QStringLiteral("3. PAGAMENTOS");
    r << linhaMoeda(f, "Label15", t.pagDiversos);
    r << linhaMoeda(f, "Label8", t.pagDuplicatas);
    detalhes(f, t.pagamentos, &r);
    r << QString() << kTraco << QString();
    r << QStringLiteral("4. ESTATISTICA");
    r << linhaContagem(f.recuo, QString::fromLatin1(kOperacoes), t.operacoes);
    r << kTraco;
    const QVector<int32_t> n = contagens(t);
    for (int i = 0; i < n.size(); ++i) r << linhaContagem(f.recuo + 2, QString::fromLatin1(kContagens[i]), n[i]);
    r << kTraco << QString() << QString();
    r << QStringLiteral("5. SALDO DO CAIXA EM DINHEIRO");
    // The balance is never right-aligned, so never cut either.
    r << QString(f.recuoSaldo, u' ') + titulo("Label17") + figura(t.saldo);
    r << kTraco << QString();
    r << QStringLiteral("6. Assinatura");
    r << QString() << QString();
    r << centrado(legenda(QStringLiteral("Label9")));
    r << centrado(c.oper);
    return r;
}

} // namespace

QString legenda(const QString& rotulo)
{
    // The match is exact, letter case included.
    for (const auto& l : kLegendas)
        if (rotulo == QLatin1String(l.rotulo)) return QString::fromUtf8(l.texto);
    return QString();
}

QStringList rotulosDeLegenda()
{
    QStringList r;
    for (const auto& l : kLegendas) r << QString::fromLatin1(l.rotulo);
    return r;
}

QString figura(Currency v) { return br::formata00(v); }

QString alinhada(Currency v) { return Linha().numero(figura(v), 10); }

QStringList linhasNaTela(const Cabecalho& c, const Totais& t)
{
    QStringList r = monta({5, 7, false}, c, t, nullptr);
    // Added outside monta so that the port version still ends on the signature.
    r << QString();
    return r;
}

QStringList linhasNaPorta(const Cabecalho& c, const Totais& t, const Vendidos& v)
{
    // "At column 5" and "at column 38": one column further left than the screen, the balance three.
    return monta({4, 4, true}, c, t, &v);
}

} // namespace caixa
