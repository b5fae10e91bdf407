#include "CursorVenda.h"
#include "data/Banco.h"

compartilhados::Compartilhado& frmVendas::dtaCaixa()
{
    static compartilhados::Compartilhado c("frmVendas.dtaCaixa", [](Cursor& k) {
        k.DatabaseName = QString::fromLatin1(banco::CaminhoLocal);
        k.RecordSource = QStringLiteral("venda");
        k.Caption = QStringLiteral("caixa");
        (void)k.Refresh();   // an unreadable open sale shows as empty; the screen says why
    });
    return c;
}
