#pragma once
// The product register (table CadProdutos) over the shared product cursor, with the
// administrator's price change and manual stock adjustment of the current product.
#include "ui/JanelaCadastro.h"
#include "shop/Estoque.h"
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableView;

namespace catalogo {

class FrmCadProd : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmCadProd(QWidget* parent = nullptr);

protected:
    void aoMudarModo(Modo m) override;
    void mostraRegistro() override;
    void showEvent(QShowEvent* e) override;
    void reject() override;   // Esc: a pending row is cancelled as Cancelar does

private:
    bool temRegistro() const;
    void marcaBalanca();   // UseBal as the current product's Balanca (ticked without one)
    void reposiciona(const QString& codigo);   // the set read again, the product current
    void ordena(const QString& consulta);

    void Incluir();
    void Editar();
    void Salvar();
    void Cancelar();
    void Excluir();
    void Localizar();
    void AltPreco();
    void AltQDE();
    void entradaemgrupo();
    void margemEnter();

    QTableView* GridProd_ = nullptr;
    QGroupBox* frameCampos_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    QLineEdit* Validade_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    QLineEdit* custo_ = nullptr;
    QLineEdit* margem_ = nullptr;
    QLineEdit* venda_ = nullptr;
    QLineEdit* icms_ = nullptr;
    QLineEdit* minimo_ = nullptr;
    QLineEdit* maximo_ = nullptr;
    QLineEdit* Estoque_ = nullptr;
    QComboBox* UnidMed_ = nullptr;
    QCheckBox* UseBal_ = nullptr;
    QPushButton* OrdemCodigo_ = nullptr;
    QPushButton* OrdemDescri_ = nullptr;
    bool balancaMostrada_ = false;   // the tick as the add or edit began
    bool centrada_ = false;
    QString codigoAntes_;            // the product current when the add or edit began
};

} // namespace catalogo
