#pragma once
// The "Controle" frame of the report windows: Imprimir at the left, Sair at the right, pressed
// by Enter as every button is (enterPressiona). The window connects them to its own printout
// and exit.
#include <QGroupBox>

class QPushButton;

namespace ui {

class Controle : public QGroupBox {
    Q_OBJECT
public:
    explicit Controle(QWidget* pai);
    QPushButton* imprimir() const { return imprimir_; }
    QPushButton* sair() const { return sair_; }

private:
    QPushButton* imprimir_ = nullptr;
    QPushButton* sair_ = nullptr;
};

}
