#include "FrmUsuario.h"
#include "Module1.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frmUsuario {
compartilhados::Compartilhado& DtaUsuario()
{
    // Set up exactly as the window's load sets it: main database, whole table, first row.
    static compartilhados::Compartilhado c(QStringLiteral("frmUsuario.DtaUsuario"), [](Cursor& c) {
        c.DatabaseName = g::CaminhoBanco;
        c.RecordSource = "Usuario";
        (void)c.Refresh();   // readers see no row when it cannot be read
    });
    return c;
}
}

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
} // namespace

FrmUsuario::FrmUsuario(QWidget* parent) : ui::JanelaCadastro(frmUsuario::DtaUsuario(), parent)
{
    setObjectName("frmUsuario");
    setWindowTitle("Dados do usuário do sistema");

    Frame1_ = new QGroupBox("Cadastros", this);
    Frame1_->setObjectName("Frame1");
    auto* grade = new QGridLayout(Frame1_);
    int i = 0;
    for (const auto& d : kCaixas) {
        auto* rotulo = new QLabel(QString::fromUtf8(d.rotulo), Frame1_);
        auto* caixa = new QLineEdit(Frame1_);
        caixa->setObjectName(d.caixa);
        if (d.limite > 0)
            caixa->setMaxLength(d.limite);
        rotulo->setBuddy(caixa);
        const bool mensagem = QByteArray(d.caixa).startsWith("mensage");
        if (mensagem) {
            grade->addWidget(rotulo, 8 + (i - 13), 0);
            grade->addWidget(caixa, 8 + (i - 13), 1, 1, 3);
        } else {
            grade->addWidget(rotulo, i / 2, (i % 2) * 2);
            grade->addWidget(caixa, i / 2, (i % 2) * 2 + 1);
        }
        modulo1::selecionaAoEntrar(caixa);
        ligacoes().liga(caixa, d.campo);
        caixas_.append(caixa);
        ++i;
    }
    findChild<QLineEdit*>("Filial")->setAlignment(Qt::AlignCenter);

    editar_ = botao("editar", "&Editar", this);
    salvar_ = botao("salvar", "&Salvar", this);
    Cancelar_ = botao("Cancelar", "&Cancelar", this);
    sair_ = botao("sair", "&Sair", this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(editar_);
    botoes->addWidget(salvar_);
    botoes->addWidget(Cancelar_);
    botoes->addWidget(sair_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame1_);
    raiz->addLayout(botoes);
    // Enter confirms a box and moves on; the last box hands over to "Salvar".
    enterSegue(ligacoes().caixas(), salvar_);

    connect(editar_, &QPushButton::clicked, this, [this] {
        // A row that cannot be taken for editing is told at "Salvar", which takes it up again.
        (void)comecaEdicao();
    });
    connect(salvar_, &QPushButton::clicked, this, [this] { salvar(); });
    connect(Cancelar_, &QPushButton::clicked, this, &FrmUsuario::cancela);
    connect(sair_, &QPushButton::clicked, this, &FrmUsuario::sai);

    // Load: the cursor pointed at the main database and read afresh; this window wears no skin.
    carrega(g::CaminhoBanco, "Usuario", false);
}

void FrmUsuario::aoMudarModo(Modo m)
{
    const bool editando = m != Modo::Navegar;
    for (QLineEdit* cx : caixas_)
        cx->setEnabled(editando);
    editar_->setEnabled(!editando);
    sair_->setEnabled(!editando);
    salvar_->setEnabled(editando);
    Cancelar_->setEnabled(editando);
    if (editando && !caixas_.isEmpty())
        caixas_.first()->setFocus();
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
