#include "JanelaCadastro.h"
#include "platform/Mensagens.h"
#include "platform/Skin.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

JanelaCadastro::JanelaCadastro(compartilhados::Compartilhado& dono, QWidget* pai)
    : QDialog(pai), dono_(&dono), dados_(new Dados(dono.semPreparo(), this))
{
    iniciaComum();
}

JanelaCadastro::JanelaCadastro(QWidget* pai)
    : QDialog(pai), proprio_(std::make_unique<Cursor>()), dados_(new Dados(*proprio_, this))
{
    iniciaComum();
}

void JanelaCadastro::iniciaComum() { enter_ = new TeclaEnter(this); }

JanelaCadastro::~JanelaCadastro()
{
    if (dono_ && dono_->emUso()) dono_->libera();
}

QPushButton* JanelaCadastro::botao(const QString& nome, const QString& texto, QWidget* pai, const QString& dica)
{
    return botaoCadastro(nome, texto, pai, dica);
}

QHBoxLayout* JanelaCadastro::fileira(const QList<QPushButton*>& botoes)
{
    auto* l = new QHBoxLayout;
    for (QPushButton* b : botoes) l->addWidget(b);
    return l;
}

void JanelaCadastro::dispoe(const QList<QWidget*>& partes, const QList<QPushButton*>& botoes)
{
    auto* raiz = new QVBoxLayout(this);
    for (QWidget* p : partes) raiz->addWidget(p);
    raiz->addLayout(fileira(botoes));
}

QLineEdit* JanelaCadastro::caixa(const QString& nome, QWidget* pai, int limite)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    if (limite > 0) c->setMaxLength(limite);
    return c;
}

void JanelaCadastro::enterSegue(const QList<QWidget*>& caixas, QWidget* depois)
{
    for (int k = 0; k < caixas.size(); ++k) {
        QWidget* proximo = k + 1 < caixas.size() ? caixas[k + 1] : depois;
        enter_->quando(caixas[k], [proximo] { if (proximo) proximo->setFocus(); });
    }
}

void JanelaCadastro::carrega(const QString& banco, const QString& fonte, bool comSkin)
{
    if (comSkin) skin::aplica(this);
    const bool preparadoAgora = dono_ && !dono_->emUso();
    if (dono_) (void)dono_->cursor();   // in use from now on; set afresh just below
    Cursor& c = cursor();
    // Just set up with this very set (its views told by the set-up): a large table is not read twice.
    const bool mesmoConjunto = preparadoAgora && !c.erro() && c.DatabaseName == banco && c.RecordSource == fonte
                               && c.Parametros.isEmpty();
    c.DatabaseName = banco;
    c.RecordSource = fonte;
    // A set that cannot be read leaves the window empty, as the data control does.
    if (!mesmoConjunto) (void)dados_->refresh();
    mostraRegistro();
    defineModo(Modo::Navegar);
}

void JanelaCadastro::defineModo(Modo m)
{
    modo_ = m;
    const bool pendente = m != Modo::Navegar;
    for (QWidget* w : soNavegando_) w->setEnabled(!pendente);
    for (QWidget* w : soEditando_) w->setEnabled(pendente);
    for (QWidget* w : visivelEditando_) w->setVisible(pendente);
    for (QWidget* w : visivelNavegando_) w->setVisible(!pendente);
    aoMudarModo(m);
}

bool JanelaCadastro::comecaInclusao()
{
    Cursor& c = cursor();
    if (c.editando()) (void)c.CancelUpdate();   // a pending record is always cancellable
    novo_ = c.AddNew();
    ligacoes_.limpa();
    defineModo(Modo::Incluir);
    return novo_;
}

bool JanelaCadastro::comecaEdicao()
{
    defineModo(Modo::Editar);
    Cursor& c = cursor();
    if (c.editando()) return true;
    // A table without the record: the first store creates it.
    novo_ = c.EOF_() || c.posicao() < 0;
    return novo_ ? c.AddNew() : c.Edit();
}

bool JanelaCadastro::retoma()
{
    Cursor& c = cursor();
    if (c.editando()) return true;
    if (modo_ == Modo::Incluir) return novo_ = c.AddNew();
    novo_ = c.EOF_() || c.posicao() < 0;
    return novo_ ? c.AddNew() : c.Edit();
}

bool JanelaCadastro::armazenaCaixas(const std::function<bool(Cursor&)>& antes, QWidget** recusada)
{
    Cursor& c = cursor();
    if (recusada) *recusada = nullptr;
    if (!retoma()) return false;
    if (antes && !antes(c)) return false;
    const FalhaGravacao f = ligacoes_.grava(c, novo_);
    if (f) {
        if (recusada) *recusada = f.caixa;
        return false;
    }
    return c.Update();
}

void JanelaCadastro::concluiGravacao()
{
    novo_ = false;
    dados_->mudouConjunto();
    mostraRegistro();
    defineModo(Modo::Navegar);
}

bool JanelaCadastro::gravaCaixas(const QString& mensagem)
{
    QWidget* recusada = nullptr;
    if (!armazenaCaixas({}, &recusada)) {
        // The user's typing stays in the boxes and the window in its mode.
        msg::MsgBox(mensagem + "\n" + cursor().erro().descricao, msg::Critical);
        if (recusada) recusada->setFocus();
        return false;
    }
    concluiGravacao();
    return true;
}

void JanelaCadastro::cancela()
{
    Cursor& c = cursor();
    if (c.editando()) (void)c.CancelUpdate();
    novo_ = false;
    (void)dados_->refresh();   // a set that cannot be read again shows empty
    mostraRegistro();
    defineModo(Modo::Navegar);
}

void JanelaCadastro::sai()
{
    Cursor& c = cursor();
    if (c.editando()) (void)c.CancelUpdate();
    QDialog::reject();
}

void JanelaCadastro::reject()
{
    if (esc_ == Esc::CancelaPrimeiro && modo_ != Modo::Navegar) {
        cancela();
        return;
    }
    sai();
}

void JanelaCadastro::closeEvent(QCloseEvent* e)
{
    // The close box leaves even with a record pending: it is dropped, as on unloading.
    if (modo_ != Modo::Navegar) cancela();
    QDialog::closeEvent(e);
}

}
