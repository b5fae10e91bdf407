#pragma once
// The Sweda S-7000 / S-7000I command strings, composed field by field. Plain functions, so the
// bytes a driver sends can be checked without a printer or a window.
//
// A command is ESC, "." and the two digits of its number, fixed-width fields with no separators,
// and "}". Amounts go in cents and quantities in thousandths, zero-padded on the left.
#include "platform/Currency.h"
#include <QString>

namespace sweda {

enum class Modelo { S7000, S7000I };

// User text inside a command: control characters and "}" would end or break the frame, so they
// become blanks; characters the code page lacks become "?" (one byte per character either way).
QString limpa(const QString& texto);

// An amount text in the workstation's format ("12,5", "R$ 35,50") in cents, without sign,
// zero-padded to 'largura' (a longer number keeps all its digits).
QString centavos(const QString& valor, int largura);
QString centavos(Currency valor, int largura);
// A quantity text in thousandths, without sign, zero-padded to 'largura'.
QString milesimos(const QString& qtde, int largura);

// Product code field (13): a code of digits zero-filled; any other code (letters, more than 13
// digits) left-aligned and fitted to 13 so the fields after it stay in place.
QString campoCodigo(const QString& codigo);
// Tax code field (3): "T" and the rate rounded to a whole number in two digits; "I  " otherwise.
QString campoAliquota(const QString& aliquota);
// Payment code of ".10" for a payment kind.
QString codigoPagamento(const QString& tipRec);

// Value of a sale line as the coupon carries it: the quantity sent times the unit price sent,
// rounded to cents, so the coupon adds up to what the customer pays also for weighed goods.
Currency valorLinha(const QString& PV, const QString& Qtde);
// The discount-total step of Vende_Item for these printers: as every driver, a line below zero
// adds its value without sign; any other line adds valorLinha less the value the sale charges
// for it (ValTot in cents; PV*Qtde - Desc when ValTot is no number) and has ValTot rewritten as
// valorLinha. True when the line is to be sent.
bool acumulaDesconto(QString& PV, QString& Qtde, QString& Desc, QString& ValTot);

// ESC "." numero campos "}".
QString comando(const QString& numero, const QString& campos = QString());

QString abreCupom();                                   // ".17", 20 blanks
QString vendeItem(const QString& Codigo, const QString& Descricao, const QString& PV,
                  const QString& Aliquota, const QString& Qtde);   // ".01", 73 bytes
QString desconto(const QString& centavos12);            // ".03DESCONTO  " cents "S"
QString pagamento(const QString& tipRec, const QString& valRec); // ".10" code amount
// Seven lines of "0" plus 40 characters: Vendedor, ".", mens1, mens2, mens3, ".", "Cupom de Venda.: " vCod.
QString textoFechamento(const QString& Vendedor, const QString& mens1, const QString& mens2,
                        const QString& mens3, const QString& vCod);
QString fechaCupom(Modelo m, const QString& texto);     // ".12" (".12NN" on the S-7000I)
QString fechaPendente(Modelo m);                       // ".12}" / ".12NN}"
QString cancelaCupom();                                // ".05}"
QString leituraX(Modelo m);                            // ".13}" / ".13N}"
QString reducaoZ(Modelo m);                            // ".14}" / ".14N}"
QString leituraParametros();                           // ".18}"
QString abreGaveta();                                  // ".21}"

} // namespace sweda
