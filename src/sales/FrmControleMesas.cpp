/*
 * Shows the tables as a grid of coloured buttons and runs what can be done with them: open,
 * reserve, deactivate, transfer, consult, or start a walk-in sale. The actions begin by rereading
 * the tables through MesaEmUso, which refreshes mesas_ and the buttons through pinta. The number
 * typed or clicked is then checked against mesas_, and the change itself is left to the mesas
 * functions, whose answer counts because another workstation may have been quicker. mesas_ and
 * botoes_ share one indexing, table n at n - 1.
 */
#include "FrmControleMesas.h"
#include "FrmConsultaMesas.h"
#include "Vendas.h"
#include "pickers/Pesquisa.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/Skin.h"
#include "platform/TextoBR.h"
#include "ui/TeclaEnter.h"
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace vendas {

using mesas::Estado;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const char* const Cr = "\r";

// The colour names the style rule knows.
const char* corDe(Estado e)
{
    // Each name returned here needs its entry in the colour list of folhaDeCores; a name absent
    // there would get no background rule. The return after the switch serves a value outside the
    // enum.
    switch (e) {
    case Estado::Livre: return "azul";
    case Estado::EmUso: return "amarelo";
    case Estado::Reservada: return "laranja";
    case Estado::Desativada: return "verde";
    }
    return "azul";
}

QString dicaDe(const mesas::Mesa& m)
{
    // The produto field of a marked table holds the marker's text: the customer for a reservation,
    // the reason for a deactivation.
    switch (m.estado) {
    case Estado::Livre: return QString();
    case Estado::EmUso: return QStringLiteral("Mesa em uso");
    case Estado::Reservada: return QStringLiteral("Cliente.: ") + m.produto;
    case Estado::Desativada: return QStringLiteral("Motivo.: ") + m.produto;
    }
    return QString();
}

void defineCor(QWidget* w, const char* cor)
{
    // Polishing is costly and a refresh passes over the whole grid, so a widget whose colour has
    // not changed stops here.
    if (w->property("cor").toString() == QLatin1String(cor)) return;
    w->setProperty("cor", QString::fromLatin1(cor));
    // The rule follows the property only when the widget is polished again.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

// A table number as typed: read by the Brazilian rules, a fraction to the nearest whole number
// (a half to the even one). None for an empty or cancelled answer or a text that is no number.
std::optional<double> numeroDigitado(const QString& texto)
{
    bool ok = false;
    const double v = br::paraNumero(texto, &ok);
    // A text such as "abc" fails the first test; the second keeps infinities and NaN away from the
    // later conversion to int.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // With the default rounding mode 12.6 gives 13, 2.5 gives 2 and 3.5 gives 4. The result stays
    // a double so that noMapa can judge it before it becomes an int.
    return std::nearbyint(v);
}

// Takes the double on purpose: converting a huge typed number to int first would be undefined. A
// typed 0.4 has already become 0 and is refused here.
bool noMapa(double n) { return n >= 1 && n <= mesas::Quantidade; }

// An error without a description is shown by its number, so the message does not end in nothing.
QString erroTexto(const Erro& e) { return e.descricao.isEmpty() ? QString::number(e.numero) : e.descricao; }

void naoLida(const mesas::Mesa& m)
{
    msg::MsgBox(QStringLiteral("Não foi possível ler a mesa, Verifique!!!\n") + erroTexto(m.erro), msg::Critical);
}

} // namespace

// Builds the sheet in two parts: the shared frame rules, then a background for each colour name.
// The focus rule trades padding for border, 1 + 3 pixels at each side becoming 3 + 1, so a
// button's text does not move sideways. The :disabled rule is more specific than the plain colour
// rule, so a table that could not be read shows grey whatever its state.
QString FrmControleMesas::folhaDeCores()
{
    // Set on the map's own frame, nearer the buttons than the window's skin: Qt prefers the
    // nearer style sheet whatever the rules' weight, so the states read alike under every skin.
    QString f = QStringLiteral(
        "QPushButton[cor], QLabel[cor] { color: black; border: 1px solid #404040; border-radius: 0px; font-weight: bold; }"
        "QPushButton[cor] { padding: 1px 3px; }"
        "QPushButton[cor]:focus { border: 3px solid #000080; padding: 0px 1px; }"
        "QPushButton[cor]:pressed { border-style: inset; }"
        "QPushButton[cor]:disabled { background-color: #d4d0c8; color: #808080; border: 1px dashed #808080; }");
    const struct { const char* nome; const char* rgb; } cores[] = {
        {"azul", "rgb(192, 192, 255)"},    {"amarelo", "rgb(255, 255, 0)"}, {"laranja", "rgb(255, 128, 0)"},
        {"verde", "rgb(192, 255, 192)"},   {"cinza", "rgb(224, 224, 224)"}, {"sair", "rgb(128, 255, 128)"},
    };
    // Hover and pressed are named along with the plain state so that the colour, which carries the
    // table's state, holds under the mouse.
    for (const auto& c : cores)
        f += QStringLiteral("*[cor=\"%1\"], QPushButton[cor=\"%1\"]:hover, QPushButton[cor=\"%1\"]:pressed "
                            "{ background-color: %2; }")
                 .arg(QLatin1String(c.nome), QLatin1String(c.rgb));
    return f;
}

FrmControleMesas::FrmControleMesas(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmControleMesas"));
    setWindowTitle(u8("Controle de Mesas  - Clique com o mouse no número correspondente a mesa a ser controlada"));
    // No close box: Sair (or Esc) is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Full size from the start, since pinta assigns by index and does not grow the vector.
    mesas_.fill(mesas::Mesa{}, mesas::Quantidade);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("Cores"));
    corpo->setStyleSheet(folhaDeCores());
    raiz->addWidget(corpo);
    auto* l = new QVBoxLayout(corpo);

    QFont fonteMesas = font();
    fonteMesas.setBold(true);
    auto* frame1 = new QGroupBox(corpo);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grade = new QGridLayout(frame1);
    grade->setSpacing(3);
    botoes_.reserve(mesas::Quantidade);
    for (int n = 1; n <= mesas::Quantidade; ++n) {
        auto* b = new QPushButton(mesas::tabela(n), frame1);
        b->setObjectName(QStringLiteral("M(%1)").arg(n));
        b->setFont(fonteMesas);
        b->setFixedSize(46, 33);
        b->setProperty("cor", QString::fromLatin1(corDe(Estado::Livre)));
        ui::enterPressiona(b);
        b->installEventFilter(this);
        // n is captured by value, so each button keeps its own table number after the loop has
        // moved on.
        connect(b, &QPushButton::clicked, this, [this, n] { LigaTab(n); });
        // Fifteen tables to a row: table 17 goes to row 16 / 15 = 1, column 16 % 15 = 1.
        // eventFilter walks the grid with the same 15, so the two must change together.
        grade->addWidget(b, (n - 1) / 15, (n - 1) % 15);
        botoes_ << b;
    }
    l->addWidget(frame1);

    auto* baixo = new QHBoxLayout;
    auto* legenda = new QGroupBox(u8("informações de Cores"), corpo);
    legenda->setObjectName(QStringLiteral("Frame2"));
    auto* gl = new QGridLayout(legenda);
    const struct { const char* nome; const char* texto; Estado estado; const char* dica; int linha, coluna; } rotulos[] = {
        {"lblDesativada", "Desativada", Estado::Desativada, "Mesas Desativadas", 0, 0},
        {"lblLivres", "Livres", Estado::Livre, "Mesas Livres", 0, 1},
        {"lblReservada", "Reservada", Estado::Reservada, "Mesas Reservadas", 1, 0},
        {"lblEmUso", "Em Eso", Estado::EmUso, "Mesas em Uso", 1, 1},
    };
    // The legend takes its colours from corDe, as the table buttons do, so a colour changed there
    // changes in both places.
    for (const auto& r : rotulos) {
        auto* lb = new QLabel(QString::fromUtf8(r.texto), legenda);
        lb->setObjectName(QString::fromLatin1(r.nome));
        lb->setAlignment(Qt::AlignCenter);
        lb->setToolTip(QString::fromUtf8(r.dica));
        lb->setProperty("cor", QString::fromLatin1(corDe(r.estado)));
        lb->setMinimumSize(100, 22);
        gl->addWidget(lb, r.linha, r.coluna);
    }
    baixo->addWidget(legenda);

    auto* funcoes = new QGroupBox(u8("Funções Extras"), corpo);
    funcoes->setObjectName(QStringLiteral("Frame3"));
    auto* fl = new QHBoxLayout(funcoes);
    const struct { const char* nome; const char* texto; const char* cor; const char* dica; void (FrmControleMesas::*acao)(); } acoes[] = {
        {"reservar", "&Reservar", "laranja", "Reservar Uma Mesa", &FrmControleMesas::reservar_Click},
        {"Desativar", "&Desativar", "verde", "Desativar Uma Mesa", &FrmControleMesas::Desativar_Click},
        {"Trasferir", "&Trasferir", "azul", "Trasferir Todos Os Itens de Uma Mesa Para Outra.", &FrmControleMesas::Trasferir_Click},
        {"Consultar", "Consultar", "cinza", "Colsultar Reservas e desativadas", &FrmControleMesas::Consultar_Click},
        {"avulso", "Venda", "cinza", "Realizar Vendas Avulsas", &FrmControleMesas::avulso_Click},
    };
    // Here the colour is only decoration and is named directly in the list; these buttons have no
    // table state and pinta does not touch them.
    for (const auto& a : acoes) {
        QPushButton* b = ui::botaoCadastro(QString::fromLatin1(a.nome), QString::fromUtf8(a.texto), funcoes, QString::fromUtf8(a.dica));
        b->setProperty("cor", QString::fromLatin1(a.cor));
        b->setMinimumSize(72, 49);
        connect(b, &QPushButton::clicked, this, a.acao);
        fl->addWidget(b);
    }
    baixo->addWidget(funcoes);

    QPushButton* sair = ui::botaoCadastro(QStringLiteral("Sair"), QStringLiteral("&Sair"), corpo, QStringLiteral("Sair do Controle de Mesas"));
    sair->setProperty("cor", QStringLiteral("sair"));
    sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    sair->setMinimumSize(80, 49);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    baixo->addWidget(sair, 0, Qt::AlignBottom);
    l->addLayout(baixo);

    skin::aplica(this);
    botoes_.front()->setFocus();
}

bool FrmControleMesas::eventFilter(QObject* o, QEvent* e)
{
    // The arrows walk the grid of tables, as the eye does.
    if (e->type() == QEvent::KeyPress) {
        // The cast pointer is merely compared with the stored ones, giving the button's place in
        // the grid, or -1 for an object that is not a table.
        const int i = int(botoes_.indexOf(static_cast<QPushButton*>(o)));
        const auto* k = static_cast<QKeyEvent*>(e);
        if (i >= 0 && k->modifiers() == Qt::NoModifier) {
            const int colunas = 15;
            // -1 stands for a key that is not an arrow, which goes on to QDialog. At an edge j
            // stays equal to i: Right on table 15 (index 14) keeps the focus there, while Down
            // goes to index 29, table 30.
            int j = -1;
            switch (k->key()) {
            case Qt::Key_Left: j = i % colunas ? i - 1 : i; break;
            case Qt::Key_Right: j = i % colunas != colunas - 1 ? i + 1 : i; break;
            case Qt::Key_Up: j = i >= colunas ? i - colunas : i; break;
            case Qt::Key_Down: j = i + colunas < botoes_.size() ? i + colunas : i; break;
            default: break;
            }
            if (j >= 0) {
                botoes_[j]->setFocus(Qt::TabFocusReason);
                // Consumed even when the focus stays put, because the button's own arrow handling
                // would otherwise move it elsewhere.
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Updates the remembered table and its button together, so that what the checks read is what the
// user sees. A table that could not be read is disabled and carries the error's description as its
// tip. The number must be from 1 to mesas::Quantidade.
void FrmControleMesas::pinta(int numero, const mesas::Mesa& m)
{
    mesas_[numero - 1] = m;
    QPushButton* b = botoes_[numero - 1];
    defineCor(b, corDe(m.estado));
    const QString dica = m.lida() ? dicaDe(m) : m.erro.descricao;
    if (b->toolTip() != dica) b->setToolTip(dica);
    if (b->isEnabled() != m.lida()) b->setEnabled(m.lida());
}

// Rereads the tables and repaints the map, telling the user when some or all could not be read.
// True means at least one was read, enough for the actions to go on, so they must still check
// lida() on the table they want. When none was read, the map and mesas_ keep their former
// contents.
bool FrmControleMesas::MesaEmUso()
{
    QVector<mesas::Mesa> lidas;
    Erro e;
    const bool todas = mesas::leMesas(&lidas, &e);
    const bool algumaLida = std::any_of(lidas.cbegin(), lidas.cend(), [](const mesas::Mesa& m) { return m.lida(); });
    if (algumaLida)
        for (int n = 1; n <= mesas::Quantidade; ++n) pinta(n, lidas[n - 1]);
    if (!todas)
        msg::MsgBox((algumaLida ? QStringLiteral("Não foi possível ler todas as mesas, Verifique!!!\n")
                                : QStringLiteral("Não foi possível ler as mesas, Verifique!!!\n"))
                        + erroTexto(e),
                    msg::Critical);
    return algumaLida;
}

void FrmControleMesas::avisaOcupada(Estado marcando, Estado atual)
{
    const bool reserva = marcando == Estado::Reservada;
    QString primeira;
    switch (atual) {
    case Estado::Reservada: primeira = QStringLiteral("Essa mesa ja esta RESERVADA, "); break;
    case Estado::EmUso: primeira = QStringLiteral("Essa mesa esta EM USO,"); break;
    case Estado::Desativada: primeira = QStringLiteral("Essa mesa esta DESATIVADA, "); break;
    // A free table is no obstacle, so there is nothing to say.
    case Estado::Livre: return;
    }
    const QString segunda = reserva ? u8("Não é permitido uma reserva nesse momento,")
                                    : u8("Não é permitido uma DESATIVAÇÃO nesse momento,");
    msg::MsgBox(primeira + QLatin1String(Cr) + segunda + QLatin1String(Cr) + u8("Aguarde liberação"), msg::OKOnly,
                reserva ? QStringLiteral("RESERVA DE MESAS") : u8("DESATIVAÇÃO DE MESAS"));
}

// Shared by reserving and deactivating, which differ in their texts and in the state passed on.
// The order is: fresh read, table number, check against the map, name or reason, then the marking.
// The check before the second prompt spares the user typing a text for a table already taken;
// mesas::marca still has the last word, as the prompts may have stood open for long.
void FrmControleMesas::marcaMesa(Estado estado)
{
    const bool reserva = estado == Estado::Reservada;
    if (!MesaEmUso()) return;
    const QString resposta = reserva ? msg::InputBox(QStringLiteral("Digite o Numero da mesa a reservar.:"), QStringLiteral("Reserva de Mesa"))
                                     : msg::InputBox(QStringLiteral("Digite o Numero da mesa a Desativar.:"), u8("Desativação de Mesa"));
    const std::optional<double> lido = numeroDigitado(resposta);
    // A cancelled prompt comes back as no number and ends here without a message.
    if (!lido) return;
    if (!noMapa(*lido)) {
        // Deactivating says the same, as it always did.
        msg::MsgBox(u8("Digite um número entre 1 e 150 para reservar"));
        return;
    }
    // Converted after the range check, so both the cast and the index below are in bounds.
    const int numero = int(*lido);
    const mesas::Mesa& m = mesas_[numero - 1];
    if (!m.lida()) {
        naoLida(m);
        return;
    }
    if (m.estado != Estado::Livre) {
        avisaOcupada(estado, m.estado);
        return;
    }
    const QString texto = reserva ? msg::InputBox(QStringLiteral("Nome do Cliente da reserva.: "), QStringLiteral("Reserva de Mesa"))
                                  : msg::InputBox(u8("Motivo da Desativação.: "), QStringLiteral("Desativando Mesa"));
    const mesas::ResultadoMarca r = mesas::marca(numero, estado, texto);
    if (r) {
        // As typed until the next repaint, which shows what the marker keeps.
        pinta(numero, {estado, texto, {}});
        return;
    }
    if (r.resultado == mesas::Marcacao::Ocupada) {
        // Another workstation used the table since the map was painted.
        pinta(numero, r.atual);
        avisaOcupada(estado, r.atual.estado);
        return;
    }
    msg::MsgBox((reserva ? QStringLiteral("Não foi possível reservar a mesa %1, Verifique!!!\n")
                         : QStringLiteral("Não foi possível desativar a mesa %1, Verifique!!!\n"))
                        .arg(mesas::tabela(numero))
                    + erroTexto(r.erro),
                msg::Critical);
}

void FrmControleMesas::reservar_Click() { marcaMesa(Estado::Reservada); }

void FrmControleMesas::Desativar_Click() { marcaMesa(Estado::Desativada); }

void FrmControleMesas::Consultar_Click()
{
    if (!MesaEmUso()) return;
    FrmConsultaMesas consulta(mesas_);
    modal::mostra(&consulta);
}

// Opens a table's bill. A free table or one in use goes straight to abreMesa; a reserved or
// deactivated one needs the user's confirmation and the release of its marker first.
void FrmControleMesas::LigaTab(int numero)
{
    if (numero < 1 || numero > mesas::Quantidade || !MesaEmUso()) return;
    // A copy, because the loop below replaces it with the state the release reports.
    mesas::Mesa m = mesas_[numero - 1];
    if (!m.lida()) {
        naoLida(m);
        return;
    }
    // Repeats while the table carries a marker. For example, a reservation confirmed here but
    // meanwhile turned into a deactivation elsewhere is asked about again with the new reason; if
    // the table came into use instead, the condition fails and it is opened.
    while (m.estado == Estado::Desativada || m.estado == Estado::Reservada) {
        const bool desativada = m.estado == Estado::Desativada;
        const QString texto = (desativada ? QStringLiteral("Essa Mesa se Encontra DESATIVADA") : QStringLiteral("Essa Mesa se Encontra RESERVADA"))
                              + QLatin1String(Cr) + QLatin1String(Cr)
                              + (desativada ? QStringLiteral("MOTIVO.: ") : QStringLiteral("Cliente.: ")) + m.produto
                              + QLatin1String(Cr) + QLatin1String(Cr) + QStringLiteral("Confirma utilização dela agora ? ");
        if (msg::MsgBox(texto, msg::YesNo | msg::Question | msg::DefaultButton1,
                        desativada ? u8("CONFIRMAR LIBERAÇÃO DA MESA") : u8("CONFIRMAR ATIVAÇÃO DA RESERVA"))
            != msg::Yes)
            return;
        // The state the user has just confirmed goes along, so the release concerns that marker
        // and not one set since.
        const mesas::ResultadoLibera r = mesas::libera(numero, m.estado);
        if (r) break;
        if (r.resultado == mesas::Liberacao::Falhou) {
            msg::MsgBox(QStringLiteral("Não foi possível liberar a mesa %1, Verifique!!!\n").arg(mesas::tabela(numero)) + erroTexto(r.erro),
                        msg::Critical);
            return;
        }
        // Another workstation changed it since it was painted: asked again if it holds another
        // marker, opened as it is if free or in use.
        m = r.atual;
        pinta(numero, m);
    }
    // Shown as in use while the bill is open; the reread after abreMesa replaces this with what is
    // then stored.
    pinta(numero, {Estado::EmUso, {}, {}});
    abreMesa(numero);
    // The bill kept on the table, or emptied: every table as it is now.
    MesaEmUso();
}

// Moves a whole bill from a table in use to a free one. Both numbers are checked against the
// single read made at the start, and nothing is changed until mesas::transfere is called with the
// two.
void FrmControleMesas::Trasferir_Click()
{
    if (!MesaEmUso()) return;
    const QString titulo = u8("Transferência de Mesa");
    const QString tituloAviso = u8("TRASFERÊNCIA DE MESA");
    const QString origemEmUso = u8("É nescessário a escolhe de uma mesa EM USO como mesa origem");
    const QString destinoVazio = u8("É nescessário a escolhe de uma mesa VAZIA como mesa destino");
    // One of the two tables, as typed; 0 when the prompt was left or the table refused.
    const auto mesaDaTransferencia = [&](const QString& prompt, Estado exigido, const QString& recusa) {
        const std::optional<double> n = numeroDigitado(msg::InputBox(prompt, titulo));
        // 0 serves as the "no table" answer, so a typed 0 is treated like a cancelled prompt,
        // without a message.
        if (!n || *n == 0) return 0;
        if (!noMapa(*n)) msg::MsgBox(QStringLiteral("Digite um numero entre 1 e 150"));
        // noMapa comes first so that the index is evaluated only for a number on the map. A table
        // that could not be read is refused like one in the wrong state.
        if (!noMapa(*n) || !mesas_[int(*n) - 1].lida() || mesas_[int(*n) - 1].estado != exigido) {
            msg::MsgBox(recusa, msg::OKOnly, tituloAviso);
            return 0;
        }
        return int(*n);
    };
    const int de = mesaDaTransferencia(QStringLiteral("Digite o Numero da mesa a origem") + QLatin1String(Cr) + QStringLiteral("Onde se tem os produtos.:"),
                                       Estado::EmUso, origemEmUso);
    if (!de) return;
    // The origin had to be in use and this one must be free by the same read, so the same number
    // cannot pass for both.
    const int para = mesaDaTransferencia(QStringLiteral("Digite o Numero da mesa a Destino") + QLatin1String(Cr) + QStringLiteral("Onde se vai por os produtos.:"),
                                         Estado::Livre, destinoVazio);
    if (!para) return;
    const mesas::ResultadoTransferencia r = mesas::transfere(de, para);
    switch (r.resultado) {
    case mesas::Transferencia::Feita:
        // The outcome is known, so the two buttons are painted directly without another read.
        pinta(para, {Estado::EmUso, {}, {}});
        pinta(de, {Estado::Livre, {}, {}});
        msg::MsgBox(u8("Trasferência Concluída"), msg::OKOnly, u8("Transferência de Mesa."));
        return;
    case mesas::Transferencia::OrigemSemConta:
    case mesas::Transferencia::DestinoOcupado:
        // Another workstation changed a table since the map was painted: nothing was moved.
        MesaEmUso();
        msg::MsgBox(r.resultado == mesas::Transferencia::OrigemSemConta ? origemEmUso : destinoVazio, msg::OKOnly, tituloAviso);
        return;
    case mesas::Transferencia::Falhou:
        // The map is left as it was, in keeping with the message that nothing was altered.
        msg::MsgBox(QStringLiteral("Não foi possível transferir a mesa %1 para a mesa %2, nada foi alterado, Verifique!!!\n")
                            .arg(mesas::tabela(de), mesas::tabela(para))
                        + erroTexto(r.erro),
                    msg::Critical);
        return;
    }
}

void FrmControleMesas::avulso_Click()
{
    // The walk-in sale belongs to no table: it opens whatever the tables' read found.
    (void)MesaEmUso();
    abreVendaAvulsa();
}

void abreMesas()
{
    frmVendas::defineTxtPesquisa(QString());
    FrmControleMesas mapa;
    // Read before showing, so the map appears with its real colours. The result is not needed:
    // MesaEmUso has reported a failure itself, and the map still opens, since the walk-in sale
    // works without the tables.
    mapa.MesaEmUso();
    modal::mostra(&mapa);
}

} // namespace vendas
