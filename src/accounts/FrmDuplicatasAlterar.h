#pragma once
// The bill edit dialog "Alteraração de dados": issue and due dates, document and amount of one
// bill, checked here and handed back through its boxes and its caption ("CANCELAR" when the
// user cancelled, Esc and the close box included). The register fills it and stores the result.
#include "shop/Duplicatas.h"
#include <QDialog>

class QLabel;
class QLineEdit;

namespace contas {

class FrmDuplicatasAlterar : public QDialog {
    Q_OBJECT
public:
    explicit FrmDuplicatasAlterar(QWidget* pai = nullptr);

    // The bill's fields into the boxes: dates as dd/mm/yyyy (none: the mask's prompts only),
    // the amount as a plain number ("102,5").
    void preenche(const QString& descricao, const QDate& emissao, const QDate& vencimento, const QString& documento,
                  const Currency& valor);
    bool cancelado() const;
    // What was accepted, read from the boxes as the OK left them.
    duplicatas::Alteracao resultado() const;

protected:
    void reject() override;                    // Esc, as cancelar
    void closeEvent(QCloseEvent* e) override;  // the close box cancels too

private:
    void ok_Click();

    QLabel* nome_ = nullptr;
    QLineEdit* emissao_ = nullptr;
    QLineEdit* vencimento_ = nullptr;
    QLineEdit* documento_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QString titulo_;   // the design caption
};

} // namespace contas
