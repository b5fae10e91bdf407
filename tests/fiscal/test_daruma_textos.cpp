// The Daruma answer, error and warning texts and the result window that shows them.
#include "support/Diario.h"
#include "support/Harness.h"

#include "fiscal/ClsDaruma.h"
#include "fiscal/FrmRetornoDaruma.h"
#include "fiscal/TextosDaruma.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Modal.h"

namespace {

// One row of the text check: a table letter, a number and the exact text expected for it.
struct CasoTexto {
    char tabela; // 'R' answer, 'E' error, 'A' warning
    int numero;
    const char* texto;
};

// Any letter other than 'R' and 'E' falls through to the warnings, so a mistyped letter in a row
// is looked up there.
QString texto(char tabela, int n)
{
    return tabela == 'R' ? daruma::textoRetorno(n) : tabela == 'E' ? daruma::textoErro(n) : daruma::textoAviso(n);
}

// Texts are compared character for character, including double blanks, a blank at the end and the
// spelling as it stands. The rows sit on the edges of the numbering: 179 and 184 are known while
// 180 and 183 between them are not, and 199 is known but 200 is not. Answer 1 has no entry
// although it means success, because the result window uses a fixed text for it.
TEST(DarumaTextos, NumerosDasTresTabelasEFallbacks)
{
    const CasoTexto casos[] = {
        {'R', 0, "[0] - Erro durante a execução"},
        {'R', -3, "[-3] - Alíquota (Situação tributária) nÃo programada"},
        {'R', -9, "[-9] - Erro ao Fechar a porta de Comunicaçãoo"},
        {'R', 99, "[99] - Parâmetro inválido ou ponteiro nulo de parâmetro"},
        {'R', 7, "[7] - Retorno Desconhecido!"},
        {'R', 1, "[1] - Retorno Desconhecido!"},
        {'E', 0, "[0] - Sem Erro"},
        {'E', 11, "[11] -  MFD já cadastrada"},
        {'E', 19, "[19] -  Data inexistente "},
        {'E', 104, "[104] -  Overflou no valor do desconto ou acréscimo"},
        {'E', 179, "[179] -  Última RZ a mais de 30 dias. Comando de RZ deve informar data correta"},
        {'E', 180, "[180] - Erro Desconhecido!"},
        {'E', 183, "[183] - Erro Desconhecido!"},
        {'E', 184, "[184] -  Parâmetro só pode ser “A” ou “T”"},
        {'E', 199, "[199] -  IM inválido"},
        {'E', 200, "[200] - Erro Desconhecido!"},
        {'E', 305, "[305] -  Comando disponível apenas em CF genérico"},
        {'E', 403, "[403] -  Erro na codificação"},
        {'E', -1, "[-1] - Erro Desconhecido!"},
        {'A', 0, "[0] - Sem Aviso"},
        {'A', 4, "[4] - Bateria fraca"},
        {'A', 40, "[40] - Compactando"},
        {'A', 3, "[3] - Aviso Desconhecido!"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(c.tabela, c.numero), QString::fromUtf8(c.texto)) << c.tabela << " " << c.numero;
}

// Counts the entries of each table, so a row lost or added is noticed even when no row above names
// it. A new entry means changing the count here too.
TEST(DarumaTextos, CadaTabelaTemTodasAsSuasLinhas)
{
    // A number counts as known when its text lacks the fallback ending. The check inside is an
    // EXPECT because an ASSERT would return without a value, which a lambda returning int does not
    // allow.
    auto conhecidos = [](char tabela) {
        int n = 0;
        // Covers the negative answers and leaves room above the highest number tested, 403. An
        // entry outside this range would go uncounted.
        for (int i = -20; i <= 1000; ++i) {
            const QString t = texto(tabela, i);
            EXPECT_TRUE(t.startsWith(QString("[%1] - ").arg(i))) << t.toStdString();
            if (!t.endsWith("Desconhecido!")) ++n;
        }
        return n;
    };
    EXPECT_EQ(conhecidos('R'), 23);
    EXPECT_EQ(conhecidos('E'), 205);
    EXPECT_EQ(conhecidos('A'), 5);
}

// Calls the result window directly, without a driver or a coupon. The return, error and warning
// numbers are globals, so SetUp clears them and hides the window a former test may have left open.
class DarumaJanelaRetorno : public ::testing::Test {
protected:
    void SetUp() override
    {
        diario::usaEmuladores();
        if (!diario::emuladorExiste("DarumaFramework")) GTEST_SKIP() << "emulador DarumaFramework não construído";
        daruma::limpaRetornos();
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
    }
    void TearDown() override
    {
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
    }
    // Finds a label by its object name. The window must exist already, so a test calls this only
    // after showing a result.
    static QString rotulo(const char* nome)
    {
        return teste::filho<QLabel>(FrmRetornoDaruma::janela(), nome)->text();
    }
    // Qt lists hidden top-level widgets too, so a second window would be counted even if the first
    // had merely been closed.
    static int janelasDeRetorno()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmRetornoDaruma") ++n;
        return n;
    }

    teste::Instalacao inst_{false};
    teste::Mensagens msgs_;
    fiscal::BibliotecaFiscal framework_{"DarumaFramework.dll"};
};

// On success the window asks the printer nothing. It puts both numbers back to 0 and shows fixed
// texts, while the stored answer text is left as it was.
TEST_F(DarumaJanelaRetorno, SucessoMostraTextosFixosSemPerguntarAImpressora)
{
    // The values below are leftovers of an earlier failure: the error and the warning must be gone
    // afterwards, and "anterior" must survive.
    daruma::RetornoDaruma = 1;
    daruma::TextoRetornoDaruma = "anterior";
    daruma::ErroDaruma = 5;
    daruma::AvisoDaruma = 2;
    daruma::MostraRetornoDaruma(framework_);
    ASSERT_TRUE(FrmRetornoDaruma::janela());
    EXPECT_TRUE(FrmRetornoDaruma::janela()->isVisible());
    EXPECT_EQ(rotulo("lblRetorno").toStdString(), "Retorno do Metodo = [1] - Operação realizada com sucesso");
    EXPECT_EQ(rotulo("lblErro").toStdString(), "Num.Erro = [0] Sem Erros");
    EXPECT_EQ(rotulo("lblAviso").toStdString(), "Num.Aviso = [0] Sem Avisos");
    EXPECT_EQ(daruma::ErroDaruma, 0);
    EXPECT_EQ(daruma::AvisoDaruma, 0);
    EXPECT_EQ(daruma::TextoRetornoDaruma, "anterior");
    // An empty journal proves that the zeros were set locally and not fetched.
    EXPECT_TRUE(diario::le("DarumaFramework").isEmpty());
}

// On failure the window asks the printer once for the last command's status. That one call gives
// both numbers, error first: "180,3" becomes error 180 and warning 3, and numbers missing from the
// tables get the fallback texts.
TEST_F(DarumaJanelaRetorno, FalhaPerguntaErroEAvisoDoUltimoComando)
{
    struct Caso {
        int retorno;
        const char* status; // roteiro of rStatusUltimoCmdInt_ECF_Daruma; nullptr = none
        const char* lblRetorno;
        const char* lblErro;
        const char* lblAviso;
    } casos[] = {
        {0, nullptr, "Retorno do Metodo = [0] - Erro durante a execução", "Num.Erro = [0] - Sem Erro",
         "Num.Aviso = [0] - Sem Aviso"},
        {7, "180,3", "Retorno do Metodo = [7] - Retorno Desconhecido!", "Num.Erro = [180] - Erro Desconhecido!",
         "Num.Aviso = [3] - Aviso Desconhecido!"},
        {-3, "90,1", "Retorno do Metodo = [-3] - Alíquota (Situação tributária) nÃo programada",
         "Num.Erro = [90] - Totalizador sem alíquota programada", "Num.Aviso = [1] - Papel Acabando"},
    };
    for (const auto& c : casos) {
        // Each case needs an empty journal, since exactly one status call is expected at its end.
        diario::limpa("DarumaFramework");
        if (c.status) diario::roteiro("DarumaFramework", "rStatusUltimoCmdInt_ECF_Daruma", c.status);
        // The return code is a 16-bit number, hence the explicit narrowing; the values used here
        // fit.
        daruma::RetornoDaruma = int16_t(c.retorno);
        daruma::MostraRetornoDaruma(framework_);
        EXPECT_EQ(rotulo("lblRetorno"), QString::fromUtf8(c.lblRetorno));
        EXPECT_EQ(rotulo("lblErro"), QString::fromUtf8(c.lblErro));
        EXPECT_EQ(rotulo("lblAviso"), QString::fromUtf8(c.lblAviso));
        // "Retorno do Metodo = " is 20 characters long, so the stored text is the label without
        // it, for instance "[7] - Retorno Desconhecido!".
        EXPECT_EQ(daruma::TextoRetornoDaruma, QString::fromUtf8(c.lblRetorno).mid(20));
        EXPECT_EQ(diario::funcoes("DarumaFramework"), QStringList{"rStatusUltimoCmdInt_ECF_Daruma"});
    }
    // What the last case, "90,1", left in the globals.
    EXPECT_EQ(daruma::ErroDaruma, 90);
    EXPECT_EQ(daruma::AvisoDaruma, 1);
}

// Closing the window and showing another result must bring back a single window with the new text.
// A new window for each result would pile up hidden ones over a day of sales.
TEST_F(DarumaJanelaRetorno, DuasChamadasDeixamUmaJanelaComOsTextosDaSegunda)
{
    daruma::RetornoDaruma = 0;
    daruma::MostraRetornoDaruma(framework_);
    FrmRetornoDaruma::janela()->close();
    daruma::RetornoDaruma = 1;
    daruma::MostraRetornoDaruma(framework_);
    EXPECT_EQ(janelasDeRetorno(), 1);
    EXPECT_TRUE(FrmRetornoDaruma::janela()->isVisible());
    EXPECT_EQ(rotulo("lblRetorno").toStdString(), "Retorno do Metodo = [1] - Operação realizada com sucesso");
}

// The result window appears while a modal dialog is open, as in a sale. It must still take input,
// or the user could not dismiss it until the dialog had ended.
TEST_F(DarumaJanelaRetorno, NaoModalEUsavelSobreUmaJanelaModal)
{
    QDialog dialogo;
    dialogo.setObjectName("dlgModal");
    bool visivelSobreModal = false, fechouPorTecla = false;
    teste::Modais modais;
    modais.quando("dlgModal", [&](QWidget* w) {
        daruma::RetornoDaruma = 1;
        daruma::MostraRetornoDaruma(framework_);
        FrmRetornoDaruma* r = FrmRetornoDaruma::janela();
        visivelSobreModal = r->isVisible();
        // A key through the window system, as the user types it: a blocked window drops it.
        QTest::keyClick(r->windowHandle(), Qt::Key_Escape);
        // The key passes through the event loop, so the window may close a little later. The wait
        // ends as soon as it is hidden, or at the limit.
        fechouPorTecla = teste::aguarda([&] { return !r->isVisible(); }, 500);
        static_cast<QDialog*>(w)->accept();
    });
    modal::mostra(&dialogo);
    EXPECT_TRUE(visivelSobreModal);
    EXPECT_TRUE(fechouPorTecla);
    // Still there after being closed, so its modality and flags can be read now.
    FrmRetornoDaruma* r = FrmRetornoDaruma::janela();
    EXPECT_EQ(r->windowModality(), Qt::NonModal);
    EXPECT_TRUE(r->isWindow());
    EXPECT_TRUE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The tool type and the stay-on-top flag go together with being non-modal: the window floats
    // over the dialog without blocking it.
    EXPECT_EQ(r->windowType(), Qt::Tool);
}

} // namespace
