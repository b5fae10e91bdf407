#include "support/Harness.h"
#include "data/CursoresCompartilhados.h"

#include <gtest/gtest.h>

namespace {

struct Produtos {
    const teste::Instalacao& inst;
    int cargas = 0;
    compartilhados::Compartilhado dta{"frmTeste.dtaProdutos", [this](Cursor& c) {
        ++cargas;
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "CadProdutos";
        ASSERT_TRUE(c.Refresh());
        ASSERT_TRUE(c.MoveLast());
    }};
};

TEST(CursoresCompartilhados, PreparadoNoPrimeiroUsoComoODonoCarregaELiberado)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A'), ('2', 'B')");
    Produtos p{inst};
    EXPECT_FALSE(p.dta.emUso());
    EXPECT_EQ(p.cargas, 0);
    Cursor& c = p.dta.cursor();
    EXPECT_EQ(p.cargas, 1);
    EXPECT_EQ(c.campo("Codigo").toString(), "2");
    ASSERT_TRUE(c.MoveFirst());
    // Same object for every user; the set-up runs once per use.
    EXPECT_EQ(&p.dta(), &c);
    EXPECT_EQ(p.dta().campo("Codigo").toString(), "1");
    EXPECT_EQ(p.cargas, 1);
    EXPECT_TRUE(p.dta.emUso());
    EXPECT_EQ(p.dta.nome(), "frmTeste.dtaProdutos");

    p.dta.libera();
    EXPECT_FALSE(p.dta.emUso());
    EXPECT_EQ(p.cargas, 1);
    // The next reference loads again, as the window's load would.
    EXPECT_EQ(p.dta().campo("Codigo").toString(), "2");
    EXPECT_EQ(p.cargas, 2);
}

TEST(CursoresCompartilhados, ReferenciaGuardadaAtravesDaLiberacaoLeOConjuntoNovo)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A')");
    Produtos p{inst};
    Cursor& guardada = p.dta();
    ASSERT_TRUE(guardada.Edit());
    ASSERT_TRUE(guardada.define("Produto", "NUNCA GRAVADO"));

    p.dta.libera();
    // Reset in place: no set, no source, no pending edit — and still a valid object.
    EXPECT_FALSE(guardada.editando());
    EXPECT_EQ(guardada.RecordCount(), 0);
    EXPECT_TRUE(guardada.RecordSource.isEmpty());
    EXPECT_TRUE(guardada.DatabaseName.isEmpty());
    EXPECT_TRUE(guardada.campos().isEmpty());

    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('2', 'B')");
    EXPECT_EQ(&p.dta(), &guardada);
    EXPECT_EQ(guardada.RecordCount(), 2);
    EXPECT_EQ(guardada.campo("Codigo").toString(), "2");
    ASSERT_TRUE(guardada.MoveFirst());
    EXPECT_EQ(guardada.campo("Produto").toString(), "A") << "the pending edit was dropped, not stored";
}

TEST(CursoresCompartilhados, LiberaTodosReiniciaCadaUm)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A')");
    Produtos a{inst}, b{inst};
    Cursor& ca = a.dta();
    Cursor& cb = b.dta();
    ASSERT_EQ(ca.RecordCount(), 1);
    ASSERT_EQ(cb.RecordCount(), 1);
    compartilhados::liberaTodos();
    EXPECT_FALSE(a.dta.emUso());
    EXPECT_FALSE(b.dta.emUso());
    EXPECT_EQ(ca.RecordCount(), 0);
    EXPECT_EQ(cb.RecordCount(), 0);
    EXPECT_EQ(b.dta().RecordCount(), 1);
    EXPECT_EQ(b.cargas, 2);
    EXPECT_EQ(a.cargas, 1) << "only the cursor used again is set up again";
}

TEST(CursoresCompartilhados, PreparoQueUsaOProprioCursorNaoRepete)
{
    int cargas = 0;
    compartilhados::Compartilhado* eu = nullptr;
    compartilhados::Compartilhado dta("frmTeste.dtaEu", [&](Cursor& c) {
        ++cargas;
        EXPECT_EQ(&eu->cursor(), &c);   // in use before its set-up runs
    });
    eu = &dta;
    (void)dta();
    EXPECT_EQ(cargas, 1);
}

} // namespace
