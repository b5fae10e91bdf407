/*
 * Collects stock entry lines in the work table EntraProd and posts them to the stock together. A
 * search places the shared product cursor on a product, the panel over the grid is filled from it,
 * and confirming writes one line through dtaEntrada_; the same panel also changes an existing
 * line. F7 posts the listed lines and closes, while leaving by Esc or a button offers to discard
 * them. The panel's title holds the mode, add or change, and decides what confirming does. Cursor
 * positions are shared state: the search moves the product cursor, and change and delete act on
 * the grid's current line.
 */
#include "FrmEntrada.h"
#include "shop/CursorMovProd.h"
#include "shop/CursorProdutos.h"
#include "shop/Entrada.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "pickers/Consulta.h"
#include "shell/Module1.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"
#include "ui/TeclaEnter.h"
#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace catalogo {

namespace {
const QString kNaoLocalizado = QString::fromUtf8("Produto não Localizado!!!, Verifique");
const QString kValorInvalido = QString::fromUtf8("O Valor não é Inválida, Verifique!!!");
} // namespace

// Builds the window, wires the keys and reads the work table last, once the grid and its model
// exist to show it.
FrmEntrada::FrmEntrada(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmEntrada");
    setWindowTitle("Entrada em estoque");
    // A tool window: no taskbar entry, no minimise or maximise; it keeps its resize border.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);

    // Created before the model below, which is built over *dados_.
    dados_ = new ui::Dados(dtaEntrada_, this);
    enter_ = new ui::TeclaEnter(this);

    auto* barra = new QMenuBar(this);
    QMenu* funcoes = barra->addMenu(QString::fromUtf8("&Funções"));
    funcoes->setObjectName(QString::fromUtf8("mnuFunções"));
    QAction* alterar = funcoes->addAction("&Alterar Dados");
    alterar->setObjectName("mnuAlterar");
    alterar->setShortcut(Qt::Key_F3);
    QAction* entradas = funcoes->addAction("&Concluir Entradas");
    entradas->setObjectName("mnuEntradas");
    entradas->setShortcut(Qt::Key_F7);
    // Also on the window itself, so F3 and F7 work wherever the focus is, panel open or not.
    addAction(alterar);
    addAction(entradas);

    auto* rotulo = new QLabel(QString::fromUtf8("Código ou Nome do Produto.:"), this);
    txtPesquisa_ = new QLineEdit(this);
    txtPesquisa_->setObjectName("txtPesquisa");
    rotulo->setBuddy(txtPesquisa_);

    auto* modelo = new ui::ModeloCursor(*dados_,
                                        {{"codigo", QString::fromUtf8("Código"), ui::Formato::Codigo},
                                         {"descricao", QString::fromUtf8("Descrição"), ui::Formato::Texto, 0, true},
                                         {"custo", "Custo", ui::Formato::Moeda},
                                         {"Venda", "Venda", ui::Formato::Moeda},
                                         {"Qde", "Qde", ui::Formato::Numero}},
                                        this);
    DBGrid1_ = ui::gradeDeLeitura(this, "DBGrid1", modelo);
    DBGrid1_->setWordWrap(false);
    DBGrid1_->setMinimumWidth(modelo->larguraGrade(DBGrid1_));   // every column in view
    DBGrid1_->installEventFilter(this);

    // The entry panel, drawn over the grid.
    Frame2_ = new QFrame(this);
    Frame2_->setObjectName("Frame2");
    Frame2_->setFrameShape(QFrame::Panel);
    Frame2_->setAutoFillBackground(true);
    Frame1_ = new QGroupBox(QString::fromUtf8(ModoInclusao), Frame2_);
    Frame1_->setObjectName("Frame1");
    produto_ = new QLabel(Frame1_);
    produto_->setObjectName("produto");
    auto* form = new QFormLayout(Frame1_);
    form->addRow(produto_);
    // Adds one labelled box to the panel. The order of the calls is the order of the rows, and
    // also the Tab order, which in Qt follows creation.
    auto caixa = [&](const char* nome, const char* rotuloCaixa) {
        auto* e = new QLineEdit(Frame1_);
        e->setObjectName(nome);
        form->addRow(QString::fromUtf8(rotuloCaixa), e);
        modulo1::selecionaAoEntrar(e);
        return e;
    };
    custo_ = caixa("custo", "Custo Unitário.:");
    margem_ = caixa("margem", "Margem Lucro.:");
    venda_ = caixa("venda", "Prç. vendas....:");
    qde_ = caixa("qde", "Qde. Entrada..:");
    Validade_ = caixa("Validade", "DT Validade...:");
    Validade_->setMaxLength(13);
    modulo1::selecionaAoEntrar(txtPesquisa_);

    auto* Frame3 = new QGroupBox(QString::fromUtf8("Butões de Controle."), Frame2_);
    Frame3->setObjectName("Frame3");
    Confirmar_ = ui::botaoCadastro("Confirmar", "&Confirmar", Frame3);
    QPushButton* cancelar = ui::botaoCadastro("Cancelar", "&Sair", Frame3);
    auto* lb = new QHBoxLayout(Frame3);
    lb->addWidget(Confirmar_);
    lb->addWidget(cancelar);
    auto* lp = new QVBoxLayout(Frame2_);
    lp->addWidget(Frame1_);
    lp->addWidget(Frame3);
    Frame2_->hide();

    auto* Label2 = new QLabel(QString::fromUtf8("|-F3-Alterar dados    |-F7-Concluir Entradas    |-Delete - Apagar item    |-Esc-Sair"),
                              this);
    Label2->setObjectName("Label2");
    QPushButton* sair = ui::botaoCadastro("sair", "sair", this);

    auto* area = new QGridLayout;
    area->addWidget(DBGrid1_, 0, 0);
    // Grid and panel share cell (0, 0). The centre alignment keeps the panel at its own size
    // instead of stretched over the list, and hiding it uncovers the grid again.
    area->addWidget(Frame2_, 0, 0, Qt::AlignCenter);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(Label2, 1);
    baixo->addWidget(sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->setMenuBar(barra);
    raiz->addWidget(rotulo);
    raiz->addWidget(txtPesquisa_);
    raiz->addLayout(area, 1);
    raiz->addLayout(baixo);
    resize(640, 420);

    // Enter walks the panel in order: cost, margin, sale price, quantity, expiry, then the confirm
    // button. The margin step passes through RegraPreco, which may offer a new sale price before
    // it moves on.
    enter_->quando(txtPesquisa_, [this] { Pesquisar(); });
    enter_->quando(custo_, [this] { margem_->setFocus(); });
    enter_->quando(margem_, [this] { RegraPreco(); });
    enter_->quando(venda_, [this] { qde_->setFocus(); });
    enter_->quando(qde_, [this] { Validade_->setFocus(); });
    enter_->quando(Validade_, [this] { Confirmar_->setFocus(); });
    connect(Confirmar_, &QPushButton::clicked, this, &FrmEntrada::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &FrmEntrada::Sair);
    connect(sair, &QPushButton::clicked, this, &FrmEntrada::Sair);
    connect(alterar, &QAction::triggered, this, &FrmEntrada::Alterar);
    connect(entradas, &QAction::triggered, this, &FrmEntrada::LancaEntradas);

    abre();
    txtPesquisa_->setFocus();
}

// Opens the work table with whatever lines it already holds, so lines left by an earlier closing
// show up again.
void FrmEntrada::abre()
{
    dtaEntrada_.DatabaseName = g::CaminhoBanco;
    dtaEntrada_.RecordSource = QStringLiteral("EntraProd");
    // An unreadable work table would look like an entry with no lines.
    if (!dados_->refresh())
        msg::MsgBox(QString::fromUtf8("Não foi possível abrir os lançamentos de estoque.\n") + dtaEntrada_.erro().descricao,
                    msg::Critical);
}

// True when the cursor stands on a real line. A set with rows is not enough, since the position
// can lie before the first or past the last one; change, delete and confirming a change check this
// first.
bool FrmEntrada::temLinha() const
{
    const Cursor& c = dtaEntrada_;
    return c.RecordCount() > 0 && !c.EOF_() && !c.BOF() && c.posicao() >= 0;
}

// Walks the whole set to gather the rowids, which moves the cursor, and so puts it back at the
// end. Posting and discarding take this list rather than the table, so they touch the lines that
// were read here and no others.
QVector<qint64> FrmEntrada::linhasDaLista()
{
    // The lines the grid shows, by identity; the current line is kept.
    QVector<qint64> r;
    Cursor& c = dtaEntrada_;
    const int atual = c.posicao();
    for (int i = 0; i < c.RecordCount(); ++i)
        if (c.irPara(i)) r << c.rowid();
    if (atual >= 0) (void)c.irPara(atual);   // a row of the set: cannot fail
    return r;
}

// On success the shared product cursor is left on the product, and MostraProduto reads it from
// there. The set in memory is tried first; only a miss costs a new read and a second search.
bool FrmEntrada::procuraCodigo(const QString& codigo)
{
    Cursor& p = frmCadProd::dtaCadProdutos().cursor();
    if (p.FindFirst(QStringLiteral("Codigo = ?"), {codigo}) && !p.NoMatch()) return true;
    // A product another workstation registered after the set was read.
    if (p.editando()) return false;
    const Cursor::AvisoAdiado noAchado(p);   // the views meet the set read again on the product
    if (!p.Refresh()) return false;
    return p.FindFirst(QStringLiteral("Codigo = ?"), {codigo}) && !p.NoMatch();
}

// A number is taken as a product code and looked up directly; other text goes to the product
// picker. So "12" searches for code 12, while "arroz" opens the list. Both ways end in
// procuraCodigo, so a picked code is also checked against the shared set.
void FrmEntrada::Pesquisar()
{
    const QString texto = txtPesquisa_->text();
    QString codigo;
    if (br::ehNumero(texto)) {
        codigo = texto.trimmed();
    } else {
        const std::optional<QString> escolhido = consulta::produto(texto);
        if (!escolhido) {   // left without a pick: nothing is looked up
            txtPesquisa_->setFocus();
            return;
        }
        codigo = *escolhido;
    }
    if (!procuraCodigo(codigo)) {
        msg::MsgBox(kNaoLocalizado);
        txtPesquisa_->setFocus();
        txtPesquisa_->selectAll();
        return;
    }
    MostraProduto();
}

// Fills the panel for a new line from the current row of the shared product cursor; call it only
// after procuraCodigo has returned true.
void FrmEntrada::MostraProduto()
{
    const Cursor& p = frmCadProd::dtaCadProdutos().cursor();
    Frame1_->setTitle(QString::fromUtf8(ModoInclusao));
    // Kept apart from the cursor, which other windows share and may move before the line is
    // confirmed.
    codigoAchado_ = p.campo("Codigo").toString();
    produto_->setText(p.campo("Produto").toString());
    custo_->setText(br::formata00(p.moeda("CM")));
    margem_->setText(br::formata00(p.numero("MARGEM")));
    venda_->setText(br::formata00(p.moeda("PV")));
    // A product without an expiry keeps the date the box showed last.
    const QDate validade = p.campo("validade").toDate();
    if (validade.isValid()) Validade_->setText(br::data(validade));
    // The quantity starts again at 1 for each product, so a figure typed for the previous one is
    // not carried over.
    qde_->setText("1");
    Frame2_->show();
    Frame2_->raise();
    custo_->setFocus();
}

// Offers the sale price worked out from cost and margin, but changes the box only on a Yes; No is
// the default button. When no price can be worked out, the focus just moves on.
void FrmEntrada::RegraPreco()
{
    if (const std::optional<Currency> preco = entrada::precoPorMargem(custo_->text(), margem_->text())) {
        bool okVenda = false;
        const Currency venda = Currency::fromText(venda_->text(), &okVenda);
        // Asks only when the answer would matter. With a computed price of 13.00, a box holding
        // 12.00 or unreadable text brings the question, one already at 13.00 does not, and a
        // computed price of zero or less is never offered.
        if ((!okVenda || venda != *preco) && *preco > Currency()) {
            const QString novo = br::formata00(*preco);
            if (msg::MsgBox(QString::fromUtf8("Deseja Aplicar novo Preço de vendas.: ") + novo,
                            msg::YesNo | msg::Question | msg::DefaultButton2,
                            QString::fromUtf8("Alteração de Preço de Vendas"))
                == msg::Yes)
                venda_->setText(novo);
        }
    }
    // Reached whatever the answer, so the price can still be typed by hand.
    venda_->setFocus();
}

// Checks the whole panel before touching the cursor, then writes the line as one add or edit. On a
// refused value the panel stays open with the focus on the box at fault, and nothing has been
// started that needs cancelling.
void FrmEntrada::Confirmar()
{
    // The expiry is required: an empty box stops here just as an unreadable date does.
    const QDate validade = br::lerData(Validade_->text().trimmed());
    if (!validade.isValid()) {
        msg::MsgBox(QString::fromUtf8("Entre com um formato de data válido!!!"), msg::OKOnly | msg::Exclamation,
                    "Erro Validade");
        Validade_->setFocus();
        return;
    }
    // Empty is no value (posting then leaves the product's own); a text that is no number is
    // refused here rather than lost at posting.
    struct Valor { QLineEdit* caixa; bool moeda; QVariant v; };
    // The order matters: the writes below take cost, sale price and margin as entries 0, 1 and 2.
    // An empty box leaves its QVariant invalid, which is how "no value" reaches the line.
    Valor valores[] = {{custo_, true, {}}, {venda_, true, {}}, {margem_, false, {}}};
    for (Valor& x : valores) {
        const QString t = x.caixa->text().trimmed();
        if (t.isEmpty()) continue;
        bool ok = false;
        if (x.moeda) {
            const Currency c = Currency::fromText(t, &ok);
            x.v = QVariant::fromValue(c);
        } else {
            x.v = br::paraNumero(t, &ok);
        }
        if (!ok) {
            msg::MsgBox(kValorInvalido, msg::OKOnly | msg::Exclamation);
            x.caixa->setFocus();
            return;
        }
    }
    // The title is the only record of the mode. MostraProduto and Alterar set it from the same
    // constants, so giving the panel another title would turn a new line into a change.
    const bool inclusao = Frame1_->title() == QString::fromUtf8(ModoInclusao);
    Cursor& c = dtaEntrada_;
    if (!inclusao && !temLinha()) {
        msg::MsgBox(QString::fromUtf8("Selecione o item a alterar!!!"), msg::OKOnly | msg::Exclamation);
        return;
    }
    // Each step runs only if the one before succeeded, so Update() is not reached with a field
    // missing.
    bool ok = inclusao ? c.AddNew() : c.Edit();
    ok = ok && c.define("validade", validade);
    // Code and description are written only for a new line; a change keeps the product the line
    // was created with.
    if (inclusao) ok = ok && c.define("codigo", codigoAchado_) && c.define("descricao", produto_->text());
    ok = ok && c.define("custo", valores[0].v) && c.define("Venda", valores[1].v)
         && c.define("Qde", entrada::quantidadeDe(qde_->text())) && c.define("Margem", valores[2].v) && c.Update();
    if (!ok) {
        // Copied before the cancel below, so the message still reports the failure that stopped
        // the write.
        const Erro e = c.erro();
        if (c.editando()) (void)c.CancelUpdate();   // the typing stays in the panel for another try
        msg::MsgBox(QString::fromUtf8("Não foi possível gravar o item, Verifique!!!\n") + e.descricao, msg::Critical);
        return;
    }
    dados_->mudouConjunto();
    Frame2_->hide();
    txtPesquisa_->setFocus();
}

// Loads the current line into the panel. The values come from the line itself, not from the
// product register, so what was typed when it was entered comes back for editing.
void FrmEntrada::Alterar()
{
    if (!temLinha()) {
        msg::MsgBox(QString::fromUtf8("Selecione o item a alterar!!!"), msg::OKOnly | msg::Exclamation);
        return;
    }
    const Cursor& c = dtaEntrada_;
    Frame1_->setTitle(QString::fromUtf8(ModoAlteracao));
    // A field without a value leaves its box as it was.
    const auto mostra = [&](auto* caixa, const char* campo, auto formata) {
        const QVariant v = c.campo(campo);
        if (!v.isNull()) caixa->setText(formata(v));
    };
    const auto texto = [](const QVariant& v) { return v.toString(); };
    const auto dinheiro = [](const QVariant& v) { return br::formata00(br::moedaDe(v)); };
    const auto numero = [](const QVariant& v) { return br::numeroSimples(br::numeroDe(v)); };
    mostra(produto_, "descricao", texto);
    mostra(custo_, "custo", dinheiro);
    mostra(margem_, "Margem", numero);
    mostra(venda_, "Venda", dinheiro);
    mostra(qde_, "Qde", numero);
    mostra(Validade_, "validade", [](const QVariant& v) { return br::data(v.toDate()); });
    Frame2_->show();
    Frame2_->raise();
    custo_->setFocus();
}

// Deletes the current line at once, without asking. The table is read again whether or not the
// delete worked, so lines removed elsewhere also leave the grid.
void FrmEntrada::ApagaLinha()
{
    if (!temLinha()) return;
    // A line another workstation already took is gone as asked: nothing to say.
    if (!dtaEntrada_.Delete() && dtaEntrada_.erro().numero != ErroRegistroExcluido)
        msg::MsgBox(QString::fromUtf8("Não foi possível apagar o item, Verifique!!!\n") + dtaEntrada_.erro().descricao,
                    msg::Critical);
    (void)dados_->refresh();   // an unreadable table shows empty
    txtPesquisa_->setFocus();
}

// Posts the listed lines after a confirmation, No being the default, and closes the window. With
// an empty list nothing is posted and the window still closes; after a failed posting it stays
// open.
void FrmEntrada::LancaEntradas()
{
    if (msg::MsgBox(QString::fromUtf8("Confirma Lançamento desses itens no estoque ?"),
                    msg::YesNo | msg::Question | msg::DefaultButton2, QString::fromUtf8("Lançamento de Estoque"))
        != msg::Yes)
        return;
    // The lines the user confirmed: one added meanwhile at another workstation stays pending.
    const QVector<qint64> linhas = linhasDaLista();
    if (!linhas.isEmpty()) {
        const entrada::Resultado r = entrada::lanca(linhas, relogio::agora());
        if (!r.ok) {
            // Nothing was written: the list stays as shown (a re-read could fail as the posting did).
            msg::MsgBox(r.mensagem, msg::Critical);
            return;
        }
        // The windows over the catalogue see the new values, on the last product posted.
        compartilhados::Compartilhado& produtos = frmCadProd::dtaCadProdutos();
        const Cursor::AvisoAdiado noUltimo(produtos.semPreparo());
        // The tests run left to right and stop at the first that fails: a catalogue not in use, or
        // with a row being edited, is not read again, and the search for the last product runs
        // only on a set just read.
        if (produtos.emUso() && !produtos.cursor().editando() && produtos.cursor().Refresh() && !r.ultimoCodigo.isEmpty())
            (void)produtos.cursor().FindFirst(QStringLiteral("Codigo = ?"), {r.ultimoCodigo});
    }
    frmMovProd::dtaMovProd().libera();
    fecha();
}

// Leaves in two steps. With the panel open it only hides the panel, dropping what was typed there
// and leaving the lines alone; called again, it leaves the window, asking first if there are lines
// to discard. Answering No keeps both window and lines.
void FrmEntrada::Sair()
{
    if (Frame2_->isVisible()) {
        Frame2_->hide();
        txtPesquisa_->setFocus();
        return;
    }
    (void)dados_->refresh();   // an unreadable table counts as no lines
    if (dtaEntrada_.RecordCount() > 0) {
        if (msg::MsgBox("Confirma Abondonar Lançamentos? ", msg::YesNo | msg::Question | msg::DefaultButton2,
                        QString::fromUtf8("Abondonar Lançamentos?"))
            != msg::Yes)
            return;
        Erro e;
        // The list comes from the set read just above, so lines added by another workstation up to
        // that read are discarded too.
        if (!entrada::apaga(linhasDaLista(), &e)) {
            msg::MsgBox(QString::fromUtf8("Não foi possível apagar os lançamentos, Verifique!!!\n") + e.descricao,
                        msg::Critical);
            (void)dados_->refresh();
            return;
        }
        frmMovProd::dtaMovProd().libera();
    }
    fecha();
}

// Closes without passing through Sair again, for callers that have already dealt with the lines.
void FrmEntrada::fecha()
{
    pelaCaixa_ = true;   // leaving through reject() without asking again
    QDialog::reject();
    pelaCaixa_ = false;
}

// Esc and QDialog::closeEvent() both arrive here. pelaCaixa_ tells them apart: when set, the
// dialog just closes; otherwise Sair decides.
void FrmEntrada::reject()
{
    if (pelaCaixa_) {
        QDialog::reject();
        return;
    }
    Sair();
}

void FrmEntrada::closeEvent(QCloseEvent* e)
{
    // The close box asks nothing and deletes nothing: the lines wait for the next opening.
    pelaCaixa_ = true;
    // The base handler calls the virtual reject() on a visible dialog. Without the flag around it,
    // the close box would take the path of Esc and ask about discarding the lines.
    QDialog::closeEvent(e);
    pelaCaixa_ = false;
}

// Delete removes a line only while the grid has the focus; in the text boxes the key keeps its
// editing use.
bool FrmEntrada::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid1_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        ApagaLinha();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace catalogo
