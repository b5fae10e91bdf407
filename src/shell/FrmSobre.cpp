/*
 * Builds a dialog of centred labels from installation texts and makes two of them act as links.
 * The constructor does all the building and installs the dialog as event filter on the site and
 * e-mail labels. A mouse release on either goes through eventFilter to its slot, which hands over
 * to FrmLogin.
 */
#include "FrmSobre.h"

#include "FrmLogin.h"
#include "Module1.h"
#include "data/Instalacao.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

static QLabel* linha(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // An empty text hides its label, and the layout gives a hidden widget no space, so a missing
    // text leaves no gap.
    l->setVisible(!texto.isEmpty());
    return l;
}

FrmSobre::FrmSobre(QWidget* pai)
    : QDialog(pai, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmSobre");
    setWindowTitle(" Dados do desenvolvedor");
    setSizeGripEnabled(true);

    Image2 = new QLabel("Talvo-Plus", this);
    Image2->setObjectName("Image2");
    QFont fl = Image2->font();
    fl.setPointSize(24);
    fl.setBold(true);
    Image2->setFont(fl);
    Image2->setAlignment(Qt::AlignCenter);

    auto* l = new QVBoxLayout(this);
    l->addWidget(Image2);
    l->addWidget(linha(this, "lblDesenvolvedor", instalacao::configuracao("Desenvolvedor")));
    l->addWidget(linha(this, "lblContato", instalacao::configuracao("ContatoTexto")));
    l->addWidget(linha(this, "lblTexto1", instalacao::configuracao("SobreTexto1")));
    l->addWidget(linha(this, "lblTexto2", instalacao::configuracao("SobreTexto2")));

    Label5 = linha(this, "Label5", FrmLogin::siteFornecedor());
    email = linha(this, "email", FrmLogin::emailSuporte());
    for (QLabel* k : {Label5, email}) {
        QFont f = k->font();
        f.setPointSize(14);
        f.setBold(true);
        k->setFont(f);
        modulo1::corDeLink(k);
        k->setCursor(Qt::PointingHandCursor);
        // QLabel has no clicked signal, so the filter must catch the mouse events.
        k->installEventFilter(this);
        l->addWidget(k);
    }
    l->addWidget(linha(this, "lblAviso", instalacao::configuracao("AvisoPropriedade")));

    // At least 420 wide, height as hinted: 300x200 becomes 420x200. This comes before the
    // centring, which reads rect().
    resize(sizeHint().expandedTo(QSize(420, 0)));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void FrmSobre::email_Click() { FrmLogin::abreEmailSuporte(); }

void FrmSobre::Label5_Click() { FrmLogin::abreSiteFornecedor(); }

bool FrmSobre::eventFilter(QObject* o, QEvent* e)
{
    // Any mouse button counts; returning true keeps the release from the label itself.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == email) { email_Click(); return true; }
        if (o == Label5) { Label5_Click(); return true; }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace shell
