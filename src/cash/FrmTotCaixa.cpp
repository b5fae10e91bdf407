/*
 * Turns the cash journal's current selection into the figures of one period, shows them as a text
 * listing and prints it. The hidden labels are the window's working memory: the inputs and the
 * sold-item figures are written into them as text and read back from there. The inputs must
 * therefore be set before the calculation, which keeps its totals and the listing lines for the
 * print button to reuse.
 */
#include "FrmTotCaixa.h"

#include "shop/CursorCaixa.h"
#include "shop/CursorMovProd.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include "printing/ImprimirTexto.h"
#include "shell/Aparencia.h"
#include "ui/Controle.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace caixa {

namespace {
// Shared by every window of this class and not owned here, so the sink must outlive its use or be
// set back to nullptr.
saida::Saida* gDestino = nullptr;
constexpr int Twips = 15;   // twips per pixel at 96 dpi

// Each figure written later through rotulos_[...] needs its name here. On a missing key operator[]
// inserts a null pointer, and the setText after it would crash.
const char* const kFiguras[] = {"VendaDin", "VendaCheque", "VendaCartao", "VendaPrazo", "VendaTot", "RecebePrazo",
                                "RecebeOutro", "PagDiversos", "PagDuplicatas", "Saldocaixa", "Custo", "Venda", "Lucro"};
} // namespace

void FrmTotCaixa::defineDestino(saida::Saida* s) { gDestino = s; }

FrmTotCaixa::FrmTotCaixa(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmTotCaixa");
    setWindowTitle(QString::fromUtf8("Totalização do caixa."));
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    // Sizes are kept in twips and divided down: 6510 / 15 = 434 pixels wide, 7560 / 15 = 504 high.
    resize(6510 / Twips, 7560 / Twips);

    List1_ = new QListWidget(this);
    List1_->setObjectName("List1");
    QFont f(QStringLiteral("Lucida Console"));
    // If the named font is not installed, the hint asks for another fixed-pitch one, which the
    // listing's columns need to line up.
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(9.75);
    List1_->setFont(f);
    List1_->setMinimumSize(6255 / Twips, 6495 / Twips);

    auto* controle = new ui::Controle(this);

    // The labels the figures live in; the panel is never shown.
    auto* oculto = new QFrame(this);
    oculto->setObjectName("Frame1");
    oculto->hide();
    for (const QString& n : rotulosDeLegenda()) rotulo(qPrintable(n), legenda(n));
    for (const char* n : kFiguras) rotulo(n, QStringLiteral("0,00"));
    for (const char* n : {"codCaixa", "NomeCaixa", "dtinicial", "dtfinal", "oper"}) rotulo(n, QString());
    // The labels were created as children of the window and would show with it; moving them into
    // the hidden frame keeps them out of sight. A label made after this loop would stay outside
    // it.
    for (QLabel* l : std::as_const(rotulos_)) l->setParent(oculto);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(List1_, 1);
    raiz->addWidget(controle);

    connect(controle->imprimir(), &QPushButton::clicked, this, &FrmTotCaixa::Imprimir_Click);
    connect(controle->sair(), &QPushButton::clicked, this, &FrmTotCaixa::Sair_Click);
    shell::aplicaSkin(this);
}

FrmTotCaixa::~FrmTotCaixa()
{
    // However the window goes (Sair, the close box), the journal cursor gets its own query back.
    frmMovProd::dtaMovProd().libera();
}

// Names must be unique: a second label of the same name would replace the first in the map, and
// the first would then miss the move into the hidden frame.
QLabel* FrmTotCaixa::rotulo(const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, this);
    l->setObjectName(QString::fromLatin1(nome));
    rotulos_.insert(l->objectName(), l);
    return l;
}

// Looks up with value(), which adds nothing to the map, so an unknown name gives an empty string.
QString FrmTotCaixa::texto(const QString& rotulo) const
{
    const QLabel* l = rotulos_.value(rotulo);
    return l ? l->text() : QString();
}

void FrmTotCaixa::defineEntradas(const Cabecalho& c)
{
    rotulos_["codCaixa"]->setText(c.codCaixa);
    rotulos_["NomeCaixa"]->setText(c.nomeCaixa);
    rotulos_["dtinicial"]->setText(c.dtinicial);
    rotulos_["dtfinal"]->setText(c.dtfinal);
    rotulos_["oper"]->setText(c.oper);
}

Cabecalho FrmTotCaixa::cabecalho() const
{
    Cabecalho c;
    c.codCaixa = texto("codCaixa");
    c.nomeCaixa = texto("NomeCaixa");
    c.dtinicial = texto("dtinicial");
    c.dtfinal = texto("dtfinal");
    c.oper = texto("oper");
    return c;
}

void FrmTotCaixa::defineVendidos(const Vendidos& v)
{
    rotulos_["Custo"]->setText(figura(v.custo));
    rotulos_["Venda"]->setText(figura(v.venda));
    rotulos_["Lucro"]->setText(figura(v.lucro));
}

// Parses the label text back into amounts, so what figura writes must stay readable by
// br::moedaDe.
Vendidos FrmTotCaixa::vendidos() const
{
    Vendidos v;
    v.custo = br::moedaDe(texto("Custo"));
    v.venda = br::moedaDe(texto("Venda"));
    v.lucro = br::moedaDe(texto("Lucro"));
    return v;
}

void FrmTotCaixa::Calcular_Click()
{
    const int codigo = int(br::paraNumero(texto("codCaixa")));
    const QDate dtfinal = br::lerData(texto("dtfinal"));
    // The cursor's own selection read again: rows another workstation added meanwhile count.
    Cursor& c = frmMovCaixa::dtaMovCaixa().cursor();
    Erro erro;
    std::optional<Totais> t = totalizaSelecao(c.DatabaseName, {c.RecordSource, c.Parametros}, codigo, dtfinal, &erro);
    // After a failed read the work goes on with default totals, so the labels and the listing are
    // still filled once the message is closed.
    if (!t) {
        t = Totais();
        msg::MsgBox(QString::fromUtf8("Não foi possível ler o movimento do caixa, Verifique!!!\n") + erro.descricao,
                    msg::Critical);
    }
    totais_ = *t;
    // Only a warning: the figures are still written to the labels and listed.
    if (totais_.estouro)
        msg::MsgBox(QString::fromUtf8("Não foi possível totalizar o caixa: os valores passam do limite, Verifique!!!"),
                    msg::Critical);
    const struct { const char* nome; Currency v; } figuras[] = {
        {"VendaDin", totais_.vendaDin}, {"VendaCartao", totais_.vendaCartao}, {"VendaCheque", totais_.vendaCheque},
        {"VendaPrazo", totais_.vendaPrazo}, {"VendaTot", totais_.vendaTot}, {"RecebeOutro", totais_.recebeOutro},
        {"RecebePrazo", totais_.recebePrazo}, {"PagDiversos", totais_.pagDiversos},
        {"PagDuplicatas", totais_.pagDuplicatas}};
    for (const auto& x : figuras) rotulos_[x.nome]->setText(alinhada(x.v));
    rotulos_["Saldocaixa"]->setText(figura(totais_.saldo));
    MontaListagem();
}

void FrmTotCaixa::MontaListagem()
{
    // tela_ is kept without the shop heading, which goes only into the list; Imprimir_Click hands
    // tela_ over as it stands.
    tela_ = linhasNaTela(cabecalho(), totais_);
    List1_->clear();
    List1_->addItems(relatorios::CabecalhoLoja() + tela_);
}

void FrmTotCaixa::Imprimir_Click()
{
    // Two bodies go along: one built now from the labels, with the sold-item figures, and the
    // screen lines saved by MontaListagem.
    relatorios::Texto t;
    t.corpo = linhasNaPorta(cabecalho(), totais_, vendidos());
    t.caudaPorta = CaudaPorta;
    t.corpoImpressora = tela_;
    const relatorios::Impressao r = gDestino ? relatorios::ImprimirTexto(t, *gDestino) : relatorios::ImprimirTexto(t);
    // The listing is built: the journal cursor is not needed for another printout.
    frmMovProd::dtaMovProd().libera();
    // Reported after the release above, so a failed printout frees the cursor as well.
    if (r.falhou)
        msg::MsgBox(QString::fromUtf8("Não foi possível imprimir o relatório do caixa, Verifique!!!\n") + r.erro,
                    msg::Critical);
}

void FrmTotCaixa::Sair_Click()
{
    // The destructor releases again, so libera has to bear repeated calls.
    frmMovProd::dtaMovProd().libera();
    close();
}

} // namespace caixa
