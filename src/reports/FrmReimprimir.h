#pragma once
// The receipt reprint: the cash journal in a grid, the last sale current; Enter on a sale
// prints its receipt again (ImprimirTexto) and closes the window, Esc closes it.
#include "printing/ImprimirTexto.h"
#include "data/Cursor.h"

#include <QDialog>

class QTableView;

namespace ui { class Dados; }

namespace relatorios {

class FrmReimprimir : public QDialog {
    Q_OBJECT
public:
    // Load: every journal row by sale number, the last one current.
    explicit FrmReimprimir(QWidget* pai = nullptr);
    ~FrmReimprimir() override;

    // The opener: on an empty journal "Não há vendas registrada" and no window; else modally.
    static void abre();
    // The journal could not be read, or has no row.
    bool vazio() const;
    const Erro& erroDaLeitura() const { return erro_; }

    // The receipt of the current row through ImprimirTexto.
    void ReimprimirCupom();
    // Where the receipt prints (the sink the settings choose unless given; tests record it).
    void defineFabricaSaida(FabricaSaida f) { fabrica_ = std::move(f); }

private:
    void reimprime();   // Enter in the grid

    Cursor Caixa_;
    Erro erro_;
    FabricaSaida fabrica_;
    ui::Dados* dados_ = nullptr;
    QTableView* GridImprimir_ = nullptr;
};

} // namespace relatorios
