/*
 * Builds a small dialog that takes one tax rate and its kind, ICMS or ISS, and hands both to the
 * printer library. The constructor lays out the widgets and ties the buttons to programa() and
 * reject(). From there programa() turns the typed text into a checked Currency, then into a digit
 * string, and passes it through daruma::chama, whose outcome comes in two parts: its bool and the
 * shared daruma::RetornoDaruma32. A bad entry or a refusal by the printer leaves the dialog open
 * for another try.
 */
#include "FrmDarumaAliquota.h"
#include "platform/Skin.h"

#include "ClsDaruma.h"

#include "platform/Currency.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include "ui/TeclaEnter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
const char* const Titulo = "Programar Alíquota";
using FnProgramaAliquota = short (*)(char*, short);
}

// Keeps a reference to the library object, not a copy, so that object must outlive the dialog.
FrmDarumaAliquota::FrmDarumaAliquota(fiscal::BibliotecaFiscal& classica, QWidget* pai)
    : QDialog(pai), classica_(classica)
{
    setObjectName("frmDarumaAliquota");
    skin::aplica(this);
    setWindowTitle(Titulo);
    auto* grade = new QGridLayout(this);
    auto* rotulo = new QLabel("Alíquota (%):", this);
    txtAliquota_ = new QLineEdit(this);
    txtAliquota_->setObjectName("txtAliquota");
    txtAliquota_->setMaxLength(6);
    rotulo->setBuddy(txtAliquota_);
    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(txtAliquota_, 0, 1);
    optICMS_ = new QRadioButton("ICMS", this);
    optICMS_->setObjectName("optICMS");
    optICMS_->setChecked(true);
    // Both radio buttons have the dialog as parent, so Qt makes them exclusive and programa()
    // needs to look only at this one.
    optISS_ = new QRadioButton("ISS", this);
    optISS_->setObjectName("optISS");
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(optICMS_);
    tipos->addWidget(optISS_);
    grade->addLayout(tipos, 1, 1);
    auto* cmdProgramar = new QPushButton("&Programar", this);
    cmdProgramar->setObjectName("cmdProgramar");
    cmdProgramar->setDefault(true);
    auto* cmdSair = new QPushButton("&Sair", this);
    cmdSair->setObjectName("cmdSair");
    ui::enterPressiona(cmdSair);   // Enter on Sair leaves, it does not program
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdProgramar);
    botoes->addWidget(cmdSair);
    grade->addLayout(botoes, 2, 0, 1, 2);
    connect(cmdProgramar, &QPushButton::clicked, this, &FrmDarumaAliquota::programa);
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
    txtAliquota_->setFocus();
}

void FrmDarumaAliquota::programa()
{
    bool ok = br::ehNumero(txtAliquota_->text());
    Currency taxa;
    // Rounding comes before the range check, so the limits apply to the value that is sent: 99,999
    // becomes 100,00 and is refused, as is 0,004, which becomes 0,00.
    if (ok) taxa = Currency::fromText(txtAliquota_->text().trimmed(), &ok).arredondado(2);
    if (!ok || taxa <= Currency() || taxa >= Currency::fromInt(100)) {
        msg::MsgBox("Digite a alíquota em percentual, entre 0,01 e 99,99.", msg::OKOnly | msg::Exclamation, Titulo);
        txtAliquota_->setFocus();
        QTimer::singleShot(0, txtAliquota_, &QLineEdit::selectAll);
        return;
    }
    // The printer takes the rate as four digits, two of them decimals: 18,00 goes as 1800.
    QString digitos = br::zeros(br::formata00(taxa).remove(','), 4);
    const short vinculo = optISS_->isChecked() ? 1 : 0;
    // The bool tells only whether the call could be made; the printer's own answer is in
    // RetornoDaruma32, where 1 is success.
    if (!daruma::chama<FnProgramaAliquota>(classica_, "Daruma_FI_ProgramaAliquota", daruma::RetornoDaruma32,
                                           [&](FnProgramaAliquota f, daruma::Textos8& t) {
                                               return f(t(digitos), vinculo);
                                           })) {
        reject(); // no library: the user has been told, and nothing here can reach the printer
        return;
    }
    if (daruma::RetornoDaruma32 == 1) {
        msg::MsgBox("Alíquota " + br::formata00(taxa) + "% programada na impressora.",
                    msg::OKOnly | msg::Information, Titulo);
        accept();
    } else {
        msg::MsgBox(QString("A impressora não programou a alíquota (retorno %1).").arg(daruma::RetornoDaruma32),
                    msg::OKOnly | msg::Critical, Titulo);
    }
}
