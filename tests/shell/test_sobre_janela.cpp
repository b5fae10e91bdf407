// The about box: installation texts, links, opened from the main window.
#include "apoio_principal.h"
#include "shell/FrmSobre.h"
#include "support/ProgramasGravados.h"

#include <QLabel>

namespace {

// Checks the about box through its real widgets, with the settings, contacts and user type that
// SetUp puts in place before each test builds a window. Two tests create the box directly and
// click its links, whose targets end up in the recorder instead of a browser or mail program. The
// third reaches the box through the main window's menu action and closes it from a handler.
struct Sobre : ::testing::Test {
    teste::Instalacao inst;
    teste::ProgramasGravados links;
    void SetUp() override
    {
        QSettings s(instalacao::arquivoConfiguracoes(), QSettings::IniFormat);
        s.setValue("Desenvolvedor", "Oficina de Sistemas Ltda.");
        s.setValue("ContatoTexto", "Suporte: (11) 5555-0000");
        s.setValue("AvisoPropriedade", "Todos os direitos reservados.");
        s.sync();
        apoio::contatos("ajuda@oficina.example", "https://oficina.example");
        g::TipoUsuario = "OPERADOR";
    }
    void TearDown() override { apoio::fechaJanelas(); }
};

TEST_F(Sobre, TextosDaInstalacaoELinks)
{
    shell::FrmSobre w;
    w.show();
    EXPECT_EQ(w.objectName(), "frmSobre");
    EXPECT_EQ(w.windowTitle(), " Dados do desenvolvedor");
    // Qt::Tool shares bits with Popup and Dialog, so the type is masked out and compared whole.
    EXPECT_TRUE((w.windowFlags() & Qt::WindowType_Mask) == Qt::Tool);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    QStringList textos;
    for (QLabel* l : w.findChildren<QLabel*>()) textos << l->text();
    for (const char* t : {"Oficina de Sistemas Ltda.", "Suporte: (11) 5555-0000", "Todos os direitos reservados."})
        EXPECT_TRUE(textos.contains(t)) << t;
    auto* email = teste::filho<QLabel>(&w, "email");
    auto* site = teste::filho<QLabel>(&w, "Label5");
    EXPECT_EQ(email->text(), "ajuda@oficina.example");
    EXPECT_EQ(site->text(), "https://oficina.example");
    EXPECT_TRUE(email->font().bold());
    QTest::mouseClick(site, Qt::LeftButton);
    QTest::mouseClick(email, Qt::LeftButton);
    // The targets come in click order; only the e-mail address gains a "mailto:" prefix.
    EXPECT_EQ(links.alvos(), (QStringList{"https://oficina.example", "mailto:ajuda@oficina.example"}));
}

TEST_F(Sobre, LinkQueNaoAbreNaoEAvisado)
{
    links.falham();
    teste::Mensagens m;
    shell::FrmSobre w;
    w.show();
    QTest::mouseClick(teste::filho<QLabel>(&w, "email"), Qt::LeftButton);
    EXPECT_TRUE(m.mostradas().empty());
}

TEST_F(Sobre, AbertoPeloMenuSemVerificacao)
{
    auto* m = shell::MdiPrincipal::carrega();
    m->show();
    teste::Modais modais;
    // Registered before the trigger, because the handler has to close the modal box for the call
    // to return.
    modais.quando("frmSobre", [](QWidget* w) { w->close(); });
    m->findChild<QAction*>("mnuSobre")->trigger();
    EXPECT_EQ(modais.abertas(), QStringList{"frmSobre"});
}

} // namespace
