/*
 * Keeps one cash journal cursor for the program, built on the first call; a query set by one
 * caller stays for the next.
 */
#include "CursorCaixa.h"
#include "data/Globais.h"

compartilhados::Compartilhado& frmMovCaixa::dtaMovCaixa()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmMovCaixa.dtaMovCaixa"), [](Cursor& k) {
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = QStringLiteral("SELECT * FROM MovCaixa ORDER BY NumVenda");
        if (k.Refresh()) (void)k.MoveLast();   // the newest movement; an empty journal has none
    });
    return c;
}
