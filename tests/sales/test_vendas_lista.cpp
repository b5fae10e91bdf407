// The open-sale list paints its receipt lines and gives their sizes exactly as the style does
// (it keeps each line shaped instead of shaping it again at every new item).
#include "apoio_vendas.h"
#include "support/Aparencia.h"
#include "sales/DelegadoCupom.h"

#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <functional>

namespace {

using apoio::Vendas;

struct Retrato {
    QImage imagem;
    QList<QRect> linhas;
};

Retrato retrata(QListWidget* l)
{
    l->doItemsLayout();
    QCoreApplication::processEvents();
    Retrato r;
    r.imagem = l->viewport()->grab().toImage();
    for (int i = 0; i < l->count(); ++i) r.linhas << l->visualItemRect(l->item(i));
    return r;
}

int diferentes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The list as it stands, then with Qt's own item painter in place of the screen's.
void confereComOEstilo(QListWidget* l, const char* caso)
{
    SCOPED_TRACE(caso);
    auto* nosso = dynamic_cast<vendas::DelegadoCupom*>(l->itemDelegate());
    ASSERT_NE(nosso, nullptr);
    const Retrato comNosso = retrata(l);
    QStyledItemDelegate doEstilo;
    l->setItemDelegate(&doEstilo);
    const Retrato comEstilo = retrata(l);
    l->setItemDelegate(nosso);
    EXPECT_EQ(comNosso.linhas, comEstilo.linhas);
    EXPECT_EQ(diferentes(comNosso.imagem, comEstilo.imagem), 0);
}

TEST_F(Vendas, ListaPintaEMedeAsLinhasComoOEstilo)
{
    abre();
    QListWidget* l = lista();
    auto* nosso = dynamic_cast<vendas::DelegadoCupom*>(l->itemDelegate());
    ASSERT_NE(nosso, nullptr);
    entra("000042");
    entra("000487");
    entra("7896004700015");
    QCoreApplication::processEvents();
    // The lines on screen are painted from their kept shapes, not handed to the style.
    QSet<QString> textos;
    for (const QString& t : linhasLista())
        if (!t.isEmpty()) textos.insert(t);
    EXPECT_EQ(nosso->linhasGuardadas(), textos.size());
    confereComOEstilo(l, "cabeçalho e itens, o último selecionado");

    for (int i = 0; i < 30; ++i) {
        entra(i % 2 ? "000042" : "000487");
        QCoreApplication::processEvents();
        // What the screen shows is the list as it stands, the new line in view.
        ASSERT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->item(l->count() - 1)))) << i;
        const QPoint em = l->viewport()->mapTo(tela.get(), QPoint(0, 0));
        const QImage naTela = tela->screen()->grabWindow(tela->winId(), em.x(), em.y(), l->viewport()->width(),
                                                         l->viewport()->height()).toImage();
        ASSERT_EQ(diferentes(naTela.convertToFormat(QImage::Format_RGB32),
                             l->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32)), 0) << i;
    }
    confereComOEstilo(l, "lista rolada até o último item");

    l->setFocus();
    QTest::keyClick(l, Qt::Key_Up);
    confereComOEstilo(l, "lista com o foco, a linha atual com a moldura do foco");
    pesquisa()->setFocus();

    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    confereComOEstilo(l, "janela inativa");
    outra.hide();
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));

    tela->resize(tela->width() * 3 / 2, tela->height() * 3 / 2);
    QCoreApplication::processEvents();
    confereComOEstilo(l, "tela maior, fontes escaladas");

    l->setEnabled(false);
    confereComOEstilo(l, "lista desabilitada");
    l->setEnabled(true);

    pagaDinheiro();
    confereComOEstilo(l, "venda fechada");
}

// Lines the screen does not print itself still paint as the style paints them.
TEST(ListaCupom, LinhasForaDoComumFicamComOEstilo)
{
    teste::garanteAplicacao();
    QListWidget l;
    l.setItemDelegate(new vendas::DelegadoCupom(&l));
    l.setUniformItemSizes(true);
    QFont f(QStringLiteral("Lucida Console"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(11.25);
    l.setFont(f);
    l.resize(300, 400);
    l.addItems({QString(120, u'X'), QStringLiteral("DUAS\nLINHAS"), QString::fromUtf8("AÇÚCAR CRISTAL ÓTIMO  R$ 4,50"),
                QString(), QStringLiteral("   brancos no começo e no fim   "), QStringLiteral("CURTA")});
    auto* alinhada = new QListWidgetItem(QStringLiteral("A DIREITA"));
    alinhada->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l.addItem(alinhada);
    l.setCurrentRow(2);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    confereComOEstilo(&l, "linhas longas, quebradas, acentuadas, vazias, alinhadas à direita");
    // The uniform size comes from the last line: each one in turn.
    for (int i = 0; i < 4; ++i) {
        l.addItem(l.item(i)->text());
        confereComOEstilo(&l, "cada linha como a última");
    }
}

// The screens a counter is given, with the letter the list is drawn in on each.
struct TelaDaLoja {
    const char* nome;
    QSize tamanho;
    qreal letra;
};
constexpr TelaDaLoja TelasDaLoja[] = {
    {"1366x768", {1366, 768}, 13.5}, {"1280x720", {1280, 720}, 13.5}, {"1024x768", {1024, 768}, 10}};
// Set in the program that runs on one of them (the screen is fixed as its application starts).
constexpr char kTela[] = "TALVO_TESTE_TELA";

// Every line of the list shows whole: no "..." in place of its end, nothing past the list's
// right edge. The letter is the list's own, rescaled with the window ('pedida'), only smaller
// where the 48 columns would not fit in it.
void confereInteiras(QListWidget* l, qreal pedida, const std::string& caso)
{
    SCOPED_TRACE(caso);
    QCoreApplication::processEvents();
    l->doItemsLayout();
    const int margem = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
    const QFontMetricsF fm(l->font());
    ASSERT_GT(l->count(), 10);
    int espaco = 0;
    for (int i = 0; i < l->count(); ++i) {
        const QString linha = l->item(i)->text();
        const QRect item = l->visualItemRect(l->item(i));
        const QRect texto = item.adjusted(margem, 0, -margem, 0);
        espaco = texto.width();
        EXPECT_GE(item.left(), 0) << i;
        EXPECT_LE(item.right(), l->viewport()->rect().right()) << i;
        EXPECT_EQ(fm.elidedText(linha, Qt::ElideRight, texto.width()), linha) << i;
        EXPECT_LE(fm.horizontalAdvance(linha), texto.width()) << i << ": " << linha.toStdString();
    }
    const qreal letra = l->font().pointSizeF();
    EXPECT_LE(letra, pedida + 0.01);
    // Smaller only as far as it must be: a point larger would not fit.
    if (letra < pedida - 0.01) {
        QFont maior = l->font();
        maior.setPointSizeF(letra + 1);
        EXPECT_GT(QFontMetricsF(maior).horizontalAdvance(l->item(l->count() - 1)->text()), espaco) << letra;
    }
}

// On each screen a shop's counter is given, in every look, at every size the screen takes
// there (as it opens when not maximised, its least size, maximised, and the narrow and the low
// window between), a sale whose lines fill their 48 columns reads whole in the list.
TEST_F(Vendas, LinhasDoCupomInteirasEmCadaTelaETamanho)
{
    const QByteArray nomeDaTela = qgetenv(kTela);
    if (nomeDaTela.isEmpty()) {
        QTemporaryDir dir;
        for (const TelaDaLoja& t : TelasDaLoja) {
            SCOPED_TRACE(t.nome);
            const QString arquivo = dir.filePath(QStringLiteral("%1.json").arg(t.nome));
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral(R"({"screens": [{"name": "loja", "x": 0, "y": 0, "width": %1, "height": %2,
                                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(t.tamanho.width())
                        .arg(t.tamanho.height())
                        .toUtf8());
            f.close();
            QProcess filho;
            QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
            amb.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + arquivo);
            amb.insert(kTela, t.nome);
            filho.setProcessEnvironment(amb);
            filho.setProcessChannelMode(QProcess::MergedChannels);
            const auto* este = ::testing::UnitTest::GetInstance()->current_test_info();
            filho.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                        {QStringLiteral("--gtest_filter=%1.%2").arg(este->test_suite_name(), este->name())});
            ASSERT_TRUE(filho.waitForFinished(120000));
            const QByteArray saida = filho.readAll();
            EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
            EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
        }
        return;
    }
    const TelaDaLoja* daLoja = nullptr;
    for (const TelaDaLoja& t : TelasDaLoja)
        if (nomeDaTela == t.nome) daLoja = &t;
    ASSERT_NE(daLoja, nullptr);
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), daLoja->tamanho);
    const QSize tamanhoDaTela = daLoja->tamanho;
    // Lines full to their last column: long descriptions, prices and values of every digit.
    produto("123456", "AZEITE EXTRA VIRGEM PORTUGUES 500ML", 999.99, 500, 100);
    produto("654321", QString::fromUtf8("AÇÚCAR CRISTAL ÓTIMO 5KG"), 88.88, 40, 100);
    for (const QString& aparencia : teste::aparencias()) {
        SCOPED_TRACE(aparencia.toStdString());
        const teste::Aparencia a(aparencia);
        ASSERT_TRUE(a.carregada());
        abre();
        for (const char* codigo : {"123456", "654321", "000487", "123456"}) {
            responde(Qt::Key_F2, "Digite a quantidade total para o item seguinte", "12");
            entra(codigo);
        }
        QListWidget* l = lista();
        ASSERT_EQ(l->count(), 14);
        for (int i = 10; i < 14; ++i) {
            const QString linha = l->item(i)->text();
            ASSERT_EQ(linha.size(), 48) << linha.toStdString();
            ASSERT_NE(linha.back(), u' ') << linha.toStdString();
        }
        QCoreApplication::processEvents();
        const QSize abertura = tela->size();
        // The largest inner size the screen holds, with the window's frame around it.
        const QSize inteira = tamanhoDaTela - (tela->frameGeometry().size() - abertura);
        // What the window's rescaling gives the list at the window's present size.
        auto pedida = [&] {
            const qreal s = qMin(qreal(float(tela->width()) / float(abertura.width())),
                                 qreal(float(tela->height()) / float(abertura.height())));
            return daLoja->letra * s;
        };
        confereInteiras(l, pedida(), "como abre");
        tela->resize(1, 1);   // held at its least size
        QCoreApplication::processEvents();
        confereInteiras(l, pedida(), "no tamanho mínimo");
        tela->resize(1, inteira.height());
        QCoreApplication::processEvents();
        confereInteiras(l, pedida(), "estreita");
        tela->resize(inteira.width(), 1);
        QCoreApplication::processEvents();
        confereInteiras(l, pedida(), "baixa");
        tela->setWindowState(Qt::WindowMaximized);
        ASSERT_TRUE(teste::aguarda([&] {
            return tela->isMaximized() && tela->frameGeometry().size() == tamanhoDaTela;
        }));
        confereInteiras(l, pedida(), "maximizada");
        tela.reset();
        inst.sql(inst.bancoLocal(), "DELETE FROM venda");
    }
}

} // namespace
