#include "FrmSenhaTemp.h"

#include "Module1.h"
#include "Aparencia.h"
#include "data/Criptografia.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"
#include "ui/TeclaEnter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

FrmSenhaTemp::FrmSenhaTemp(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmSenhaTemp");
    setWindowTitle(QString::fromUtf8("Senha de Acesso Temporário..."));
    setAttribute(Qt::WA_DeleteOnClose, false);

    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName("txtSenha");
    modulo1::caixaDeSenha(txtSenha);
    txtSenha->setAlignment(Qt::AlignCenter);
    QFont f = txtSenha->font();
    f.setPointSize(18);
    f.setBold(true);
    txtSenha->setFont(f);
    txtSenha->setMinimumWidth(260);

    ok = new QPushButton(QString::fromUtf8("&OK"), this);
    ok->setObjectName("ok");
    cancelar = new QPushButton(QString::fromUtf8("&Cancelar"), this);
    cancelar->setObjectName("cancelar");
    for (QPushButton* b : {ok, cancelar}) ui::enterPressiona(b);
    txtSenha->installEventFilter(this);
    modulo1::selecionaAoEntrar(txtSenha);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(txtSenha);
    l->addLayout(botoes);
    setFixedSize(sizeHint());
    // Centred on the screen, not over whichever window asked (the main window may be hidden).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    connect(ok, &QPushButton::clicked, this, &FrmSenhaTemp::ok_Click);
    connect(cancelar, &QPushButton::clicked, this, &FrmSenhaTemp::cancelar_Click);

    shell::aplicaSkin(this);
    DtaSenhas.DatabaseName = g::CaminhoBanco;
    DtaSenhas.RecordSource = "CadSenhas";
    // A set that cannot be read holds no password, so nothing typed is accepted.
    (void)DtaSenhas.Refresh();
}

FrmSenhaTemp::~FrmSenhaTemp() = default;

void FrmSenhaTemp::confere(Cursor& senhas, const QString& digitada)
{
    g::SupervisorAprovou = false;
    g::TipoUsuarioTemp.clear();
    const QString cifra = Criptografa(1, br::maiusculas(digitada));
    // Nothing typed, or no key to encipher with: no stored password can match.
    if (cifra.isEmpty()) return;
    if (!senhas.Refresh()) return;
    // The stored cipher is mixed case: two passwords that differ only in case of the cipher
    // are different passwords, so the comparison is exact, row by row in table order.
    for (bool ha = !senhas.EOF_(); ha; ha = senhas.MoveNext() && !senhas.EOF_()) {
        const QVariant guardada = senhas.campo("Senha");
        if (guardada.isNull() || guardada.toString() != cifra) continue;
        g::TipoUsuarioTemp = br::maiusculas(Criptografa(2, senhas.campo("tipo").toString()));
        g::SupervisorAprovou = true;
        return;
    }
}

void FrmSenhaTemp::ok_Click()
{
    confere(DtaSenhas, txtSenha->text());
    txtSenha->clear();
    accept();
}

void FrmSenhaTemp::cancelar_Click()
{
    g::SupervisorAprovou = false;
    g::TipoUsuarioTemp.clear();
    txtSenha->clear();
    QDialog::reject();
}

void FrmSenhaTemp::reject()
{
    cancelar_Click();
}

bool FrmSenhaTemp::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter in the box does nothing by itself: the supervisor presses OK.
        if (o == txtSenha && (k == Qt::Key_Return || k == Qt::Key_Enter)) return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace shell
