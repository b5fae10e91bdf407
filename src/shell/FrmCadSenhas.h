#pragma once
// User register: the people who may log in (table CadSenhas).
#include "data/Cursor.h"
#include <QDialog>
#include <QHash>
#include <functional>

class QLabel;
class QLineEdit;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;

namespace shell {

// Enter in a box of the register windows: consumed and handed to the box's action
// (usually "move to the next control"). Install once per window.
class TeclaEnter : public QObject {
public:
    explicit TeclaEnter(QObject* dono) : QObject(dono) {}
    void quando(QWidget* w, std::function<void()> acao);
protected:
    bool eventFilter(QObject* o, QEvent* e) override;
private:
    QHash<QObject*, std::function<void()>> acoes_;
};

// A button of the register windows: never a dialog default, so Enter in a box cannot press
// it; Enter on the button itself presses it, as on the system's buttons.
QPushButton* botaoCadastro(TeclaEnter* enter, const QString& nome, const QString& texto, QWidget* pai,
                           const QString& dica = QString());

// A window that owns a shared cursor unloads: a pending edit is dropped and the cursor released,
// so the next reader sets it up afresh.
void liberaCursorDaJanela(const char* nome);

class FrmCadSenhas : public QDialog {
    Q_OBJECT
public:
    explicit FrmCadSenhas(QWidget* parent = nullptr);
    ~FrmCadSenhas() override;

    Cursor& dtaSenhas() { return dtaSenhas_; }
    bool incluindo() const { return dtaSenhas_.editando(); }

    void Incluir();
    void Gravar();
    void Excluir();
    void Sair();
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();

protected:
    void reject() override;   // Esc and the close box leave as "Sair" does

private:
    void mostraRegistro();     // the current record in the boxes (never its password)
    void modoNavegar();
    void abandonaInclusao();

    Cursor dtaSenhas_;
    QLabel* legendaNavegacao_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QLineEdit* Usuario_ = nullptr;
    QLineEdit* Senha_ = nullptr;
    QComboBox* Tipo_ = nullptr;
    QPushButton* Incluir_ = nullptr;
    QPushButton* Gravar_ = nullptr;
    QPushButton* Excluir_ = nullptr;
    QPushButton* Sair_ = nullptr;
};

} // namespace shell
