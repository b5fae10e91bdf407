#include "CursorMovProd.h"
#include "data/Globais.h"

bool frmMovProd::voltaAoPadrao(Cursor& k)
{
    k.DatabaseName = g::CaminhoBanco;
    k.RecordSource = QString::fromLatin1(ConsultaPadrao);
    k.Parametros.clear();
    if (!k.Refresh()) return false;
    if (!k.EOF_()) (void)k.MoveLast();   // an empty journal has no last row
    return true;
}

compartilhados::Compartilhado& frmMovProd::dtaMovProd()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmMovProd.dtaMovProd"), [](Cursor& k) {
        (void)voltaAoPadrao(k);   // an unreadable journal shows as empty
    });
    return c;
}
