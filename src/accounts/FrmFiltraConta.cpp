/*
 * Runs the settlement window for a client's credit sales. Loading points the journal cursor at the
 * client's rows and works out the totals from a separate read; F3 toggles a mark stored in the row
 * itself. The receive step counts the marked rows and leaves the count and the confirmed amount in
 * contagem_ and recebido_, which the discount and total boxes then use. Enter in the total runs
 * the closing, which compares that count with the rows once more, records, and prints afterwards.
 * An empty contagem_ means there is nothing to close, so the receive step has to come first.
 */
#include "FrmFiltraConta.h"
#include "shop/CursorClientes.h"
#include "data/CursoresConfig.h"
#include "data/Globais.h"
#include "platform/Destino.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "shell/Acesso.h"
#include "shell/Janelas.h"
#include "shell/Module1.h"
#include "shell/Sessao.h"
#include "ui/ModeloCursor.h"
#include "ui/Sobreposto.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace contas {

namespace {

// One sink factory shared by the whole program, built on first use and empty until something is
// assigned. It is returned by reference because defineFabricaSaida assigns through it and imprime
// calls it.
relatorios::FabricaSaida& fabrica()
{
    static relatorios::FabricaSaida f;
    return f;
}

// The operator code in front of status panel 7 ("07 OPERADOR.: ..." is 7; an empty panel 0).
int numeroDoOperador(const QString& painel)
{
    // The limit is tested before each digit is taken, so n cannot pass 1000009 and a long run of
    // digits does not overflow the int.
    int n = 0;
    for (QChar c : painel) {
        if (!c.isDigit() || n > 100000) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

// A total reads "0" until a row adds to it.
QString textoTotal(Currency soma, int linhas) { return linhas ? br::formata00(soma) : QStringLiteral("0"); }

QLabel* rotulo(const QString& texto, QWidget* pai, const char* nome = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (nome) l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

void FrmFiltraConta::defineFabricaSaida(relatorios::FabricaSaida f) { fabrica() = std::move(f); }

FrmFiltraConta::FrmFiltraConta(QWidget* pai) : ui::JanelaCadastro(pai)
{
    setObjectName(QStringLiteral("frmFiltraConta"));
    setWindowTitle(QStringLiteral("Movimento Financeiro..."));
    // A tool window with no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    defineEsc(Esc::Sai);
    setAutoFillBackground(true);
    QPalette branca = palette();
    branca.setColor(QPalette::Window, Qt::white);
    setPalette(branca);

    auto* menu = new QMenuBar(this);
    QMenu* funcao = menu->addMenu(QString::fromUtf8("Função"));
    mnuMarcar_ = funcao->addAction(QStringLiteral("Marcar"));
    mnuMarcar_->setObjectName(QStringLiteral("mnuMarcar"));
    mnuMarcar_->setShortcut(Qt::Key_F3);
    mnuMarcar_->setShortcutContext(Qt::WindowShortcut);
    // The window owns the action as well as the menu, so F3 works whichever child has the focus;
    // marca() decides whether there is a row to mark.
    addAction(mnuMarcar_);
    connect(mnuMarcar_, &QAction::triggered, this, &FrmFiltraConta::marca);

    auto* cliente = new QGroupBox(QStringLiteral("Dados do Cliente"), this);
    auto* lc = new QHBoxLayout(cliente);
    Codigo_ = rotulo(QStringLiteral("000000"), cliente, "Codigo");
    nome_ = rotulo(QString(), cliente, "nome");
    Tel_ = rotulo(QStringLiteral("0"), cliente, "Tel");
    lc->addWidget(Codigo_);
    lc->addWidget(nome_, 1);
    lc->addWidget(rotulo(QStringLiteral("Tel.:"), cliente));
    lc->addWidget(Tel_);

    auto* titulo = rotulo(QStringLiteral("Precione a tecla F3 para marcar as contas a receber"), this, "DataGrid1Titulo");
    titulo->setAlignment(Qt::AlignCenter);
    auto* modelo = new ui::ModeloCursor(dados(),
                                        {{QStringLiteral("Verifica"), QStringLiteral("F3"), ui::Formato::Texto, 270},
                                         {QStringLiteral("Data"), QStringLiteral("Data"), ui::Formato::Data, 1005},
                                         {QStringLiteral("tipo"), QString::fromUtf8("Tipo de Operação"), ui::Formato::Texto, 2900, true},
                                         {QStringLiteral("TipPagam"), QStringLiteral("Pagamento"), ui::Formato::Texto, 1300},
                                         {QStringLiteral("Valor"), QStringLiteral("Valor"), ui::Formato::Moeda, 870},
                                         {QStringLiteral("Situacao"), QStringLiteral("Situacao"), ui::Formato::Texto, 1400}},
                                        this);
    DataGrid1_ = ui::gradeDeLeitura(this, "DataGrid1", modelo);
    // A list read with no current record shows no row current: the grid, focused, would make
    // its first row current unselected, and F3 would mark a row nobody picked.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
        if (!registroAtual()) DataGrid1_->setCurrentIndex(QModelIndex());
    });

    auto* financeiro = new QGroupBox(QStringLiteral("Financeiro"), this);
    auto* lf = new QGridLayout(financeiro);
    TotCompras_ = rotulo(QStringLiteral("0"), financeiro, "TotCompras");
    Pago_ = rotulo(QStringLiteral("0"), financeiro, "Pago");
    APAGAR_ = rotulo(QStringLiteral("0"), financeiro, "APAGAR");
    lf->addWidget(rotulo(QString::fromUtf8("Total em compras até o momento.: R$"), financeiro), 0, 0);
    lf->addWidget(TotCompras_, 0, 1);
    lf->addWidget(rotulo(QStringLiteral("Total Pago..: R$"), financeiro), 1, 0);
    lf->addWidget(Pago_, 1, 1);
    lf->addWidget(rotulo(QString::fromUtf8("Total À Pagar..: R$"), financeiro), 2, 0);
    lf->addWidget(APAGAR_, 2, 1);
    lf->setColumnStretch(1, 1);

    auto* controle = new QGroupBox(QStringLiteral("Controle"), this);
    controle->setObjectName(QStringLiteral("Controle"));
    auto* lk = new QHBoxLayout(controle);
    auto* recebe = botao(QStringLiteral("Recebe"), QStringLiteral("&Receber"), controle);
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("&Sair"), controle);
    lk->addWidget(recebe);
    lk->addWidget(sair);

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(financeiro, 1);
    baixo->addWidget(controle);

    auto* raiz = new QVBoxLayout(this);
    raiz->setMenuBar(menu);
    raiz->addWidget(cliente);
    raiz->addWidget(titulo);
    raiz->addWidget(DataGrid1_, 1);
    raiz->addLayout(baixo);

    // The receive panel lies over the list, outside the layout: nothing moves when it shows.
    painel_ = new QFrame(this);
    // The style sheet below selects on this name: "#FrameRecebe" keeps the border on the panel
    // alone, so a rename here has to be made there too.
    painel_->setObjectName(QStringLiteral("FrameRecebe"));
    painel_->setFrameShape(QFrame::Box);
    painel_->setAutoFillBackground(true);
    auto* lp = new QGridLayout(painel_);
    auto* barra = rotulo(QStringLiteral("  Recebimento de Venda a Prazo "), painel_, "lblTituloRecebe");
    // Its own blue bar and border under every skin: the panel lies over the list and must not
    // read as a part of it.
    barra->setStyleSheet(QStringLiteral("background-color: #000080; color: white; padding: 2px;"));
    painel_->setStyleSheet(QStringLiteral("#FrameRecebe { border: 2px solid #000080; }"));
    lblPagando_ = rotulo(QStringLiteral("0,00"), painel_, "lblPagando");
    txtDesconto_ = caixa(QStringLiteral("txtDesconto"), painel_);
    txtDesconto_->setText(QStringLiteral("0,00"));
    txtTotal_ = caixa(QStringLiteral("txtTotal"), painel_);
    txtTotal_->setText(QStringLiteral("0,00"));
    // Read-only but still able to take the focus: the total is worked out, not typed, and Enter in
    // it is what starts the closing.
    txtTotal_->setReadOnly(true);
    lp->addWidget(barra, 0, 0, 1, 2);
    lp->addWidget(rotulo(QStringLiteral("Pagando...:"), painel_), 1, 0);
    lp->addWidget(lblPagando_, 1, 1);
    lp->addWidget(rotulo(QStringLiteral("Desconto...:"), painel_), 2, 0);
    lp->addWidget(txtDesconto_, 2, 1);
    lp->addWidget(rotulo(QStringLiteral("Total.........:"), painel_), 3, 0);
    lp->addWidget(txtTotal_, 3, 1);
    painel_->hide();

    const int colunas = modelo->larguraGrade(DataGrid1_);
    DataGrid1_->setMinimumWidth(colunas);
    const QMargins m = raiz->contentsMargins();
    // The wider of two needs: the grid's columns plus the layout's side margins, or what the
    // caption takes.
    resize(qMax(colunas + m.left() + m.right(), modal::larguraParaTitulo(this)), 460);

    modulo1::selecionaAoEntrar(txtDesconto_);
    // Two Enters settle a bill: the first, in the discount, works out the total and moves the
    // focus there; the second, in the total, closes.
    enter()->quando(txtDesconto_, [this] { desconto(); });
    enter()->quando(txtTotal_, [this] { fechamento(); });
    modulo1::instalaArrasto(this);
    connect(recebe, &QPushButton::clicked, this, &FrmFiltraConta::Recebe_Click);
    connect(sair, &QPushButton::clicked, this, &FrmFiltraConta::sai);

    skin::aplica(this);
    // Last, because the load writes into the labels built above. It runs before the opener calls
    // defineCliente, so it takes the client code from the register's cursor itself.
    carrega();
}

// Writes the labels only and reloads nothing: the rows listed are those the constructor loaded.
void FrmFiltraConta::defineCliente(const QString& codigo, const QString& nome, const QString& telefone)
{
    Codigo_->setText(codigo);
    nome_->setText(nome);
    Tel_->setText(telefone);
}

// Can be called at any time to start the list afresh: it drops a pending edit, sets the query,
// refreshes and leaves no row current. With no current client in the register, the code already in
// the label is used.
void FrmFiltraConta::carrega()
{
    // The client register's current client; none (an empty register) lists nothing.
    Cursor& cli = frmCadClientes::dtaCadCli().cursor();
    if (!cli.EOF_() && !cli.BOF() && cli.posicao() >= 0) Codigo_->setText(cli.campo(QStringLiteral("codigo")).toString());

    Cursor& c = cursor();
    if (c.editando()) (void)c.CancelUpdate();
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = acerto::consultaContas();
    c.Parametros = acerto::valoresContas(Codigo_->text());
    {
        const Cursor::AvisoAdiado depois(c);
        // An unreadable journal leaves the list and the totals as they were.
        if (!c.Refresh()) return;
        // No row is current until the user picks one.
        if (c.MoveLast()) (void)c.MoveNext();
    }
    dados().mudouRegistro();
    QVector<acerto::Conta> contas;
    // The totals come from their own read, not from the grid's cursor, so adding them up does not
    // move the current row. If that read fails the old totals stay.
    if (!acerto::leContas(Codigo_->text(), &contas)) return;
    const acerto::Totais t = acerto::totaisDe(contas);
    Pago_->setText(textoTotal(t.pago, t.linhasPagas));
    APAGAR_->setText(textoTotal(t.aPagar, t.linhasAPagar));
    TotCompras_->setText(textoTotal(t.compras, t.linhasPagas + t.linhasAPagar));
}

// All three tests are needed: the cursor may stand past either end or have no position at all. The
// load parks it past the end on purpose.
bool FrmFiltraConta::registroAtual()
{
    Cursor& c = cursor();
    return !c.EOF_() && !c.BOF() && c.posicao() >= 0;
}

// Toggles the mark on the picked row and stores it at once, "x" for marked and empty for not. The
// receive step reads the marks back from the stored rows, so a mark that was not saved would not
// be counted.
void FrmFiltraConta::marca()
{
    Cursor& c = cursor();
    if (c.editando() || !registroAtual()) return;
    const int linha = c.posicao();
    // Only the row the user picked, shown selected.
    if (DataGrid1_->currentIndex().row() != linha || !DataGrid1_->selectionModel()->isRowSelected(linha, QModelIndex()))
        return;
    if (c.campo(QStringLiteral("Situacao")).toString() == QLatin1String("PAGO")) {
        msg::MsgBox(QStringLiteral("Esta conta ja foi paga"), msg::Information);
        return;
    }
    const bool marcada = c.campo(QStringLiteral("Verifica")).toString() == QLatin1String("x");
    if (!c.Edit() || !c.define(QStringLiteral("Verifica"), marcada ? QString() : QStringLiteral("x")) || !c.Update()) {
        // Any of the three steps may have failed, so the edit may still be open. The reason is
        // copied before CancelUpdate, which could replace the cursor's error.
        const QString motivo = c.erro().descricao;
        if (c.editando()) (void)c.CancelUpdate();
        msg::MsgBox(QString::fromUtf8("Não foi possível marcar a conta, Verifique!!!\n") + motivo, msg::Exclamation);
        return;
    }
    dados().mudouConjunto();
    // The row number was taken before the update, so the cursor can be put back on the same row
    // once the set has been announced as changed.
    if (dados().irPara(linha)) dados().mudouRegistro();
}

// Counts the marked rows, shows the panel and asks for the amount. The count and the amount are
// cleared first, so a return before the new count is stored leaves the closing nothing to settle.
// Without an operator it opens the operator window and stops; the user has to press the button
// again.
void FrmFiltraConta::Recebe_Click()
{
    lblPagando_->setText(QStringLiteral("0"));
    txtTotal_->setText(QStringLiteral("0"));
    contagem_ = {};
    recebido_ = {};
    if (shell::operadorDoPainel().isEmpty()) {
        msg::MsgBox(QStringLiteral("Um caixa deve ser aberto antes de iniciar as vendas!!!"));
        shell::abreOpCaixa();
        return;
    }
    // The rows as they are now, shown as counted: the closing settles exactly these.
    carrega();
    QVector<acerto::Conta> contas;
    Erro e;
    if (!acerto::leContas(Codigo_->text(), &contas, &e)) {
        msg::MsgBox(QString::fromUtf8("Não foi possível ler as contas do cliente, Verifique!!!\n") + e.descricao, msg::Critical);
        return;
    }
    const acerto::Contagem k = acerto::conta(contas);
    if (k.vazia()) {
        msg::MsgBox(QString::fromUtf8("Antes de clicar em comprar você deve marcar com F3 a conta desejada"), msg::Exclamation,
                    QStringLiteral("Recebimento de contas"));
        return;
    }
    // Stored before the question is asked, with the full sum as the amount: the boxes in the panel
    // already work on these two values while the user decides.
    contagem_ = k;
    recebido_ = k.soma;
    lblPagando_->setText(br::numeroSimples(k.soma));
    txtTotal_->setText(br::numeroSimples(k.soma));
    posicionaPainel();
    painel_->show();
    bool ok = false;
    const QString resposta = msg::InputBox(QStringLiteral("CONFIRME O VALOR OU DIGITE UM NOVO."),
                                           QStringLiteral("CONFIRME O VALOR OU DIGITE UM NOVO"), br::formata00(k.soma), &ok);
    bool numero = false;
    // Rounded to cents before it is compared with the debt, so the value checked is the value
    // kept.
    const Currency valor = Currency::fromText(resposta, &numero).arredondado(2);
    // Cancelling, or typing something that is not a number, leaves the panel open with the full
    // sum as the amount; Enter in the total then settles that sum.
    if (!ok || !numero) return;
    const acerto::Recusa r = acerto::verificaRecebido(valor, k.soma);
    if (r != acerto::Recusa::Nenhuma) {
        msg::MsgBox(acerto::mensagem(r), r == acerto::Recusa::RecebidoAcimaDaDivida ? msg::OKOnly : msg::Exclamation);
        lblPagando_->setText(QStringLiteral("0"));
        painel_->hide();
        // With the count emptied a refused amount cannot be closed; the receive step has to be run
        // again.
        contagem_ = {};
        return;
    }
    recebido_ = valor;
    lblPagando_->setText(br::moeda(valor));
    // The total follows the amount at once: Enter in it records the amount less the discount.
    Currency d;
    // A discount already in the box counts from the start: 120 received with 20 in the box shows
    // 100. One that is refused is not reported yet and leaves the total alone; Enter in either box
    // reports it.
    if (acerto::verificaDesconto(txtDesconto_->text(), valor, &d) == acerto::Recusa::Nenhuma)
        txtTotal_->setText(br::formata00(valor - d));
    txtDesconto_->setFocus();
    txtDesconto_->selectAll();
}

// The discount is measured against the amount received, not against the sum of the marked rows. On
// a refusal the box gets the focus with its text selected, ready to be typed over.
bool FrmFiltraConta::descontoValido(Currency* d)
{
    const acerto::Recusa r = acerto::verificaDesconto(txtDesconto_->text(), recebido_, d);
    if (r == acerto::Recusa::Nenhuma) return true;
    msg::MsgBox(acerto::mensagem(r), msg::Exclamation);
    txtDesconto_->setFocus();
    txtDesconto_->selectAll();
    return false;
}

void FrmFiltraConta::desconto()
{
    Currency d;
    if (!descontoValido(&d)) return;
    txtDesconto_->setText(br::formata00(d));
    txtTotal_->setText(br::formata00(recebido_ - d));
    txtTotal_->setFocus();
}

void FrmFiltraConta::fechamento()
{
    if (contagem_.vazia()) return;   // no amount worked out since the last closing
    Currency d;
    if (!descontoValido(&d)) return;
    // Worked out again because the discount may have been edited without an Enter in its own box,
    // which would leave an older total on show.
    txtTotal_->setText(br::formata00(recebido_ - d));
    // A discount needs the supervisor's password when the operator's code is above 1: "07 ..."
    // gives 7 and asks, "01 ..." gives 1 and does not. A refused password returns with the panel
    // still open, so the discount can be changed.
    if (numeroDoOperador(shell::operadorDoPainel()) > 1 && d != Currency()) {
        if (!shell::senhaSupervisor()) return;
    }
    painel_->hide();
    // Cleared here and set only by marcasAlteradas(), so after the closing it tells whether this
    // attempt found the marks changed.
    recontar_ = false;
    concluiRec();
    carrega();
    // The marks changed since the amount was confirmed: it is confirmed again over them.
    if (recontar_) Recebe_Click();
}

// Drops the outdated count and raises the flag; it does not restart anything itself, fechamento()
// does.
void FrmFiltraConta::marcasAlteradas()
{
    msg::MsgBox(QString::fromUtf8("As contas marcadas foram alteradas depois da confirmação do valor, nada foi gravado, "
                                  "Verifique!!!"),
                msg::Exclamation);
    contagem_ = {};
    recontar_ = true;
}

// Checks first, asks second, records third and prints last. Each return before acerto::fecha
// leaves nothing recorded, and the printing comes after the record, so a printer failure does not
// undo a payment.
void FrmFiltraConta::concluiRec()
{
    Currency desconto;
    // Silent here: on the way through fechamento() the same discount has just been checked and any
    // refusal told.
    if (acerto::verificaDesconto(txtDesconto_->text(), recebido_, &desconto) != acerto::Recusa::Nenhuma) return;
    acerto::Recebimento r;
    r.codigo = Codigo_->text();
    r.nome = nome_->text();
    r.contagem = contagem_;
    r.recebido = recebido_;
    r.desconto = desconto;
    const Currency total = r.total();

    // The first two characters of the panel are the operator's code. If it is blank the operator
    // window opens once and the panel is read again; still blank, the closing ends.
    if (br::esquerda(shell::operadorDoPainel(), 2).trimmed().isEmpty()) {
        msg::MsgBox(QStringLiteral("Selecione O Operador de Caixa Atuante"));
        shell::abreOpCaixa();
        if (br::esquerda(shell::operadorDoPainel(), 2).trimmed().isEmpty()) return;
    }
    // Only when both are zero is there nothing to record. A zero total with a discount goes on,
    // since the discount itself settles the amount.
    if (total == Currency() && desconto == Currency()) return;
    // The rows marked now must be the rows the amount was confirmed for.
    QVector<acerto::Conta> agora;
    // A failed read does not stop the closing at this point; acerto::fecha reports changed marks
    // as well, and that answer is handled below.
    if (acerto::leContas(r.codigo, &agora) && acerto::compara(r.contagem, agora) == acerto::Mudanca::MarcasAlteradas) {
        marcasAlteradas();
        return;
    }
    if (msg::MsgBox(QStringLiteral("Confirma Recebimento.: R$ ") + br::formata00(total),
                    msg::YesNo | msg::Question | msg::DefaultButton2, QStringLiteral("Recebimento de Contas "))
        != msg::Yes)
        return;

    // Everything asked before the record: the copies too, so nothing waits inside it.
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    const QString destino = p ? p->localCupom : QString();
    const saida::Destino onde = saida::destinoDe(destino);
    int vias = 0;
    if (p && onde != saida::Destino::Nenhum) {
        bool ok = false;
        const QString resposta = msg::InputBox(QStringLiteral("Quantidade de vias para ser impressa"),
                                               QStringLiteral("Comprovante de Pagamento"), QStringLiteral("1"), &ok);
        // A cancelled question is passed on as an empty text, and viasDe is also told whether the
        // output is a port. The payment is recorded whatever the answer.
        vias = acerto::viasDe(ok ? resposta : QString(), onde == saida::Destino::Porta);
    }

    r.cdOper = br::esquerda(shell::operadorDoPainel(), 2);
    // Taken once, so the record and the voucher carry the same date even if midnight passes
    // between them.
    r.quando = relogio::agora();
    const acerto::Fechamento f = acerto::fecha(r);
    // Three outcomes are told apart: changed marks lead to a new confirmation, a bill changed at
    // another station is only told, and the rest shows the error's own text.
    if (!f) {
        if (f.marcasMudaram)
            marcasAlteradas();
        else if (f.mudou)
            msg::MsgBox(QString::fromUtf8("Uma das contas marcadas já foi paga ou alterada em outra estação, nada foi "
                                          "gravado, Verifique!!!"),
                        msg::Exclamation);
        else
            msg::MsgBox(QString::fromUtf8("Não foi possível registrar o recebimento, Verifique!!!\n") + f.erro.descricao,
                        msg::Critical);
        return;
    }
    // Emptied as soon as the record is made, so another Enter in the total cannot settle the same
    // rows twice.
    contagem_ = {};
    // The other windows that need an operator ask again; this one goes on with panel 7.
    g::OperadorCaixa.clear();

    if (!p || onde == saida::Destino::Nenhum) return;
    acerto::Comprovante c;
    c.loja = relatorios::lojaAtual();
    c.codigo = r.codigo;
    c.nome = r.nome;
    c.data = r.quando.date();
    c.valor = total;
    imprime(c, destino, vias);
}

void FrmFiltraConta::imprime(const acerto::Comprovante& c, const QString& destino, int vias)
{
    const std::optional<configura::ParamLocal> p = configura::leParamLocal();
    const bool porta = saida::destinoDe(destino) == saida::Destino::Porta;
    // No copies means no output on a printer, where each copy is its own document. A port is still
    // written to, with the count handed to comprovantePorta.
    if (!porta && vias == 0) return;
    saida::ParametrosSaida ps;
    ps.localCupom = destino;
    // The printer keeps its own size: the voucher sets none.
    std::unique_ptr<saida::Saida> s = fabrica() ? fabrica()(ps) : saida::criaSaida(ps);
    relatorios::Impressao r;
    if (!s) {
        // A missing sink is turned into a failed print, so it reaches the same message at the end
        // as a write that failed.
        r = {true, QStringLiteral("não foi possível preparar a impressão em ") + destino};
    } else if (porta) {
        r = relatorios::escreve(*s, relatorios::linhasNaPorta(relatorios::cabecalhoDe(c.loja), acerto::comprovantePorta(c, vias)));
    } else {
        const int espacos = relatorios::pontosDe(p ? p->totEspacoCupom : QString());
        // One document per copy.
        for (int via = 1; via <= vias && !r.falhou; ++via) r = relatorios::escreve(*s, acerto::comprovanteImpressora(c, via, espacos));
    }
    if (r.falhou)
        msg::MsgBox(QString::fromUtf8("Não foi possível imprimir o comprovante de pagamento, Verifique!!!\n") + r.erro,
                    msg::Exclamation);
}

// The panel is in no layout, so nothing else keeps it over the grid; each resize, each show and
// the receive step call this.
void FrmFiltraConta::posicionaPainel() { ui::centraSobre(painel_, DataGrid1_); }

void FrmFiltraConta::resizeEvent(QResizeEvent* e)
{
    ui::JanelaCadastro::resizeEvent(e);
    posicionaPainel();
}

void FrmFiltraConta::showEvent(QShowEvent* e)
{
    ui::JanelaCadastro::showEvent(e);
    // The grid may get its final place only when the window is shown, so a position worked out
    // earlier could be off.
    posicionaPainel();
}

// The window lives on the stack and is gone when the modal call returns. Its constructor has
// already listed the rows from the same cursor row; this adds the name and telephone.
void abreFiltraConta()
{
    Cursor& cli = frmCadClientes::dtaCadCli().cursor();
    FrmFiltraConta w;
    if (!cli.EOF_() && !cli.BOF() && cli.posicao() >= 0)
        w.defineCliente(cli.campo(QStringLiteral("codigo")).toString(), cli.campo(QStringLiteral("Nome")).toString(),
                        cli.campo(QStringLiteral("Telefone")).toString());
    modal::mostra(&w);
}

} // namespace contas
