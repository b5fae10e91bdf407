#pragma once
// Enter in the register windows: in a box it is consumed and handed to the box's action
// (usually "move to the next control"); on a button it presses the button.
#include <QHash>
#include <QObject>
#include <functional>

class QPushButton;
class QWidget;

namespace ui {

class TeclaEnter : public QObject {
public:
    explicit TeclaEnter(QObject* dono) : QObject(dono) {}
    void quando(QWidget* w, std::function<void()> acao);
protected:
    bool eventFilter(QObject* o, QEvent* e) override;
private:
    QHash<QObject*, std::function<void()>> acoes_;
};

// A button of the register windows: never a dialog default, so Enter in a box cannot press
// it; Enter on the button itself presses it, as on the system's buttons.
QPushButton* botaoCadastro(TeclaEnter* enter, const QString& nome, const QString& texto, QWidget* pai,
                           const QString& dica = QString());

}
