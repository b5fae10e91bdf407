#pragma once
// The cash totals of a period: the bound selections over MovCaixa and MovProd, one pass over
// each, and the sums by kind of row. Money is summed in Currency and every total the window
// keeps in a label is brought to whole cents after each row, as its "0.00" text would be.
#include "data/Banco.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <optional>
#include <vector>

namespace caixa {

// The period and operator chosen on the totals panel.
struct Selecao {
    QDate inicio, fim;
    QString operador;   // the two-digit code; empty for every operator
    bool todos() const { return operador.isEmpty(); }
};

// A SELECT with its bound values, as a cursor takes it (RecordSource, Parametros).
struct Consulta {
    QString sql;
    QVariantList valores;
};
// The cash rows of the period (every operator: by NumVenda).
Consulta consultaCaixa(const Selecao& s);
// The product journal rows of the same days (and operator).
Consulta consultaProdutos(const Selecao& s);

// A MovCaixa row as the totals read it.
struct LinhaCaixa {
    QDate data;                      // invalid when it does not read as a date
    QString operador;                // CD_OPER
    QString tipo;
    std::optional<Currency> valor;   // none when it does not read as a number
    QString documento;
};

// One "Outros Recebimentos" or "Outros Pagamentos" row of the listing.
struct Detalhe {
    QString documento;
    std::optional<Currency> valor;
};

struct Totais {
    Currency vendaDin, vendaCheque, vendaCartao, vendaPrazo;
    Currency outrasVendas;           // the three sale kinds without a label (not rounded)
    Currency vendaTot;               // every sale, receipts and payments left out
    Currency recebePrazo, recebeOutro, pagDiversos, pagDuplicatas;
    Currency saldo;                  // cash only: cash sales, receipts, payments
    int32_t vendasDinheiro = 0, vendasCheque = 0, vendasCartao = 0, vendasPromissoria = 0;
    int32_t outrosRecebimentos = 0, recebimentosPrazo = 0, saidas = 0;
    int operacoes = 0;               // every row of the selection, whatever its kind
    QVector<Detalhe> recebimentos, pagamentos;   // in selection order, without the guard
    bool estouro = false;            // a sum beyond Currency's range (kept at the limit)
};

// The sums of the rows. 'codigo' is the operator code read as a number: 0 takes every row;
// otherwise a row takes part only with that code and a date not after 'dtfinal'.
Totais totaliza(const std::vector<LinhaCaixa>& linhas, int codigo, const QDate& dtfinal);

// A MovProd row as the cost and sale value of the sold items read it.
struct LinhaProduto {
    QString tipo;
    QVariant tpVenda;                // null when the row has none
    std::optional<Currency> pc;
    std::optional<double> quantid;
    std::optional<Currency> valor;
    qint64 numVenda = 0;             // the sale the item belongs to
};

struct Vendidos {
    Currency custo, venda, lucro;
    bool estouro = false;
};
// The items of sales only ("Saida" with a TP_VENDA other than "0"); each partial sum in cents.
// The sale value is what the customers paid: each sale's items summed and brought to the cent
// once, as the cash book has the sale (an item of no sale number to the cent on its own).
Vendidos somaVendidos(const std::vector<LinhaProduto>& linhas);

// One pass over the bound SELECT on the database at 'caminho' (a Windows or Linux path), which
// must select every column ("SELECT * FROM ..."), as the shared cursors' selections do.
// The cash pass reads a row's date and operator only 'comGuarda' (one operator selected).
[[nodiscard]] bool leCaixa(const QString& caminho, const Consulta& c, std::vector<LinhaCaixa>* linhas, Erro* erro = nullptr,
                           bool comGuarda = true);
[[nodiscard]] bool leProdutos(const QString& caminho, const Consulta& c, std::vector<LinhaProduto>* linhas,
                              Erro* erro = nullptr);

// The totals and the item sums of a selection, in one pass over each.
std::optional<Totais> totalizaSelecao(const QString& caminho, const Consulta& c, int codigo, const QDate& dtfinal,
                                      Erro* erro = nullptr);
std::optional<Vendidos> vendidosSelecao(const QString& caminho, const Consulta& c, Erro* erro = nullptr);

// The whole computation of a period, as the totals window makes it (the bench calls this).
struct Resultado {
    Totais totais;
    Vendidos vendidos;
};
std::optional<Resultado> totalizaPeriodo(const QString& caminho, const Selecao& s, Erro* erro = nullptr);

} // namespace caixa
