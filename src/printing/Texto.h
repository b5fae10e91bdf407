#pragma once
// What a text report or a non-fiscal receipt is made of, and the exact lines each destination
// gets: window-free, so the shop's rules build receipts without the printer sink.
#include "platform/Saida.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace relatorios {

// What a caller prints: lines laid out for 48 columns, written unchanged.
struct Texto {
    QStringList corpo;
    int caudaPorta = 0;                         // empty lines after the body, on the port only
    std::optional<QStringList> corpoImpressora; // the printer's lines when they differ
};

// The outcome of one printout; nothing printed on purpose ("SEM") is no failure.
struct Impressao {
    bool falhou = false;
    QString erro;                                // the sink's or the settings' text
    explicit operator bool() const { return !falhou; }
};

// The store fields of the header; 'existe' false when the Usuario table has no row.
struct Loja {
    bool existe = true;
    QString razsocial, tel, endereco, bairro, estado, cnpj;
};

// n blanks, (largura - length)/2 rounded half to even, then the text; nothing on the right.
// A text too wide for the width starts in column 1.
QString Centraliza(const QString& texto, int largura);

// The five header lines of 48 columns; without a store row only the two rules.
QStringList cabecalhoDe(const Loja& loja);

// The count of "." lines after a printer document, from TotEspacoCupom ("8"); a text that is
// no number, or one below 1, gives none.
int pontosDe(const QString& totEspacoCupom);

// The exact lines of each destination.
QStringList linhasNaPorta(const QStringList& cabecalho, const Texto& t);
QStringList linhasNaImpressora(const QStringList& cabecalho, const Texto& t, int pontos);

// Opens the sink, writes the lines, closes it. Stops at the first write that fails (a port
// that stopped taking data is not waited for again line after line) and still closes.
[[nodiscard]] Impressao escreve(saida::Saida& s, const QStringList& linhas);

} // namespace relatorios
