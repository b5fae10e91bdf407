#include "CursorProdutos.h"
#include "data/Globais.h"

compartilhados::Compartilhado& frmCadProd::dtaCadProdutos()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmCadProd.dtaCadProdutos"), [](Cursor& k) {
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = QStringLiteral("SELECT * FROM CadProdutos ORDER BY Produto");
        (void)k.Refresh();   // an unreadable catalogue reads as empty; the register says why
    });
    return c;
}
