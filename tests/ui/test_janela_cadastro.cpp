/*
 * Drives a small register window through browsing, editing and adding, and a hidden load over two
 * cursors through loading and unloading. The window takes its record from a shared cursor, shows
 * it in bound boxes and, when the save button is pressed, sends them back to the table, where a
 * second cursor reads the result. The shared cursor is set up at its first use and released when
 * the window is destroyed. In the hidden load, the first use of one cursor brings the load of
 * both.
 */
#include "support/Harness.h"
#include "ui/CargaOculta.h"
#include "ui/JanelaCadastro.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A register window as the system's windows are made on the base: three bound boxes and a button.
class Ficha : public ui::JanelaCadastro {
public:
    Ficha(compartilhados::Compartilhado& dono, const QString& banco) : ui::JanelaCadastro(dono, nullptr)
    {
        setObjectName("frmFicha");
        nome_ = caixa("txtNome");
        preco_ = caixa("txtPreco");
        codigo_ = caixa("txtCodigo");
        codigo_->setReadOnly(true);
        ativo_ = new QCheckBox(this);
        ativo_->setObjectName("chkAtivo");
        gravar_ = botao("Gravar", "&Gravar", this, "Gravar a ficha");
        // The count goes up before the save is tried, so a refused save counts as a press too. The
        // result can be dropped because the failure reaches the user as a message that begins with
        // this text.
        connect(gravar_, &QPushButton::clicked, this, [this] { ++gravacoes; (void)gravaCaixas("Não gravou"); });
        ligacoes().liga(nome_, "Nome");
        ligacoes().liga(preco_, "Preco", ui::Formato::Moeda);
        ligacoes().liga(codigo_, "Codigo");
        ligacoes().liga(ativo_, "Ativo");
        // Enter goes from the name to the price and from there to the button, which gets the focus
        // but is not pressed.
        enterSegue({nome_, preco_}, gravar_);
        auto* excluir = botao("Excluir", "&Excluir", this);
        auto* quadro = new QWidget(this);
        quadro->setObjectName("fraEntrada");
        // These three lists follow the mode: Excluir is enabled while browsing, Gravar while
        // editing, and the frame is visible while editing.
        soNavegando({excluir});
        soEditando({gravar_});
        visivelEditando({quadro});
        // Comes last, when the boxes, their bindings and the mode lists are all in place for the
        // first record.
        carrega(banco, "Ficha");
    }
    using ui::JanelaCadastro::cancela;
    using ui::JanelaCadastro::comecaEdicao;
    using ui::JanelaCadastro::comecaInclusao;
    using ui::JanelaCadastro::cursor;
    // Counts clicks on the button, not records stored.
    int gravacoes = 0;
    QList<Modo> modos;

protected:
    // Keeps the modes in the order they were reported, so a test can also see a report that came
    // twice.
    void aoMudarModo(Modo m) override { modos << m; }

private:
    QLineEdit* caixa(const char* nome)
    {
        auto* c = new QLineEdit(this);
        c->setObjectName(nome);
        return c;
    }
    // The window is the Qt parent of these widgets and deletes them with itself.
    QLineEdit *nome_, *preco_, *codigo_;
    QCheckBox* ativo_;
    QPushButton* gravar_;
};

struct Cadastro : ::testing::Test {
    void SetUp() override
    {
        teste::garanteAplicacao();
        inst.sql(inst.bancoPrincipal(), "CREATE TABLE Ficha (Codigo TEXT, Nome TEXT, Preco CURRENCY, Ativo BIT)");
        // In the new table these rows get rowid 1 and 2, so a record added by a test is rowid 3.
        inst.sql(inst.bancoPrincipal(), "INSERT INTO Ficha VALUES ('1', 'ARROZ', 12.5, 1), ('2', 'FEIJAO', 8, 0)");
    }
    // Declared before the shared cursor and so destroyed after it, since the cursor's setup takes
    // its database path from here.
    teste::Instalacao inst;
    int preparos = 0;
    compartilhados::Compartilhado dta{"frmFicha.dtaFicha", [this](Cursor& c) {
        ++preparos;
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "Ficha";
        (void)c.Refresh();
    }};
    // Reads the row through a cursor of its own, so it shows what the table holds and not what the
    // window has pending. A missing row gives "-", and a field without a value leaves its place
    // empty, as in "|SAL|2|false".
    QString linha(int rowid)
    {
        Cursor c;
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = QString("SELECT Codigo, Nome, Preco, Ativo FROM Ficha WHERE rowid = %1").arg(rowid);
        if (!c.Refresh() || c.EOF_()) return "-";
        return c.campo("Codigo").toString() + "|" + c.campo("Nome").toString() + "|" + c.campo("Preco").toString()
               + "|" + c.campo("Ativo").toString();
    }
    template <class T> T* f(QWidget* w, const char* n) { return teste::filho<T>(w, n); }
};

TEST_F(Cadastro, MostraORegistroNoFormatoDoCampoEGravaSoOQueMudou)
{
    Ficha w(dta, inst.caminhoWindowsPrincipal());
    w.show();
    EXPECT_EQ(f<QLineEdit>(&w, "txtNome")->text(), "ARROZ");
    EXPECT_EQ(f<QLineEdit>(&w, "txtPreco")->text(), "12,50");
    EXPECT_TRUE(f<QCheckBox>(&w, "chkAtivo")->isChecked());
    EXPECT_EQ(f<QPushButton>(&w, "Gravar")->toolTip(), "Gravar a ficha");
    // Opening the window reports browsing once; a second report would make the list longer and
    // fail here.
    EXPECT_EQ(w.modos, QList<ui::JanelaCadastro::Modo>{ui::JanelaCadastro::Modo::Navegar});

    ASSERT_TRUE(w.comecaEdicao());
    EXPECT_EQ(w.modo(), ui::JanelaCadastro::Modo::Editar);
    // Another workstation changes the name meanwhile: an untouched box does not overwrite it.
    inst.sql(inst.bancoPrincipal(), "UPDATE Ficha SET Nome = 'ARROZ INTEGRAL' WHERE rowid = 1");
    f<QLineEdit>(&w, "txtPreco")->setText("13,40");
    f<QLineEdit>(&w, "txtCodigo")->setText("99");   // read-only: never stored
    QTest::mouseClick(f<QPushButton>(&w, "Gravar"), Qt::LeftButton);
    EXPECT_EQ(w.modo(), ui::JanelaCadastro::Modo::Navegar);
    // The typed 13,40 is stored as 13.4, the name keeps the other workstation's value, and the
    // code stays 1 despite the 99 set in its box.
    EXPECT_EQ(linha(1), "1|ARROZ INTEGRAL|13.4|true");
}

TEST_F(Cadastro, InclusaoGravaTodasAsCaixasEFalhaApontaACaixa)
{
    Ficha w(dta, inst.caminhoWindowsPrincipal());
    w.show();
    // QApplication::focusWidget() gives null while no window of the program is active, so the
    // focus checks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.comecaInclusao());
    EXPECT_EQ(f<QLineEdit>(&w, "txtNome")->text(), "");
    f<QLineEdit>(&w, "txtNome")->setText("SAL");
    f<QLineEdit>(&w, "txtPreco")->setText("dois reais");
    {
        teste::Mensagens m;
        // Has to be announced before the click, because the save runs and reports its failure
        // while the click is still being handled.
        m.espera("Não gravou\nTipo de dados incompatível no campo Preco");
        QTest::mouseClick(f<QPushButton>(&w, "Gravar"), Qt::LeftButton);
    }
    EXPECT_EQ(w.modo(), ui::JanelaCadastro::Modo::Incluir) << "the typing stays";
    EXPECT_EQ(QApplication::focusWidget(), f<QLineEdit>(&w, "txtPreco"));
    EXPECT_EQ(f<QLineEdit>(&w, "txtNome")->text(), "SAL");
    // The name was acceptable, but the refused price keeps the whole record out of the table.
    EXPECT_EQ(linha(3), "-");

    // Corrects the price in the same inclusion: the mode is still Incluir and the name need not be
    // typed again.
    f<QLineEdit>(&w, "txtPreco")->setText("2,00");
    QTest::mouseClick(f<QPushButton>(&w, "Gravar"), Qt::LeftButton);
    EXPECT_EQ(linha(3), "|SAL|2|false") << "every box of a new record, the read-only one left out";
    EXPECT_EQ(w.cursor().RecordCount(), 3);
}

TEST_F(Cadastro, EnterSegueNasCaixasEApertaOBotao)
{
    Ficha w(dta, inst.caminhoWindowsPrincipal());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.comecaEdicao());
    auto* nome = f<QLineEdit>(&w, "txtNome");
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f<QLineEdit>(&w, "txtPreco"));
    // Qt gives the keypad its own key code, Key_Enter, apart from Key_Return, so both have to move
    // the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), f<QPushButton>(&w, "Gravar"));
    EXPECT_EQ(w.gravacoes, 0) << "Enter in a box never presses a button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.gravacoes, 1);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Cadastro, EscEFecharLargamAEdicaoESairLiberaOCursor)
{
    // May outlive the window because the cursor belongs to the shared object; the window merely
    // uses it.
    Cursor* guardado = nullptr;
    {
        Ficha w(dta, inst.caminhoWindowsPrincipal());
        guardado = &w.cursor();
        w.show();
        // One digit for each state: Excluir enabled, Gravar enabled, frame visible. Browsing
        // therefore reads "100" and editing "011".
        auto estado = [&] {
            return QString("%1%2%3").arg(f<QPushButton>(&w, "Excluir")->isEnabled())
                .arg(f<QPushButton>(&w, "Gravar")->isEnabled()).arg(f<QWidget>(&w, "fraEntrada")->isVisible());
        };
        EXPECT_EQ(estado(), "100") << "browsing";
        ASSERT_TRUE(w.comecaEdicao());
        EXPECT_EQ(estado(), "011") << "editing";
        f<QLineEdit>(&w, "txtNome")->setText("NUNCA");
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(estado(), "100") << "browsing again";
        EXPECT_TRUE(w.isVisible()) << "Esc first drops the edit";
        EXPECT_EQ(w.modo(), ui::JanelaCadastro::Modo::Navegar);
        EXPECT_FALSE(w.cursor().editando());
        EXPECT_EQ(f<QLineEdit>(&w, "txtNome")->text(), "ARROZ");

        ASSERT_TRUE(w.comecaEdicao());
        f<QLineEdit>(&w, "txtNome")->setText("NUNCA");
        w.close();
        EXPECT_FALSE(w.isVisible()) << "the close box leaves, dropping the edit";
        EXPECT_FALSE(w.cursor().editando());
        // Closing hides the window, but the object lives until the end of this block, and it is
        // its destruction that gives the cursor back.
        EXPECT_TRUE(dta.emUso());
    }
    EXPECT_FALSE(dta.emUso()) << "unloading releases the shared cursor";
    // The released cursor is emptied, not destroyed, so the old pointer can still be asked and
    // finds no records.
    EXPECT_EQ(guardado->RecordCount(), 0);
    EXPECT_EQ(linha(1), "1|ARROZ|12.5|true");
    // The next use sets it up afresh through the same object.
    EXPECT_EQ(&dta(), guardado);
    EXPECT_EQ(dta().RecordCount(), 2);
}

// The hidden load of a window over two cursors, as the settings window has it.
struct Oculta : ::testing::Test {
    // Static because the window and its cursors are static too and live on from one test to the
    // next.
    static inline int cargas = 0;
    static inline bool liberaNaCarga = false;
    static compartilhados::Compartilhado& a();
    static compartilhados::Compartilhado& b();
    static ui::CargaOculta& janela()
    {
        // Takes the functions a and b, not the cursors. Each cursor is built at the first call of
        // its function, so this object and the cursors, which refer to each other, need no fixed
        // order of construction.
        static ui::CargaOculta j({&a, &b}, [] {
            ++cargas;
            if (liberaNaCarga) janela().descarrega();   // as an upgrade unloads it
        });
        return j;
    }
    void SetUp() override
    {
        teste::garanteAplicacao();
        // An earlier test may have left the window loaded; without this the next first use would
        // find it loaded and count nothing.
        janela().descarrega();
        cargas = 0;
        liberaNaCarga = false;
    }
};
compartilhados::Compartilhado& Oculta::a()
{
    // The setup does not touch the cursor it is given: it only tells the window of the first use,
    // and the load does the rest.
    static compartilhados::Compartilhado c("frmOculta.dtaA", [](Cursor&) { janela().primeiroUso(); });
    return c;
}
compartilhados::Compartilhado& Oculta::b()
{
    static compartilhados::Compartilhado c("frmOculta.dtaB", [](Cursor&) { janela().primeiroUso(); });
    return c;
}

TEST_F(Oculta, PrimeiroUsoDeQualquerCursorCarregaUmaVez)
{
    EXPECT_FALSE(janela().carregada());
    (void)b().cursor();
    // The setup of b calls primeiroUso, which loads the window and sets up a as well. The setup of
    // a makes the same call, yet one load is counted.
    EXPECT_EQ(cargas, 1);
    EXPECT_TRUE(janela().carregada());
    EXPECT_TRUE(a().emUso()) << "the load set both up";
    (void)a().cursor();
    janela().carrega();
    // Neither a use of a cursor already set up nor carrega on a loaded window loads again.
    EXPECT_EQ(cargas, 1);

    // One released alone is the window unloaded: the next use loads again.
    a().libera();
    EXPECT_FALSE(janela().carregada());
    (void)a().cursor();
    EXPECT_EQ(cargas, 2);

    janela().descarrega();
    EXPECT_FALSE(a().emUso());
    EXPECT_FALSE(b().emUso());
    janela().carrega();
    EXPECT_EQ(cargas, 3);
    janela().recarrega();
    // Unlike carrega, recarrega loads a window that is already loaded, taking the count from 3 to
    // 4.
    EXPECT_EQ(cargas, 4);
}

TEST_F(Oculta, DescarregarDentroDaCargaNaoSoltaOsCursoresDebaixoDela)
{
    liberaNaCarga = true;
    janela().carrega();
    EXPECT_EQ(cargas, 1);
    // The unload asked for during the load leaves the window unloaded, but the cursors stay in
    // use, since the load that called it is still running on them.
    EXPECT_FALSE(janela().carregada());
    EXPECT_TRUE(a().emUso());
    EXPECT_TRUE(b().emUso());
    // The window itself is created on its first showing and goes when it unloads.
    liberaNaCarga = false;
    janela().carrega();
    // A QPointer turns null when its object is deleted, which lets the last check see the dialog
    // go.
    QPointer<QDialog> d = janela().janela([] { return new QDialog; });
    EXPECT_EQ(janela().janela([] { return new QDialog; }), d.data());
    janela().descarrega();
    // A deferred deletion waits for the event loop, which is not running here, so it has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
}

TEST_F(Oculta, CargaQueEncerraDeixaAJanelaDescarregada)
{
    static bool lanca = false;
    static compartilhados::Compartilhado c("frmOculta.dtaC", [](Cursor&) {});
    static ui::CargaOculta j({[]() -> compartilhados::Compartilhado& { return c; }}, [] {
        if (lanca) throw teste::ProgramaEncerrado(0);
    });
    lanca = true;
    EXPECT_THROW(j.carrega(), teste::ProgramaEncerrado);
    EXPECT_FALSE(j.carregada());
    // The exception must clear the loading state on its way out, or the second carrega below would
    // find a load still in progress.
    EXPECT_FALSE(j.emCarga());
    lanca = false;
    j.carrega();
    EXPECT_TRUE(j.carregada());
    j.descarrega();
}

} // namespace
