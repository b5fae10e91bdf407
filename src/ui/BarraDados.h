#pragma once
// The data control's bar: first, previous, caption, next, last. Named after the control
// ("dtaSenhas": buttons dtaSenhasPrimeiro/Anterior/Proximo/Ultimo, caption dtaSenhasLegenda).
#include "Dados.h"
#include <QWidget>
#include <functional>

class QLabel;

namespace ui {

class BarraDados : public QWidget {
    Q_OBJECT
public:
    BarraDados(Dados& dados, const QString& nome, const QString& legenda, QWidget* pai = nullptr);
    // Runs before each move (a window drops a record begun and not stored).
    void antesDeMover(std::function<void()> f) { antes_ = std::move(f); }
    QLabel* legenda() const { return legenda_; }

private:
    void move(bool (Dados::*passo)());
    Dados& dados_;
    QLabel* legenda_ = nullptr;
    std::function<void()> antes_;
};

}
