#pragma once
// What the walkthroughs share: a run of the program from its start, the menus and the tool bar
// as a user reaches them, the register windows filled in by keys, and the supervisor's answers.
#include "apoio_config.h"
#include "apoio_principal.h"
#include "support/Dados.h"
#include "support/Janelas.h"
#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include "shell/FrmConfigura.h"
#include "shell/FrmLogin.h"
#include "shell/FrmTemas.h"
#include "shell/MdiPrincipal.h"
#include "shell/Module1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <QTableView>
#include <QToolButton>
#include <deque>

namespace percurso {

// The visible top-level window with this name, or nullptr.
inline QWidget* janelaVisivel(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

// What a new start of the program would find: no window, no login state, nothing loaded.
inline void novaExecucao(const teste::Instalacao& inst)
{
    apoio::fechaJanelas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    configura::descarrega();
    temas::descarrega();
    temas::descarregaSkin();
    compartilhados::liberaTodos();
    banco::fechaTodos();
    g::limpa();
    Q_UNUSED(inst);
}

// Starts the program as the desktop does; the login window it leaves on screen.
inline QWidget* iniciaPrograma()
{
    EXPECT_EQ(modulo1::Main(), 0);
    QWidget* login = janelaVisivel("frmLogin");
    if (!login) throw std::runtime_error("o login não apareceu");
    return login;
}

// Name, Enter, password, Enter, Enter on "Acessar": the login by keys alone.
inline void entraPeloTeclado(QWidget* login, const QString& usuario, const QString& senha)
{
    auto* txtUsuario = teste::filho<QLineEdit>(login, "txtUsuario");
    auto* txtSenha = teste::filho<QLineEdit>(login, "txtSenha");
    auto* acessar = teste::filho<QPushButton>(login, "Acessar");
    QTest::keyClicks(txtUsuario, usuario);
    QTest::keyClick(txtUsuario, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), txtSenha);
    QTest::keyClicks(txtSenha, senha);
    QTest::keyClick(txtSenha, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), acessar);
    QTest::keyClick(acessar, Qt::Key_Return);
}

// Opens a menu of the menu bar with the mouse and clicks one of its items.
inline void escolheMenu(QMainWindow* m, const char* menu, const char* item)
{
    auto* mn = teste::filho<QMenu>(m, menu);
    auto* a = m->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(mn->actions().contains(a)) << item << " fora de " << menu;
    ASSERT_TRUE(a->isEnabled() && a->isVisible()) << item;
    QMenuBar* barra = m->menuBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(mn->menuAction()).center());
    ASSERT_TRUE(teste::aguarda([mn] { return mn->isVisible(); })) << menu << " não abriu";
    QTest::mouseClick(mn, Qt::LeftButton, {}, mn->actionGeometry(a).center());
    if (mn->isVisible()) mn->hide();
}

// Clicks an item that stands on the menu bar itself ("&Sair", "Sob&re").
inline void clicaMenuBar(QMainWindow* m, const char* item)
{
    auto* a = m->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(m->menuBar()->actions().contains(a) && a->isVisible() && a->isEnabled()) << item;
    QMenuBar* barra = m->menuBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(a).center());
}

inline void clicaBarra(QMainWindow* m, const char* botao)
{
    auto* b = teste::filho<QPushButton>(m, botao);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << botao;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Typing and clicking as every window test does.
using teste::clica;
using teste::clicaItem;
using teste::clicaMarca;
using teste::digita;
using teste::digitaCombo;

// In the user register: a new user stored by "Incluir" ... "Gravar".
inline void cadastraUsuario(QWidget* cadSenhas, const QString& nome, const QString& senha, const QString& tipo)
{
    clica(cadSenhas, "Incluir");
    digita(cadSenhas, "Usuario", nome);
    digita(cadSenhas, "Senha", senha);
    auto* t = teste::filho<QComboBox>(cadSenhas, "Tipo");
    t->lineEdit()->selectAll();
    QTest::keyClicks(t->lineEdit(), tipo);
    clica(cadSenhas, "Gravar");
    EXPECT_TRUE(teste::filho<QPushButton>(cadSenhas, "Incluir")->isEnabled()) << "back to browsing";
    EXPECT_EQ(teste::filho<QLineEdit>(cadSenhas, "Usuario")->text(), br::maiusculas(nome));
}

// In the cash-operator window: a new operator stored by "Incluir" ... "Gravar".
inline void cadastraOperador(QWidget* opCaixa, const QString& codigo, const QString& nome)
{
    clica(opCaixa, "Incluir");
    digita(opCaixa, "txtCodigo", codigo);
    digita(opCaixa, "txtNome", nome);
    clica(opCaixa, "Gravar");
    EXPECT_FALSE(teste::filho<QGroupBox>(opCaixa, "fraIncluir")->isVisible());
}

// Picks a row of the cash-operator list by clicking it.
inline void clicaOperador(QWidget* opCaixa, const QString& nome)
{
    auto* grade = teste::filho<QTableView>(opCaixa, "GridOpCaixa");
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        if (grade->model()->index(i, 1).data().toString() == nome) {
            const QRect r = grade->visualRect(grade->model()->index(i, 1));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
            ASSERT_EQ(grade->currentIndex().row(), i);
            return;
        }
    ADD_FAILURE() << "operador ausente da lista: " << nome.toStdString();
}

// A modal window's handler that must leave it closed: one left open is a failure and is
// closed, so a broken step cannot hang the walk.
inline std::function<void(QWidget*)> janela(std::function<void(QWidget*)> passos)
{
    return [passos](QWidget* w) {
        passos(w);
        if (w->isVisible()) {
            ADD_FAILURE() << w->objectName().toStdString() << " ficou aberta";
            w->close();
        }
    };
}

// The supervisor's answers, in order, each time frmSenhaTemp shows.
class Supervisor {
public:
    enum Modo { Cancela, Esc, Senha };
    Supervisor& cancela() { fila_.push_back({Cancela, {}}); return *this; }
    Supervisor& esc() { fila_.push_back({Esc, {}}); return *this; }
    Supervisor& senha(const QString& s) { fila_.push_back({Senha, s}); return *this; }
    int pendentes() const { return int(fila_.size()); }
    std::function<void(QWidget*)> manipulador()
    {
        return [this](QWidget* d) {
            if (fila_.empty()) {
                ADD_FAILURE() << "diálogo do supervisor inesperado";
                QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton);
                return;
            }
            const auto r = fila_.front();
            fila_.pop_front();
            auto* caixa = teste::filho<QLineEdit>(d, "txtSenha");
            switch (r.first) {
            case Cancela: QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); break;
            case Esc: QTest::keyClick(caixa, Qt::Key_Escape); break;
            case Senha:
                // Typed, Enter moves to "OK", Enter on "OK" confirms.
                QTest::keyClicks(caixa, r.second);
                QTest::keyClick(caixa, Qt::Key_Return);
                QTest::keyClick(teste::filho<QPushButton>(d, "ok"), Qt::Key_Return);
                break;
            }
            if (d->isVisible()) {
                ADD_FAILURE() << "o diálogo do supervisor ficou aberto";
                d->close();
            }
        };
    }
private:
    std::deque<std::pair<Modo, QString>> fila_;
};

} // namespace percurso
