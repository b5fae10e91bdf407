/*
 * Runs the bills-to-pay window: a read-only grid over a cursor on Duplicatas, with three frames
 * laid over it for adding a bill, deleting by due date and paying. Menu items, shortcuts and tool
 * buttons lead to the same handlers, which check what was typed, call the duplicatas functions to
 * write, and then bring the list up to date. Changes to a single bill refresh the rows in place,
 * while inclusions and deletions by date run the query again. Two pieces of state tie the handlers
 * together: vista_, the situation filter in force, and pagando_, the bill the payment frame was
 * opened for. Both must follow what is on screen, so whatever changes the query or closes the
 * payment frame updates them as well.
 */
#include "FrmDuplicatas.h"
#include "FrmDuplicatasAlterar.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "shell/Janelas.h"
#include "shell/Module1.h"
#include "ui/ModeloCursor.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace contas {

namespace {

const char* const AvisoOperador = "Um caixa deve ser Selecionado antes do recebimento";
// Ends in a line break because the reason is appended to it; four of the payment outcomes share
// this opening.
const char* const FalhaPagamento = "Não foi possível efetuar o pagamento, Verifique!!!\n";

// The F9 cycle: what each state gives and the state after it.
struct Ordem {
    // These queries have no placeholders and no WHERE, so they run with an empty list of values
    // and show paid and open bills alike.
    const char* consulta;
    const char* sufixo;
    // A state number counted from 1, not an index into the table; the reader subtracts 1.
    int seguinte;
};
// The position in the table is the state: 1 sorts by due date and leads to 2, 2 by issue date and
// leads to 3, 3 by name and leads back to 1. A new order needs its place in this chain and a wider
// bound in mnuMudarOrdem_Click.
const Ordem Ordens[] = {
    {"SELECT * FROM Duplicatas ORDER BY Vencimento", ".: Ordem de Vencimento", 2},
    {"SELECT * FROM Duplicatas ORDER BY emissao", ".: Ordem de Emissão", 3},
    {"SELECT * FROM Duplicatas ORDER BY Descricao", ".: Ordem de Nome", 1},
};

// Builds one of the overlay frames, owned by pai. It starts hidden, and since sair_Click goes by
// visibility to decide what Esc does, a frame must not be left showing without reason.
QGroupBox* moldura(const QString& titulo, const char* nome, QWidget* pai)
{
    auto* f = new QGroupBox(titulo, pai);
    f->setObjectName(QLatin1String(nome));
    // An overlay outside the layout's flow: its own ground, or the rows beneath show through.
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// Some digit typed in a masked box (its literals and prompts alone count as empty).
bool temTexto(const QLineEdit* e)
{
    // Looks for a digit and not for an empty text, since a date box can hold its separators: "  /
    // /    " gives false, and a single digit typed anywhere gives true.
    for (const QChar c : e->text())
        if (c.isDigit()) return true;
    return false;
}

} // namespace

FrmDuplicatas::FrmDuplicatas(QWidget* pai) : ui::JanelaCadastro(pai)
{
    setObjectName(QStringLiteral("frmDuplicatas"));
    // The opening caption names the issue-date order that the load at the end of the constructor
    // uses.
    setWindowTitle(titulo() + QString::fromUtf8(".: Ordem de Emissão"));
    // A sizable tool window: no taskbar entry, no minimise or maximise.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The menu "&Função", then "Sair".
    auto* barra = new QMenuBar(this);
    QMenu* funcao = barra->addMenu(QString::fromUtf8("&Função"));
    funcao->setObjectName(QStringLiteral("mnuFuncao"));
    // Creates the action and appends it to the menu, so the order of these calls is the order the
    // user sees. The pointers kept below are the ones the tool bar needs later.
    auto item = [&](const char* nome, const char* texto, void (FrmDuplicatas::*f)(), QKeySequence atalho = {}) {
        QAction* a = acao(nome, texto, f, atalho);
        funcao->addAction(a);
        return a;
    };
    QAction* inclui = item("mnuinclui", "&Incluir", &FrmDuplicatas::mnuinclui_Click, Qt::Key_F2);
    QAction* exclui = item("mnuExcluir", "&Excluir", &FrmDuplicatas::mnuExcluir_Click);
    item("mnuAlterar", "&Alterar Dados", &FrmDuplicatas::mnuAlterar_Click, Qt::Key_F4);
    QAction* excluiData = item("mnuExcluiData", "Excluir por &data", &FrmDuplicatas::mnuExcluiData_Click);
    QAction* efetPag = item("mnuEfetPag", "&Efetuar Pagamento", &FrmDuplicatas::mnuEfetPag_Click);
    mnuRelVenc_ = item("mnuRelVenc", "Relatório de Vencimentos", &FrmDuplicatas::mnuRelVenc_Click);
    funcao->addSeparator();
    // No handler is passed because filtra needs an argument that a triggered signal cannot supply;
    // the lambda on the next line gives it.
    QAction* pagas = acao("mnuFiltPag", "Filtrar &pagas", nullptr);
    connect(pagas, &QAction::triggered, this, [this] { filtra(duplicatas::Situacoes::Pagas); });
    funcao->addAction(pagas);
    QAction* abertas = acao("mnuFiltAbert", "Filtrar &Abertas", nullptr);
    connect(abertas, &QAction::triggered, this, [this] { filtra(duplicatas::Situacoes::Abertas); });
    funcao->addAction(abertas);
    QAction* remove = item("mnuRemFilt", "&Remover Filtros", &FrmDuplicatas::mnuRemFilt_Click);
    funcao->addSeparator();
    QAction* ordem = item("mnuMudarOrdem", "Mudar a Ordem", &FrmDuplicatas::mnuMudarOrdem_Click, Qt::Key_F9);
    QAction* sair = acao("mnuSair", "Sair", &FrmDuplicatas::sair_Click);
    // Placed on the bar itself, beside the Função menu and not inside it.
    barra->addAction(sair);
    // The report is another subsystem's window, reached by name: none registered, none offered.
    connect(funcao, &QMenu::aboutToShow, this,
            [this] { mnuRelVenc_->setEnabled(shell::abridor(QStringLiteral("frmRelatApagar")) != nullptr); });
    // Set once here as well, so the item has its right state before the menu is first opened.
    mnuRelVenc_->setEnabled(shell::abridor(QStringLiteral("frmRelatApagar")) != nullptr);

    // The tool bar: each button does what its menu item does.
    auto* Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Pairs each button with the menu action it repeats, so the actions must exist before this
    // table is filled in.
    const struct {
        const char* chave;
        const char* dica;
        QAction* igual;
        QStyle::StandardPixmap figura;
    } botoes[] = {
        {"Incluir", "Incluir Conta", inclui, QStyle::SP_FileDialogNewFolder},
        {"Excluir", "Excluir Conta", exclui, QStyle::SP_TrashIcon},
        {"ExcluirData", "Excluir Conta Por Data...", excluiData, QStyle::SP_DialogDiscardButton},
        {"EfetPag", "Efetuar Pagamento", efetPag, QStyle::SP_DialogApplyButton},
        {"FiltPagas", "Filtrar Contas Pagas", pagas, QStyle::SP_DialogYesButton},
        {"FiltAberto", "Filtrar Contas Em Aberto", abertas, QStyle::SP_DialogNoButton},
        {"RemFiltro", "Remover Filtro", remove, QStyle::SP_DialogResetButton},
        {"MudaOrdem", "Muda a Ordem de Visualização   F9", ordem, QStyle::SP_BrowserReload},
        {"Sair", "Sair", sair, QStyle::SP_DialogCloseButton},
    };
    for (const auto& b : botoes) {
        auto* t = new QToolButton(Toolbar1);
        t->setObjectName(QLatin1String(b.chave));
        t->setToolTip(QString::fromUtf8(b.dica));
        t->setIcon(style()->standardIcon(b.figura));
        t->setFocusPolicy(Qt::NoFocus);   // a tool bar is clicked, never tabbed to
        // Triggering the action, and not calling the handler, keeps a single path for menu,
        // shortcut and button.
        connect(t, &QToolButton::clicked, b.igual, &QAction::trigger);
        Toolbar1->addWidget(t);
    }

    // The model reads through dados(), the same data the handlers move and refresh, so the grid's
    // current row and the bill the handlers act on are one.
    auto* modelo = new ui::ModeloCursor(dados(),
                                        {{QStringLiteral("Descricao"), QString::fromUtf8("Descrição"), ui::Formato::Texto, 2715},
                                         {QStringLiteral("Documento"), QStringLiteral("Documento"), ui::Formato::Texto, 1080},
                                         {QStringLiteral("Emissao"), QString::fromUtf8("Emissão"), ui::Formato::Data, 1050},
                                         {QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), ui::Formato::Data, 1140},
                                         {QStringLiteral("Pagamento"), QStringLiteral("Pagamento"), ui::Formato::Data, 1065},
                                         {QStringLiteral("Juros"), QStringLiteral("Juros"), ui::Formato::Moeda, 915},
                                         {QStringLiteral("Desconto"), QStringLiteral("Desc"), ui::Formato::Moeda, 885},
                                         {QStringLiteral("Valor"), QStringLiteral("Valor"), ui::Formato::Moeda, 945},
                                         {QStringLiteral("Situacao"), QString::fromUtf8("Situação"), ui::Formato::Texto, 945}},
                                        this);
    DataGrid1_ = ui::gradeDeLeitura(this, "DataGrid1", modelo);
    DataGrid1_->setWordWrap(false);
    // The system's widths, a title that would not fit them ("Documento") taking its own.
    QHeaderView* titulos = DataGrid1_->horizontalHeader();
    // Adds up the widths after widening; the minimum width below needs the new total.
    int colunas = 0;
    for (int c = 0; c < titulos->count(); ++c) {
        // A column of 72 pixels whose title needs 80 becomes 80, while one already wide enough is
        // left alone.
        titulos->resizeSection(c, qMax(titulos->sectionSize(c), titulos->sectionSizeHint(c)));
        colunas += titulos->sectionSize(c);
    }
    // Swaps the model's column total for the widened one and keeps the rest of the grid's width: a
    // grid of 700 with columns of 650 widened to 660 needs 700 - 650 + 660 = 710. The outer qMax
    // keeps the result from falling below the model's own figure.
    DataGrid1_->setMinimumWidth(qMax(modelo->larguraGrade(DataGrid1_), modelo->larguraGrade(DataGrid1_) - modelo->larguraColunas(DataGrid1_) + colunas));
    // Lets eventFilter see the grid gaining the focus.
    DataGrid1_->installEventFilter(this);

    // Inclusion.
    frameIncluir_ = moldura(QString::fromUtf8("   =-=-=-=-=-=-=-=- INCLUSÃO DE CONTAS A PAGAR -=-=-=-=-=-=-=-=="), "frameIncluir", this);
    Descricao_ = caixa(QStringLiteral("Descricao"), frameIncluir_);
    doc_ = caixa(QStringLiteral("doc"), frameIncluir_, 20);
    valor_ = caixa(QStringLiteral("valor"), frameIncluir_);
    vencimento_ = modulo1::caixaDeData(QStringLiteral("vencimento"), frameIncluir_);
    modulo1::selecionaAoEntrar(doc_);
    modulo1::selecionaAoEntrar(valor_);
    salvar_ = botao(QStringLiteral("salvar"), QStringLiteral("&Salvar"), frameIncluir_);
    QPushButton* cancelar = botao(QStringLiteral("cancelar"), QStringLiteral("&Cancelar"), frameIncluir_);
    {
        auto* f = new QFormLayout(frameIncluir_);
        f->addRow(QString::fromUtf8("Descrição"), Descricao_);
        f->addRow(QStringLiteral("Documento"), doc_);
        f->addRow(QStringLiteral("Valor"), valor_);
        f->addRow(QStringLiteral("Vencimento"), vencimento_);
        auto* b = fileira({salvar_, cancelar});
        // The stretch goes in front of the buttons and pushes them to the right edge; the other
        // two frames do the same.
        b->insertStretch(0, 1);
        f->addRow(b);
    }

    // Delete by due date.
    FrameExcluir_ = moldura(QString::fromUtf8("=-= Exclusão por vencimento=-="), "FrameExcluir", this);
    auto* periodo = new QGroupBox(QString::fromUtf8("Período"), FrameExcluir_);
    periodo->setObjectName(QStringLiteral("Frame2"));
    Inicial_ = modulo1::caixaDeData(QStringLiteral("Inicial"), periodo);
    Final_ = modulo1::caixaDeData(QStringLiteral("Final"), periodo);
    ExcluiData_ = botao(QStringLiteral("ExcluiData"), QStringLiteral("&OK"), periodo);
    QPushButton* cancelExclui = botao(QStringLiteral("CancelExclui"), QStringLiteral("&Cancelar"), periodo);
    {
        auto* g = new QGridLayout(periodo);
        g->addWidget(new QLabel(QStringLiteral("Data Inicial"), periodo), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Data Final"), periodo), 0, 2);
        g->addWidget(Inicial_, 1, 0);
        g->addWidget(new QLabel(QStringLiteral("a"), periodo), 1, 1);
        g->addWidget(Final_, 1, 2);
        auto* b = fileira({ExcluiData_, cancelExclui});
        b->insertStretch(0, 1);
        g->addLayout(b, 2, 0, 1, 3);
        (new QVBoxLayout(FrameExcluir_))->addWidget(periodo);
    }

    // Payment.
    framePagamento_ = moldura(QString::fromUtf8("=-=-=-=-=-= CONFIRMAÇÃO DE PAGAMENTO =-=-=-=-=-="), "framePagamento", this);
    // The bill's own data are shown in labels, not boxes, so nothing but the date, interest and
    // discount can be typed in this frame.
    auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(framePagamento_);
        l->setObjectName(QLatin1String(nome));
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    pagDescricao_ = rotulo("lblDescricao");
    pagDocumento_ = rotulo("lblDocumento");
    pagEmissao_ = rotulo("lblEmissao");
    pagVencimento_ = rotulo("lblVencimento");
    pagValor_ = rotulo("lblValor");
    pagamento_ = modulo1::caixaDeData(QStringLiteral("pagamento"), framePagamento_);
    juros_ = caixa(QStringLiteral("juros"), framePagamento_);
    desconto_ = caixa(QStringLiteral("desconto"), framePagamento_);
    modulo1::selecionaAoEntrar(juros_);
    modulo1::selecionaAoEntrar(desconto_);
    PAG_ = botao(QStringLiteral("PAG"), QStringLiteral("&Confirmar"), framePagamento_);
    QPushButton* NOPAG = botao(QStringLiteral("NOPAG"), QStringLiteral("Cancelar"), framePagamento_);
    {
        auto* f = new QFormLayout(framePagamento_);
        f->addRow(QString::fromUtf8("Descrição"), pagDescricao_);
        f->addRow(QStringLiteral("Documento"), pagDocumento_);
        f->addRow(QString::fromUtf8("Data de Emissão"), pagEmissao_);
        f->addRow(QStringLiteral("Data de Vencimento"), pagVencimento_);
        f->addRow(QStringLiteral("Valor do documento"), pagValor_);
        f->addRow(QStringLiteral("Data do pagamento"), pagamento_);
        f->addRow(QStringLiteral("Juros (R$)"), juros_);
        f->addRow(QStringLiteral("Desconto (R$)"), desconto_);
        auto* b = fileira({PAG_, NOPAG});
        b->insertStretch(0, 1);
        f->addRow(b);
    }

    // The window's cancel button: Esc reaches it through reject(); it is never on screen.
    QPushButton* sairBotao = botao(QStringLiteral("sair"), QStringLiteral("Sair"), this);
    sairBotao->hide();

    // The frames lie over the grid; several may be open at once.
    auto* area = new QGridLayout;
    // The grid takes all four cells and the frames are placed in those same cells, which is what
    // lays them over it. Opening a frame therefore never moves or shrinks the grid.
    area->addWidget(DataGrid1_, 0, 0, 2, 2);
    area->addWidget(frameIncluir_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    area->addWidget(FrameExcluir_, 0, 1, Qt::AlignTop | Qt::AlignRight);
    area->addWidget(framePagamento_, 1, 0, 1, 2, Qt::AlignBottom | Qt::AlignHCenter);
    auto* raiz = new QVBoxLayout(this);
    raiz->setMenuBar(barra);
    raiz->addWidget(Toolbar1);
    raiz->addLayout(area, 1);
    const QMargins m = raiz->contentsMargins();
    // Wide enough for the whole grid with its margins, or for the caption if that needs more.
    resize(qMax(DataGrid1_->minimumWidth() + m.left() + m.right(), modal::larguraParaTitulo(this)), 600);

    // Enter runs from description to document to amount and then to Salvar. It passes over the due
    // date, which mnuinclui_Click has already filled with today.
    enterSegue({Descricao_, doc_, valor_}, salvar_);
    // The due date, reached by Tab or a click, moves on to Salvar as the amount does.
    enterSegue({vencimento_}, salvar_);
    // Enter moves on only when a digit was typed; with an empty date the focus stays where it is.
    enter()->quando(Inicial_, [this] { if (temTexto(Inicial_)) Final_->setFocus(); });
    enter()->quando(Final_, [this] { if (temTexto(Final_)) ExcluiData_->setFocus(); });
    enterSegue({pagamento_, juros_, desconto_}, PAG_);

    connect(salvar_, &QPushButton::clicked, this, &FrmDuplicatas::salvar_Click);
    // Hiding is enough here: the boxes are emptied or filled again the next time the frame is
    // opened.
    connect(cancelar, &QPushButton::clicked, frameIncluir_, &QWidget::hide);
    connect(ExcluiData_, &QPushButton::clicked, this, &FrmDuplicatas::ExcluiData_Click);
    connect(cancelExclui, &QPushButton::clicked, FrameExcluir_, &QWidget::hide);
    connect(PAG_, &QPushButton::clicked, this, &FrmDuplicatas::PAG_Click);
    // Unlike the other two cancels this one has a handler, because pagando_ must be dropped along
    // with the frame.
    connect(NOPAG, &QPushButton::clicked, this, &FrmDuplicatas::NOPAG_Click);
    connect(sairBotao, &QPushButton::clicked, this, &FrmDuplicatas::sair_Click);

    // The load: issue-date order, on the last bill. The window wears no skin of its own.
    carrega(g::CaminhoBanco, duplicatas::consulta(duplicatas::Situacoes::Todas).texto, false);
    // The failure is reported and the window still opens. The handlers that act on the current
    // bill then stop at temConta.
    if (cursor().erro())
        msg::MsgBox(QString::fromUtf8("Não foi possível ler as contas a pagar, Verifique!!!\n") + cursor().erro().descricao,
                    msg::Critical);
    (void)dados().ultimo();
    DataGrid1_->setFocus();
}

// Makes a named action owned by the window. f may be null for callers that connect the signal
// themselves, and an empty atalho means no shortcut.
QAction* FrmDuplicatas::acao(const char* nome, const char* texto, void (FrmDuplicatas::*f)(), QKeySequence atalho)
{
    auto* a = new QAction(QString::fromUtf8(texto), this);
    a->setObjectName(QLatin1String(nome));
    if (!atalho.isEmpty()) {
        a->setShortcut(atalho);
        // On the window too, so the key works wherever the focus is, a frame open or not.
        addAction(a);
    }
    if (f) connect(a, &QAction::triggered, this, f);
    return a;
}

// The guard the handlers use before they touch the current bill. It is false on an empty list,
// before the first or past the last row, with no position, and while the cursor is in the middle
// of an edit.
bool FrmDuplicatas::temConta() const
{
    const Cursor& c = cursor();
    return !c.editando() && c.RecordCount() > 0 && !c.EOF_() && !c.BOF() && c.posicao() >= 0;
}

// Every change of query after the load passes through here. Text and values are set together
// before the refresh, because the placeholders of one query do not fit the values of another.
void FrmDuplicatas::usaConsulta(const duplicatas::Consulta& c, bool noUltimo)
{
    Cursor& k = cursor();
    k.RecordSource = c.texto;
    k.Parametros = c.valores;
    // On failure the user is told and the move to the last bill is skipped.
    if (!dados().refresh())
        msg::MsgBox(QString::fromUtf8("Não foi possível ler as contas a pagar, Verifique!!!\n") + k.erro().descricao,
                    msg::Critical);
    else if (noUltimo)
        (void)dados().ultimo();
}

// Runs again whatever query the cursor holds, so the filter or the F9 order in force is kept.
void FrmDuplicatas::leDeNovo(bool noUltimo)
{
    usaConsulta({cursor().RecordSource, cursor().Parametros}, noUltimo);
}

// Shows one bill as stored after a change, without running the query again, so the list does not
// jump under the user.
void FrmDuplicatas::mostraConta(qint64 codigo)
{
    // Taken before the refresh, as a fallback for when the bill cannot be found.
    const int linha = cursor().posicao();
    dados().mudouConjunto();   // the rows on screen read again from the file
    if (!dados().procura(QStringLiteral("Codigo = ?"), {codigo}) && linha >= 0 && linha < cursor().RecordCount())
        (void)dados().irPara(linha);
    (void)cursor().Move(0);   // its fields read again too (none current: nothing to read)
}

// Handlers that end with DataGrid1_->setFocus() can come through here too, when the grid did not
// already have the focus.
bool FrmDuplicatas::eventFilter(QObject* o, QEvent* e)
{
    // Entering the grid shows its rows as the file holds them now.
    if (o == DataGrid1_ && e->type() == QEvent::FocusIn && temConta()) {
        // The position is saved and restored around the refresh, so coming back to the grid does
        // not lose the user's place.
        const int linha = cursor().posicao();
        dados().mudouConjunto();
        (void)dados().irPara(linha);
    }
    // The event is passed on, so the grid still takes the focus as usual.
    return ui::JanelaCadastro::eventFilter(o, e);
}

// Pressing F2 with the frame already open starts over: what was typed is cleared.
void FrmDuplicatas::mnuinclui_Click()
{
    frameIncluir_->show();
    frameIncluir_->raise();
    Descricao_->clear();
    doc_->clear();
    valor_->clear();
    vencimento_->setText(br::data(relogio::hoje()));
    Descricao_->setFocus();
}

void FrmDuplicatas::salvar_Click()
{
    // A blank description is ignored without a message, and the frame stays open.
    if (Descricao_->text().trimmed().isEmpty()) return;
    if (!br::ehNumero(doc_->text())) {
        msg::MsgBox(QString::fromUtf8("O campo documento deve ser numérico"));
        doc_->setFocus();
        return;
    }
    // br::moedaDe reports through this flag whether the text could be read as an amount; the
    // returned value is used only if it did.
    bool numero = false;
    const Currency valor = br::moedaDe(valor_->text(), &numero);
    if (!numero) {
        msg::MsgBox(QString::fromUtf8("Valor inválido, verifique!!!"), msg::Exclamation);
        valor_->setFocus();
        return;
    }
    Erro e;
    // The issue date is today's, not something the user types; only the due date comes from the
    // frame. The result is the new bill's code, with 0 meaning that it was not stored.
    const qint64 codigo = duplicatas::inclui({Descricao_->text(), duplicatas::documentoDaInclusao(doc_->text()),
                                              relogio::hoje(), br::lerData(vencimento_->text()), valor},
                                             &e);
    if (!codigo) {
        // The typing stays in the frame for another try.
        msg::MsgBox(QString::fromUtf8("Não foi possível incluir a conta, Verifique!!!\n") + e.descricao, msg::Critical);
        return;
    }
    // Salvar stays disabled while the list is read again, so the same bill cannot be sent twice
    // from here.
    salvar_->setEnabled(false);
    // The new bill appears if the filter in force admits it; the grid goes to the last row of the
    // current order.
    leDeNovo(true);
    frameIncluir_->hide();
    salvar_->setEnabled(true);
    DataGrid1_->setFocus();
}

void FrmDuplicatas::mnuExcluir_Click()
{
    if (!temConta()) return;
    // Kept before the question is asked, so the answer applies to the bill the user saw. The
    // search below compares this rowid with Codigo, so the two must be the same number.
    const qint64 codigo = cursor().rowid();
    // DefaultButton2 makes No the default, so a stray Enter does not delete.
    if (msg::MsgBox(QString::fromUtf8("Confirma Exclusão "), msg::YesNo | msg::Question | msg::DefaultButton2,
                    QStringLiteral("Excluir Clientes"))
        != msg::Yes)
        return;
    Cursor& c = cursor();
    // The bill asked about, wherever the grid stands now.
    if (!temConta() || c.rowid() != codigo) {
        // If the bill can no longer be found there is nothing to delete, and the handler ends
        // quietly.
        if (!dados().procura(QStringLiteral("Codigo = ?"), {codigo})) return;
    }
    // Needed after the deletion, to choose which bill becomes current.
    const int linha = c.posicao();
    // One another workstation deleted first is gone as asked.
    if (!c.Delete() && c.erro().numero != ErroRegistroExcluido) {
        msg::MsgBox(QString::fromUtf8("Não foi possível excluir a conta, Verifique!!!\n") + c.erro().descricao, msg::Critical);
        return;
    }
    dados().mudouConjunto();
    if (c.RecordCount() > 0) (void)dados().irPara(qMin(linha, c.RecordCount() - 1));
}

void FrmDuplicatas::mnuAlterar_Click()
{
    if (!temConta()) return;
    Cursor& c = cursor();
    (void)c.Move(0);   // the bill as stored now
    // The bill stored is the one shown in the dialog, whatever the grid does meanwhile.
    const qint64 codigo = c.rowid();
    FrmDuplicatasAlterar dialogo;
    dialogo.preenche(c.campo(QStringLiteral("Descricao")).toString(), c.campo(QStringLiteral("Emissao")).toDate(),
                     c.campo(QStringLiteral("Vencimento")).toDate(), c.campo(QStringLiteral("Documento")).toString(),
                     c.moeda(QStringLiteral("Valor")));
    // Returns once the dialog is closed; nothing is written before that.
    modal::mostra(&dialogo);
    if (dialogo.cancelado()) return;
    Erro e;
    // Written by code and not through the cursor's current row. A bill deleted at another
    // workstation meanwhile comes back as ErroRegistroExcluido and gets its own wording.
    if (!duplicatas::altera(codigo, dialogo.resultado(), &e)) {
        msg::MsgBox(QString::fromUtf8("Não foi possível alterar a conta, Verifique!!!\n") +
                        (e.numero == ErroRegistroExcluido ? QString::fromUtf8("A conta foi excluída em outra estação.") : e.descricao),
                    msg::Critical);
        return;
    }
    mostraConta(codigo);
}

void FrmDuplicatas::mnuExcluiData_Click()
{
    FrameExcluir_->show();
    FrameExcluir_->raise();
    // Both ends start at today, so the range covers more than one day only after the user changes
    // a date.
    Inicial_->setText(br::data(relogio::hoje()));
    Final_->setText(br::data(relogio::hoje()));
    Inicial_->setFocus();
}

void FrmDuplicatas::ExcluiData_Click()
{
    const QDate inicial = br::lerData(Inicial_->text());
    const QDate final = br::lerData(Final_->text());
    // With either date unreadable nothing is deleted and the frame stays open for correction.
    if (!inicial.isValid() || !final.isValid()) return;
    ExcluiData_->setEnabled(false);
    // vista_ goes along with the dates, so it has to match the list on screen; filtra,
    // mnuRemFilt_Click and mnuMudarOrdem_Click keep it so.
    const duplicatas::Exclusao r = duplicatas::excluiPorVencimento(vista_, inicial, final);
    // The list is read again before the outcome is looked at, so it shows what the file holds
    // after a failure as well.
    leDeNovo(true);
    ExcluiData_->setEnabled(true);
    if (!r.ok) {
        msg::MsgBox(QString::fromUtf8("Não foi possível excluir as contas, Verifique!!!\n") + r.erro.descricao, msg::Critical);
        return;
    }
    FrameExcluir_->hide();
    msg::MsgBox(QStringLiteral("Excluido com sucesso !!!"), msg::Exclamation);
    DataGrid1_->setFocus();
}

void FrmDuplicatas::mnuEfetPag_Click()
{
    if (!temConta()) return;
    Cursor& c = cursor();
    (void)c.Move(0);   // the bill as stored now, not as the list read it
    const QString situacao = c.campo(QStringLiteral("Situacao")).toString();
    // Checked on the row just read again, so a bill paid elsewhere since the list was loaded is
    // caught before the frame opens.
    if (situacao == QLatin1String("PAGO")) {
        msg::MsgBox(QString::fromUtf8("Pagamento já efetuado, Verifique!!!"), msg::Information);
        return;
    }
    if (g::OperadorCaixa.isEmpty()) {
        // The frame stays closed: the user starts the payment again with the operator chosen.
        (void)shell::garanteOperadorCaixa(QString::fromUtf8(AvisoOperador), msg::Exclamation);
        return;
    }
    // A snapshot of the bill as the user sees it. PAG_Click hands the situation and amount back to
    // duplicatas::paga, which can then answer that the bill has changed since.
    pagando_ = Escolhida{c.rowid(), situacao, c.moeda(QStringLiteral("Valor"))};
    // The frame shows the bill being paid, not whichever row the grid moves to.
    pagDescricao_->setText(c.campo(QStringLiteral("Descricao")).toString());
    pagDocumento_->setText(c.campo(QStringLiteral("Documento")).toString());
    pagEmissao_->setText(ui::formata(c.campo(QStringLiteral("Emissao")), ui::Formato::Data));
    pagVencimento_->setText(ui::formata(c.campo(QStringLiteral("Vencimento")), ui::Formato::Data));
    // Shows the amount from the snapshot, the very figure that will be sent with the payment.
    pagValor_->setText(br::moeda(pagando_->valor));
    framePagamento_->show();
    framePagamento_->raise();
    pagamento_->setText(br::data(relogio::hoje()));
    // The date already holds today's, so typing starts at the interest.
    juros_->setFocus();
}

void FrmDuplicatas::PAG_Click()
{
    // Without a bill chosen, or with the frame closed, there is nothing to pay. The checks below
    // also rely on pagando_ holding a value.
    if (!pagando_ || !framePagamento_->isVisible()) return;
    if (msg::MsgBox(QStringLiteral("Confirma Pagamento "), msg::YesNo | msg::Question | msg::DefaultButton2,
                    QStringLiteral("Pagamento"))
        != msg::Yes)
        return;
    // A blank interest or discount means none; the 0 is written into the box so the user sees what
    // was assumed.
    if (juros_->text().trimmed().isEmpty()) juros_->setText(QStringLiteral("0"));
    if (desconto_->text().trimmed().isEmpty()) desconto_->setText(QStringLiteral("0"));
    if (!br::ehNumero(juros_->text()) || !br::ehNumero(desconto_->text())) return;
    // A text can pass as a number and still not convert to Currency. These flags record that, and
    // such an amount goes to ForaDaFaixa without calling paga.
    bool cabeJuros = false, cabeDesconto = false;
    const Currency juros = br::moedaDe(juros_->text(), &cabeJuros);
    const Currency desconto = br::moedaDe(desconto_->text(), &cabeDesconto);
    const QDate dia = br::lerData(pagamento_->text());
    if (!dia.isValid()) {
        msg::MsgBox(QString::fromUtf8("Data do pagamento inválida, Verifique!!!"), msg::Exclamation);
        pagamento_->setFocus();
        return;
    }
    duplicatas::Paga r;
    if (cabeJuros && cabeDesconto)
        r = duplicatas::paga({pagando_->codigo, pagando_->situacao, pagando_->valor, juros, desconto, dia, relogio::agora()});
    else
        r.desfecho = duplicatas::Desfecho::ForaDaFaixa;
    // Copied out because the paths below reset pagando_ before the bill is looked up again.
    const qint64 codigo = pagando_->codigo;
    // The cases part in two. Pago, ForaDaFaixa and Falha finish on their own and return; JaPaga,
    // Alterada and Excluida break out to the shared ending, which closes the frame and reads the
    // list again.
    switch (r.desfecho) {
    case duplicatas::Desfecho::Pago:
        PAG_->setEnabled(false);
        juros_->clear();
        desconto_->clear();
        framePagamento_->hide();
        PAG_->setEnabled(true);
        pagando_.reset();
        mostraConta(codigo);   // the paid bill in place; the query is not run again
        DataGrid1_->setFocus();
        return;
    // The frame and pagando_ are kept, so the user can correct the interest or discount and
    // confirm again.
    case duplicatas::Desfecho::ForaDaFaixa:
        msg::MsgBox(QString::fromUtf8(FalhaPagamento) + QString::fromUtf8("O valor a pagar ultrapassa o limite permitido."),
                    msg::Exclamation);
        juros_->setFocus();
        return;
    case duplicatas::Desfecho::Falha:
        // Nothing was stored: the frame stays as typed for another try.
        msg::MsgBox(QString::fromUtf8(FalhaPagamento) + r.erro.descricao, msg::Critical);
        return;
    case duplicatas::Desfecho::JaPaga:
        msg::MsgBox(QString::fromUtf8("Pagamento já efetuado, Verifique!!!"), msg::Information);
        break;
    case duplicatas::Desfecho::Alterada:
        msg::MsgBox(QString::fromUtf8(FalhaPagamento)
                        + QString::fromUtf8("A conta foi alterada em outra estação: confira o valor e efetue o pagamento novamente."),
                    msg::Exclamation);
        break;
    case duplicatas::Desfecho::Excluida:
        msg::MsgBox(QString::fromUtf8(FalhaPagamento) + QString::fromUtf8("A conta foi excluída em outra estação."),
                    msg::Exclamation);
        break;
    }
    // Another workstation got there first: the list shows the bill as it is now.
    framePagamento_->hide();
    // The snapshot no longer matches the stored bill; paying after all means starting again from
    // the menu with fresh figures.
    pagando_.reset();
    leDeNovo(true);
    (void)dados().procura(QStringLiteral("Codigo = ?"), {codigo});
    DataGrid1_->setFocus();
}

// Gives up the payment: nothing was written, so dropping the snapshot and hiding the frame is
// enough.
void FrmDuplicatas::NOPAG_Click()
{
    framePagamento_->hide();
    pagando_.reset();
    DataGrid1_->setFocus();
}

void FrmDuplicatas::filtra(duplicatas::Situacoes s)
{
    // Recorded along with the query so that a later deletion by date works with the same filter.
    // The caption is left as it is.
    vista_ = s;
    usaConsulta(duplicatas::consulta(s), true);
}

void FrmDuplicatas::mnuRemFilt_Click()
{
    // The caption keeps naming the last F9 order.
    vista_ = duplicatas::Situacoes::Todas;
    usaConsulta(duplicatas::consulta(vista_), false);
}

// Shows the list in the order the state names, then stores the state for the next F9.
void FrmDuplicatas::mnuMudarOrdem_Click()
{
    // qBound keeps any stored value inside the table: 0 is taken as 1 and 7 as 3. State 1 then
    // reads entry 0.
    const Ordem& o = Ordens[qBound(1, OrdemDuplicatas, 3) - 1];
    setWindowTitle(titulo() + QString::fromUtf8(o.sufixo));
    // These queries show every bill, so a filter set earlier is gone. Leaving its value in vista_
    // would make a deletion by date use a filter the user no longer sees.
    vista_ = duplicatas::Situacoes::Todas;
    usaConsulta({QString::fromLatin1(o.consulta), {}}, false);
    // The next state is stored whether or not the query could be read, so a failure does not stop
    // the cycle.
    OrdemDuplicatas = o.seguinte;
    (void)dados().ultimo();
}

void FrmDuplicatas::mnuRelVenc_Click()
{
    shell::abre(QStringLiteral("frmRelatApagar"));
}

void FrmDuplicatas::sair_Click()
{
    // Leaving works in two steps: with any frame open, all of them are closed and the window
    // stays; with none open, the window itself closes.
    if (frameIncluir_->isVisible() || FrameExcluir_->isVisible() || framePagamento_->isVisible()) {
        frameIncluir_->hide();
        FrameExcluir_->hide();
        framePagamento_->hide();
        // The payment frame may have been one of those closed, and a hidden frame must not keep a
        // bill chosen.
        pagando_.reset();
        DataGrid1_->setFocus();
        return;
    }
    sai();
}

// QDialog calls this on Esc. Sending it through sair_Click makes Esc close the open frames first,
// just as the Sair menu item and button do.
void FrmDuplicatas::reject() { sair_Click(); }

} // namespace contas
