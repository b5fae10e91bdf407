/*
 * Runs the cash book window: it lists the cash journal through the shared cursor dtaMovCaixa, adds
 * manual entries and exits, cancels movements, and opens the items of a sale or the totals panel.
 * The buttons act on the cursor's current row, which temLinhaAtual() checks first. A new entry
 * goes from Incluir_Click() to OK_Click() to gravaLancamento(), and the list is then told of the
 * new row without a new query. The items of a sale borrow the product journal's shared cursor
 * through Reaponta, which puts it back when it goes out of scope.
 */
#include "FrmMovCaixa.h"
#include "FrameTot.h"
#include "shop/Cancelamento.h"
#include "shop/CursorMovProd.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "shell/Acesso.h"
#include "shell/Janelas.h"
#include "shell/Module1.h"
#include "ui/ModeloCursor.h"
#include "ui/Sobreposto.h"

#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace caixa {


namespace {

// A shared cursor pointed elsewhere for one task, then put back as it was: released when it
// was not in use before, else its own set read again and its row found again.
class Reaponta {
public:
    // estava_ is read in the initialiser list, ahead of the call to cursor(), so it records
    // whether the cursor was in use before this object touched it. The saved source, parameters
    // and position are filled in just for that case.
    Reaponta(compartilhados::Compartilhado& c, const QString& fonte, const QVariantList& valores)
        : c_(c), estava_(c.emUso())
    {
        Cursor& k = c.cursor();
        if (estava_) {
            fonte_ = k.RecordSource;
            valores_ = k.Parametros;
            posicao_ = k.posicao();
        }
        // A pending edit belongs to the old set, so it is dropped before the source changes.
        if (k.editando()) (void)k.CancelUpdate();
        k.RecordSource = fonte;
        k.Parametros = valores;
        (void)k.Refresh();   // an unreadable journal shows an empty list
    }
    // Takes one of two ways back. A cursor that was idle before is released, unless something
    // released it in the meantime, hence the second emUso() test. One that was in use gets its
    // source and parameters back and is read again.
    ~Reaponta()
    {
        if (!estava_) {
            if (c_.emUso()) c_.libera();
            return;
        }
        Cursor& k = c_.cursor();
        if (k.editando()) (void)k.CancelUpdate();
        k.RecordSource = fonte_;
        k.Parametros = valores_;
        // Declared ahead of Refresh() and alive until the destructor ends, so it spans both the
        // new read and the move to the old row. Keep it above them.
        const Cursor::AvisoAdiado naLinhaDeAntes(k);
        // The row is found by position, not by key: a cursor that stood at position 7 goes back to
        // position 7, even if rows were added or removed before it. A failed read, or a saved
        // position of -1, skips the move.
        if (k.Refresh() && posicao_ >= 0) (void)k.irPara(posicao_);   // a shorter set: its first row
    }
    // A copy would restore the same cursor a second time from its own destructor.
    Reaponta(const Reaponta&) = delete;
    Reaponta& operator=(const Reaponta&) = delete;

private:
    compartilhados::Compartilhado& c_;
    bool estava_;
    QString fonte_;
    QVariantList valores_;
    int posicao_ = -1;
};

const char* const AvisoOperador = "Um caixa deve ser Selecionado antes do recebimento";

} // namespace

// Writes one manual row. The calls are chained with &&, so the first one that fails stops the rest
// and Update() is not reached; the half-filled row is then cancelled, which leaves the cursor out
// of edit mode. Date and time come from the same instant, so a row written around midnight cannot
// pair one day with the other day's hour.
bool gravaLancamento(Cursor& c, const Lancamento& l, const QDateTime& quando)
{
    if (c.editando()) (void)c.CancelUpdate();   // nothing else writes through the book's cursor
    // The sign carries the direction: an entry of 50 is stored as 50, an exit of 50 as 0 - 50 =
    // -50. This is why the amount must arrive above zero.
    const Currency valor = l.entrada ? l.valor : Currency() - l.valor;
    const bool ok = c.AddNew() && c.define(QStringLiteral("NumVenda"), 0) && c.define(QStringLiteral("Data"), quando.date())
                    && c.define(QStringLiteral("hora"), quando.time())
                    && c.define(QStringLiteral("tipo"), l.entrada ? QStringLiteral("Outros Recebimentos") : QStringLiteral("Outros Pagamentos"))
                    && c.define(QStringLiteral("Documento"), br::maiusculas(l.descricao))
                    && c.define(QStringLiteral("Valor"), QVariant::fromValue(valor))
                    && c.define(QStringLiteral("tipVenda"), QStringLiteral("A Vista"))
                    && c.define(QStringLiteral("tipPagam"), QStringLiteral("A Vista"))
                    && c.define(QStringLiteral("CD_OPER"), br::esquerda(l.operador, 2)) && c.Update();
    if (!ok && c.editando()) (void)c.CancelUpdate();   // the error stays for the message
    return ok;
}

void mostraItensDaVenda(qint64 numVenda)
{
    // The object has to stay a named local: its destructor restores the cursor when the function
    // returns, so shell::abre() must not return before the window is done with the rows. In SQL a
    // row whose TP_VENDA is null fails the <> test too, and is left out.
    Reaponta itens(frmMovProd::dtaMovProd(),
                   QStringLiteral("SELECT * FROM MovProd WHERE NumVenda = ? AND TP_VENDA <> '0' ORDER BY NumVenda"),
                   {numVenda});
    shell::abre(QStringLiteral("frmMovProd"));
}

FrmMovCaixa::FrmMovCaixa(QWidget* pai) : ui::JanelaCadastro(frmMovCaixa::dtaMovCaixa(), pai)
{
    setObjectName(QStringLiteral("frmMovCaixa"));
    setWindowTitle(QStringLiteral("..: Movimentação do Caixa ::.."));
    skin::aplica(this);
    // The whole journal on its newest row, unless an opener already set the cursor up.
    (void)frmMovCaixa::dtaMovCaixa().cursor();

    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("Frame1"));
    auto* lb = new QHBoxLayout(barra);
    // Adds each button to the bar as it is made, so the order of the calls below is the order on
    // screen. The stretch before the last one pushes it to the right end.
    auto figura = [&](const char* nome, const char* dica, QStyle::StandardPixmap p) {
        QPushButton* b = botao(QLatin1String(nome), QString(), barra, QString::fromUtf8(dica));
        b->setIcon(style()->standardIcon(p));
        lb->addWidget(b);
        return b;
    };
    auto* excluir = figura("Excluir", "Cancelar Movimentação", QStyle::SP_TrashIcon);
    auto* incluir = figura("Incluir", "Incluir Lançamento de Caixa", QStyle::SP_FileDialogNewFolder);
    auto* cosul = figura("CosulMovProd", "Consultar Produtos Referente a Essa Venda", QStyle::SP_FileDialogDetailedView);
    auto* fechar = figura("Fechar", "Totalizar Caixa", QStyle::SP_FileDialogInfoView);
    lb->addStretch(1);
    auto* sair = figura("sair", "sair", QStyle::SP_DialogCloseButton);

    auto* modelo = new ui::ModeloCursor(dados(),
                                        {{QStringLiteral("NumVenda"), QStringLiteral("Venda")},
                                         {QStringLiteral("Data"), QStringLiteral("Data"), ui::Formato::Data},
                                         {QStringLiteral("tipo"), QStringLiteral("Tipo de Venda"), ui::Formato::Texto, 0, true},
                                         {QStringLiteral("CD_OPER"), QStringLiteral("Operador(a)")},
                                         {QStringLiteral("Valor"), QStringLiteral("Valor"), ui::Formato::Moeda}},
                                        this);
    gridMovCaixa_ = ui::gradeDeLeitura(this, "gridMovCaixa", modelo);

    FrameLanca_ = new QGroupBox(QStringLiteral(" ==== Inclusão de Lançamento  ===="), this);
    FrameLanca_->setObjectName(QStringLiteral("FrameLanca"));
    auto* gl = new QGridLayout(FrameLanca_);
    entrada_ = new QRadioButton(QStringLiteral("Entrada"), FrameLanca_);
    entrada_->setObjectName(QStringLiteral("entrada"));
    saida_ = new QRadioButton(QStringLiteral("Saída"), FrameLanca_);
    saida_->setObjectName(QStringLiteral("saida"));
    // Exit is the initial choice. The two radio buttons share a parent, so Qt clears one when the
    // other is checked.
    saida_->setChecked(true);
    descricao_ = caixa(QStringLiteral("descricao"), FrameLanca_, 23);
    valor_ = caixa(QStringLiteral("valor"), FrameLanca_);
    auto* lDescricao = new QLabel(QStringLiteral("Descrição"), FrameLanca_);
    auto* lValor = new QLabel(QStringLiteral("Valor"), FrameLanca_);
    lDescricao->setBuddy(descricao_);
    lValor->setBuddy(valor_);
    auto* ok = botao(QStringLiteral("OK"), QStringLiteral("OK"), FrameLanca_);
    auto* cancel = botao(QStringLiteral("Cancel"), QStringLiteral("Cancelar"), FrameLanca_);
    gl->addWidget(entrada_, 0, 0);
    gl->addWidget(saida_, 0, 1);
    gl->addWidget(lDescricao, 1, 0);
    gl->addWidget(descricao_, 1, 1);
    gl->addWidget(lValor, 2, 0);
    gl->addWidget(valor_, 2, 1);
    auto* bl = fileira({ok, cancel});
    bl->insertStretch(0, 1);
    gl->addLayout(bl, 3, 0, 1, 2);
    FrameLanca_->hide();

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(barra);
    raiz->addWidget(gridMovCaixa_, 1);
    raiz->addWidget(FrameLanca_);

    // Wide enough for every column of the list and the whole title.
    const int colunas = modelo->larguraGrade(gridMovCaixa_);
    // The list may not shrink below its columns. The window adds the layout's side margins to
    // that, and takes the title's width if it is larger: columns of 560 with margins of 9 on each
    // side ask for 578.
    gridMovCaixa_->setMinimumWidth(colunas);
    const QMargins m = raiz->contentsMargins();
    resize(qMax(colunas + m.left() + m.right(), modal::larguraParaTitulo(this)), 400);

    enterSegue({descricao_, valor_}, ok);
    modulo1::selecionaAoEntrar(descricao_);
    modulo1::selecionaAoEntrar(valor_);
    modulo1::instalaArrasto(this);

    connect(excluir, &QPushButton::clicked, this, &FrmMovCaixa::Excluir_Click);
    connect(incluir, &QPushButton::clicked, this, &FrmMovCaixa::Incluir_Click);
    connect(cosul, &QPushButton::clicked, this, &FrmMovCaixa::CosulMovProd_Click);
    connect(fechar, &QPushButton::clicked, this, &FrmMovCaixa::fechar_Click);
    connect(sair, &QPushButton::clicked, this, &FrmMovCaixa::sai);
    connect(ok, &QPushButton::clicked, this, &FrmMovCaixa::OK_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmMovCaixa::Cancel_Click);
    // Called last, when the model, grid and buttons exist, because the cursor may already stand on
    // a row chosen before this window was built.
    dados().mudouRegistro();
}

// The panel is not part of the layout, so nothing else moves it when the list changes size;
// resizing, showing and opening it all come through here. It is null until fechar_Click() first
// runs.
void FrmMovCaixa::posicionaPainel()
{
    if (frameTot_) ui::centraSobre(frameTot_, gridMovCaixa_);
}

void FrmMovCaixa::resizeEvent(QResizeEvent* e)
{
    ui::JanelaCadastro::resizeEvent(e);
    posicionaPainel();
}

void FrmMovCaixa::showEvent(QShowEvent* e)
{
    ui::JanelaCadastro::showEvent(e);
    posicionaPainel();   // opened by the report centre before the window showed
}

void FrmMovCaixa::keyPressEvent(QKeyEvent* e)
{
    // The window handles no key of its own: Esc does not close it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    ui::JanelaCadastro::keyPressEvent(e);
}

// False for an empty set, past either end, and while a row is being added or edited, when the
// fields are not those of a stored row.
bool FrmMovCaixa::temLinhaAtual() const
{
    const Cursor& c = cursor();
    return !c.editando() && !c.EOF_() && !c.BOF() && c.posicao() >= 0;
}

void FrmMovCaixa::fechar_Click()
{
    // Built on first use and kept for the next one; as a child of this window it is destroyed
    // along with it.
    if (!frameTot_) frameTot_ = new FrameTot(this);
    frameTot_->abre();
    posicionaPainel();
}

void FrmMovCaixa::Incluir_Click()
{
    if (!shell::SomenteAdministrador()) return;
    if (g::OperadorCaixa.isEmpty()) {
        // The operator window opens; the user presses Incluir again afterwards.
        (void)shell::garanteOperadorCaixa(QString::fromUtf8(AvisoOperador), msg::Exclamation);
        return;
    }
    // The texts start empty, but the choice between entry and exit stays as it was left the last
    // time.
    descricao_->clear();
    valor_->clear();
    FrameLanca_->show();
    descricao_->setFocus();
}

void FrmMovCaixa::OK_Click()
{
    // A blank description or an amount that is not a number ends the call without a message, and
    // the form stays open.
    if (descricao_->text().trimmed().isEmpty()) return;
    bool numero = false;
    const Currency lido = br::moedaDe(valor_->text(), &numero);
    if (!numero) return;
    // Rounded before the test below, so that 0,004 becomes 0,00 and is refused instead of being
    // stored as a zero row.
    const Currency valor = lido.arredondado(2);
    // An exit of a negative amount would be stored as an entry, and a zero moves no money.
    if (valor <= Currency()) {
        msg::MsgBox(QStringLiteral("O Valor do Lançamento Deve Ser Maior que Zero, Verifique!!!"), msg::Exclamation);
        valor_->setFocus();
        valor_->selectAll();
        return;
    }
    // Checked again because the form can stay open long after Incluir_Click() looked. What was
    // typed is kept, so the user can press OK once more.
    if (g::OperadorCaixa.isEmpty()) {
        (void)shell::garanteOperadorCaixa(QString::fromUtf8(AvisoOperador), msg::Exclamation);
        return;
    }
    Cursor& c = cursor();
    // On failure the form stays open with its texts, and the cursor still holds the error that
    // goes into the message.
    if (!gravaLancamento(c, {entrada_->isChecked(), descricao_->text(), valor, g::OperadorCaixa}, relogio::agora())) {
        msg::MsgBox(QStringLiteral("Não foi possível gravar o lançamento de caixa, Verifique!!!\n") + c.erro().descricao,
                    msg::Critical);
        return;
    }
    // The new row joins the list where it was stored; the query is not run again.
    const int linha = c.posicao();
    // The position was read before this notice, so the move that follows aims at the new row even
    // if the notice shifts the cursor. A negative position means there is no row to go to.
    dados().mudouConjunto();
    if (linha >= 0) (void)dados().irPara(linha);
    FrameLanca_->hide();
    gridMovCaixa_->setFocus();
}

// Writes nothing and clears nothing; the next Incluir_Click() empties the boxes.
void FrmMovCaixa::Cancel_Click()
{
    FrameLanca_->hide();
}

void FrmMovCaixa::CosulMovProd_Click()
{
    if (!temLinhaAtual()) return;
    // A manual row carries NumVenda 0, so for it the query looks for items under number 0.
    mostraItensDaVenda(cursor().campo(QStringLiteral("NumVenda")).toLongLong());
}

void FrmMovCaixa::Excluir_Click()
{
    if (!shell::ExigeAdministrador()) return;
    if (msg::MsgBox(QStringLiteral("Confirma Exclusão "), msg::YesNo | msg::Question | msg::DefaultButton2,
                    QStringLiteral("Excluir Movimento")) != msg::Yes)
        return;
    // Tested after the question is answered, so the row cancelled is the one current at that
    // moment. It is passed on by its rowid, which does not depend on its place in the list.
    if (!temLinhaAtual()) return;
    const cancelamento::Resultado r = cancelamento::cancelaMovimento(cursor().rowid());
    // A refused cancel shows the reason given and leaves the list as it is, with no new read.
    if (!r.cancelado) {
        msg::MsgBox(r.mensagem, msg::Exclamation);
        return;
    }
    // The query in force runs again: the whole journal, a client's rows or a period.
    (void)dados().refresh();
    cancelamento::atualizaCursores();
}

} // namespace caixa
