#pragma once
// The one output path of every text report and non-fiscal receipt: the store header in front
// of the caller's body, to the port, the Windows printer or nowhere, as ParamLocal.LOCALCUPOM
// says. It shows nothing itself; it answers whether the output failed, and the caller tells
// the user.
#include "platform/Destino.h"
#include "platform/Saida.h"
#include "printing/Texto.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace relatorios {

// The store fields from the current row of frmUsuario.DtaUsuario (no refresh).
Loja lojaAtual();
QStringList CabecalhoLoja();

// Reads the settings afresh and prints to the sink saida::criaSaida builds from them.
[[nodiscard]] Impressao ImprimirTexto(const Texto& t);
// The same, the settings still choosing the layout (port or printer) and "SEM" writing
// nothing, but into the given sink (a recording one in the tests).
[[nodiscard]] Impressao ImprimirTexto(const Texto& t, saida::Saida& destino);

// The sink from the settings read ("SEM" never asks for one); saida::criaSaida by default.
using FabricaSaida = std::function<std::unique_ptr<saida::Saida>(const saida::ParametrosSaida&)>;
[[nodiscard]] Impressao ImprimirTexto(const Texto& t, const FabricaSaida& fabrica);

} // namespace relatorios
