// What the client and supplier registers do alike, run on each: the delete question and its
// access check, the find by code, the Enter keys and a store that fails.
#include "apoio_cadastros.h"
#include "support/Dados.h"
#include "support/Restaura.h"
#include "shop/CursorClientes.h"
#include "catalogue/FrmCadClientes.h"
#include "catalogue/FrmCadFornecedor.h"
#include "data/Globais.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using apoio::atual;
using apoio::caixa;
using apoio::editando;
using apoio::enter;
using apoio::lista;
using teste::clica;
using teste::digita;

QPushButton* Salvar(QWidget* w) { return teste::filho<QPushButton>(w, "Salvar"); }

// The lambdas put off building the windows: this array is filled before main runs, too early for a
// QWidget, which needs a QApplication. The fields go by position, so a field added to Cadastro
// needs its value at the same place in both rows.
const apoio::Cadastro cadastros[] = {
    {"Clientes", "CadClientes", "Excluir Cliente", msg::DefaultButton1, "Não foi possível gravar o cliente, Verifique!!!",
     {"nascimento", "rg", "cpf", "endereco", "bairro", "cidade", "estado", "cep", "telefone", "celular", "email"},
     [] { return std::unique_ptr<QDialog>(new catalogo::FrmCadClientes); }},
    {"Fornecedores", "CadFornecedor", "Excluir Fornecedor", msg::DefaultButton2,
     "Não foi possível gravar o fornecedor, Verifique!!!",
     {"rg", "cpf", "endereco", "bairro", "cep", "estado", "telefone", "celular", "email"},
     [] { return std::unique_ptr<QDialog>(new catalogo::FrmCadFornecedor); }},
};

// Each TEST_P below runs once per row of cadastros, and GetParam supplies the table, texts and
// window that differ.
struct Cadastros : ::testing::TestWithParam<apoio::Cadastro> {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    std::unique_ptr<QDialog> janela;
    void SetUp() override
    {
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        g::ClienteVenda = 0;
    }
    // The window has to go while the installation still stands. Members are destroyed in reverse
    // order, so without this reset restaura would be undone before janela was closed.
    void TearDown() override { janela.reset(); }
    QDialog* abre()
    {
        janela = GetParam().abre();
        janela->show();
        // Qt gives keyboard focus only within the active window, so the hasFocus checks below
        // depend on this call.
        QApplication::setActiveWindow(janela.get());
        return janela.get();
    }
    void insere(const QString& cod, const QString& nome)
    {
        // A table name cannot be bound as a parameter, so it is put into the text; the values are
        // bound.
        inst.sql(inst.bancoPrincipal(), QStringLiteral("INSERT INTO %1 (Codigo, Nome) VALUES (?, ?)").arg(GetParam().tabela),
                 {cod, nome});
    }
    QStringList linhas()
    {
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  QStringLiteral("SELECT Codigo, IFNULL(Nome, '') FROM %1 ORDER BY Codigo").arg(GetParam().tabela));
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

TEST_P(Cadastros, ExcluirPerguntaComOPadraoDoCadastro)
{
    insere("00001", "ALFA");
    insere("00002", "BETA");
    // The sale names ALFA's code, so the last check can show that the journal row outlives the
    // deleted record.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo, CodCli) VALUES (1, 'Venda A Vista Dinheiro', '00001')");
    QDialog* w = abre();
    {
        // Each click has its own Mensagens, so mostradas holds only the question that this click
        // raised.
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão -> ALFA"), msg::No);
        clica(w, "Excluir");
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        const msg::Caixa& c = msgs.mostradas()[0];
        EXPECT_EQ(c.titulo, GetParam().tituloExcluir);
        EXPECT_EQ(c.botoes(), msg::YesNo);
        EXPECT_EQ(c.icone(), msg::Question);
        EXPECT_EQ(c.padrao(), GetParam().padraoExcluir);
    }
    EXPECT_EQ(linhas().size(), 2);
    {
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Confirma Exclusão -> ALFA"), msg::Yes);
        clica(w, "Excluir");
    }
    EXPECT_EQ(linhas(), QStringList{"00002 | BETA"});
    // The grid has a third column, the telephone, which insere leaves unset; hence the empty last
    // part.
    EXPECT_EQ(teste::linhasDaGrade(lista(w)), QStringList{"00002 | BETA | "});
    // Deleting touches nothing else: the journal keeps the row that names the code.
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT CodCli FROM MovCaixa"), QStringList{"00001"});
}

// The operator's delete opens the supervisor dialog first. Refusing it must end the action there,
// with no delete question and the row kept.
TEST_P(Cadastros, ExcluirDeOperadorPassaPeloSupervisor)
{
    insere("00001", "ALFA");
    g::TipoUsuario = "OPERADOR";
    QDialog* w = abre();
    teste::Modais modais;
    modais.quando("frmSenhaTemp", apoio::recusaSupervisor);
    teste::Mensagens msgs;   // a refusal shows nothing of the register
    clica(w, "Excluir");
    EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    EXPECT_EQ(linhas(), QStringList{"00001 | ALFA"});
}

TEST_P(Cadastros, LocalizarPorCodigo)
{
    insere("00012", "DOZE");
    insere("00001", "UM");
    // The cases share one window and their order matters: 999 is expected to stay on UM because
    // the case before it moved there. Answers come without leading zeros, so 12 has to find 00012.
    // The prompt and the not-found text are the same in both registers.
    const struct { const char* resposta; const char* atual; bool naoLocalizado; } casos[] = {
        {"12", "DOZE", false},
        {"1", "UM", false},
        {"999", "UM", true},   // stays where it was
    };
    QDialog* w = abre();
    for (const auto& k : casos) {
        teste::Mensagens msgs;
        msgs.esperaEntrada("Digite o Codigo ou Nome Cliente.:", k.resposta);
        if (k.naoLocalizado) msgs.espera(QString::fromUtf8("Cliente não Localizado"));
        clica(w, "Localizar");
        EXPECT_EQ(atual(w), k.atual) << k.resposta;
    }
    EXPECT_EQ(g::ClienteVenda, 0) << "a find by code attaches no client to the sale";
}

TEST_P(Cadastros, EnterSegueAOrdemDasCaixasMenosNasObservacoes)
{
    QDialog* w = abre();
    clica(w, "Incluir");
    const QStringList ordem = QStringList{"nome"} + GetParam().ordemEnter;
    // Focus is set by hand on each box, so one wrong step does not upset the next. Clients have 12
    // boxes and so 11 steps, suppliers 10 boxes and 9 steps.
    for (int i = 0; i + 1 < ordem.size(); ++i) {
        auto* c = caixa(w, qPrintable(ordem[i]));
        c->setFocus();
        enter(c);
        EXPECT_TRUE(caixa(w, qPrintable(ordem[i + 1]))->hasFocus()) << ordem[i].toStdString();
    }
    // The last box leads to the Salvar button without pressing it: the frame is still open and the
    // table still empty at the end.
    auto* email = caixa(w, "email");
    email->setFocus();
    enter(email);
    EXPECT_TRUE(teste::filho<QPushButton>(w, "Salvar")->hasFocus());
    auto* obs = teste::filho<QWidget>(w, "observacao");
    obs->setFocus();
    enter(obs);
    EXPECT_TRUE(obs->hasFocus());
    EXPECT_TRUE(editando(w));
    EXPECT_TRUE(linhas().isEmpty());
}

TEST_P(Cadastros, EnterETabSeguemAsCaixasNaOrdemEmQueEstaoNaTela)
{
    // Read as a page: each box Enter reaches lies to the right on the same line, or lower down.
    QDialog* w = abre();
    w->show();
    QApplication::setActiveWindow(w);
    clica(w, "Incluir");
    const QStringList ordem = QStringList{"nome"} + GetParam().ordemEnter;
    for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
        // Focus is set only once per key here; after that each key press starts from where the
        // last one landed, so the ASSERT below stops at the first wrong box.
        caixa(w, "nome")->setFocus();
        for (int i = 0; i + 1 < ordem.size(); ++i) {
            QWidget* antes = caixa(w, qPrintable(ordem[i]));
            teste::tecla(tecla);
            QWidget* depois = QApplication::focusWidget();
            ASSERT_EQ(depois->objectName(), ordem[i + 1]) << ordem[i].toStdString() << " " << tecla;
            // Positions are taken relative to the window, since boxes inside different parents
            // have coordinates that cannot be compared.
            const QPoint a = antes->mapTo(w, QPoint(0, 0));
            const QPoint d = depois->mapTo(w, QPoint(0, 0));
            // Tops less than half a box apart count as one line. With a height of 24, tops at 100
            // and 108 share a line and the next box must lie further right; tops at 100 and 130 do
            // not, and it must lie lower.
            const bool mesmaLinha = qAbs(a.y() - d.y()) < antes->height() / 2;
            EXPECT_TRUE(mesmaLinha ? d.x() > a.x() : d.y() > a.y())
                << ordem[i].toStdString() << " -> " << ordem[i + 1].toStdString();
        }
    }
}

TEST_P(Cadastros, EntrarNumaCaixaSelecionaOTexto)
{
    QDialog* w = abre();
    clica(w, "Incluir");
    const QStringList caixas = QStringList{"nome"} + GetParam().ordemEnter;
    for (const QString& n : caixas) {
        auto* c = caixa(w, qPrintable(n));
        c->setText("abc");
        c->deselect();
        // Focus has to leave the box first, because setFocus on a widget that already has it
        // raises no focus event. The deselect above makes sure that the selection found comes from
        // entering.
        Salvar(w)->setFocus();
        c->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(teste::aguarda([c] { return c->selectedText() == "abc"; })) << n.toStdString();
    }
}

// A failed store must lose nothing: the frame stays open with its code and name, and a second
// Salvar in the same window succeeds.
TEST_P(Cadastros, GravacaoQueFalhaEAvisadaEOsDadosFicam)
{
    QDialog* w = abre();
    clica(w, "Incluir");
    digita(w, "nome", "perdido");
    {
        // The simulated full disk lasts only for this block, so the Salvar after it can write.
        teste::DiscoCheio cheio;
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8(GetParam().falhaGravar), msg::OK, true);
        clica(w, "Salvar");
    }
    EXPECT_TRUE(editando(w));
    EXPECT_EQ(caixa(w, "nome")->text(), "PERDIDO");
    EXPECT_EQ(caixa(w, "Codigo")->text(), "00001");
    EXPECT_TRUE(linhas().isEmpty());
    clica(w, "Salvar");
    EXPECT_EQ(linhas(), QStringList{"00001 | PERDIDO"});
}

TEST_P(Cadastros, ListaMostraCodigoNomeETelefoneSemRolarDeLado)
{
    QDialog* w = abre();
    w->show();
    auto* lista = apoio::lista(w);
    QApplication::processEvents();
    // A scroll bar whose maximum is 0 has nowhere to scroll, so the three columns fit the width.
    // Pending events are run first, so that the layout has settled before it is measured.
    EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0);
    for (int c = 0; c < 3; ++c) EXPECT_GT(lista->columnWidth(c), 0) << c;
    // M is among the widest letters, so the name column has room for at least 20 characters.
    EXPECT_GE(lista->columnWidth(1), lista->fontMetrics().horizontalAdvance(QString(20, u'M')));

    // The edit frame takes the list's place while a row is open: the window fits a 1024x768 screen.
    teste::clica(w, "Incluir");
    EXPECT_TRUE(apoio::editando(w));
    EXPECT_FALSE(lista->isVisible());
    // Measured while the edit frame is open; 740 leaves 28 pixels of a 768-line screen for what
    // surrounds the window.
    EXPECT_LE(w->sizeHint().height(), 740);
    teste::clica(w, "Cancelar");
    EXPECT_TRUE(lista->isVisible());
}

// The register's name ends the test name, as in Registros/Cadastros.LocalizarPorCodigo/Clientes.
// Googletest accepts only letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Registros, Cadastros, ::testing::ValuesIn(cadastros),
                         [](const ::testing::TestParamInfo<apoio::Cadastro>& i) { return std::string(i.param.nome); });

} // namespace
