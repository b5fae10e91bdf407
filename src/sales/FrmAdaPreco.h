#pragma once
// The price prompt "Adaptação de Preço de Vendas" (frmAdaPreco): the unit price and the
// quantity of one item whose catalogue price is zero. Both must be numbers above zero.
#include "platform/Currency.h"
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vendas {

class FrmAdaPreco : public QDialog {
public:
    explicit FrmAdaPreco(QWidget* pai = nullptr);
    QLineEdit* text1() const { return text1_; }
    QLineEdit* text2() const { return text2_; }
    bool cancelado() const { return windowTitle() == QLatin1String("Cancel"); }
    bool aceito() const { return aceito_; }   // left by Enter in the quantity box

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void enterPreco();
    void enterQuantidade();
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command1_ = nullptr;
    bool aceito_ = false;
};

struct PrecoDigitado {
    bool cancelado = false;
    Currency preco;      // zero when cancelled
    double qde = 1;      // the typed quantity; 1 when cancelled with none that reads above zero
};

// Shows the prompt modally with the catalogue price (formatted "0.00") in the price box.
PrecoDigitado perguntaPreco(Currency pvCatalogo);

} // namespace vendas
