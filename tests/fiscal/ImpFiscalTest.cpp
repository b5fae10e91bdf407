/*
 * Drives the fiscal operations window through real key presses and mouse clicks and checks what
 * reaches the printer emulators. A test sets g::ModeloFiscal, queues the message boxes it expects,
 * then builds an Abertura, which opens the window, picks a row and returns once the window has
 * closed. The driver calls made on the way are read back from each library's journal, which keeps
 * growing across openings within one test. Tests that need particular emulators skip themselves
 * when these are not built.
 */
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/FrmImpFiscal.h"
#include "fiscal/ImpressoraFiscal.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString reducaoZ = "Essa Operação Encerra o dia, Deseja Continuar!!! ";

// GTEST_SKIP returns from the function it stands in, so this must be used directly in a test body,
// before anything there touches a journal.
#define PRECISA_EMULADORES()                                                                     \
    if (!diario::emuladorExiste("BemaFi32") || !diario::emuladorExiste("Elgin"))                 \
    GTEST_SKIP() << "emuladores BemaFi32/Elgin não compilados"

// Opens the window as the main window does and drives it with keys: Down 'linha' times, then 'tecla'.
struct Abertura {
    teste::Modais modais;
    int resultado = -1;
    explicit Abertura(int linha, int tecla = Qt::Key_Return)
    {
        // The handler has to be registered before mostra(), which does not come back until the
        // window closes. It is what sends the keys while the window is open.
        modais.quando("frmImpFiscal", [this, linha, tecla](QWidget* w) {
            auto* lista = teste::filho<QListWidget>(w, "ListPar");
            for (int i = 0; i < linha; ++i) QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key(tecla));
            // An operation must close the window by itself. When it does not, the failure is
            // recorded and the window closed by hand, otherwise mostra() would keep the test
            // waiting.
            if (w->isVisible()) {
                ADD_FAILURE() << "a janela ficou aberta";
                w->close();
            }
        });
        FrmImpFiscal::mostra();
    }
};

TEST(FrmImpFiscal, JanelaComSeteItensEOPrimeiroEscolhido)
{
    teste::garanteAplicacao();
    FrmImpFiscal w;
    EXPECT_EQ(w.objectName(), "frmImpFiscal");
    EXPECT_EQ(w.windowTitle(), "Comandos da Impressora Fiscal");
    auto* lista = teste::filho<QListWidget>(&w, "ListPar");
    // The order matters beyond this test: the other tests choose an operation by its row, so 0 is
    // the X reading, 2 the cancelling and 6 the Z reduction. The leading spaces are part of the
    // texts.
    const QStringList itens = {" Leitura_X", " Leitura do Parametro ECF", " Cancelar Cupom Fiscal",
                               " Fechar Cupom Pendente", " Programar Aliquota", " Leitura da Memória Fiscal",
                               " Redução_Z"};
    // Fatal, because the loop below indexes both lists by the window's own count.
    ASSERT_EQ(lista->count(), itens.size());
    for (int i = 0; i < lista->count(); ++i) EXPECT_EQ(lista->item(i)->text(), itens[i]);
    EXPECT_EQ(lista->currentRow(), 0);
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Sair")->text(), "Sair");
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// Each item on the two drivers of this folder: what reaches the journals.
TEST(FrmImpFiscal, CadaOperacaoEmCadaModelo)
{
    PRECISA_EMULADORES();
    // One row is a model, the number of Down presses, the exact calls expected in each journal,
    // the box expected (nullptr for none) and its answer. Row BEMATECH 6 presses Down six times,
    // answers Yes, and must leave ReducaoZ followed by the status read. Under ELGINFIT1E items 2
    // and 3 both end in Elgin_CancelaCupom.
    const struct { const char* chave; int linha; QStringList bema; QStringList elgin; const char* caixa; int resposta; } casos[] = {
        {"BEMATECH", 0, {"Bematech_FI_LeituraX", "Bematech_FI_RetornoImpressora"}, {}, nullptr, 0},
        {"BEMATECH", 1, {"Bematech_FI_RetornoAliquotas", "Bematech_FI_RetornoImpressora"}, {},
         "Alíquotas Cadastradas: 1800,1200,0700,2500", msg::OK},
        {"BEMATECH", 2, {"Bematech_FI_CancelaCupom", "Bematech_FI_RetornoImpressora"}, {}, nullptr, 0},
        {"BEMATECH", 3, {"Bematech_FIR_FechaCupomResumidoRestaurante", "Bematech_FI_RetornoImpressora"}, {}, nullptr, 0},
        {"BEMATECH", 4, {}, {}, nullptr, 0},
        {"BEMATECH", 5, {}, {}, nullptr, 0},
        {"BEMATECH", 6, {"Bematech_FI_ReducaoZ", "Bematech_FI_RetornoImpressora"}, {}, "Essa Operação", msg::Yes},
        {"ELGINFIT1E", 0, {}, {"Elgin_LeituraX"}, nullptr, 0},
        {"ELGINFIT1E", 1, {}, {}, "Use o aplicativo que veio junto com a impressora para esse relatório", msg::OK},
        {"ELGINFIT1E", 2, {}, {"Elgin_CancelaCupom"}, nullptr, 0},
        {"ELGINFIT1E", 3, {}, {"Elgin_CancelaCupom"}, nullptr, 0},
        {"ELGINFIT1E", 4, {}, {}, "Use o aplicativo que veio junto com a impressora para esse relatório", msg::OK},
        {"ELGINFIT1E", 5, {}, {}, "Use o aplicativo que veio junto com a impressora para esse relatório", msg::OK},
        {"ELGINFIT1E", 6, {}, {"Elgin_ReducaoZ"}, "Essa Operação", msg::Yes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " " + std::to_string(c.linha));
        diario::AmbienteFiscal amb;
        g::ModeloFiscal = c.chave;
        // For the Z reduction the table holds only the start of the question, whose full text is
        // in reducaoZ; hence the extra true, which the refusal test does without.
        if (c.caixa) amb.caixas.espera(QString::fromUtf8(c.caixa), c.resposta, true);
        Abertura a(c.linha);
        EXPECT_EQ(a.modais.abertas(), QStringList{"frmImpFiscal"});
        EXPECT_EQ(diario::funcoes("BemaFi32"), c.bema);
        // Both journals are compared on every row, so a call that went to the wrong model's
        // library fails too.
        EXPECT_EQ(diario::funcoes("Elgin"), c.elgin);
    }
}

TEST(FrmImpFiscal, ReducaoZRecusadaFechaSemEnviar)
{
    PRECISA_EMULADORES();
    for (const char* chave : {"BEMATECH", "ELGINFIT1E"}) {
        SCOPED_TRACE(chave);
        diario::AmbienteFiscal amb;
        g::ModeloFiscal = chave;
        amb.caixas.espera(reducaoZ, msg::No);
        Abertura a(6);
        EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
        EXPECT_TRUE(diario::le("Elgin").isEmpty());
    }
}

TEST(FrmImpFiscal, EscESairFechamSemEnviar)
{
    PRECISA_EMULADORES();
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "BEMATECH";
    { Abertura a(0, Qt::Key_Escape); }
    {
        // The Abertura above sits in its own braces so that its Modais is gone before this one is
        // set up.
        teste::Modais modais;
        modais.quando("frmImpFiscal", [](QWidget* w) {
            QTest::mouseClick(teste::filho<QPushButton>(w, "Sair"), Qt::LeftButton);
            if (w->isVisible()) {
                ADD_FAILURE() << "Sair não fechou";
                w->close();
            }
        });
        FrmImpFiscal::mostra();
    }
    // Other keys only move in the list.
    {
        teste::Modais modais;
        modais.quando("frmImpFiscal", [](QWidget* w) {
            auto* lista = teste::filho<QListWidget>(w, "ListPar");
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_A);
            QTest::keyClick(lista, Qt::Key_Space);
            // Down, a letter and Space must not start an operation or close the window; the Escape
            // that follows is what lets mostra() return.
            EXPECT_TRUE(w->isVisible());
            QTest::keyClick(lista, Qt::Key_Escape);
        });
        FrmImpFiscal::mostra();
    }
    // One check covers the three openings, since they share the same journal.
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
}

TEST(FrmImpFiscal, DuasOperacoesPrecisamDeDuasAberturas)
{
    PRECISA_EMULADORES();
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "BEMATECH";
    { Abertura a(0); }
    { Abertura a(2); }
    // Rows 0 and 2 were chosen, one in each opening, and the journal holds both pairs in the order
    // they ran: call, status, call, status.
    EXPECT_EQ(diario::funcoes("BemaFi32"), QStringList({"Bematech_FI_LeituraX", "Bematech_FI_RetornoImpressora",
                                                         "Bematech_FI_CancelaCupom", "Bematech_FI_RetornoImpressora"}));
}

TEST(FrmImpFiscal, ModeloSemDriverAvisaEFecha)
{
    // The key is matched with its case: "bematech" counts as no printer, just as the empty text
    // does.
    for (const char* chave : {"NÃO", "", "bematech"}) {
        SCOPED_TRACE(chave);
        diario::AmbienteFiscal amb;
        g::ModeloFiscal = QString::fromUtf8(chave);
        amb.caixas.espera("Nenhuma impressora fiscal está configurada nesta estação.");
        Abertura a(0);
        EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    }
}

// On a workstation set to any of the seven models, the X reading lands in that printer's journal.
TEST(FrmImpFiscal, LeituraXChegaAoEmuladorDeCadaModelo)
{
    const struct { const char* chave; QStringList bibliotecas; } casos[] = {
        {"SWEDA", {"SWECF"}},
        {"Sweda7000I", {"SWECF"}},
        {"Daruma", {"Daruma32", "DarumaFramework"}},
        {"DarumaFS700", {"DarumaFramework"}},
        {"BEMATECH", {"BemaFi32"}},
        {"ELGINFIT1E", {"Elgin"}},
        {"DataRegisQuick", {"DLLG2"}},
    };
    QStringList faltando;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        // A model is tried only when its driver can be created and every library in its row has an
        // emulator; the others are noted and the loop goes on.
        bool construido = criaImpressoraFiscal(c.chave) != nullptr;
        for (const QString& b : c.bibliotecas) construido = construido && diario::emuladorExiste(b);
        if (!construido) {
            faltando << c.chave;
            continue;
        }
        diario::AmbienteFiscal amb;
        teste::SemEncerrar semEncerrar;
        amb.caixas.tolerarInesperadas(); // a driver may show the printer's answer
        g::ModeloFiscal = c.chave;
        Abertura a(0);
        int chamadas = 0;
        // Summed over the libraries, so for Daruma a call recorded in either of the two is enough.
        for (const QString& b : c.bibliotecas) chamadas += diario::le(b).size();
        EXPECT_GT(chamadas, 0);
    }
    // Skipping waits until the end so that the models present are still tested. A failure recorded
    // in the loop still makes the test fail.
    if (!faltando.isEmpty()) GTEST_SKIP() << "sem driver ou emulador ainda: " << faltando.join(", ").toStdString();
}

} // namespace
