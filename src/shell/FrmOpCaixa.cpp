#include "FrmOpCaixa.h"
#include "FrmCadSenhas.h"
#include "MdiPrincipal.h"
#include "Module1.h"
#include "Acesso.h"
#include "Aparencia.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace shell {

namespace {
// Codes are one or two digits; anything else (sign, comma, blanks inside) is refused.
bool codigoValido(const QString& s)
{
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 2) return false;
    for (QChar ch : t)
        if (ch < '0' || ch > '9') return false;
    return true;
}
} // namespace

QString FrmOpCaixa::textoOperador(const QString& codigo, const QString& nome)
{
    return codigo + " OPERADOR.: " + nome;
}

FrmOpCaixa::FrmOpCaixa(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmOpCaixa");
    setWindowTitle("Cadastro de Operador de Caixa");

    auto* barra = new QFrame(this);
    barra->setObjectName("Frame1");
    auto* lb = new QHBoxLayout(barra);
    auto* enter = new TeclaEnter(this);
    Incluir_ = botaoCadastro(enter, "Incluir", "Incluir", barra, "Incluir Novo Operador de Caixa");
    Excluir_ = botaoCadastro(enter, "Excluir", "Excluir", barra, "Excluir Operador de Caixa");
    AtivCaixa_ = botaoCadastro(enter, "AtivCaixa", "Ativar Caixa", barra);
    sair_ = botaoCadastro(enter, "sair", "Sair", barra, "Sair");
    lb->addWidget(Incluir_);
    lb->addWidget(Excluir_);
    lb->addWidget(AtivCaixa_);
    lb->addStretch(1);
    lb->addWidget(sair_);

    modelo_ = new QStandardItemModel(0, 2, this);
    modelo_->setHorizontalHeaderLabels({"Cod. Operador", "Nome"});
    GridOpCaixa_ = new QTableView(this);
    GridOpCaixa_->setObjectName("GridOpCaixa");
    GridOpCaixa_->setModel(modelo_);
    GridOpCaixa_->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridOpCaixa_->setSelectionMode(QAbstractItemView::SingleSelection);
    GridOpCaixa_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridOpCaixa_->horizontalHeader()->setStretchLastSection(true);
    GridOpCaixa_->verticalHeader()->setVisible(false);
    GridOpCaixa_->installEventFilter(this);

    fraIncluir_ = new QGroupBox(this);
    fraIncluir_->setObjectName("fraIncluir");
    auto* ge = new QGridLayout(fraIncluir_);
    auto* lCodigo = new QLabel("Código", fraIncluir_);
    auto* lNome = new QLabel("Nome", fraIncluir_);
    txtCodigo_ = new QLineEdit(fraIncluir_);
    txtCodigo_->setObjectName("txtCodigo");
    txtCodigo_->setMaxLength(2);
    txtNome_ = new QLineEdit(fraIncluir_);
    txtNome_->setObjectName("txtNome");
    lCodigo->setBuddy(txtCodigo_);
    lNome->setBuddy(txtNome_);
    Gravar_ = botaoCadastro(enter, "Gravar", "Gravar", fraIncluir_);
    Cancelar_ = botaoCadastro(enter, "Cancelar", "Cancelar", fraIncluir_);
    ge->addWidget(lCodigo, 0, 0);
    ge->addWidget(txtCodigo_, 0, 1);
    ge->addWidget(lNome, 1, 0);
    ge->addWidget(txtNome_, 1, 1);
    auto* be = new QHBoxLayout;
    be->addStretch(1);
    be->addWidget(Gravar_);
    be->addWidget(Cancelar_);
    ge->addLayout(be, 2, 0, 1, 2);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(barra);
    raiz->addWidget(GridOpCaixa_, 1);
    raiz->addWidget(fraIncluir_);

    connect(Incluir_, &QPushButton::clicked, this, &FrmOpCaixa::Incluir);
    connect(Excluir_, &QPushButton::clicked, this, &FrmOpCaixa::Excluir);
    connect(AtivCaixa_, &QPushButton::clicked, this, &FrmOpCaixa::AtivCaixa);
    connect(sair_, &QPushButton::clicked, this, &FrmOpCaixa::sair);
    connect(Gravar_, &QPushButton::clicked, this, [this] { Gravar(); });
    connect(Cancelar_, &QPushButton::clicked, this, &FrmOpCaixa::Cancelar);
    connect(GridOpCaixa_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { sincronizaCursor(); });

    enter->quando(txtCodigo_, [this] { txtNome_->setFocus(); });
    enter->quando(txtNome_, [this] { Gravar_->setFocus(); });
    modulo1::selecionaAoEntrar(txtCodigo_);
    modulo1::selecionaAoEntrar(txtNome_);
    modulo1::instalaArrasto(this);

    // Load.
    shell::aplicaSkin(this);
    Cursor& c = dtaOpCaixa();
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = "OpeCaixa";
    c.Refresh();
    recarregaGrade();
    mostraEntrada(false);
}

FrmOpCaixa::~FrmOpCaixa()
{
    liberaCursorDaJanela(NomeCursor);
}

Cursor& FrmOpCaixa::dtaOpCaixa()
{
    return compartilhados::cursor(NomeCursor);
}

bool FrmOpCaixa::incluindo() const
{
    return !fraIncluir_->isHidden();
}

void FrmOpCaixa::recarregaGrade()
{
    Cursor& c = dtaOpCaixa();
    const int atual = c.posicao();
    modelo_->removeRows(0, modelo_->rowCount());
    if (c.RecordCount() > 0) {
        c.MoveFirst();
        while (!c.EOF_()) {
            auto* cod = new QStandardItem(c.campo("CD_OPER").toString());
            auto* nome = new QStandardItem(c.campo("NOME").toString());
            modelo_->appendRow({cod, nome});
            c.MoveNext();
        }
    }
    const int linha = modelo_->rowCount() == 0 ? -1 : qBound(0, atual, modelo_->rowCount() - 1);
    if (linha >= 0) {
        c.irPara(linha);
        GridOpCaixa_->setCurrentIndex(modelo_->index(linha, 0));
    }
}

void FrmOpCaixa::sincronizaCursor()
{
    const int linha = GridOpCaixa_->currentIndex().row();
    Cursor& c = dtaOpCaixa();
    if (linha >= 0 && !c.editando() && linha != c.posicao())
        c.irPara(linha);
}

void FrmOpCaixa::mostraEntrada(bool visivel)
{
    fraIncluir_->setVisible(visivel);
    // While an operator is being entered the list and its actions wait.
    GridOpCaixa_->setEnabled(!visivel);
    Incluir_->setEnabled(!visivel);
    Excluir_->setEnabled(!visivel);
    AtivCaixa_->setEnabled(!visivel);
}

void FrmOpCaixa::Incluir()
{
    if (!shell::SomenteAdministrador())
        return;
    Cursor& c = dtaOpCaixa();
    if (c.editando())
        c.CancelUpdate();
    c.AddNew();
    txtCodigo_->clear();
    txtNome_->clear();
    mostraEntrada(true);
    txtCodigo_->setFocus();
}

bool FrmOpCaixa::Gravar()
{
    if (!codigoValido(txtCodigo_->text())) {
        msg::MsgBox("O Campo Código Deve Ser Numérico");
        txtCodigo_->clear();
        txtCodigo_->setFocus();
        return false;
    }
    if (txtNome_->text().trimmed().isEmpty()) {
        msg::MsgBox("O Campo Nome é Obrigatório");
        txtNome_->setFocus();
        return false;
    }
    txtCodigo_->setText(br::zeros(txtCodigo_->text().trimmed(), 2));
    txtNome_->setText(br::maiusculas(txtNome_->text()));
    Cursor& c = dtaOpCaixa();
    if (!c.editando())
        c.AddNew();
    bool ok = c.define("CD_OPER", txtCodigo_->text()) && c.define("NOME", txtNome_->text());
    if (ok) ok = c.Update();
    if (!ok) {
        msg::MsgBox("Não foi possível gravar o operador de caixa, Verifique!!!\n" + c.erro().descricao,
                    msg::Critical);
        return false;   // the entry stays open with what was typed
    }
    c.Refresh();
    recarregaGrade();
    mostraEntrada(false);
    GridOpCaixa_->setFocus();
    return true;
}

void FrmOpCaixa::Cancelar()
{
    Cursor& c = dtaOpCaixa();
    if (c.editando())
        c.CancelUpdate();
    c.Refresh();
    recarregaGrade();
    mostraEntrada(false);
}

void FrmOpCaixa::Excluir()
{
    if (!shell::ExigeAdministrador())
        return;
    sincronizaCursor();
    Cursor& c = dtaOpCaixa();
    if (c.editando() || c.EOF_() || c.posicao() < 0)
        return;
    const QString nome = c.campo("NOME").toString();
    if (msg::MsgBox("Confirma Exclusão -> " + nome, msg::YesNo | msg::Question | msg::DefaultButton2,
                    "Excluir Operador(a) de Caixa") != msg::Yes)
        return;
    if (!c.Delete()) {
        msg::MsgBox("Não foi possível excluir o operador de caixa, Verifique!!!\n" + c.erro().descricao,
                    msg::Critical);
        return;
    }
    c.Refresh();
    recarregaGrade();
}

void FrmOpCaixa::AtivCaixa()
{
    sincronizaCursor();
    Cursor& c = dtaOpCaixa();
    if (c.editando() || c.EOF_() || c.posicao() < 0) {
        msg::MsgBox("Nenhum Operador de Caixa Selecionado!!!", msg::Exclamation);
        return;
    }
    g::OperadorCaixa = textoOperador(c.campo("CD_OPER").toString(), c.campo("NOME").toString());
    // Panel 7 is set here and only here, together with OperadorCaixa.
    if (auto* m = MdiPrincipal::atual())
        m->definePainel(7, g::OperadorCaixa);
    accept();
}

void FrmOpCaixa::sair()
{
    Cursor& c = dtaOpCaixa();
    if (c.editando())
        c.CancelUpdate();
    QDialog::reject();
}

void FrmOpCaixa::closeEvent(QCloseEvent* e)
{
    // The close box leaves even while an operator is being entered (the entry is dropped).
    if (incluindo())
        Cancelar();
    QDialog::closeEvent(e);
}

void FrmOpCaixa::reject()
{
    if (incluindo()) {
        Cancelar();
        return;
    }
    sair();
}

bool FrmOpCaixa::eventFilter(QObject* o, QEvent* e)
{
    if (o == GridOpCaixa_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            AtivCaixa();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace shell
