#pragma once
// The cash book: the cash journal listed, manual entries and exits, the items of a sale, the
// cancel of a movement and the way to the cash totals panel.
#include "shop/CursorCaixa.h"
#include "ui/JanelaCadastro.h"

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace caixa {

class FrameTot;

class FrmMovCaixa : public ui::JanelaCadastro {
    Q_OBJECT
public:
    // Over frmMovCaixa::dtaMovCaixa(): the whole journal on its last row, or the set an opener
    // prepared before building the window (a client's purchases), shown as it is.
    explicit FrmMovCaixa(QWidget* pai = nullptr);
    // The Fechar button: opens the cash totals panel (the report centre calls it before showing).
    void fechar_Click();

protected:
    void mostraRegistro() override {}   // the grid follows the cursor by itself
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Incluir_Click();
    FrameTot* frameTot_ = nullptr;
    void posicionaPainel();   // the panel over the middle of the list, inside the window   // the cash totals panel over the list, hidden until Fechar
    void OK_Click();
    void Cancel_Click();
    void CosulMovProd_Click();
    void Excluir_Click();
    bool temLinhaAtual() const;

    QTableView* gridMovCaixa_ = nullptr;
    QGroupBox* FrameLanca_ = nullptr;
    QRadioButton* entrada_ = nullptr;
    QRadioButton* saida_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    QLineEdit* valor_ = nullptr;
};

// The manual row as the cash book writes it: "Outros Recebimentos" with the amount or
// "Outros Pagamentos" with minus the amount, NumVenda 0, "A Vista" term and payment, the
// description in capitals and the operator's two-digit code.
struct Lancamento {
    bool entrada = false;
    QString descricao;
    Currency valor;        // above zero, whole cents
    QString operador;      // g::OperadorCaixa
};
bool gravaLancamento(Cursor& c, const Lancamento& l, const QDateTime& quando);

// The items of a sale (NumVenda), stock rows excluded, on frmMovProd::dtaMovProd() while the
// product journal window shows them; the cursor is as it was afterwards.
void mostraItensDaVenda(qint64 numVenda);

} // namespace caixa
