// The report centre: its five entries in order, Enter alone opening the chosen report by name
// (the cash book after the access check), Esc out, and its yellow list under every look.
#include "support/Aparencia.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "reports/FrmCenterRel.h"
#include "reports/Relatorios.h"
#include "data/Globais.h"
#include "shell/Janelas.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests drive the report centre by keyboard and mouse and check which windows that opens.
// Windows opened as modals are recorded by teste::Modais, while the cash book and the stock report
// are replaced by openers that add their name to this list. The list outlives each test, so the
// fixture clears it in SetUp, and tests clear it again between steps.
QStringList g_abertas;

QListWidget* lista(QWidget* w) { return teste::filho<QListWidget>(w, "List1"); }

struct Central : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        g_abertas.clear();
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        relatorios::registra();
        // The cash book and the stock report belong to other libraries: stand-ins by name.
        shell::registraAbridor("frmMovCaixa.fechar", [] { g_abertas << "frmMovCaixa.fechar"; });
        shell::registraAbridor("frmListaProd", [] { g_abertas << "frmListaProd"; });
    }
    void TearDown() override
    {
        for (const char* n : {"frmMovCaixa.fechar", "frmListaProd"}) shell::registraAbridor(n, nullptr);
    }
    teste::Restaura restaura;
};

TEST_F(Central, CincoEntradasAPrimeiraEscolhidaEEnterAbre)
{
    relatorios::FrmCenterRel w;
    w.show();
    // Without an active window there is no focus widget, and the focus checks and key presses
    // below depend on one.
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.objectName(), "frmCenterRel");
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Central de relatórios..."));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(teste::filho<QLabel>(&w, "Label1")->text(), QString::fromUtf8("Escolha o relatório e der ENTER"));
    EXPECT_EQ(teste::filho<QPushButton>(&w, "sair")->text(), "sair");
    QStringList entradas;
    for (int i = 0; i < lista(&w)->count(); ++i) entradas << lista(&w)->item(i)->text();
    EXPECT_EQ(entradas, (QStringList{QString::fromUtf8("Relatório de Contas A Pagar"), QString::fromUtf8("Relatório de Contas A Receber"),
                                     QString::fromUtf8("Relatório de Caixa"), QString::fromUtf8("Relatório de Estoque"),
                                     QString::fromUtf8("Relatório de Produtos Data de Validade")}));
    EXPECT_EQ(lista(&w)->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), lista(&w));

    // Each entry by Enter, the centre open again on the same entry afterwards.
    const char* janelas[] = {"frmRelatApagar", "frmRelatReceber", "frmMovCaixa.fechar", "frmListaProd", "frmRelartValidade"};
    // Row 0 is already chosen, so the first pass presses no Down; each later pass moves one row
    // from where the previous one left the list.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(janelas[i]);
        if (i) teste::tecla(Qt::Key_Down);
        teste::Modais modais;
        modais.quando(janelas[i], teste::eFecha([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }));
        g_abertas.clear();
        teste::tecla(Qt::Key_Return);
        // The name may come from either record, but the joined list must hold just that one, so a
        // password window or a second report would fail here.
        EXPECT_EQ(modais.abertas() + g_abertas, QStringList{janelas[i]});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(lista(&w)->currentRow(), i);
        EXPECT_EQ(w.focusWidget(), lista(&w));
        QApplication::setActiveWindow(&w);   // as the window manager gives it back
    }
    EXPECT_EQ(relatorios::janelasDaCentral(), QStringList(std::begin(janelas), std::end(janelas)));

    // A double click only chooses.
    teste::Modais modais;
    auto* l = lista(&w);
    const QRect r = l->visualItemRect(l->item(0));
    // The last pass left row 4 current, so the move to row 0 shows that the double click was
    // received though it opened nothing. The item's rectangle is in viewport coordinates, which is
    // why the viewport gets the click.
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(modais.abertas().isEmpty());
    EXPECT_EQ(l->currentRow(), 0);

    // Esc presses sair.
    QTest::keyClick(l, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Central, CaixaPedeOSupervisorAQuemNaoEAdministrador)
{
    g::TipoUsuario = "OPERADOR";
    relatorios::FrmCenterRel w;
    w.show();
    QApplication::setActiveWindow(&w);
    lista(&w)->setCurrentRow(2);
    {
        teste::Modais modais;
        modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
        teste::tecla(Qt::Key_Return);
        EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
        EXPECT_TRUE(g_abertas.isEmpty()) << "a refusal opens nothing";
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(lista(&w)->currentRow(), 2);
        QApplication::setActiveWindow(&w);
    }
    // The other entries ask nobody.
    {
        teste::Modais modais;
        lista(&w)->setCurrentRow(3);
        teste::tecla(Qt::Key_Return);
        EXPECT_TRUE(modais.abertas().isEmpty());
        EXPECT_EQ(g_abertas, QStringList{"frmListaProd"});
    }
    g_abertas.clear();
    // The window stays the same while the user type changes, so the access check has to look at
    // the type when Enter is pressed.
    g::TipoUsuario = "ADMINISTRADOR";
    teste::Modais modais;
    lista(&w)->setCurrentRow(2);
    teste::tecla(Qt::Key_Return);
    EXPECT_TRUE(modais.abertas().isEmpty()) << "no supervisor for an administrator";
    EXPECT_EQ(g_abertas, QStringList{"frmMovCaixa.fechar"});
}

TEST_F(Central, RelatorioAusenteFicaApagado)
{
    // Removed before the window is built, so its item comes up disabled while the next one stays
    // enabled.
    shell::registraAbridor("frmListaProd", nullptr);
    relatorios::FrmCenterRel w;
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_FALSE(lista(&w)->item(3)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(lista(&w)->item(4)->flags() & Qt::ItemIsEnabled);
    // The disabled row is made current from code, so that Enter is pressed on it.
    lista(&w)->setCurrentRow(3);
    teste::Modais modais;
    teste::tecla(Qt::Key_Return);
    EXPECT_TRUE(modais.abertas().isEmpty());
    EXPECT_TRUE(g_abertas.isEmpty());
}

// Yellow text on black in every look: the skins are style sheets, so the list's colours are a
// rule of the window's own.
TEST_F(Central, ListaAmarelaSobrePretoEmCadaAparencia)
{
    for (const QString& s : teste::aparencias()) {
        SCOPED_TRACE(s.isEmpty() ? std::string("no skin") : s.toStdString());
        // The look is put in place before the window is created and lasts for this pass of the
        // loop.
        const teste::Aparencia aparencia(s);
        ASSERT_TRUE(aparencia.carregada());
        relatorios::FrmCenterRel w;
        w.show();
        QCoreApplication::processEvents();
        auto* l = lista(&w);
        // A current row or the focus could draw its own colours over the list and spoil the colour
        // readings.
        l->setCurrentItem(nullptr);
        l->clearFocus();
        QStringList textos;
        // The comma keeps both steps in the loop: each text is saved before it is blanked. The two
        // pictures then differ only in the text, which lets its colour be told from the
        // background.
        for (int i = 0; i < l->count(); ++i) textos << l->item(i)->text(), l->item(i)->setText(QString());
        const QImage chao = teste::foto(l);
        for (int i = 0; i < l->count(); ++i) l->item(i)->setText(textos[i]);
        const QImage comTexto = teste::foto(l);
        EXPECT_EQ(teste::corDeFundo(chao), qRgb(0, 0, 0)) << std::hex << teste::corDeFundo(chao);
        EXPECT_EQ(teste::corDoTexto(comTexto, chao), qRgb(255, 255, 0)) << std::hex << teste::corDoTexto(comTexto, chao);
        EXPECT_TRUE(l->font().bold() || l->fontInfo().bold());
    }
}

} // namespace
