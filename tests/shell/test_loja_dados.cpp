// The store data window and its shared cursor, driven as the administrator uses them.
#include "support/Harness.h"
#include "support/Dados.h"
#include "support/Janelas.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Skin.h"
#include "shell/FrmCadSenhas.h"
#include "shell/FrmOpCaixa.h"
#include "shell/FrmUsuario.h"
#include "shell/MdiPrincipal.h"
#include "shell/Aparencia.h"
#include "shell/Configuracao.h"
#include "shell/Janelas.h"

#include <QFile>

#include <QApplication>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Object names of the sixteen text boxes, in the order Enter walks them:
// EnterPassaParaACaixaSeguinte takes neighbouring pairs from this list. They are not column names:
// the box mensage1 shows the column mens1, and InscEstad is stored in inscriestad.
const char* const kCaixas[] = {"nome", "Filial", "CNPJ", "InscEstad", "RazSocial", "endereco", "bairro", "cidade",
                               "cep", "estado", "ddd", "tel", "fax", "mensage1", "mensage2", "mensage3"};

// The Usuario row as stored (field name -> text, NULL as "<nulo>"); empty map when no row.
std::map<QString, QString> linha(const teste::Instalacao& inst)
{
    // Names and values are paired by position, which relies on colunas and SELECT * giving the
    // same column order. Keys are lowered so a test can ask for "razsocial" whatever case the
    // table uses, and NULL gets its own text so it can be told from an empty string.
    std::map<QString, QString> r;
    const QStringList nomes = teste::colunas(inst.bancoPrincipal(), "Usuario");
    const std::vector<QVariantList> linhas = teste::linhas(inst.bancoPrincipal(), "SELECT * FROM Usuario");
    // EXPECT rather than ASSERT, as a fatal check cannot be used in a function that returns a
    // value. The code therefore goes on after a mismatch, and the std::min below keeps the loop
    // inside the shorter list.
    EXPECT_LE(linhas.size(), 1u) << "one row only";
    if (linhas.empty()) return r;
    EXPECT_EQ(linhas[0].size(), nomes.size());
    for (int i = 0; i < std::min(int(nomes.size()), int(linhas[0].size())); ++i)
        r[nomes[i].toLower()] = linhas[0][i].isNull() ? QString("<nulo>") : linhas[0][i].toString();
    return r;
}

int contaLinhas(const teste::Instalacao& inst)
{
    return int(teste::linhas(inst.bancoPrincipal(), "SELECT rowid FROM Usuario").size());
}

QLineEdit* caixa(QWidget* w, const char* nome) { return teste::filho<QLineEdit>(w, nome); }
QPushButton* botao(QWidget* w, const char* nome) { return teste::filho<QPushButton>(w, nome); }
using teste::clica;
using teste::digita;

struct Loja : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        g::TipoUsuario = "ADMINISTRADOR";
        // An UPDATE with no WHERE: it counts on the installation already having its one row and
        // would change nothing in an empty table. Data is filled in so that later checks can tell
        // that the window neither shows nor alters it.
        inst.sql(inst.bancoPrincipal(),
                 "UPDATE Usuario SET nome = 'COMERCIO DE TESTE LTDA', RazSocial = 'MERCADINHO TESTE', "
                 "cnpj = '12.345.678/0001-90', tel = '5555-1234', estado = 'SP', mens1 = 'VOLTE SEMPRE', "
                 "Data = '2024-03-01'");
    }
};

// View mode: the boxes are locked and only editar and sair answer. Together with esperaModoEditar
// it checks the four buttons as two opposite pairs, so a window stuck between the modes fails
// both.
void esperaModoVisualizar(QWidget* w)
{
    for (const char* n : kCaixas) EXPECT_FALSE(caixa(w, n)->isEnabled()) << n;
    EXPECT_TRUE(botao(w, "editar")->isEnabled());
    EXPECT_TRUE(botao(w, "sair")->isEnabled());
    EXPECT_FALSE(botao(w, "salvar")->isEnabled());
    EXPECT_FALSE(botao(w, "Cancelar")->isEnabled());
}

void esperaModoEditar(QWidget* w)
{
    for (const char* n : kCaixas) EXPECT_TRUE(caixa(w, n)->isEnabled()) << n;
    EXPECT_FALSE(botao(w, "editar")->isEnabled());
    EXPECT_FALSE(botao(w, "sair")->isEnabled());
    EXPECT_TRUE(botao(w, "salvar")->isEnabled());
    EXPECT_TRUE(botao(w, "Cancelar")->isEnabled());
}

TEST_F(Loja, AbreEmVisualizacaoComALinhaGravada)
{
    shell::FrmUsuario w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmUsuario");
    EXPECT_EQ(w.windowTitle(), "Dados do usuário do sistema");
    esperaModoVisualizar(&w);
    EXPECT_EQ(caixa(&w, "nome")->text(), "COMERCIO DE TESTE LTDA");
    EXPECT_EQ(caixa(&w, "RazSocial")->text(), "MERCADINHO TESTE");
    EXPECT_EQ(caixa(&w, "CNPJ")->text(), "12.345.678/0001-90");
    EXPECT_EQ(caixa(&w, "mensage1")->text(), "VOLTE SEMPRE");
    EXPECT_EQ(caixa(&w, "Filial")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // The backup date is not among the boxes.
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        EXPECT_NE(e->text(), "2024-03-01");
    const struct { const char* nome; int limite; } limites[] = {
        {"nome", 50}, {"cidade", 30}, {"estado", 2}, {"ddd", 3}, {"tel", 10}, {"fax", 10}, {"mensage3", 50}};
    for (const auto& l : limites) EXPECT_EQ(caixa(&w, l.nome)->maxLength(), l.limite) << l.nome;
}

TEST_F(Loja, SalvarPoeZeroEUmNosVaziosEGuardaAsCaixas)
{
    shell::FrmUsuario w;
    w.show();
    clica(&w, "editar");
    esperaModoEditar(&w);
    // These eight cover both rules for an empty box: six get a default on saving (0, or 1 for
    // Filial), while cep and bairro stay empty.
    for (const char* n : {"Filial", "CNPJ", "InscEstad", "ddd", "tel", "fax", "cep", "bairro"}) digita(&w, n, "");
    digita(&w, "RazSocial", "PADARIA PAO BOM");
    digita(&w, "estado", "RJX");    // the box takes two
    digita(&w, "mensage2", "OBRIGADO");
    clica(&w, "salvar");
    esperaModoVisualizar(&w);

    const auto r = linha(inst);
    // Since linha writes NULL as "<nulo>", the empty cep and bairro here mean that an empty string
    // was stored. nome and mens1 were not typed in and must come back as SetUp left them.
    const struct { const char* campo; const char* valor; } esperados[] = {
        {"cnpj", "0"}, {"inscriestad", "0"}, {"ddd", "0"}, {"tel", "0"}, {"fax", "0"}, {"filial", "1"},
        {"cep", ""}, {"bairro", ""}, {"razsocial", "PADARIA PAO BOM"}, {"estado", "RJ"}, {"mens2", "OBRIGADO"},
        {"nome", "COMERCIO DE TESTE LTDA"}, {"mens1", "VOLTE SEMPRE"},
        {"data", "2024-03-01"},   // never touched here
    };
    for (const auto& e : esperados) EXPECT_EQ(r.at(e.campo), e.valor) << e.campo;
    EXPECT_EQ(caixa(&w, "CNPJ")->text(), "0");
    EXPECT_EQ(caixa(&w, "Filial")->text(), "1");
}

TEST_F(Loja, CancelarAbandonaAEdicao)
{
    // The whole row is kept, so a change to any column, not just the two edited ones, makes the
    // later comparison fail.
    const auto antes = linha(inst);
    shell::FrmUsuario w;
    w.show();
    clica(&w, "editar");
    digita(&w, "RazSocial", "OUTRO NOME");
    digita(&w, "CNPJ", "");
    clica(&w, "Cancelar");
    esperaModoVisualizar(&w);
    EXPECT_EQ(caixa(&w, "RazSocial")->text(), "MERCADINHO TESTE");
    EXPECT_EQ(linha(inst), antes);
    // Esc in edit mode is Cancelar; in view mode it leaves.
    clica(&w, "editar");
    digita(&w, "RazSocial", "OUTRO NOME");
    QTest::keyClick(caixa(&w, "RazSocial"), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    esperaModoVisualizar(&w);
    EXPECT_EQ(caixa(&w, "RazSocial")->text(), "MERCADINHO TESTE");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(linha(inst), antes);
}

TEST_F(Loja, SalvarQueFalhaAvisaEMantemAsEdicoes)
{
    // The trigger aborts every UPDATE on Usuario while reads still work, so the window opens
    // normally and only the save fails. It must come after SetUp's own UPDATE, which it would
    // otherwise refuse.
    inst.sql(inst.bancoPrincipal(),
             "CREATE TRIGGER recusa BEFORE UPDATE ON Usuario BEGIN SELECT RAISE(ABORT, 'base bloqueada'); END");
    const auto antes = linha(inst);
    shell::FrmUsuario w;
    w.show();
    clica(&w, "editar");
    digita(&w, "RazSocial", "NOVO NOME FANTASIA");
    digita(&w, "tel", "");
    {
        teste::Mensagens m;
        m.espera("Não foi possível gravar os dados da loja", msg::OK, true);
        clica(&w, "salvar");
    }
    esperaModoEditar(&w);
    EXPECT_EQ(caixa(&w, "RazSocial")->text(), "NOVO NOME FANTASIA");
    EXPECT_EQ(linha(inst), antes);

    inst.sql(inst.bancoPrincipal(), "DROP TRIGGER recusa");
    // Same window, nothing retyped: the edits kept after the failure are what gets stored, and the
    // emptied tel turns into 0 only now.
    clica(&w, "salvar");
    esperaModoVisualizar(&w);
    EXPECT_EQ(linha(inst).at("razsocial"), "NOVO NOME FANTASIA");
    EXPECT_EQ(linha(inst).at("tel"), "0");
}

TEST_F(Loja, EnterPassaParaACaixaSeguinte)
{
    shell::FrmUsuario w;
    w.show();
    clica(&w, "editar");
    // Sixteen names give fifteen steps, from nome to Filial up to mensage2 to mensage3; the last
    // box is checked apart because it leads to a button.
    for (size_t i = 0; i + 1 < std::size(kCaixas); ++i) {
        QTest::keyClick(caixa(&w, kCaixas[i]), Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), caixa(&w, kCaixas[i + 1])) << kCaixas[i];
    }
    QTest::keyClick(caixa(&w, "mensage3"), Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), botao(&w, "salvar"));
    EXPECT_TRUE(w.isVisible());
    esperaModoEditar(&w);   // Enter saved nothing
}

TEST_F(Loja, EnterNoSalvarGravaComoOClique)
{
    shell::FrmUsuario w;
    w.show();
    clica(&w, "editar");
    digita(&w, "mensage3", "ATE LOGO");
    QTest::keyClick(caixa(&w, "mensage3"), Qt::Key_Enter, Qt::KeypadModifier);   // the keypad's Enter
    ASSERT_EQ(w.focusWidget(), botao(&w, "salvar"));
    QTest::keyClick(botao(&w, "salvar"), Qt::Key_Return);
    esperaModoVisualizar(&w);
    EXPECT_EQ(linha(inst).at("mens3"), "ATE LOGO");
}

TEST_F(Loja, EntrarNumaCaixaSelecionaOTexto)
{
    shell::FrmUsuario w;
    w.show();
    // Qt sends focus events only inside the active window, and the selection hangs on entering the
    // box.
    QApplication::setActiveWindow(&w);
    clica(&w, "editar");
    QTest::keyClick(caixa(&w, "nome"), Qt::Key_Tab);
    auto* proxima = caixa(&w, "Filial");
    ASSERT_EQ(w.focusWidget(), proxima);
    // Filial gets a known text with nothing selected, then the focus leaves and comes back, so a
    // selection seen afterwards can only come from entering the box.
    proxima->setText("MATRIZ");
    proxima->deselect();
    QTest::keyClick(proxima, Qt::Key_Backtab);
    QTest::keyClick(caixa(&w, "nome"), Qt::Key_Tab);
    EXPECT_TRUE(teste::aguarda([&] { return proxima->selectedText() == "MATRIZ"; }));
}

TEST_F(Loja, FecharAJanelaEmEdicaoAbandonaAEdicao)
{
    const auto antes = linha(inst);
    shell::FrmUsuario w;
    w.show();
    clica(&w, "editar");
    digita(&w, "RazSocial", "NAO GRAVADO");
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(linha(inst), antes);
}

// A window that another opens wears the main window's skin; the store data window wears none.
TEST_F(Loja, SoAJanelaDeDadosDaLojaFicaSemSkin)
{
    const QString arquivo = inst.raiz() + "/Teste.skn";
    const QByteArray folha = "QDialog { background-color: #c0ffee; }";
    {
        // The inner block closes the file, which flushes it to disk before carregaSkin reads it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(folha);
    }
    ASSERT_TRUE(shell::carregaSkin(arquivo));
    // Unloads the skin on every way out from here, including a failed ASSERT, since a loaded skin
    // outlives the test and would reach windows of later ones.
    struct SemSkin { ~SemSkin() { skin::descarrega(); } } semSkin;
    const struct { const char* janela; std::function<QWidget*()> cria; bool comSkin; } casos[] = {
        {"frmCadSenhas", [] { return new shell::FrmCadSenhas; }, true},
        {"frmOpCaixa", [] { return new shell::FrmOpCaixa; }, true},
        {"frmUsuario", [] { return new shell::FrmUsuario; }, false},
    };
    for (const auto& k : casos) {
        std::unique_ptr<QWidget> w(k.cria());
        EXPECT_EQ(w->objectName(), k.janela);
        EXPECT_EQ(w->styleSheet(), k.comSkin ? QString::fromUtf8(folha) : QString()) << k.janela;
    }
}

// Opened from the main window, the store data window still wears none: a skin on the main
// window must not reach it through the window family either.
TEST_F(Loja, AbertaPelaJanelaPrincipalTambemFicaSemSkin)
{
    shell::MdiPrincipal mdi;
    // A style sheet passes from a parent to its children in Qt while the child's own styleSheet()
    // stays empty, so this test looks at a painted pixel instead of the string.
    mdi.setStyleSheet("QDialog { background-color: #c0ffee; }");
    QColor fundo;
    teste::Modais modais;
    // The handler is set before abreUsuario, and it closes the window itself. fundo starts as an
    // invalid colour, so isValid() below proves that the handler ran.
    modais.quando("frmUsuario", [&](QWidget* w) {
        fundo = w->grab().toImage().pixelColor(2, 2);
        w->close();
    });
    shell::abreUsuario();
    ASSERT_TRUE(fundo.isValid());
    EXPECT_NE(fundo, QColor("#c0ffee"));
}

TEST_F(Loja, SemLinhaOPrimeiroSalvarCriaALinha)
{
    // Removes the row SetUp filled, so the save has nothing to update and must insert. Exactly one
    // row is expected afterwards, with the empty CNPJ still getting its 0.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM Usuario");
    shell::FrmUsuario w;
    w.show();
    EXPECT_EQ(caixa(&w, "nome")->text(), "");
    clica(&w, "editar");
    digita(&w, "RazSocial", "LOJA NOVA");
    clica(&w, "salvar");
    EXPECT_EQ(contaLinhas(inst), 1);
    EXPECT_EQ(linha(inst).at("razsocial"), "LOJA NOVA");
    EXPECT_EQ(linha(inst).at("cnpj"), "0");
}

TEST_F(Loja, CursorCompartilhadoLeALinhaEReleDepoisDaJanela)
{
    // This read takes place before the edit, so the cursor already holds the old row when the
    // window changes it.
    Cursor& c = frmUsuario::DtaUsuario().cursor();
    EXPECT_EQ(c.campo("razsocial").toString(), "MERCADINHO TESTE");
    EXPECT_EQ(c.campo("Tel").toString(), "5555-1234");
    EXPECT_EQ(c.campo("CNPJ").toString(), "12.345.678/0001-90");

    teste::Modais modais;
    modais.quando("frmUsuario", [](QWidget* w) {
        clica(w, "editar");
        digita(w, "RazSocial", "NOME ATUALIZADO");
        clica(w, "salvar");
        clica(w, "sair");
    });
    shell::abreUsuario();
    EXPECT_EQ(modais.abertas(), QStringList{"frmUsuario"});
    // Unloading the window released its cursor: the next reader sees the row afresh.
    EXPECT_FALSE(frmUsuario::DtaUsuario().emUso());
    EXPECT_EQ(frmUsuario::DtaUsuario().cursor().campo("razsocial").toString(), "NOME ATUALIZADO");
}

} // namespace
