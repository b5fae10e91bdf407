// A window's view over a shared cursor follows what is done to the cursor elsewhere (another
// window's refresh, plain code, a release), with nobody telling the window.
#include "support/Harness.h"
#include "support/Janelas.h"
#include "data/CursoresCompartilhados.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"

#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window listing the shared catalogue, as a register window does.
struct JanelaDaLista {
    explicit JanelaDaLista(compartilhados::Compartilhado& dta)
    {
        dados = new ui::Dados(dta.semPreparo(), &janela);
        auto* modelo = new ui::ModeloCursor(*dados, {{"Codigo", "Codigo"}, {"Produto", "Produto"}}, &janela);
        grade = new QTableView(&janela);
        modelo->acompanha(grade);
        (new QVBoxLayout(&janela))->addWidget(grade);
        janela.show();
    }
    QStringList linhas() const { return teste::linhasDaGrade(grade); }
    int linhaAtual() const { return grade->currentIndex().row(); }

    QWidget janela;
    ui::Dados* dados = nullptr;
    QTableView* grade = nullptr;
};

struct VistaCompartilhada : ::testing::Test {
    teste::Instalacao inst;
    compartilhados::Compartilhado dta{"frmTeste.dtaProdutos", [this](Cursor& c) {
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "SELECT * FROM CadProdutos ORDER BY Codigo";
        if (c.Refresh()) (void)c.MoveLast();
    }};
    void produto(const char* codigo, const char* nome)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES (?, ?)", {codigo, nome});
    }
};

TEST_F(VistaCompartilhada, ListaSegueReleituraFeitaPorOutraJanelaEPorCodigo)
{
    produto("1", "ARROZ");
    produto("2", "FEIJAO");
    JanelaDaLista lista(dta);
    EXPECT_TRUE(lista.linhas().isEmpty());
    (void)dta.cursor();   // the first user sets it up: the list shows the set on its last row
    EXPECT_EQ(lista.linhas(), (QStringList{"1 | ARROZ", "2 | FEIJAO"}));
    EXPECT_EQ(lista.linhaAtual(), 1);

    // Another window reads it again through its own data control.
    produto("3", "SAL");
    {
        QWidget outra;
        ui::Dados dadosDaOutra(dta.cursor(), &outra);
        ASSERT_TRUE(dadosDaOutra.refresh());
    }
    EXPECT_EQ(lista.linhas(), (QStringList{"1 | ARROZ", "2 | FEIJAO", "3 | SAL"}));
    EXPECT_EQ(lista.linhaAtual(), 0);

    // Plain code reads it again and stands on a product: the list meets it on that row.
    produto("4", "OLEO");
    Cursor& c = dta.cursor();
    {
        const Cursor::AvisoAdiado umAviso(c);
        ASSERT_TRUE(c.Refresh());
        ASSERT_TRUE(c.FindFirst("Codigo = ?", {QStringLiteral("3")}));
    }
    EXPECT_EQ(lista.linhas().size(), 4);
    EXPECT_EQ(lista.linhaAtual(), 2);

    // Re-pointed at another set.
    c.RecordSource = "SELECT * FROM CadProdutos WHERE Produto LIKE 'F%'";
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(lista.linhas(), QStringList{"2 | FEIJAO"});

    // The owner unloads: the list empties, and shows the set again at the next use.
    dta.libera();
    EXPECT_TRUE(lista.linhas().isEmpty());
    (void)dta.cursor();
    EXPECT_EQ(lista.linhas().size(), 4);
    EXPECT_EQ(lista.linhaAtual(), 3);
}

// The list's own clicks still move the shared cursor, and a window closed stops listening.
TEST_F(VistaCompartilhada, JanelaFechadaDeixaDeOuvir)
{
    produto("1", "ARROZ");
    produto("2", "FEIJAO");
    Cursor& c = dta.cursor();
    auto lista = std::make_unique<JanelaDaLista>(dta);
    int avisos = 0;
    QObject::connect(lista->dados, &ui::Dados::conjuntoMudou, [&] { ++avisos; });
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(avisos, 1);
    lista->grade->setCurrentIndex(lista->grade->model()->index(1, 0));
    EXPECT_EQ(c.campo("Codigo").toString(), "2");
    lista.reset();
    ASSERT_TRUE(c.Refresh());   // nothing left to tell; nothing touches the closed window
    dta.libera();
    EXPECT_EQ(avisos, 1);
}

} // namespace
