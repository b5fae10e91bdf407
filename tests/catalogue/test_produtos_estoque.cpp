// The administrator's price change and manual stock adjustment of the product register: what
// they store, what they refuse, and that a failure or a second workstation loses nothing.
#include "apoio_produtos.h"
#include "catalogue/FrmCadProd.h"
#include "data/Banco.h"
#include "support/OutraEstacao.h"

#include <QApplication>
#include <QProcess>

namespace {

using apoio_produtos::caixa;
using apoio_produtos::grade;
using teste::clica;

using Estoque = apoio_produtos::Produtos;

const char* kPreco = "Digite o novo valor de venda.";
const char* kQuantidade = "Digite uma quantidade válida.";

// The prompt has to offer the stored price in Brazilian form (7.5 appears as "7,50") and read the
// answer the same way, so "12,5" is stored as 12.5. Stock, CM and MARGEM are read back with the
// price to show that only PV and its date moved.
TEST_F(Estoque, AlterarPrecoOfereceOAtualEGuardaComData)
{
    produto("123", "ARROZ", 7.5, 10);
    catalogo::FrmCadProd w;
    w.show();
    {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(kPreco, "12,5", true, false);
        clica(&w, "AltPreco");
        EXPECT_EQ(msgs.mostradas().at(0).titulo, QString::fromUtf8("Alteração de Preço de Produto"));
        EXPECT_EQ(msgs.padroes, std::vector<QString>{"7,50"});
    }
    EXPECT_EQ(linhas("Codigo, PV, dtAltPreco, QE, CM, MARGEM"), QStringList{"123 | 12.5 | 2024-03-10 | 10 | 0.5 | "});
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)), QStringList{"123 | ARROZ | 10 | R$ 12,50"});
    EXPECT_EQ(caixa(&w, "dtAltPreco")->text(), "10/03/2024");
    // To the cent as the currency format shows it; 0 is a price too (typed at the sale).
    const struct { const char* resposta; bool ok; const char* pv; } casos[] = {
        {"3,456", true, "3.46"}, {"abc", true, "3.46"}, {"", true, "3.46"}, {"9", false, "3.46"}, {"0", true, "0"}};
    // The cases share one window and one product, so their order matters. "3,456" rounds to 3.46,
    // the next three answers must leave that 3.46 in place, and only the final "0" replaces it.
    // The "9" comes with ok false, meaning the box was cancelled with a number typed in it. A box
    // count of 1 is the prompt itself.
    for (const auto& c : casos) {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(kPreco, c.resposta, c.ok, false);
        clica(&w, "AltPreco");
        EXPECT_EQ(msgs.mostradas().size(), 1u) << "nothing shown after the answer: " << c.resposta;
        EXPECT_EQ(linhas("PV"), QStringList{c.pv}) << c.resposta;
    }
    EXPECT_EQ(diario(), QStringList{}) << "a price change writes no journal row";
}

// An adjustment is a signed amount added to the stock, not a new total: 10 + 2.5 gives 12.5, then
// 12.5 - 3 gives 9.5. Each one also leaves a journal row, checked at the end for both signs.
TEST_F(Estoque, LancamentoSomaNaLinhaEEscreveODiario)
{
    produto("123", "ARROZ", 2.0, 10, 1.25);
    catalogo::FrmCadProd w;
    w.show();
    {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "2,5", true, false);
        clica(&w, "AltQDE");
        EXPECT_EQ(msgs.mostradas().at(0).titulo, QString::fromUtf8("Lançamento no estoque"));
        EXPECT_EQ(msgs.padroes, std::vector<QString>{"1"});
    }
    EXPECT_EQ(linhas("QE"), QStringList{"12.5"});
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)), QStringList{"123 | ARROZ | 12,5 | R$ 2,00"});
    {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "-3", true, false);
        clica(&w, "AltQDE");
    }
    EXPECT_EQ(linhas("QE"), QStringList{"9.5"});
    // The sign chooses Tipo, Entrada for 2.5 and Saida for -3, and the sign is kept in Quantid and
    // Valor. Valor is sale price times quantity: 2 * 2.5 = 5 and 2 * -3 = -6. The journal pads the
    // code with zeros to six digits, so 123 is found there as 000123.
    EXPECT_EQ(diario("NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, desconto, TP_VENDA, "
                     "TP_PAGAM, CD_OPER, CodCli"),
              (QStringList{"0 | 09:30:00 | 2024-03-10 | ARROZ | 2 | 2.5 | 5 | 000123 | 1.25 | Entrada | 0 | 0 | 0 | 0 | 0",
                           "0 | 09:30:00 | 2024-03-10 | ARROZ | 2 | -3 | -6 | 000123 | 1.25 | Saida | 0 | 0 | 0 | 0 | 0"}));
    // Zero, letters, nothing and Cancel change nothing and write no row.
    const struct { const char* resposta; bool ok; } nada[] = {{"0", true}, {"abc", true}, {"", true}, {"5", false}, {"0,00001", true}};
    // "0,00001" is not zero as typed but becomes zero at the four decimal places a quantity keeps,
    // so it must be treated like "0" and leave no journal row of zero.
    for (const auto& c : nada) {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(QString::fromUtf8(kQuantidade), c.resposta, c.ok, false);
        clica(&w, "AltQDE");
        EXPECT_EQ(msgs.mostradas().size(), 1u) << c.resposta;
    }
    EXPECT_EQ(linhas("QE"), QStringList{"9.5"});
    EXPECT_EQ(diario().size(), 2);
}

// The quantity is rounded before it is used, so stock and journal agree: 1.23456 becomes 1.2346,
// the stock 11.2346, and the value 3 * 1.2346 = 3.7038 is stored as 3.7. The twenty-digit code is
// too large for a signed 64-bit integer, so it only survives if it is handled as text.
TEST_F(Estoque, QuantidadeEmQuatroCasasECodigoLongoInteiro)
{
    produto("12345678901234567890", "CAFE", 3.0, 10);
    catalogo::FrmCadProd w;
    w.show();
    apoio_produtos::Mensagens msgs;
    msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "1,23456", true, false);
    clica(&w, "AltQDE");
    EXPECT_EQ(linhas("QE"), QStringList{"11.2346"});
    EXPECT_EQ(diario("Codigo, Quantid, Valor"), QStringList{"12345678901234567890 | 1.2346 | 3.7"});
}

TEST_F(Estoque, LancamentoSobreOQueOutraEstacaoJaGravou)
{
    produto("1", "ARROZ", 1.0, 10);
    catalogo::FrmCadProd w;
    w.show();
    EXPECT_EQ(teste::linhasDaGrade(grade(&w)), QStringList{"1 | ARROZ | 10 | R$ 1,00"});
    // Sold elsewhere after the list was read: the adjustment adds to what is stored.
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET QE = 4 WHERE Codigo = '1'");
    apoio_produtos::Mensagens msgs;
    // Both answers are queued before the first click, and each is used by the prompt whose text it
    // names.
    msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "1", true, false);
    msgs.esperaEntrada(kPreco, "2", true, false);
    clica(&w, "AltQDE");
    // 4 + 1 = 5. Had the window added to the 10 it still shows, this would be 11 and the other
    // workstation's sale would be lost.
    EXPECT_EQ(linhas("QE"), QStringList{"5"});
    inst.sql(inst.bancoPrincipal(), "UPDATE CadProdutos SET QE = 8 WHERE Codigo = '1'");
    clica(&w, "AltPreco");
    EXPECT_EQ(linhas("QE, PV"), QStringList{"8 | 2"}) << "a price change leaves the stock alone";
}

// The window still lists the product, so both prompts open and take an answer before the write
// finds no row. That must count as a failure: the user is told, no journal row is left for a
// product that is gone, and the product is not created again.
TEST_F(Estoque, ProdutoExcluidoPorOutraEstacaoNaoGanhaDiario)
{
    produto("1", "ARROZ", 1.0, 10);
    catalogo::FrmCadProd w;
    w.show();
    inst.sql(inst.bancoPrincipal(), "DELETE FROM CadProdutos WHERE Codigo = '1'");
    {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "5", true, false);
        msgs.espera(QString::fromUtf8("Não foi possível lançar no estoque, Verifique!!!"), msg::OK, true);
        clica(&w, "AltQDE");
        msgs.esperaEntrada(kPreco, "3", true, false);
        msgs.espera(QString::fromUtf8("Não foi possível alterar o preço de venda, Verifique!!!"), msg::OK, true);
        clica(&w, "AltPreco");
    }
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_TRUE(linhas().isEmpty());
}

TEST_F(Estoque, SoAdministradorSoNavegandoESoComProduto)
{
    catalogo::FrmCadProd vazio;
    vazio.show();
    {
        apoio_produtos::Mensagens msgs;   // an empty catalogue: no box at all
        clica(&vazio, "AltPreco");
        clica(&vazio, "AltQDE");
        EXPECT_TRUE(msgs.mostradas().empty());
    }
    vazio.close();
    // The product is added only after the empty window is closed, and a new window is opened so
    // that its list includes it.
    produto("1", "ARROZ", 1.0, 10);
    catalogo::FrmCadProd w;
    w.show();
    // The user type changes while the window is already open, so the check has to happen at the
    // click. The single box expected below is the refusal, which shows that the prompt for a value
    // never opened.
    g::TipoUsuario = "OPERADOR";
    for (const char* b : {"AltPreco", "AltQDE"}) {
        apoio_produtos::Mensagens msgs;
        msgs.espera("Somente Para Senha de Administrador");
        clica(&w, b);
        EXPECT_EQ(msgs.mostradas().size(), 1u) << b;
    }
    EXPECT_EQ(linhas("QE, PV"), QStringList{"10 | 1"});
    g::TipoUsuario = "ADMINISTRADOR";
    // Incluir leaves browsing mode, where there is no settled current product to adjust; Cancelar
    // must bring both buttons back.
    clica(&w, "Incluir");
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "AltPreco")->isEnabled());
    EXPECT_FALSE(teste::filho<QPushButton>(&w, "AltQDE")->isEnabled());
    clica(&w, "Cancelar");
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "AltPreco")->isEnabled());
    EXPECT_TRUE(teste::filho<QPushButton>(&w, "AltQDE")->isEnabled());
}

// Repeats the same adjustment with a different n for the full disk, so that the failure can strike
// at different stages of the save. A round may succeed or fail; what is checked is that stock,
// journal and message agree on which it was.
TEST_F(Estoque, DiscoCheioNaoDeixaMeioLancamento)
{
    produto("1", "ARROZ", 1.0, 10);
    catalogo::FrmCadProd w;
    w.show();
    int falhas = 0;
    // Carried from round to round, rising by 1 only when a journal row appeared. A stock update
    // saved without its row, or a row without its update, therefore breaks the comparison in that
    // round.
    double esperado = 10;
    for (int n = 1; n <= 8; ++n) {
        const int antes = diario().size();
        bool mostrou = false;
        {
            teste::DiscoCheio disco(n);
            apoio_produtos::Mensagens msgs;
            // Whether the failure box appears depends on the round, so it cannot be announced in
            // advance; it is looked for afterwards among the boxes shown.
            msgs.tolerarInesperadas();
            msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "1", true, false);
            clica(&w, "AltQDE");
            for (const msg::Caixa& c : msgs.mostradas())
                if (c.texto.startsWith(QString::fromUtf8("Não foi possível lançar no estoque, Verifique!!!"))) mostrou = true;
            EXPECT_EQ(msgs.mostradas().size(), mostrou ? 2u : 1u) << n;
        }
        // Both writes or neither, and the user is told when it was neither.
        const bool gravou = diario().size() == antes + 1;
        if (gravou) esperado += 1;
        else ++falhas;
        EXPECT_EQ(mostrou, !gravou) << n;
        EXPECT_EQ(linhas("QE"), QStringList{QString::number(esperado)}) << n;
    }
    // Without this the test would pass even if all eight rounds had saved normally.
    EXPECT_GT(falhas, 0) << "the full disk never reached the adjustment";
    // The price change is one transaction too.
    {
        teste::DiscoCheio disco(1);
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(kPreco, "9", true, false);
        msgs.espera(QString::fromUtf8("Não foi possível alterar o preço de venda, Verifique!!!"), msg::OK, true);
        clica(&w, "AltPreco");
    }
    // The empty date matters as much as the old price: neither half of the change may remain.
    EXPECT_EQ(linhas("PV, dtAltPreco"), QStringList{"1 | "});
}

TEST_F(Estoque, TravaDeOutraEstacaoAvisaENaoGravaNada)
{
    produto("1", "ARROZ", 1.0, 10);
    catalogo::FrmCadProd w;
    w.show();
    QProcess outra;
    ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"segura", inst.raiz(), "60000"}));
    // Shortens the wait for the lock so that both clicks give up quickly; the 5000 put back below
    // is the usual wait.
    banco::defineEsperaBloqueio(300);
    {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "4", true, false);
        msgs.espera(QString::fromUtf8("Não foi possível lançar no estoque, Verifique!!!"), msg::OK, true);
        clica(&w, "AltQDE");
        msgs.esperaEntrada(kPreco, "4", true, false);
        msgs.espera(QString::fromUtf8("Não foi possível alterar o preço de venda, Verifique!!!"), msg::OK, true);
        clica(&w, "AltPreco");
    }
    banco::defineEsperaBloqueio(5000);
    outra.kill();
    // kill() only asks for the end of the process, so the test waits until it is really gone
    // before reading the tables.
    outra.waitForFinished();
    EXPECT_EQ(linhas("QE, PV"), QStringList{"10 | 1"});
    EXPECT_TRUE(diario().isEmpty());
}

// Two other processes and this window add to the same product at once. If any of them read the
// stock and wrote back a total computed from an old value, some additions would vanish from the
// final sum.
TEST_F(Estoque, DuasEstacoesLancandoAoMesmoTempoNaoPerdemNada)
{
    produto("77", "ARROZ", 1.0, 10);
    // Three writers on a loaded test machine may wait on each other longer than a shop's 5 s.
    banco::defineEsperaBloqueio(30000);
    // Restores the usual wait from a destructor because a failing ASSERT returns from the test
    // early, and the long wait would otherwise carry over into later tests.
    struct Volta { ~Volta() { banco::defineEsperaBloqueio(5000); } } volta;
    catalogo::FrmCadProd w;
    w.show();
    QProcess a, b;
    const int n = 150;
    ASSERT_TRUE(teste::iniciaOutraEstacao(a, {"estoque", inst.raiz(), QString::number(n), "77"}));
    ASSERT_TRUE(teste::iniciaOutraEstacao(b, {"estoque", inst.raiz(), QString::number(n), "77"}));
    ASSERT_TRUE(teste::aguardaPronto(a));
    // This workstation adjusts too while both others run.
    const int aqui = 15;
    for (int i = 0; i < aqui; ++i) {
        apoio_produtos::Mensagens msgs;
        msgs.esperaEntrada(QString::fromUtf8(kQuantidade), "1", true, false);
        clica(&w, "AltQDE");
        QApplication::processEvents();
    }
    for (QProcess* p : {&a, &b}) {
        // waitForFinished() returns false for a process that has already ended, so a station that
        // finished early must be skipped or the ASSERT would fail.
        if (p->state() != QProcess::NotRunning) {
            ASSERT_TRUE(p->waitForFinished(120000));
        }
        // The exit code checked below means something only if the process ended normally rather
        // than by crashing.
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    }
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    // 10 + 2 * 150 + 15 = 325 in stock, and 315 journal rows, one for each addition.
    EXPECT_EQ(linhas("QE"), QStringList{QString::number(10 + 2 * n + aqui)});
    // Both spellings of the code are counted, since the journal may hold it padded to six digits.
    EXPECT_EQ(sql1("SELECT count(*) FROM MovProd WHERE Codigo IN ('77', '000077')").toInt(), 2 * n + aqui);
}

} // namespace
