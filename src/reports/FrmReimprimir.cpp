#include "FrmReimprimir.h"
#include "data/CursoresConfig.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "shell/Sessao.h"
#include "shop/Reimpressao.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"
#include "ui/TeclaEnter.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace relatorios {

FrmReimprimir::FrmReimprimir(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmReimprimir");
    setWindowTitle(QStringLiteral("=-=-=-= Reimprimir Cupom=-=-=-="));
    // No close box: Esc and a finished reprint are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    dados_ = new ui::Dados(Caixa_, this);
    auto* modelo = new ui::ModeloCursor(*dados_,
                                        {{"Data", "DT Venda", ui::Formato::Data},
                                         {"NumVenda", "Cupom", ui::Formato::Texto},
                                         {"Valor", "Valor", ui::Formato::Moeda, 1500}},
                                        this);
    GridImprimir_ = ui::gradeDeLeitura(this, "GridImprimir", modelo);
    GridImprimir_->setWordWrap(false);
    GridImprimir_->horizontalHeader()->setStretchLastSection(true);   // the grid fills the window
    GridImprimir_->setMinimumWidth(modelo->larguraGrade(GridImprimir_));
    // The window's light cyan, a rule of its own (never a skin's).
    setStyleSheet(QStringLiteral("QDialog#frmReimprimir, QTableView#GridImprimir { background-color: #C0FFFF; color: #000000; }"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(GridImprimir_);
    (new ui::TeclaEnter(this))->quando(GridImprimir_, [this] { reimprime(); });

    // The load: no skin; the whole journal, the most recent sale current.
    Caixa_.DatabaseName = g::CaminhoBanco;
    Caixa_.RecordSource = QStringLiteral("SELECT * FROM MovCaixa ORDER BY NumVenda");
    if (!dados_->refresh()) erro_ = Caixa_.erro();
    else (void)dados_->ultimo();

    setFixedSize(GridImprimir_->minimumWidth(), 400);
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    GridImprimir_->setFocus();
}

FrmReimprimir::~FrmReimprimir() = default;

bool FrmReimprimir::vazio() const { return erro_ || Caixa_.RecordCount() == 0; }

void FrmReimprimir::abre()
{
    FrmReimprimir w;   // parentless: no window's skin reaches it
    if (w.erroDaLeitura()) {
        msg::MsgBox(QStringLiteral("Não foi possível ler o movimento do caixa.\n") + w.erroDaLeitura().descricao, msg::Critical);
        return;
    }
    if (w.vazio()) {
        msg::MsgBox(QStringLiteral("Não há vendas registrada"), msg::Information, QStringLiteral("Não há dados para impressão!!!"));
        return;
    }
    modal::mostra(&w);
}

void FrmReimprimir::reimprime()
{
    if (Caixa_.posicao() < 0) return;
    const QString tipo = Caixa_.campo("tipo").toString();
    if (!reimpressao::reimprimivel(tipo)) {
        msg::MsgBox(reimpressao::recusa(tipo), msg::Information);
        return;
    }
    ReimprimirCupom();
    accept();
}

void FrmReimprimir::ReimprimirCupom()
{
    reimpressao::Recibo r;
    reimpressao::Venda& v = r.venda;
    v.numero = Caixa_.campo("NumVenda").toString();
    v.data = Caixa_.campo("Data").toDate();
    v.hora = Caixa_.campo("hora").toString();
    v.tipo = Caixa_.campo("tipo").toString();
    v.codCli = Caixa_.campo("CodCli").toString();
    if (!Caixa_.campo("Valor").isNull()) v.valor = Caixa_.moeda("Valor");
    Erro erro;
    // A receipt missing its items or its client would print a wrong total: say so instead.
    if (!reimpressao::le(g::CaminhoBanco, &r, &erro)) {
        msg::MsgBox(QStringLiteral("Não foi possível ler a venda %1.\n").arg(v.numero) + erro.descricao, msg::Critical);
        return;
    }
    Cursor& loja = frmUsuario::DtaUsuario().cursor();
    r.mens1 = loja.campo("mens1").toString();
    r.mens2 = loja.campo("mens2").toString();
    r.mens3 = loja.campo("mens3").toString();
    r.operador = shell::operadorDoPainel();

    Texto t;
    t.corpo = reimpressao::corpo(r);
    t.corpoImpressora = t.corpo;
    // The port's tail: eight empty lines and one holding a backspace.
    for (int i = 0; i < 8; ++i) t.corpo << QString();
    t.corpo << QString(QChar(8));
    const Impressao res = ImprimirTexto(t, fabrica_);
    // The store row is read afresh at the next printout.
    frmUsuario::DtaUsuario().libera();
    if (res.falhou)
        msg::MsgBox(QStringLiteral("Não foi possível imprimir o cupom da venda %1, Verifique!!!\n").arg(v.numero) + res.erro,
                    msg::Critical);
}

} // namespace relatorios
