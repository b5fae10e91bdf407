// The skin chooser, the stored skin and the shipped skins.
#include "support/Harness.h"
#include "apoio_config.h"
#include "support/Janelas.h"
#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "shell/FrmTemas.h"
#include "shell/MdiPrincipal.h"
#include "shell/Aparencia.h"
#include "shell/Configuracao.h"
#include "shell/Janelas.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Reads the whole table, so comparing the result with a one-element list checks the stored path
// and also that exactly one row exists.
QStringList linhasTemas(const QString& banco) { return teste::linhasTexto(banco, "SELECT Arquivo FROM Temas"); }

// Asks for the skin folder anew on each call, so the list follows a change of folder within a
// test. It is sorted by name, which keeps skins[0] and skins[1] stable and lets the list be
// compared with the chooser's in order.
QStringList skinsInstaladas()
{
    return QDir(temas::pastaSkins()).entryList({"*.skn"}, QDir::Files, QDir::Name);
}

// Fixture for the skin tests. Each test gets its own installation, but the chooser and the loaded
// skin live outside the fixture, so both are unloaded before and after a test. Tests typically
// store a path with guarda, drive the chooser through naJanela, then check the stored row with
// linhasTemas and the loaded skin with shell::skinAtual.
struct Temas : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        temas::descarrega();
        temas::descarregaSkin();
    }
    void TearDown() override
    {
        // Runs while inst still exists, because members are destroyed only after TearDown.
        temas::descarrega();
        temas::descarregaSkin();
    }
    // The one row of Temas holds this path.
    void guarda(const QString& arquivo)
    {
        // Deleting first leaves exactly one row whatever the table held before. The path is bound
        // as a parameter, so its backslashes and quotes need no escaping.
        inst.sql(inst.bancoPrincipal(), "DELETE FROM Temas");
        inst.sql(inst.bancoPrincipal(), "INSERT INTO Temas (Arquivo) VALUES (?)", {arquivo});
    }
    // Opens the chooser and runs f on it while it is open. The handler must be registered before
    // abreTemas, and it has to run before that call returns, since aberta is checked right after.
    void naJanela(std::function<void(FrmTemas*)> f)
    {
        teste::Modais modais;
        // Guards against a silent pass: if the window never appeared, none of the checks inside f
        // would run.
        bool aberta = false;
        modais.quando("frmTemas", [&](QWidget* w) {
            aberta = true;
            auto* j = qobject_cast<FrmTemas*>(w);
            // ASSERT returns from this lambda only. On a wrong window type f is skipped and the
            // test goes on after naJanela.
            ASSERT_NE(j, nullptr);
            f(j);
            // Callbacks that only inspect the window leave it open, while those that press Enter
            // or Escape have already closed it.
            if (j->isVisible()) j->close();
        });
        shell::abreTemas();
        EXPECT_TRUE(aberta);
    }
};

using teste::clicaItem;

} // namespace

TEST_F(Temas, TabelaAusenteCriadaEProgramaEncerrado)
{
    inst.sql(inst.bancoPrincipal(), "DROP TABLE Temas");
    banco::fechaTodos();
    {
        // While this object lives, ending the program arrives as the ProgramaEncerrado exception,
        // which the test can catch.
        teste::SemEncerrar sem;
        teste::Mensagens m;
        m.espera("A base de dados precisou ser atualizada, de OK e entre no sistema novamente");
        EXPECT_THROW(shell::carregaTemasOculto(), teste::ProgramaEncerrado);
        EXPECT_EQ(m.mostradas().back().botoes(), msg::OKOnly);
    }
    // The row is already written when the program ends, so the table was both created and filled
    // with "C:" before the exception.
    EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{"C:"});
    // The next start finds the table; "C:" loads no skin and the start goes on.
    compartilhados::liberaTodos();
    teste::Mensagens nenhuma;
    EXPECT_EQ(shell::carregaTemasOculto(), "C:");
    EXPECT_FALSE(shell::carregaSkin("C:"));
    EXPECT_TRUE(shell::skinAtual().isEmpty());
}

TEST_F(Temas, TabelaQueNaoPodeSerCriadaEDita)
{
    // A broken view holds the name: reading fails as a missing table, and so does creating it.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE Temas");
    inst.sql(inst.bancoPrincipal(), "CREATE VIEW Temas AS SELECT Arquivo FROM TemasAntigos");
    banco::fechaTodos();
    teste::SemEncerrar sem;
    teste::Mensagens m;
    // Two messages are expected in this order: the failure to create the table, then the same
    // restart notice as after a successful creation. The program ends in both cases.
    m.espera(QString::fromUtf8("Não foi possível criar a tabela Temas."))
        .espera("A base de dados precisou ser atualizada, de OK e entre no sistema novamente");
    EXPECT_THROW(shell::carregaTemasOculto(), teste::ProgramaEncerrado);
    // Must be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(m.mostradas().size(), 2u);
    EXPECT_EQ(m.mostradas().front().icone(), msg::Critical);
}

TEST_F(Temas, TabelaFicaNoArquivoFixoMesmoComOutraBasePrincipal)
{
    // ConfBase.ini names another file: Temas is still read from "C:\Talvo-Plus\Base de dados.mdb".
    guarda("guardado.skn");
    // Nothing in this test creates this other base, so the stored name can come back only from the
    // fixed file. The name is returned as stored, although no such skin was put in place.
    g::CaminhoBanco = "C:\\Outra\\Base.mdb";
    EXPECT_EQ(shell::carregaTemasOculto(), "guardado.skn");
}

TEST_F(Temas, SkinsEntreguesCarregamESaoDiferentes)
{
    const QStringList skins = skinsInstaladas();
    ASSERT_GE(skins.size(), 3);
    // Sets drop duplicates, so their sizes equal the number of skins only if no two skins share a
    // sheet or a background colour.
    std::set<QRgb> fundos;
    std::set<QString> folhas;
    for (const QString& s : skins) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_TRUE(shell::carregaSkin(temas::caminhoSkin(s)));
        EXPECT_EQ(shell::skinAtual(), temas::caminhoSkin(s));
        QWidget w;
        w.resize(60, 40);
        shell::aplicaSkin(&w);
        folhas.insert(w.styleSheet());
        EXPECT_TRUE(w.styleSheet().startsWith("/* Talvo-Plus skin: "));
        QPushButton b("OK", &w);
        // The button covers x 10 to 49 and y 10 to 29 of the 60 by 40 window, so the pixel at (2,
        // 2) read below belongs to the window's background.
        b.setGeometry(10, 10, 40, 20);
        const QImage img = w.grab().toImage();
        fundos.insert(img.pixel(2, 2));
    }
    EXPECT_EQ(folhas.size(), size_t(skins.size()));
    EXPECT_EQ(fundos.size(), size_t(skins.size())) << "each skin paints its own background";
}

TEST_F(Temas, SkinQueNaoCarregaMantemAAtual)
{
    const QString primeira = temas::caminhoSkin(skinsInstaladas().value(0));
    ASSERT_TRUE(shell::carregaSkin(primeira));
    // Four ways to fail: an empty path, a bare drive, the folder itself and a missing file. The
    // first skin stays loaded throughout, so each pass checks that a failed load leaves it alone.
    for (const QString& ruim : {QString(), QString("C:"), temas::pastaSkins() + "/", temas::caminhoSkin("nao-existe.skn")}) {
        EXPECT_FALSE(shell::carregaSkin(ruim)) << ruim.toStdString();
        EXPECT_EQ(shell::skinAtual(), primeira);
    }
}

TEST_F(Temas, PreviaAplicaNaHoraEAplicarGuarda)
{
    const QStringList skins = skinsInstaladas();
    ASSERT_GE(skins.size(), 2);
    guarda("C:");
    naJanela([&](FrmTemas* j) {
        EXPECT_EQ(teste::filho<QLineEdit>(j, "Text2")->text(), "C:");
        EXPECT_TRUE(teste::filho<QLineEdit>(j, "Text2")->isReadOnly());
        QStringList listados;
        for (int i = 0; i < teste::filho<QListWidget>(j, "File1")->count(); ++i) listados << teste::filho<QListWidget>(j, "File1")->item(i)->text();
        EXPECT_EQ(listados, skins);

        // One click loads the skin and restyles the open chooser at once, before anything is
        // stored.
        clicaItem(teste::filho<QListWidget>(j, "File1"), skins[0]);
        EXPECT_EQ(shell::skinAtual(), temas::caminhoSkin(skins[0]));
        const QString folha0 = j->styleSheet();
        EXPECT_FALSE(folha0.isEmpty());
        clicaItem(teste::filho<QListWidget>(j, "File1"), skins[1]);
        EXPECT_EQ(shell::skinAtual(), temas::caminhoSkin(skins[1]));
        EXPECT_NE(j->styleSheet(), folha0);
        // Enter presses "Aplicar e Sair".
        QTest::keyClick(teste::filho<QListWidget>(j, "File1"), Qt::Key_Return);
        EXPECT_FALSE(j->isVisible());
    });
    // Both skins were previewed, but the row holds the last one chosen, in the form caminhoSkin
    // gives.
    EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{temas::caminhoSkin(skins[1])});
    EXPECT_EQ(shell::carregaTemasOculto(), temas::caminhoSkin(skins[1]));
}

TEST_F(Temas, FecharSemAplicarNaoGuardaMasMantemAPrevia)
{
    const QStringList skins = skinsInstaladas();
    guarda("C:");
    naJanela([&](FrmTemas* j) {
        clicaItem(teste::filho<QListWidget>(j, "File1"), skins.last());
        // Escape closes without storing. The preview is not rolled back: the row stays "C:" while
        // the loaded skin remains the clicked one.
        QTest::keyClick(j, Qt::Key_Escape);
        EXPECT_FALSE(j->isVisible());
    });
    EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{"C:"});
    EXPECT_EQ(shell::skinAtual(), temas::caminhoSkin(skins.last()));
    // Windows opened later apply the previewed skin.
    QWidget depois;
    shell::aplicaSkin(&depois);
    EXPECT_FALSE(depois.styleSheet().isEmpty());
}

TEST_F(Temas, AplicarSemEscolhaMantemOTemaGuardado)
{
    const QStringList skins = skinsInstaladas();
    ASSERT_GE(skins.size(), 1);
    // Stored: nothing yet, an installed skin, and a skin that is not offered any more.
    for (const QString& guardado : {QString("C:"), temas::caminhoSkin(skins[0]), QString("C:\\Talvo-Plus\\skins\\Sumiu.skn")}) {
        SCOPED_TRACE(guardado.toStdString());
        guarda(guardado);
        naJanela([&](FrmTemas* j) {
            auto* lista = teste::filho<QListWidget>(j, "File1");
            // An installed stored skin is already selected when the window opens, so the selection
            // is cleared to make Enter apply with no choice in all three cases.
            lista->clearSelection();
            QTest::keyClick(lista, Qt::Key_Return);
            EXPECT_FALSE(j->isVisible());
        });
        EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{guardado});
    }
}

TEST_F(Temas, AbertaMostraOTemaAtualEscolhido)
{
    const QStringList skins = skinsInstaladas();
    ASSERT_GE(skins.size(), 2);
    // guardado is the path put in the table. escolhido is the list entry expected to be selected
    // on opening, empty when none should be.
    struct Caso { QString guardado; QString escolhido; };
    // A skin stored by an older program (beside it) is found by its name and moves to the installation.
    const Caso casos[] = {
        {temas::caminhoSkin(skins[1]), skins[1]},
        {caminhos::pastaPrograma() + "/skins/" + skins[0], skins[0]},
        {"C:", QString()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.guardado.toStdString());
        guarda(k.guardado);
        // SetUp runs once for the whole test, not per case, so a skin left loaded by an earlier
        // pass would break the check below that opening loads nothing.
        temas::descarregaSkin();
        naJanela([&](FrmTemas* j) {
            auto* lista = teste::filho<QListWidget>(j, "File1");
            const auto sel = lista->selectedItems();
            if (k.escolhido.isEmpty()) {
                EXPECT_TRUE(sel.isEmpty());
            } else {
                ASSERT_EQ(sel.size(), 1);
                EXPECT_EQ(sel.first()->text(), k.escolhido);
                // The current item is checked apart from the selection, because keyboard movement
                // in the list starts from it.
                EXPECT_EQ(lista->currentItem(), sel.first());
            }
            EXPECT_TRUE(shell::skinAtual().isEmpty()) << "opening previews nothing";
            QTest::keyClick(lista, Qt::Key_Return);
        });
        // Enter without a new click still stores the selected skin. For the second case the path
        // beside the program becomes the caminhoSkin path of the same file name, while "C:" stays
        // as it was.
        EXPECT_EQ(linhasTemas(inst.bancoPrincipal()),
                  QStringList{k.escolhido.isEmpty() ? k.guardado : temas::caminhoSkin(k.escolhido)});
    }
}

TEST_F(Temas, SkinsNaInstalacaoSobrevivemAoPrograma)
{
    // The installer copied the shipped skins into the installation; the chooser lists those.
    EXPECT_EQ(temas::pastaSkins(), inst.raiz() + "/dosdevices/c:/Talvo-Plus/skins");
    const QStringList doPrograma = QDir(caminhos::pastaPrograma() + "/skins").entryList({"*.skn"}, QDir::Files, QDir::Name);
    ASSERT_GE(doPrograma.size(), 3);
    EXPECT_EQ(skinsInstaladas(), doPrograma);
    for (const QString& s : doPrograma) {
        // Equal names are not enough, so the installed copy is also compared with the program's
        // own file byte for byte.
        QFile a(caminhos::pastaPrograma() + "/skins/" + s), b(temas::pastaSkins() + "/" + s);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << s.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << s.toStdString();
    }
    // Stored by its drive path, within the field's 50 characters.
    const QString guardado = temas::caminhoSkin(doPrograma[0]);
    // The fixed part "C:\Talvo-Plus\skins\" takes 20 characters, which leaves 30 for the file name
    // within the limit of 50.
    EXPECT_EQ(guardado, "C:\\Talvo-Plus\\skins\\" + doPrograma[0]);
    EXPECT_LE(guardado.size(), 50);
    naJanela([&](FrmTemas* j) {
        clicaItem(teste::filho<QListWidget>(j, "File1"), doPrograma[0]);
        QTest::mouseClick(teste::filho<QPushButton>(j, "Aplicar"), Qt::LeftButton);
    });
    EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{guardado});
    // The next start loads it from the installation, wherever the program now is.
    temas::descarregaSkin();
    EXPECT_TRUE(shell::carregaSkin(shell::carregaTemasOculto()));
    EXPECT_EQ(shell::skinAtual(), guardado);
}

TEST_F(Temas, InstalacaoAntigaSemPastaUsaADoPrograma)
{
    // With the folder gone, pastaSkins falls back to the program's folder, and caminhoSkin then
    // gives a plain local path instead of a "C:\" one.
    ASSERT_TRUE(QDir(inst.raiz() + "/dosdevices/c:/Talvo-Plus/skins").removeRecursively());
    EXPECT_EQ(temas::pastaSkins(), caminhos::pastaPrograma() + "/skins");
    const QStringList skins = skinsInstaladas();
    ASSERT_GE(skins.size(), 1);
    EXPECT_EQ(temas::caminhoSkin(skins[0]), caminhos::pastaPrograma() + "/skins/" + skins[0]);
    naJanela([&](FrmTemas* j) {
        EXPECT_EQ(teste::filho<QListWidget>(j, "File1")->count(), skins.size());
        clicaItem(teste::filho<QListWidget>(j, "File1"), skins[0]);
        QTest::mouseClick(teste::filho<QPushButton>(j, "Aplicar"), Qt::LeftButton);
    });
    EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{temas::caminhoSkin(skins[0])});
}

TEST_F(Temas, TabelaSemLinhaRecebeAEscolha)
{
    // With no row there is nothing to update, so applying has to insert one. The final check
    // expects exactly one row.
    inst.sql(inst.bancoPrincipal(), "DELETE FROM Temas");
    const QString skin = skinsInstaladas().value(0);
    naJanela([&](FrmTemas* j) {
        EXPECT_TRUE(teste::filho<QLineEdit>(j, "Text2")->text().isEmpty());
        clicaItem(teste::filho<QListWidget>(j, "File1"), skin);
        QTest::mouseClick(teste::filho<QPushButton>(j, "Aplicar"), Qt::LeftButton);
    });
    EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{temas::caminhoSkin(skin)});
}

TEST_F(Temas, PreviaValeTambemParaAJanelaPrincipal)
{
    const QStringList skins = skinsInstaladas();
    ASSERT_GE(skins.size(), 2);
    guarda("C:");
    // Returns the skin file's full text. caminhos::local turns the drive path into one QFile can
    // open. EXPECT is used because ASSERT does not compile in a function that returns a value.
    auto folha = [](const QString& skin) {
        QFile f(caminhos::local(temas::caminhoSkin(skin)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    };
    // Loaded after guarda, so "C:" is already the stored theme and the main window starts without
    // a sheet.
    shell::MdiPrincipal* principal = shell::MdiPrincipal::carrega();
    ASSERT_NE(principal, nullptr);
    EXPECT_TRUE(principal->styleSheet().isEmpty()) << "\"C:\" loads no skin";
    naJanela([&](FrmTemas* j) {
        for (const QString& s : {skins[0], skins[1]}) {
            SCOPED_TRACE(s.toStdString());
            clicaItem(teste::filho<QListWidget>(j, "File1"), s);
            // The main window and the chooser must both carry the file's text unchanged, right
            // after the click.
            EXPECT_EQ(principal->styleSheet(), folha(s));
            EXPECT_EQ(j->styleSheet(), folha(s));
        }
        j->close();   // the close box stores nothing
    });
    EXPECT_EQ(linhasTemas(inst.bancoPrincipal()), QStringList{"C:"});
    // The main window outlives the chooser and the fixture does not unload it, so the test does.
    shell::MdiPrincipal::descarrega();
}

// A table that cannot be read ends the load there: no skins are offered.
TEST_F(Temas, BaseQueNaoAbreDeixaAListaVazia)
{
    // Connections are closed before the file is removed, so the chooser has to open the base again
    // and finds none. Unlike a missing table, a missing base is not created.
    banco::fechaTodos();
    ASSERT_TRUE(QFile::remove(inst.bancoPrincipal()));
    naJanela([](FrmTemas* j) {
        EXPECT_EQ(teste::filho<QListWidget>(j, "File1")->count(), 0);
        EXPECT_TRUE(teste::filho<QLineEdit>(j, "Text2")->text().isEmpty());
    });
    EXPECT_FALSE(QFile::exists(inst.bancoPrincipal())) << "never created by the load";
}
