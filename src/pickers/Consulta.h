#pragma once
// The product and client pickers: small modal lists the user picks one row from with the
// keyboard (arrows, Enter; Esc or "sair" leaves without a pick). Each opening is a fresh window
// over the list its opener asks for; the typed text is a bound value of a "begins with" search
// (letter case ignored), so an empty text lists every row whose field holds a value.
#include <QString>
#include <optional>

namespace consulta {

// Product picker "..:: Consulta ::.." (frmConsultaDescr) over the products whose Produto begins
// with comeco, by Produto. A pick returns its Codigo to the window that asked; a cancel or an
// empty list returns nothing. The sales screen's search box is never touched.
std::optional<QString> produto(const QString& comeco);

// Client picker "..:: Consultade Clientes ::.." (frmConsultaCli) over the clients whose Nome
// begins with comeco, by Nome. A pick moves the shared client cursor
// (frmCadClientes::dtaCadCli) to that client and, when it was found there, sets
// g::ClienteVenda to its code; returns the code. Nothing on a cancel or an empty list.
std::optional<QString> cliente(const QString& comeco);

// The client picker over every client in table order, standing on the first client whose Telefone
// is the number written with eight places (1234 -> "00001234"); with no such client,
// "Cliente não Localizado" first and the picker still opens. A pick as in cliente().
std::optional<QString> clienteDoTelefone(double numero);

// The same picker over suppliers (CadFornecedor). The pick is returned for the supplier register
// to move its own cursor; the sale's client is never touched.
std::optional<QString> fornecedor(const QString& comeco);

} // namespace consulta
