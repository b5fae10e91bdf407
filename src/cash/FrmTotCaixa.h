#pragma once
// The cash totals window: the figures of a period computed into its hidden labels, the
// 48-column listing in its list and the printout.
#include "shop/RelatorioCaixa.h"
#include "shop/TotaisCaixa.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QListWidget;
namespace saida { class Saida; }

namespace caixa {

class FrmTotCaixa : public QDialog {
    Q_OBJECT
public:
    explicit FrmTotCaixa(QWidget* pai = nullptr);
    ~FrmTotCaixa() override;   // the product journal cursor the panel pointed is released

    // The inputs the panel sets: codCaixa, NomeCaixa, dtinicial, dtfinal, oper.
    void defineEntradas(const Cabecalho& c);
    // Cost, sale value and profit of the period's sold items (labels Custo, Venda, Lucro).
    void defineVendidos(const Vendidos& v);
    // Computes the figures from the rows of frmMovCaixa.dtaMovCaixa's selection and builds the
    // listing. Called once per window, before it is shown.
    void Calcular_Click();

    const Totais& totais() const { return totais_; }
    QString texto(const QString& rotulo) const;   // a hidden label's text ("VendaDin")

    // Tests: printouts go to this sink instead of the settings' device (nullptr: the device).
    static void defineDestino(saida::Saida* s);

private:
    void MontaListagem();
    void Imprimir_Click();
    void Sair_Click();
    QLabel* rotulo(const char* nome, const QString& texto);
    Cabecalho cabecalho() const;
    Vendidos vendidos() const;

    QListWidget* List1_ = nullptr;
    QMap<QString, QLabel*> rotulos_;
    Totais totais_;
    QStringList tela_;
};

} // namespace caixa
