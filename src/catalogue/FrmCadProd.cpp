/*
 * Runs the product register over the shared product cursor, with a grid for browsing and a frame
 * of bound boxes for adding and editing. Incluir and Editar remember the current code, open a
 * pending record and leave the browsing mode. Salvar checks the boxes, stores the record and
 * returns to browsing; Cancelar drops it and goes back to the remembered code. Price changes,
 * stock movements and group entries start from browsing and do not use the pending record. After
 * them reposiciona reads the set again and finds the product by its code.
 */
#include "FrmCadProd.h"
#include "shop/CodigoProduto.h"
#include "shop/CursorProdutos.h"
#include "shop/DiarioProdutos.h"
#include "shop/Preco.h"
#include "pickers/Consulta.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "shell/Acesso.h"
#include "shell/Janelas.h"
#include "shell/Module1.h"
#include "ui/ModeloCursor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIconEngine>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace catalogo {

namespace {
// The two orders are told apart by comparing the query text, here and in the shared cursor's
// RecordSource. Any text other than kPorCodigo counts as the order by description.
const QString kPorDescricao = QStringLiteral("SELECT * FROM CadProdutos ORDER BY Produto");
const QString kPorCodigo = QStringLiteral("SELECT * FROM CadProdutos ORDER BY Codigo");

// The toolbar's buttons are pictures: a glyph drawn in its button's own text colour for the
// state it is in, so a skin's colours reach it and a button that cannot be used looks so.
class Glifo : public QIconEngine {
public:
    // The engine keeps the button so that the colour is looked up at each painting, not fixed when
    // the icon is made.
    Glifo(QString glifo, QWidget* botao) : glifo_(std::move(glifo)), botao_(botao) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State) override
    {
        // The guarded pointer turns null when the button is destroyed; an icon copy that outlives
        // it paints with the application's palette.
        const QPalette cores = botao_ ? botao_->palette() : QGuiApplication::palette();
        QFont f = p->font();
        f.setBold(true);
        // Three quarters of the height: a 24 pixel icon gets an 18 pixel glyph. The lower bound of
        // 1 is there because a font's pixel size must be above zero.
        f.setPixelSize(qMax(1, r.height() * 3 / 4));
        p->save();
        p->setFont(f);
        // Any mode but Disabled uses the Active colours, so hovering or pressing does not change
        // the glyph.
        p->setPen(cores.color(modo == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText));
        p->drawText(r, Qt::AlignCenter, glifo_);
        p->restore();
    }
    QPixmap pixmap(const QSize& s, QIcon::Mode modo, QIcon::State estado) override
    {
        QPixmap px(s);
        // A new pixmap has undefined contents, so it is cleared before the glyph is drawn over it.
        px.fill(Qt::transparent);
        QPainter p(&px);
        paint(&p, QRect(QPoint(0, 0), s), modo, estado);
        return px;
    }
    // QIcon clones its engine when a shared icon is about to change, and the copy then belongs to
    // that icon. Both engines point to the same button.
    QIconEngine* clone() const override { return new Glifo(glifo_, botao_); }

private:
    QString glifo_;
    QPointer<QWidget> botao_;
};

// The QIcon takes ownership of the engine.
QIcon figura(const QString& glifo, QWidget* botao) { return QIcon(new Glifo(glifo, botao)); }

// Joins the opening text, the error number and its description: "Erro desconhecido ", 7 and "abc"
// give "Erro desconhecido 7 - abc". The opening text must bring its own trailing space.
QString desconhecido(const char* inicio, const Erro& e)
{
    return QString::fromUtf8(inicio) + QString::number(e.numero) + " - " + e.descricao;
}

} // namespace

// Builds the widgets first, then the connections and mode rules, and reads the data last: showing
// a record needs the bindings, and a mode change needs the grid.
FrmCadProd::FrmCadProd(QWidget* parent) : ui::JanelaCadastro(frmCadProd::dtaCadProdutos(), parent)
{
    setObjectName("frmCadProd");
    setWindowTitle(QString::fromUtf8("..:: Cadastro de Produtos ::.."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // At 15 twips to the pixel, 7815 / 15 = 521 and 5655 / 15 = 377.
    resize(521, 377);   // 7815 x 5655 twips

    // The toolbar: pictures with tool tips.
    auto* barra = new QHBoxLayout;
    // Makes a picture button and appends it to the toolbar, so the order of the calls below is the
    // order on screen. showEvent looks up two of the buttons by the name passed here.
    auto ferramenta = [&](const char* nome, const char* glifo, const char* dica) {
        QPushButton* b = botao(QString::fromLatin1(nome), QString(), this, QString::fromUtf8(dica));
        b->setIcon(figura(QString::fromUtf8(glifo), b));
        b->setIconSize(QSize(24, 24));
        barra->addWidget(b);
        return b;
    };
    auto* incluir = ferramenta("Incluir", "+", "Incluir Novo Produto");
    auto* excluir = ferramenta("Excluir", "\u2212", "Excluir Produto Atual");
    auto* editar = ferramenta("Editar", "\u270E", "Editar Produto");
    auto* localizar = ferramenta("Localizar", "?", "Localizar Produto");
    auto* altPreco = ferramenta("AltPreco", "$", "Alterar Preço de Vendas");
    auto* altQDE = ferramenta("AltQDE", "\u00B1", "Lançamento no estoque");
    OrdemCodigo_ = ferramenta("OrdemCodigo", "#", "Ordena os produtos por código");
    OrdemDescri_ = ferramenta("OrdemDescri", "A", "Ordena os produtos por descrição");
    auto* entrada = ferramenta("entradaemgrupo", "\u2261", "Entrada de produtos em lista.");
    auto* relatorio = ferramenta("RelatorioProd", "\u25A4", "Relatórios de Produtos...");
    auto* sair = ferramenta("sair", "\u00D7", "Sair");
    barra->addStretch(1);
    // The usual opening is by description, so the button for that order starts hidden; the two
    // order buttons take turns.
    OrdemDescri_->hide();
    relatorio->setEnabled(shell::abridor("frmListaProd") != nullptr);

    auto* modelo = new ui::ModeloCursor(dados(),
                                        {{"Codigo", "Codigo", ui::Formato::Codigo},
                                         {"Produto", QString::fromUtf8("Descrição"), ui::Formato::Texto, 0, true},
                                         {"QE", "Estoque", ui::Formato::Numero},
                                         {"PV", QString::fromUtf8("Preço Venda"), ui::Formato::Reais}},
                                        this);
    GridProd_ = ui::gradeDeLeitura(this, "GridProd", modelo);
    GridProd_->setMinimumWidth(modelo->larguraGrade(GridProd_));   // every column in view
    GridProd_->setWordWrap(false);

    frameCampos_ = new QGroupBox(this);
    frameCampos_->setObjectName("frameCampos");
    auto* gc = new QGridLayout(frameCampos_);
    // One row for each box: object name, table column, label, length limit, format and grid place.
    // The label goes to (linha, col) and the box to the next column, so margem at 2, 2 has its box
    // in column 3.
    struct Campo { const char* nome; const char* campo; const char* rotulo; int limite; ui::Formato formato; int linha, col; };
    const Campo campos[] = {
        {"codigo", "Codigo", "Código........:", MaxDigitosCodigo, ui::Formato::Texto, 0, 0},
        {"Validade", "validade", "Data de Validade.:", 13, ui::Formato::Data, 0, 2},
        {"descricao", "Produto", "Descrição do Produto.:", 47, ui::Formato::Texto, 1, 0},
        {"custo", "CM", "Prç Custo....:", 0, ui::Formato::Moeda, 2, 0},
        {"margem", "MARGEM", "Margem Lucro.:", 0, ui::Formato::Numero, 2, 2},
        {"venda", "PV", "Prço Venda..:", 0, ui::Formato::Moeda, 3, 0},
        {"icms", "ICMS", "ICMS/Aliquota.:", 0, ui::Formato::Texto, 3, 2},
        {"minimo", "EM", "Est. Mínimo.:", 0, ui::Formato::Numero, 4, 0},
        {"maximo", "EMax", "Est. Maximo.:", 0, ui::Formato::Numero, 5, 0},
        {"Estoque", "QE", "Estoq. Atual....:", 0, ui::Formato::Numero, 5, 2},
    };
    QHash<QString, QLineEdit*> caixas;
    for (const Campo& c : campos) {
        QLineEdit* e = caixa(QString::fromLatin1(c.nome), frameCampos_, c.limite);
        // The binding ties the box to its table column; mostra, limpa and grava later work through
        // these bindings and not through the member pointers.
        ligacoes().liga(e, QString::fromLatin1(c.campo), c.formato);
        caixas.insert(QString::fromLatin1(c.nome), e);
        auto* r = new QLabel(QString::fromUtf8(c.rotulo), frameCampos_);
        r->setBuddy(e);
        gc->addWidget(r, c.linha, c.col);
        // The description box spans columns 1 to 3, the width of two ordinary boxes and the label
        // between them.
        gc->addWidget(e, c.linha, c.col + 1, 1, QString(c.nome) == "descricao" ? 3 : 1);
        if (QString(c.nome) != "Estoque") modulo1::selecionaAoEntrar(e);
    }
    // The names must match the table above letter for letter, capitals included: QHash::value
    // returns a null pointer for an unknown key.
    codigo_ = caixas.value("codigo");
    Validade_ = caixas.value("Validade");
    Validade_->setAlignment(Qt::AlignCenter);
    descricao_ = caixas.value("descricao");
    custo_ = caixas.value("custo");
    margem_ = caixas.value("margem");
    venda_ = caixas.value("venda");
    icms_ = caixas.value("icms");
    minimo_ = caixas.value("minimo");
    maximo_ = caixas.value("maximo");
    Estoque_ = caixas.value("Estoque");
    // Stock changes only through its movements: the box is never stored.
    Estoque_->setReadOnly(true);
    // Without focus the box is also passed over by Tab and by a mouse click, which is why it is
    // left out of selecionaAoEntrar above.
    Estoque_->setFocusPolicy(Qt::NoFocus);
    {
        QPalette p = Estoque_->palette();
        // A base slightly darker than the window sets the box apart from those that can be typed
        // in.
        p.setColor(QPalette::Base, p.color(QPalette::Window).darker(110));
        Estoque_->setPalette(p);
    }
    UnidMed_ = new QComboBox(frameCampos_);
    UnidMed_->setObjectName("UnidMed");
    UnidMed_->setEditable(true);
    // A unit typed by hand is used for this product but not added to the list. Salvar limits what
    // is accepted.
    UnidMed_->setInsertPolicy(QComboBox::NoInsert);
    UnidMed_->addItems({"UN", "KG", "LT", QString::fromUtf8("PÇ"), "MT"});
    ligacoes().liga(UnidMed_, "UnidMedida");
    auto* ru = new QLabel(QString::fromUtf8("Unid. Medida...:"), frameCampos_);
    ru->setBuddy(UnidMed_);
    gc->addWidget(ru, 4, 2);
    gc->addWidget(UnidMed_, 4, 3);
    UseBal_ = new QCheckBox(QString::fromUtf8("Marque esse se o produto vai ser pesado na balança do caixa"), frameCampos_);
    // The check box has no binding: marcaBalanca reads its column and Salvar writes it.
    UseBal_->setObjectName("UseBal");
    gc->addWidget(UseBal_, 6, 0, 1, 4);

    auto* frameSalvar = new QGroupBox(this);
    frameSalvar->setObjectName("frameSalvar");
    auto* salvar = botao("Salvar", "Salvar", frameSalvar, "Salva o Cadastro");
    auto* cancelar = botao("Cancelar", "Cancelar", frameSalvar, QString::fromUtf8("Cancela Alteração do Cadastro"));
    auto* ls = new QHBoxLayout(frameSalvar);
    ls->addStretch(1);
    ls->addWidget(salvar);
    ls->addWidget(cancelar);

    auto* rodape = new QGroupBox(this);
    rodape->setObjectName("frameRodape");
    auto* lr = new QHBoxLayout(rodape);
    // Makes a read-only date box with its label in the bottom frame. It is bound like the others,
    // so mostraRegistro fills it too.
    auto datada = [&](const char* nome, const char* campo, const char* rotulo) {
        QLineEdit* e = caixa(QString::fromLatin1(nome), rodape);
        e->setReadOnly(true);   // written by sales and price changes, never by this frame
        e->setAlignment(Qt::AlignCenter);
        ligacoes().liga(e, QString::fromLatin1(campo), ui::Formato::Data);
        auto* r = new QLabel(QString::fromUtf8(rotulo), rodape);
        r->setBuddy(e);
        lr->addWidget(r);
        lr->addWidget(e);
    };
    datada("dtUltVenda", "dtUltVenda", "Ultima Venda......:");
    datada("dtAltPreco", "dtAltPreco", "Ultima Alteração de Preço.:");

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(barra);
    raiz->addWidget(GridProd_, 1);
    raiz->addWidget(frameCampos_, 1);
    raiz->addWidget(frameSalvar);
    raiz->addWidget(rodape);

    connect(incluir, &QPushButton::clicked, this, &FrmCadProd::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmCadProd::Excluir);
    connect(editar, &QPushButton::clicked, this, &FrmCadProd::Editar);
    connect(localizar, &QPushButton::clicked, this, &FrmCadProd::Localizar);
    connect(altPreco, &QPushButton::clicked, this, &FrmCadProd::AltPreco);
    connect(altQDE, &QPushButton::clicked, this, &FrmCadProd::AltQDE);
    connect(OrdemCodigo_, &QPushButton::clicked, this, [this] { ordena(kPorCodigo); });
    connect(OrdemDescri_, &QPushButton::clicked, this, [this] { ordena(kPorDescricao); });
    connect(entrada, &QPushButton::clicked, this, &FrmCadProd::entradaemgrupo);
    connect(relatorio, &QPushButton::clicked, this, [] {
        shell::abre(QStringLiteral("frmListaProd"));
    });
    connect(sair, &QPushButton::clicked, this, [this] { sai(); });
    connect(salvar, &QPushButton::clicked, this, &FrmCadProd::Salvar);
    connect(cancelar, &QPushButton::clicked, this, &FrmCadProd::Cancelar);
    // The bottom frame follows the grid while browsing.
    connect(&dados(), &ui::Dados::registroMudou, this, [this] { if (modo() == Modo::Navegar) mostraRegistro(); });
    // Outside browsing both signals are ignored, because showing the stored row would overwrite
    // what the user has typed.
    connect(&dados(), &ui::Dados::conjuntoMudou, this, [this] { if (modo() == Modo::Navegar) mostraRegistro(); });

    // The keyboard reaches an editable combo itself, never its line edit.
    enterSegue({codigo_, Validade_, descricao_, custo_, margem_, venda_, icms_, minimo_, UnidMed_, maximo_}, salvar);
    // Enter in the margin box works out the sale price before the focus moves on to it.
    enter()->quando(margem_, [this] { margemEnter(); });

    // The field and save frames belong to adding and editing; aoMudarModo hides the grid in those
    // modes, so they take its place.
    visivelEditando({frameCampos_, frameSalvar});
    soEditando({frameCampos_});
    soNavegando({altPreco, altQDE});
    modulo1::instalaArrasto(this);

    // Opened while another window already uses the catalogue: the cursor stays where it stands.
    compartilhados::Compartilhado& dono = frmCadProd::dtaCadProdutos();
    // This branch does not call carrega, which would replace the query and the position the other
    // window relies on. It therefore applies the skin, announces the set and enters browsing
    // itself.
    if (dono.emUso()) {
        skin::aplica(this);
        dados().mudouConjunto();
        mostraRegistro();
        defineModo(Modo::Navegar);
        // The order buttons follow the query found on the cursor: if it is by code, the button for
        // the order by description is offered.
        const bool porCodigo = cursor().RecordSource == kPorCodigo;
        OrdemCodigo_->setVisible(!porCodigo);
        OrdemDescri_->setVisible(porCodigo);
    } else {
        // The global holds the query in use; ordena updates it in the same way before it reads the
        // set.
        g::TextoSQL = kPorDescricao;
        carrega(g::CaminhoBanco, g::TextoSQL);
        if (const Erro e = cursor().erro())
            msg::MsgBox(QString::fromUtf8("Não foi possível abrir o cadastro de produtos.\n") + e.descricao, msg::Critical);
    }
    entrada->setEnabled(shell::abridor("frmEntrada") != nullptr);
}

void FrmCadProd::showEvent(QShowEvent* e)
{
    // Centring is done at the first showing, so a window the user has dragged keeps its place when
    // shown again.
    if (!centrada_) {
        centrada_ = true;
        // The window's half size is taken from the screen's centre: on a free area of 1920 x 1080
        // at the origin, a 521 x 377 window goes to (959 - 260, 539 - 188) = (699, 351).
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    // The stock entries may have been registered after the window was built.
    findChild<QPushButton*>("entradaemgrupo")->setEnabled(shell::abridor("frmEntrada") != nullptr);
    // The lookup goes by object name, so the names here must stay equal to those given to the
    // toolbar buttons in the constructor.
    findChild<QPushButton*>("RelatorioProd")->setEnabled(shell::abridor("frmListaProd") != nullptr);
    ui::JanelaCadastro::showEvent(e);
}

// Leaving during an add or edit cancels that and keeps the window open; it takes a second request,
// made from browsing, to reach sai.
void FrmCadProd::reject()
{
    if (modo() != Modo::Navegar) {
        Cancelar();
        return;
    }
    sai();
}

void FrmCadProd::aoMudarModo(Modo m)
{
    // With the grid hidden the user cannot click on another row while a record is pending.
    GridProd_->setVisible(m == Modo::Navegar);
    // Back from the field frame the keys go to the list, not to the read-only dates below it.
    if (m == Modo::Navegar && isVisible()) GridProd_->setFocus();
}

// Fills the bound boxes from the cursor; the scale tick is not bound and needs marcaBalanca.
void FrmCadProd::mostraRegistro() { ligacoes().mostra(cursor()); }

// True when the cursor stands on a real row, neither before the first nor past the last. The
// commands ask this before they read a field, since an empty set has no row to read.
bool FrmCadProd::temRegistro() const
{
    const Cursor& c = cursor();
    return !c.EOF_() && !c.BOF() && c.posicao() >= 0;
}

void FrmCadProd::marcaBalanca()
{
    const Cursor& c = cursor();
    // A pending record counts as current even when the cursor stands on no stored row.
    const bool atual = c.editando() || temRegistro();
    // With no product to read from, the box starts ticked.
    UseBal_->setChecked(atual ? c.campo("Balanca").toBool() : true);
    // Kept as the state to compare with: on an edit, Salvar writes the column when the tick
    // differs from this.
    balancaMostrada_ = UseBal_->isChecked();
}

// Reads the set again and returns to the product with this code. An empty code skips the search
// and shows the row the reading left current.
void FrmCadProd::reposiciona(const QString& codigo)
{
    (void)dados().refresh();   // an unreadable set shows empty
    if (!codigo.isEmpty()) (void)dados().procura("Codigo = ?", {codigo});   // gone: the first product
    // Called directly because the signal handlers do nothing outside browsing, and Salvar comes
    // here before it changes the mode.
    mostraRegistro();
}

// Switches the list to another order. A pending add or edit is dropped together with what was
// typed, which is why the method ends in the browsing mode.
void FrmCadProd::ordena(const QString& consulta)
{
    Cursor& c = cursor();
    if (c.editando()) (void)c.CancelUpdate();   // a pending record is always cancellable
    g::TextoSQL = consulta;
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = g::TextoSQL;
    // The cursor is shared, and values bound for another window's query would not fit this one,
    // which has no placeholders.
    c.Parametros.clear();
    (void)dados().refresh();   // an unreadable set shows empty
    const bool porCodigo = consulta == kPorCodigo;
    OrdemCodigo_->setVisible(!porCodigo);
    OrdemDescri_->setVisible(porCodigo);
    mostraRegistro();
    defineModo(Modo::Navegar);
}

// Starts a new product: the cursor gets a pending row, the boxes are emptied and then given their
// starting values. Nothing is stored until Salvar.
void FrmCadProd::Incluir()
{
    Cursor& c = cursor();
    const QString pendente =
        QString::fromUtf8("O CADASTRO ANTERIOR AINDA NÃO FOI SALVO PARA PODER INICIAR UM PRÓXIMO");
    if (c.editando()) {
        // What is typed stays: the user saves or cancels it first.
        msg::MsgBox(pendente);
        codigo_->setFocus();
        return;
    }
    marcaBalanca();   // before the new row: the tick of the product that was current
    // Taken before AddNew, while the old row can still be read; Cancelar uses it to go back. It
    // stays empty when there was no product.
    codigoAntes_ = temRegistro() ? c.campo("Codigo").toString() : QString();
    if (!c.AddNew()) {
        const Erro e = c.erro();
        // A record left pending gets the same message as the check above; other errors are shown
        // with number and description.
        msg::MsgBox(e.numero == ErroEdicaoPendente ? pendente : desconhecido("Houve um erro desconhecido ", e));
        return;
    }
    ligacoes().limpa();
    defineModo(Modo::Incluir);
    // The starting values come after limpa, which would erase them. The expiry date is 30 days
    // ahead: on 1 June the box opens with 1 July.
    Validade_->setText(br::data(relogio::hoje().addDays(30)));
    icms_->setText("FF");
    codigo_->setFocus();
}

// Opens the current product for editing, for an administrator. When an add or edit is already
// open, it just returns the focus to the code box and leaves the typed text alone.
void FrmCadProd::Editar()
{
    if (!shell::SomenteAdministrador()) return;
    if (modo() != Modo::Navegar) {
        codigo_->setFocus();
        return;
    }
    Cursor& c = cursor();
    // The code as stored, before the user can change it in the box, so that Cancelar finds the old
    // row.
    codigoAntes_ = temRegistro() ? c.campo("Codigo").toString() : QString();
    defineModo(Modo::Editar);
    codigo_->setFocus();
    // Without a product nothing is pending; Salvar then says so.
    if (temRegistro()) (void)c.Edit();
    mostraRegistro();   // the row as stored now
    // Read once the edit is open, so that the tick Salvar compares with belongs to this row.
    marcaBalanca();
}

// Checks the boxes from the code to the date, then writes the record. Each refused check shows a
// message, puts the focus on the box at fault and returns with the record still pending, so the
// user can correct it and save again.
void FrmCadProd::Salvar()
{
    const QString codigo = codigo_->text();
    if (!codigoValido(codigo)) {
        msg::MsgBox(QString::fromUtf8("A Descrição do Codigo é Inválida, Verifique!!!"), msg::OKOnly,
                    QString::fromUtf8("Codigo Inválido"));
        codigo_->setFocus();
        return;
    }
    if (descricao_->text().trimmed().isEmpty()) {
        msg::MsgBox(QString::fromUtf8("A Descrição do produto não pode ser em branco"), msg::OKOnly, "ERROR");
        descricao_->setFocus();
        return;
    }
    // Empty number boxes become zero before the numeric test below, so a blank cost, margin or
    // price is accepted as 0 and not refused.
    for (QLineEdit* e : {custo_, margem_, minimo_, venda_, Estoque_, maximo_})
        if (e->text().trimmed().isEmpty()) e->setText("0");
    const QString unidade = UnidMed_->currentText();
    // The unit has at most two characters: "KG" stays, while "CXA" or an empty box is replaced by
    // "UN" without a message.
    if (unidade.isEmpty() || unidade.size() > 2) UnidMed_->setEditText("UN");
    // This test covers the three boxes behind the price; for a failure in another box, grava can
    // return the box at fault, which gets the focus further down.
    for (QLineEdit* e : {custo_, margem_, venda_})
        if (!br::ehNumero(e->text())) {
            msg::MsgBox(QString::fromUtf8("O Valor não é Inválida, Verifique!!!"));
            e->setFocus();
            return;
        }
    // Code and description go into the table in capitals, and the boxes show them so even if a
    // later check stops the save.
    descricao_->setText(br::maiusculas(descricao_->text()));
    codigo_->setText(br::maiusculas(codigo));
    if (!br::lerData(Validade_->text().trimmed()).isValid()) {
        msg::MsgBox(QString::fromUtf8("Entre com um formato de data válido!!!"), msg::Exclamation, "Erro Validade");
        Validade_->setFocus();
        return;
    }

    Cursor& c = cursor();
    // Reached when Editar was used with no product current: the frame is open but the cursor has
    // nothing pending.
    if (!c.editando()) {
        msg::MsgBox(QString::fromUtf8("Produto ja foi gravado, para novo produto clique no sinal de + "));
        return;
    }
    // Only what the user can change is stored: a sale made meanwhile on another workstation
    // (QE, dtUltVenda) is kept.
    const bool novo = modo() == Modo::Incluir;
    const ui::FalhaGravacao f = ligacoes().grava(c, novo);
    // From here each step runs only if those before it succeeded, so the error reported is that of
    // the first failure and Update never stores half a record.
    bool ok = !f;
    // On an edit the column is written only if the user changed the tick: shown ticked and left
    // ticked, it is not touched. A new row has no value yet and gets it in either case.
    if (ok && (novo || UseBal_->isChecked() != balancaMostrada_)) ok = c.define("Balanca", UseBal_->isChecked());
    // The stock box is not stored, so a new product needs its zero here; AltQDE enters quantities
    // afterwards.
    if (ok && novo) ok = c.define("QE", 0.0);
    if (ok) ok = c.Update();
    if (!ok) {
        // The row stays pending with everything typed.
        const Erro e = f ? f.erro : c.erro();
        // A code already in use is the user's to solve, so it gets its own message and the focus
        // goes back to the code box.
        if (e.numero == ErroChaveDuplicada) {
            msg::MsgBox(QString::fromUtf8("Esse código ja esta cadastrado escolha outro!!!"));
            codigo_->setFocus();
        } else if (e.numero == ErroSemEdicaoPendente) {
            msg::MsgBox(QString::fromUtf8("Produto ja foi gravado, para novo produto clique no sinal de + "));
        } else {
            msg::MsgBox(desconhecido("Erro desconhecido ", e));
            if (f.caixa) f.caixa->setFocus();
        }
        return;
    }
    // Searches by the code in the box, not by codigoAntes_, because an edit may have changed the
    // code itself.
    reposiciona(codigo_->text());
    // Browsing comes back after the new position is set, so the grid reappears on the saved
    // product.
    defineModo(Modo::Navegar);
}

// Drops the pending add or edit. It does nothing while browsing, where there is no record to drop.
void FrmCadProd::Cancelar()
{
    if (modo() == Modo::Navegar) return;
    cancela();
    // The product that was current before the add or edit stays current.
    if (!codigoAntes_.isEmpty()) reposiciona(codigoAntes_);
}

// Deletes the current product after an administrator check and a confirmation.
void FrmCadProd::Excluir()
{
    if (modo() != Modo::Navegar) return;   // the pending row is saved or cancelled first
    if (!shell::ExigeAdministrador()) return;
    if (!temRegistro()) return;
    Cursor& c = cursor();
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    if (msg::MsgBox(QString::fromUtf8("Confirma Exclusão -> ") + c.campo("Produto").toString(),
                    msg::YesNo | msg::Question | msg::DefaultButton2, "Excluir Produto")
        != msg::Yes)
        return;
    if (!c.Delete())
        msg::MsgBox(QString::fromUtf8("Não foi possível excluir o produto, Verifique!!!\n") + c.erro().descricao,
                    msg::Critical);
    (void)dados().refresh();   // an unreadable set shows empty
    // The list and the boxes are brought up to date whether the deletion worked or failed.
    mostraRegistro();
}

// Finds a product by code or, through the picker, by the beginning of its description. The search
// moves the current row of the list and does not filter it.
void FrmCadProd::Localizar()
{
    if (modo() != Modo::Navegar) return;   // a pending row cannot be left for another
    const QString resposta =
        msg::InputBox("Digite o Codigo do Produto..:", "Localizar Produto", QString());
    QString codigo;
    // A valid code goes straight to the search and the picker is not opened.
    if (codigoValido(resposta)) {
        codigo = resposta;
    } else {
        // Anything else (nothing and Cancel too) is the beginning of a description.
        const std::optional<QString> escolhido = consulta::produto(resposta);
        if (!escolhido) return;   // left without a pick: nothing is looked up
        codigo = *escolhido;
    }
    // A failed search has two causes: if the cursor holds an error the table could not be read,
    // otherwise no product has that code.
    if (!dados().procura("Codigo = ?", {codigo})) {
        if (const Erro e = cursor().erro())
            msg::MsgBox(QString::fromUtf8("Não foi possível localizar o produto, Verifique!!!\n") + e.descricao,
                        msg::Critical);
        else
            msg::MsgBox(QString::fromUtf8("Produto não Localizado!!!, Verifique"));
        return;
    }
    mostraRegistro();
}

// Changes the sale price of the current product without opening the edit frame. Cancel, or text
// that is not a number, ends it with no change and no message.
void FrmCadProd::AltPreco()
{
    if (!shell::SomenteAdministrador()) return;
    if (modo() != Modo::Navegar || !temRegistro()) return;
    Cursor& c = cursor();
    // The code is copied before the input box opens; the price change and the return to the row
    // both go by this copy.
    const QString codigo = c.campo("Codigo").toString();
    bool ok = false;
    const QString resposta = msg::InputBox("Digite o novo valor de venda.", QString::fromUtf8("Alteração de Preço de Produto"),
                                           br::formata00(c.moeda("PV")), &ok);
    if (!ok) return;
    bool numero = false;
    const Currency preco = Currency::fromText(resposta, &numero);
    if (!numero) return;
    Erro e;
    // The price is rounded to cents before it is stored: 12.348 becomes 12.35.
    if (!alteraPreco(codigo, preco.arredondado(2), relogio::hoje(), &e)) {
        msg::MsgBox(QString::fromUtf8("Não foi possível alterar o preço de venda, Verifique!!!\n") + e.descricao,
                    msg::Critical);
        return;
    }
    // The change was made by code and not through a pending record, so the set is read again to
    // show the new price and its date.
    reposiciona(codigo);
}

// Books a stock movement for the current product, stamped with the present date and time. The
// input box proposes 1.
void FrmCadProd::AltQDE()
{
    if (!shell::SomenteAdministrador()) return;
    if (modo() != Modo::Navegar || !temRegistro()) return;
    const QString codigo = cursor().campo("Codigo").toString();
    bool ok = false;
    const QString resposta =
        msg::InputBox(QString::fromUtf8("Digite uma quantidade válida."), QString::fromUtf8("Lançamento no estoque"), "1", &ok);
    if (!ok) return;
    bool numero = false;
    const Currency quantidade = Currency::fromText(resposta, &numero);
    // Zero would move nothing and is dropped here. A negative quantity goes on with its sign.
    if (!numero || quantidade == Currency()) return;
    Erro e;
    if (!lancaEstoque(codigo, quantidade.toDouble(), relogio::agora(), &e)) {
        msg::MsgBox(QString::fromUtf8("Não foi possível lançar no estoque, Verifique!!!\n") + e.descricao, msg::Critical);
        return;
    }
    reposiciona(codigo);
}

// Opens the group entry window and then returns to the product that was current. It needs an
// administrator, a registered opener and the browsing mode.
void FrmCadProd::entradaemgrupo()
{
    if (!shell::SomenteAdministrador()) return;
    const shell::Abridor abre = shell::abridor("frmEntrada");
    if (!abre || modo() != Modo::Navegar) return;
    const QString codigo = temRegistro() ? cursor().campo("Codigo").toString() : QString();
    // frmEntrada is registered as a modal window, so this call returns when the user has closed
    // it.
    abre();
    // Posting the entries changed the catalogue behind this window.
    reposiciona(codigo);
}

// Proposes a sale price from cost and margin. When vendaPelaMargem returns nothing the price
// already typed stays.
void FrmCadProd::margemEnter()
{
    if (const std::optional<QString> v = vendaPelaMargem(custo_->text(), margem_->text(), venda_->text()))
        venda_->setText(*v);
    // The focus moves to the price in both cases, so the user can accept or correct it.
    venda_->setFocus();
}

} // namespace catalogo
