#pragma once
// User register: the people who may log in (table CadSenhas).
#include "ui/JanelaCadastro.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace shell {

class FrmCadSenhas : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmCadSenhas(QWidget* parent = nullptr);

protected:
    void aoMudarModo(Modo m) override;
    void mostraRegistro() override;   // the current record in the boxes (never its password)

private:
    void Incluir();
    void Gravar();
    void Excluir();
    void abandonaInclusao();

    Cursor dtaSenhas_;
    bool carregado_ = false;   // the load leaves the buttons as designed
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
