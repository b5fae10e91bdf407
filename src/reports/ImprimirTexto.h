#pragma once
// The one output path of every text report and non-fiscal receipt: the store header in front
// of the caller's body, to the port, the Windows printer or nowhere, as ParamLocal.LOCALCUPOM
// says. It shows nothing itself; it answers whether the output failed, and the caller tells
// the user.
#include "platform/Destino.h"
#include "platform/Saida.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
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
// The store fields from the current row of frmUsuario.DtaUsuario (no refresh).
Loja lojaAtual();
QStringList CabecalhoLoja();

// The count of "." lines after a printer document, from TotEspacoCupom ("8"); a text that is
// no number, or one below 1, gives none.
int pontosDe(const QString& totEspacoCupom);

// The exact lines of each destination.
QStringList linhasNaPorta(const QStringList& cabecalho, const Texto& t);
QStringList linhasNaImpressora(const QStringList& cabecalho, const Texto& t, int pontos);

// Opens the sink, writes the lines, closes it. Stops at the first write that fails (a port
// that stopped taking data is not waited for again line after line) and still closes.
[[nodiscard]] Impressao escreve(saida::Saida& s, const QStringList& linhas);

// Reads the settings afresh and prints to the sink saida::criaSaida builds from them.
[[nodiscard]] Impressao ImprimirTexto(const Texto& t);
// The same, the settings still choosing the layout (port or printer) and "SEM" writing
// nothing, but into the given sink (a recording one in the tests).
[[nodiscard]] Impressao ImprimirTexto(const Texto& t, saida::Saida& destino);

// The sink from the settings read ("SEM" never asks for one); saida::criaSaida by default.
using FabricaSaida = std::function<std::unique_ptr<saida::Saida>(const saida::ParametrosSaida&)>;
[[nodiscard]] Impressao ImprimirTexto(const Texto& t, const FabricaSaida& fabrica);

} // namespace relatorios
