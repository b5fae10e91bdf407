#pragma once
// The supervisor dialog: a supervisor types a password on the spot; the caller then reads
// g::SupervisorAprovou and g::TipoUsuarioTemp. No password is kept once the check is made.
#include "data/Cursor.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shell {

class FrmSenhaTemp : public QDialog {
    Q_OBJECT
public:
    explicit FrmSenhaTemp(QWidget* pai = nullptr);
    ~FrmSenhaTemp() override;

    // The check a supervisor's password passes: the first CadSenhas row, in table order,
    // whose stored cipher equals the cipher of the upper-cased password exactly.
    // Sets g::SupervisorAprovou and g::TipoUsuarioTemp.
    static void confere(Cursor& senhas, const QString& digitada);

public slots:
    void ok_Click();
    void cancelar_Click();
    void reject() override;    // Esc is Cancelar

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* txtSenha;
    QPushButton* ok;
    QPushButton* cancelar;
    Cursor DtaSenhas;
};

} // namespace shell
