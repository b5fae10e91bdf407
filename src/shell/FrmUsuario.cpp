#include "FrmUsuario.h"
#include "FrmCadSenhas.h"
#include "Module1.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {
struct Definicao {
    const char* caixa;
    const char* campo;
    const char* rotulo;
    int limite;           // 0: none
};
// In the order of the window, two columns.
const Definicao kCaixas[] = {
    {"nome", "nome", "Razão Social", 50},
    {"Filial", "filial", "Filial", 50},
    {"CNPJ", "cnpj", "CNPJ", 50},
    {"InscEstad", "inscriEstad", "IE", 50},
    {"RazSocial", "RazSocial", "Nome Fantasia", 50},
    {"endereco", "endereco", "Endereço", 50},
    {"bairro", "Bairro", "Bairro", 50},
    {"cidade", "cidade", "Cidade", 30},
    {"cep", "cep", "Cep.:", 0},
    {"estado", "estado", "UF", 2},
    {"ddd", "ddd", "DDD", 3},
    {"tel", "tel", "Telefone", 10},
    {"fax", "fax", "Fax", 10},
    {"mensage1", "mens1", "Linha de Mensagem 1", 50},
    {"mensage2", "mens2", "Linha de Mensagem 2", 50},
    {"mensage3", "mens3", "Linha de Mensagem 3", 50},
};
} // namespace

FrmUsuario::FrmUsuario(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmUsuario");
    setWindowTitle("Dados do usuário do sistema");

    Frame1_ = new QGroupBox("Cadastros", this);
    Frame1_->setObjectName("Frame1");
    auto* grade = new QGridLayout(Frame1_);
    auto* enter = new TeclaEnter(this);
    int i = 0;
    for (const auto& d : kCaixas) {
        auto* rotulo = new QLabel(QString::fromUtf8(d.rotulo), Frame1_);
        auto* caixa = new QLineEdit(Frame1_);
        caixa->setObjectName(d.caixa);
        if (d.limite > 0)
            caixa->setMaxLength(d.limite);
        rotulo->setBuddy(caixa);
        const bool mensagem = QByteArray(d.caixa).startsWith("mensage");
        if (mensagem) {
            grade->addWidget(rotulo, 8 + (i - 13), 0);
            grade->addWidget(caixa, 8 + (i - 13), 1, 1, 3);
        } else {
            grade->addWidget(rotulo, i / 2, (i % 2) * 2);
            grade->addWidget(caixa, i / 2, (i % 2) * 2 + 1);
        }
        modulo1::selecionaAoEntrar(caixa);
        caixas_.append({caixa, d.campo});
        ++i;
    }
    findChild<QLineEdit*>("Filial")->setAlignment(Qt::AlignCenter);
    // Enter confirms a box and moves on; the last box hands over to "Salvar".
    for (int k = 0; k < caixas_.size(); ++k) {
        QWidget* proximo = k + 1 < caixas_.size() ? static_cast<QWidget*>(caixas_[k + 1].caixa) : nullptr;
        enter->quando(caixas_[k].caixa, [this, proximo] {
            if (proximo) proximo->setFocus(); else salvar_->setFocus();
        });
    }

    editar_ = botaoCadastro(enter, "editar", "&Editar", this);
    salvar_ = botaoCadastro(enter, "salvar", "&Salvar", this);
    Cancelar_ = botaoCadastro(enter, "Cancelar", "&Cancelar", this);
    sair_ = botaoCadastro(enter, "sair", "&Sair", this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(editar_);
    botoes->addWidget(salvar_);
    botoes->addWidget(Cancelar_);
    botoes->addWidget(sair_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame1_);
    raiz->addLayout(botoes);

    connect(editar_, &QPushButton::clicked, this, &FrmUsuario::editar);
    connect(salvar_, &QPushButton::clicked, this, [this] { salvar(); });
    connect(Cancelar_, &QPushButton::clicked, this, &FrmUsuario::cancelar);
    connect(sair_, &QPushButton::clicked, this, &FrmUsuario::sair);

    // Load: the cursor pointed at the main database and read afresh.
    Cursor& c = DtaUsuario();
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = "Usuario";
    c.Refresh();
    mostraRegistro();
    modoVisualizar();
}

FrmUsuario::~FrmUsuario()
{
    liberaCursorDaJanela(NomeCursor);
}

Cursor& FrmUsuario::DtaUsuario()
{
    return compartilhados::cursor(NomeCursor);
}

void FrmUsuario::mostraRegistro()
{
    Cursor& c = DtaUsuario();
    const bool temLinha = !c.EOF_() && c.posicao() >= 0;
    for (const auto& cx : caixas_)
        cx.caixa->setText(temLinha ? c.campo(cx.campo).toString() : QString());
}

void FrmUsuario::modoVisualizar()
{
    editando_ = false;
    for (const auto& cx : caixas_)
        cx.caixa->setEnabled(false);
    editar_->setEnabled(true);
    sair_->setEnabled(true);
    salvar_->setEnabled(false);
    Cancelar_->setEnabled(false);
}

void FrmUsuario::modoEditar()
{
    editando_ = true;
    for (const auto& cx : caixas_)
        cx.caixa->setEnabled(true);
    editar_->setEnabled(false);
    sair_->setEnabled(false);
    salvar_->setEnabled(true);
    Cancelar_->setEnabled(true);
    if (!caixas_.isEmpty())
        caixas_.first().caixa->setFocus();
}

void FrmUsuario::editar()
{
    modoEditar();
    Cursor& c = DtaUsuario();
    if (!c.editando()) {
        // An installation without the row: the first save creates it.
        if (c.EOF_() || c.posicao() < 0) c.AddNew(); else c.Edit();
    }
}

bool FrmUsuario::salvar()
{
    for (const char* nome : {"CNPJ", "InscEstad", "ddd", "tel", "fax"}) {
        auto* cx = findChild<QLineEdit*>(nome);
        if (cx->text().isEmpty()) cx->setText("0");
    }
    auto* filial = findChild<QLineEdit*>("Filial");
    if (filial->text().isEmpty()) filial->setText("1");

    Cursor& c = DtaUsuario();
    if (!c.editando()) {
        // A failed store may have dropped the pending edit: take it up again.
        if (c.EOF_() || c.posicao() < 0) c.AddNew(); else c.Edit();
    }
    bool ok = c.editando();
    for (const auto& cx : caixas_)
        if (ok) ok = c.define(cx.campo, cx.caixa->text());
    if (ok) ok = c.Update();
    if (!ok) {
        // The user's edits stay in the boxes and the window stays in edit mode.
        msg::MsgBox("Não foi possível gravar os dados da loja, Verifique!!!\n" + c.erro().descricao,
                    msg::Critical);
        return false;
    }
    modoVisualizar();
    mostraRegistro();
    return true;
}

void FrmUsuario::cancelar()
{
    Cursor& c = DtaUsuario();
    if (c.editando())
        c.CancelUpdate();
    c.Refresh();
    mostraRegistro();
    modoVisualizar();
}

void FrmUsuario::sair()
{
    QDialog::reject();
}

void FrmUsuario::closeEvent(QCloseEvent* e)
{
    // The close box leaves even in edit mode: the edit is abandoned, as on unloading.
    if (editando_)
        cancelar();
    QDialog::closeEvent(e);
}

void FrmUsuario::reject()
{
    if (editando_) {
        cancelar();
        return;
    }
    sair();
}

} // namespace shell
