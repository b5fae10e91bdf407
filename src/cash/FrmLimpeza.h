#pragma once
// The purge of old movements: the cash and product journal rows of a range of days.
#include "data/Banco.h"
#include <QDate>
#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace limpeza {

// What a range holds: every cash row and product row dated in it (the open credit sales
// among the cash rows included, as the bars count every row they pass).
struct Contagem {
    int caixa = 0;
    int produtos = 0;
};
Contagem conta(const QDate& primeiro, const QDate& ultimo, Erro* erro = nullptr);

struct Resultado {
    bool ok = false;
    int caixa = 0;         // cash rows deleted
    int produtos = 0;      // product rows deleted
    Erro erro;
};
// Deletes, in one transaction, the MovCaixa rows with Data in [primeiro, ultimo] whose Situacao
// is not exactly "EM ABERTO", and the MovProd rows with DT_BASE in the range. Both limits are
// included; a first day after the last deletes nothing. On a failure nothing is deleted.
Resultado limpa(const QDate& primeiro, const QDate& ultimo);

} // namespace limpeza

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
