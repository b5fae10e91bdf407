#pragma once
// Cash operators (table OpeCaixa) and the choice of the workstation's active operator.
#include "data/Cursor.h"
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace shell {

class FrmOpCaixa : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeCursor = "frmOpCaixa.dtaOpCaixa";

    explicit FrmOpCaixa(QWidget* parent = nullptr);
    ~FrmOpCaixa() override;   // unloading releases the shared cursor

    Cursor& dtaOpCaixa();
    bool incluindo() const;

    void Incluir();
    bool Gravar();            // true when the new operator was stored
    void Cancelar();
    void Excluir();
    void AtivCaixa();
    void sair();

    // The text OperadorCaixa takes for an operator.
    static QString textoOperador(const QString& codigo, const QString& nome);

protected:
    void reject() override;   // Esc: closes the entry frame first, then the window
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void recarregaGrade();    // the list follows the cursor's rows
    void sincronizaCursor();  // the cursor follows the list's current row
    void mostraEntrada(bool visivel);

    QTableView* GridOpCaixa_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QGroupBox* fraIncluir_ = nullptr;
    QLineEdit* txtCodigo_ = nullptr;
    QLineEdit* txtNome_ = nullptr;
    QPushButton* Incluir_ = nullptr;
    QPushButton* Excluir_ = nullptr;
    QPushButton* AtivCaixa_ = nullptr;
    QPushButton* sair_ = nullptr;
    QPushButton* Gravar_ = nullptr;
    QPushButton* Cancelar_ = nullptr;
};

} // namespace shell
