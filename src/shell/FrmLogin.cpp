/*
 * Checks the typed user and password against CadSenhas, then hands the screen to the main window
 * or the sales screen according to the user's type. carrega must run before the first
 * Acessar_Click, because it points dtaSenhas at the table that the click refreshes and searches. A
 * successful login fills g::UsuarioLogado and g::TipoUsuario, passes both to the main window and
 * schedules this window's own deletion. Sair_Click and closeEvent end the whole program instead,
 * so a successful login must not leave through close().
 */
#include "FrmLogin.h"

#include "FrmPrincipal.h"
#include "MdiPrincipal.h"
#include "Module1.h"
#include "Aparencia.h"
#include "Configuracao.h"
#include "Janelas.h"
#include "Sessao.h"
#include "data/Criptografia.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Encerrar.h"
#include "platform/Mensagens.h"
#include "platform/Programas.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "ui/TeclaEnter.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

// Returns a modifiable reference to one static object, so a change made by a caller also changes
// the format sondaData tests. The language and country are given explicitly, which keeps the probe
// independent of the system's regional settings.
QLocale& FrmLogin::localeSonda()
{
    static QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

QString FrmLogin::emailSuporte() { return instalacao::configuracao("ContatoEmail"); }
QString FrmLogin::siteFornecedor() { return instalacao::configuracao("ContatoSite"); }

void FrmLogin::abreEmailSuporte()
{
    const QString e = emailSuporte().trimmed();
    if (!e.isEmpty()) programas::abreLink("mailto:" + e);
}

void FrmLogin::abreSiteFornecedor()
{
    QString s = siteFornecedor().trimmed();
    if (s.isEmpty()) return;
    if (!s.contains("://")) s = "http://" + s;   // the installation may give the bare host name
    programas::abreLink(s);
}

// Gives a plain QLabel the look of a link. It emits no click signal by itself, so the caller must
// also install the event filter that reacts to the mouse.
static QLabel* linkLabel(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    modulo1::corDeLink(l);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The window flags ask for a title bar but no close button, which leaves "&Sair" as the visible
// way out. carrega is separate from construction and must still be called.
FrmLogin::FrmLogin(QWidget* pai)
    : QWidget(pai, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmLogin");
    setWindowTitle(QString::fromUtf8("Identificação do Usuário e Senha."));

    logoProduto = new QLabel("Talvo-Plus", this);
    logoProduto->setObjectName("logoProduto");
    QFont fl = logoProduto->font();
    fl.setPointSize(22);
    fl.setBold(true);
    logoProduto->setFont(fl);
    logoProduto->setAlignment(Qt::AlignCenter);

    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    // The logo is stretched to the fixed 120 by 90 whatever the size of the picture file, and its
    // proportions are not kept.
    Image2->setScaledContents(true);
    Image2->setFixedSize(120, 90);

    auto* lblUsuario = new QLabel(QString::fromUtf8("Usuário:"), this);
    auto* lblSenha = new QLabel("Senha..:", this);
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName("txtUsuario");
    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName("txtSenha");
    modulo1::caixaDeSenha(txtSenha);
    lblUsuario->setBuddy(txtUsuario);
    lblSenha->setBuddy(txtSenha);

    Acessar = new QPushButton("&Acessar", this);
    Acessar->setObjectName("Acessar");
    Sair = new QPushButton("&Sair", this);
    Sair->setObjectName("Sair");

    // Only the date probe: never shown to the user.
    MaskData = new QLineEdit(this);
    MaskData->setObjectName("MaskData");
    MaskData->setInputMask("99/99/9999");
    MaskData->hide();

    email = linkLabel(this, "email", emailSuporte());
    Label5 = linkLabel(this, "Label5", siteFornecedor());

    // The two boxes need the filter for the Enter key and the two labels need it for mouse clicks;
    // eventFilter tells them apart by object.
    for (QWidget* w : std::initializer_list<QWidget*>{txtUsuario, txtSenha, email, Label5})
        w->installEventFilter(this);
    for (QPushButton* b : {Acessar, Sair}) ui::enterPressiona(b);
    modulo1::selecionaAoEntrar(txtUsuario);
    modulo1::selecionaAoEntrar(txtSenha);

    auto* campos = new QGridLayout;
    campos->addWidget(lblUsuario, 0, 0);
    campos->addWidget(txtUsuario, 0, 1);
    campos->addWidget(lblSenha, 1, 0);
    campos->addWidget(txtSenha, 1, 1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(Image2);
    topo->addLayout(campos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Acessar);
    botoes->addWidget(Sair);
    auto* l = new QVBoxLayout(this);
    l->addWidget(logoProduto);
    l->addLayout(topo);
    l->addLayout(botoes);
    l->addWidget(email);
    l->addWidget(Label5);

    connect(Acessar, &QPushButton::clicked, this, &FrmLogin::Acessar_Click);
    connect(Sair, &QPushButton::clicked, this, &FrmLogin::Sair_Click);

    // The width is at least 420 and the height comes from the layout. Resizing comes before moving
    // because the position uses the final size: on a 1920x1040 area at the origin, a 420x250
    // window goes to (959-209, 519-124), that is (750, 395).
    resize(sizeHint().expandedTo(QSize(420, 0)));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

FrmLogin::~FrmLogin() = default;

void FrmLogin::carrega()
{
    // Skin, settings and logo: a failure leaves the window without them.
    carregaSkin(carregaTemasOculto());
    aplicaSkin(this);
    Image2->setPixmap(FrmPrincipal::imagemLogo(FrmPrincipal::arquivoLogo()));

    // The cursor is only pointed here; Acessar_Click refreshes it at each attempt. The date probe
    // stays last, as it may end the program.
    dtaSenhas.DatabaseName = g::CaminhoBanco;
    dtaSenhas.RecordSource = "CadSenhas";
    sondaData();
}

// The first separator is captured and must be repeated, while the anchors refuse extra text.
// "05/03/2024" and "05-03-2024" fit; "5/3/2024", "05/03/24" and "05/03-2024" do not.
bool FrmLogin::dataCabeNaMascara(const QString& texto)
{
    static const QRegularExpression forma("^\\d\\d(\\D)\\d\\d\\1\\d\\d\\d\\d$");
    return forma.match(texto).hasMatch();
}

// Formats today's date with localeSonda and returns quietly when it has the expected shape.
// Otherwise it starts the date set-up program, asks the user to open the system again and ends
// this run.
void FrmLogin::sondaData()
{
    const QString hoje = localeSonda().toString(relogio::hoje(), QLocale::ShortFormat);
    MaskData->setText(hoje);
    if (dataCabeNaMascara(hoje)) return;
    programas::inicia("C:\\Talvo-Plus\\setupdata.exe");
    msg::MsgBox(QString::fromUtf8("O Formato de data foi auterado para  ('dd/mm/yyyy') abra novamente o sistema, obrigado."));
    encerrar::programa(0);
}

void FrmLogin::Acessar_Click()
{
    // Both boxes are put in upper case before the search and the comparison, so "ana" is looked up
    // as "ANA". The deciphered password is compared exactly, so it has to be in upper case in the
    // table to match.
    txtUsuario->setText(br::maiusculas(txtUsuario->text()));
    txtSenha->setText(br::maiusculas(txtSenha->text()));

    const bool leu = dtaSenhas.Refresh();
    // The search runs only after a successful read. A search that finds nothing and one that fails
    // both leave achou false; erro() in the next test separates an unknown user from a failed
    // search.
    const bool achou = leu && dtaSenhas.FindFirst("usuario = ?", {txtUsuario->text()}) && !dtaSenhas.NoMatch();
    if (!leu || (!achou && dtaSenhas.erro())) {
        // The users could not be read (another program holds the file, a damaged page): say so,
        // rather than blame the password the user typed. Nobody enters meanwhile.
        msg::MsgBox(QString::fromUtf8("Não foi possível ler o cadastro de usuários.\n") + dtaSenhas.erro().descricao,
                    msg::Critical);
        txtUsuario->setFocus();
        return;
    }
    if (!achou) {
        msg::MsgBox(QString::fromUtf8("Usuario ou Senha estão incorreto!!!"));
        txtUsuario->setFocus();
        return;
    }
    // A stored cipher that is empty or cannot be read, or a key that is gone, opens nothing:
    // an empty password typed never meets an empty decipher.
    const QVariant guardada = dtaSenhas.campo("senha");
    const QString cifra = guardada.isNull() ? QString() : guardada.toString();
    const QString senha = cifra.isEmpty() ? QString() : Criptografa(2, cifra);
    if (senha.isEmpty() || txtSenha->text() != senha) {
        msg::MsgBox(QString::fromUtf8("Usuario ou Senha estão incorretos!!!"));
        txtUsuario->setFocus();
        return;
    }

    // The globals are set only after the password matched, and before the main window is loaded
    // and given them. The type is stored ciphered like the password; it is deciphered and put in
    // upper case to match the literals compared below.
    g::UsuarioLogado = br::maiusculas(dtaSenhas.campo("usuario").toString());
    g::TipoUsuario = br::maiusculas(Criptografa(2, dtaSenhas.campo("tipo").toString()));
    const QString tipo = g::TipoUsuario;

    MdiPrincipal* mdi = MdiPrincipal::carrega();
    mdi->frmPrincipal()->defineLogin(g::UsuarioLogado, g::TipoUsuario);
    mdi->showMinimized();
    atualizaBarraStatus();
    mdi->setWindowTitle(QString("Talvo-Plus  -  Gerenciamento de Estabelecimentos Comerciais")
                        + QString(13, ' ') + "Contato.: " + emailSuporte());

    // MODULOVENDAS opens the sales screen and then goes on to the main window. SOVENDAS skips this
    // call and gets the sales screen further down, with the main window hidden. Other types go
    // straight to the main window.
    if (tipo == QLatin1String("MODULOVENDAS")) shell::mnuvendas_Click();

    // Hidden, not closed: close() would reach closeEvent and end the program just after a good
    // login.
    hide();
    // Deferred because this method is still running as a slot of the window's own button. The
    // lines after it use locals and free functions, not members, and should stay that way.
    deleteLater();
    mdi->frmPrincipal()->mostraLogo(true);

    if (tipo == QLatin1String("SOVENDAS")) {
        mdi->hide();
        const bool vendeu = shell::mnuvendas_Click();
        // With the main window hidden nothing would be left on screen: end instead of
        // running on invisibly.
        if (!vendeu) encerrar::programa(0);
        // For this type the backup waits until the sales screen has returned, and the program ends
        // after it. For the other types it runs once the main window is on screen.
        backupDoDia();
        encerrar::programa(0);
    }
    mdi->showMaximized();
    backupDoDia();
}

void FrmLogin::Sair_Click() { encerrar::programa(0); }

void FrmLogin::closeEvent(QCloseEvent* e)
{
    // Closed by the window manager: the program ends as "&Sair" does, never left running unseen.
    e->accept();
    Sair_Click();
}

void FrmLogin::email_Click() { abreEmailSuporte(); }

void FrmLogin::Label5_Click() { abreSiteFornecedor(); }

// Turns Enter into a move from user to password to the Acessar button, and a mouse release on a
// contact label into its click handler. Handled events return true and go no further; Enter on a
// label is left to the label, and everything else goes to the base class.
bool FrmLogin::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == txtUsuario) txtSenha->setFocus();
            else if (o == txtSenha) Acessar->setFocus();   // Enter does not log in by itself
            else return false;
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        if (o == email) { email_Click(); return true; }
        if (o == Label5) { Label5_Click(); return true; }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace shell
