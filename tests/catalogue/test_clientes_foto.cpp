// The client register's photo and the client's purchases in the cash book.
#include "apoio_clientes.h"
#include "shop/CursorCaixa.h"
#include "shell/Janelas.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

using apoio::caixa;
using apoio::fotoAssentada;
using apoio::fotoVisivel;
using apoio::lista;
using teste::clica;
using Clientes = apoio::Clientes;

// Gives each test one real picture, a text file, a named pipe and a path with no file behind it,
// so that a client's photo can be any of these kinds. The files go away with the temporary folder.
struct Fotos : Clientes {
    QTemporaryDir pasta;
    QString png, texto, fifo, ausente;
    void SetUp() override
    {
        // GoogleTest calls just this override, so the base fixture has to be set up by hand, and
        // first.
        Clientes::SetUp();
        png = pasta.filePath("rosto.png");
        QImage i(8, 8, QImage::Format_RGB32);
        i.fill(Qt::red);
        // A fatal failure inside SetUp keeps the test body from running, so no test goes on with a
        // missing picture.
        ASSERT_TRUE(i.save(png));
        texto = pasta.filePath("nota.txt");
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nada de foto");
        f.close();
        fifo = pasta.filePath("cano.jpg");
        // Opening a FIFO for reading blocks until somebody writes to it. The name ends in .jpg so
        // that the extension cannot be what gives the pipe away.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ausente = pasta.filePath("sumiu.jpg");
    }
    // The file dialog answered with a file (empty: cancelled).
    static std::function<void(QWidget*)> escolhe(const QString& arquivo, QStringList* filtros = nullptr)
    {
        // The handler runs later, when the dialog opens, so the file name is captured by value.
        // The filter list is captured as a pointer and must outlive the dialog.
        return teste::eFecha([arquivo, filtros](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            // A native dialog is drawn by the platform, out of reach of the widget calls this
            // handler makes.
            EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
            if (filtros) *filtros = d->nameFilters();
            if (arquivo.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(arquivo);
            // QFileDialog's own accept is protected, so the call goes through the public one of
            // QDialog. It is virtual, so the file dialog's version still runs.
            static_cast<QDialog*>(d)->accept();   // as the Open button does
        });
    }
};

// Runs one table of paths through fotoDoArquivo, where a null image means that there is no photo
// to show.
TEST_F(Fotos, FotoDoArquivoSoLeArquivoComum)
{
    // A path of the system's own notation, as older rows hold it, reads under the installation.
    ASSERT_TRUE(QDir().mkpath(inst.raiz() + "/dosdevices/c:/Fotos"));
    ASSERT_TRUE(QFile::copy(png, inst.raiz() + "/dosdevices/c:/Fotos/ana.png"));
    // Both links have picture names, and one leads to the pipe. What counts is the link's target,
    // neither its name nor the fact that it is a link.
    const QString ligacaoFoto = pasta.filePath("ligada.png"), ligacaoCano = pasta.filePath("ligado.jpg");
    ASSERT_TRUE(QFile::link(png, ligacaoFoto));
    ASSERT_TRUE(QFile::link(fifo, ligacaoCano));
    const struct { const char* nome; QString caminho; bool foto; } casos[] = {
        {"uma imagem", png, true},
        {"um texto", texto, false},
        {"um FIFO, que nunca se abre", fifo, false},
        {"uma pasta", pasta.path(), false},
        {"um arquivo que sumiu", ausente, false},
        {"vazio", QString(), false},
        {"caminho C:\\", "C:\\Fotos\\ana.png", true},
        {"ligação a uma imagem", ligacaoFoto, true},
        {"ligação a um FIFO", ligacaoCano, false},
    };
    // EXPECT lets the remaining cases run after a failure, and the name says which one failed.
    // Were a pipe opened here, the test would hang instead of failing.
    for (const auto& k : casos) EXPECT_EQ(!catalogo::fotoDoArquivo(k.caminho).isNull(), k.foto) << k.nome;
}

// Walks down a list where a photo is followed by four rows without one and then by a photo again,
// so both hiding and showing again are met.
TEST_F(Fotos, CadaClienteMostraASuaFotoOuNenhuma)
{
    insere("00001", "A IMAGEM", QString(), png);
    insere("00002", "B FIFO", QString(), fifo);
    insere("00003", "C PASTA", QString(), pasta.path());
    insere("00004", "D SUMIU", QString(), ausente);
    insere("00005", "E SEM");
    insere("00006", "F IMAGEM DE NOVO", QString(), png);
    catalogo::FrmCadClientes w;
    w.show();
    // The photo comes through a timer and not together with the row, so each check of the label
    // waits here first.
    fotoAssentada(&w);
    EXPECT_TRUE(fotoVisivel(&w)) << "the first client's photo at opening";
    // In the order of the rows: picture, pipe, folder, lost file, empty path, picture.
    const bool esperado[] = {true, false, false, false, false, true};
    for (int linha = 0; linha < 6; ++linha) {
        lista(&w)->setCurrentIndex(lista(&w)->model()->index(linha, 1));
        fotoAssentada(&w);
        EXPECT_EQ(fotoVisivel(&w), esperado[linha]) << linha;
        if (esperado[linha]) {
            // A visible label could still be empty, so the picture itself is checked too.
            EXPECT_FALSE(teste::filho<QLabel>(&w, "Image2")->pixmap().isNull());
        }
    }
    // Moving with the keyboard arms the timer too.
    lista(&w)->setFocus();
    // Goes from the sixth row, which has a photo, to the fifth, which has none, so the label has
    // to change.
    QTest::keyClick(lista(&w), Qt::Key_Up);
    fotoAssentada(&w);
    EXPECT_FALSE(fotoVisivel(&w));
}

TEST_F(Fotos, UmaBuscaTambemMudaAFoto)
{
    insere("00001", "ANA", QString(), png);
    insere("00002", "BRUNO");
    catalogo::FrmCadClientes w;
    w.show();
    fotoAssentada(&w);
    EXPECT_TRUE(fotoVisivel(&w));
    {
        teste::Mensagens msgs;
        msgs.esperaEntrada("Digite o Codigo ou Nome Cliente.:", "bru");
        // The answers are set up before the click because the boxes open while the click is being
        // handled.
        teste::Modais modais;
        modais.quando("frmConsultaCli", teste::eFecha([](QWidget* p) {
            QTest::keyClick(teste::filho<QTableView>(p, "GridClientes"), Qt::Key_Return);
        }));
        clica(&w, "Localizar");
    }
    fotoAssentada(&w);
    EXPECT_FALSE(fotoVisivel(&w)) << "the picked client has no photo";
    {
        teste::Mensagens msgs;
        // The code is typed without its zeros: 1 finds 00001. No picker is expected on this path.
        msgs.esperaEntrada("Digite o Codigo ou Nome Cliente.:", "1");
        clica(&w, "Localizar");
    }
    fotoAssentada(&w);
    EXPECT_TRUE(fotoVisivel(&w)) << "found by code";
}

TEST_F(Fotos, BotaoDaFotoNavegandoAvisaENaoAbreODialogo)
{
    insere("00001", "ALFA");
    catalogo::FrmCadClientes w;
    w.show();
    teste::Modais modais;
    // Closing the dialog after recording the failure lets the test end instead of waiting on an
    // open dialog.
    modais.quando("CommonDialog1", [](QWidget* d) {
        ADD_FAILURE() << "dialog opened while browsing";
        d->close();
    });
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Para alterar a foto você deve clicar primeiro em ALTERAR"));
    clica(&w, "foto");
    ASSERT_EQ(msgs.mostradas().size(), 1u);
    EXPECT_EQ(msgs.mostradas()[0].titulo, "ERROR");
    EXPECT_EQ(msgs.mostradas()[0].icone(), msg::Exclamation);
    EXPECT_TRUE(modais.abertas().isEmpty());
}

TEST_F(Fotos, FotoEscolhidaAoAlterarEGuardadaAoSalvar)
{
    insere("00001", "ALFA");
    // The second client already has a photo, so the final list also shows that saving the first
    // row leaves this one alone.
    insere("00002", "BETA", QString(), png);
    catalogo::FrmCadClientes w;
    w.show();
    fotoAssentada(&w);
    EXPECT_FALSE(fotoVisivel(&w));
    clica(&w, "Alterar");
    QStringList filtros;
    {
        teste::Modais modais;
        modais.quando("CommonDialog1", escolhe(QString(), &filtros));
        clica(&w, "foto");
        EXPECT_EQ(modais.abertas(), QStringList{"CommonDialog1"});
    }
    EXPECT_EQ(filtros, QStringList{"Foto do Cliente (*.*)"});
    fotoAssentada(&w);
    EXPECT_FALSE(fotoVisivel(&w)) << "a cancelled dialog changes nothing";
    {
        teste::Modais modais;
        modais.quando("CommonDialog1", escolhe(png));
        clica(&w, "foto");
    }
    // Checked before any wait: the chosen photo shows at once, without the timer.
    EXPECT_TRUE(fotoVisivel(&w));
    fotoAssentada(&w);
    EXPECT_TRUE(fotoVisivel(&w)) << "the timer keeps the photo just chosen";
    clica(&w, "Salvar");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(linhas("Codigo, Foto"), (QStringList{"00001 | " + png, "00002 | " + png}));
}

TEST_F(Fotos, FotoEscolhidaSomeComOCancelamentoEUmArquivoQueNaoEFotoFicaGuardado)
{
    insere("00001", "ALFA");
    catalogo::FrmCadClientes w;
    w.show();
    clica(&w, "Alterar");
    {
        teste::Modais modais;
        modais.quando("CommonDialog1", escolhe(png));
        clica(&w, "foto");
    }
    // Cancelling has to undo both sides: the label returns to the stored row, which has no photo,
    // and the Foto column stays empty.
    clica(&w, "Cancelar");
    fotoAssentada(&w);
    EXPECT_FALSE(fotoVisivel(&w));
    EXPECT_EQ(linhas("Codigo, Foto"), QStringList{"00001 | "});
    // A new client with a file that is no picture: nothing shown, the path stored all the same.
    clica(&w, "Incluir");
    fotoAssentada(&w);
    EXPECT_FALSE(fotoVisivel(&w));
    teste::digita(&w, "nome", "bravo");
    {
        teste::Modais modais;
        modais.quando("CommonDialog1", escolhe(texto));
        clica(&w, "foto");
    }
    EXPECT_FALSE(fotoVisivel(&w));
    clica(&w, "Salvar");
    EXPECT_EQ(linhas("Codigo, Foto"), (QStringList{"00001 | ", "00002 | " + texto}));
}

// The cash book as its opener finds the journal: what the shared cursor holds when it opens.
QStringList vistosNoCaixa;
// The opener is a plain function with no captures, so it reports through these two variables. The
// flag tells a cash book that found no rows from one that never opened.
bool caixaAberto = false;
void caixaDeTeste()
{
    caixaAberto = true;
    vistosNoCaixa.clear();
    Cursor& c = frmMovCaixa::dtaMovCaixa().cursor();
    if (!c.MoveFirst()) return;
    while (!c.EOF_()) {
        // One entry per row, sale number and client code, such as "2 00002".
        vistosNoCaixa << c.campo("NumVenda").toString() + " " + c.campo("CodCli").toString();
        if (!c.MoveNext()) break;
    }
    frmMovCaixa::dtaMovCaixa().libera();   // the cash book unloading
}

// Puts a recording function in the place of the cash book window. The two variables outlive a
// test, so they are cleared before each one, and TearDown takes the opener out again.
struct Compras : Clientes {
    void SetUp() override
    {
        Clientes::SetUp();
        caixaAberto = false;
        vistosNoCaixa.clear();
        shell::registraAbridor("frmMovCaixa", caixaDeTeste);
    }
    void TearDown() override { shell::registraAbridor("frmMovCaixa", nullptr); }
};

TEST_F(Compras, ListaSoAsLinhasDoClienteNoCaixaESoltaOCursor)
{
    insere("00001", "ALFA");
    insere("00002", "BETA");
    // Sale 3 is stored before sale 2, yet the cash book is expected to list 2 and then 3. Sale 4
    // carries a code that belongs to neither client.
    compra(3, "00002");
    compra(1, "00001");
    compra(2, "00002");
    compra(4, "0000");
    catalogo::FrmCadClientes w;
    w.show();
    auto* botao = teste::filho<QPushButton>(&w, "CosulMovProd");
    EXPECT_TRUE(botao->isEnabled());
    lista(&w)->setCurrentIndex(lista(&w)->model()->index(1, 1));   // BETA
    clica(&w, "CosulMovProd");
    EXPECT_TRUE(caixaAberto);
    EXPECT_EQ(vistosNoCaixa, (QStringList{"2 00002", "3 00002"}));
    EXPECT_FALSE(frmMovCaixa::dtaMovCaixa().emUso()) << "the next user gets the whole journal";
    // Not while a row is open.
    clica(&w, "Alterar");
    EXPECT_FALSE(botao->isEnabled());
}

TEST_F(Compras, OperadorRecusadoPeloSupervisorNaoAbreOCaixa)
{
    insere("00001", "ALFA");
    compra(1, "00001");
    g::TipoUsuario = "OPERADOR";
    catalogo::FrmCadClientes w;
    w.show();
    teste::Modais modais;
    // Refusing the password has to stop everything after it: the opener is not called and the
    // shared cursor is not left in use.
    modais.quando("frmSenhaTemp", [](QWidget* d) { QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton); });
    teste::Mensagens msgs;
    clica(&w, "CosulMovProd");
    EXPECT_EQ(modais.abertas(), QStringList{"frmSenhaTemp"});
    EXPECT_FALSE(caixaAberto);
    EXPECT_FALSE(frmMovCaixa::dtaMovCaixa().emUso());
}

} // namespace
