/*
 * Asks for a first and a last date and has the printer read its fiscal memory between them. The
 * constructor fills both fields with today's date and connects Imprimir to imprime(). There the
 * texts become QDate values, are checked one by one and then against each other, and are written
 * out again for the library call. The dialog closes when the reading succeeds or the library
 * cannot be called, and stays open after a bad date or a printer error.
 */
#include "FrmDarumaMemoriaFiscal.h"
#include "platform/Skin.h"

#include "ClsDaruma.h"

#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "ui/TeclaEnter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
const char* const Titulo = "Leitura da Memória Fiscal";
using FnLeituraMF = short (*)(char*, char*);
}

FrmDarumaMemoriaFiscal::FrmDarumaMemoriaFiscal(fiscal::BibliotecaFiscal& classica, QWidget* pai)
    : QDialog(pai), classica_(classica)
{
    setObjectName("frmDarumaMemoriaFiscal");
    skin::aplica(this);
    setWindowTitle(Titulo);
    auto* grade = new QGridLayout(this);
    // Makes one labelled date field on the given grid row and returns it, so both dates get the
    // same mask and starting value.
    auto data = [&](const char* nome, const char* texto, int linha) {
        auto* rotulo = new QLabel(texto, this);
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        // The mask only fixes the positions of the digits; 31/02/2024 still fits it, so imprime()
        // has to check that the date exists.
        e->setInputMask("99/99/9999");
        e->setText(br::data(relogio::hoje()));
        rotulo->setBuddy(e);
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(e, linha, 1);
        return e;
    };
    TX_Data_Inicial_ = data("TX_Data_Inicial", "Data &inicial:", 0);
    TX_Data_Final_ = data("TX_Data_Final", "Data &final:", 1);
    auto* cmdImprimir = new QPushButton("&Imprimir", this);
    cmdImprimir->setObjectName("cmdImprimir");
    cmdImprimir->setDefault(true);
    auto* cmdSair = new QPushButton("&Sair", this);
    cmdSair->setObjectName("cmdSair");
    ui::enterPressiona(cmdSair);   // Enter on Sair leaves, it does not print
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdImprimir);
    botoes->addWidget(cmdSair);
    grade->addLayout(botoes, 2, 0, 1, 2);
    connect(cmdImprimir, &QPushButton::clicked, this, &FrmDarumaMemoriaFiscal::imprime);
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
    TX_Data_Inicial_->setFocus();
}

void FrmDarumaMemoriaFiscal::imprime()
{
    const QDate inicio = br::lerData(TX_Data_Inicial_->text());
    const QDate fim = br::lerData(TX_Data_Final_->text());
    // When both dates are invalid the first field wins, so the user corrects them from the top
    // down.
    QLineEdit* errada = !inicio.isValid() ? TX_Data_Inicial_ : (!fim.isValid() ? TX_Data_Final_ : nullptr);
    if (errada) {
        msg::MsgBox("Data inválida. Digite a data no formato dd/mm/aaaa.", msg::OKOnly | msg::Exclamation, Titulo);
    } else if (inicio > fim) {
        msg::MsgBox("A data inicial não pode ser maior que a data final.", msg::OKOnly | msg::Exclamation, Titulo);
        errada = TX_Data_Inicial_;
    }
    if (errada) {
        errada->setFocus();
        // The selection waits for the next pass of the event loop, after the focus change; the
        // field is the timer's context, so nothing runs if it has been destroyed by then.
        QTimer::singleShot(0, errada, &QLineEdit::selectAll);
        return;
    }
    QString ini = br::data(inicio), fin = br::data(fim);
    if (!daruma::chama<FnLeituraMF>(classica_, "Daruma_FI_LeituraMemoriaFiscalData", daruma::RetornoDaruma32,
                                    [&](FnLeituraMF f, daruma::Textos8& t) { return f(t(ini), t(fin)); })) {
        reject(); // no library: the user has been told, and nothing here can reach the printer
        return;
    }
    if (daruma::RetornoDaruma32 == 1) {
        accept();
    } else {
        msg::MsgBox(QString("A impressora não fez a leitura da memória fiscal (retorno %1).")
                        .arg(daruma::RetornoDaruma32),
                    msg::OKOnly | msg::Critical, Titulo);
    }
}
