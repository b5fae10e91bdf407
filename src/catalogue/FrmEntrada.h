#pragma once
// Stock entries "Entrada em estoque": a list of pending lines (EntraProd, shared by every
// workstation) typed through an entry panel and posted at once into the catalogue and the
// product journal (entrada::lanca).
#include "data/Cursor.h"
#include <QDialog>
#include <QVector>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui {
class Dados;
class TeclaEnter;
}

namespace catalogo {

class FrmEntrada : public QDialog {
    Q_OBJECT
public:
    explicit FrmEntrada(QWidget* parent = nullptr);

protected:
    void reject() override;                 // Esc, as the button "sair"
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abre();
    void Pesquisar();
    bool procuraCodigo(const QString& codigo);
    void MostraProduto();
    void RegraPreco();
    void Confirmar();
    void Alterar();
    void ApagaLinha();
    void LancaEntradas();
    void Sair();
    void fecha();
    bool temLinha() const;
    QVector<qint64> linhasDaLista();

    Cursor dtaEntrada_;
    ui::Dados* dados_ = nullptr;
    ui::TeclaEnter* enter_ = nullptr;
    QString codigoAchado_;          // the product the add-mode panel shows
    bool pelaCaixa_ = false;        // closing through the title bar's close box

    QTableView* DBGrid1_ = nullptr;
    QLineEdit* txtPesquisa_ = nullptr;
    QFrame* Frame2_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QLabel* produto_ = nullptr;
    QLineEdit* custo_ = nullptr;
    QLineEdit* margem_ = nullptr;
    QLineEdit* venda_ = nullptr;
    QLineEdit* qde_ = nullptr;
    QLineEdit* Validade_ = nullptr;
    QPushButton* Confirmar_ = nullptr;
};

// The panel's captions: adding a line, editing the current one.
inline const char* ModoInclusao = "Dados do produto de entrada em estoque.";
inline const char* ModoAlteracao = "Alterar Dados do produto de entrada em estoque.";

} // namespace catalogo
