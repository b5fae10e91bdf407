// The open-sale list paints its receipt lines and gives their sizes exactly as the style does
// (it keeps each line shaped instead of shaping it again at every new item).
#include "apoio_vendas.h"
#include "sales/DelegadoCupom.h"

#include <QScreen>
#include <QSet>
#include <QStyledItemDelegate>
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

} // namespace
