#include "FrmCadSenhas.h"
#include "Module1.h"
#include "Acesso.h"
#include "Aparencia.h"
#include "data/Criptografia.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

void TeclaEnter::quando(QWidget* w, std::function<void()> acao)
{
    acoes_.insert(w, std::move(acao));
    w->installEventFilter(this);
}

bool TeclaEnter::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad's Enter carries the keypad modifier: it confirms as the main Enter does.
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            auto it = acoes_.find(o);
            if (it != acoes_.end()) {
                auto acao = it.value();   // the action may close the window
                acao();
                return true;
            }
        }
    }
    return QObject::eventFilter(o, e);
}

QPushButton* botaoCadastro(TeclaEnter* enter, const QString& nome, const QString& texto, QWidget* pai,
                           const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setDefault(false);
    if (!dica.isEmpty()) b->setToolTip(dica);
    enter->quando(b, [b] { if (b->isEnabled()) b->click(); });
    return b;
}

void liberaCursorDaJanela(const char* nome)
{
    if (!compartilhados::existe(nome)) return;
    Cursor& c = compartilhados::cursor(nome);
    if (c.editando()) c.CancelUpdate();
    compartilhados::libera(nome);
}

namespace {
// While browsing the box shows that a password exists, never the password itself.
const QString kSenhaOculta = QStringLiteral("********");
const QString kLegenda = QStringLiteral("              << Movimentar-se Entre Registros >>");

QToolButton* botaoNavegacao(const QString& nome, const QString& texto, const QString& dica, QWidget* pai)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}
} // namespace

FrmCadSenhas::FrmCadSenhas(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCadSenhas");
    setWindowTitle("...::Cadastro de Operadores::...");

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName("Frame1");
    auto* grade = new QGridLayout(Frame1_);
    auto* lUsuario = new QLabel("Usuário", Frame1_);
    auto* lSenha = new QLabel("Senha", Frame1_);
    auto* lTipo = new QLabel("Tipo", Frame1_);
    Usuario_ = new QLineEdit(Frame1_);
    Usuario_->setObjectName("Usuario");
    Usuario_->setMaxLength(20);
    Senha_ = new QLineEdit(Frame1_);
    Senha_->setObjectName("Senha");
    Senha_->setMaxLength(13);
    modulo1::caixaDeSenha(Senha_);
    Tipo_ = new QComboBox(Frame1_);
    Tipo_->setObjectName("Tipo");
    Tipo_->setEditable(true);
    Tipo_->setInsertPolicy(QComboBox::NoInsert);
    Tipo_->addItems({"Administrador", "Operador", "SoVendas"});
    Tipo_->setEditText("Tipo");
    lUsuario->setBuddy(Usuario_);
    lSenha->setBuddy(Senha_);
    lTipo->setBuddy(Tipo_);
    grade->addWidget(lUsuario, 0, 0);
    grade->addWidget(Usuario_, 0, 1);
    grade->addWidget(lSenha, 1, 0);
    grade->addWidget(Senha_, 1, 1);
    grade->addWidget(lTipo, 2, 0);
    grade->addWidget(Tipo_, 2, 1);

    // The data control's navigation bar.
    auto* barra = new QWidget(this);
    barra->setObjectName("dtaSenhas");
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(0, 0, 0, 0);
    auto* bPrimeiro = botaoNavegacao("dtaSenhasPrimeiro", "|<", "Primeiro", barra);
    auto* bAnterior = botaoNavegacao("dtaSenhasAnterior", "<", "Anterior", barra);
    legendaNavegacao_ = new QLabel(kLegenda, barra);
    legendaNavegacao_->setObjectName("dtaSenhasLegenda");
    auto* bProximo = botaoNavegacao("dtaSenhasProximo", ">", "Próximo", barra);
    auto* bUltimo = botaoNavegacao("dtaSenhasUltimo", ">|", "Último", barra);
    lb->addWidget(bPrimeiro);
    lb->addWidget(bAnterior);
    lb->addWidget(legendaNavegacao_, 1);
    lb->addWidget(bProximo);
    lb->addWidget(bUltimo);

    auto* enter = new TeclaEnter(this);
    Incluir_ = botaoCadastro(enter, "Incluir", "&Incluir", this);
    Gravar_ = botaoCadastro(enter, "Gravar", "&Gravar", this);
    Excluir_ = botaoCadastro(enter, "Excluir", "&Excluir", this);
    Sair_ = botaoCadastro(enter, "Sair", "&Sair", this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Incluir_);
    botoes->addWidget(Gravar_);
    botoes->addWidget(Excluir_);
    botoes->addWidget(Sair_);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame1_);
    raiz->addWidget(barra);
    raiz->addLayout(botoes);

    connect(Incluir_, &QPushButton::clicked, this, &FrmCadSenhas::Incluir);
    connect(Gravar_, &QPushButton::clicked, this, &FrmCadSenhas::Gravar);
    connect(Excluir_, &QPushButton::clicked, this, &FrmCadSenhas::Excluir);
    connect(Sair_, &QPushButton::clicked, this, &FrmCadSenhas::Sair);
    connect(bPrimeiro, &QToolButton::clicked, this, &FrmCadSenhas::primeiro);
    connect(bAnterior, &QToolButton::clicked, this, &FrmCadSenhas::anterior);
    connect(bProximo, &QToolButton::clicked, this, &FrmCadSenhas::proximo);
    connect(bUltimo, &QToolButton::clicked, this, &FrmCadSenhas::ultimo);

    enter->quando(Usuario_, [this] { Senha_->setFocus(); });
    enter->quando(Senha_, [this] { Tipo_->setFocus(); });
    enter->quando(Tipo_, [this] { Gravar_->setFocus(); });
    if (Tipo_->lineEdit())
        enter->quando(Tipo_->lineEdit(), [this] { Gravar_->setFocus(); });
    enter->quando(Gravar_, [this] { Sair_->setFocus(); });   // moves on, does not store
    modulo1::selecionaAoEntrar(Usuario_);
    modulo1::selecionaAoEntrar(Senha_);
    if (Tipo_->lineEdit())
        modulo1::selecionaAoEntrar(Tipo_->lineEdit());

    // Load.
    shell::aplicaSkin(this);
    dtaSenhas_.DatabaseName = g::CaminhoBanco;
    dtaSenhas_.RecordSource = "CadSenhas";
    dtaSenhas_.Refresh();
    Frame1_->setEnabled(false);
    mostraRegistro();
}

FrmCadSenhas::~FrmCadSenhas() = default;

void FrmCadSenhas::mostraRegistro()
{
    if (dtaSenhas_.EOF_() || dtaSenhas_.BOF() || dtaSenhas_.posicao() < 0) {
        Usuario_->clear();
        Senha_->clear();
        Tipo_->setEditText("Tipo");
        return;
    }
    Usuario_->setText(dtaSenhas_.campo("usuario").toString());
    Senha_->setText(dtaSenhas_.campo("Senha").toString().isEmpty() ? QString() : kSenhaOculta);
    Tipo_->setEditText(Criptografa(2, dtaSenhas_.campo("tipo").toString()));
}

void FrmCadSenhas::modoNavegar()
{
    Incluir_->setEnabled(true);
    Excluir_->setEnabled(true);
    Gravar_->setEnabled(false);
    Frame1_->setEnabled(false);
}

void FrmCadSenhas::abandonaInclusao()
{
    if (dtaSenhas_.editando()) {
        dtaSenhas_.CancelUpdate();
        dtaSenhas_.Refresh();
        modoNavegar();
        mostraRegistro();
    }
}

void FrmCadSenhas::Incluir()
{
    Incluir_->setEnabled(false);
    Excluir_->setEnabled(false);
    Gravar_->setEnabled(true);
    Frame1_->setEnabled(true);
    Usuario_->setFocus();
    if (dtaSenhas_.editando())
        dtaSenhas_.CancelUpdate();
    dtaSenhas_.AddNew();
    Usuario_->clear();
    Senha_->clear();
    Tipo_->setEditText("Administrador");
    Usuario_->setFocus();
}

void FrmCadSenhas::Gravar()
{
    const QString tipo = Tipo_->currentText();
    if (Usuario_->text().isEmpty() || Senha_->text().isEmpty() || tipo.isEmpty()) {
        msg::MsgBox("Dados incorreto, Verifique!!!", msg::Exclamation);
        Usuario_->setFocus();
        return;
    }
    if (!Frame1_->isEnabled()) {
        // Nothing begun: nothing to store.
        modoNavegar();
        return;
    }
    if (!dtaSenhas_.editando())
        dtaSenhas_.AddNew();   // a failed store may have dropped the new record
    const QString usuario = br::maiusculas(Usuario_->text());
    const QString senha = br::maiusculas(Senha_->text());
    if (!cifraAceita(senha) || !cifraAceita(tipo)) {
        // Stored, it could never be typed back at the login.
        msg::MsgBox(QString::fromUtf8("A senha ou o tipo contém caracteres que não podem ser usados, Verifique!!!"),
                    msg::Exclamation);
        Senha_->setFocus();
        return;
    }
    Usuario_->setText(usuario);
    Senha_->setText(senha);
    dtaSenhas_.define("usuario", usuario);
    dtaSenhas_.define("Senha", Criptografa(1, senha));
    dtaSenhas_.define("tipo", Criptografa(1, tipo));
    if (!dtaSenhas_.Update()) {
        const Erro e = dtaSenhas_.erro();
        msg::MsgBox("Não foi possível gravar o usuário, Verifique!!!\n" + e.descricao, msg::Critical);
        Usuario_->setFocus();
        return;   // still entering: the typed data stays for another try
    }
    modoNavegar();
    mostraRegistro();
}

void FrmCadSenhas::Excluir()
{
    if (!shell::ExigeAdministrador())
        return;
    if (dtaSenhas_.editando() || dtaSenhas_.EOF_() || dtaSenhas_.BOF() || dtaSenhas_.posicao() < 0)
        return;
    if (msg::MsgBox("Confirma Exclusão ?", msg::YesNo | msg::Question | msg::DefaultButton2, "Excluir ") != msg::Yes)
        return;
    if (!dtaSenhas_.Delete()) {
        msg::MsgBox("Não foi possível excluir o usuário, Verifique!!!\n" + dtaSenhas_.erro().descricao, msg::Critical);
        return;
    }
    dtaSenhas_.Refresh();
    mostraRegistro();
}

void FrmCadSenhas::Sair()
{
    if (dtaSenhas_.editando())
        dtaSenhas_.CancelUpdate();
    QDialog::reject();
}

void FrmCadSenhas::reject()
{
    Sair();
}

// A move drops a record begun and not stored: the boxes then show the record moved to.
void FrmCadSenhas::primeiro()
{
    abandonaInclusao();
    dtaSenhas_.MoveFirst();
    mostraRegistro();
}

void FrmCadSenhas::anterior()
{
    abandonaInclusao();
    if (dtaSenhas_.RecordCount() == 0) return;
    dtaSenhas_.MovePrevious();
    if (dtaSenhas_.BOF()) dtaSenhas_.MoveFirst();
    mostraRegistro();
}

void FrmCadSenhas::proximo()
{
    abandonaInclusao();
    if (dtaSenhas_.RecordCount() == 0) return;
    dtaSenhas_.MoveNext();
    if (dtaSenhas_.EOF_()) dtaSenhas_.MoveLast();
    mostraRegistro();
}

void FrmCadSenhas::ultimo()
{
    abandonaInclusao();
    dtaSenhas_.MoveLast();
    mostraRegistro();
}

} // namespace shell
