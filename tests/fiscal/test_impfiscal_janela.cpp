/*
 * Opens the fiscal operations window, picks an item with keys or mouse, and checks which printer
 * library was called, which box or window appeared and that the window closed. g::ModeloFiscal
 * selects the driver, so it is set before the window opens, as are the expected boxes, because the
 * whole operation runs while the window is open. Abertura covers the common path of moving down,
 * pressing a key and letting the window close; tests that need other input register a handler in
 * teste::Modais by window name and then call FrmImpFiscal::mostra. Results are read from the
 * per-library journals after the window has gone.
 */
#include "apoio_abertura_fiscal.h"
#include "support/Diario.h"
#include "support/Aparencia.h"
#include "support/Janelas.h"

#include "data/Globais.h"
#include "fiscal/FrmImpFiscal.h"
#include "fiscal/ComandosSweda.h"
#include "fiscal/ImpressoraFiscal.h"
#include "shell/FrmConfigura.h"
#include "shell/Configuracao.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The trailing blank is part of the driver's question, and the expected box has to carry it too.
const QString reducaoZ = "Essa Operação Encerra o dia, Deseja Continuar!!! ";

// A macro and not a function because ASSERT_TRUE returns from the function it stands in: inside a
// helper it would end only the helper and the test would go on.
#define PRECISA_EMULADORES()                                                                     \
    ASSERT_TRUE(diario::emuladorExiste("BemaFi32") && diario::emuladorExiste("Elgin"))          \
        << "emuladores BemaFi32/Elgin não compilados"

// Lets a test prove both that the right library was called and that the others were left alone.
const QStringList todasAsBibliotecas = {"BemaFi32", "Elgin", "SWECF", "Daruma32", "DarumaFramework", "DLLG2"};

// A command string as the SWECF journal shows it (ESC written <27>).
QString escritaSweda(const QString& comando)
{
    // replace works in place, so it runs on a copy and the caller's command keeps its ESC bytes.
    return "ECFWrite(\"" + QString(comando).replace(QChar(27), "<27>") + "\")";
}

// The window is built but never shown, so only its construction is checked. The order of the items
// matters beyond looks: the other tests choose an operation by its row, and row 0 is already
// current, so Enter straight after opening runs the X reading.
TEST(FrmImpFiscal, JanelaComSeteItensEOPrimeiroEscolhido)
{
    // Qt needs the application object before any widget is created.
    teste::garanteAplicacao();
    FrmImpFiscal w;
    EXPECT_EQ(w.objectName(), "frmImpFiscal");
    EXPECT_EQ(w.windowTitle(), "Comandos da Impressora Fiscal");
    auto* lista = teste::filho<QListWidget>(&w, "ListPar");
    const QStringList itens = {" Leitura_X", " Leitura do Parametro ECF", " Cancelar Cupom Fiscal",
                               " Fechar Cupom Pendente", " Programar Aliquota", " Leitura da Memória Fiscal",
                               " Redução_Z"};
    ASSERT_EQ(lista->count(), itens.size());
    for (int i = 0; i < lista->count(); ++i) EXPECT_EQ(lista->item(i)->text(), itens[i]);
    EXPECT_EQ(lista->currentRow(), 0);
    EXPECT_EQ(teste::filho<QPushButton>(&w, "Sair")->text(), "Sair");
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// Under every look the list covers the whole window in yellow on black, also when the window
// opens wider than drawn to show its title.
TEST(FrmImpFiscal, ListaCobreAJanelaEmAmareloSobrePreto)
{
    teste::garanteAplicacao();
    for (const QString& s : teste::aparencias()) {
        SCOPED_TRACE(s.isEmpty() ? std::string("no skin") : s.toStdString());
        const teste::Aparencia aparencia(s);
        ASSERT_TRUE(aparencia.carregada());
        teste::Modais modais;
        modais.quando("frmImpFiscal", teste::eFecha([](QWidget* w) {
            // Lets pending resize and layout events run, so the geometry read below is the one on
            // screen.
            QCoreApplication::processEvents();
            auto* lista = teste::filho<QListWidget>(w, "ListPar");
            const QRect sair = teste::filho<QPushButton>(w, "Sair")->geometry();
            // 3690 / 15 = 246 pixels, the drawn width. Without a wider window the test would not
            // reach the case it is about, a list that has to grow with its window.
            EXPECT_GT(w->width(), 3690 / 15) << "the case looked at: wider than drawn";
            EXPECT_TRUE(w->rect().contains(sair));
            // With no text and no row chosen, everything but Sair is the list's black ground.
            QStringList textos;
            // << binds tighter than the comma, so each text is saved before the same item is
            // emptied.
            for (int i = 0; i < lista->count(); ++i) textos << lista->item(i)->text(), lista->item(i)->setText(QString());
            // A current row or a focus frame would paint its own colours and be counted as foreign
            // pixels.
            lista->setCurrentItem(nullptr);
            lista->clearFocus();
            const QImage chao = teste::foto(w);
            // The row stays unselected, so the second picture differs from the first only by the
            // letters, and their colour can be told from the two.
            for (int i = 0; i < lista->count(); ++i) lista->item(i)->setText(textos[i]);
            const QImage comTexto = teste::foto(w);
            // Counts instead of failing per pixel, so a wrong background gives one message with
            // its extent. The Sair button lies over the list and is left out.
            int outras = 0;
            for (int y = 0; y < chao.height(); ++y)
                for (int x = 0; x < chao.width(); ++x)
                    if (!sair.contains(x, y) && chao.pixel(x, y) != qRgb(0, 0, 0)) ++outras;
            EXPECT_EQ(outras, 0) << "pixels of another colour beside the list's black";
            EXPECT_EQ(teste::corDoTexto(comTexto, chao), qRgb(255, 255, 0)) << std::hex << teste::corDoTexto(comTexto, chao);
            teste::clica(w, "Sair");
        }));
        // Returns once the handler has closed the window; the checks in it run inside this call.
        FrmImpFiscal::mostra();
        EXPECT_EQ(modais.abertas(), QStringList{"frmImpFiscal"});
    }
}

// Each of the seven items on each of the seven model keys: the call that reaches the printer's
// library (nothing anywhere else), the box the driver shows or the window it opens.
TEST(FrmImpFiscal, CadaOperacaoEmCadaModelo)
{
    for (const QString& b : todasAsBibliotecas) ASSERT_TRUE(diario::emuladorExiste(b)) << b.toStdString();
    using sweda::Modelo;
    // The two texts differ: the Sweda driver's message stops before "para esse relatório".
    const QString aplicativo = "Use o aplicativo que veio junto com a impressora para esse relatório";
    const QString swedaAplicativo = "Use o aplicativo que veio junto com a impressora";
    // chamada is compared as a prefix: an entry ending in an open parenthesis, such as
    // "Bematech_FI_RetornoAliquotas(", accepts any arguments. resposta counts only when caixa is
    // filled, and a null janela means the driver opens no window of its own.
    struct Caso {
        const char* chave; int linha;
        QString biblioteca; QString chamada; // empty: nothing reaches any library
        QString caixa; int resposta; const char* janela;
    };
    // Five models are written out here, 35 rows; the two Sweda keys add 14 more below, which makes
    // 7 x 7 = 49 cases.
    std::vector<Caso> casos = {
        {"BEMATECH", 0, "BemaFi32", "Bematech_FI_LeituraX() = 1", {}, 0, nullptr},
        {"BEMATECH", 1, "BemaFi32", "Bematech_FI_RetornoAliquotas(", "Alíquotas Cadastradas: 1800,1200,0700,2500", msg::OK, nullptr},
        {"BEMATECH", 2, "BemaFi32", "Bematech_FI_CancelaCupom() = 1", {}, 0, nullptr},
        {"BEMATECH", 3, "BemaFi32", R"(Bematech_FIR_FechaCupomResumidoRestaurante("Dinheiro", ".") = 1)", {}, 0, nullptr},
        {"BEMATECH", 4, {}, {}, {}, 0, nullptr},
        {"BEMATECH", 5, {}, {}, {}, 0, nullptr},
        {"BEMATECH", 6, "BemaFi32", R"(Bematech_FI_ReducaoZ("", "") = 1)", reducaoZ, msg::Yes, nullptr},
        {"ELGINFIT1E", 0, "Elgin", "Elgin_LeituraX() = 1", {}, 0, nullptr},
        {"ELGINFIT1E", 1, {}, {}, aplicativo, msg::OK, nullptr},
        {"ELGINFIT1E", 2, "Elgin", "Elgin_CancelaCupom() = 1", {}, 0, nullptr},
        {"ELGINFIT1E", 3, "Elgin", "Elgin_CancelaCupom() = 1", {}, 0, nullptr},
        {"ELGINFIT1E", 4, {}, {}, aplicativo, msg::OK, nullptr},
        {"ELGINFIT1E", 5, {}, {}, aplicativo, msg::OK, nullptr},
        {"ELGINFIT1E", 6, "Elgin", R"(Elgin_ReducaoZ("", "") = 1)", reducaoZ, msg::Yes, nullptr},
        {"Daruma", 0, "Daruma32", "Daruma_FI_LeituraX() = 1", {}, 0, nullptr},
        {"Daruma", 1, "Daruma32", "Daruma_FI_ImprimeConfiguracoesImpressora() = 1", {}, 0, nullptr},
        {"Daruma", 2, "Daruma32", "Daruma_FI_CancelaCupom() = 1", {}, 0, nullptr},
        {"Daruma", 3, "Daruma32", R"(Daruma_FI_FechaCupomResumido("01-Dinheiro", "Obrigado!!") = 1)", {}, 0, nullptr},
        {"Daruma", 4, {}, {}, {}, 0, "frmDarumaAliquota"},
        {"Daruma", 5, {}, {}, {}, 0, "frmDarumaMemoriaFiscal"},
        {"Daruma", 6, "Daruma32", R"(Daruma_FI_ReducaoZ(" ", " ") = 1)", reducaoZ, msg::Yes, nullptr},
        {"DarumaFS700", 0, "DarumaFramework", "iLeituraX_ECF_Daruma() = 1", {}, 0, nullptr},
        {"DarumaFS700", 1, {}, {}, {}, 0, nullptr},
        {"DarumaFS700", 2, "DarumaFramework", "iCFCancelar_ECF_Daruma() = 1", {}, 0, nullptr},
        {"DarumaFS700", 3, {}, {}, {}, 0, nullptr},
        {"DarumaFS700", 4, {}, {}, {}, 0, nullptr},
        {"DarumaFS700", 5, {}, {}, {}, 0, nullptr},
        {"DarumaFS700", 6, "DarumaFramework", "iReducaoZ_ECF_Daruma(", reducaoZ, msg::Yes, nullptr},
        {"DataRegisQuick", 0, "DLLG2", R"(DLLG2_ExecutaComando(1, "EmiteLeituraX") = 1)", {}, 0, nullptr},
        {"DataRegisQuick", 1, "DLLG2", R"(DLLG2_IniciaDriver("COM1") = 1)", {}, 0, nullptr},
        {"DataRegisQuick", 2, "DLLG2", R"(DLLG2_ExecutaComando(1, "CancelaCupom") = 1)", {}, 0, nullptr},
        {"DataRegisQuick", 3, "DLLG2", R"(DLLG2_ExecutaComando(1, "CancelaCupom") = 1)", {}, 0, nullptr},
        {"DataRegisQuick", 4, {}, {}, {}, 0, nullptr},
        {"DataRegisQuick", 5, {}, {}, {}, 0, nullptr},
        {"DataRegisQuick", 6, "DLLG2", R"(DLLG2_ExecutaComando(1, "EmiteReducaoZ") = 1)", reducaoZ, msg::Yes, nullptr},
    };
    // Both Sweda keys lead to the same library but to different model values, so the expected
    // commands come from the sweda builders and not from literals.
    for (const auto& [chave, m] : {std::pair{"SWEDA", Modelo::S7000}, std::pair{"Sweda7000I", Modelo::S7000I}}) {
        // Indexed by the list row. Rows 4 and 5 send nothing and show a notice; their empty
        // entries keep the Z reduction at index 6.
        const QString comandos[] = {sweda::leituraX(m), sweda::leituraParametros(), sweda::cancelaCupom(),
                                    sweda::fechaPendente(m), {}, {}, sweda::reducaoZ(m)};
        for (int linha = 0; linha < 7; ++linha) {
            // Row 4, for example, gets no library, the notice text and an OK; row 6 gets "SWECF",
            // the day-closing question and a Yes; the other rows expect a command and no box.
            const bool aviso = linha == 4 || linha == 5;
            casos.push_back({chave, linha, aviso ? QString() : "SWECF", aviso ? QString() : escritaSweda(comandos[linha]),
                             aviso ? swedaAplicativo : linha == 6 ? reducaoZ : QString(),
                             aviso ? msg::OK : linha == 6 ? msg::Yes : 0, nullptr});
        }
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " " + std::to_string(c.linha));
        diario::AmbienteFiscal amb;
        teste::SemEncerrar semEncerrar;
        g::ModeloFiscal = c.chave;
        // Queued before the window opens, because the driver asks while Abertura is still being
        // constructed.
        if (!c.caixa.isEmpty()) amb.caixas.espera(c.caixa, c.resposta);
        Abertura a(c.linha, Qt::Key_Return, c.janela);
        // The order counts: the driver's window opens from inside the fiscal one.
        QStringList abertas{"frmImpFiscal"};
        if (c.janela) abertas << c.janela;
        EXPECT_EQ(a.modais.abertas(), abertas);
        for (const QString& b : todasAsBibliotecas) {
            const QStringList j = diario::le(b);
            // With an empty biblioteca this branch is taken for all six libraries, which is how
            // the rows that send nothing are checked.
            if (b != c.biblioteca) {
                EXPECT_TRUE(j.isEmpty()) << b.toStdString() << ": " << j.join(" | ").toStdString();
                continue;
            }
            // A driver may surround the command with other calls, such as opening the port or
            // reading the status, so one matching line is enough here.
            EXPECT_TRUE(std::any_of(j.begin(), j.end(), [&](const QString& l) { return l.startsWith(c.chamada); }))
                << b.toStdString() << ": " << j.join(" | ").toStdString();
        }
        // The busy mark must be gone after every operation, including those that sent nothing.
        EXPECT_FALSE(fiscalOcupada());
    }
}

// Exact journals of the two drivers of this folder.
TEST(FrmImpFiscal, BematechEElginChamadasExatas)
{
    PRECISA_EMULADORES();
    // Function names only, complete and in order. The Bematech driver follows each of these
    // commands with a status query, while the Elgin driver sends the command alone.
    const struct { const char* chave; int linha; QStringList bema; QStringList elgin; } casos[] = {
        {"BEMATECH", 0, {"Bematech_FI_LeituraX", "Bematech_FI_RetornoImpressora"}, {}},
        {"BEMATECH", 2, {"Bematech_FI_CancelaCupom", "Bematech_FI_RetornoImpressora"}, {}},
        {"BEMATECH", 3, {"Bematech_FIR_FechaCupomResumidoRestaurante", "Bematech_FI_RetornoImpressora"}, {}},
        {"ELGINFIT1E", 0, {}, {"Elgin_LeituraX"}},
        {"ELGINFIT1E", 2, {}, {"Elgin_CancelaCupom"}},
        {"ELGINFIT1E", 3, {}, {"Elgin_CancelaCupom"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " " + std::to_string(c.linha));
        diario::AmbienteFiscal amb;
        g::ModeloFiscal = c.chave;
        Abertura a(c.linha);
        EXPECT_EQ(diario::funcoes("BemaFi32"), c.bema);
        EXPECT_EQ(diario::funcoes("Elgin"), c.elgin);
    }
}

// While the operation runs (here the Daruma window of its own is open), neither Enter, Esc nor
// Sair on the fiscal window starts anything or closes it; it closes when the operation returns.
TEST(FrmImpFiscal, NadaComecaNemFechaDuranteAOperacao)
{
    ASSERT_TRUE(diario::emuladorExiste("Daruma32"));
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "Daruma";
    teste::Modais modais;
    QWidget* fiscalJanela = nullptr;
    bool continuouAberta = false, ocupadaDurante = false;
    modais.quando("frmImpFiscal", [&](QWidget* w) {
        // Kept for the inner handler, which is handed only the Daruma window.
        fiscalJanela = w;
        auto* lista = teste::filho<QListWidget>(w, "ListPar");
        for (int i = 0; i < 4; ++i) QTest::keyClick(lista, Qt::Key_Down); // " Programar Aliquota"
        // This key press does not return until the operation is over: the Daruma window opens, its
        // handler runs and closes it, all inside this line. The check below therefore sees the
        // fiscal window after the operation.
        QTest::keyClick(lista, Qt::Key_Return);
        if (w->isVisible()) {
            ADD_FAILURE() << "a janela ficou aberta";
            w->close();
        }
    });
    modais.quando("frmDarumaAliquota", [&](QWidget* daruma) {
        // Read during the operation and checked after mostra returns, when the mark has already
        // been cleared.
        ocupadaDurante = fiscalOcupada();
        auto* lista = teste::filho<QListWidget>(fiscalJanela, "ListPar");
        // Moves to an item that would send a command at once, so an Enter that got through would
        // leave a line in the Daruma32 journal.
        lista->setCurrentRow(0); // " Leitura_X"
        QTest::keyClick(lista, Qt::Key_Return);
        QTest::keyClick(lista, Qt::Key_Escape);
        QTest::mouseClick(teste::filho<QPushButton>(fiscalJanela, "Sair"), Qt::LeftButton);
        continuouAberta = fiscalJanela->isVisible();
        // Ends the operation, which then lets the fiscal window close by itself.
        daruma->close();
    });
    FrmImpFiscal::mostra();
    EXPECT_TRUE(ocupadaDurante);
    EXPECT_TRUE(continuouAberta);
    EXPECT_EQ(modais.abertas(), QStringList({"frmImpFiscal", "frmDarumaAliquota"}));
    // The rate window was closed without sending anything, so any line here could only come from
    // the Enter pressed meanwhile.
    EXPECT_TRUE(diario::le("Daruma32").isEmpty());
    EXPECT_FALSE(fiscalOcupada());
}

// With no item selected Enter calls nothing; Enter on Sair closes like a click.
TEST(FrmImpFiscal, SemItemEscolhidoOuEnterEmSair)
{
    PRECISA_EMULADORES();
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "BEMATECH";
    {
        teste::Modais modais;
        modais.quando("frmImpFiscal", [](QWidget* w) {
            auto* lista = teste::filho<QListWidget>(w, "ListPar");
            // Ctrl+click on the chosen item takes the selection away.
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              lista->visualItemRect(lista->item(0)).center());
            EXPECT_TRUE(lista->selectedItems().isEmpty());
            QTest::keyClick(lista, Qt::Key_Return);
            // Enter closes the window even when there was no item to run.
            EXPECT_FALSE(w->isVisible());
            // If the window did not close, this does it, so that mostra can return and the test
            // ends with a failure instead of waiting.
            if (w->isVisible()) w->close();
        });
        FrmImpFiscal::mostra();
    }
    {
        teste::Modais modais;
        modais.quando("frmImpFiscal", [](QWidget* w) {
            auto* sair = teste::filho<QPushButton>(w, "Sair");
            // Takes the focus from the list, so that Enter is tried where a user would have tabbed
            // to.
            sair->setFocus();
            QTest::keyClick(sair, Qt::Key_Return);
            EXPECT_FALSE(w->isVisible());
            if (w->isVisible()) w->close();
        });
        FrmImpFiscal::mostra();
    }
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    EXPECT_EQ(amb.caixas.mostradas().size(), 0u);
}

// Answering No ends the operation before any command, and the window still closes as after a
// completed one. Row 6 is the only one that asks.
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

// Three ways of leaving without an operation, all on one journal: Esc at once, a click on Sair,
// and Esc after keys the window has no action for.
TEST(FrmImpFiscal, EscESairFechamSemEnviar)
{
    PRECISA_EMULADORES();
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "BEMATECH";
    { Abertura a(0, Qt::Key_Escape); }
    {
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
            // Row 1 is now current; neither a letter nor the space bar may run it or close the
            // window.
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_A);
            QTest::keyClick(lista, Qt::Key_Space);
            EXPECT_TRUE(w->isVisible());
            QTest::keyClick(lista, Qt::Key_Escape);
        });
        FrmImpFiscal::mostra();
    }
    EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
}

// Each opening runs one operation and closes. The journal is not cleared between the two, so it
// must show the X reading and its status query first, then the cancellation and its own.
TEST(FrmImpFiscal, DuasOperacoesPrecisamDeDuasAberturas)
{
    PRECISA_EMULADORES();
    diario::AmbienteFiscal amb;
    g::ModeloFiscal = "BEMATECH";
    { Abertura a(0); }
    { Abertura a(2); }
    EXPECT_EQ(diario::funcoes("BemaFi32"), QStringList({"Bematech_FI_LeituraX", "Bematech_FI_RetornoImpressora",
                                                         "Bematech_FI_CancelaCupom", "Bematech_FI_RetornoImpressora"}));
}

TEST(FrmImpFiscal, ModeloSemDriverAvisaEFecha)
{
    // A word that is no model, an empty key and a lower-case spelling of a real one: keys are
    // matched exactly, so "bematech" finds no driver although "BEMATECH" does.
    for (const char* chave : {"NÃO", "", "bematech"}) {
        SCOPED_TRACE(chave);
        diario::AmbienteFiscal amb;
        g::ModeloFiscal = QString::fromUtf8(chave);
        // The notice comes when an item is run, and it takes the place of any driver call.
        amb.caixas.espera("Nenhuma impressora fiscal está configurada nesta estação.");
        Abertura a(0);
        EXPECT_TRUE(diario::le("BemaFi32").isEmpty());
    }
}

// An installation set to each of the seven models (ParamLocal.NomeFiscal, read by the settings
// load): the X reading chosen in the window lands in that printer's journal.
TEST(FrmImpFiscal, LeituraXNaInstalacaoDeCadaModelo)
{
    const struct { const char* chave; const char* biblioteca; QString chamada; } casos[] = {
        {"SWEDA", "SWECF", escritaSweda(sweda::leituraX(sweda::Modelo::S7000))},
        {"Sweda7000I", "SWECF", escritaSweda(sweda::leituraX(sweda::Modelo::S7000I))},
        {"Daruma", "Daruma32", "Daruma_FI_LeituraX() = 1"},
        {"DarumaFS700", "DarumaFramework", "iLeituraX_ECF_Daruma() = 1"},
        {"BEMATECH", "BemaFi32", "Bematech_FI_LeituraX() = 1"},
        {"ELGINFIT1E", "Elgin", "Elgin_LeituraX() = 1"},
        {"DataRegisQuick", "DLLG2", R"(DLLG2_ExecutaComando(1, "EmiteLeituraX") = 1)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        // No AmbienteFiscal here: the model has to come from the installation's database, so the
        // installation, the boxes and the emulators are set up one by one.
        teste::Instalacao inst;
        teste::Mensagens caixas;
        teste::SemEncerrar semEncerrar;
        diario::usaEmuladores();
        diario::limpaTudo();
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET NomeFiscal = ?", {QString::fromUtf8(c.chave)});
        // Drops the settings already held, so that the load reads the row just changed.
        configura::descarrega();
        ASSERT_TRUE(shell::carregaConfigura());
        // Proves that the key travelled from the database to the global; without it a wrong driver
        // below would be harder to explain.
        ASSERT_EQ(g::ModeloFiscal, c.chave);
        Abertura a(0);
        const QStringList j = diario::le(c.biblioteca);
        EXPECT_TRUE(std::any_of(j.begin(), j.end(), [&](const QString& l) { return l.startsWith(c.chamada); }))
            << j.join(" | ").toStdString();
        // Leaves no loaded settings of this installation behind for the next case.
        configura::descarrega();
    }
}

} // namespace
