#pragma once
// The cash totals panel of the cash book: one operator or all, a period of days, and the
// report of that choice in the cash totals window.
#include <QFrame>
#include <optional>

class QLineEdit;
class QPushButton;

namespace caixa {

struct Selecao;

class FrameTot : public QFrame {
    Q_OBJECT
public:
    // Hidden until abre(); the cash book window is its parent. A run re-points
    // frmMovCaixa.dtaMovCaixa at the period, so the views over it (the book's list) show the
    // period's rows.
    explicit FrameTot(QWidget* livroCaixa);

    // fechar_Click: shows the panel with today's date in both boxes.
    void abre();
    // The OK button: checks the choice, points the journal cursors at it and shows the report.
    void TotOk_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Opened while its window was still hidden (the report centre's way in): the code box gets
    // the focus as the window shows.
    void showEvent(QShowEvent* e) override;

private:
    void buscaOperador();                        // Enter in codCaixa
    // The operator of the code in the box, found now: false (and told) when there is none.
    bool resolveOperador(QString* codigo, QString* nome);
    std::optional<Selecao> periodo();            // the dates checked, or none (told)

    QLineEdit* codCaixa_ = nullptr;
    QLineEdit* NomeCaixa_ = nullptr;
    QLineEdit* dtInicial_ = nullptr;
    QLineEdit* dtFinal_ = nullptr;
    QPushButton* TotOk_ = nullptr;
    QPushButton* totCancel_ = nullptr;
};

} // namespace caixa
