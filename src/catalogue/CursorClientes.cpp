#include "CursorClientes.h"
#include "data/Globais.h"

compartilhados::Compartilhado& frmCadClientes::dtaCadCli()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmCadClientes.dtaCadCli"), [](Cursor& k) {
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = QStringLiteral("Select * From CadClientes Order By Nome");
        (void)k.Refresh();   // an unreadable table reads as empty; the register says why
    });
    return c;
}
