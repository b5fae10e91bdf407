#include "CadastroPessoas.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Transacao.h"
#include "platform/Mensagens.h"
#include "platform/TextoBR.h"
#include "shell/Acesso.h"
#include "shell/Module1.h"
#include "ui/ModeloCursor.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace catalogo {

QString codigoDe(double numero)
{
    const long long n = std::llround(numero);
    const QString z = br::zeros(QString::number(n < 0 ? -n : n), 5);
    return n < 0 ? "-" + z : z;
}

namespace {
QString ultimoCodigo()
{
    return QString::fromUtf8("O cadastro já tem o último código possível (%1).").arg(CodigoMaximo);
}
} // namespace

CadastroPessoas::CadastroPessoas(compartilhados::Compartilhado& dono, FichaPessoas ficha, QWidget* pai)
    : ui::JanelaCadastro(dono, pai), ficha_(std::move(ficha))
{
}

CadastroPessoas::CadastroPessoas(FichaPessoas ficha, QWidget* pai)
    : ui::JanelaCadastro(pai), ficha_(std::move(ficha))
{
}

void CadastroPessoas::monta()
{
    auto* modelo = new ui::ModeloCursor(dados(), {{"Codigo", "Codigo"}, {"Nome", "Nome", ui::Formato::Texto, 0, true}, {"Telefone", "Telefone"}}, this);
    DBGrid1_ = ui::gradeDeLeitura(this, "DBGrid1", modelo);
    // The name takes the room; code and telephone keep theirs, and a long name stays on its line.
    DBGrid1_->setColumnWidth(0, DBGrid1_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    DBGrid1_->setColumnWidth(2, DBGrid1_->fontMetrics().horizontalAdvance(QStringLiteral("(00) 0000-00000")) + 16);
    DBGrid1_->setWordWrap(false);
    DBGrid1_->setMinimumHeight(DBGrid1_->verticalHeader()->defaultSectionSize() * 8);
    // Every column in view: code, the name at its least width, telephone.
    DBGrid1_->setMinimumWidth(DBGrid1_->columnWidth(0) + DBGrid1_->columnWidth(2)
                              + DBGrid1_->fontMetrics().horizontalAdvance(QString(22, u'M')) + 2 * DBGrid1_->frameWidth()
                              + DBGrid1_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    frameClientes_ = new QGroupBox(this);
    frameClientes_->setObjectName("frameClientes");
    auto* ge = new QGridLayout(frameClientes_);
    struct Campo { const char* nome; const char* campo; const char* rotulo; int limite; };
    QList<Campo> campos = {
        {"Codigo", "Codigo", "Código", 5},      {"nome", "Nome", "Nome", 50},
        {"nascimento", "Nascimento", "Nascimento", 15}, {"rg", "RG", "RG", 20},
        {"cpf", "CPF", "CPF/CNPJ", 20},         {"endereco", "Endereco", "Endereço", 50},
        {"bairro", "Bairro", "Bairro", 30},     {"cep", "CEP", "CEP", 0},
        {"estado", "Estado", "Estado", 30},     {"telefone", "Telefone", "Telefone", 15},
        {"celular", "Celular", "Celular", 15},  {"email", "Email", "E-mail", 50},
        {"observacao", "Observacao", "Observação", 0},
    };
    if (ficha_.comCidade) campos.insert(7, Campo{"cidade", "CIDADE", "Cidade", 30});
    // Laid out in the order Enter walks them, read as a page: left to right, then down. The
    // long boxes and the notes take a line of their own, the others go two to a line.
    std::stable_sort(campos.begin(), campos.end(), [this](const Campo& a, const Campo& b) {
        auto lugar = [this](const Campo& c) {
            const qsizetype i = ficha_.ordemEnter.indexOf(QString::fromLatin1(c.nome));
            return i < 0 ? ficha_.ordemEnter.size() : i;
        };
        return lugar(a) < lugar(b);
    });
    QHash<QString, QWidget*> caixas;
    int linha = 0;
    int coluna = 0;   // 0 or 2: the pair of columns the next short box takes
    auto poe = [&](QLabel* r, QWidget* e, bool longa) {
        if (longa && coluna != 0) {
            ++linha;
            coluna = 0;
        }
        r->setBuddy(e);
        ge->addWidget(r, linha, coluna);
        ge->addWidget(e, linha, coluna + 1, 1, longa ? 3 : 1);
        coluna = longa || coluna == 2 ? 0 : 2;
        if (coluna == 0) ++linha;
    };
    for (const Campo& c : campos) {
        const QString nome = QString::fromLatin1(c.nome);
        auto* r = new QLabel(QString::fromUtf8(c.rotulo), frameClientes_);
        if (nome == "observacao" && ficha_.observacaoEmLinhas) {
            // Enter is a new line here; the notes are shown and stored by mostraRegistro/Salvar.
            notas_ = new QPlainTextEdit(frameClientes_);
            notas_->setObjectName(nome);
            notas_->setTabChangesFocus(true);
            notas_->setFixedHeight(notas_->fontMetrics().lineSpacing() * 4 + 12);
            poe(r, notas_, true);
            caixas.insert(nome, notas_);
            continue;
        }
        QLineEdit* e = caixa(nome, frameClientes_, c.limite);
        const bool longa = c.limite >= 50 || nome == "observacao";
        // A box of 50 characters shows them all.
        if (c.limite >= 50) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(c.limite, u'X')) + 12);
        ligacoes().liga(e, QString::fromLatin1(c.campo));
        caixas.insert(nome, e);
        if (nome == "nascimento" && !ficha_.nascimentoVisivel) {
            // Bound but never shown, and read-only so no store ever changes it.
            e->setReadOnly(true);
            e->hide();
            delete r;
            continue;
        }
        poe(r, e, longa);
        if (nome != "observacao") modulo1::selecionaAoEntrar(e);
    }
    ge->setColumnStretch(1, 1);
    ge->setColumnStretch(3, 1);
    Codigo_ = static_cast<QLineEdit*>(caixas.value("Codigo"));
    Codigo_->setReadOnly(true);   // given by the register, never typed
    nome_ = static_cast<QLineEdit*>(caixas.value("nome"));

    Incluir_ = botao("Incluir", "&Incluir", this);
    Excluir_ = botao("Excluir", "&Excluir", this);
    Alterar_ = botao("Alterar", "&Alterar", this);
    Salvar_ = botao("Salvar", "&Salvar", this);
    Cancelar_ = botao("Cancelar", "&Cancelar", this);
    Localizar_ = botao("Localizar", "&Localizar", this);
    Sair_ = botao("Sair", "&Sair", this);
    connect(Incluir_, &QPushButton::clicked, this, &CadastroPessoas::Incluir);
    connect(Excluir_, &QPushButton::clicked, this, &CadastroPessoas::Excluir);
    connect(Alterar_, &QPushButton::clicked, this, &CadastroPessoas::Alterar);
    connect(Salvar_, &QPushButton::clicked, this, &CadastroPessoas::Salvar);
    connect(Cancelar_, &QPushButton::clicked, this, &CadastroPessoas::Cancelar);
    connect(Localizar_, &QPushButton::clicked, this, &CadastroPessoas::Localizar);
    connect(Sair_, &QPushButton::clicked, this, &CadastroPessoas::Sair);

    QList<QWidget*> ordem;
    for (const QString& n : ficha_.ordemEnter) ordem << caixas.value(n);
    enterSegue(ordem, Salvar_);

    // The edit frame is drawn over the list: while a row is open the list cannot move it.
    visivelEditando({frameClientes_});
    visivelNavegando({DBGrid1_});
    soNavegando({DBGrid1_, Localizar_});
}

QGridLayout* CadastroPessoas::listaEFicha()
{
    // The edit frame lies where the list is, and the place fits either: the window keeps one
    // size in both modes, so an add never pushes it past the bottom of the screen.
    auto* l = new QGridLayout;
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1_), static_cast<QWidget*>(frameClientes_)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        l->addWidget(w, 0, 0);
    }
    return l;
}

void CadastroPessoas::abre()
{
    carrega(g::CaminhoBanco, ficha_.consultaAbertura);
    if (cursor().erro().numero == ErroTabelaInexistente) {
        criaTabela();
        carrega(g::CaminhoBanco, ficha_.consultaAbertura, false);
    }
    // An unreadable table would look like an empty register, and adding to it would fail unseen.
    if (const Erro e = cursor().erro())
        msg::MsgBox(QString::fromUtf8("Não foi possível abrir o cadastro de %1.\n").arg(ficha_.quemPlural) + e.descricao,
                    msg::Critical);
}

void CadastroPessoas::mostraRegistro()
{
    ui::JanelaCadastro::mostraRegistro();
    if (!notas_) return;
    notasMostradas_ = temRegistro() || cursor().editando() ? cursor().campo("Observacao").toString() : QString();
    notas_->setPlainText(notasMostradas_);
}

bool CadastroPessoas::temRegistro() const
{
    const Cursor& c = cursor();
    return !c.EOF_() && !c.BOF() && c.posicao() >= 0;
}

QString CadastroPessoas::proximoCodigoLivre(Erro* erro) const
{
    Erro e;
    const QVariant maior = banco::valor(g::CaminhoBanco, ficha_.maiorCodigoSql, {}, &e);
    if (erro) *erro = e;
    return codigoDe(maior.toLongLong() + 1);
}

void CadastroPessoas::Incluir()
{
    if (modo() != Modo::Navegar) return;
    Cursor& c = cursor();
    c.RecordSource = QStringLiteral("SELECT * FROM %1 ORDER BY codigo").arg(ficha_.tabela);
    c.Parametros.clear();
    (void)dados().refresh();   // an unreadable set lists nothing; the store then reports it
    // What the next code would be now; the store takes the one free at that moment.
    const QString codigo = proximoCodigoLivre(nullptr);
    if (codigo.toLongLong() > CodigoMaximo) {
        msg::MsgBox(ultimoCodigo(), msg::Exclamation);
        return;
    }
    (void)comecaInclusao();    // a refused AddNew is taken up again, and reported, at Salvar
    if (notas_) notas_->clear();
    Codigo_->setText(codigo);
    nome_->setFocus();
}

void CadastroPessoas::Alterar()
{
    if (modo() != Modo::Navegar || !temRegistro()) return;
    mostraRegistro();       // the row the list points at, into the boxes
    (void)comecaEdicao();   // a refused Edit is taken up again, and reported, at Salvar
    nome_->setFocus();
}

void CadastroPessoas::Salvar()
{
    if (modo() == Modo::Navegar) return;
    nome_->setText(br::maiusculas(nome_->text()));
    const bool novo = modo() == Modo::Incluir;
    const QString esperado = Codigo_->text();
    const QString falhou = QString::fromUtf8("Não foi possível gravar o %1, Verifique!!!").arg(ficha_.quem);
    auto extras = [&](Cursor& c) {
        if (notas_ && (novo || notas_->toPlainText() != notasMostradas_)
            && !c.define("Observacao", notas_->toPlainText().isEmpty() ? QVariant() : QVariant(notas_->toPlainText())))
            return false;
        return gravaExtras(c);
    };
    if (!novo) {
        QWidget* recusada = nullptr;
        // One row, one statement: no transaction of our own is needed.
        if (!armazenaCaixas(extras, &recusada)) {
            msg::MsgBox(falhou + "\n" + cursor().erro().descricao, msg::Critical);
            if (recusada) recusada->setFocus();
            return;
        }
        concluiGravacao();
        Sair_->setFocus();
        return;
    }

    // The code is taken and the row stored in one transaction: no other workstation can take
    // the same code in between. Nothing in here waits for the user.
    QString codigo;
    QString motivo;
    QWidget* recusada = nullptr;
    bool gravou = false;
    {
        banco::Transacao t(g::CaminhoBanco);
        if (!t.ativa()) {
            motivo = t.erro().descricao;
        } else {
            Erro e;
            codigo = proximoCodigoLivre(&e);
            if (e) {
                motivo = e.descricao;
            } else if (codigo.toLongLong() > CodigoMaximo) {
                motivo = ultimoCodigo();
            } else {
                auto comCodigo = [&](Cursor& c) { return c.define("Codigo", codigo) && extras(c); };
                if (!armazenaCaixas(comCodigo, &recusada)) motivo = cursor().erro().descricao;
                else if (!t.confirma()) motivo = t.erro().descricao;
                else gravou = true;
            }
        }
    }
    if (!gravou) {
        // A row Updated and then undone with the transaction is no row: read the set again.
        if (!cursor().editando()) (void)dados().refresh();
        Codigo_->setText(esperado);
        msg::MsgBox(falhou + "\n" + motivo, msg::Critical);
        if (recusada) recusada->setFocus();
        return;
    }
    concluiGravacao();
    // The user was shown another code: say which one the row has.
    if (codigo.toLongLong() > esperado.toLongLong())
        msg::MsgBox(QString::fromUtf8("O código %1 foi tomado em outra estação enquanto o cadastro era feito.\n"
                                      "O %2 foi gravado com o código %3.")
                        .arg(esperado, ficha_.quem, codigo),
                    msg::Information);
    else if (codigo != esperado)
        msg::MsgBox(QString::fromUtf8("O %1 foi gravado com o código %2.").arg(ficha_.quem, codigo), msg::Information);
    Sair_->setFocus();
}

void CadastroPessoas::Cancelar()
{
    if (modo() != Modo::Navegar) cancela();
}

void CadastroPessoas::Excluir()
{
    if (modo() != Modo::Navegar) return;
    if (!shell::ExigeAdministrador()) return;
    if (!temRegistro()) return;
    Cursor& c = cursor();
    const QString nome = c.campo("Nome").toString();
    if (msg::MsgBox(QString::fromUtf8("Confirma Exclusão -> ") + nome, msg::YesNo | msg::Question | ficha_.padraoExcluir,
                    ficha_.tituloExcluir)
        != msg::Yes)
        return;
    if (!c.Delete()) {
        msg::MsgBox(QString::fromUtf8("Não foi possível excluir o %1, Verifique!!!\n").arg(ficha_.quem) + c.erro().descricao,
                    msg::Critical);
        return;
    }
    (void)dados().refresh();   // an unreadable set shows empty
    mostraRegistro();
}

void CadastroPessoas::Localizar()
{
    if (modo() != Modo::Navegar) return;
    const QString resposta = msg::InputBox("Digite o Codigo ou Nome Cliente.:", "Localizar Cliente");
    bool numero = false;
    const double n = br::paraNumero(resposta, &numero);
    if (!numero) {
        if (vaiParaEscolhido(resposta)) mostraRegistro();
        return;
    }
    if (!dados().procura("Codigo = ?", {codigoDe(n)})) {
        msg::MsgBox(QString::fromUtf8("Cliente não Localizado"));
        return;
    }
    mostraRegistro();
}

void CadastroPessoas::Sair()
{
    if (modo() != Modo::Navegar) {
        cancela();
        return;
    }
    sai();
}

} // namespace catalogo
