// Qt's own texts in Brazilian Portuguese once the start-up's translations are installed.
#include "support/Harness.h"
#include "platform/Traducoes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test starts by making sure the application exists and installing the translations, and a
// failed installation stops the test before its body. The tests then read texts from real Qt
// widgets and compare them with what QCoreApplication::translate gives for the same key. The first
// one looks a key up directly, the others open a context menu and a file dialog.
struct Traducoes : ::testing::Test {
    void SetUp() override
    {
        teste::garanteAplicacao();
        ASSERT_TRUE(traducoes::instala()) << "qtbase_pt_BR.qm not found (qt6-translations-l10n)";
    }
};

TEST_F(Traducoes, SegundaInstalacaoMantemOPortugues)
{
    // SetUp has already installed once, so this call is a repeat: it must still report success and
    // leave the lookup below in Portuguese.
    EXPECT_TRUE(traducoes::instala());
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QString::fromUtf8("&Desfazer"));
}

// The menu as the user opens it with the right button: its items are read while it shows.
TEST_F(Traducoes, MenuDaCaixaDeTextoEmPortugues)
{
    QLineEdit caixa;
    caixa.setText("abc");
    caixa.show();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), caixa.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&caixa, &e);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the context menu did not show";
    QStringList itens;
    // An action's text may carry its shortcut after a tab; section keeps what comes before it, so
    // "&Desfazer\tCtrl+Z" becomes "&Desfazer".
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) itens << a->text().section('\t', 0, 0);
    menu->close();
    ASSERT_FALSE(itens.isEmpty());
    const char* ingles[] = {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    for (const char* t : ingles) {
        SCOPED_TRACE(t);
        const QString traduzido = QCoreApplication::translate("QLineEdit", t);
        // translate returns the key itself when it finds no translation, so without this check an
        // English menu would pass the next one.
        EXPECT_NE(traduzido, QString::fromLatin1(t));
        EXPECT_TRUE(itens.contains(traduzido)) << itens.join(" | ").toStdString();
        EXPECT_FALSE(itens.contains(QString::fromLatin1(t)));
    }
    EXPECT_TRUE(itens.contains(QString::fromUtf8("&Desfazer"))) << itens.join(" | ").toStdString();
}

// Qt's own file dialog (not the desktop's), as the settings window's picture search shows it.
TEST_F(Traducoes, JanelaDeArquivosEmPortugues)
{
    QFileDialog d(nullptr, "Logo");
    // Set before show, because a native dialog would leave no labels or buttons to read here.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.show();
    QStringList rotulos;
    for (QLabel* l : d.findChildren<QLabel*>()) rotulos << l->text();
    const QString nome = QCoreApplication::translate("QFileDialog", "File &name:");
    EXPECT_NE(nome, "File &name:");
    EXPECT_TRUE(rotulos.contains(nome)) << rotulos.join(" | ").toStdString();
    QStringList botoes;
    for (QPushButton* b : d.findChildren<QPushButton*>()) botoes << b->text();
    EXPECT_TRUE(botoes.contains(QCoreApplication::translate("QPlatformTheme", "&Cancel")) ||
                botoes.contains(QCoreApplication::translate("QPlatformTheme", "Cancel")))
        << botoes.join(" | ").toStdString();
    EXPECT_FALSE(botoes.contains("Cancel")) << botoes.join(" | ").toStdString();
}

} // namespace
