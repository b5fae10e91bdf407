#include "FrmCadFornecedor.h"
#include "sales/Consulta.h"
#include "data/Banco.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include "shell/Acesso.h"
#include "shell/Module1.h"
#include "ui/ModeloCursor.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace catalogo {

namespace {
const QString kTabela = QStringLiteral("CadFornecedor");
const QString kPorCodigo = QStringLiteral("SELECT * FROM CadFornecedor ORDER BY codigo");
} // namespace

QString codigoDe(double numero)
{
    const long long n = std::llround(numero);
    const QString z = br::zeros(QString::number(n < 0 ? -n : n), 5);
    return n < 0 ? "-" + z : z;
}

QString proximoCodigo(Cursor& c)
{
    // An empty or unreadable set starts at 1; otherwise the last code (code order) plus one.
    if (c.EOF_() && c.BOF()) return codigoDe(1);
    if (!c.MoveLast()) return codigoDe(1);
    return codigoDe(br::numeroDe(c.campo("Codigo")) + 1);
}

FrmCadFornecedor::FrmCadFornecedor(QWidget* parent) : ui::JanelaCadastro(dtaCadCli_, parent)
{
    setObjectName("frmCadFornecedor");
    setWindowTitle("Casdastro de Fornecedores");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* modelo = new ui::ModeloCursor(dados(), {{"Codigo", "Codigo"}, {"Nome", "Nome"}, {"Telefone", "Telefone"}}, this);
    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName("DBGrid1");
    modelo->acompanha(DBGrid1_);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The name takes the room; code and telephone keep theirs, and a long name stays on its line.
    DBGrid1_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1_->setColumnWidth(0, DBGrid1_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    DBGrid1_->setColumnWidth(2, DBGrid1_->fontMetrics().horizontalAdvance(QStringLiteral("(00) 0000-00000")) + 16);
    DBGrid1_->setWordWrap(false);
    DBGrid1_->setMinimumHeight(DBGrid1_->verticalHeader()->defaultSectionSize() * 8);
    DBGrid1_->verticalHeader()->setVisible(false);

    frameClientes_ = new QGroupBox(this);
    frameClientes_->setObjectName("frameClientes");
    auto* ge = new QGridLayout(frameClientes_);
    const struct { const char* nome; const char* campo; const char* rotulo; int limite; } campos[] = {
        {"Codigo", "Codigo", "Código", 5},      {"nome", "Nome", "Nome", 50},
        {"nascimento", "Nascimento", "", 15},   {"rg", "RG", "RG", 20},
        {"cpf", "CPF", "CPF/CNPJ", 20},         {"endereco", "Endereco", "Endereço", 50},
        {"bairro", "Bairro", "Bairro", 30},     {"cep", "CEP", "CEP", 0},
        {"estado", "Estado", "Estado", 30},     {"telefone", "Telefone", "Telefone", 15},
        {"celular", "Celular", "Celular", 15},  {"email", "Email", "E-mail", 50},
        {"observacao", "Observacao", "Observação", 0},
    };
    QHash<QString, QLineEdit*> caixas;
    int linha = 0;
    for (const auto& c : campos) {
        QLineEdit* e = caixa(c.nome, frameClientes_, c.limite);
        // A box of 50 characters shows them all.
        if (c.limite >= 50) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(c.limite, u'X')) + 12);
        ligacoes().liga(e, c.campo);
        caixas.insert(c.nome, e);
        if (QString(c.nome) == "nascimento") {
            // Bound but never shown, and read-only so no store ever changes it.
            e->setReadOnly(true);
            e->hide();
            continue;
        }
        auto* r = new QLabel(QString::fromUtf8(c.rotulo), frameClientes_);
        r->setBuddy(e);
        ge->addWidget(r, linha, 0);
        ge->addWidget(e, linha, 1);
        ++linha;
        if (QString(c.nome) != "observacao") modulo1::selecionaAoEntrar(e);
    }
    Codigo_ = caixas.value("Codigo");
    Codigo_->setReadOnly(true);   // given by the register, never typed
    nome_ = caixas.value("nome");

    auto* controle = new QGroupBox("Controle", this);
    controle->setObjectName("Controle");
    auto* incluir = botao("Incluir", "&Incluir", controle);
    auto* excluir = botao("Excluir", "&Excluir", controle);
    auto* alterar = botao("Alterar", "&Alterar", controle);
    auto* salvar = botao("Salvar", "&Salvar", controle);
    auto* cancelar = botao("Cancelar", "&Cancelar", controle);
    auto* localizar = botao("Localizar", "&Localizar", controle);
    Sair_ = botao("Sair", "&Sair", controle);
    auto* lc = new QVBoxLayout(controle);
    for (QPushButton* b : {incluir, excluir, alterar, salvar, cancelar, localizar, Sair_}) lc->addWidget(b);
    lc->addStretch(1);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(DBGrid1_, 1);
    esquerda->addWidget(frameClientes_, 1);
    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(esquerda, 1);
    raiz->addWidget(controle);

    connect(incluir, &QPushButton::clicked, this, &FrmCadFornecedor::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmCadFornecedor::Excluir);
    connect(alterar, &QPushButton::clicked, this, &FrmCadFornecedor::Alterar);
    connect(salvar, &QPushButton::clicked, this, &FrmCadFornecedor::Salvar);
    connect(cancelar, &QPushButton::clicked, this, &FrmCadFornecedor::Cancelar);
    connect(localizar, &QPushButton::clicked, this, &FrmCadFornecedor::Localizar);
    connect(Sair_, &QPushButton::clicked, this, &FrmCadFornecedor::Sair);

    QList<QWidget*> ordem;
    for (const char* n : {"Codigo", "nome", "rg", "cpf", "endereco", "bairro", "cep", "estado", "telefone",
                          "celular", "email"})
        ordem << caixas.value(n);
    enterSegue(ordem, salvar);

    // The edit frame is drawn over the list: while a row is open the list cannot move it.
    visivelEditando({frameClientes_});
    soNavegando({DBGrid1_, localizar});
    abre();
}

void FrmCadFornecedor::criaTabelaFornecedor()
{
    // Each statement may fail (the MovProd/MovCaixa columns usually exist): ignored.
    if (const esquema::Tabela* t = esquema::tabela(kTabela))
        (void)banco::executa(g::CaminhoBanco, esquema::sqlCriaComLarguras(*t));
    (void)banco::executa(g::CaminhoBanco, "ALTER TABLE MovProd ADD COLUMN CodCli Text (5)");
    (void)banco::executa(g::CaminhoBanco, "ALTER TABLE MovCaixa ADD COLUMN CodCli Text (5)");
}

void FrmCadFornecedor::abre()
{
    carrega(g::CaminhoBanco, kTabela);
    if (cursor().erro().numero == ErroTabelaInexistente) {
        criaTabelaFornecedor();
        carrega(g::CaminhoBanco, kTabela, false);
    }
    // An unreadable table would look like an empty register, and adding to it would fail unseen.
    if (const Erro e = cursor().erro())
        msg::MsgBox(QString::fromUtf8("Não foi possível abrir o cadastro de fornecedores.\n") + e.descricao,
                    msg::Critical);
}

bool FrmCadFornecedor::temRegistro() const
{
    const Cursor& c = cursor();
    return !c.EOF_() && !c.BOF() && c.posicao() >= 0;
}

void FrmCadFornecedor::Incluir()
{
    if (modo() != Modo::Navegar) return;
    Cursor& c = cursor();
    c.RecordSource = kPorCodigo;
    c.Parametros.clear();
    (void)dados().refresh();   // an unreadable set numbers from 1; the store then reports it
    const QString codigo = proximoCodigo(c);
    (void)comecaInclusao();    // a refused AddNew is taken up again, and reported, at Salvar
    Codigo_->setText(codigo);
    nome_->setFocus();
}

void FrmCadFornecedor::Alterar()
{
    if (modo() != Modo::Navegar || !temRegistro()) return;
    mostraRegistro();         // the row the list points at, into the boxes
    (void)comecaEdicao();   // a refused Edit is taken up again, and reported, at Salvar
    nome_->setFocus();
}

void FrmCadFornecedor::Salvar()
{
    if (modo() == Modo::Navegar) return;
    nome_->setText(br::maiusculas(nome_->text()));
    Cursor& c = cursor();
    // The code box is read-only, so the bound boxes never store it: the new row gets it here.
    if (modo() == Modo::Incluir && c.editando()) (void)c.define("Codigo", Codigo_->text());
    if (!gravaCaixas(QString::fromUtf8("Não foi possível gravar o fornecedor, Verifique!!!"))) return;
    Sair_->setFocus();
}

void FrmCadFornecedor::Cancelar()
{
    if (modo() != Modo::Navegar) cancela();
}

void FrmCadFornecedor::Excluir()
{
    if (modo() != Modo::Navegar) return;
    if (!shell::ExigeAdministrador()) return;
    if (!temRegistro()) return;
    Cursor& c = cursor();
    const QString nome = c.campo("Nome").toString();
    if (msg::MsgBox(QString::fromUtf8("Confirma Exclusão -> ") + nome, msg::YesNo | msg::Question | msg::DefaultButton2,
                    "Excluir Fornecedor")
        != msg::Yes)
        return;
    if (!c.Delete()) {
        msg::MsgBox(QString::fromUtf8("Não foi possível excluir o fornecedor, Verifique!!!\n") + c.erro().descricao,
                    msg::Critical);
        return;
    }
    (void)dados().refresh();   // an unreadable set shows empty
    mostraRegistro();
}

void FrmCadFornecedor::Localizar()
{
    if (modo() != Modo::Navegar) return;
    const QString resposta = msg::InputBox("Digite o Codigo ou Nome Cliente.:", "Localizar Cliente");
    bool numero = false;
    const double n = br::paraNumero(resposta, &numero);
    QString codigo;
    if (numero) {
        codigo = codigoDe(n);
    } else {
        const std::optional<QString> escolhido = consulta::fornecedor(resposta);
        if (!escolhido) return;   // left with Esc
        codigo = *escolhido;
    }
    if (!dados().procura("Codigo = ?", {codigo})) {
        if (numero) msg::MsgBox(QString::fromUtf8("Cliente não Localizado"));
        return;
    }
    mostraRegistro();
}

void FrmCadFornecedor::Sair()
{
    if (modo() != Modo::Navegar) {
        cancela();
        return;
    }
    sai();
}

} // namespace catalogo
