/*
 * Maintains the cash operators in OpeCaixa and lets one of them be made the active operator. Grid,
 * entry boxes and actions work on one shared cursor, so its current row decides what is deleted or
 * activated. ui::JanelaCadastro supplies the browsing and editing modes: Incluir starts an entry,
 * Gravar checks and stores it, and cancela closes it and reads the list again. AtivCaixa publishes
 * the chosen operator in g::OperadorCaixa and on the main window's panel, then closes the dialog.
 */
#include "FrmOpCaixa.h"
#include "MdiPrincipal.h"
#include "Module1.h"
#include "Acesso.h"
#include "Aparencia.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include "ui/ModeloCursor.h"
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace frmOpCaixa {
// The static is built at the first call and the same object is returned afterwards, so every
// caller shares one cursor and its position. The set-up takes the path from g::CaminhoBanco when
// it runs, so the path must be known by then.
compartilhados::Compartilhado& dtaOpCaixa()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmOpCaixa.dtaOpCaixa"), [](Cursor& c) {
        c.DatabaseName = g::CaminhoBanco;
        c.RecordSource = "OpeCaixa";
        (void)c.Refresh();   // readers see an empty set when it cannot be read
    });
    return c;
}
}

namespace shell {

namespace {
// Codes are one or two digits; anything else (sign, comma, blanks inside) is refused.
bool codigoValido(const QString& s)
{
    // Outer blanks are ignored, so " 7 " counts as "7"; "123" fails on length and "-1" on the
    // sign. Gravar has to trim again, because this only tests the text.
    const QString t = s.trimmed();
    return t.size() <= 2 && br::soDigitos(t);
}
} // namespace

// Code "07" and name "ANA" give "07 OPERADOR.: ANA", the text kept in g::OperadorCaixa and shown
// on the panel.
QString FrmOpCaixa::textoOperador(const QString& codigo, const QString& nome)
{
    return codigo + " OPERADOR.: " + nome;
}

FrmOpCaixa::FrmOpCaixa(QWidget* parent) : ui::JanelaCadastro(frmOpCaixa::dtaOpCaixa(), parent)
{
    setObjectName("frmOpCaixa");
    setWindowTitle("Cadastro de Operador de Caixa");

    auto* barra = new QFrame(this);
    barra->setObjectName("Frame1");
    auto* lb = new QHBoxLayout(barra);
    auto* incluir = botao("Incluir", "Incluir", barra, "Incluir Novo Operador de Caixa");
    auto* excluir = botao("Excluir", "Excluir", barra, "Excluir Operador de Caixa");
    auto* ativCaixa = botao("AtivCaixa", "Ativar Caixa", barra);
    auto* sair = botao("sair", "Sair", barra, "Sair");
    lb->addWidget(incluir);
    lb->addWidget(excluir);
    lb->addWidget(ativCaixa);
    lb->addStretch(1);
    lb->addWidget(sair);

    // The code must remain the first column, since showEvent sizes section 0 for it; the name,
    // being last, stretches over the remaining width.
    auto* modelo = new ui::ModeloCursor(dados(), {{"CD_OPER", "Cod. Operador"}, {"NOME", "Nome"}}, this);
    GridOpCaixa_ = ui::gradeDeLeitura(this, "GridOpCaixa", modelo);
    GridOpCaixa_->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see Enter on the grid before the table view handles it.
    GridOpCaixa_->installEventFilter(this);

    auto* fraIncluir = new QGroupBox(this);
    fraIncluir->setObjectName("fraIncluir");
    auto* ge = new QGridLayout(fraIncluir);
    auto* lCodigo = new QLabel("Código", fraIncluir);
    auto* lNome = new QLabel("Nome", fraIncluir);
    txtCodigo_ = caixa("txtCodigo", fraIncluir, 2);
    txtNome_ = caixa("txtNome", fraIncluir);
    lCodigo->setBuddy(txtCodigo_);
    lNome->setBuddy(txtNome_);
    auto* gravar = botao("Gravar", "Gravar", fraIncluir);
    auto* cancelar = botao("Cancelar", "Cancelar", fraIncluir);
    ge->addWidget(lCodigo, 0, 0);
    ge->addWidget(txtCodigo_, 0, 1);
    ge->addWidget(lNome, 1, 0);
    ge->addWidget(txtNome_, 1, 1);
    auto* be = fileira({gravar, cancelar});
    be->insertStretch(0, 1);
    ge->addLayout(be, 2, 0, 1, 2);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(barra);
    raiz->addWidget(GridOpCaixa_, 1);
    raiz->addWidget(fraIncluir);

    connect(incluir, &QPushButton::clicked, this, &FrmOpCaixa::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmOpCaixa::Excluir);
    connect(ativCaixa, &QPushButton::clicked, this, &FrmOpCaixa::AtivCaixa);
    connect(sair, &QPushButton::clicked, this, &FrmOpCaixa::sai);
    connect(gravar, &QPushButton::clicked, this, [this] { Gravar(); });
    connect(cancelar, &QPushButton::clicked, this, &FrmOpCaixa::cancela);

    // These bindings tie the boxes to the record's fields, which is why Gravar writes its
    // corrected values back into the boxes before storing.
    ligacoes().liga(txtCodigo_, "CD_OPER");
    ligacoes().liga(txtNome_, "NOME");
    enterSegue({txtCodigo_, txtNome_}, gravar);
    modulo1::selecionaAoEntrar(txtCodigo_);
    modulo1::selecionaAoEntrar(txtNome_);
    modulo1::instalaArrasto(this);
    // While an operator is being entered the list and its actions wait.
    visivelEditando({fraIncluir});
    soNavegando({GridOpCaixa_, incluir, excluir, ativCaixa});

    // Loaded last, when the grid, the bindings and the lists of controls for each mode are already
    // in place.
    carrega(g::CaminhoBanco, "OpeCaixa");
}

// The administrator check comes before anything is begun, so a refused user leaves the window in
// browsing mode.
void FrmOpCaixa::Incluir()
{
    if (!shell::SomenteAdministrador())
        return;
    comecaInclusao();
    txtCodigo_->setFocus();
}

// Returns true only when the operator was stored and the entry closed. Each failed check shows its
// message, puts the focus on the box at fault and keeps the entry open; a refused code is also
// erased, while a typed name is kept.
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
    // "7" becomes "07", so codes have one width in the table and in the operator text. This
    // follows the check above, which has already limited the code to two digits.
    txtCodigo_->setText(br::zeros(txtCodigo_->text().trimmed(), 2));
    txtNome_->setText(br::maiusculas(txtNome_->text()));
    // The entry stays open with what was typed when the store fails.
    if (!gravaCaixas("Não foi possível gravar o operador de caixa, Verifique!!!"))
        return false;
    cancela();   // the list read again, the entry closed
    GridOpCaixa_->setFocus();
    return true;
}

void FrmOpCaixa::Excluir()
{
    if (!shell::ExigeAdministrador())
        return;
    Cursor& c = cursor();
    // Without a current row, or during an entry, there is nothing to delete and the method leaves
    // without a message; AtivCaixa tells the user in the same case.
    if (c.editando() || c.EOF_() || c.posicao() < 0)
        return;
    const QString nome = c.campo("NOME").toString();
    // The second button, No, is the default, so an Enter pressed by habit does not delete the
    // operator.
    if (msg::MsgBox("Confirma Exclusão -> " + nome, msg::YesNo | msg::Question | msg::DefaultButton2,
                    "Excluir Operador(a) de Caixa") != msg::Yes)
        return;
    if (!c.Delete()) {
        msg::MsgBox("Não foi possível excluir o operador de caixa, Verifique!!!\n" + c.erro().descricao,
                    msg::Critical);
        return;
    }
    // Reads the list again so that the deleted row leaves the grid; after a failed delete this is
    // skipped.
    cancela();
}

// Reached from the button and from Enter on the grid, and needs no administrator. With no usable
// row the message is shown and the dialog stays open with the previous operator unchanged. The
// global is set even when there is no main window to show it.
void FrmOpCaixa::AtivCaixa()
{
    Cursor& c = cursor();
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

void FrmOpCaixa::showEvent(QShowEvent* e)
{
    ui::JanelaCadastro::showEvent(e);
    // The code column as wide as its title under the skin worn (its two digits need less); the
    // title alone is measured, so a large table is not read for it.
    QHeaderView* titulos = GridOpCaixa_->horizontalHeader();
    // The column is only ever widened: a width of 100 with a title needing 130 becomes 130, and
    // with a title needing 60 it stays 100.
    titulos->resizeSection(0, qMax(titulos->sectionSize(0), titulos->sectionSizeHint(0)));
    // The window is opened to choose an operator: the first Enter activates the highlighted one.
    if (modo() != Modo::Navegar) return;
    QAbstractItemModel* m = GridOpCaixa_->model();
    // A row already highlighted is kept. Otherwise the cursor's row is taken, with a position of
    // -1 raised to 0, the first row; an empty list is left without a selection.
    if (!GridOpCaixa_->currentIndex().isValid() && m->rowCount() > 0)
        GridOpCaixa_->setCurrentIndex(m->index(qMax(0, cursor().posicao()), 0));
    GridOpCaixa_->setFocus(Qt::OtherFocusReason);
}

// Enter on the grid activates the operator, and returning true keeps the key from the table view.
// Other keys and other objects go to the base class, which has its own filter.
bool FrmOpCaixa::eventFilter(QObject* o, QEvent* e)
{
    if (o == GridOpCaixa_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            AtivCaixa();
            return true;
        }
    }
    return ui::JanelaCadastro::eventFilter(o, e);
}

} // namespace shell
