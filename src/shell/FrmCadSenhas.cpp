#include "FrmCadSenhas.h"
#include "Module1.h"
#include "Acesso.h"
#include "Aparencia.h"
#include "data/Criptografia.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include "ui/BarraDados.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

namespace {
// While browsing the box shows that a password exists, never the password itself.
const QString kSenhaOculta = QStringLiteral("********");
const QString kLegenda = QStringLiteral("              << Movimentar-se Entre Registros >>");
} // namespace

FrmCadSenhas::FrmCadSenhas(QWidget* parent) : ui::JanelaCadastro(parent)
{
    setObjectName("frmCadSenhas");
    setWindowTitle("...::Cadastro de Operadores::...");
    // Esc and the close box leave as "Sair" does, a user being entered or not.
    defineEsc(Esc::Sai);

    auto* quadro = new QGroupBox(this);
    quadro->setObjectName("Frame1");
    auto* grade = new QGridLayout(quadro);
    auto* lUsuario = new QLabel("Usuário", quadro);
    auto* lSenha = new QLabel("Senha", quadro);
    auto* lTipo = new QLabel("Tipo", quadro);
    Usuario_ = caixa("Usuario", quadro, 20);
    Senha_ = caixa("Senha", quadro, TamanhoMaximoSenha);
    modulo1::caixaDeSenha(Senha_);
    Tipo_ = new QComboBox(quadro);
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

    auto* barra = new ui::BarraDados(dados(), "dtaSenhas", kLegenda, this);
    // A move drops a record begun and not stored: the boxes then show the record moved to.
    barra->antesDeMover([this] {
        if (cursor().editando()) cancela();
    });
    connect(&dados(), &ui::Dados::registroMudou, this, [this] {
        if (!cursor().editando()) mostraRegistro();
    });

    auto* incluir = botao("Incluir", "&Incluir", this);
    auto* gravar = botao("Gravar", "&Gravar", this);
    auto* excluir = botao("Excluir", "&Excluir", this);
    auto* sair = botao("Sair", "&Sair", this);
    dispoe({quadro, barra}, {incluir, gravar, excluir, sair});

    connect(incluir, &QPushButton::clicked, this, &FrmCadSenhas::Incluir);
    connect(gravar, &QPushButton::clicked, this, &FrmCadSenhas::Gravar);
    connect(excluir, &QPushButton::clicked, this, &FrmCadSenhas::Excluir);
    connect(sair, &QPushButton::clicked, this, &FrmCadSenhas::sai);

    enterSegue({Usuario_, Senha_, Tipo_}, gravar);
    if (Tipo_->lineEdit())
        enterSegue({Tipo_->lineEdit()}, gravar);
    enter()->quando(gravar, [sair] { sair->setFocus(); });   // moves on, does not store
    modulo1::selecionaAoEntrar(Usuario_);
    modulo1::selecionaAoEntrar(Senha_);
    if (Tipo_->lineEdit())
        modulo1::selecionaAoEntrar(Tipo_->lineEdit());

    soEditando({quadro});
    carrega(g::CaminhoBanco, "CadSenhas");
    // Set after the load: as loaded "Gravar" stays enabled (it then only switches the buttons).
    soNavegando({incluir, excluir});
    soEditando({gravar});
}

void FrmCadSenhas::mostraRegistro()
{
    const Cursor& c = cursor();
    if (c.EOF_() || c.BOF() || c.posicao() < 0) {
        Usuario_->clear();
        Senha_->clear();
        Tipo_->setEditText("Tipo");
        return;
    }
    Usuario_->setText(c.campo("usuario").toString());
    Senha_->setText(c.campo("Senha").toString().isEmpty() ? QString() : kSenhaOculta);
    Tipo_->setEditText(Criptografa(2, c.campo("tipo").toString()));
}

void FrmCadSenhas::Incluir()
{
    (void)comecaInclusao();   // a read-only set refuses it at "Gravar", which takes it up again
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
    if (modo() == Modo::Navegar) {
        // Nothing begun: nothing to store.
        defineModo(Modo::Navegar);
        return;
    }
    Cursor& c = cursor();
    if (!c.editando())
        (void)c.AddNew();   // a failed store may have dropped the new record; define tells a refusal
    const QString usuario = br::maiusculas(Usuario_->text());
    const QString senha = br::maiusculas(Senha_->text());
    if (!senhaAceita(senha) || !cifraAceita(tipo)) {
        // Stored, it could never be typed back at the login.
        msg::MsgBox(QString::fromUtf8("A senha ou o tipo contém caracteres que não podem ser usados, Verifique!!!"),
                    msg::Exclamation);
        Senha_->setFocus();
        return;
    }
    const QString cifraSenha = Criptografa(1, senha);
    const QString cifraTipo = Criptografa(1, tipo);
    if (cifraSenha.isEmpty() || cifraTipo.isEmpty()) {
        // Without the key the password would be stored empty, and an empty one opens nothing.
        msg::MsgBox(QString::fromUtf8("A chave de criptografia da instalação não está disponível: "
                                      "o usuário não pode ser gravado."), msg::Critical);
        Senha_->setFocus();
        return;
    }
    Usuario_->setText(usuario);
    Senha_->setText(senha);
    const bool ok = c.define("usuario", usuario) && c.define("Senha", cifraSenha)
                    && c.define("tipo", cifraTipo) && c.Update();
    if (!ok) {
        msg::MsgBox("Não foi possível gravar o usuário, Verifique!!!\n" + c.erro().descricao, msg::Critical);
        Usuario_->setFocus();
        return;   // still entering: the typed data stays for another try
    }
    dados().mudouConjunto();
    defineModo(Modo::Navegar);
    mostraRegistro();
}

void FrmCadSenhas::Excluir()
{
    if (!shell::ExigeAdministrador())
        return;
    Cursor& c = cursor();
    if (c.editando() || c.EOF_() || c.BOF() || c.posicao() < 0)
        return;
    if (msg::MsgBox("Confirma Exclusão ?", msg::YesNo | msg::Question | msg::DefaultButton2, "Excluir ") != msg::Yes)
        return;
    if (!c.Delete()) {
        msg::MsgBox("Não foi possível excluir o usuário, Verifique!!!\n" + c.erro().descricao, msg::Critical);
        return;
    }
    (void)dados().refresh();   // an unreadable set shows empty boxes
    mostraRegistro();
}

} // namespace shell
