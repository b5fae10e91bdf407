#pragma once
// Store data window: the one row of table Usuario (headers and footers of every receipt).
#include "data/Cursor.h"
#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QGroupBox;

namespace shell {

class FrmUsuario : public QDialog {
    Q_OBJECT
public:
    // The shared cursor through which the rest of the system reads the row.
    static constexpr const char* NomeCursor = "frmUsuario.DtaUsuario";

    explicit FrmUsuario(QWidget* parent = nullptr);
    ~FrmUsuario() override;   // unloading releases the shared cursor

    Cursor& DtaUsuario();
    bool editando() const { return editando_; }

    void editar();
    bool salvar();            // false when the row could not be stored (the edits stay)
    void cancelar();
    void sair();

protected:
    void reject() override;   // Esc: cancels an edit, else leaves
    void closeEvent(QCloseEvent* e) override;

private:
    struct Caixa { QLineEdit* caixa; const char* campo; };
    void mostraRegistro();
    void modoVisualizar();
    void modoEditar();

    QList<Caixa> caixas_;
    QGroupBox* Frame1_ = nullptr;
    QPushButton* editar_ = nullptr;
    QPushButton* salvar_ = nullptr;
    QPushButton* Cancelar_ = nullptr;
    QPushButton* sair_ = nullptr;
    bool editando_ = false;
};

} // namespace shell
