#include "support/Harness.h"
#include "shell/Module1.h"
#include "data/Cursor.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

void escreveConfBase(const QByteArray& conteudo)
{
    QFile f(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

struct CasoConfBase { const char* conteudo; const char* esperado; };

TEST(LeConfBase, PrimeiraLinhaComoLida)
{
    const CasoConfBase casos[] = {
        {"C:\\Talvo-Plus\\Base de dados.mdb\r\nsegunda linha\r\n", "C:\\Talvo-Plus\\Base de dados.mdb"},
        {"C:\\Loja\\Base.mdb\nD:\\outra\n", "C:\\Loja\\Base.mdb"},
        {"C:\\Loja\\Base.mdb  \r\n", "C:\\Loja\\Base.mdb  "},      // trailing blanks are kept
        {"C:\\Loja\\Base.mdb", "C:\\Loja\\Base.mdb"},               // no line end at all
        {"C:\\Loja\\Base.mdb \rD:\\outra\r", "C:\\Loja\\Base.mdb "},   // a lone CR ends the line too
        {"", ""},                                                   // empty file: empty path, start goes on
        {"C:\\Lojas\\Pa\xe7oca.mdb\r\n", "C:\\Lojas\\Paçoca.mdb"},  // written by Windows in its code page
    };
    teste::Instalacao inst;
    for (const auto& c : casos) {
        escreveConfBase(c.conteudo);
        g::CaminhoBanco = "lixo";
        EXPECT_TRUE(modulo1::LeConfBase());
        EXPECT_EQ(g::CaminhoBanco, QString::fromUtf8(c.esperado)) << c.conteudo;
    }
}

TEST(Main, SemConfBaseParaAntesDeQualquerJanela)
{
    teste::Instalacao inst;
    QFile::remove(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"));
    teste::Mensagens m;
    m.espera("ConfBase.ini", msg::OK, true);
    EXPECT_NE(modulo1::Main(), 0);
    ASSERT_EQ(m.mostradas().size(), 1u);
    EXPECT_EQ(m.mostradas()[0].icone(), int(msg::Critical));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST(Main, ConfBaseIlegivelTambemPara)
{
    teste::Instalacao inst;
    const QString arquivo = caminhos::local("C:\\Talvo-Plus\\ConfBase.ini");
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkdir(arquivo));  // a folder where the file should be
    teste::Mensagens m;
    m.espera("C:\\Talvo-Plus\\ConfBase.ini", msg::OK, true);
    EXPECT_NE(modulo1::Main(), 0);
}

TEST(LeConfBase, BrancosAoFimGuardadosEOBancoAindaAbre)
{
    teste::Instalacao inst;
    escreveConfBase("C:\\Talvo-Plus\\Base de dados.mdb  \r\n");
    ASSERT_TRUE(modulo1::LeConfBase());
    EXPECT_EQ(g::CaminhoBanco, "C:\\Talvo-Plus\\Base de dados.mdb  ");
    // Windows opens the file without the blanks, and so do we.
    Cursor c;
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = "Usuario";
    EXPECT_TRUE(c.Refresh()) << c.erro().descricao.toStdString();
    EXPECT_EQ(c.RecordCount(), 1);
}

TEST(Main, ChaveDeCifraVaziaRecusada)
{
    teste::Instalacao inst;
    {
        QSettings s(instalacao::arquivoConfiguracoes(), QSettings::IniFormat);
        s.setValue("ChaveCifra", "");
    }
    teste::Mensagens m;
    m.espera("chave de criptografia", msg::OK, true);
    EXPECT_NE(modulo1::Main(), 0);
}

TEST(SelecionaTexto, EntrarNaCaixaSelecionaTudo)
{
    teste::garanteAplicacao();
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* a = new QLineEdit("abc", &w);
    auto* b = new QLineEdit("12/05/2024", &w);
    b->setInputMask("99/99/9999");
    auto* c = new QLineEdit("xyz", &w);
    lay->addWidget(a);
    lay->addWidget(b);
    lay->addWidget(c);
    modulo1::selecionaAoEntrar(a);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    b->setFocus();
    a->setFocus();
    ASSERT_TRUE(teste::aguarda([&] { return a->hasSelectedText(); }));
    EXPECT_EQ(a->selectedText(), "abc");

    // Each helper acts on its own kind of box only.
    b->setFocus();
    b->deselect();
    modulo1::SelecionaTexto();
    QCoreApplication::processEvents();
    EXPECT_FALSE(b->hasSelectedText());
    modulo1::SelecionaMascara();
    ASSERT_TRUE(teste::aguarda([&] { return b->hasSelectedText(); }));
    c->setFocus();
    c->deselect();
    modulo1::SelecionaMascara();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c->hasSelectedText());
    modulo1::SelecionaTexto();
    ASSERT_TRUE(teste::aguarda([&] { return c->hasSelectedText(); }));
    EXPECT_EQ(c->selectedText(), "xyz");
}

TEST(ArrastaJanela, SoComOBotaoEsquerdoSozinho)
{
    teste::garanteAplicacao();
    QWidget w;
    EXPECT_TRUE(modulo1::ArrastaJanela(Qt::LeftButton, &w));
    EXPECT_FALSE(modulo1::ArrastaJanela(Qt::RightButton, &w));
    EXPECT_FALSE(modulo1::ArrastaJanela(Qt::LeftButton | Qt::RightButton, &w));
    EXPECT_FALSE(modulo1::ArrastaJanela(Qt::NoButton, &w));
}

TEST(ArrastaJanela, JanelaSegueOMouse)
{
    teste::garanteAplicacao();
    QWidget w;
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.resize(200, 100);
    w.move(100, 100);
    modulo1::instalaArrasto(&w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint antes = w.pos();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent mover(QEvent::MouseMove, QPointF(40, 30), w.mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &mover);
    EXPECT_EQ(w.pos(), antes + QPoint(30, 20));
    // With the right button held, nothing moves.
    QMouseEvent direito(QEvent::MouseMove, QPointF(80, 80), w.mapToGlobal(QPointF(80, 80)), Qt::NoButton,
                        Qt::RightButton, Qt::NoModifier);
    const QPoint depois = w.pos();
    QApplication::sendEvent(&w, &direito);
    EXPECT_EQ(w.pos(), depois);
}

} // namespace

namespace {
TEST(CaixaDeSenha, MostraAsteriscosMesmoComSkin)
{
    teste::garanteAplicacao();
    QWidget janela;
    janela.setStyleSheet("QWidget { background-color: #202020; color: #e0e0e0; }");
    auto* senha = new QLineEdit(&janela);
    modulo1::caixaDeSenha(senha);
    senha->setText("abc1");
    EXPECT_EQ(senha->displayText(), "****");
    EXPECT_EQ(senha->text(), "abc1");
}
}
