#pragma once
// What window tests do over and over, done as a user does it: typing into a box, clicking a
// button, choosing a menu item, reading a grid, answering a modal window that must be closed.
#include <QString>
#include <Qt>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QListWidget;
class QTableView;
class QWidget;

namespace teste {

// Types 'texto' into 'w' as a keyboard does, accented letters included (QTest::keyClicks takes ASCII only).
void teclas(QWidget* w, const QString& texto);
// A key as the keyboard gives it: to whatever holds the focus (an editable combo box gets it
// itself, not its line edit), so what the program sends on from there is what a user meets.
void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier);
// 'texto' typed at the focus, key by key; the focus may move between the keys.
void teclasNoFoco(const QString& texto);
// Clears the box named 'nome' inside 'janela' and types 'texto' into it, key by key.
void digita(QWidget* janela, const QString& nome, const QString& texto);
// Replaces the text of an editable combo by typing.
void digitaCombo(QComboBox* c, const QString& texto);
// Clicks the button named 'nome' inside 'janela' (fails the test when it is missing, hidden or disabled).
void clica(QWidget* janela, const QString& nome);
// Check boxes and options react on their mark, near the left edge.
void clicaMarca(QAbstractButton* b);
// Clicks the entry of a list whose text is 'texto' (fails the test unless there is exactly one).
void clicaItem(QListWidget* lista, const QString& texto);
// Chooses the menu item (QAction) named 'nome' of a main window (or a dialog) through its menu bar: the
// menu is opened and the item clicked, so a disabled or hidden item does nothing. False when
// the item could not be reached.
bool escolheMenu(QWidget* janela, const QString& nome);
// A modal handler that fails the test when the window is still open after 'h' (and closes it).
std::function<void(QWidget*)> eFecha(std::function<void(QWidget*)> h);
// The rows of a grid as its user reads them: visible columns' texts joined by " | ".
QStringList linhasDaGrade(QAbstractItemView* grade);
// The columns of a grid too narrow for a value on screen or its title ("Codigo"), empty when
// every value reads whole.
QStringList colunasCortadas(QTableView* grade);

} // namespace teste
