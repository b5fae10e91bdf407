/*
 * Drives widgets with synthetic key and mouse events instead of calling their setters, so that the
 * program's own event handling runs, and reads grids back as text. Typing comes down to one
 * character at a time through teclas, sent to a given widget or to whatever has the focus. Lookups
 * by name go through filho, which throws when the control is missing, while a control in the wrong
 * state is reported and the test goes on.
 */
#include "Janelas.h"
#include "Harness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace teste {

void teclas(QWidget* w, const QString& texto)
{
    for (QChar ch : texto) {
        // keyClick takes a Latin-1 char and works out the key from it, which suits ASCII. For "ã"
        // the event carries the text itself with an unknown key, and an edit box inserts that
        // text.
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

namespace {
QWidget* foco()
{
    // Throws rather than returning null, so callers can use the result directly.
    QWidget* w = QApplication::focusWidget();
    if (!w) throw std::runtime_error("nenhum controle tem o foco");
    return w;
}
} // namespace

void tecla(int k, Qt::KeyboardModifiers m) { QTest::keyClick(foco(), Qt::Key(k), m); }

void teclasNoFoco(const QString& texto)
{
    // The focus is looked up again for each character: if the second key moves it to another box,
    // the third is typed there.
    for (QChar ch : texto) teclas(foco(), QString(ch));
}

void digita(QWidget* janela, const QString& nome, const QString& texto)
{
    auto* caixa = filho<QLineEdit>(janela, nome);
    caixa->setFocus();
    caixa->selectAll();
    // Clearing with a key press makes the box report a user edit, which setText or clear would not
    // do through textEdited.
    QTest::keyClick(caixa, Qt::Key_Delete);
    teclas(caixa, texto);
}

// The combo must be editable; otherwise lineEdit() is null.
void digitaCombo(QComboBox* c, const QString& texto)
{
    c->lineEdit()->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClick(c->lineEdit(), Qt::Key_Delete);
    teclas(c->lineEdit(), texto);
}

void clicaMarca(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

void clicaItem(QListWidget* lista, const QString& texto)
{
    const auto itens = lista->findItems(texto, Qt::MatchExactly);
    if (itens.size() != 1) {
        ADD_FAILURE() << itens.size() << " itens " << texto.toStdString();
        return;
    }
    // A list gets its mouse events on the viewport, and visualItemRect is in viewport coordinates,
    // so the point needs no conversion.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(itens.first()).center());
}

void clica(QWidget* janela, const QString& nome)
{
    auto* b = filho<QAbstractButton>(janela, nome);
    if (!b->isVisible() || !b->isEnabled())
        ADD_FAILURE() << "botão " << nome.toStdString() << (b->isVisible() ? " desabilitado" : " escondido");
    // The click is sent even after the failure above; Qt itself ignores it on a disabled button.
    QTest::mouseClick(b, Qt::LeftButton);
}

bool escolheMenu(QWidget* janela, const QString& nome)
{
    auto* item = janela->findChild<QAction*>(nome);
    // A main window's bar, or the bar a dialog lays out on top (a register's own menu).
    auto* principal = qobject_cast<QMainWindow*>(janela);
    QMenuBar* barra = principal ? principal->menuBar() : janela->findChild<QMenuBar*>();
    if (!item || !barra) {
        ADD_FAILURE() << "sem item de menu " << nome.toStdString();
        return false;
    }
    // The item itself on the bar, or the menu on the bar that holds it.
    QMenu* menu = nullptr;
    QAction* naBarra = item;
    if (!barra->actions().contains(item)) {
        for (QMenu* m : barra->findChildren<QMenu*>())
            if (m->actions().contains(item)) menu = m;
        // Only a menu attached to the bar can be opened here. For an item in a nested submenu, the
        // submenu's action has no rectangle on the bar, and the geometry test below returns false.
        if (!menu) return false;
        naBarra = menu->menuAction();
    }
    const QRect r = barra->actionGeometry(naBarra);
    if (!naBarra->isVisible() || !r.isValid()) return false;
    QTest::mouseClick(barra, Qt::LeftButton, {}, r.center());
    // An item placed directly on the bar has already been triggered by the click.
    if (!menu) return true;
    if (!aguarda([menu] { return menu->isVisible(); }, 1000)) return false;
    // The chosen action may destroy the window together with its menu, so the pointer is checked
    // before the menu is touched again.
    QPointer<QMenu> p(menu);
    const QPoint ponto = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, ponto);
    QTest::mouseClick(menu, Qt::LeftButton, {}, ponto);
    if (p && p->isVisible()) p->hide();   // a disabled item leaves the menu open
    return true;
}

// The name is copied before h runs, since h may delete the window. The QPointer then reads null,
// which counts as closed just as a hidden window does.
std::function<void(QWidget*)> eFecha(std::function<void(QWidget*)> h)
{
    return [h = std::move(h)](QWidget* w) {
        QPointer<QWidget> p(w);
        const QString nome = w->objectName();
        h(w);
        if (p && p->isVisible()) {
            ADD_FAILURE() << "a janela " << nome.toStdString() << " ficou aberta depois do manipulador";
            p->close();
        }
    };
}

QStringList linhasDaGrade(QAbstractItemView* grade)
{
    QStringList linhas;
    const QAbstractItemModel* m = grade->model();
    if (!m) return linhas;
    auto* tabela = qobject_cast<QTableView*>(grade);
    auto* arvore = qobject_cast<QTreeView*>(grade);
    // Rows are those at the top level of the model, so children in a tree are not listed. Hidden
    // rows are skipped for tables, hidden columns for tables and trees: with the second of three
    // columns hidden, a row reads "1 | 3".
    for (int l = 0; l < m->rowCount(); ++l) {
        if (tabela && tabela->isRowHidden(l)) continue;
        QStringList campos;
        for (int c = 0; c < m->columnCount(); ++c) {
            if ((tabela && tabela->isColumnHidden(c)) || (arvore && arvore->isColumnHidden(c))) continue;
            // The display role gives the text as the model formats it, not the stored value.
            campos << m->index(l, c).data(Qt::DisplayRole).toString();
        }
        linhas << campos.join(QStringLiteral(" | "));
    }
    return linhas;
}

QStringList colunasCortadas(QTableView* grade)
{
    QStringList r;
    const QAbstractItemModel* m = grade->model();
    if (!m) return r;
    QHeaderView* h = grade->horizontalHeader();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grade->isColumnHidden(c)) continue;
        // What the rows on screen and the title ask for, as the view itself would size them.
        const int precisa = qMax(static_cast<QAbstractItemView*>(grade)->sizeHintForColumn(c), h->sectionSizeHint(c));
        // The wider of cells and title decides: cells needing 95 and a title needing 60 make
        // precisa 95, so a column 80 wide is reported and one of exactly 95 is not.
        if (grade->columnWidth(c) < precisa) r << m->headerData(c, Qt::Horizontal).toString();
    }
    return r;
}

} // namespace teste
