#pragma once
// The purge of old movements: the cash and product journal rows of a range of days.
#include <QDate>
#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace caixa {

class FrmLimpeza : public QDialog {
    Q_OBJECT
public:
    explicit FrmLimpeza(QWidget* pai = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // Esc does nothing: "Cancelar e Sair" leaves

private:
    void Confirmar_Click();
    // The box's date, or an invalid date after the system's message (focus back on the box).
    QDate dataDaCaixa(QLineEdit* caixa);
    void mostraDatas(bool sim);

    QFrame* Frame1_ = nullptr;
    QFrame* Frame2_ = nullptr;
    QFrame* Frame3_ = nullptr;
    QLabel* Titulo_ = nullptr;
    QLineEdit* dtInicial_ = nullptr;
    QLineEdit* dtFinal_ = nullptr;
    QPushButton* Confirmar_ = nullptr;
    QPushButton* Cancelar_ = nullptr;
    QProgressBar* prbCaixa_ = nullptr;
    QProgressBar* prbProd_ = nullptr;
};

} // namespace caixa
