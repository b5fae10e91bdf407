#pragma once
// Enter in the windows: in a box it is consumed and handed to the box's action (usually "move
// to the next control"); on a focused button it presses the button, in every window.
#include <QHash>
#include <QObject>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace ui {

// Enter or the keypad's Enter, with no other modifier.
bool ehEnter(const QKeyEvent* k);

class TeclaEnter : public QObject {
public:
    explicit TeclaEnter(QObject* dono) : QObject(dono) {}
    // Installed after the button's own press (enterPressiona), so it takes the button's Enter over.
    void quando(QWidget* w, std::function<void()> acao);
protected:
    bool eventFilter(QObject* o, QEvent* e) override;
private:
    QHash<QObject*, std::function<void()>> acoes_;
};

// Enter on the focused button presses it, as Space does. A push button is never a dialog
// default either, so Enter in a box cannot press it: every button of the program takes this.
void enterPressiona(QAbstractButton* b);

// A button of the windows, named as the system names it, under enterPressiona.
QPushButton* botaoCadastro(const QString& nome, const QString& texto, QWidget* pai, const QString& dica = QString());

}
