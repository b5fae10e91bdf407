#pragma once
// The receipt of a past sale rebuilt from its cash-journal row, its item rows and its client:
// which rows are sales, the reads, and the 48-column body. No window; it writes nothing.
#include "data/Banco.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace reimpressao {

inline constexpr int Largura = 48;

// The seven sale kinds that print again, exactly as written (letter case counts).
const QStringList& tiposReimprimiveis();
bool reimprimivel(const QString& tipo);
// "Essa movimentação é do tipo <KIND> e não pode ser re-impressa".
QString recusa(const QString& tipo);

// The cash-journal row, as the reprint window's cursor stands on it.
struct Venda {
    QString numero;                 // NumVenda as text; empty without a value
    QDate data;
    QString hora;                   // "HH:MM:SS" as the cursor reads a time
    QString tipo;
    QString codCli;
    std::optional<Currency> valor;  // the row's Valor
};

// One item row as sold; a field without a value prints nothing in its place.
struct Item {
    QString codigo, produto;
    std::optional<Currency> pv;
    std::optional<double> quantid;
    std::optional<Currency> valor;
};

struct Cliente {
    QString codigo, nome, endereco, bairro, telefone;
};

struct Recibo {
    Venda venda;
    QVector<Item> itens;
    std::optional<Cliente> cliente;   // only for a sale with a client
    QString operador;                 // status panel 7's text
    QString mens1, mens2, mens3;
};

// Whether the row names a client: CodCli's five characters read as a number are not 0 ("00000", "" and text are none).
bool temCliente(const QString& codCli);

// The total printed: the items' values as sold, summed and brought to the cent (a settlement
// rewrites the cash row's Valor); the row's value when the sale has no items left.
std::optional<Currency> total(const Recibo& r);
// PV x Quantid - valor over the items, in the money type's arithmetic.
Currency desconto(const QVector<Item>& itens);

// The body after the store header: sale line, kind, client block, items, total, discount,
// operator and the three messages. A number never loses a digit: a wide one takes room from the
// description (relatorios::Linha).
QStringList corpo(const Recibo& r);
QString linhaItem(const Item& i);

// The sale's item rows by description and, when it has one, its client (the first by name
// whose code is the first five characters of CodCli; a client no longer registered keeps the
// sale's code with empty lines). False with the error when a read fails.
bool le(const QString& caminho, Recibo* r, Erro* erro = nullptr);

} // namespace reimpressao
