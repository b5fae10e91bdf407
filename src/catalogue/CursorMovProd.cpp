/*
 * Creates the shared journal cursor on the first call and hands it an opening step that sets
 * database, query and last row.
 */
#include "CursorMovProd.h"
#include "data/Globais.h"

compartilhados::Compartilhado& frmMovProd::dtaMovProd()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmMovProd.dtaMovProd"), [](Cursor& k) {
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = QStringLiteral("SELECT * FROM MovProd ORDER BY NumVenda");
        if (k.Refresh()) (void)k.MoveLast();   // an empty journal has no last row
    });
    return c;
}
