#pragma once
// Settling a client's credit sales ("Promissoria" rows of MovCaixa): the rows and totals the
// settlement window lists, what its receive step counts, how the amount is shared out over the
// counted rows, the checks of the typed amount and discount, the closing in one transaction and
// the payment voucher's lines. Window-free: the window only gathers and shows.
#include "data/Banco.h"
#include "platform/Currency.h"
#include "printing/Texto.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace acerto {

// One credit-sale row of the client as the settlement lists it.
struct Conta {
    qint64 id = 0;          // the row's identity (Cursor::rowid)
    QDate data;
    QString tipPagam;
    Currency valor;
    QString situacao;
    bool marcada = false;   // Verifica "x"
};

// The client's credit-sale rows by date, for the window's cursor: its text and its values.
QString consultaContas();
QVariantList valoresContas(const QString& codigo);

// The same rows read in the same order (a row of one date after another by identity).
bool leContas(const QString& codigo, QVector<Conta>* contas, Erro* erro = nullptr);

// "Total em compras", "Total Pago" and "Total À Pagar": each row's value to the cent, "PAGO"
// rows in pago, every other row in aPagar; and how many rows went into each.
struct Totais {
    Currency compras, pago, aPagar;
    int linhasPagas = 0, linhasAPagar = 0;
};
Totais totaisDe(const QVector<Conta>& contas);

// What the receive step counts: rows marked "x" whose Situacao is "EM ABERTO", in list order.
// dataDivida and tipPagamDivida are the last counted row's (the remainder carries them).
struct Contagem {
    QVector<Conta> contas;
    Currency soma;
    QDate dataDivida;
    QString tipPagamDivida;
    bool vazia() const { return contas.isEmpty(); }
};
Contagem conta(const QVector<Conta>& contas);

// What changed in the client's rows since the receive step counted them: a counted row no
// longer the open credit sale of the value counted, or else the rows counted now not the rows
// counted then (a mark taken off or put on since the amount was confirmed).
enum class Mudanca { Nenhuma, ContaAlterada, MarcasAlteradas };
Mudanca compara(const Contagem& contada, const QVector<Conta>& agora);

// The amount credited against the debt (typed, before the discount) shared out in list order:
// each counted row keeps its value while the amount lasts, the row where it runs out gets what
// is left, the rows after it 0. Settled rows plus the remainder are the original debt.
QVector<Currency> reparte(const QVector<Conta>& contadas, Currency recebido);

// Why an amount or a discount typed cannot be recorded (none: it can).
enum class Recusa { Nenhuma, RecebidoNegativo, RecebidoAcimaDaDivida, DescontoInvalido, DescontoNegativo, DescontoAcimaDoRecebido };
Recusa verificaRecebido(Currency recebido, Currency divida);
// The discount as typed: a text that is no number (empty reads 0) is refused, never taken.
Recusa verificaDesconto(const QString& desconto, Currency recebido, Currency* valor = nullptr);
// The message of a refusal, in the system's words; empty for Nenhuma.
QString mensagem(Recusa r);

// Everything the closing records, gathered before its transaction.
struct Recebimento {
    QString codigo;          // the client code as the window shows it
    QString nome;            // the client's name (the remainder's Documento)
    Contagem contagem;       // the rows counted when the amount was worked out
    Currency recebido;       // the amount typed
    Currency desconto;
    QString cdOper;          // the first two characters of status panel 7
    QDateTime quando;
    Currency total() const { return recebido - desconto; }              // the receipt row
    Currency restante() const { return contagem.soma - recebido; }      // the new open row
};

struct Fechamento {
    bool ok = false;
    qint64 recibo = 0;       // NumVenda of the receipt row
    qint64 restante = 0;     // NumVenda of the remainder row, 0 without one
    // A counted row was settled, changed or removed meanwhile (another workstation): nothing
    // was written.
    bool mudou = false;
    // The rows marked and open are no longer the rows counted: nothing was written, the amount
    // is to be confirmed again over the marks as they are.
    bool marcasMudaram = false;
    Erro erro;
    explicit operator bool() const { return ok; }
};

// In one short transaction of the main database: every counted row checked again by identity
// (still the client's "EM ABERTO" credit sale of the value counted) and the rows marked and open
// checked to be exactly the counted ones, each set "PAGO" with its
// share, its mark cleared and the operator; the receipt row "Recebimento de vendas a prazo";
// and, when the amount left some of the debt, the remainder "Restante de Pagamento". Both
// numbers are taken inside it. Anything that fails leaves none of it.
Fechamento fecha(const Recebimento& r);

// The payment voucher.
struct Comprovante {
    relatorios::Loja loja;
    QString codigo, nome;
    QDate data;
    Currency valor;          // what was received less the discount
};
// Copies from the answer to "Quantidade de vias para ser impressa": read as a number, at most
// 3, counted while not above it (2,5 gives 2, 0 or less none); an answer that is no number
// (Cancel) gives one copy on the port and none on the printer.
int viasDe(const QString& resposta, bool porta);
// The port's whole stream: the header once, each copy (the 2nd and 3rd after their "n-VIA"
// line and the header again), then 8 empty lines.
relatorios::Texto comprovantePorta(const Comprovante& c, int vias);
// One printer document: copy 'via' (1 to 3), indented to column 5, its rules 83 long, then
// 'espacos' empty lines.
QStringList comprovanteImpressora(const Comprovante& c, int via, int espacos);

} // namespace acerto
