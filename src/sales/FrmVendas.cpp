#include "FrmVendas.h"
#include "AutoResize.h"
#include "pickers/Consulta.h"
#include "CupomFiscal.h"
#include "DelegadoCupom.h"
#include "FrmAdaPreco.h"
#include "Gaveta.h"
#include "shop/Itens.h"
#include "pickers/Pesquisa.h"
#include "Vendas.h"
#include "shop/CursorCaixa.h"
#include "shop/CursorClientes.h"
#include "shop/CursorMovProd.h"
#include "shop/CursorProdutos.h"
#include "data/CursoresConfig.h"
#include "data/ErroTexto.h"
#include "data/Globais.h"
#include "platform/Balanca.h"
#include "platform/Encerrar.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "shell/Acesso.h"
#include "shell/Janelas.h"
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace vendas {

struct FrmVendas::ProdutoAchado {
    QString codigo, produto, icms;
    QVariant pv;
    Currency cm;
    bool balanca = false;
};

namespace {

const char* const Ajuda = "F2-Altera a Quantididade | F7-Concluir Vendas  | F3 ou F4-Aplicar Desconto no Cupom | "
                          "F8-Tele Entrega | F11 Imprimir Orçamento";

QString u8(const char* s) { return QString::fromUtf8(s); }

QLabel* estiliza(QLabel* l, const char* nome, int pontos, bool negrito)
{
    l->setObjectName(QString::fromLatin1(nome));
    QFont f(QStringLiteral("Lucida Console"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    l->setFont(f);
    return l;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, int pontos, bool negrito = true)
{
    return estiliza(new QLabel(texto, pai), nome, pontos, negrito);
}

// The screen's own colours, as it was drawn; palettes, not a style sheet, so the receipt list
// keeps its own fast painting.
void pinta(QWidget* w, const QColor& fundo, const QColor& texto)
{
    QPalette p = w->palette();
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base}) p.setColor(r, fundo);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text}) p.setColor(r, texto);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A value box keeps its height empty or filled, also when the screen rescales its fonts: the
// screen does not jump as items go in.
class AlturaPelaFonte : public QObject {
public:
    AlturaPelaFonte(QLabel* l, int linhas, bool fixa) : QObject(l), rotulo_(l), linhas_(linhas), fixa_(fixa)
    {
        l->installEventFilter(this);
        ajusta();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FontChange) ajusta();
        return false;
    }

private:
    void ajusta()
    {
        const int h = rotulo_->fontMetrics().lineSpacing() * linhas_ + 2 * rotulo_->margin() + 6;
        if (fixa_) rotulo_->setFixedHeight(h);
        else rotulo_->setMinimumHeight(h);
    }
    QLabel* rotulo_;
    int linhas_;
    bool fixa_;
};

void alturaFixa(QLabel* l, int linhas = 1, bool fixa = false) { new AlturaPelaFonte(l, linhas, fixa); }

// The receipt list shows its 48 columns whole at any size of the screen: its letter is the one
// it is given (by resolution, then rescaled with the window) or, where the list is too narrow for
// that, the largest smaller one that fits. It depends on the list's width only, never on the
// lines, so nothing changes as items go in.
class LetraQueCabe : public QObject {
public:
    explicit LetraQueCabe(QListWidget* l) : QObject(l), lista_(l), pedida_(l->font().pointSizeF())
    {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == lista_ && e->type() == QEvent::FontChange && !ajustando_) {
            pedida_ = lista_->font().pointSizeF();
            ajusta();
        } else if (o == lista_->viewport() && e->type() == QEvent::Resize) {
            ajusta();
        }
        return false;
    }

private:
    // The text's room in a line, as the style gives it to an item with text only.
    int espaco() const
    {
        const int margem = lista_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista_) + 1;
        return lista_->viewport()->width() - 2 * margem;
    }
    static qreal largura(QFont f, qreal pontos)
    {
        f.setPointSizeF(pontos);
        // The widest letter in every column: also whole in a font that is not fixed-pitch.
        return QFontMetricsF(f).horizontalAdvance(QString(cupom::Largura, QLatin1Char('W')));
    }
    void ajusta()
    {
        if (pedida_ <= 0) return;
        const QFont atual = lista_->font();
        const int espaco = this->espaco();
        qreal pontos = pedida_;
        const qreal cheia = largura(atual, pedida_);
        if (cheia > espaco && espaco > 0) {
            // Small letters do not narrow in proportion: the largest that fits, by halves.
            qreal cabe = 1, naoCabe = pedida_;
            while (naoCabe - cabe > 0.02) {
                const qreal meio = (cabe + naoCabe) / 2;
                (largura(atual, meio) <= espaco ? cabe : naoCabe) = meio;
            }
            pontos = cabe;
        }
        if (qFuzzyCompare(pontos, atual.pointSizeF())) return;
        QFont f = atual;
        f.setPointSizeF(pontos);
        ajustando_ = true;
        lista_->setFont(f);
        ajustando_ = false;
    }
    QListWidget* lista_;
    qreal pedida_;
    bool ajustando_ = false;
};

// A value box (price, quantity, line value, total): whatever it shows, it never widens the column
// beside the receipt, and a value wider than the box is drawn in a smaller letter so that it
// shows whole, cents included.
class CaixaDeValor : public QLabel {
public:
    CaixaDeValor(const QString& texto, QWidget* pai) : QLabel(texto, pai)
    {
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        if (text().isEmpty() || fontMetrics().horizontalAdvance(text()) <= r.width()) return QLabel::paintEvent(e);
        QFont f = font();
        const double pontos = f.pointSizeF() > 0 ? f.pointSizeF() : QFontInfo(f).pointSizeF();
        for (double escala = double(r.width()) / fontMetrics().horizontalAdvance(text()); escala > 0.05; escala *= 0.95) {
            f.setPointSizeF(pontos * escala);
            if (QFontMetrics(f).horizontalAdvance(text()) <= r.width()) break;
        }
        QPainter p(this);
        p.setFont(f);
        style()->drawItemText(&p, r, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(), text(),
                              foregroundRole());
    }
};

QLabel* caixaDeValor(QWidget* pai, const char* nome, const QString& texto = QString())
{
    return estiliza(new CaixaDeValor(texto, pai), nome, 24, true);
}

// Keys and clicks that arrive while the scale is read are dropped, not kept for later.
class SemEntrada : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }
};

QString textoErro(const Erro& e) { return e.descricao.isEmpty() ? QString::number(e.numero) : e.descricao; }

// The product cursor, when some window holds it, read again so its readers (the product
// register, the stock entries) see the stock a sale lowered; the views over it hear of it.
void releProdutos()
{
    compartilhados::Compartilhado& produtos = frmCadProd::dtaCadProdutos();
    if (!produtos.emUso()) return;
    Cursor& c = produtos.cursor();
    // A reader standing on a product stays on it.
    const bool naLinha = !c.EOF_() && !c.BOF() && c.posicao() >= 0;
    const QVariant codigo = naLinha ? c.campo(QStringLiteral("Codigo")) : QVariant();
    const Cursor::AvisoAdiado naLinhaAchada(c);   // the views meet the set on the product
    // An unreadable catalogue shows as empty, or the product gone as the first one; its windows say why.
    if (c.Refresh() && naLinha) (void)c.FindFirst(QStringLiteral("Codigo = ?"), {codigo});
}

} // namespace

FrmVendas::FrmVendas(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmVendas"));
    setWindowTitle(QStringLiteral("M O D U L O    D E    V E N D A S"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* frame2 = new QWidget(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    setCentralWidget(frame2);
    auto* grade = new QGridLayout(frame2);

    auto* titulo = rotulo(frame2, "Label1", QStringLiteral("M O D U L O    D E    V E N D A S"), 18);
    grade->addWidget(titulo, 0, 0, 1, 2);

    auto* frame1 = new QWidget(frame2);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* l1 = new QVBoxLayout(frame1);
    l1->setContentsMargins(0, 0, 0, 0);
    listagem_ = new QListWidget(frame1);
    listagem_->setObjectName(QStringLiteral("Listagem"));
    // Receipt lines are all one height: the list need not measure every line at each item.
    listagem_->setUniformItemSizes(true);
    listagem_->setItemDelegate(new DelegadoCupom(listagem_));
    QFont fl(QStringLiteral("Lucida Console"));
    fl.setStyleHint(QFont::Monospace);
    fl.setPointSizeF(11.25);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QString chave = QString::number(s->size().width()) + QString::number(s->size().height());
        const struct { const char* chave; double pontos; } tabela[] = {
            {"1366768", 13.5}, {"1360768", 13.5}, {"1280768", 12.5}, {"1280720", 13.5},
            {"1280600", 16}, {"1024768", 10}, {"800600", 10}};
        for (const auto& t : tabela)
            if (chave == QLatin1String(t.chave)) { fl.setPointSizeF(t.pontos); break; }
    }
    listagem_->setFont(fl);
    // As drawn, the list is larger than its frame, which hides its scroll bars: it is scrolled
    // by the screen (and the wheel and the arrows), and each item costs no scroll-bar paint.
    listagem_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listagem_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listagem_->installEventFilter(this);
    connect(listagem_, &QListWidget::currentRowChanged, this, [this](int r) { posicionaItem(r); });
    l1->addWidget(listagem_);
    grade->addWidget(frame1, 1, 0, 6, 1);

    auto* coluna = new QVBoxLayout;
    produto_ = rotulo(frame2, "Produto", QString(), 12);
    // A long description wraps in its box instead of widening the column over the receipt.
    produto_->setWordWrap(true);
    produto_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    alturaFixa(produto_, 2, true);
    coluna->addWidget(produto_);
    coluna->addWidget(rotulo(frame2, "Label3", u8("Preço Unitário"), 10));
    preco_ = caixaDeValor(frame2, "Preco");
    coluna->addWidget(preco_);
    coluna->addWidget(rotulo(frame2, "Label4", QStringLiteral("Quantidade"), 10));
    lblQDE_ = caixaDeValor(frame2, "lblQDE");
    coluna->addWidget(lblQDE_);
    coluna->addWidget(rotulo(frame2, "Label5", QStringLiteral("Valor"), 10));
    valor_ = caixaDeValor(frame2, "Valor");
    coluna->addWidget(valor_);
    coluna->addWidget(rotulo(frame2, "Label6", QStringLiteral("Total das Compras"), 10));
    total_ = caixaDeValor(frame2, "Total", QStringLiteral("0"));
    coluna->addWidget(total_);
    nomeVendedor_ = rotulo(frame2, "nomeVendedor", QString(), 12);
    coluna->addWidget(nomeVendedor_);
    novavenda_ = new QPushButton(QStringLiteral("Tecle ENTER para iniciar nova venda"), frame2);
    novavenda_->setObjectName(QStringLiteral("Novavenda"));
    novavenda_->setAutoDefault(false);
    novavenda_->hide();
    QSizePolicy lugarDoBotao = novavenda_->sizePolicy();
    lugarDoBotao.setRetainSizeWhenHidden(true);   // showing it after a sale moves nothing
    novavenda_->setSizePolicy(lugarDoBotao);
    novavenda_->installEventFilter(this);
    connect(novavenda_, &QPushButton::clicked, this, [this] { novaVenda(); });
    coluna->addWidget(novavenda_);
    coluna->addStretch();
    grade->addLayout(coluna, 1, 1, 6, 1);

    // The payment kind and the amount paid, over the list.
    frameTipPag_ = new QGroupBox(QStringLiteral("Tipo de Pagamento"), frame2);
    frameTipPag_->setObjectName(QStringLiteral("frameTipPag"));
    auto* lt = new QVBoxLayout(frameTipPag_);
    lt->addWidget(rotulo(frameTipPag_, "Label7", QStringLiteral("TIPO DE PAGAMENTO"), 12));
    list1_ = new QListWidget(frameTipPag_);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->addItems({QStringLiteral("1 - Dinheiro"), u8("2 - Cartão"), QStringLiteral("3 - Cheque A vista"),
                      QStringLiteral("4 - Promissoria")});
    list1_->installEventFilter(this);
    lt->addWidget(list1_);
    frameTipPag_->hide();
    frameTipPag_->installEventFilter(this);

    frameFinalVende_ = new QGroupBox(QString(), frame2);
    frameFinalVende_->setObjectName(QStringLiteral("frameFinalVende"));
    auto* lf = new QGridLayout(frameFinalVende_);
    lf->addWidget(rotulo(frameFinalVende_, "Label8", u8("Finalização de Vendas"), 12), 0, 0, 1, 2);
    finalTipVenda_ = rotulo(frameFinalVende_, "finalTipVenda", QString(), 10);
    lf->addWidget(finalTipVenda_, 1, 0, 1, 2);
    lf->addWidget(rotulo(frameFinalVende_, "Label9", QStringLiteral("Valor Liquido..:"), 10), 2, 0);
    finalValLiquido_ = rotulo(frameFinalVende_, "finalValLiquido", QString(), 10);
    lf->addWidget(finalValLiquido_, 2, 1);
    lf->addWidget(rotulo(frameFinalVende_, "Label10", QStringLiteral("Pagando.........:"), 10), 3, 0);
    finalPagando_ = new QLineEdit(frameFinalVende_);
    finalPagando_->setObjectName(QStringLiteral("finalPagando"));
    finalPagando_->installEventFilter(this);
    lf->addWidget(finalPagando_, 3, 1);
    lf->addWidget(rotulo(frameFinalVende_, "Label13", QStringLiteral("Troco..............:"), 10), 4, 0);
    finalTroco_ = new QLineEdit(frameFinalVende_);
    finalTroco_->setObjectName(QStringLiteral("FinalTroco"));
    finalTroco_->setReadOnly(true);
    finalTroco_->installEventFilter(this);
    lf->addWidget(finalTroco_, 4, 1);
    frameFinalVende_->hide();
    frameFinalVende_->installEventFilter(this);

    grade->addWidget(rotulo(frame2, "Label12", u8("CÓDIGO / DESCRIÇÃO / BARRA"), 10), 7, 0, 1, 2);
    txtPesquisa_ = new QLineEdit(frame2);
    txtPesquisa_->setObjectName(QStringLiteral("txtPesquisa"));
    QFont fp(QStringLiteral("Times New Roman"));
    fp.setPointSize(30);
    fp.setBold(true);
    txtPesquisa_->setFont(fp);
    txtPesquisa_->setFrame(false);   // a plain black box, as drawn
    txtPesquisa_->installEventFilter(this);
    grade->addWidget(txtPesquisa_, 8, 0, 1, 2);
    msgQde_ = new QPushButton(frame2);
    msgQde_->setObjectName(QStringLiteral("msgQde"));
    msgQde_->setAutoDefault(false);
    msgQde_->setFocusPolicy(Qt::NoFocus);
    msgQde_->hide();
    QSizePolicy guardaLugar = msgQde_->sizePolicy();
    guardaLugar.setRetainSizeWhenHidden(true);
    msgQde_->setSizePolicy(guardaLugar);
    grade->addWidget(msgQde_, 9, 0);
    grade->addWidget(rotulo(frame2, "Label11", u8(Ajuda), 8, false), 10, 0, 1, 2);
    // Blue ground, the receipt on light yellow, the search box and the values yellow on black;
    // the payment frames opaque over the receipt, in the ordinary window colours.
    pinta(frame2, QColor(0x00, 0x00, 0xa0), Qt::white);
    pinta(frame1, QColor(0xff, 0xff, 0xe1), Qt::black);
    pinta(listagem_, QColor(0xff, 0xff, 0xe1), Qt::black);
    pinta(txtPesquisa_, Qt::black, Qt::yellow);
    for (QLabel* l : {produto_, preco_, lblQDE_, valor_, total_}) {
        pinta(l, Qt::black, Qt::yellow);
        if (l != produto_) alturaFixa(l);
    }
    QPalette comum = QApplication::palette();
    comum.setResolveMask(~QPalette::ResolveMask(0));   // every role its own, none taken from the blue ground
    for (QGroupBox* f : {frameTipPag_, frameFinalVende_}) {
        f->setPalette(comum);
        f->setAutoFillBackground(true);
    }
    saiar_ = new QPushButton(frame2);
    saiar_->setObjectName(QStringLiteral("saiar"));
    saiar_->setAutoDefault(false);
    saiar_->setFocusPolicy(Qt::NoFocus);
    saiar_->setFixedSize(1, 1);
    connect(saiar_, &QPushButton::clicked, this, [this] { mnuSair(); });
    grade->addWidget(saiar_, 11, 1, Qt::AlignRight);

    // The key map, in menu order.
    QMenu* atalhos = menuBar()->addMenu(QStringLiteral("Menu de Funções       "));
    atalhos->setObjectName(QStringLiteral("mnuAtalhos"));
    // Closed with Esc, the menu leaves the keyboard on the menu bar: it goes back to the box.
    connect(atalhos, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (focusWidget() == menuBar() && txtPesquisa_->isEnabled()) txtPesquisa_->setFocus();
        });
    });
    auto item = [this, atalhos](const char* nome, const char* texto, const QKeySequence& tecla, auto acao) {
        auto* a = atalhos->addAction(u8(texto));
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    // Greyed, as the main window's items are, while no reprint window is installed.
    item("mnuReimprimir", "Reimprimi Cupom de Vendas", QKeySequence(Qt::CTRL | Qt::Key_R), [] {
        shell::abre(QStringLiteral("frmReimprimir"));
    })->setEnabled(bool(shell::abridor(QStringLiteral("frmReimprimir"))));
    // The pulse shows its own message when it fails.
    item("mnuGaveta", "Abrir Gaveta", QKeySequence(Qt::CTRL | Qt::Key_G), [] { (void)abreGaveta(); });
    mnuAtalCadProd_ = item("mnuAtalCadProd", "Atalho Para Cadastro de Produtos", QKeySequence(Qt::Key_F12), [] {
        if (!shell::SomenteAdministrador()) return;
        shell::abre(QStringLiteral("frmCadProd"));
    });
    item("mnuOrçamento", "Imprimir Orçamento", QKeySequence(Qt::Key_F11), [this] { mnuOrcamento(); });
    item("mnuConcluirVenda", "Concluir Venda", QKeySequence(Qt::Key_F7), [this] { mnuConcluirVenda(); });
    item("mnuAltQDE", "Alterar Quantidade", QKeySequence(Qt::Key_F2), [this] { mnuAltQDE(); });
    item("mnuDescPorDin", "Aplicar Desconto no Cupom em $", QKeySequence(Qt::Key_F3), [this] { aplicaDesconto(true); });
    item("mnuDescPor", "Aplicar Desconto no Cupom em %", QKeySequence(Qt::Key_F4), [this] { aplicaDesconto(false); });
    item("mnuAbondonar", "Abondonar Vendas", QKeySequence(Qt::Key_F5), [this] { mnuAbondonar(); });
    item("mnuVendCli", "Vende Com Entrega", QKeySequence(Qt::Key_F8), [this] { mnuVendCli(); });
    item("mnuComentario", "Incluir comentário no cupom", QKeySequence(Qt::Key_F6), [this] { mnuComentario(); });
    item("mnuSair", "Sair", QKeySequence(), [this] { mnuSair(); });
    auto* mensagem = menuBar()->addAction(QString());
    mensagem->setObjectName(QStringLiteral("mnuMensagem"));

    // Load.
    if (g::TipoUsuario == QLatin1String("SOVENDAS")) mnuAtalCadProd_->setVisible(false);
    frmVendas::ligaTxtPesquisa(txtPesquisa_);
    // Settings that cannot be read attach no scale.
    const configura::ParamLocal p = configura::leParamLocal().value_or(configura::ParamLocal{});
    if (p.utilizarBalanca)
        balanca_ = std::make_unique<balanca::Balanca>(balanca::Configuracao{p.porta, p.velocidade, p.dataBits, p.stopBits});
    // The design size is the natural one. The scaled fonts must not become the window's minimum
    // size (the screen could never shrink back): the control's own minimum holds instead.
    resize(sizeHint());
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    escala_ = new AutoResize(this, QStringLiteral("Frame2"), QStringLiteral("txtPesquisa"));
    // After the control recorded the list's letter: it rescales that one, never a fitted one.
    new LetraQueCabe(listagem_);
    txtPesquisa_->setFocus();
}

FrmVendas::~FrmVendas()
{
    frmVendas::ligaTxtPesquisa(nullptr);
}

void FrmVendas::defineVendedor(const QString& operador) { nomeVendedor_->setText(operador); }

VendaAberta FrmVendas::aberta() const
{
    Cursor& c = frmVendas::dtaCaixa().cursor();
    return {c.DatabaseName, c.RecordSource};
}

bool FrmVendas::ehMesa() const
{
    return aberta().tabela.compare(QLatin1String("venda"), Qt::CaseInsensitive) != 0;
}

bool FrmVendas::leLinhas(QVector<LinhaAberta>* linhas)
{
    Erro e;
    if (leVendaAberta(aberta(), linhas, &e)) return true;
    msg::MsgBox(QStringLiteral("Não foi possível ler a venda em aberto, Verifique!!!\n") + textoErro(e), msg::Critical);
    return false;
}

void FrmVendas::recalculaTotal(const QVector<LinhaAberta>& linhas)
{
    Currency t;
    for (const LinhaAberta& l : linhas) t += l.item.valor;
    total_->setText(br::moeda(t));
}

void FrmVendas::TotalCompra_click()
{
    // A sale recorded before the workstation stopped is never shown, nor recorded, again.
    if (const Retirada r = retiraVendaRegistrada(aberta()); r.numero > 0)
        msg::MsgBox(QStringLiteral("A venda %1 já estava registrada; o cupom pode ser reimpresso.").arg(r.numero), msg::Information);
    if (!leLinhas(&linhas_) || linhas_.isEmpty()) return;
    recalculaTotal(linhas_);
    // Rows already there (a walk-in sale left by a crash, a table's kept bill) are listed, so
    // each line shows its own row.
    if (listagem_->count() == 0 && !vendaFechada_) {
        const QStringList cab = cupom::cabecalhoTela(relatorios::lojaAtual(), relogio::agora(), false);
        for (const QString& l : cab) acrescentaLinha(l, 0);
        for (const LinhaAberta& l : linhas_) acrescentaLinha(cupom::linhaItem(l.item), l.id);
        listagem_->setCurrentRow(listagem_->count() - 1);
    }
}

void FrmVendas::acrescentaLinha(const QString& texto, qint64 id)
{
    listagem_->addItem(texto);
    idsLinhas_.push_back(id);
}

void FrmVendas::vaiAoFim()
{
    // A new line lays the list out and repaints all of it: scrolling to the line need not move
    // the old picture first.
    listagem_->viewport()->setUpdatesEnabled(false);
    listagem_->setCurrentRow(listagem_->count() - 1);
    listagem_->scrollToBottom();
    listagem_->viewport()->setUpdatesEnabled(true);
}

void FrmVendas::limpaLista()
{
    listagem_->clear();
    idsLinhas_.clear();
}

void FrmVendas::mostraLinha(const LinhaAberta* l)
{
    produto_->setText(l ? l->item.produto : QString());
    preco_->setText(l ? br::formata00(l->item.pv) : QString());
    lblQDE_->setText(l ? br::formata000(l->item.qde) : QString());
    valor_->setText(l ? br::formata00(l->item.valor) : QString());
}

void FrmVendas::posicionaItem(int linha)
{
    if (linha < 0 || vendaFechada_) return;
    if (linha < 10 && listagem_->count() > 10) {
        listagem_->setCurrentRow(10);
        // A click selects the line it hit after this: the highlight is brought back to the
        // first item, so what Del removes is what the cashier sees selected.
        QTimer::singleShot(0, listagem_, [l = listagem_] {
            if (l->currentRow() >= 0) l->setCurrentRow(l->currentRow(), QItemSelectionModel::ClearAndSelect);
        });
        return;
    }
    const qint64 id = linha < idsLinhas_.size() ? idsLinhas_[linha] : 0;
    for (const LinhaAberta& l : linhas_)
        if (l.id == id) return mostraLinha(&l);
}

bool FrmVendas::emPagamento() const { return frameTipPag_->isVisible() || frameFinalVende_->isVisible(); }

void FrmVendas::centraSobreALista(QWidget* frame)
{
    QWidget* lista = listagem_->parentWidget();
    frame->resize(frame->sizeHint());
    const QPoint meio = lista->mapTo(frame->parentWidget(), lista->rect().center());
    frame->move(meio - frame->rect().center());
    frame->raise();
}

void FrmVendas::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    for (QWidget* f : {static_cast<QWidget*>(frameTipPag_), static_cast<QWidget*>(frameFinalVende_)})
        if (f->isVisible()) centraSobreALista(f);
}

bool FrmVendas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Show && (o == frameTipPag_ || o == frameFinalVende_))
        centraSobreALista(static_cast<QWidget*>(o));
    if (e->type() == QEvent::FocusIn && (o == finalPagando_ || o == finalTroco_)) {
        auto* t = static_cast<QLineEdit*>(o);
        QTimer::singleShot(0, t, [t] { t->selectAll(); });
    }
    if (e->type() != QEvent::KeyPress) return QMainWindow::eventFilter(o, e);
    const int k = static_cast<QKeyEvent*>(e)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (o == txtPesquisa_ && enter) {
        if (txtPesquisa_->text().isEmpty()) return false;
        enterPesquisa();
        return true;
    }
    if (o == listagem_ && k == Qt::Key_Delete) {
        deletaItem();
        return true;
    }
    // The payment keys act only while their frame is up.
    if (o == list1_ && enter && frameTipPag_->isVisible()) {
        enterTipoPagamento();
        return true;
    }
    if (o == finalPagando_ && enter && frameFinalVende_->isVisible()) {
        if (finalPagando_->text().isEmpty()) return false;
        enterPagando();
        return true;
    }
    if (o == finalTroco_ && enter && frameFinalVende_->isVisible()) {
        frameFinalVende_->hide();
        encerraVenda();
        return true;
    }
    if (o == novavenda_ && enter) {
        novavenda_->click();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void FrmVendas::closeEvent(QCloseEvent* e)
{
    // The window is left only through Esc (Sair), as the screen says.
    if (!saiu_) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void FrmVendas::keyPressEvent(QKeyEvent* e)
{
    // Esc that no box took is the screen's cancel button.
    if (e->key() == Qt::Key_Escape) {
        saiar_->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// ---- item entry ----

bool FrmVendas::achaProduto(const QString& codigo, ProdutoAchado* p, bool* falhou)
{
    *falhou = false;
    Cursor& c = frmCadProd::dtaCadProdutos().cursor();
    if (!c.FindFirst(QStringLiteral("Codigo = ?"), {codigo})) {
        // A catalogue that cannot be read is said as such, not as a missing product.
        if (c.erro() && !c.NoMatch()) {
            *falhou = true;
            msg::MsgBox(QStringLiteral("Não foi possível ler o cadastro de produtos, Verifique!!!\n") + textoErro(c.erro()),
                        msg::Critical);
        }
        return false;
    }
    if (c.NoMatch()) return false;
    p->codigo = c.campo(QStringLiteral("Codigo")).toString();
    p->produto = c.campo(QStringLiteral("Produto")).toString();
    p->pv = c.campo(QStringLiteral("PV"));
    p->cm = c.moeda(QStringLiteral("CM"));
    p->icms = c.campo(QStringLiteral("ICMS")).toString();
    if (p->icms.isEmpty()) p->icms = QStringLiteral("FF");
    p->balanca = c.campo(QStringLiteral("Balanca")).toBool();
    return true;
}

void FrmVendas::enterPesquisa(int profundidade)
{
    // Nothing enters a sale while it is being paid, weighed or after it closed.
    if (emPagamento() || lendoBalanca_ || vendaFechada_) return;
    const QString texto = txtPesquisa_->text();
    if (texto.isEmpty()) return;
    const char* naoAchado = "Produto não Localizado!!!, Verifique";
    switch (classifica(texto)) {
    case Entrada::Codigo: {
        ProdutoAchado p;
        bool falhou = false;
        if (achaProduto(br::maiusculas(texto), &p, &falhou)) incluiItem(p, std::nullopt);
        else if (!falhou) msg::MsgBox(u8(naoAchado));
        txtPesquisa_->clear();
        break;
    }
    case Entrada::Etiqueta: {
        ProdutoAchado p;
        bool falhou = false;
        if (!achaProduto(codigoDaEtiqueta(texto), &p, &falhou)) {
            if (!falhou) msg::MsgBox(u8(naoAchado));
            return;   // the label stays in the box
        }
        Cursor& geral = configura::dtaConfGeral().cursor();
        const int tipo = geral.EOF_() ? 0 : int(geral.numero(QStringLiteral("TipoBalanca")));
        QString motivo;
        const std::optional<double> q = quantidadeDaEtiqueta(texto, tipo, br::moedaDe(p.pv), &motivo);
        if (!q) {
            msg::MsgBox(motivo + QStringLiteral(", Verifique!!!"), msg::Exclamation);
            return;
        }
        incluiItem(p, q);
        txtPesquisa_->clear();
        break;
    }
    case Entrada::Descricao: {
        txtPesquisa_->clear();
        // Only a pick is looked up: a cancelled picker hands back nothing.
        const std::optional<QString> escolhido = consulta::produto(texto);
        if (escolhido && !escolhido->isEmpty() && profundidade < 8) {
            txtPesquisa_->setText(*escolhido);
            enterPesquisa(profundidade + 1);
        }
        txtPesquisa_->clear();
        break;
    }
    }
}

std::optional<double> FrmVendas::lePesoBalanca(bool* falhou)
{
    *falhou = false;
    SemEntrada filtro;
    qApp->installEventFilter(&filtro);
    lendoBalanca_ = true;
    std::optional<double> peso;
    // A scale that keeps answering something that is no weight is asked a few times only.
    for (int tentativa = 0; tentativa < 3 && !peso && !*falhou; ++tentativa) {
        balanca_->descartaEntrada();
        const std::optional<QByteArray> r = balanca_->le();
        if (!r) {
            *falhou = true;
            break;
        }
        if (r->isEmpty()) break;   // no reply: no weight
        const QString texto = balanca::pesoDaResposta(*r);
        if (!texto.isEmpty()) peso = br::paraNumero(texto);
    }
    // What was typed or clicked during the reading is dropped here, not replayed.
    QCoreApplication::processEvents();
    lendoBalanca_ = false;
    qApp->removeEventFilter(&filtro);
    return peso;
}

void FrmVendas::incluiItem(const ProdutoAchado& p, std::optional<double> qdeEtiqueta)
{
    const bool semPreco = p.pv.isValid() && !p.pv.isNull() && br::moedaDe(p.pv).arredondado(2) == Currency();
    PrecoDigitado digitado;
    if (semPreco) digitado = perguntaPreco(br::moedaDe(p.pv));
    bool ok = false;
    double qde = br::paraNumero(qdeItem_, &ok);
    if (!ok) qde = 1;
    if (qdeEtiqueta) qde = *qdeEtiqueta;
    if (p.balanca && balanca_) {
        bool falhou = false;
        const std::optional<double> peso = lePesoBalanca(&falhou);
        if (falhou) {
            msg::MsgBox(QStringLiteral("Não foi possível ler a balança, Verifique!!!\n") + balanca_->erro(), msg::Critical,
                        QStringLiteral("Balança"));
            return;
        }
        // No reply, or nothing on the pan: no item, and the next one keeps its own quantity.
        if (!peso || *peso == 0) {
            msg::MsgBox(u8("É nescessário colocar o produto na balança antes"), msg::Critical, u8("Balança sem peso"));
            return;
        }
        qde = *peso;
    }
    Currency preco = br::moedaDe(p.pv);
    if (semPreco) {
        qde = digitado.qde;
        if (!digitado.cancelado) preco = digitado.preco;
    }
    // A quantity the receipt cannot show (a bar code scanned into the quantity prompt) or a
    // total money cannot hold is refused, and the next item takes its own quantity again.
    const std::optional<Currency> total = totalDe(itensDe(linhas_));
    const std::optional<cupom::Item> item = total ? itemDaVenda(p.codigo, p.produto, preco, p.cm, qde, p.icms, *total) : std::nullopt;
    if (!item) {
        qdeItem_ = QStringLiteral("1");
        msgQde_->hide();
        msg::MsgBox(u8("Quantidade muito grande para o cupom, Verifique!!!"), msg::Exclamation);
        return;
    }
    LinhaAberta nova;
    nova.item = *item;
    Erro e;
    nova.id = incluiNaVenda(aberta(), nova.item, &e);
    if (nova.id == 0) {
        msg::MsgBox(QStringLiteral("Não foi possível incluir o item, Verifique!!!\n") + textoErro(e), msg::Critical);
        return;
    }
    linhas_.push_back(nova);

    if (listagem_->count() == 0) {
        const QStringList cab = cupom::cabecalhoTela(relatorios::lojaAtual(), relogio::agora(), false);
        for (const QString& l : cab) acrescentaLinha(l, 0);
    }
    // The line shows the stored row; a prompted quantity is written with two decimals.
    const cupom::Item& i = nova.item;
    acrescentaLinha(cupom::linhaItem(i.codigo, i.produto, i.pv, semPreco ? br::formata00(i.qde) : br::formata000(i.qde), i.valor), nova.id);
    vaiAoFim();
    recalculaTotal(linhas_);
    qdeItem_ = QStringLiteral("1");
    msgQde_->hide();
}

// ---- list ----

void FrmVendas::deletaItem()
{
    if (emPagamento() || vendaFechada_) return;
    const int linha = listagem_->currentRow();
    // A header line is no item; nor is a line other than the one shown selected.
    if (linha < 0 || linha >= idsLinhas_.size() || idsLinhas_[linha] == 0) return;
    const QList<QListWidgetItem*> marcadas = listagem_->selectedItems();
    if (marcadas.size() != 1 || listagem_->row(marcadas.first()) != linha) return;
    Erro e;
    if (!excluiDaVenda(aberta(), idsLinhas_[linha], &e)) {
        msg::MsgBox(QStringLiteral("Não foi possível excluir o item, Verifique!!!\n") + textoErro(e), msg::Critical);
        return;
    }
    const qint64 id = idsLinhas_[linha];
    linhas_.erase(std::remove_if(linhas_.begin(), linhas_.end(), [id](const LinhaAberta& l) { return l.id == id; }),
                  linhas_.end());
    delete listagem_->takeItem(linha);
    idsLinhas_.removeAt(linha);
    recalculaTotal(linhas_);
    if (linhas_.isEmpty()) mostraLinha(nullptr);
    txtPesquisa_->setFocus();
}

void FrmVendas::apagaVenda()
{
    Erro e;
    if (!esvaziaVenda(aberta(), &e)) {
        msg::MsgBox(QStringLiteral("Não foi possível abandonar a venda, Verifique!!!\n") + textoErro(e), msg::Critical);
        return;
    }
    linhas_.clear();
    limpaLista();
    mostraLinha(nullptr);
    total_->setText(QStringLiteral("0"));
    txtPesquisa_->setFocus();
}

// ---- keys ----

void FrmVendas::mnuAltQDE()
{
    const QString r = msg::InputBox(QStringLiteral("Digite a quantidade total para o item seguinte"), QString(), QStringLiteral("2"));
    if (!br::ehNumero(r)) return;
    qdeItem_ = r.trimmed();
    msgQde_->setText(QStringLiteral("Quantidade.: ") + qdeItem_);
    msgQde_->show();
}

void FrmVendas::aplicaDesconto(bool emDinheiro)
{
    if (listagem_->count() == 0 || emPagamento() || vendaFechada_) return;
    if (!shell::ExigeAdministrador()) return;
    if (!leLinhas(&linhas_) || linhas_.isEmpty()) return;
    const QString r = msg::InputBox(emDinheiro ? QStringLiteral("Digite o Desconto em R$...:") : QStringLiteral("Digite o Desconto em %...:"),
                                    QStringLiteral("Desconto no Cupom"), QStringLiteral("0"));
    if (!br::ehNumero(r)) {
        msg::MsgBox(u8("Digite um Número Válido"), msg::Exclamation);
        return;
    }
    // Against the prices of the items, not a total an earlier discount lowered.
    Currency base;
    for (const LinhaAberta& l : linhas_)
        if (l.item.pv > Currency()) base += l.item.pv.vezes(l.item.qde);
    const std::optional<double> pct = percentualDesconto(emDinheiro, Currency::fromText(r), base);
    if (!pct) {
        msg::MsgBox(u8("O Desconto deve ficar entre 0 e 100% do valor dos itens, Verifique!!!"), msg::Exclamation);
        return;
    }
    Erro e;
    if (!descontaVenda(aberta(), *pct, &e)) {
        msg::MsgBox(QStringLiteral("Não foi possível aplicar o desconto, Verifique!!!\n") + textoErro(e), msg::Critical);
        return;
    }
    g::TotalDesconto = QStringLiteral("0");
    if (!leLinhas(&linhas_)) return;
    limpaLista();
    const QStringList cab = cupom::cabecalhoTela(relatorios::lojaAtual(), relogio::agora(), true);
    for (const QString& l : cab) acrescentaLinha(l, 0);
    for (const LinhaAberta& l : linhas_) acrescentaLinha(cupom::linhaItem(l.item), l.id);
    listagem_->setCurrentRow(listagem_->count() - 1);
    recalculaTotal(linhas_);
    txtPesquisa_->setFocus();
}

void FrmVendas::mnuConcluirVenda()
{
    if (listagem_->count() == 0 || vendaFechada_ || linhas_.isEmpty()) return;
    frameFinalVende_->hide();
    frameTipPag_->show();
    frameTipPag_->raise();
    list1_->setCurrentRow(0);
    list1_->setFocus();
}

void FrmVendas::enterTipoPagamento()
{
    finalTipVenda_->clear();
    finalValLiquido_->clear();
    finalPagando_->clear();
    frameTipPag_->hide();
    const int i = list1_->currentRow();
    struct Tipo { const char* descricao; const char* prazo; const char* forma; };
    static const Tipo tipos[] = {{"Venda A Vista Dinheiro", "A vista", "Dinheiro"},
                                 {"Venda A Prazo Cartão", "A Prazo", "Cartão"},
                                 {"Venda A vista Cheque A vista", "A Vista", "Cheque a Vista"},
                                 {"Venda A Prazo Promissoria", "A Prazo", "Promissoria"}};
    if (i < 0 || i > 3) return;
    if (i == 3) {
        // A credit sale needs its client.
        if (!buscaCliente()) {
            frameTipPag_->hide();
            txtPesquisa_->setFocus();
            return;
        }
    }
    descricaoVenda_ = u8(tipos[i].descricao);
    prazoVenda_ = u8(tipos[i].prazo);
    formaPagamento_ = u8(tipos[i].forma);
    frameTipPag_->hide();
    frameFinalVende_->show();
    frameFinalVende_->raise();
    finalTipVenda_->setText(descricaoVenda_);
    finalValLiquido_->setText(total_->text());
    finalPagando_->setText(total_->text());
    if (i == 3) {
        finalTroco_->setText(QStringLiteral("0"));
        finalTroco_->setFocus();
    } else {
        finalTroco_->clear();
        finalPagando_->setFocus();
    }
}

void FrmVendas::enterPagando()
{
    bool ok = false;
    const Currency pago = Currency::fromText(finalPagando_->text(), &ok);
    const Currency liquido = br::moedaDe(finalValLiquido_->text());
    if (!ok || pago < liquido) return;
    finalTroco_->setText(br::moeda(pago - liquido));
    finalTroco_->setFocus();
}

std::optional<cupom::Cliente> FrmVendas::clienteAtual() const
{
    if (g::ClienteVenda == 0) return std::nullopt;
    return clienteDaVenda();
}

cupom::Dados FrmVendas::dadosCupom(const QVector<cupom::Item>& itens) const
{
    cupom::Dados d;
    d.loja = relatorios::lojaAtual();
    Cursor& u = frmUsuario::DtaUsuario().cursor();
    if (!u.EOF_() && !u.BOF() && u.posicao() >= 0) {
        d.mens1 = u.campo(QStringLiteral("mens1")).toString();
        d.mens2 = u.campo(QStringLiteral("mens2")).toString();
        d.mens3 = u.campo(QStringLiteral("mens3")).toString();
    }
    d.quando = relogio::agora();
    d.tipoVenda = finalTipVenda_->text();
    d.cabecalhoVenda = frmVendas::dtaCaixa().cursor().Caption;
    d.cliente = clienteAtual();
    d.itens = itens;
    d.total = total_->text();
    d.pagando = finalPagando_->text();
    d.troco = finalTroco_->text();
    d.comentario = comentario_;
    d.operador = nomeVendedor_->text();
    return d;
}

VendaRegistrada FrmVendas::vendaRegistrada(const Registro& r, const std::optional<cupom::Cliente>& cliente) const
{
    VendaRegistrada v;
    v.numVenda = r.numero;
    v.itens = r.itens;
    v.descricaoVenda = finalTipVenda_->text();
    v.tipPagam = formaPagamento_;
    v.total = br::moedaDe(total_->text());
    v.pagoDigitado = finalPagando_->text();
    v.pago = br::moedaDe(v.pagoDigitado);
    v.troco = br::moedaDe(finalTroco_->text());
    v.vendedor = nomeVendedor_->text();
    if (cliente) v.cliente = *cliente;
    return v;
}

bool FrmVendas::imprimeTexto(const cupom::Dados& d, QString* erro)
{
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    if (!p) {
        *erro = QStringLiteral("não foi possível ler as configurações de impressão");
        return false;
    }
    // A failed pulse shows its own message; the receipt prints all the same.
    if (p->usaGaveta()) (void)abreGaveta();
    const saida::Destino destino = saida::destinoDe(p->localCupom);
    if (destino == saida::Destino::Nenhum) return true;
    // The receipt keeps its discount total for whoever reads it afterwards, as the plain sum.
    g::TotalDesconto = br::numeroSimples(cupom::descontoTotal(d.itens));
    saida::ParametrosSaida ps;
    ps.localCupom = p->localCupom;
    ps.tamanhoFonte = p->tamanhoFonte;
    std::unique_ptr<saida::Saida> s = fabricaSaida() ? fabricaSaida()(ps) : saida::criaSaida(ps);
    if (!s) {
        *erro = QStringLiteral("não foi possível preparar a impressão em ") + p->localCupom;
        return false;
    }
    const QStringList linhas = destino == saida::Destino::Porta ? cupom::reciboPorta(d)
                                                                : cupom::reciboImpressora(d, relatorios::pontosDe(p->totEspacoCupom));
    const relatorios::Impressao r = relatorios::escreve(*s, linhas);
    if (r.falhou) *erro = r.erro;
    return !r.falhou;
}

void FrmVendas::voltaVenda()
{
    frameTipPag_->hide();
    frameFinalVende_->hide();
    txtPesquisa_->setFocus();
}

void FrmVendas::encerraVenda()
{
    // Everything is checked and gathered before the record; nothing is asked inside it. Rows of
    // a sale recorded earlier and left behind go first (an error here changed nothing).
    (void)retiraVendaRegistrada(aberta());
    if (!leLinhas(&linhas_)) return voltaVenda();
    if (linhas_.isEmpty()) {
        msg::MsgBox(QStringLiteral("Não há itens nesta venda, Verifique!!!"), msg::Exclamation);
        return voltaVenda();
    }
    const bool credito = formaPagamento_ == QLatin1String("Promissoria");
    Currency soma;
    for (const LinhaAberta& l : linhas_) soma += l.item.valor;
    // The sale is worth what the screen shows and the cashier took: to the cent.
    const Currency totalVenda = soma.arredondado(2);
    total_->setText(br::moeda(totalVenda));
    if (credito) {
        if (g::ClienteVenda == 0) {
            msg::MsgBox(QStringLiteral("Venda a prazo sem cliente, Verifique!!!"), msg::Exclamation);
            return voltaVenda();
        }
    } else {
        bool ok = false;
        const Currency pago = Currency::fromText(finalPagando_->text(), &ok);
        if (!ok || pago < totalVenda) {
            msg::MsgBox(QStringLiteral("O valor pago é menor que o total da venda, Verifique!!!"), msg::Exclamation);
            frameFinalVende_->show();
            finalValLiquido_->setText(total_->text());
            finalPagando_->setFocus();
            return;
        }
    }
    if (g::OperadorCaixa.isEmpty()) {
        if (!shell::garanteOperadorCaixa()) return voltaVenda();
        nomeVendedor_->setText(g::OperadorCaixa);
    }
    if (nomeVendedor_->text().isEmpty()) nomeVendedor_->setText(g::OperadorCaixa);
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    const bool fiscal = p && p->estacaoFiscal();
    // The driver of the model set at this moment: a model changed in the settings counts now.
    std::unique_ptr<ImpressoraFiscal> impressora = fiscal ? driverAtual() : nullptr;
    if (fiscal && !impressora) {
        msg::MsgBox(textoSemDriverFiscal(), msg::OKOnly | msg::Exclamation);
        return voltaVenda();
    }
    const std::optional<cupom::Cliente> cliente = clienteAtual();

    Venda v;
    v.aberta = aberta();
    v.tipo = descricaoVenda_;
    v.tipVenda = prazoVenda_;
    v.tipPagam = formaPagamento_;
    v.valor = totalVenda;
    v.cdOper = nomeVendedor_->text().left(2);
    v.cliente = g::ClienteVenda;
    v.nomeCliente = cliente ? cliente->nome : QString();
    v.quando = relogio::agora();
    const Registro r = registraVenda(v);
    if (!r) {
        msg::MsgBox((r.incerto ? QStringLiteral("Não foi possível confirmar o registro da venda, Verifique!!!\n"
                                                "Ela não será registrada duas vezes.\n")
                               : QStringLiteral("Não foi possível registrar a venda, Verifique!!!\n"))
                        + textoErro(r.erro),
                    msg::Critical);
        return voltaVenda();
    }
    // Recorded: the receipt carries the number just committed.
    cupom::Dados d = dadosCupom(r.itens);
    d.numero = QString::number(r.numero);
    QString erro;
    bool impresso = true;
    if (impressora) {
        // The drivers show their printers' answers themselves.
        imprimeCupomFiscal(*impressora, vendaRegistrada(r, cliente));
    } else {
        impresso = imprimeTexto(d, &erro);
    }
    if (!impresso)
        msg::MsgBox(QStringLiteral("Não foi possível imprimir o cupom da venda %1: %2\n"
                                   "A venda foi registrada; o cupom pode ser reimpresso.").arg(r.numero).arg(erro),
                    msg::Exclamation);

    for (const QString& l : cupom::fechamentoTela(d)) acrescentaLinha(l, 0);
    listagem_->setCurrentRow(listagem_->count() - 1);
    linhas_.clear();
    vendaFechada_ = true;
    total_->setText(QStringLiteral("0"));
    g::ClienteVenda = 0;
    comentario_.clear();
    // The journals and the client changed: their holders read them afresh at the next use.
    frmCadClientes::dtaCadCli().libera();
    frmUsuario::DtaUsuario().libera();
    frmMovCaixa::dtaMovCaixa().libera();
    frmMovProd::dtaMovProd().libera();
    releProdutos();
    txtPesquisa_->setEnabled(false);
    novavenda_->show();
    novavenda_->setFocus();
}

bool FrmVendas::buscaCliente()
{
    if (listagem_->count() == 0) return false;
    g::ClienteVenda = 0;
    const QString r = msg::InputBox(QStringLiteral("Digite o Telefone ou Nome Cliente.:"), QStringLiteral("Localizar Cliente"));
    // A telephone opens the picker on every client, standing on the one it belongs to; anything
    // else on the clients whose name begins with it. Both set g::ClienteVenda only for a client found.
    if (br::ehNumero(r)) (void)consulta::clienteDoTelefone(br::paraNumero(r));
    else (void)consulta::cliente(r);
    if (g::ClienteVenda != 0) return true;
    if (msg::MsgBox(QStringLiteral("Deseja Acessar Cadastro de Clientes Para Realizar um Novo Cadastro "),
                    msg::YesNo | msg::Question | msg::DefaultButton2, u8("Cliente não Localizado")) == msg::Yes) {
        shell::abre(QStringLiteral("frmCadClientes"));
    }
    return false;
}

void FrmVendas::mnuVendCli()
{
    if (vendaFechada_) return;
    if (buscaCliente()) mnuConcluirVenda();
}

void FrmVendas::mnuSair()
{
    if (lendoBalanca_) return;
    if (emPagamento()) {
        frameTipPag_->hide();
        frameFinalVende_->hide();
        txtPesquisa_->clear();
        g::ClienteVenda = 0;
        txtPesquisa_->setFocus();
        return;
    }
    QVector<LinhaAberta> linhas;
    if (!leLinhas(&linhas)) return;
    linhas_ = linhas;
    if (!linhas.isEmpty()) {
        // A table's bill stays on the table for later.
        if (ehMesa()) {
            saiu_ = true;
            close();
            return;
        }
        if (msg::MsgBox(QStringLiteral("Confirma Abondonar essa venda? "), msg::YesNo | msg::Question | msg::DefaultButton2,
                        QStringLiteral("Abondonar Venda?")) == msg::Yes)
            apagaVenda();
        return;
    }
    if (g::TipoUsuario == QLatin1String("SOVENDAS")) {
        if (msg::MsgBox(QStringLiteral("Confirma Fechar o Programa? "), msg::YesNo | msg::Question | msg::DefaultButton2,
                        QStringLiteral("Sair do Programa?")) == msg::Yes)
            encerrar::programa(0);
        return;
    }
    saiu_ = true;
    close();
}

void FrmVendas::mnuAbondonar()
{
    if (emPagamento() || vendaFechada_) return;
    if (!leLinhas(&linhas_) || linhas_.isEmpty()) return;
    if (msg::MsgBox(QStringLiteral("Confirma Abondonar essa venda? "), msg::YesNo | msg::Question | msg::DefaultButton1,
                    QStringLiteral("Abondonar Venda?")) != msg::Yes)
        return;
    apagaVenda();
}

void FrmVendas::mnuComentario()
{
    comentario_ = msg::InputBox(u8("Entre com um comentário para ser impresso no final"), u8("Comentário ou Observação"), comentario_);
}

void FrmVendas::mnuOrcamento()
{
    if (listagem_->count() == 0 || vendaFechada_ || emPagamento()) return;
    if (!leLinhas(&linhas_) || linhas_.isEmpty()) return;
    finalValLiquido_->setText(total_->text());
    finalPagando_->setText(QStringLiteral("0"));
    finalTroco_->setText(QStringLiteral("0"));
    finalTipVenda_->setText(QStringLiteral("Cupom Orcamento"));
    cupom::Dados d = dadosCupom(itensDe(linhas_));
    // On the printer a quote is number 0; a port receipt carries the next number, as the
    // receipt of a sale would.
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    d.numero = QStringLiteral("0");
    if (p && saida::destinoDe(p->localCupom) == saida::Destino::Porta) {
        Erro e;
        const qint64 proximo = caixa::proximoNumero(&e);
        d.numero = e ? QString() : QString::number(proximo);   // an unreadable journal leaves the number out
    }
    QString erro;
    if (!imprimeTexto(d, &erro))
        msg::MsgBox(QStringLiteral("Não foi possível imprimir o orçamento: ") + erro, msg::Exclamation);
    txtPesquisa_->setFocus();
}

void FrmVendas::novaVenda()
{
    txtPesquisa_->setEnabled(true);
    novavenda_->hide();
    limpaLista();
    mostraLinha(nullptr);
    vendaFechada_ = false;
    txtPesquisa_->setFocus();
}

} // namespace vendas
