#include "FrmCenterRel.h"
#include "platform/Skin.h"
#include "shell/Acesso.h"
#include "shell/Janelas.h"
#include "ui/TeclaEnter.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace relatorios {

namespace {
struct Entrada {
    const char* texto;
    const char* janela;
    bool administrador;   // the cash book's own access check first
};
const Entrada kEntradas[] = {
    {"Relatório de Contas A Pagar", "frmRelatApagar", false},
    {"Relatório de Contas A Receber", "frmRelatReceber", false},
    {"Relatório de Caixa", "frmMovCaixa.fechar", true},
    {"Relatório de Estoque", "frmListaProd", false},
    {"Relatório de Produtos Data de Validade", "frmRelartValidade", false},
};
} // namespace

QStringList janelasDaCentral()
{
    QStringList r;
    for (const Entrada& e : kEntradas) r << QString::fromLatin1(e.janela);
    return r;
}

FrmCenterRel::FrmCenterRel(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmCenterRel");
    setWindowTitle(QStringLiteral("Central de relatórios..."));
    // No minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Its colours are rules of its own: a skin is a style sheet on the window, and a palette
    // would give way to it.
    auto* quadro = new QFrame(this);
    quadro->setObjectName("Frame1");
    quadro->setFrameShape(QFrame::NoFrame);
    quadro->setStyleSheet(QStringLiteral("QFrame#Frame1 { background-color: #0000ff; }"));
    auto* instrucao = new QLabel(QStringLiteral("Escolha o relatório e der ENTER"), quadro);
    instrucao->setObjectName("Label1");
    instrucao->setAlignment(Qt::AlignCenter);
    instrucao->setStyleSheet(QStringLiteral("QLabel#Label1 { background-color: #ffffff; color: #000000; padding: 3px; }"));
    List1_ = new QListWidget(quadro);
    List1_->setObjectName("List1");
    List1_->setStyleSheet(QStringLiteral(
        "QListWidget#List1 { background-color: #000000; color: #ffff00; font-weight: bold; font-size: 12pt;"
        " border: none; selection-background-color: #0000ff; selection-color: #ffffff; }"
        "QListWidget#List1::item:disabled { color: #808000; }"));
    for (const Entrada& e : kEntradas) {
        auto* item = new QListWidgetItem(QString::fromUtf8(e.texto), List1_);
        // A report nobody registered stays in its place, greyed.
        if (!shell::abridor(QString::fromLatin1(e.janela))) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    List1_->setMinimumWidth(List1_->sizeHintForColumn(0) + 30);
    List1_->setMinimumHeight(List1_->sizeHintForRow(0) * List1_->count() + 8);
    auto* lq = new QVBoxLayout(quadro);
    lq->addWidget(instrucao);
    lq->addWidget(List1_);

    auto* sair = ui::botaoCadastro("sair", QStringLiteral("sair"), this);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(quadro, 1);
    raiz->addWidget(sair, 0, Qt::AlignRight);

    auto* enter = new ui::TeclaEnter(this);
    enter->quando(List1_, [this] { abre(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);   // Esc presses it too

    skin::aplica(this);
    List1_->setCurrentRow(0);
    List1_->setFocus();
}

void FrmCenterRel::abre()
{
    const int i = List1_->currentRow();
    if (i < 0 || i >= int(std::size(kEntradas))) return;
    const Entrada& e = kEntradas[i];
    const shell::Abridor abridor = shell::abridor(QString::fromLatin1(e.janela));
    if (!abridor) return;
    // The check the main window's "Movimento de Caixa" runs; a refusal leaves the centre as it was.
    const bool passa = !e.administrador || shell::ExigeAdministrador();
    if (passa) abridor();
    // Back on the same entry, ready for the next report.
    List1_->setCurrentRow(i);
    List1_->setFocus();
}

} // namespace relatorios
