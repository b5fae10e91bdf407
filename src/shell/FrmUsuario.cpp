#include "FrmUsuario.h"
#include "Module1.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace shell {

namespace {
struct Definicao {
    const char* caixa;
    const char* campo;
    const char* rotulo;
    int limite;           // 0: none
};
// In the order of the window, two columns.
const Definicao kCaixas[] = {
    {"nome", "nome", "Razão Social", 50},
    {"Filial", "filial", "Filial", 50},
    {"CNPJ", "cnpj", "CNPJ", 50},
    {"InscEstad", "inscriEstad", "IE", 50},
    {"RazSocial", "RazSocial", "Nome Fantasia", 50},
    {"endereco", "endereco", "Endereço", 50},
    {"bairro", "Bairro", "Bairro", 50},
    {"cidade", "cidade", "Cidade", 30},
    {"cep", "cep", "Cep.:", 0},
    {"estado", "estado", "UF", 2},
    {"ddd", "ddd", "DDD", 3},
    {"tel", "tel", "Telefone", 10},
    {"fax", "fax", "Fax", 10},
    {"mensage1", "mens1", "Linha de Mensagem 1", 50},
    {"mensage2", "mens2", "Linha de Mensagem 2", 50},
    {"mensage3", "mens3", "Linha de Mensagem 3", 50},
};
// Wide enough to show 'n' capital letters of the box's own font, the box's frame and margins
// added as the style draws them.
int larguraPara(QLineEdit* cx, int n)
{
    cx->ensurePolished();
    const QMargins m = cx->textMargins();
    QStyleOptionFrame op;
    op.initFrom(cx);
    op.lineWidth = cx->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &op, cx);
    constexpr int margemInterna = 2;   // QLineEdit's own space each side of the text
    const QSize texto(cx->fontMetrics().horizontalAdvance(QString(n, QLatin1Char('X'))) + 2 * margemInterna
                          + m.left() + m.right() + 1,
                      cx->sizeHint().height());
    return cx->style()->sizeFromContents(QStyle::CT_LineEdit, &op, texto, cx).width();
}
} // namespace

FrmUsuario::FrmUsuario(QWidget* parent) : ui::JanelaCadastro(frmUsuario::DtaUsuario(), parent)
{
    setObjectName("frmUsuario");
    setWindowTitle("Dados do usuário do sistema");

    auto* quadro = new QGroupBox("Cadastros", this);
    quadro->setObjectName("Frame1");
    auto* grade = new QGridLayout(quadro);
    // A 50-character box has a row of its own; the short ones go two to a row.
    int linha = 0, coluna = 0;
    for (const auto& d : kCaixas) {
        auto* rotulo = new QLabel(QString::fromUtf8(d.rotulo), quadro);
        auto* cx = caixa(d.caixa, quadro, d.limite);
        if (d.limite > 0) cx->setMinimumWidth(larguraPara(cx, d.limite));
        rotulo->setBuddy(cx);
        if (d.limite >= 50) {
            if (coluna != 0) ++linha;
            grade->addWidget(rotulo, linha, 0);
            grade->addWidget(cx, linha++, 1, 1, 3);
            coluna = 0;
        } else {
            grade->addWidget(rotulo, linha, coluna);
            grade->addWidget(cx, linha, coluna + 1);
            coluna = (coluna + 2) % 4;
            if (coluna == 0) ++linha;
        }
        modulo1::selecionaAoEntrar(cx);
        ligacoes().liga(cx, d.campo);
    }
    findChild<QLineEdit*>("Filial")->setAlignment(Qt::AlignCenter);

    auto* editar = botao("editar", "&Editar", this);
    auto* salvar = botao("salvar", "&Salvar", this);
    auto* cancelar = botao("Cancelar", "&Cancelar", this);
    auto* sair = botao("sair", "&Sair", this);
    dispoe({quadro}, {editar, salvar, cancelar, sair});
    // Enter confirms a box and moves on; the last box hands over to "Salvar".
    const QList<QWidget*> caixas = ligacoes().caixas();
    enterSegue(caixas, salvar);
    primeira_ = caixas.value(0);
    soEditando(caixas);
    soEditando({salvar, cancelar});
    soNavegando({editar, sair});

    connect(editar, &QPushButton::clicked, this, [this] {
        // A row that cannot be taken for editing is told at "Salvar", which takes it up again.
        (void)comecaEdicao();
    });
    connect(salvar, &QPushButton::clicked, this, [this] { this->salvar(); });
    connect(cancelar, &QPushButton::clicked, this, &FrmUsuario::cancela);
    connect(sair, &QPushButton::clicked, this, &FrmUsuario::sai);

    // Load: the cursor pointed at the main database and read afresh; this window wears no skin.
    carrega(g::CaminhoBanco, "Usuario", false);
}

void FrmUsuario::aoMudarModo(Modo m)
{
    if (m != Modo::Navegar && primeira_)
        primeira_->setFocus();
}

bool FrmUsuario::salvar()
{
    for (const char* nome : {"CNPJ", "InscEstad", "ddd", "tel", "fax"}) {
        auto* cx = findChild<QLineEdit*>(nome);
        if (cx->text().isEmpty()) cx->setText("0");
    }
    auto* filial = findChild<QLineEdit*>("Filial");
    if (filial->text().isEmpty()) filial->setText("1");
    return gravaCaixas("Não foi possível gravar os dados da loja, Verifique!!!");
}

} // namespace shell
