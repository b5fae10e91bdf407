#include "FrmListaProd.h"
#include "Imprime.h"
#include "data/CursoresConfig.h"
#include "platform/Destino.h"
#include "platform/Mensagens.h"
#include "platform/SaidaImpressora.h"
#include "platform/Skin.h"
#include "ui/TeclaEnter.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace relatorios {

namespace {
constexpr int Twips = 15;
} // namespace

void ModeloRelatorio::define(QStringList antes, const estoque::Relatorio* r, QStringList depois)
{
    beginResetModel();
    antes_ = std::move(antes);
    rel_ = r;
    depois_ = std::move(depois);
    endResetModel();
}

int ModeloRelatorio::rowCount(const QModelIndex& pai) const
{
    if (pai.isValid()) return 0;
    return int(antes_.size()) + (rel_ ? rel_->produtos() : 0) + int(depois_.size());
}

QString ModeloRelatorio::linha(int i) const
{
    if (i < antes_.size()) return antes_[i];
    i -= int(antes_.size());
    const int n = rel_ ? rel_->produtos() : 0;
    if (i < n) return rel_->linha(i);
    return depois_.value(i - n);
}

QVariant ModeloRelatorio::data(const QModelIndex& i, int papel) const
{
    if (papel != Qt::DisplayRole || !i.isValid() || i.row() >= rowCount()) return {};
    return linha(i.row());
}

FrmListaProd::FrmListaProd(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmListaProd");
    setWindowTitle(QStringLiteral("..:: Relatório de Produtos ::.."));
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    resize(6525 / Twips, 7005 / Twips);

    modelo_ = new ModeloRelatorio(this);
    List2_ = new QListView(this);
    List2_->setObjectName("List2");
    List2_->setFont(saida::fonteDeImpressao(9.75));
    // A million lines: every one as tall as the first, so only those on screen are asked for.
    List2_->setUniformItemSizes(true);
    List2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List2_->setMinimumSize(6255 / Twips, 6105 / Twips);
    List2_->setModel(modelo_);
    // The report's own paper: a rule of its own, which no skin's rules override. Its chosen line
    // too, which no skin colours on a plain list view: the style's light blue under white is
    // hard to read.
    List2_->setStyleSheet(QStringLiteral("QListView#List2 { background-color: #FFFFC0; color: #000000;"
                                         " selection-background-color: #000080; selection-color: #FFFFFF; }"));

    contador_ = new QProgressBar(this);
    contador_->setObjectName("contador");
    contador_->setTextVisible(false);
    // Its room is kept while hidden: shown in the middle of a build it is drawn where it stands,
    // with no layout pass (no events run while the list is built).
    QSizePolicy sp = contador_->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    contador_->setSizePolicy(sp);
    contador_->hide();

    auto* imprimir = ui::botaoCadastro("Imprimir", QStringLiteral("Imprimir Relatório"), this);
    auto* filtros = ui::botaoCadastro("Filtros", QStringLiteral("Aplicação de Filtros"), this);
    auto* sair = ui::botaoCadastro("Sair", QStringLiteral("&Sair"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(imprimir);
    botoes->addStretch(1);
    botoes->addWidget(filtros);
    botoes->addStretch(1);
    botoes->addWidget(sair);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(List2_, 1);
    raiz->addWidget(contador_);
    raiz->addLayout(botoes);

    // The filter frame lies over the report, outside the layout.
    Frame1_ = new QGroupBox(QStringLiteral("Escolha o tipo de filtro a ser aplicado e der ENTER"), this);
    Frame1_->setObjectName("Frame1");
    {
        QFont f = Frame1_->font();
        f.setBold(true);
        Frame1_->setFont(f);
    }
    List1_ = new QListWidget(Frame1_);
    List1_->setObjectName("List1");
    List1_->addItems(estoque::nomesDosFiltros());
    List1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSize(12);
        f.setBold(true);
        List1_->setFont(f);
    }
    // Its own look under every skin: a light frame with the blue title inside it, over the report.
    Frame1_->setStyleSheet(QStringLiteral(
        "QGroupBox#Frame1 { background-color: #F0F0F0; border: 1px solid #808080; border-radius: 0px;"
        " margin-top: 0px; padding-top: 20px; }"
        "QGroupBox#Frame1::title { subcontrol-origin: padding; subcontrol-position: top left; left: 6px; top: 3px;"
        " color: #0000FF; background: transparent; }"
        "QListWidget#List1 { color: #FFFF00; background-color: #000000; border: 1px solid #808080; }"));
    auto* lf = new QVBoxLayout(Frame1_);
    lf->addWidget(List1_);
    Frame1_->hide();

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    Timer1_->setInterval(1);

    connect(imprimir, &QPushButton::clicked, this, &FrmListaProd::Imprimir);
    connect(filtros, &QPushButton::clicked, this, &FrmListaProd::Filtros);
    connect(sair, &QPushButton::clicked, this, &FrmListaProd::Sair);
    (new ui::TeclaEnter(this))->quando(List1_, [this] { aplicaFiltro(); });
    connect(Timer1_, &QTimer::timeout, this, [this] {
        Timer1_->stop();
        VerNaLista();
    });

    skin::aplica(this);
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    // Built on the first tick, once the window is on screen and events run.
    Timer1_->start();
}

FrmListaProd::~FrmListaProd() = default;

void FrmListaProd::VerNaLista()
{
    // Nothing below lets events run, so no click or key reaches the window half-way; the guard
    // keeps a later caller from reading the list while it is rebuilt.
    if (construindo_) return;
    construindo_ = true;
    modelo_->limpa();
    rel_ = estoque::Relatorio();
    contador_->setValue(0);
    contador_->show();
    contador_->repaint();
    Erro erro;
    const bool ok = estoque::le(
        filtro_,
        [this](int feitas, int total) {
            contador_->setMaximum(qMax(1, total));
            contador_->setValue(feitas);
            contador_->repaint();   // drawn now, without running the event loop
        },
        &rel_, &erro);
    contador_->hide();
    if (!ok) rel_ = estoque::Relatorio();
    QStringList antes = CabecalhoLoja();
    antes << estoque::cabecalho();
    modelo_->define(antes, &rel_, estoque::rodape(rel_.totais(), true));
    construindo_ = false;
    if (!ok)
        msg::MsgBox(QStringLiteral("Não foi possível ler o cadastro de produtos.\n") + erro.descricao, msg::Critical);
}

void FrmListaProd::Filtros()
{
    posicionaFiltros();
    Frame1_->show();
    Frame1_->raise();
    List1_->setCurrentRow(0);
    List1_->setFocus();
}

void FrmListaProd::aplicaFiltro()
{
    const int i = List1_->currentRow();
    if (i < 0 || i >= estoque::nomesDosFiltros().size()) return;
    filtro_ = estoque::Filtro(i);
    Frame1_->hide();
    VerNaLista();
    List2_->setFocus();
}

void FrmListaProd::Imprimir()
{
    if (construindo_) return;
    // "SEM" prints nothing: the catalogue is not read for it.
    if (const std::optional<configura::ParamLocal> p = configura::leParamLocal();
        p && saida::destinoDe(p->localCupom) == saida::Destino::Nenhum)
        return;
    // Read again: the printout follows the filter in force and the data as they are now.
    estoque::Relatorio r;
    Erro erro;
    if (!estoque::le(filtro_, {}, &r, &erro)) {
        msg::MsgBox(QStringLiteral("Não foi possível ler o cadastro de produtos.\n") + erro.descricao, msg::Critical);
        return;
    }
    estoque::Relatorio::Corpos c = r.corpos();
    Texto t;
    t.corpo = std::move(c.porta);
    t.corpoImpressora = std::move(c.impressora);
    t.caudaPorta = 11;
    imprimeRelatorio(t, fabrica_);
}

void FrmListaProd::Sair()
{
    if (Frame1_->isVisible()) {
        Frame1_->hide();
        List2_->setFocus();
        return;
    }
    QDialog::reject();
}

void FrmListaProd::reject()
{
    // The close box closes at any time; Esc is Sair.
    if (fechando_) QDialog::reject();
    else Sair();
}

void FrmListaProd::closeEvent(QCloseEvent* e)
{
    fechando_ = true;
    QDialog::closeEvent(e);
    fechando_ = false;
}

void FrmListaProd::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    posicionaFiltros();
}

void FrmListaProd::posicionaFiltros()
{
    // Every filter read whole, in a frame over the middle of the report: a system font wider
    // than the one the frame was drawn for gives up a point or two rather than cut an entry.
    const QMargins m = Frame1_->layout()->contentsMargins();
    const int borda = 2 * List1_->frameWidth();
    const int maximo = width() - 16;
    QFont f = List1_->font();
    auto largura = [&] { return List1_->sizeHintForColumn(0) + borda + m.left() + m.right() + 8; };
    while (largura() > maximo && f.pointSize() > 8) {
        f.setPointSize(f.pointSize() - 1);
        List1_->setFont(f);
    }
    const int w = qMin(maximo, qMax(largura(), Frame1_->fontMetrics().horizontalAdvance(Frame1_->title()) + 24));
    List1_->setFixedHeight(List1_->count() * List1_->sizeHintForRow(0) + borda);
    const int h = Frame1_->sizeHint().height();
    const QRect r = List2_->geometry();
    Frame1_->setGeometry((width() - w) / 2, r.y() + qMax(0, (r.height() - h) / 2), w, h);
}

} // namespace relatorios
