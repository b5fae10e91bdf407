#pragma once
// Supplier register (table CadFornecedor): the client register's twin without city and photo.
#include "ui/JanelaCadastro.h"

class QGroupBox;
class QLineEdit;
class QTableView;

namespace catalogo {

// The next supplier code after the highest one in the set ("00001" for an empty one).
QString proximoCodigo(Cursor& c);
// A typed number as the register's codes are written: 12 -> "00012".
QString codigoDe(double numero);

class FrmCadFornecedor : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmCadFornecedor(QWidget* parent = nullptr);

private:
    void abre();
    static void criaTabelaFornecedor();
    bool temRegistro() const;
    void Incluir();
    void Alterar();
    void Salvar();
    void Cancelar();
    void Excluir();
    void Localizar();
    void Sair();

    Cursor dtaCadCli_;
    QTableView* DBGrid1_ = nullptr;
    QGroupBox* frameClientes_ = nullptr;
    QLineEdit* Codigo_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QPushButton* Sair_ = nullptr;
};

} // namespace catalogo
