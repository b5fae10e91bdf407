#pragma once
// The Daruma result window: three texts of the printer's last answer. One window for the
// whole run, not modal, above the other windows and usable while a modal window is open.
#include <QWidget>

class QLabel;

class FrmRetornoDaruma : public QWidget {
    Q_OBJECT
public:
    // Replaces the three texts and brings the window up, without waiting for it.
    static void mostra(const QString& retorno, const QString& erro, const QString& aviso);
    // The window, nullptr before its first showing.
    static FrmRetornoDaruma* janela();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    FrmRetornoDaruma();
    QLabel* lblRetorno_;
    QLabel* lblErro_;
    QLabel* lblAviso_;
};
