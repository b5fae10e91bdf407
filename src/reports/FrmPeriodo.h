#pragma once
// The period reports' two windows, built once for all of them: the small period dialog (two
// masked dates, OK and Cancelar) and the list it opens over it (a read-only grid over its own
// cursor Data1, Imprimir, Filtros and Sair, and the filter frame over the grid).
#include "printing/ImprimirTexto.h"
#include "shop/ListasPeriodo.h"
#include "data/Cursor.h"
#include "ui/ModeloCursor.h"

#include <QDialog>
#include <QList>
#include <functional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace ui { class Dados; }

namespace relatorios {

// What makes a list window one report's.
struct DefinicaoLista {
    QString nome;                   // the window's name, "frmListaDupli"
    QString titulo;                 // its caption
    QList<ui::Coluna> colunas;      // the grid's
    // The filter frame's entries for the period listed.
    std::function<QList<listas::Filtro>(const periodo::Periodo&, Erro*)> filtros;
    const listas::Impresso& (*impresso)();
};

// What makes a period dialog one report's.
struct DefinicaoPeriodo {
    QString nome;                   // "frmRelatApagar"
    QString titulo;                 // its caption
    QString rotulo;                 // the title label
    bool rotuloNoQuadro = false;    // the title inside the "Período" frame, else above it
    listas::Consulta (*consulta)(const periodo::Periodo&);
    DefinicaoLista lista;
};

class FrmListaPeriodo : public QDialog {
    Q_OBJECT
public:
    // Loaded on the period's own query (read at once).
    FrmListaPeriodo(const DefinicaoLista& d, const periodo::Periodo& p, const listas::Consulta& c,
                    QWidget* pai = nullptr);
    ~FrmListaPeriodo() override;

    Cursor& Data1() { return Data1_; }
    // Where Imprimir prints (the sink the settings choose unless given; tests record it).
    void defineFabricaSaida(FabricaSaida f) { fabrica_ = std::move(f); }

protected:
    void reject() override;   // Esc: as Sair
    void closeEvent(QCloseEvent* e) override;   // the close box closes, frame shown or not

private:
    bool consulta(const listas::Consulta& c);
    void Imprimir();
    void Filtros();
    void aplicaFiltro();
    void Sair();

    DefinicaoLista d_;
    periodo::Periodo periodo_;
    Cursor Data1_;
    FabricaSaida fabrica_;
    QList<listas::Filtro> filtros_;
    ui::Dados* dados_ = nullptr;
    QTableView* DBGrid1_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QListWidget* List1_ = nullptr;
};

class FrmPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit FrmPeriodo(const DefinicaoPeriodo& d, QWidget* pai = nullptr);

private:
    void ok();

    const DefinicaoPeriodo& d_;
    QLineEdit* Inicial_ = nullptr;
    QLineEdit* Final_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The three period reports.
const DefinicaoPeriodo& contasAPagar();      // frmRelatApagar -> frmListaDupli
const DefinicaoPeriodo& contasAReceber();    // frmRelatReceber -> frmListDivCli
const DefinicaoPeriodo& produtosAVencer();   // frmRelartValidade -> frmListaProdVenc

} // namespace relatorios
