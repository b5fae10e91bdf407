// The settings window and the settings records, driven as the administrator uses them.
#include "support/Harness.h"
#include "apoio_config.h"
#include "support/Janelas.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "shell/FrmConfigura.h"
#include "shell/Configuracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

using teste::valor;

// The helpers of this fixture read and write the two databases directly, so a test compares what
// the window stored, not what it shows. The settings module keeps its loaded state outside the
// fixture, which is why it is unloaded on both sides of a test.
struct Configura : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        // A window left loaded by an earlier test would skip the load that the next test wants to
        // observe.
        configura::descarrega();
        g::TipoUsuario = "ADMINISTRADOR";
    }
    // TearDown runs before the fixture's members are destroyed, so the settings are unloaded while
    // the test installation still exists.
    void TearDown() override { configura::descarrega(); }

    // The column name is pasted into the SQL text, so pass a plain column name. NULL comes back as
    // "<nulo>", which keeps it apart from an empty string. There is no WHERE clause: the tests
    // count on a single workstation row.
    QString local(const char* campo) const
    {
        const QVariant v = valor(inst.bancoLocal(), QStringLiteral("SELECT %1 FROM ParamLocal").arg(campo));
        return v.isNull() ? QStringLiteral("<nulo>") : v.toString();
    }
    // The scale type belongs to the main database, not to the workstation row. A NULL would read
    // as 0, which is neither of the values 1 and 2 that the tests use.
    int tipoBalanca() const { return valor(inst.bancoPrincipal(), "SELECT TipoBalanca FROM Configuracao").toInt(); }
    // The text goes straight after SET, so one call can assign several columns separated by
    // commas, with text values already quoted.
    void defineLocal(const QString& atribuicao) const { inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET " + atribuicao); }

    void naJanela(const std::function<void(FrmConfigura*)>& f) { configura_teste::naJanela(f); }
};

// Near the left edge: check boxes and options react on their mark and text, not on the empty
// stretch a layout gives them.
void clica(QAbstractButton* b)
{
    const bool marca = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    // QTest takes a null QPoint as the centre of the widget, which suits push buttons. A check box
    // 20 pixels high is clicked at (6, 10) instead.
    QTest::mouseClick(b, Qt::LeftButton, {}, marca ? QPoint(6, b->height() / 2) : QPoint());
}

// The user picks a tab by clicking its title.
void aba(FrmConfigura* j, int n)
{
    QTabBar* barra = teste::filho<QTabWidget>(j, "SSTab1")->tabBar();
    // The rectangle of a tab is in the coordinates of the tab bar, so the click has to go to the
    // bar and not to the tab widget. Tabs count from 0.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(n).center());
    // A failed ASSERT here leaves this helper only; the calling test goes on.
    ASSERT_EQ(teste::filho<QTabWidget>(j, "SSTab1")->currentIndex(), n);
}

using teste::digitaCombo;

// Picks an entry by its exact text, case included. The assert stops before setCurrentIndex(-1),
// which would clear the selection and let a misspelt text pass for a choice.
void escolhe(QComboBox* c, const QString& texto)
{
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setFocus();
    c->setCurrentIndex(i);
}

} // namespace

TEST_F(Configura, CargaOcultaCopiaModeloFiscalEPreencheFonteVazia)
{
    // The two NULL columns are the ones the load must fill in: 9 for the font size and 8 for the
    // final spacing, in the database as well as in the shared cursor.
    defineLocal("NomeFiscal = 'BEMATECH', TamanhoFonte = NULL, TotEspacoCupom = NULL");
    // A reader's first use of the cursor loads the window hidden.
    Cursor& c = configura::dtaConfLocal().cursor();
    EXPECT_TRUE(configura::carregado());
    EXPECT_EQ(g::ModeloFiscal, "BEMATECH");
    EXPECT_EQ(c.campo("TamanhoFonte").toString(), "9");
    EXPECT_EQ(local("TamanhoFonte"), "9");
    EXPECT_EQ(local("TotEspacoCupom"), "8");
    // Loaded once: the shared row cursor is the same one afterwards.
    EXPECT_TRUE(shell::carregaConfigura());
    // The addresses are compared, not the contents: a reader that kept the reference must still
    // hold the current cursor after a second call.
    EXPECT_EQ(&configura::dtaConfLocal().cursor(), &c);
}

// The fiscal model comes before the defaults in the load. With it NULL the load returns false, the
// global keeps its earlier "Daruma" and the font size stays NULL, yet the window counts as loaded.
TEST_F(Configura, ModeloFiscalVazioInterrompeACarga)
{
    g::ModeloFiscal = "Daruma";
    defineLocal("NomeFiscal = NULL, TamanhoFonte = NULL");
    EXPECT_FALSE(shell::carregaConfigura());
    EXPECT_TRUE(configura::carregado());
    EXPECT_EQ(g::ModeloFiscal, "Daruma");
    EXPECT_EQ(local("TamanhoFonte"), "<nulo>");
}

TEST_F(Configura, DestinoDaImpressaoMostradoEGravado)
{
    // Holds the stored value, the option it must tick and the value that a save without edits
    // writes back. A value that matches no option falls to TEMP, and TEMP is written as SEM, so
    // "QUALQUER" becomes "SEM" just by saving.
    struct Caso { const char* guardado; const char* opcao; const char* gravado; };
    const Caso casos[] = {
        {"SEM", "TEMP", "SEM"},
        {"C:\\Talvo-Plus\\temp.txt", "TEMP", "SEM"},
        {"QUALQUER", "TEMP", "SEM"},
        {"Padrao", "Padrao", "Padrao"},
        {"LPT1", "optLPT1", "LPT1"},
        {"COM1", "optCOM1", "COM1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = ?", {QString(c.guardado)});
        naJanela([&](FrmConfigura* j) {
            EXPECT_TRUE(j->findChild<QRadioButton*>(c.opcao)->isChecked());
            clica(teste::filho<QPushButton>(j, "Incluir"));
        });
        EXPECT_EQ(local("LOCALCUPOM"), c.gravado);
    }
    // Choosing another destination stores its value.
    naJanela([&](FrmConfigura* j) {
        clica(teste::filho<QRadioButton>(j, "optCOM1"));
        clica(teste::filho<QPushButton>(j, "Incluir"));
    });
    EXPECT_EQ(local("LOCALCUPOM"), "COM1");
}

TEST_F(Configura, ModeloDesconhecidoNaoSelecionaNadaEGuardaOValor)
{
    // The known key is "Daruma", and keys are matched with their case, so "daruma" selects
    // nothing. Saving with no selection must leave both columns alone, or opening the window and
    // saving would erase a model it does not list.
    defineLocal("NomeFiscal = 'daruma', Fiscal = 'SIM'");
    naJanela([&](FrmConfigura* j) {
        EXPECT_EQ(teste::filho<QComboBox>(j, "cmbFiscal")->currentIndex(), -1);
        clica(teste::filho<QPushButton>(j, "Incluir"));
    });
    EXPECT_EQ(local("NomeFiscal"), "daruma");
    EXPECT_EQ(local("Fiscal"), "SIM");
}

TEST_F(Configura, NovoModeloValeLogoAoGravar)
{
    defineLocal("NomeFiscal = 'NÃO', Fiscal = 'NÃO'");
    naJanela([&](FrmConfigura* j) {
        EXPECT_EQ(teste::filho<QComboBox>(j, "cmbFiscal")->currentText(), "NÃO");
        // The list shows a label, while the database and the global hold a shorter key. Fiscal is
        // not edited by itself: it follows from the model and turns from NÃO to SIM here.
        escolhe(teste::filho<QComboBox>(j, "cmbFiscal"), "SWEDA IF S-7000I 1.0");
        clica(teste::filho<QPushButton>(j, "Incluir"));
        EXPECT_TRUE(j->isVisible()) << "Gravar keeps the window open";
    });
    EXPECT_EQ(local("NomeFiscal"), "Sweda7000I");
    EXPECT_EQ(local("Fiscal"), "SIM");
    EXPECT_EQ(g::ModeloFiscal, "Sweda7000I") << "the model saved is the one in use at once";
    // "Sair" unloaded the window: the next use loads it again, with the same model.
    EXPECT_FALSE(configura::carregado());
    configura::dtaConfGeral().cursor();
    EXPECT_EQ(g::ModeloFiscal, "Sweda7000I");
}

TEST_F(Configura, TabelaDeModelosFiscais)
{
    // Pairs the label shown with the key stored. The case of the keys is uneven ("BEMATECH",
    // "Daruma") and must stay so, because a row whose key differs in case is no longer recognised.
    const std::pair<const char*, const char*> esperado[] = {
        {"NÃO", "NÃO"}, {"DARUMA - FS700", "DarumaFS700"}, {"DARUMA - TODAS", "Daruma"},
        {"BEMATECH - TODAS", "BEMATECH"}, {"SWEDA IF S-7000 0.3", "SWEDA"}, {"SWEDA IF S-7000I 1.0", "Sweda7000I"},
        {"ELGIN FIT 1E", "ELGINFIT1E"}, {"DATAREGIS QUICK", "DataRegisQuick"}};
    for (const auto& [texto, chave] : esperado) {
        SCOPED_TRACE(texto);
        naJanela([&](FrmConfigura* j) {
            escolhe(teste::filho<QComboBox>(j, "cmbFiscal"), QString::fromUtf8(texto));
            clica(teste::filho<QPushButton>(j, "Incluir"));
        });
        EXPECT_EQ(local("NomeFiscal"), QString::fromUtf8(chave));
        // The entry NÃO is the one choice that turns Fiscal off; "DarumaFS700", for example, gives
        // SIM.
        EXPECT_EQ(local("Fiscal"), QString::fromUtf8(chave) == "NÃO" ? "NÃO" : "SIM");
    }
}

TEST_F(Configura, FonteEEspacoPrecisamSerNumeros)
{
    naJanela([&](FrmConfigura* j) {
        // A decimal comma counts as a number, and the text is stored as typed: "9,5" stays "9,5".
        digitaCombo(teste::filho<QComboBox>(j, "TamFonte"), "9,5");
        digitaCombo(teste::filho<QComboBox>(j, "TotEspaco"), "12");
        clica(teste::filho<QPushButton>(j, "Incluir"));
    });
    EXPECT_EQ(local("TamanhoFonte"), "9,5");
    EXPECT_EQ(local("TotEspacoCupom"), "12");

    {
        teste::Mensagens m;
        m.espera("O Campo Fonte da Letra é para definir o tamanho da impressão, tem que ser numerico");
        naJanela([&](FrmConfigura* j) {
            // The label option sits on the second tab, so that tab must be in front for a real
            // click. Going back to tab 0 brings the print options into view again.
            aba(j, 1);
            clica(teste::filho<QRadioButton>(j, "Option2"));
            aba(j, 0);
            // This valid change travels with the bad font size. The first save stored SEM, so
            // finding Padrao afterwards would mean the row was written before the check.
            clica(teste::filho<QRadioButton>(j, "Padrao"));
            digitaCombo(teste::filho<QComboBox>(j, "TamFonte"), "abc");
            clica(teste::filho<QPushButton>(j, "Incluir"));
        });
    }
    // The workstation row is untouched; the label type was stored before the check.
    EXPECT_EQ(local("TamanhoFonte"), "9,5");
    EXPECT_EQ(local("LOCALCUPOM"), "SEM");
    EXPECT_EQ(tipoBalanca(), 2);

    {
        teste::Mensagens m;
        m.espera("O Campo Total de Espaçamento final, é para determinar o quanto o papel vai subir no final do cupom, tem que ser numerico");
        naJanela([&](FrmConfigura* j) {
            // An empty box fails the numeric check too, so the 12 stored earlier survives.
            digitaCombo(teste::filho<QComboBox>(j, "TotEspaco"), "");
            clica(teste::filho<QPushButton>(j, "Incluir"));
        });
    }
    EXPECT_EQ(local("TotEspacoCupom"), "12");
}

TEST_F(Configura, GavetaOpcoesSoComSim)
{
    defineLocal("GavetaDin = 'NÃO', LocalGaveta = 'COM1'");
    naJanela([&](FrmConfigura* j) {
        EXPECT_EQ(teste::filho<QComboBox>(j, "GavDin")->currentText(), "NÃO");
        // With NÃO the place options are hidden, and saving must not blank the place already
        // stored.
        EXPECT_FALSE(teste::filho<QGroupBox>(j, "FrameGav")->isVisible());
        clica(teste::filho<QPushButton>(j, "Incluir"));
    });
    EXPECT_EQ(local("LocalGaveta"), "COM1");

    naJanela([&](FrmConfigura* j) {
        escolhe(teste::filho<QComboBox>(j, "GavDin"), "SIM");
        EXPECT_TRUE(teste::filho<QGroupBox>(j, "FrameGav")->isVisible());
        // Switching to SIM does not tick the stored COM1: the three options start clear. Saving
        // therefore has to read "none ticked" as "keep the place", not as an empty value.
        EXPECT_FALSE(teste::filho<QRadioButton>(j, "LPT1")->isChecked() || teste::filho<QRadioButton>(j, "optcom")->isChecked() || teste::filho<QRadioButton>(j, "ECF")->isChecked());
        clica(teste::filho<QPushButton>(j, "Incluir"));   // none chosen: the place is kept
    });
    EXPECT_EQ(local("GavetaDin"), "SIM");
    EXPECT_EQ(local("LocalGaveta"), "COM1");

    naJanela([&](FrmConfigura* j) {
        EXPECT_TRUE(teste::filho<QGroupBox>(j, "FrameGav")->isVisible());
        clica(teste::filho<QRadioButton>(j, "ECF"));
        clica(teste::filho<QPushButton>(j, "Incluir"));
    });
    EXPECT_EQ(local("LocalGaveta"), "ECF");
}

TEST_F(Configura, BalancaEParametrosDaPorta)
{
    defineLocal("UtilizarBalanca = 0, Porta = 'COM1', Velocidade = '9600'");
    inst.sql(inst.bancoPrincipal(), "UPDATE Configuracao SET TipoBalanca = 2");
    naJanela([&](FrmConfigura* j) {
        EXPECT_FALSE(teste::filho<QCheckBox>(j, "UtilBal")->isChecked());
        // Option2 stands for type 2 and Option1 for type 1, read from the main database; the port
        // and the speed come from the workstation row.
        EXPECT_TRUE(teste::filho<QRadioButton>(j, "Option2")->isChecked());
        EXPECT_EQ(teste::filho<QComboBox>(j, "Porta")->currentText(), "COM1");
        EXPECT_EQ(teste::filho<QComboBox>(j, "Velocidade")->currentText(), "9600");
        aba(j, 1);
        // Three clicks take the box from off to on, off and on again. It has to end ticked,
        // because the port fields lie in a group that is disabled while the scale is unused.
        clica(teste::filho<QCheckBox>(j, "UtilBal"));
        EXPECT_TRUE(teste::filho<QGroupBox>(j, "FrameConf")->isEnabled());
        clica(teste::filho<QCheckBox>(j, "UtilBal"));
        EXPECT_FALSE(teste::filho<QGroupBox>(j, "FrameConf")->isEnabled());
        clica(teste::filho<QCheckBox>(j, "UtilBal"));
        digitaCombo(teste::filho<QComboBox>(j, "Porta"), "COM3");
        digitaCombo(teste::filho<QComboBox>(j, "Velocidade"), "4800");
        clica(teste::filho<QRadioButton>(j, "Option1"));
        clica(teste::filho<QPushButton>(j, "Incluir"));
    });
    EXPECT_EQ(local("UtilizarBalanca"), "1");
    EXPECT_EQ(local("Porta"), "COM3");
    EXPECT_EQ(local("Velocidade"), "4800");
    EXPECT_EQ(tipoBalanca(), 1);
    // On reopening, the group must be enabled by the stored flag alone, with no click to trigger
    // it.
    naJanela([&](FrmConfigura* j) {
        EXPECT_TRUE(teste::filho<QCheckBox>(j, "UtilBal")->isChecked());
        EXPECT_TRUE(teste::filho<QGroupBox>(j, "FrameConf")->isEnabled());
        EXPECT_TRUE(teste::filho<QRadioButton>(j, "Option1")->isChecked());
    });
}

TEST_F(Configura, EnterPassaAoProximoCampoEEscFecha)
{
    naJanela([&](FrmConfigura* j) {
        aba(j, 1);
        // In an editable combo box the keyboard focus belongs to the inner line edit, so the focus
        // and the key go there.
        teste::filho<QComboBox>(j, "Porta")->lineEdit()->setFocus();
        // Focus arrives through the event loop, so the test waits for it; otherwise the later
        // check that Enter moved it away would prove nothing.
        ASSERT_TRUE(teste::aguarda([&] { return teste::filho<QComboBox>(j, "Porta")->lineEdit()->hasFocus(); }));
        QTest::keyClick(teste::filho<QComboBox>(j, "Porta")->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(teste::filho<QComboBox>(j, "Porta")->lineEdit()->hasFocus());
        EXPECT_TRUE(j->isVisible()) << "Enter neither saves nor closes";
        QTest::keyClick(j, Qt::Key_Escape);
        EXPECT_FALSE(j->isVisible());
    });
    EXPECT_FALSE(configura::carregado());
}

TEST_F(Configura, LogoEscolhidaNoSeletorEGravada)
{
    // The XXXXXX is replaced by a unique suffix. Closing the file leaves it on disk until this
    // object goes out of scope, so it outlives both pickers and the save.
    QTemporaryFile figura(inst.raiz() + "/logoXXXXXX.png");
    ASSERT_TRUE(figura.open());
    figura.write("x");
    figura.close();
    naJanela([&](FrmConfigura* j) {
        teste::Modais seletor;
        // The handler has to be in place before the click, because the picker is modal and the
        // click returns only once it has closed.
        seletor.quando("CommonDialog1", [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->selectFile(figura.fileName());
            // QFileDialog makes accept() protected while QDialog has it public. The call through
            // the base is virtual, so the file dialog's own acceptance still runs.
            static_cast<QDialog*>(d)->accept();
        });
        clica(teste::filho<QPushButton>(j, "AcharFoto"));
        EXPECT_EQ(teste::filho<QLineEdit>(j, "LogoMarca")->text(), figura.fileName());
        // Cancelling the picker keeps the path shown.
        teste::Modais cancela;
        cancela.quando("CommonDialog1", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        clica(teste::filho<QPushButton>(j, "AcharFoto"));
        EXPECT_EQ(teste::filho<QLineEdit>(j, "LogoMarca")->text(), figura.fileName());
        clica(teste::filho<QPushButton>(j, "Incluir"));
    });
    EXPECT_EQ(local("LogoMarca"), figura.fileName());
}

TEST_F(Configura, SeletorDeLogoRecusaOQueNaoEArquivoComum)
{
    const QString fifo = inst.raiz() + "/logo.fifo";
    // A FIFO exists under its path like an ordinary file, but opening one for reading with no
    // writer blocks. The picker has to refuse it by its kind, before any attempt to read it.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    naJanela([&](FrmConfigura* j) {
        teste::Modais seletor;
        seletor.quando("CommonDialog1", [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->selectFile(fifo);
            static_cast<QDialog*>(d)->accept();
        });
        teste::Mensagens m;
        m.espera(QString::fromUtf8("O arquivo escolhido não é uma imagem."));
        clica(teste::filho<QPushButton>(j, "AcharFoto"));
        EXPECT_EQ(teste::filho<QLineEdit>(j, "LogoMarca")->text(), "");
        QTest::keyClick(j, Qt::Key_Escape);
    });
}

TEST_F(Configura, GravarSemLinhaDaEstacaoAvisaAFalha)
{
    // With the row gone a save has nothing to update. It must report the failure, and the count at
    // the end shows that it does not insert a row either.
    inst.sql(inst.bancoLocal(), "DELETE FROM ParamLocal");
    teste::Mensagens m;
    m.espera("Não foi possível gravar as configurações.", msg::OK, true);
    naJanela([&](FrmConfigura* j) {
        // Both numbers are filled in so that the save gets past its numeric checks and reaches the
        // write that fails.
        digitaCombo(teste::filho<QComboBox>(j, "TamFonte"), "10");
        digitaCombo(teste::filho<QComboBox>(j, "TotEspaco"), "5");
        clica(teste::filho<QPushButton>(j, "Incluir"));
        EXPECT_TRUE(j->isVisible());
        EXPECT_EQ(teste::filho<QComboBox>(j, "TamFonte")->currentText(), "10") << "the edits stay";
    });
    EXPECT_FALSE(valor(inst.bancoLocal(), "SELECT COUNT(*) FROM ParamLocal").toInt());
}
