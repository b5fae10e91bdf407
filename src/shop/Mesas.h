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
    Erro erro;         // set when this table's item table is missing or cannot be read: no state
    bool lida() const { return !erro; }
};

// The state of a table from its first row, in the table's own order: no row is free; Situacao
// exactly "RESER" reserved, "DESAT" deactivated; anything else (empty included) in use.
Estado estadoDe(bool temLinhas, const QString& situacao);

// Every table's state, index 0 being table 1, read in one statement (one snapshot). False with
// the error when they cannot be read. A missing or damaged item table does not hide the others:
// each table is then read on its own, those that fail carry their error (naming the table) and
// 'erro' names every one of them; a fault of the whole file (a lock past the wait) leaves every
// table unread.
bool leMesas(QVector<Mesa>* mesas, Erro* erro = nullptr);

// A reservation's customer or a deactivation's reason as its marker row keeps it: the first 45
// characters, "-" when empty.
QString textoDaMarca(const QString& texto);

// Reserving or deactivating (estado Reservada or Desativada): the marker row (Codigo the table's
// three digits, Produto textoDaMarca, Situacao "RESER"/"DESAT") written only when the table is
// empty, checked in the same transaction. 'atual' is the table's state as that transaction found it.
enum class Marcacao { Feita, Ocupada, Falhou };
struct ResultadoMarca {
    Marcacao resultado = Marcacao::Falhou;
    Mesa atual;
    Erro erro;
    explicit operator bool() const { return resultado == Marcacao::Feita; }
};
ResultadoMarca marca(int numero, Estado estado, const QString& texto);

// Opening a reserved or deactivated table the user confirmed: in one transaction, when the
// table is still in that state (its first row a marker of that kind), its marker rows (Situacao
// "RESER"/"DESAT") are deleted and nothing else; item rows another workstation put there stay.
// Mudou when the table was found in another state ('atual'), nothing deleted.
enum class Liberacao { Feita, Mudou, Falhou };
struct ResultadoLibera {
    Liberacao resultado = Liberacao::Falhou;
    Mesa atual;
    int removidas = 0;
    Erro erro;
    explicit operator bool() const { return resultado == Liberacao::Feita; }
};
ResultadoLibera libera(int numero, Estado confirmado);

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
