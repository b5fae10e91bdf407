/*
 * Edits one bill in a small dialog: the caller fills the boxes with preenche, and reads them back
 * with resultado once the dialog has closed. OK checks the boxes in turn and closes the dialog
 * only when they all pass; Cancelar, Esc and the window's close button leave by the cancel path.
 * The window caption carries the outcome between these methods, so cancelado has to be asked
 * before resultado is used. Nothing is stored here: the new values exist only as text in the boxes
 * until the caller takes them.
 */
#include "FrmDuplicatasAlterar.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include "shell/Module1.h"
#include "ui/TeclaEnter.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace contas {

namespace {
// Doubles as the cancel flag: reject and closeEvent write it to the caption and cancelado compares
// against it, so any other change of caption alters the answer.
const char* const Cancelado = "CANCELAR";
}

FrmDuplicatasAlterar::FrmDuplicatasAlterar(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmDuplicatasAlterar"));
    titulo_ = QString::fromUtf8("Alteraração de dados");
    // Starting from this caption makes cancelado false until the dialog is cancelled.
    setWindowTitle(titulo_);
    // A sizable tool window: no taskbar entry, no minimise or maximise.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    nome_ = new QLabel(this);
    nome_->setObjectName(QStringLiteral("nome"));
    nome_->setAlignment(Qt::AlignCenter);
    nome_->setFrameShape(QFrame::Box);
    QFont negrito = nome_->font();
    negrito.setBold(true);
    nome_->setFont(negrito);

    emissao_ = modulo1::caixaDeData(QStringLiteral("emissao"), this);
    vencimento_ = modulo1::caixaDeData(QStringLiteral("vencimento"), this);
    documento_ = new QLineEdit(this);
    documento_->setObjectName(QStringLiteral("documento"));
    valor_ = new QLineEdit(this);
    valor_->setObjectName(QStringLiteral("valor"));
    modulo1::selecionaAoEntrar(documento_);
    modulo1::selecionaAoEntrar(valor_);

    auto* grade = new QGridLayout;
    // The order here is the row order of the grid, and the Enter chain below follows the same
    // sequence.
    const struct { const char* rotulo; QLineEdit* caixa; } linhas[] = {
        {"Emissão", emissao_}, {"Vencimento", vencimento_}, {"Documento", documento_}, {"Valor", valor_}};
    int l = 0;
    for (const auto& x : linhas) {
        auto* r = new QLabel(QString::fromUtf8(x.rotulo), this);
        r->setBuddy(x.caixa);
        grade->addWidget(r, l, 0);
        grade->addWidget(x.caixa, l, 1);
        ++l;
    }

    QPushButton* ok = ui::botaoCadastro(QStringLiteral("ok"), QStringLiteral("&OK"), this);
    QPushButton* cancelar = ui::botaoCadastro(QStringLiteral("cancelar"), QStringLiteral("&Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(nome_);
    raiz->addLayout(grade);
    raiz->addLayout(botoes);
    setMinimumWidth(360);

    auto* enter = new ui::TeclaEnter(this);
    enter->quando(emissao_, [this] { vencimento_->setFocus(); });
    enter->quando(vencimento_, [this] { documento_->setFocus(); });
    enter->quando(documento_, [this] { valor_->setFocus(); });
    // Enter in the last box only moves the focus to OK; the checks run when the button is clicked.
    enter->quando(valor_, [ok] { ok->setFocus(); });
    connect(ok, &QPushButton::clicked, this, &FrmDuplicatasAlterar::ok_Click);
    connect(cancelar, &QPushButton::clicked, this, &FrmDuplicatasAlterar::reject);
}

// An invalid date is shown as an empty box. The value goes in as a plain number, and takes the
// currency format only when OK accepts it.
void FrmDuplicatasAlterar::preenche(const QString& descricao, const QDate& emissao, const QDate& vencimento,
                                    const QString& documento, const Currency& valor)
{
    nome_->setText(descricao);
    emissao_->setText(emissao.isValid() ? br::data(emissao) : QString());
    vencimento_->setText(vencimento.isValid() ? br::data(vencimento) : QString());
    documento_->setText(documento);
    valor_->setText(br::numeroSimples(valor));
    emissao_->setFocus();
}

bool FrmDuplicatasAlterar::cancelado() const { return windowTitle() == QLatin1String(Cancelado); }

// Parses the boxes afresh without reporting bad input, so it relies on ok_Click having accepted
// them. The value is the one rounded to the cent there, and the document keeps any outer spaces,
// since only the check trims.
duplicatas::Alteracao FrmDuplicatasAlterar::resultado() const
{
    return {br::lerData(emissao_->text()), br::lerData(vencimento_->text()), documento_->text(),
            br::moedaDe(valor_->text())};
}

void FrmDuplicatasAlterar::ok_Click()
{
    // Shows the message and puts the focus on the offending box; returning right after it keeps
    // the dialog open and skips the later checks.
    const auto recusa = [](const QString& texto, QLineEdit* caixa) {
        msg::MsgBox(texto, msg::Exclamation);
        caixa->setFocus();
    };
    if (!br::lerData(emissao_->text()).isValid()) return recusa(QStringLiteral("Data Errada"), emissao_);
    if (!br::lerData(vencimento_->text()).isValid()) return recusa(QStringLiteral("Data Errada"), vencimento_);
    bool numero = false;
    const Currency valor = br::moedaDe(valor_->text(), &numero);
    if (!numero) return recusa(QStringLiteral("Valor Incorreto"), valor_);
    if (documento_->text().trimmed().isEmpty()) return recusa(QString::fromUtf8("Não Pode ser Nulo"), documento_);
    // Handed back in the currency format, to the cent: 12,3456 comes back as R$ 12,35.
    valor_->setText(br::moeda(valor.arredondado(2)));
    // Puts the normal caption back, so a dialog cancelled earlier and now confirmed no longer
    // reads as cancelled.
    setWindowTitle(titulo_);
    hide();
    accept();
}

void FrmDuplicatasAlterar::reject()
{
    // Set before the base call, so the flag is in place by the time the dialog finishes and its
    // caller looks at it.
    setWindowTitle(QLatin1String(Cancelado));
    QDialog::reject();
}

void FrmDuplicatasAlterar::closeEvent(QCloseEvent* e)
{
    setWindowTitle(QLatin1String(Cancelado));
    QDialog::closeEvent(e);
}

} // namespace contas
