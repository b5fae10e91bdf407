#pragma once
// The restaurant's 150 tables: each keeps its open bill in an item table of its own in the main
// database ("001" to "150"), with the columns of the walk-in sale and grupo, labor, TP_PROD and
// Situacao. A reserved or deactivated table holds one marker row instead (Situacao "RESER" or
// "DESAT", its Produto the customer or the reason).
#include "VendaAberta.h"
#include "data/Banco.h"
#include <QString>
#include <QVector>

namespace mesas {

inline constexpr int Quantidade = 150;

// The item table of table n (1 to 150): its number in three digits, "007".
QString tabela(int numero);
// That table as an open sale on the main database (g::CaminhoBanco).
vendas::VendaAberta vendaDa(int numero);

enum class Estado { Livre, EmUso, Reservada, Desativada };

struct Mesa {
    Estado estado = Estado::Livre;
    QString produto;   // the first row's Produto: the customer of a reservation, the reason of a deactivation
};

// The state of a table from its first row, in the table's own order: no row is free; Situacao
// exactly "RESER" reserved, "DESAT" deactivated; anything else (empty included) in use.
Estado estadoDe(bool temLinhas, const QString& situacao);

// Every table's state, index 0 being table 1, read in one statement (one snapshot). False with
// the error when they cannot be read (a missing item table among them).
bool leMesas(QVector<Mesa>* mesas, Erro* erro = nullptr);

// Moving a bill: every row of the origin, in its order and with its twelve columns, into the
// destination, and the origin emptied; one transaction on the main database, which checks the
// origin is in use and the destination empty under its lock.
enum class Transferencia { Feita, OrigemSemConta, DestinoOcupado, Falhou };
struct ResultadoTransferencia {
    Transferencia resultado = Transferencia::Falhou;
    int linhas = 0;   // rows moved
    Erro erro;        // why it was not done (a reason the user can read for every refusal)
    explicit operator bool() const { return resultado == Transferencia::Feita; }
};
ResultadoTransferencia transfere(int origem, int destino);

} // namespace mesas
