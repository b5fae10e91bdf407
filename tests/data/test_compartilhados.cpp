#include "support/Harness.h"
#include "data/CursoresCompartilhados.h"

#include <gtest/gtest.h>
#include <optional>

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


// What a view over the cursor saw at each notice: the set's size and the row it stood on.
struct Vista {
    explicit Vista(Cursor& cursor) : c(cursor) {}
    Cursor& c;
    QStringList vistos;
    Cursor::Inscricao inscricao = c.aoMudarConjunto([this] {
        vistos << QStringLiteral("%1@%2").arg(c.RecordCount()).arg(c.posicao() < 0 ? QStringLiteral("-") : c.campo("Codigo").toString());
    });
};

// A Refresh made anywhere, a new source, a release and a set-up reach whoever watches the
// cursor, without anyone relaying them; a set-up is heard once, already positioned.
TEST(CursoresCompartilhados, QuemOlhaOCursorOuveCadaReleituraELiberacao)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A'), ('2', 'B')");
    Produtos p{inst};
    Vista v{p.dta.semPreparo()};
    (void)p.dta();
    EXPECT_EQ(v.vistos, QStringList{"2@2"}) << "the set-up's Refresh and MoveLast, heard once";

    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('3', 'C')");
    ASSERT_TRUE(p.dta().Refresh());
    p.dta().RecordSource = "SELECT * FROM CadProdutos WHERE Codigo > ? ORDER BY Codigo DESC";
    p.dta().Parametros = {QStringLiteral("1")};
    ASSERT_TRUE(p.dta().Refresh());
    p.dta().RecordSource = "NaoExiste";
    EXPECT_FALSE(p.dta().Refresh());
    p.dta.libera();
    EXPECT_EQ(v.vistos, (QStringList{"2@2", "3@1", "2@3", "0@-", "0@-"}));

    v.vistos.clear();
    compartilhados::liberaTodos();
    (void)p.dta();
    EXPECT_EQ(v.vistos, (QStringList{"0@-", "3@3"}));
}

TEST(CursoresCompartilhados, AvisoAdiadoDaUmSoNoFimEQuandoHouveMudanca)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A'), ('2', 'B')");
    Produtos p{inst};
    Cursor& c = p.dta();
    Vista v{c};
    {
        const Cursor::AvisoAdiado fora(c);
        {
            const Cursor::AvisoAdiado dentro(c);
            ASSERT_TRUE(c.Refresh());
            ASSERT_TRUE(c.Refresh());
            ASSERT_TRUE(c.FindFirst("Codigo = ?", {QStringLiteral("2")}));
        }
        EXPECT_TRUE(v.vistos.isEmpty()) << "held until the outermost scope ends";
    }
    EXPECT_EQ(v.vistos, QStringList{"2@2"});
    {
        const Cursor::AvisoAdiado nada(c);
        ASSERT_TRUE(c.MoveFirst());   // moves are the mover's to tell
    }
    EXPECT_EQ(v.vistos, QStringList{"2@2"});
}

// A view may go before or after its cursor, or drop another view while hearing a notice.
TEST(CursoresCompartilhados, InscricaoSobreviveAoCursorEPodeSairNoMeioDoAviso)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A')");
    Cursor::Inscricao sobra;
    {
        Cursor c;
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "CadProdutos";
        int primeira = 0, segunda = 0;
        std::optional<Cursor::Inscricao> outra;
        Cursor::Inscricao uma = c.aoMudarConjunto([&] {
            ++primeira;
            outra.reset();   // a window closing as it hears the notice
        });
        outra = c.aoMudarConjunto([&] { ++segunda; });
        ASSERT_TRUE(c.Refresh());
        EXPECT_EQ(primeira, 1);
        EXPECT_EQ(segunda, 0) << "a view gone is not called";
        Cursor::Inscricao movida = std::move(uma);
        ASSERT_TRUE(c.Refresh());
        EXPECT_EQ(primeira, 2) << "the moved subscription still hears";
        sobra = c.aoMudarConjunto([] {});
    }
    // The cursor went first: dropping the subscription now touches nothing of it.
    sobra = Cursor::Inscricao();
}

} // namespace
