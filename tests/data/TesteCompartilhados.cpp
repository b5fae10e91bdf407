/*
 * Follows one shared cursor through its life: registered with a loader, loaded at the first
 * cursor() call, handed out as the same object until libera or liberaTodos drops it, then loaded
 * afresh. The cargas counter shows when the loader really runs, and the record position shows that
 * callers share state.
 */
#include "support/Harness.h"
#include "data/CursoresCompartilhados.h"

#include <gtest/gtest.h>

namespace {

TEST(CursoresCompartilhados, CriadoNoPrimeiroUsoComoODonoCarregaELiberado)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A'), ('2', 'B')");
    int cargas = 0;
    compartilhados::registra("frmTeste.dtaProdutos", [&](Cursor& c) {
        ++cargas;
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "CadProdutos";
        EXPECT_TRUE(c.Refresh());
        // Leaves the cursor on code 2, so a later "1" can come only from the MoveFirst made
        // through c.
        EXPECT_TRUE(c.MoveLast());
    });
    EXPECT_FALSE(compartilhados::existe("frmTeste.dtaProdutos"));
    EXPECT_EQ(cargas, 0);
    Cursor& c = compartilhados::cursor("frmTeste.dtaProdutos");
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(c.campo("Codigo").toString(), "2");
    EXPECT_TRUE(c.MoveFirst());
    // Same object for every user, whatever the spelling of the name.
    EXPECT_EQ(&compartilhados::cursor("FRMTESTE.DTAPRODUTOS"), &c);
    EXPECT_EQ(compartilhados::cursor("frmTeste.dtaProdutos").campo("Codigo").toString(), "1");
    EXPECT_EQ(cargas, 1);
    EXPECT_TRUE(compartilhados::existe("frmteste.dtaprodutos"));

    compartilhados::libera("frmTeste.dtaProdutos");
    EXPECT_FALSE(compartilhados::existe("frmTeste.dtaProdutos"));
    // The next reference loads again, as the window's load would.
    EXPECT_EQ(compartilhados::cursor("frmTeste.dtaProdutos").campo("Codigo").toString(), "2");
    EXPECT_EQ(cargas, 2);
    compartilhados::liberaTodos();
    EXPECT_FALSE(compartilhados::existe("frmTeste.dtaProdutos"));
    // The loader holds inst and cargas by reference, so it is replaced before they go out of
    // scope.
    compartilhados::registra("frmTeste.dtaProdutos", nullptr);
}

} // namespace
