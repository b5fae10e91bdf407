// Enter on a focused button presses it, in every window of the program, as Space does: a cashier
// who Tabs to "Confirmar" and presses Enter gets what a click gives.
#include "apoio_janelas.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

using apoio_janelas::Janelas;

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
        for (int k : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            if (const Outro* o = outroSentido(janela, b)) {
                b->setFocus(Qt::TabFocusReason);
                teste::tecla(k);
                EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), o->foco) << onde;
                EXPECT_EQ(pressionado.count(), 0) << onde;
                continue;
            }
            pressionado.clear();
            teste::tecla(k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(pressionado.count(), 1) << onde << (k == Qt::Key_Enter ? " (Enter do teclado numérico)" : "");
        }
        *vistos << b->objectName();
    }
}

TEST_F(Janelas, EnterNoBotaoComFocoOPressionaEmTodaJanela)
{
    for (const apoio_janelas::Janela& j : apoio_janelas::todas()) {
        QStringList vistos;
        abre(j, [&](QWidget* w) { enterEmCadaBotao(w, &vistos); });
        // The sales screen and the reprint go by keys alone and the about box has no button: the
        // others have some.
        const bool semBotoes = QString(j.nome) == "frmVendas" || QString(j.nome) == "frmSobre"
                               || QString(j.nome) == "frmReimprimir";
        EXPECT_EQ(vistos.isEmpty(), semBotoes) << j.nome << ": " << vistos.join(", ").toStdString();
    }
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
