#pragma once
// The 48-column sale receipt: the lines on screen (the list of the sales screen), on a port and
// on the Windows printer. Plain functions over the values of one sale; no window, no database.
//
// A number never loses digits: a number longer than its field widens it to the left, and the
// line's text field (a description, the leading blanks of an amount line) gives up the room
// at its end, one blank always kept between fields, so the line keeps its 48 columns.
#include "platform/Currency.h"
#include "printing/Texto.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace cupom {

inline constexpr int Largura = 48;

// One row of the open sale as stored.
struct Item {
    QString codigo;
    QString produto;
    double qde = 0;
    Currency pv;
    Currency pc;
    Currency valor;
    double desconto = 0;
    QString icms;
};

// The sale's client, read from the client register's current record.
struct Cliente {
    int codigo = 0;
    QString nome, endereco, bairro, telefone;
};

// Everything a receipt prints besides the store header.
struct Dados {
    relatorios::Loja loja;
    QString mens1, mens2, mens3;
    QString numero;              // after " Cupom.:" on paper ("0" for a quote on the printer)
    QDateTime quando;
    QString tipoVenda;           // caption of finalTipVenda
    QString cabecalhoVenda;      // caption of the open-sale cursor ("caixa", "Comanda da Mesa 007")
    std::optional<Cliente> cliente;
    QVector<Item> itens;
    QString total;               // caption of Total
    QString pagando;             // finalPagando as typed
    QString troco;               // FinalTroco
    QString comentario;
    QString operador;            // caption of nomeVendedor
};

// Heading of the item columns as the screen builds it when adding ("Incluir") or after a
// discount ("Desconto"); the printed receipt uses the second.
QString tituloColunas(bool deDesconto);

// One item line: code (six characters, zero-padded, cut), description, unit price, quantity
// (already formatted) and value.
QString linhaItem(const QString& codigo, const QString& produto, Currency pv, const QString& qde, Currency valor);
QString linhaItem(const Item& i);   // the quantity with three decimals
// Whether the item's line keeps its 48 columns with at least the first letter of its description:
// its price, quantity (three decimals) and value need less room beyond their fields than the
// description's 19 columns.
bool linhaCabe(const Item& i);

// The ten header lines of the screen (store header, date and time, "Cupom de Vendas", heading).
QStringList cabecalhoTela(const relatorios::Loja& loja, const QDateTime& quando, bool deDesconto);

// Sum over the rows of pv x qde - valor: the sale's discount total.
Currency descontoTotal(const QVector<Item>& itens);

// An amount line: 'rotulo' in column (1 + recuo) and the amount right-aligned in 'largura'
// right after it; the leading blanks give up room to a longer amount.
QString linhaValor(int recuo, const QString& rotulo, const QString& valor, int largura);

// The closing block the screen appends when the sale closes.
QStringList fechamentoTela(const Dados& d);

// The printed receipt: lines 3 to 21 (store header without its first rule, number, kind,
// heading, client, items, amounts, discount, comment, operator, messages).
QStringList corpoImpresso(const Dados& d);
// On a port: the 48 "=" first and 12 empty lines after; on the printer: an empty line first
// and 'pontos' lines holding "." after.
QStringList reciboPorta(const Dados& d);
QStringList reciboImpressora(const Dados& d, int pontos);

} // namespace cupom
