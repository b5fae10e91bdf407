/*
 * Deletes the cash and product journal rows between two dates, once the user confirms, from a
 * dialog with two date boxes and two progress bars. The constructor builds the widgets and
 * proposes a period; the event filter walks Enter from the first box to the second and on to
 * Confirmar. Confirmar_Click() then works in a fixed order: check both dates, ask, count the rows,
 * swap the dates for a title, purge, report and close. A failed purge brings the dates and buttons
 * back for another try, while a successful one also releases the shared journal cursors.
 */
#include "FrmLimpeza.h"
#include "shop/Limpeza.h"
#include "shop/CursorCaixa.h"
#include "shop/CursorMovProd.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "shell/Module1.h"
#include "ui/TeclaEnter.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace caixa {

namespace {
QLineEdit* caixaDeData(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // text() on a masked QLineEdit drops the blanks but keeps the slashes: an untouched box reads
    // "//", and a day with one digit typed reads "1/02/2024", nine characters instead of ten.
    e->setInputMask(QStringLiteral("99/99/9999;_"));   // the mask leaves "_" where nothing was typed
    return e;
}
} // namespace

FrmLimpeza::FrmLimpeza(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmLimpeza"));
    setWindowTitle(QStringLiteral("Limpeza de movimentos de Caixa e Produtos..."));

    Frame2_ = new QFrame(this);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(Frame2_);
    dtInicial_ = caixaDeData("dtInicial", Frame2_);
    dtFinal_ = caixaDeData("dtFinal", Frame2_);
    auto* l1 = new QLabel(QStringLiteral("Data Inicial.:"), Frame2_);
    auto* l2 = new QLabel(QStringLiteral("Data Final.:"), Frame2_);
    l1->setBuddy(dtInicial_);
    l2->setBuddy(dtFinal_);
    g2->addWidget(l1, 0, 0);
    g2->addWidget(dtInicial_, 0, 1);
    g2->addWidget(l2, 1, 0);
    g2->addWidget(dtFinal_, 1, 1);

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QHBoxLayout(Frame1_);
    Confirmar_ = new QPushButton(QStringLiteral("Confirmar"), Frame1_);
    Confirmar_->setObjectName(QStringLiteral("Confirmar"));
    Cancelar_ = new QPushButton(QStringLiteral("Cancelar e Sair"), Frame1_);
    Cancelar_->setObjectName(QStringLiteral("Cancelar"));
    for (QPushButton* b : {Confirmar_, Cancelar_}) {
        ui::enterPressiona(b);   // Enter in a date box never presses a button by itself
        g1->addWidget(b);
    }

    Frame3_ = new QFrame(this);
    Frame3_->setObjectName(QStringLiteral("Frame3"));
    auto* g3 = new QVBoxLayout(Frame3_);
    Titulo_ = new QLabel(Frame3_);
    Titulo_->setObjectName(QStringLiteral("Titulo"));
    Titulo_->setAlignment(Qt::AlignCenter);
    Titulo_->setStyleSheet(QStringLiteral("QLabel { color: yellow; background: black; font-weight: bold; }"));
    g3->addWidget(Titulo_);
    Frame3_->hide();

    prbCaixa_ = new QProgressBar(this);
    prbCaixa_->setObjectName(QStringLiteral("prbCaixa"));
    prbProd_ = new QProgressBar(this);
    prbProd_->setObjectName(QStringLiteral("prbProd"));
    for (QProgressBar* p : {prbCaixa_, prbProd_}) {
        p->setRange(0, 0);
        p->setValue(0);
        p->setMaximum(1);   // an empty bar until a purge counts its rows
    }

    // The title frame and the date frame are neighbours here and mostraDatas() shows one of them
    // at a time, so the title takes the place of the dates during a purge.
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame3_);
    raiz->addWidget(Frame2_);
    raiz->addWidget(prbCaixa_);
    raiz->addWidget(prbProd_);
    raiz->addWidget(Frame1_);

    for (QLineEdit* e : {dtInicial_, dtFinal_}) e->installEventFilter(this);
    connect(Confirmar_, &QPushButton::clicked, this, &FrmLimpeza::Confirmar_Click);
    connect(Cancelar_, &QPushButton::clicked, this, &QDialog::close);

    skin::aplica(this);
    // The proposed period ends 90 days before today, so the latest movements stay unless the user
    // changes the date: on 31/03/2024 the last day proposed is 01/01/2024.
    dtInicial_->setText(QStringLiteral("01/01/2000"));
    dtFinal_->setText(br::data(relogio::hoje().addDays(-90)));
}

// Watches the two date boxes. Focus events are acted on and then passed along, so the box still
// handles them itself; Enter is consumed here.
bool FrmLimpeza::eventFilter(QObject* o, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(o);
    if (caixa && (caixa == dtInicial_ || caixa == dtFinal_)) {
        if (e->type() == QEvent::FocusIn) {
            modulo1::SelecionaMascara();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // A date that does not parse keeps the focus where it is, without a message; the
                // message comes from dataDaCaixa() on confirming.
                if (br::lerData(caixa->text()).isValid())
                    (caixa == dtInicial_ ? static_cast<QWidget*>(dtFinal_) : Confirmar_)->setFocus();
                // Consumed for a bad date as well, otherwise the key would travel on to the
                // dialog, where QDialog uses Enter to press its default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// QDialog would answer Esc with reject() and close the window, so the key is accepted here and not
// passed to the base class.
void FrmLimpeza::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QDate FrmLimpeza::dataDaCaixa(QLineEdit* caixa)
{
    const QString texto = caixa->text();
    const QDate d = br::lerData(texto);
    if (!d.isValid()) {
        msg::MsgBox(QStringLiteral("Data Inválida"));
        caixa->setFocus();
        return {};
    }
    // The length test refuses a date that parses but was not typed in full, such as "1/02/2024"
    // with its nine characters.
    if (texto.size() != 10 || texto == QLatin1String("00000000")) {
        msg::MsgBox(QStringLiteral("Data Inválida, verifique!!!"), msg::Exclamation);
        caixa->setFocus();
        return {};
    }
    return d;
}

// Switches between asking (dates and buttons) and running (title). The progress bars belong to
// none of the three frames, so they stay visible in both states.
void FrmLimpeza::mostraDatas(bool sim)
{
    Frame2_->setVisible(sim);
    Frame1_->setVisible(sim);
    Frame3_->setVisible(!sim);
    Confirmar_->setEnabled(sim);
    Cancelar_->setEnabled(sim);
}

void FrmLimpeza::Confirmar_Click()
{
    // The dates are checked one after the other, so the user gets one message at a time and the
    // focus lands on the first bad box.
    const QDate primeiro = dataDaCaixa(dtInicial_);
    if (!primeiro.isValid()) return;
    const QDate ultimo = dataDaCaixa(dtFinal_);
    if (!ultimo.isValid()) return;
    // The second button, No, is the default, so a stray Enter at this question does not delete
    // anything.
    if (msg::MsgBox(QStringLiteral("Confirma Exclusão Dos Movimentos ? "), msg::YesNo | msg::Question | msg::DefaultButton2,
                    QStringLiteral("Excluir Movimento de Caixa/Produtos ")) != msg::Yes) {
        msg::MsgBox(QStringLiteral("Cancelado Pelo Usuário"), msg::Exclamation, QStringLiteral("Cancelado"));
        return;
    }
    // Disabled before the rows are counted, so a second click cannot start another purge while
    // this one is under way.
    Confirmar_->setEnabled(false);
    Cancelar_->setEnabled(false);
    // The bars only show how far it went: the rows go in one short transaction, after the
    // pause that lets the user read what is running.
    const limpeza::Contagem n = limpeza::conta(primeiro, ultimo);
    // With no rows to delete the range would be 0 to 0, which Qt draws as a busy indicator. The
    // floor of 1 gives an empty bar that can still be filled at the end.
    prbCaixa_->setRange(0, qMax(1, n.caixa));
    prbProd_->setRange(0, qMax(1, n.produtos));
    prbCaixa_->setValue(0);
    prbProd_->setValue(0);
    Titulo_->setText(QStringLiteral("EXECUTANDO LIMPEZA DE MOVIMENTO DE CAIXA"));
    mostraDatas(false);
    Confirmar_->setEnabled(false);
    Cancelar_->setEnabled(false);
    modulo1::AguardaSegundos(1);

    const limpeza::Resultado r = limpeza::limpa(primeiro, ultimo);
    if (!r.ok) {
        // The buttons must be enabled again here, since the window stays open. The dates typed are
        // kept, and the bars are emptied after the message.
        mostraDatas(true);
        QString texto = QStringLiteral("Não foi possível realizar a limpeza dos movimentos, Verifique!!!");
        if (!r.erro.descricao.isEmpty()) texto += QLatin1Char('\n') + r.erro.descricao;
        msg::MsgBox(texto, msg::Critical);
        prbCaixa_->setValue(0);
        prbProd_->setValue(0);
        return;
    }
    // Both bars jump from empty to full after limpa() has returned; nothing moves them in between.
    prbCaixa_->setValue(prbCaixa_->maximum());
    Titulo_->setText(QStringLiteral("EXECUTANDO LIMPEZA DE MOVIMENTO DE PRODUTOS"));
    prbProd_->setValue(prbProd_->maximum());
    modulo1::AguardaSegundos(1);
    msg::MsgBox(QStringLiteral("Limpeza de Movimentos Realizado com Sucesso!!!"));
    // The journals' windows are unloaded: their next use reads what is left.
    if (frmMovProd::dtaMovProd().emUso()) frmMovProd::dtaMovProd().libera();
    if (frmMovCaixa::dtaMovCaixa().emUso()) frmMovCaixa::dtaMovCaixa().libera();
    close();
}

} // namespace caixa
