#pragma once
// User register: the people who may log in (table CadSenhas).
#include "ui/JanelaCadastro.h"

class QComboBox;
class QLineEdit;

namespace shell {

class FrmCadSenhas : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmCadSenhas(QWidget* parent = nullptr);

protected:
    void mostraRegistro() override;   // the current record in the boxes (never its password)

private:
    void Incluir();
    void Gravar();
    void Excluir();

    QLineEdit* Usuario_ = nullptr;
    QLineEdit* Senha_ = nullptr;
    QComboBox* Tipo_ = nullptr;
};

} // namespace shell
