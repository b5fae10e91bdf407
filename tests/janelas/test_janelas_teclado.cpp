// Enter in every window of the program, as it opens and with its frames and panels shown: on a
// focused button it presses it, as Space does (a cashier who Tabs to "Confirmar" and presses Enter
// gets what a click gives); in a box it moves on, unless the system gives it another meaning.
#include "apoio_janelas.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>

namespace {

using apoio_janelas::Janela;
using apoio_janelas::Janelas;

// The main Enter and the keypad's, as the keyboard gives each.
const struct Tecla {
    int tecla;
    Qt::KeyboardModifiers mods;
    const char* nome;
} teclas[] = {{Qt::Key_Return, Qt::NoModifier, "Enter"}, {Qt::Key_Enter, Qt::KeypadModifier, "Enter do teclado numérico"}};

// Each window as it opens and, when it has one, in its largest mode: the buttons and boxes of
// both are tried.
std::vector<Janela> estados()
{
    std::vector<Janela> r;
    for (const Janela& j : apoio_janelas::todas()) {
        if (j.maior) {
            Janela aberta = j;
            aberta.maior = {};
            r.push_back(aberta);
        }
        r.push_back(j);
    }
    return r;
}

std::string onde(const Janela& j, const QWidget* c)
{
    return std::string(j.nome) + (j.maior ? " (maior)" : "") + "." + c->objectName().toStdString();
}

// Buttons whose Enter the system gives another meaning.
struct Outro { const char* janela; const char* botao; const char* foco; };
const Outro outros[] = {
    {"frmCadSenhas", "Gravar", "Sair"},   // Enter on Gravar moves to Sair, it does not store
};

const Outro* outroSentido(const QWidget* janela, const QAbstractButton* b)
{
    for (const Outro& o : outros)
        if (janela->objectName() == o.janela && b->objectName() == o.botao) return &o;
    return nullptr;
}

// Each button a user can reach with Tab, pressed by Enter at the focus. What the buttons do is
// cut off first: only the press is looked at, and the window stays as it is for the next one.
void enterEmCadaBotao(QWidget* janela, QStringList* vistos)
{
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
        if (!b->isVisible() || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus)) continue;
        const std::string onde = (janela->objectName() + "." + b->objectName()).toStdString();
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy pressionado(b, &QAbstractButton::clicked);
        b->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), b) << onde;
        for (const Tecla& t : teclas) {
            if (const Outro* o = outroSentido(janela, b)) {
                b->setFocus(Qt::TabFocusReason);
                teste::tecla(t.tecla, t.mods);
                EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), o->foco) << onde;
                EXPECT_EQ(pressionado.count(), 0) << onde;
                continue;
            }
            pressionado.clear();
            teste::tecla(t.tecla, t.mods);
            EXPECT_EQ(pressionado.count(), 1) << onde << " (" << t.nome << ")";
        }
        *vistos << b->objectName();
    }
}

// A box the user types into and reaches with Tab (an editable combo box itself, not its line edit).
bool caixaEditavel(QWidget* c)
{
    if (!c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus)) return false;
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget())
               && !qobject_cast<QAbstractSpinBox*>(e->parentWidget());
    if (auto* k = qobject_cast<QComboBox*>(c)) return k->isEditable();
    if (auto* k = qobject_cast<QAbstractSpinBox*>(c)) return !k->isReadOnly();
    if (auto* k = qobject_cast<QPlainTextEdit*>(c)) return !k->isReadOnly();
    if (auto* k = qobject_cast<QTextEdit*>(c)) return !k->isReadOnly();
    return false;
}

QList<QWidget*> caixasEditaveis(QWidget* janela)
{
    QList<QWidget*> r;
    for (QWidget* c : janela->findChildren<QWidget*>())
        if (caixaEditavel(c)) r << c;
    return r;
}

// Boxes where Enter may stay: the focus stays, with the message, the window or the new line given.
struct Fica {
    const char* janela;
    const char* caixa;
    const char* mensagem = nullptr;   // none: nothing is said
    const char* abre = nullptr;       // the window Enter opens (closed again at once)
    bool novaLinha = false;           // the notes take Enter as a new line
};
const Fica ficam[] = {
    {"frmSenhaTemp", "txtSenha"},                                    // the supervisor presses OK
    {"frmCadClientes", "observacao", nullptr, nullptr, true},
    {"frmCadFornecedor", "observacao"},                              // a single line with no Enter of its own
    {"frmVendas", "txtPesquisa"},                                    // nothing typed, nothing to look up
    {"frmEntrada", "txtPesquisa", nullptr, "frmConsultaDescr"},      // nothing typed: the product picker
    {"frmAdaPreco", "Text1", "O valor não pode ser igual a zero"},   // its preset price, zero
};

const Fica* fica(const QWidget* janela, const QWidget* caixa)
{
    for (const Fica& f : ficam)
        if (janela->objectName() == f.janela && caixa->objectName() == f.caixa) return &f;
    return nullptr;
}

QString textoDe(const QWidget* c)
{
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
    if (auto* k = qobject_cast<const QComboBox*>(c)) return k->currentText();
    if (auto* k = qobject_cast<const QAbstractSpinBox*>(c)) return k->text();
    if (auto* k = qobject_cast<const QPlainTextEdit*>(c)) return k->toPlainText();
    if (auto* k = qobject_cast<const QTextEdit*>(c)) return k->toPlainText();
    return {};
}

TEST_F(Janelas, EnterNoBotaoComFocoOPressionaEmTodaJanela)
{
    QMap<QString, QStringList> vistos;
    for (const Janela& j : estados()) abre(j, [&](QWidget* w) { enterEmCadaBotao(w, &vistos[j.nome]); });
    for (auto v = vistos.cbegin(); v != vistos.cend(); ++v) {
        // The sales screen and the reprint go by keys alone and the about box has no button: the
        // others have some.
        const bool semBotoes = v.key() == "frmVendas" || v.key() == "frmSobre" || v.key() == "frmReimprimir";
        EXPECT_EQ(v.value().isEmpty(), semBotoes) << v.key().toStdString() << ": " << v.value().join(", ").toStdString();
    }
}

TEST_F(Janelas, EnterNaCaixaSegueEmTodaJanela)
{
    QStringList vistas;
    for (const Janela& j : estados()) {
        // The boxes as the window shows them; then each tried on a window opened afresh, since
        // what Enter does there (a lookup, a question) is not cut off.
        int caixas = 0;
        abre(j, [&](QWidget* w) { caixas = int(caixasEditaveis(w).size()); });
        for (int i = 0; i < caixas; ++i) {
            for (const Tecla& t : teclas) {
                abre(j, [&](QWidget* w) {
                    const QList<QWidget*> todas = caixasEditaveis(w);
                    ASSERT_EQ(todas.size(), caixas) << j.nome;
                    QWidget* c = todas[i];
                    const Fica* f = fica(w, c);
                    if (f && f->abre) modaisEmUso->quando(f->abre, [](QWidget* x) { x->close(); });
                    QApplication::setActiveWindow(w);
                    c->setFocus(Qt::TabFocusReason);
                    ASSERT_EQ(QApplication::focusWidget(), c) << onde(j, c);
                    const QString antes = textoDe(c);
                    const size_t ditas = mensagens->mostradas().size();
                    const QStringList abertas = modaisEmUso->abertas();
                    teste::tecla(t.tecla, t.mods);
                    QApplication::processEvents();
                    vistas << QString::fromLatin1(j.nome) + "." + c->objectName();
                    if (QApplication::focusWidget() != c) return;   // moved on
                    const std::string aqui = onde(j, c) + " (" + t.nome + ")";
                    ASSERT_TRUE(f) << aqui << ": Enter não sai da caixa";
                    QStringList novas;
                    for (size_t m = ditas; m < mensagens->mostradas().size(); ++m) novas << mensagens->mostradas()[m].texto;
                    EXPECT_EQ(novas, f->mensagem ? QStringList{QString::fromUtf8(f->mensagem)} : QStringList()) << aqui;
                    EXPECT_EQ(modaisEmUso->abertas().mid(abertas.size()), f->abre ? QStringList{f->abre} : QStringList()) << aqui;
                    EXPECT_EQ(textoDe(c), f->novaLinha ? antes + "\n" : antes) << aqui;
                });
            }
        }
    }
    // The frames and panels shown over their windows are reached too.
    for (const char* c : {"frmMovCaixa.dtFinal", "frmMovCaixa.valor", "frmRelatApagar.Final", "frmRelatReceber.Final",
                          "frmRelartValidade.Final", "frmDuplicatas.vencimento", "frmDuplicatas.Final",
                          "frmDuplicatas.desconto", "frmDuplicatasAlterar.valor"})
        EXPECT_TRUE(vistas.contains(c)) << c;
}

TEST_F(Janelas, EnterNoBotaoDoLogin)
{
    // The login is the one window shown before the main window.
    shell::MdiPrincipal::descarrega();
    teste::Mensagens msgs;
    msgs.tolerarInesperadas();
    auto* login = new shell::FrmLogin;
    login->show();
    QApplication::setActiveWindow(login);
    QStringList vistos;
    enterEmCadaBotao(login, &vistos);
    EXPECT_EQ(vistos, (QStringList{"Acessar", "Sair"}));
    delete login;
}

} // namespace
