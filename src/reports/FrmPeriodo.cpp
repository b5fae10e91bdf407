/*
 * Asks for two dates and lists what falls between them in a read-only grid that can be filtered
 * and printed. Both windows are generic: a DefinicaoPeriodo gives the dialog its texts and its
 * query function, and the DefinicaoLista inside it gives the list its columns, filters and print
 * layout. ok() turns the dates into a query and opens the list on it. The list keeps the query in
 * force inside Data1_, so a filter replaces it there and Imprimir reads the same one again. The
 * filter frame lies over the grid, and Sair dismisses it before it closes the window.
 */
#include "FrmPeriodo.h"
#include "Imprime.h"
#include "data/CursoresConfig.h"
#include "data/Globais.h"
#include "platform/Destino.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "shell/Module1.h"
#include "ui/Dados.h"
#include "ui/TeclaEnter.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace relatorios {

// ---- the list

FrmListaPeriodo::FrmListaPeriodo(const DefinicaoLista& d, const periodo::Periodo& p, const listas::Consulta& c,
                                 QWidget* pai)
    : QDialog(pai), d_(d), periodo_(p)
{
    setObjectName(d.nome);
    setWindowTitle(d.titulo);
    // No minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The model is built on *dados_, and consulta() reads through it, so it has to exist before
    // both.
    dados_ = new ui::Dados(Data1_, this);
    auto* modelo = new ui::ModeloCursor(*dados_, d.colunas, this);
    DBGrid1_ = ui::gradeDeLeitura(this, "DBGrid1", modelo);
    DBGrid1_->setWordWrap(false);
    // Every column in view, and room for a long description beside them.
    DBGrid1_->setMinimumWidth(qMax(modelo->larguraGrade(DBGrid1_), DBGrid1_->fontMetrics().averageCharWidth() * 100));
    // Sixteen default rows, the header's share included: rows of 24 pixels give a minimum of 384.
    DBGrid1_->setMinimumHeight(DBGrid1_->verticalHeader()->defaultSectionSize() * 16);

    Frame1_ = new QGroupBox(QStringLiteral("Escolha o tipo de filtro a ser aplicado e der ENTER"), this);
    Frame1_->setObjectName("Frame1");
    List1_ = new QListWidget(Frame1_);
    List1_->setObjectName("List1");
    auto* lf = new QVBoxLayout(Frame1_);
    lf->addWidget(List1_);
    Frame1_->setAutoFillBackground(true);   // over the grid, not see-through
    Frame1_->hide();

    auto* imprimir = ui::botaoCadastro("Imprimir", QString::fromUtf8("Imprimir Relatório"), this);
    auto* filtros = ui::botaoCadastro("Filtros", QString::fromUtf8("Aplicação de Filtros"), this);
    auto* sair = ui::botaoCadastro("Sair", QStringLiteral("&Sair"), this);

    // The frame lies over the grid, in the middle of it.
    auto* sobre = new QGridLayout;
    sobre->addWidget(DBGrid1_, 0, 0);
    // Both widgets share the one cell. The alignment keeps the frame at its own size; without it
    // the layout would stretch the frame across the whole grid.
    sobre->addWidget(Frame1_, 0, 0, Qt::AlignCenter);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(imprimir);
    botoes->addWidget(filtros);
    botoes->addStretch(1);
    botoes->addWidget(sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(sobre, 1);
    raiz->addLayout(botoes);

    auto* enter = new ui::TeclaEnter(this);
    // Enter is what applies a filter: no click or double click on the list is connected to
    // aplicaFiltro().
    enter->quando(List1_, [this] { aplicaFiltro(); });
    connect(imprimir, &QPushButton::clicked, this, &FrmListaPeriodo::Imprimir);
    connect(filtros, &QPushButton::clicked, this, &FrmListaPeriodo::Filtros);
    connect(sair, &QPushButton::clicked, this, &FrmListaPeriodo::Sair);

    // The first read comes last, once the grid and its model are in place. Its result is dropped:
    // after a failed read the user has seen consulta()'s message and the window still opens.
    skin::aplica(this);
    (void)consulta(c);
}

FrmListaPeriodo::~FrmListaPeriodo() = default;

// Makes c the query in force and reads it, returning false once the user has been told of a
// failure. Nothing here puts the earlier query back, so after a failed read Data1_ still carries
// the new one and the next Imprimir tries that one again.
bool FrmListaPeriodo::consulta(const listas::Consulta& c)
{
    Data1_.DatabaseName = g::CaminhoBanco;
    Data1_.RecordSource = c.sql;
    Data1_.Parametros = c.valores;
    if (dados_->refresh()) return true;
    // An empty list would read as "nothing due": say the list could not be read.
    msg::MsgBox(QString::fromUtf8("Não foi possível ler o relatório, Verifique!!!\n") + Data1_.erro().descricao,
                msg::Critical);
    return false;
}

// Prints the rows of the query in force, whether it came from the period or from a filter. The
// destination is checked before the read, so a printout that goes nowhere costs no query, and a
// failed read ends here with consulta()'s message and nothing printed.
void FrmListaPeriodo::Imprimir()
{
    // "SEM": nothing at all happens, the list is not even read again.
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    // When the settings give no value, p is empty and printing goes on; only a setting that was
    // read and means Nenhum stops it.
    if (p && saida::destinoDe(p->localCupom) == saida::Destino::Nenhum) return;
    // The query in force, read again: the printout holds the rows as they are now.
    if (!consulta({Data1_.RecordSource, Data1_.Parametros})) return;
    const listas::Impresso& i = d_.impresso();
    Texto t;
    // The report's own layout names the fields taken from each row, so the printout need not have
    // the grid's columns.
    t.corpo = listas::corpo(i, listas::linhasDe(Data1_, i.campos));
    t.caudaPorta = listas::CaudaPorta;
    imprimeRelatorio(t, fabrica_);
}

// Builds the entries anew at each opening and shows the frame over the grid. An error while
// building them ends the method before the list is touched.
void FrmListaPeriodo::Filtros()
{
    Erro erro;
    filtros_ = d_.filtros(periodo_, &erro);
    if (erro) {
        msg::MsgBox(QString::fromUtf8("Não foi possível ler os filtros, Verifique!!!\n") + erro.descricao, msg::Critical);
        return;
    }
    // Entries go in by the order of filtros_, so a row number in the list is also an index into
    // filtros_. aplicaFiltro() relies on that; sorting the list alone would run the wrong query.
    List1_->clear();
    for (const listas::Filtro& f : filtros_) List1_->addItem(f.texto);
    // As wide as its longest entry and as tall as a dozen of them, within the grid.
    const int titulo = Frame1_->fontMetrics().horizontalAdvance(Frame1_->title()) + 40;
    // With a longest entry of 200 pixels, a title of 280 and a grid 900 wide: the larger of 240
    // and 320 is 320, which is under the limit of 860, so the list gets 320.
    List1_->setMinimumWidth(qMin(qMax(List1_->sizeHintForColumn(0) + 40, titulo), DBGrid1_->width() - 40));
    // With rows of 20 pixels and a frame of 1, three filters give 60 + 2 + 10 = 72 pixels; twenty
    // filters count as twelve and give 252, and the rest are reached by scrolling. The grid's
    // height less 60 is the upper limit.
    List1_->setFixedHeight(qMin(List1_->sizeHintForRow(0) * qMin(int(filtros_.size()), 12) + 2 * List1_->frameWidth() + 10,
                                DBGrid1_->height() - 60));
    Frame1_->show();
    Frame1_->raise();
    // With the first entry current, Enter works at once. An empty list keeps its current row at
    // -1, which aplicaFiltro() ignores.
    List1_->setCurrentRow(0);
    List1_->setFocus();
}

void FrmListaPeriodo::aplicaFiltro()
{
    const int i = List1_->currentRow();
    if (i < 0 || i >= filtros_.size()) return;
    (void)consulta(filtros_[i].consulta);
    // The frame goes away even when the read failed, since consulta() has already shown the
    // message.
    Frame1_->hide();
    DBGrid1_->setFocus();
}

// Leaves one layer at a time: with the filter frame open it only hides the frame and gives the
// focus back to the grid, and the next call closes the window.
void FrmListaPeriodo::Sair()
{
    if (Frame1_->isVisible()) {
        Frame1_->hide();
        DBGrid1_->setFocus();
        return;
    }
    // The base class is named on purpose: a plain reject() would come back through the override
    // into Sair() without end.
    QDialog::reject();
}

void FrmListaPeriodo::reject() { Sair(); }

void FrmListaPeriodo::closeEvent(QCloseEvent* e)
{
    Frame1_->hide();   // QDialog's close goes through reject(), which would only hide the frame
    QDialog::closeEvent(e);
}

// ---- the period dialog

FrmPeriodo::FrmPeriodo(const DefinicaoPeriodo& d, QWidget* pai) : QDialog(pai), d_(d)
{
    setObjectName(d.nome);
    setWindowTitle(d.titulo);
    // No close box: the dialog is left through Cancelar (or Esc).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* rotulo = new QLabel(d.rotulo, this);
    rotulo->setObjectName("Label1");
    rotulo->setAlignment(Qt::AlignCenter);
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);

    auto* quadro = new QGroupBox(QString::fromUtf8("Período"), this);
    quadro->setObjectName("Frame1");
    const QString hoje = br::data(relogio::hoje());
    // Both boxes start at today's date, so OK pressed at once lists a period of one day.
    auto caixa = [&](const char* nome) {
        QLineEdit* e = modulo1::caixaDeData(QString::fromLatin1(nome), quadro);
        e->setText(hoje);
        return e;
    };
    Inicial_ = caixa("Inicial");
    Final_ = caixa("Final");
    ok_ = ui::botaoCadastro("ok", QStringLiteral("&OK"), this);
    auto* cancel = ui::botaoCadastro("Cancel", QStringLiteral("&Cancelar"), this);

    auto* g = new QGridLayout(quadro);
    // Next free row of the frame. With the title inside, it takes row 0 across the three columns,
    // the captions row 1 and the boxes row 2; otherwise captions and boxes take rows 0 and 1.
    int linha = 0;
    if (d.rotuloNoQuadro) g->addWidget(rotulo, linha++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), quadro), linha, 0);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), quadro), linha++, 2);
    g->addWidget(Inicial_, linha, 0);
    g->addWidget(new QLabel(QStringLiteral("a"), quadro), linha, 1);
    g->addWidget(Final_, linha, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok_);
    botoes->addWidget(cancel);
    auto* raiz = new QVBoxLayout(this);
    if (!d.rotuloNoQuadro) {
        rotulo->setFrameShape(QFrame::Box);   // a bordered title over the frame
        raiz->addWidget(rotulo);
    }
    raiz->addWidget(quadro);
    raiz->addLayout(botoes);
    setTabOrder(Inicial_, Final_);
    setTabOrder(Final_, ok_);
    setTabOrder(ok_, cancel);

    // Enter walks from the first date to the second and then to OK. In the second box it only
    // moves the focus, so the dates are not submitted from there.
    auto* enter = new ui::TeclaEnter(this);
    enter->quando(Inicial_, [this] { Final_->setFocus(); });
    enter->quando(Final_, [this] { ok_->setFocus(); });
    connect(ok_, &QPushButton::clicked, this, &FrmPeriodo::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);   // Esc presses it too
    Inicial_->setFocus();
}

// Checks both dates, then opens the list over the dialog. The dialog is not accepted, so it is
// still there with its dates for another period when the list closes.
void FrmPeriodo::ok()
{
    // A date that is no date would list the whole table under the report's title: refused.
    for (QLineEdit* e : {Inicial_, Final_}) {
        // The boxes are checked in reading order; the first bad one gets the message and the
        // focus, and the other waits for the next OK.
        if (!br::lerData(e->text()).isValid()) {
            msg::MsgBox(QStringLiteral("Data Errada"), msg::Exclamation);
            e->setFocus();
            return;
        }
    }
    // The period is used twice: for the opening query, and by the list window, which keeps it to
    // build its filters.
    const periodo::Periodo p{br::lerData(Inicial_->text()), br::lerData(Final_->text())};
    FrmListaPeriodo lista(d_.lista, p, d_.consulta(p));
    modal::mostra(&lista);
}

// ---- the three reports

namespace {
using ui::Coluna;
using ui::Formato;

// Fits a filter list that takes no dates into the signature DefinicaoLista asks for; the Erro
// stays untouched, so Filtros() sees no failure.
QList<listas::Filtro> semPeriodo(const periodo::Periodo&, Erro*) { return listas::filtrosEstoque(); }
QList<listas::Filtro> duplicatasDoPeriodo(const periodo::Periodo& p, Erro*) { return listas::filtrosDuplicatas(p); }
} // namespace

// The definition is built at the first call and lives until the program ends. FrmPeriodo holds
// only a reference to it, so a definition made as a temporary would leave the dialog with a
// dangling one.
const DefinicaoPeriodo& contasAPagar()
{
    static const DefinicaoPeriodo d{
        QStringLiteral("frmRelatApagar"), QStringLiteral("Relatório de contas a pagar."),
        QString::fromUtf8("Relatório de vencimentos entre:"), false, listas::duplicatas,
        {QStringLiteral("frmListaDupli"), QStringLiteral("Relatório de contas a pagar"),
         {{"Documento", "Documento"},
          {"Descricao", QString::fromUtf8("Descrição"), Formato::Texto, 0, true},
          {"Vencimento", "Vencimento", Formato::Data},
          {"Valor", "Valor", Formato::Moeda}},
         duplicatasDoPeriodo, listas::impressoDuplicatas}};
    return d;
}

// The query member is a plain function pointer, so the lambda fits there only as long as it
// captures nothing. The filter function goes in without an adapter, receiving both the period and
// the Erro that Filtros() checks.
const DefinicaoPeriodo& contasAReceber()
{
    static const DefinicaoPeriodo d{
        QStringLiteral("frmRelatReceber"), QStringLiteral("Relatório de contas a receber."),
        QStringLiteral("Relatório de Contas Receber"), true,
        [](const periodo::Periodo& p) { return listas::contasAReceber(p); },
        {QStringLiteral("frmListDivCli"), QStringLiteral("Relatório de Contas a Receber (Vendas a prazo)"),
         {{"CodCli", "Cliente"},
          {"Documento", QString::fromUtf8("Descrição"), Formato::Texto, 0, true},
          {"Data", "Data Compra", Formato::Data},
          {"Valor", "Valor", Formato::Moeda}},
         listas::filtrosContasAReceber, listas::impressoContasAReceber}};
    return d;
}

// The filters here are given no period: choosing one replaces the query made from the dates with
// one of the stock list's own.
const DefinicaoPeriodo& produtosAVencer()
{
    static const DefinicaoPeriodo d{
        QStringLiteral("frmRelartValidade"), QString::fromUtf8("Relatório por data de validade dos produtos"),
        QString::fromUtf8("Relatório por data Validade"), false, listas::aVencer,
        {QStringLiteral("frmListaProdVenc"), QStringLiteral("Relatório de Produtos a Vencer"),
         {{"Codigo", "Codigo", Formato::Codigo},
          {"Produto", "PRODUTO", Formato::Texto, 0, true},
          {"validade", "Validade", Formato::Data},
          {"QE", "Qde", Formato::Quantidade},
          {"PV", QString::fromUtf8("Preço"), Formato::Moeda}},
         semPeriodo, listas::impressoAVencer}};
    return d;
}

} // namespace relatorios
