#pragma once
// The stock report window: the store header, the catalogue line by line and its four totals,
// built once the window is on screen (a progress bar while the catalogue is walked), narrowed
// by the five stock filters and printed through ImprimirTexto.
#include "printing/ImprimirTexto.h"
#include "shop/RelatorioEstoque.h"

#include <QAbstractListModel>
#include <QDialog>

class QGroupBox;
class QListView;
class QListWidget;
class QProgressBar;
class QTimer;

namespace relatorios {

// The screen's lines: a few lines before and after, and the report's product lines between,
// each made only when the view shows it.
class ModeloRelatorio : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void define(QStringList antes, const estoque::Relatorio* r, QStringList depois);
    void limpa() { define({}, nullptr, {}); }
    int rowCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel = Qt::DisplayRole) const override;
    QString linha(int i) const;

private:
    QStringList antes_, depois_;
    const estoque::Relatorio* rel_ = nullptr;
};

class FrmListaProd : public QDialog {
    Q_OBJECT
public:
    explicit FrmListaProd(QWidget* pai = nullptr);
    ~FrmListaProd() override;

    // Builds the screen list again from the filter in force.
    void VerNaLista();
    // Where Imprimir prints (the sink the settings choose unless given; tests record it).
    void defineFabricaSaida(FabricaSaida f) { fabrica_ = std::move(f); }

protected:
    void reject() override;   // Esc: as Sair
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Filtros();
    void aplicaFiltro();
    void Imprimir();
    void Sair();
    void posicionaFiltros();

    estoque::Filtro filtro_ = estoque::Filtro::Todos;
    estoque::Relatorio rel_;
    bool construindo_ = false;
    bool fechando_ = false;
    FabricaSaida fabrica_;
    ModeloRelatorio* modelo_ = nullptr;
    QListView* List2_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QProgressBar* contador_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QListWidget* List1_ = nullptr;
};

} // namespace relatorios
