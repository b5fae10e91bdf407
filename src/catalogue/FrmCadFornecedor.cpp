/*
 * Sets up the supplier register on the CadastroPessoas base: fichaFornecedor describes the table
 * and its messages, the constructor lays out the window, and the two overrides create the table
 * and jump to a picked supplier.
 */
#include "FrmCadFornecedor.h"
#include "pickers/Consulta.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace catalogo {

namespace {
FichaPessoas fichaFornecedor()
{
    FichaPessoas f;
    f.tabela = QStringLiteral("CadFornecedor");
    f.consultaAbertura = f.tabela;   // the table's own order
    f.quem = QStringLiteral("fornecedor");
    f.quemPlural = QStringLiteral("fornecedores");
    f.tituloExcluir = QStringLiteral("Excluir Fornecedor");
    f.padraoExcluir = msg::DefaultButton2;
    f.ordemEnter = {"Codigo", "nome", "rg", "cpf", "endereco", "bairro", "cep", "estado", "telefone", "celular", "email"};
    // Suppliers number on their own; nothing else refers to their codes.
    f.maiorCodigoSql = QStringLiteral("SELECT max(CAST(Codigo AS INTEGER)) FROM CadFornecedor");
    return f;
}
} // namespace

FrmCadFornecedor::FrmCadFornecedor(QWidget* parent) : CadastroPessoas(fichaFornecedor(), parent)
{
    // This comes first because it creates the buttons and the frame that are placed below.
    monta();
    setObjectName("frmCadFornecedor");
    setWindowTitle("Casdastro de Fornecedores");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* controle = new QGroupBox("Controle", this);
    controle->setObjectName("Controle");
    auto* lc = new QVBoxLayout(controle);
    for (QPushButton* b : {Incluir_, Excluir_, Alterar_, Salvar_, Cancelar_, Localizar_, Sair_}) {
        b->setParent(controle);
        lc->addWidget(b);
    }
    lc->addStretch(1);

    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(listaEFicha(), 1);
    raiz->addWidget(controle);
    // The opening comes last and from this body: it may call criaTabela, and a virtual call
    // reaches this class's override only once the base constructor has finished.
    abre();
}

void FrmCadFornecedor::criaTabela() { esquema::criaTabela(ficha().tabela, g::CaminhoBanco); }

bool FrmCadFornecedor::vaiParaEscolhido(const QString& comeco)
{
    // Leaving the picker without a choice gives false without a search; a picked code that is not
    // found gives false too.
    const std::optional<QString> escolhido = consulta::fornecedor(comeco);
    return escolhido && dados().procura("Codigo = ?", {*escolhido});
}

} // namespace catalogo
