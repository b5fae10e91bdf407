/*
 * Asks the cashier for the unit price and quantity of one item and hands them back as a plain
 * value. perguntaPreco builds the dialog on its own stack, fills the price box, shows it modally
 * and reads the boxes once it is hidden. Inside, the event filter steers the keys: Enter in the
 * price box moves on to the quantity, Enter there sets aceito_ and hides the dialog, and Esc
 * clicks a tiny button that marks the cancel in the window title.
 */
#include "FrmAdaPreco.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "ui/TeclaEnter.h"
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vendas {

namespace {
const char* const Titulo = "Adaptação de Preço de Vendas";

// A price or quantity the sale can use: a number above zero.
std::optional<double> positivo(const QString& texto)
{
    bool ok = false;
    const double v = br::paraNumero(texto, &ok);
    // Written as !(v > 0) so that a NaN is refused too, which v <= 0 would let through; "0" and
    // "-2" end here as well.
    if (!ok || !(v > 0)) return std::nullopt;
    return v;
}
} // namespace

FrmAdaPreco::FrmAdaPreco(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmAdaPreco"));
    setWindowTitle(QString::fromUtf8(Titulo));
    // No close box: Enter in the quantity or Esc are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* l = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Preço Unit"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("Qde Venda"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    text1_ = new QLineEdit(QStringLiteral("0"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text2_ = new QLineEdit(QStringLiteral("1"), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* t : {text1_, text2_}) {
        t->setAlignment(Qt::AlignCenter);
        t->installEventFilter(this);
    }
    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    ui::enterPressiona(command1_);
    command1_->setFixedSize(1, 1);   // covered by the quantity box: only Esc presses it
    // The title doubles as the cancel flag: cancelado() compares it with "Cancel", so both texts
    // must stay the same.
    connect(command1_, &QPushButton::clicked, this, [this] {
        setWindowTitle(QStringLiteral("Cancel"));
        hide();
    });
    l->addWidget(label1, 0, 0);
    l->addWidget(label2, 0, 1);
    l->addWidget(text1_, 1, 0);
    l->addWidget(text2_, 1, 1);
    l->addWidget(command1_, 2, 1);
    setTabOrder(text1_, text2_);
    skin::aplica(this);
    text1_->setFocus();
}

bool FrmAdaPreco::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // Deferred to the next pass of the event loop, because the mouse press that gives focus
        // places the cursor afterwards and would undo the selection. The box is the timer's
        // context, so nothing runs if it is destroyed first.
        if (auto* t = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, t, [t] { t->selectAll(); });
    } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Escape) {
            command1_->click();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == text1_) enterPreco();
            else if (o == text2_) enterQuantidade();
            // Consumed even when the check failed, so that QDialog's own Enter handling cannot
            // press a default button.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmAdaPreco::enterPreco()
{
    if (text1_->text().isEmpty()) return;
    if (!positivo(text1_->text())) {
        msg::MsgBox(QString::fromUtf8("O valor não pode ser igual a zero"));
        text1_->setFocus();
        text1_->selectAll();
        return;
    }
    text2_->setFocus();
    text2_->selectAll();
}

void FrmAdaPreco::enterQuantidade()
{
    if (text2_->text().isEmpty()) return;
    // Tab may have skipped the price check: both are checked before the prompt hands them back.
    if (!positivo(text1_->text())) {
        msg::MsgBox(QString::fromUtf8("O valor não pode ser igual a zero"));
        text1_->setFocus();
        text1_->selectAll();
        return;
    }
    if (!positivo(text2_->text())) {
        msg::MsgBox(QString::fromUtf8("A quantidade não pode ser igual a zero"));
        text2_->setFocus();
        text2_->selectAll();
        return;
    }
    // Set after both checks have passed and before hiding; without it perguntaPreco takes the
    // closing for a cancel.
    aceito_ = true;
    hide();
}

PrecoDigitado perguntaPreco(Currency pvCatalogo)
{
    FrmAdaPreco janela;
    janela.text1()->setText(br::formata00(pvCatalogo));
    modal::mostra(&janela);
    PrecoDigitado r;
    // Closed any other way than Enter in the quantity box: a cancel.
    if (janela.cancelado() || !janela.aceito()) {
        r.cancelado = true;
        // The price stays zero, but a usable quantity survives the cancel: "3" gives 3, while
        // "abc" or "0" gives 1.
        r.qde = positivo(janela.text2()->text()).value_or(1);
        return r;
    }
    // Enter in the quantity box hands back only numbers above zero.
    r.preco = Currency::fromText(janela.text1()->text());
    r.qde = positivo(janela.text2()->text()).value_or(1);
    return r;
}

} // namespace vendas
