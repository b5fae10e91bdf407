/*
 * Shows the rows of the local sales table in a grid with four totals under it, and prints them as
 * forty-column text. Each menu entry goes through consulta(), which leaves its query in the
 * cursor, so Imprimir can run the same one again and print what the screen shows. The totals are
 * not worked out here: they arrive through defineTotais(), stay in the labels and do not change
 * with the filter. corpoRelatVendas() needs no window, only the title, the rows and the totals as
 * text.
 */
#include "FrmRelatVendas.h"
#include "Imprime.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"
#include "ui/Controle.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace relatorios {

namespace {
// Characters to a printed line. Headings are centred in it, rules fill it and product lines are
// cut to it; the type lines and the totals are added uncut.
constexpr int Largura = 40;
// The local file is attached to the main connection as "local"; an older main file may still
// hold a RelVendas of its own, which an unqualified name would find first.
const QString kTabela = QStringLiteral("local.RelVendas");
} // namespace

// Gives codes made only of digits one common length, so that they line up on paper; a code with
// any other character is returned as it is.
QString codigoDoRelatorio(const QString& codigo)
{
    if (!br::soDigitos(codigo)) return codigo;
    // Leading zeros go first, so a code stored with too many of them still fits: "000789" becomes
    // "789" and then "0000000000789". The last digit is kept, so "000" is reduced to "0" and not
    // to nothing.
    QString d = codigo;
    while (d.size() > 1 && d.front() == u'0') d.remove(0, 1);
    return br::zeros(d, 13);
}

// Prints one block for each run of rows with the same code: a product line, a line with its types
// and quantities, and an empty line. Only neighbouring rows are joined, so the caller's order
// matters; a code that comes back later opens a second block. Without rows, just the headings,
// rules and totals are left.
QStringList corpoRelatVendas(const QString& titulo, const QList<LinhaRelVendas>& linhas, const TotaisRelVendas& t)
{
    QStringList c;
    c << Centraliza(QStringLiteral("Relatorio de Vendas"), Largura);
    // A title over 33 characters loses its beginning and keeps its end.
    c << Centraliza(br::direita(titulo, 33), Largura);
    c << QString(Largura, u'-');
    // Empty until the first row has been seen, which keeps "no row yet" apart from a row whose
    // code is an empty string.
    std::optional<QString> anterior;
    QString cabeca, tipos;
    // A quantity that cannot be read as a number, such as a null, prints as nothing; a zero would
    // look like a real figure.
    auto quantidade = [](const QVariant& q) {
        bool ok = false;
        const double v = br::numeroDe(q, &ok);
        return ok ? br::numeroSimples(v) : QString();
    };
    for (const LinhaRelVendas& l : linhas) {
        // A new code first writes out the block before it, if there is one, and then starts its
        // own. Rows of the same code only lengthen the type line, as in "Entrada .: 5 => Saida .:
        // 3".
        if (!anterior || l.codigo != *anterior) {
            if (anterior) c << cabeca << tipos << QString();
            // A code of 13, a separator of 5 and a name of up to 22 fill the 40 characters
            // exactly. A longer code that is not all digits pushes the name to the right, and the
            // cut then takes the end of it.
            cabeca = br::corta(codigoDoRelatorio(l.codigo) + QStringLiteral(" .:> ") + br::esquerda(l.produto, 22), Largura);
            tipos = l.tipo + QStringLiteral(" .: ") + quantidade(l.qde);
        } else {
            tipos += QStringLiteral(" => ") + l.tipo + QStringLiteral(" .: ") + quantidade(l.qde);
        }
        anterior = l.codigo;
    }
    // The loop writes a block only when the next code begins, so the last one is still pending
    // here.
    if (anterior) c << cabeca << tipos << QString();
    c << QString(Largura, u'-');
    c << QStringLiteral("Tot. de Vendas Preco de Custo: ") + t.custo;
    c << QStringLiteral("Tot. de Vendas Preco de Venda: ") + t.venda;
    c << QStringLiteral("Tot. de Vendas Lucro Liquido.: ") + t.lucro;
    c << QStringLiteral("Tot. de Entradas Em Pc Custo.: ") + t.custoEntrada;
    return c;
}

FrmRelatVendas::FrmRelatVendas(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmRelatVendas");
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing only hides the window, so whoever made it can show it again and remains the one to
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);
    // Fifteen twips make a pixel: 6975 / 15 = 465 and 6540 / 15 = 436.
    resize(465, 436);   // 6975 x 6540 twips

    dados_ = new ui::Dados(dtaRelVendas_, this);
    auto* modelo = new ui::ModeloCursor(*dados_,
                                        // Twips as drawn; the code column takes room for its longest code.
                                        {{"Codigo", "Codigo", ui::Formato::Codigo, 900},
                                         {"Produto", "Produto", ui::Formato::Texto, 0, true},
                                         // Weighed goods sum to the gram: three decimals, as the stock keeps them.
                                         {"Qde", "Qde", ui::Formato::Quantidade, 825},
                                         {"VALOR", "Valor", ui::Formato::Moeda, 1050},
                                         {"Tipo", "Tipo", ui::Formato::Texto, 855}},
                                        this);
    GridRelVendas_ = ui::gradeDeLeitura(this, "GridRelVendas", modelo);
    GridRelVendas_->setWordWrap(false);
    GridRelVendas_->setMinimumWidth(modelo->larguraGrade(GridRelVendas_));   // every column in view

    auto* barra = new QMenuBar(this);
    barra->setObjectName("MenuRelatVendas");
    auto* saidas = barra->addAction(QString::fromUtf8("|  Só Saídas  |"));
    saidas->setObjectName("mnuSaidas");
    auto* entra = barra->addAction(QString::fromUtf8("|  Só Entradas  |"));
    entra->setObjectName("mnuEntra");
    auto* todas = barra->addAction(QStringLiteral("|  Todas  |"));
    todas->setObjectName("mnuTodas");

    auto* quadro = new QGroupBox(this);
    quadro->setObjectName("FrameTotais");
    auto* gt = new QGridLayout(quadro);
    // Adds one caption and its bold value to the given row. The value reads 0,00 until
    // defineTotais() is called.
    auto total = [&](const char* nome, const char* legenda, int linha) {
        auto* l = new QLabel(QStringLiteral("0,00"), quadro);
        l->setObjectName(nome);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        gt->addWidget(new QLabel(QString::fromUtf8(legenda), quadro), linha, 0);
        gt->addWidget(l, linha, 1);
        return l;
    };
    Custo_ = total("Custo", "Total de Vendas Preço de Custo..:", 0);
    Venda_ = total("Venda", "Total de Vendas Preço de Venda.:", 1);
    Lucro_ = total("Lucro", "Total de Vendas Lucro Líquido.....:", 2);
    gt->setRowMinimumHeight(3, 12);   // the wider gap before the entries
    CustoEntrada_ = total("CustoEntrada", "Total de Entradas Em Pç Custo.....:", 4);

    auto* controle = new ui::Controle(this);

    auto* raiz = new QVBoxLayout(this);
    raiz->setMenuBar(barra);
    raiz->addWidget(GridRelVendas_, 1);
    raiz->addWidget(quadro);
    raiz->addWidget(controle);

    // The type is bound as a value and has to match the stored text, which is written without an
    // accent although the menu shows one.
    connect(saidas, &QAction::triggered, this, [this] { consulta(QStringLiteral("WHERE Tipo = ?"), {QStringLiteral("Saida")}, QStringLiteral("ORDER BY Produto,tipo")); });
    connect(entra, &QAction::triggered, this, [this] { consulta(QStringLiteral("WHERE Tipo = ?"), {QStringLiteral("Entrada")}, QStringLiteral("ORDER BY Produto,tipo")); });
    connect(todas, &QAction::triggered, this, &FrmRelatVendas::Todas);
    connect(controle->imprimir(), &QPushButton::clicked, this, &FrmRelatVendas::Imprimir);
    connect(controle->sair(), &QPushButton::clicked, this, &QDialog::close);

    // The load: no skin on this window.
    Todas();
}

FrmRelatVendas::~FrmRelatVendas() = default;

// Runs a new query and shows it in the grid. onde is empty or a whole WHERE clause, ordem a whole
// ORDER BY clause, and valores holds one value for each question mark, in order.
void FrmRelatVendas::consulta(const QString& onde, const QVariantList& valores, const QString& ordem)
{
    // Through the main connection, where the local file is attached.
    dtaRelVendas_.DatabaseName = g::CaminhoBanco;
    // For the exits this gives "SELECT * FROM local.RelVendas WHERE Tipo = ? ORDER BY
    // Produto,tipo".
    dtaRelVendas_.RecordSource = QStringLiteral("SELECT * FROM ") + kTabela + (onde.isEmpty() ? QString() : u' ' + onde) + u' ' + ordem;
    dtaRelVendas_.Parametros = valores;
    (void)dados_->refresh();   // a missing or unreadable table shows an empty grid
}

void FrmRelatVendas::Todas() { consulta(QString(), {}, QStringLiteral("ORDER BY Produto,tipo")); }

// All rows by product name alone: unlike Todas(), it sets no order among the types of one product.
void FrmRelatVendas::porProduto() { consulta(QString(), {}, QStringLiteral("ORDER BY Produto")); }

void FrmRelatVendas::defineTotais(Currency custo, Currency venda, Currency lucro, Currency custoEntrada)
{
    Custo_->setText(br::formata00(custo));
    Venda_->setText(br::formata00(venda));
    Lucro_->setText(br::formata00(lucro));
    CustoEntrada_->setText(br::formata00(custoEntrada));
}

// Returns the labels' text as it stands, so the printed totals are exactly those on screen.
TotaisRelVendas FrmRelatVendas::totais() const
{
    return {Custo_->text(), Venda_->text(), Lucro_->text(), CustoEntrada_->text()};
}

void FrmRelatVendas::Imprimir()
{
    // The query in force, read again: the printout follows the filter and order on screen.
    (void)dados_->refresh();
    QList<LinhaRelVendas> linhas;
    const int n = dtaRelVendas_.RecordCount();
    // The quantity is passed on as a QVariant, not as a number, so corpoRelatVendas() can still
    // tell a null from a zero.
    for (int i = 0; i < n; ++i)
        linhas.append({dtaRelVendas_.valorEm(i, "Codigo").toString(), dtaRelVendas_.valorEm(i, "Produto").toString(),
                       dtaRelVendas_.valorEm(i, "Tipo").toString(), dtaRelVendas_.valorEm(i, "Qde")});
    Texto t;
    // The window's title becomes the second heading line. The constructor sets it to a single
    // space, so that line is blank unless a title is set before printing.
    t.corpo = corpoRelatVendas(windowTitle(), linhas, totais());
    t.caudaPorta = 8;
    imprimeRelatorio(t, fabrica_);
}

} // namespace relatorios
