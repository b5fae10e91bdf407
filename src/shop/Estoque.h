#pragma once
// The administrator's price change and manual stock adjustment of a product.
#include "data/Banco.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace catalogo {

// The writes of the two administrator buttons, each in one transaction on the main database.
// Nothing is written when they fail; erro says why.
// PV := preco (already to the cent) and dtAltPreco := dia, on the product with this code.
bool alteraPreco(const QString& codigo, Currency preco, const QDate& dia, Erro* erro = nullptr);
// QE := QE + quantidade on the row itself (never read and written back) and the product's
// journal row of that movement, taken from the product as it stands after the change.
bool lancaEstoque(const QString& codigo, double quantidade, const QDateTime& quando, Erro* erro = nullptr);

} // namespace catalogo
