/*
 * Lists the MovProd journal through a cursor that other windows can also set up, and changes what
 * is shown by rewriting that cursor's query and refreshing. Monitor puts in a query bound to the
 * current row's product and RemoveFiltro puts the default one back, while their two buttons take
 * turns in the same place. Relatorio opens the date panel; RelOk then checks the dates, has
 * periodo::monta fill the report table, resets the list and opens the report. However the window
 * ends, descarrega releases the cursor once.
 */
#include "FrmMovProd.h"
#include "shop/RelatorioPeriodo.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "reports/Relatorios.h"
#include "shell/Module1.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"
#include "ui/TeclaEnter.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace catalogo {

namespace {
const QString kPorProduto = QStringLiteral("SELECT * FROM MovProd WHERE Codigo = ? ORDER BY NumVenda");
}

FrmMovProd::FrmMovProd(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmMovProd");
    setWindowTitle(QString::fromUtf8("..:: Movimentação de Produtos ::.."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Set up only when nobody did: a query another window set stays in force.
    Cursor& c = frmMovProd::dtaMovProd().cursor();
    dados_ = new ui::Dados(c, this);
    enter_ = new ui::TeclaEnter(this);

    auto* modelo = new ui::ModeloCursor(*dados_,
                                        {{"NumVenda", "Venda"},
                                         {"DT_BASE", "Data", ui::Formato::Data},
                                         {"Produto", QString::fromUtf8("Descrição"), ui::Formato::Texto, 0, true},
                                         {"QUANTID", "Qde", ui::Formato::Numero},
                                         {"Desconto", "Desc.%", ui::Formato::Numero},
                                         {"Tipo", "Tipo"},
                                         {"VALOR", "Valor", ui::Formato::Moeda}},
                                        this);
    gridMovProd_ = ui::gradeDeLeitura(this, "gridMovProd", modelo);
    gridMovProd_->setWordWrap(false);
    // Height for 14 rows at the default size, the header's share included, so slightly fewer rows
    // show at the minimum.
    gridMovProd_->setMinimumSize(640, gridMovProd_->verticalHeader()->defaultSectionSize() * 14);

    auto* barra = new QGroupBox(this);
    barra->setObjectName("FrameBotoes");
    auto botao = [&](const char* nome, const char* dica, QWidget* pai, const char* texto = "") {
        QPushButton* b = ui::botaoCadastro(nome, QString::fromUtf8(texto), pai, QString::fromUtf8(dica));
        if (!*texto) b->setText(QString::fromLatin1(nome));   // picture buttons: the name stands in for the picture
        return b;
    };
    auto* relatorio = botao("Relatorio", "Relatorio de Vendas", barra);
    Monitor_ = botao("Monitor", "Exibir trajetória do item selecionado", barra);
    RemoveFiltro_ = botao("RemoveFiltro", "Retirar o filtro par exibir todos", barra);
    auto* sair = botao("Sair", "Sair", barra);
    // Hidden at the start even when another window's query is in force: this button only undoes
    // Monitor.
    RemoveFiltro_->hide();
    auto* lb = new QHBoxLayout(barra);
    lb->addWidget(relatorio);
    lb->addWidget(Monitor_);
    lb->addWidget(RemoveFiltro_);   // the same place: only one of the two shows
    lb->addStretch(1);
    lb->addWidget(sair);

    FrameRelat_ = new QGroupBox(this);
    FrameRelat_->setObjectName("FrameRelat");
    auto* gr = new QGridLayout(FrameRelat_);
    gr->addWidget(new QLabel(QString::fromUtf8("Período para o relatório"), FrameRelat_), 0, 0, 1, 4);
    auto data = [&](const char* nome) {
        auto* e = new QLineEdit(FrameRelat_);
        e->setObjectName(nome);
        // The mask admits digits, not only real dates: 31/02 of some year can still be typed, so
        // RelOk makes its own check.
        e->setInputMask("99/99/9999");
        // SelecionaMascara on entering the box.
        modulo1::selecionaAoEntrar(e);
        return e;
    };
    DtInicial_ = data("DtInicial");
    dtFinal_ = data("dtFinal");
    RelOk_ = botao("RelOk", "confirmar", FrameRelat_, "OK");
    RelCancel_ = botao("RelCancel", "cancelar", FrameRelat_, "Cancelar");
    Contador_ = new QLabel(FrameRelat_);
    Contador_->setObjectName("Contador");
    Contador_->hide();
    gr->addWidget(DtInicial_, 1, 0);
    gr->addWidget(dtFinal_, 1, 1);
    gr->addWidget(RelOk_, 1, 2);
    gr->addWidget(RelCancel_, 1, 3);
    gr->addWidget(Contador_, 2, 0, 1, 4);
    FrameRelat_->hide();

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(barra);
    raiz->addWidget(gridMovProd_, 1);
    raiz->addWidget(FrameRelat_);

    // Enter walks the panel: first date, last date, then the OK button.
    enter_->quando(DtInicial_, [this] { dtFinal_->setFocus(); });
    enter_->quando(dtFinal_, [this] { RelOk_->setFocus(); });
    connect(relatorio, &QPushButton::clicked, this, &FrmMovProd::Relatorio);
    connect(Monitor_, &QPushButton::clicked, this, &FrmMovProd::Monitor);
    connect(RemoveFiltro_, &QPushButton::clicked, this, &FrmMovProd::RemoveFiltro);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    connect(RelOk_, &QPushButton::clicked, this, &FrmMovProd::RelOk);
    // Cancelling touches neither the list nor the report table, and the typed dates are
    // overwritten with today's when Relatorio next opens the panel.
    connect(RelCancel_, &QPushButton::clicked, FrameRelat_, &QWidget::hide);
    modulo1::instalaArrasto(this);
    skin::aplica(this);
}

// Covers a window destroyed without having been closed. The body runs before Qt deletes the
// children, so dados_ and the grid's model still exist when the cursor is released.
FrmMovProd::~FrmMovProd() { descarrega(); }

void FrmMovProd::descarrega()
{
    // One closing can come through closeEvent, done and the destructor in turn; without the flag a
    // later pass could release a cursor that another window has set up since.
    if (descarregada_) return;
    descarregada_ = true;
    // Whatever query this window or its opener set goes with it: the next use gets the default.
    frmMovProd::dtaMovProd().libera();
}

void FrmMovProd::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    // A refused close leaves the window in use, so the cursor must stay.
    if (e->isAccepted()) descarrega();
}

void FrmMovProd::done(int r)
{
    // Esc arrives here through reject(). The dialog is hidden first, so the list is not seen
    // losing its rows.
    QDialog::done(r);
    descarrega();
}

void FrmMovProd::Monitor()
{
    // The buttons swap even when there is no current row; RemoveFiltro then just reloads the
    // default query.
    Monitor_->hide();
    RemoveFiltro_->show();
    Cursor& c = dados_->cursor();
    if (c.EOF_() || c.BOF() || c.posicao() < 0) return;   // no current row: the query stays
    // Read before the query changes, while the cursor is still on the chosen row. The code travels
    // as a bound value, so quotes in it cannot break the SQL.
    const QVariant codigo = c.campo("Codigo");
    c.RecordSource = kPorProduto;
    c.Parametros = {codigo};
    (void)dados_->refresh();   // an unreadable journal shows empty
}

void FrmMovProd::RemoveFiltro()
{
    Monitor_->show();
    RemoveFiltro_->hide();
    Cursor& c = dados_->cursor();
    // All three settings are restored together: the query may have come from another window, and a
    // value bound for the product query must not stay behind for the default one.
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = QString::fromLatin1(frmMovProd::ConsultaPadrao);
    c.Parametros.clear();
    (void)dados_->refresh();
}

void FrmMovProd::Relatorio()
{
    FrameRelat_->show();
    const QString hoje = br::data(relogio::hoje());
    DtInicial_->setText(hoje);
    dtFinal_->setText(hoje);
    DtInicial_->setFocus();
}

void FrmMovProd::RelOk()
{
    // Both boxes are checked before anything is emptied or built.
    for (QLineEdit* caixa : {DtInicial_, dtFinal_}) {
        // Stops at the first bad box, so one message appears and the focus lands on the date to
        // correct.
        if (!br::lerData(caixa->text()).isValid()) {
            msg::MsgBox(QString::fromUtf8("Data Inválida, verifique!!!"), msg::Exclamation);
            caixa->setFocus();
            return;
        }
    }
    // Empty only when a date fails br::lerData, the same test both boxes have just passed, hence
    // the unchecked *p below.
    const std::optional<periodo::Periodo> p = periodo::periodoDe(DtInicial_->text(), dtFinal_->text());
    const QString inicial = DtInicial_->text(), final_ = dtFinal_->text();

    Contador_->clear();
    Contador_->show();
    // Neither button can start a second build or hide the panel until monta returns.
    RelOk_->setEnabled(false);
    RelCancel_->setEnabled(false);
    // Reports come in pairs, start and end of each step: 40 journal rows replacing 35 old report
    // rows give 0->40, 40->40, 0->35, 35->35. The label uses repaint() because monta holds the
    // event loop and a queued update would wait until the end.
    const periodo::Resultado r = periodo::monta(*p, [this](int i, int n) {
        Contador_->setText(periodo::contador(i, n));
        Contador_->repaint();
    });
    Contador_->hide();
    RelOk_->setEnabled(true);
    RelCancel_->setEnabled(true);
    // On failure the panel stays open with its dates, ready for another try, and the list keeps
    // its current query.
    if (!r) {
        msg::MsgBox(QString::fromUtf8("Não foi possível montar o relatório de vendas, Verifique!!!\n") + r.erro.descricao,
                    msg::Critical);
        return;
    }
    FrameRelat_->hide();
    // The whole journal again, whatever it listed before (a product, a sale's items).
    Monitor_->show();
    RemoveFiltro_->hide();
    RemoveFiltro();

    // The profit covers the "Saida" rows alone; the cost of the "Entrada" rows is passed
    // separately and is not deducted from it.
    relatorios::mostraRelatVendas(this, r.totais.custo, r.totais.venda, r.totais.lucro, r.totais.custoEntrada,
                                  periodo::titulo(inicial, final_));
}

} // namespace catalogo
