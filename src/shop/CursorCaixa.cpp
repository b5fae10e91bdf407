/*
 * Opens the shared cash journal cursor and numbers new sales from the table itself, so moving or
 * re-pointing the cursor does not affect the number.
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

qint64 caixa::proximoNumero(Erro* erro)
{
    Erro e;
    const QVariant v = banco::valor(g::CaminhoBanco, QStringLiteral("SELECT coalesce(max(NumVenda), 0) + 1 FROM MovCaixa"), {}, &e);
    if (e) {
        // On success *erro is left as it was.
        if (erro) *erro = e;
        return 0;
    }
    return v.toLongLong();
}
