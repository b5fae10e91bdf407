#include "FrmImpFiscal.h"
#include "platform/Skin.h"

#include "ImpressoraFiscal.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "ui/TeclaEnter.h"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace {
// Sizes were laid out in twips; 15 twips to a pixel at 96 dpi.
constexpr int px(int twips) { return twips / 15; }

using Operacao = void (ImpressoraFiscal::*)();
struct Item { const char* texto; Operacao operacao; };
const Item itens[] = {
    {" Leitura_X", &ImpressoraFiscal::Leitura_x},
    {" Leitura do Parametro ECF", &ImpressoraFiscal::Leitura_Par_ECF},
    {" Cancelar Cupom Fiscal", &ImpressoraFiscal::CancelarCupomFiscal},
    {" Fechar Cupom Pendente", &ImpressoraFiscal::FecharCupomPendente},
    {" Programar Aliquota", &ImpressoraFiscal::Programar_Aliquota},
    {" Leitura da Memória Fiscal", &ImpressoraFiscal::LerMemoriaFiscal},
    {" Redução_Z", &ImpressoraFiscal::Reducao_Z},
};
}

FrmImpFiscal::FrmImpFiscal(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmImpFiscal");
    skin::aplica(this);
    setWindowTitle("Comandos da Impressora Fiscal");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(px(3690), px(3330));

    ListPar = new QListWidget(this);
    ListPar->setObjectName("ListPar");
    ListPar->setGeometry(0, 0, px(3735), px(3360));
    QPalette pal = ListPar->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::yellow);
    ListPar->setPalette(pal);
    QFont fonte("Times New Roman");
    fonte.setPointSizeF(14.25);
    fonte.setBold(true);
    fonte.setItalic(true);
    ListPar->setFont(fonte);
    for (const Item& i : itens) ListPar->addItem(QString::fromUtf8(i.texto));
    ListPar->setCurrentRow(0);
    ListPar->installEventFilter(this);

    Sair = new QPushButton("Sair", this);
    Sair->setObjectName("Sair");
    // Where it was drawn, grown from its bottom-right corner when the skin needs more room for "Sair".
    const QRect desenho(px(3120), px(3000), px(495), px(255));
    Sair->ensurePolished();
    QRect lugar(QPoint(), desenho.size().expandedTo(Sair->sizeHint()));
    lugar.moveBottomRight(desenho.bottomRight());
    Sair->setGeometry(lugar);
    // Enter belongs to the list, or to Sair when it has the focus; Esc presses Sair too.
    ui::enterPressiona(Sair);
    connect(Sair, &QPushButton::clicked, this, &QDialog::reject);

    ListPar->setFocus();
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

bool FrmImpFiscal::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == ListPar) {
                executa();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmImpFiscal::reject()
{
    // The window stays while the printer is being talked to; it closes when the operation returns.
    if (fiscalOcupada()) return;
    QDialog::reject();
}

void FrmImpFiscal::executa()
{
    // A sequence already talking to the printer must end before another operation starts.
    if (fiscalOcupada()) return;
    const QList<QListWidgetItem*> escolhidos = ListPar->selectedItems();
    const int linha = escolhidos.isEmpty() ? -1 : ListPar->row(escolhidos.first());
    if (linha >= 0 && linha < int(std::size(itens))) {
        // Held for the whole operation, also while the driver asks or shows something.
        SequenciaFiscal ocupada;
        std::unique_ptr<ImpressoraFiscal> impressora = criaImpressoraFiscal(g::ModeloFiscal);
        if (impressora)
            ((*impressora).*itens[linha].operacao)();
        else
            msg::MsgBox("Nenhuma impressora fiscal está configurada nesta estação.", msg::OKOnly | msg::Exclamation,
                        "Comandos da Impressora Fiscal");
    }
    accept();
}

void FrmImpFiscal::mostra()
{
    FrmImpFiscal janela;
    modal::mostra(&janela);
}
