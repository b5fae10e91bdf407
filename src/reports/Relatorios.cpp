#include "Relatorios.h"
#include "FrmRelatVendas.h"
#include "platform/Modal.h"

namespace relatorios {

void registra()
{
    // The report windows register their openers here.
}

void mostraRelatVendas(QWidget* pai, Currency custo, Currency venda, Currency lucro, Currency custoEntrada,
                       const QString& titulo)
{
    FrmRelatVendas rel(pai);
    rel.porProduto();
    rel.defineTotais(custo, venda, lucro, custoEntrada);
    rel.setWindowTitle(titulo);
    modal::mostra(&rel);
}

} // namespace relatorios
