/*
 * Asks for an operator and a period over the cash book's list, then opens the totals window for
 * them. Enter walks from the code through the two dates to OK, and OK checks everything again from
 * the boxes. It then points the shared product and cash journal cursors at the selection, so the
 * book's own list is left showing those rows. The operator is resolved before the period is read,
 * and both cursors must refresh before the totals window is built.
 */
#include "FrameTot.h"

#include "shop/CursorCaixa.h"
#include "FrmTotCaixa.h"
#include "shop/TotaisCaixa.h"
#include "shop/CursorMovProd.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "shell/FrmLogin.h"
#include "shell/FrmOpCaixa.h"
#include "shell/Module1.h"
#include "ui/TeclaEnter.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <memory>

namespace caixa {

namespace {

// Stands for all operators and goes with the code "00": both are the starting values, and a code
// that is not found falls back to them.
const QString kTodos = QStringLiteral("TODOS");

// The workstation's short date form (dd/mm/yyyy in the Brazilian locale).
QString dataCurta(const QDate& d) { return shell::FrmLogin::localeSonda().toString(d, QLocale::ShortFormat); }

// "1" becomes "01"; a text that is not a number stays as typed.
QString doisDigitos(const QString& t)
{
    if (!br::ehNumero(t)) return t;
    // The sign is set aside so the padding falls between it and the digit: -3 becomes "-03".
    // Numbers of two or more digits keep their length, and a fraction is rounded to the nearest
    // whole.
    const qint64 n = std::llround(br::paraNumero(t));
    const QString digitos = QString::number(std::llabs(n));
    return (n < 0 ? QStringLiteral("-") : QString()) + (digitos.size() < 2 ? QStringLiteral("0") + digitos : digitos);
}

} // namespace

FrameTot::FrameTot(QWidget* livroCaixa) : QFrame(livroCaixa)
{
    setObjectName("FrameTot");
    setFrameShape(QFrame::StyledPanel);
    // It lies over the list outside the window's layout: without a skin nothing else paints
    // its ground, and the rows would show through.
    setAutoFillBackground(true);

    auto* titulo = new QLabel(QString::fromUtf8("Relatório do caixa"), this);
    titulo->setObjectName("Label1");
    QFont negrito = font();
    negrito.setBold(true);

    codCaixa_ = new QLineEdit(QStringLiteral("00"), this);
    codCaixa_->setObjectName("codCaixa");
    codCaixa_->setAlignment(Qt::AlignCenter);
    codCaixa_->setFont(negrito);
    codCaixa_->setFrame(false);
    modulo1::selecionaAoEntrar(codCaixa_);

    NomeCaixa_ = new QLineEdit(kTodos, this);
    NomeCaixa_->setObjectName("NomeCaixa");
    NomeCaixa_->setReadOnly(true);
    NomeCaixa_->setFont(negrito);
    NomeCaixa_->setFrame(false);

    dtInicial_ = modulo1::caixaDeData(QStringLiteral("dtInicial"), this);
    dtFinal_ = modulo1::caixaDeData(QStringLiteral("dtFinal"), this);

    TotOk_ = new QPushButton(QStringLiteral("OK"), this);
    TotOk_->setObjectName("TotOk");
    TotOk_->setToolTip(QStringLiteral("confirmar"));
    totCancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    totCancel_->setObjectName("totCancel");
    totCancel_->setToolTip(QStringLiteral("cancelar"));
    for (QPushButton* b : {TotOk_, totCancel_}) ui::enterPressiona(b);

    auto* g = new QGridLayout(this);
    g->addWidget(titulo, 0, 0, 1, 4);
    g->addWidget(codCaixa_, 1, 0);
    g->addWidget(NomeCaixa_, 1, 1, 1, 3);
    g->addWidget(dtInicial_, 2, 0, 1, 2);
    g->addWidget(dtFinal_, 2, 2, 1, 2);
    g->addWidget(TotOk_, 3, 2);
    g->addWidget(totCancel_, 3, 3);

    // Only these three boxes have their Enter handled by eventFilter; the buttons got theirs from
    // enterPressiona.
    for (QLineEdit* e : {codCaixa_, dtInicial_, dtFinal_}) e->installEventFilter(this);
    connect(TotOk_, &QPushButton::clicked, this, &FrameTot::TotOk_Click);
    connect(totCancel_, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

// The frame is shown before the date test, so a short date that does not fit the mask leaves it
// open with the date boxes as they were.
void FrameTot::abre()
{
    show();
    raise();
    const QString hoje = dataCurta(relogio::hoje());
    if (!shell::FrmLogin::dataCabeNaMascara(hoje)) {
        msg::MsgBox(QString::fromUtf8("Mude o padrão de data para ano com 4 digitos Ex.: 01/01/2000"), msg::Information,
                    QString::fromUtf8("ERRO NA CONFIGURAÇÃO DA DATA DO COMPUTADOR"));
        return;
    }
    dtInicial_->setText(hoje);
    dtFinal_->setText(hoje);
    // When the book itself is not on screen yet, the focus is left to showEvent, which runs once
    // the frame really appears.
    if (window()->isVisible()) codCaixa_->setFocus();
}

void FrameTot::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    codCaixa_->setFocus();
}

bool FrameTot::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == codCaixa_) {
                buscaOperador();
                // Reporting the key as handled keeps this Enter from travelling on to the box or
                // the window.
                return true;
            }
            if (o == dtInicial_) {
                dtFinal_->setFocus();
                return true;
            }
            if (o == dtFinal_) {
                TotOk_->setFocus();
                return true;
            }
        }
    }
    return QFrame::eventFilter(o, e);
}

// Gives true with an empty code for "00", meaning all operators, and true with the stored code and
// name for a match. A failed read and an unknown code both give false, but only the unknown code
// resets the boxes.
bool FrameTot::resolveOperador(QString* codigo, QString* nome)
{
    codCaixa_->setText(doisDigitos(codCaixa_->text()));
    const QString cod = codCaixa_->text();
    if (cod == QLatin1String("00")) {
        codigo->clear();
        *nome = kTodos;
        NomeCaixa_->setText(kTodos);
        return true;
    }
    Cursor& c = frmOpCaixa::dtaOpCaixa().cursor();
    // Read again on each call, so an operator added or renamed since the last one is found.
    const bool leu = c.Refresh();
    const bool achou = leu && c.FindFirst(QStringLiteral("CD_OPER = ?"), {cod}) && !c.NoMatch();
    // A search that finds nothing and a search that breaks both leave achou false; the cursor's
    // error tells them apart.
    if (!leu || (!achou && c.erro())) {
        msg::MsgBox(QString::fromUtf8("Não foi possível ler os operadores de caixa, Verifique!!!\n") + c.erro().descricao,
                    msg::Critical);
        return false;
    }
    if (!achou) {
        msg::MsgBox(QString::fromUtf8("Operador Não Localizado!!!"));
        codCaixa_->setText(QStringLiteral("00"));
        NomeCaixa_->setText(kTodos);
        return false;
    }
    *codigo = c.campo(QStringLiteral("CD_OPER")).toString();
    *nome = c.campo(QStringLiteral("NOME")).toString();
    codCaixa_->setText(*codigo);
    NomeCaixa_->setText(*nome);
    return true;
}

void FrameTot::buscaOperador()
{
    QString codigo, nome;
    (void)resolveOperador(&codigo, &nome);   // a code that matched nothing is told and reset
    dtInicial_->setFocus();
}

// Gives the period with its operator still empty, for the caller to fill in. The first problem
// found is told, the focus goes to the box concerned and nothing is returned.
std::optional<Selecao> FrameTot::periodo()
{
    const auto le = [](QLineEdit* e) {
        // An incomplete mask is not parsed at all and counts as an invalid date. A valid one is
        // written back in the short form when that fits the mask.
        const QDate d = e->hasAcceptableInput() ? br::lerData(e->text()) : QDate();
        const QString curta = d.isValid() ? dataCurta(d) : QString();
        if (d.isValid() && shell::FrmLogin::dataCabeNaMascara(curta)) e->setText(curta);
        return d;
    };
    const QDate inicio = le(dtInicial_);
    const QDate fim = le(dtFinal_);
    const QString invalida = QString::fromUtf8("A data digitada é inválida, Verifique!!!");
    if (!inicio.isValid()) {
        msg::MsgBox(invalida, msg::Exclamation);
        dtInicial_->setFocus();
        return std::nullopt;
    }
    if (!fim.isValid()) {
        msg::MsgBox(invalida, msg::Exclamation);
        dtFinal_->setFocus();
        return std::nullopt;
    }
    // Equal dates pass, so a single day is a valid period.
    if (fim < inicio) {
        msg::MsgBox(QString::fromUtf8("A data inicial não pode ser maior que a data final, Verifique!!! "), msg::Exclamation);
        dtInicial_->setFocus();
        return std::nullopt;
    }
    Selecao s;
    s.inicio = inicio;
    s.fim = fim;
    return s;
}

void FrameTot::TotOk_Click()
{
    // The operator is the one of the code in the box now, whatever an earlier Enter found.
    QString codigo, nome;
    if (!resolveOperador(&codigo, &nome)) {
        codCaixa_->setFocus();
        return;
    }
    std::optional<Selecao> s = periodo();
    if (!s) return;
    s->operador = codigo;

    const Consulta produtos = consultaProdutos(*s);
    Cursor& mp = frmMovProd::dtaMovProd().cursor();
    mp.DatabaseName = g::CaminhoBanco;
    mp.RecordSource = produtos.sql;
    mp.Parametros = produtos.valores;
    const bool leuProdutos = mp.Refresh();
    const Consulta movimento = consultaCaixa(*s);
    Cursor& mc = frmMovCaixa::dtaMovCaixa().cursor();
    mc.DatabaseName = g::CaminhoBanco;
    mc.RecordSource = movimento.sql;
    mc.Parametros = movimento.valores;
    const bool leuCaixa = mc.Refresh();   // the book's list shows the period's rows
    if (!leuProdutos || !leuCaixa) {
        // If both reads failed, the cash journal's error is the one shown; the products' error
        // appears only when the journal was read.
        const Erro e = leuCaixa ? mp.erro() : mc.erro();
        msg::MsgBox(QString::fromUtf8("Não foi possível selecionar o movimento do caixa, Verifique!!!\n") + e.descricao,
                    msg::Critical);
        return;
    }

    hide();
    auto janela = std::make_unique<FrmTotCaixa>(window());
    Cabecalho c;
    c.codCaixa = s->todos() ? QStringLiteral("0") : codigo;
    c.nomeCaixa = s->todos() ? kTodos : nome;
    c.dtinicial = dtInicial_->text();
    c.dtfinal = dtFinal_->text();
    c.oper = NomeCaixa_->text();
    janela->defineEntradas(c);
    // Run before the window is shown, so it opens with its totals worked out; it needs the header
    // set just above.
    janela->Calcular_Click();

    Erro erro;
    // Given the same query the product cursor holds, so the sold items match the selection. If it
    // fails the user is told and the window still opens, with an empty list.
    std::optional<Vendidos> vendidos = vendidosSelecao(mp.DatabaseName, {mp.RecordSource, mp.Parametros}, &erro);
    if (!vendidos) {
        vendidos = Vendidos();
        msg::MsgBox(QString::fromUtf8("Não foi possível ler os produtos vendidos, Verifique!!!\n") + erro.descricao,
                    msg::Critical);
    }
    janela->defineVendidos(*vendidos);
    modal::mostra(janela.get());
}

} // namespace caixa
