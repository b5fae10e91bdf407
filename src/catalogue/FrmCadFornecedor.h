#pragma once
// Supplier register (table CadFornecedor): the client register's twin without city and photo.
#include "CadastroPessoas.h"

namespace catalogo {

class FrmCadFornecedor : public CadastroPessoas {
    Q_OBJECT
public:
    explicit FrmCadFornecedor(QWidget* parent = nullptr);

private:
    void criaTabela() override;
    bool vaiParaEscolhido(const QString& comeco) override;
};

} // namespace catalogo
