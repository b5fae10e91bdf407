#pragma once
// The period sales and entries report window: this workstation's RelVendas in a grid, narrowed
// by kind from its menu, the four totals its opener wrote, and the 40-column printout.
#include "printing/ImprimirTexto.h"
#include "data/Cursor.h"
#include "platform/Currency.h"
#include <QDialog>
#include <QList>
#include <QVariant>

class QLabel;
class QTableView;

namespace ui { class Dados; }

namespace relatorios {

// One row of RelVendas as the printout reads it.
struct LinhaRelVendas {
    QString codigo;
    QString produto;
    QString tipo;
    QVariant qde;   // no value prints nothing
};

// The four total labels' texts, as shown.
struct TotaisRelVendas {
    QString custo = QStringLiteral("0,00");
    QString venda = QStringLiteral("0,00");
    QString lucro = QStringLiteral("0,00");
    QString custoEntrada = QStringLiteral("0,00");
};

// The code as the number format "0000000000000" writes it, worked on the digits so a long code
// keeps them all; a code that is not made of digits comes back unchanged.
QString codigoDoRelatorio(const QString& codigo);
// The body after the store header: title and period in 40 columns, one group per run of rows
// of the same code (header line, kinds line, empty line), the rules and the four totals.
QStringList corpoRelatVendas(const QString& titulo, const QList<LinhaRelVendas>& linhas, const TotaisRelVendas& t);

class FrmRelatVendas : public QDialog {
    Q_OBJECT
public:
    // Load: the cursor on this workstation's RelVendas, all rows by product and kind.
    explicit FrmRelatVendas(QWidget* pai = nullptr);
    ~FrmRelatVendas() override;

    Cursor& dtaRelVendas() { return dtaRelVendas_; }
    // The period's totals into the four labels ("0.00").
    void defineTotais(Currency custo, Currency venda, Currency lucro, Currency custoEntrada);
    TotaisRelVendas totais() const;
    // The opener's query: every row by product alone.
    void porProduto();
    // Where Imprimir prints (the sink the settings choose unless given; tests record it).
    void defineFabricaSaida(FabricaSaida f) { fabrica_ = std::move(f); }

private:
    void consulta(const QString& onde, const QVariantList& valores, const QString& ordem);
    void Todas();
    void Imprimir();

    Cursor dtaRelVendas_;
    FabricaSaida fabrica_;
    ui::Dados* dados_ = nullptr;
    QTableView* GridRelVendas_ = nullptr;
    QLabel* Custo_ = nullptr;
    QLabel* Venda_ = nullptr;
    QLabel* Lucro_ = nullptr;
    QLabel* CustoEntrada_ = nullptr;
};

} // namespace relatorios
