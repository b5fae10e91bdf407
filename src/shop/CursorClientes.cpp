#include "CursorClientes.h"
#include "data/Banco.h"
#include "data/Esquema.h"
#include "data/Globais.h"

void frmCadClientes::criaTabelaClientes()
{
    // With the indexes the searches by code and by the beginning of the name use, and the
    // journals' CodCli columns on an older file.
    esquema::criaTabela(QStringLiteral("CadClientes"), g::CaminhoBanco);
    // A client's rows are looked up by CodCli; an index already there makes this fail harmlessly.
    for (const esquema::Indice& i : esquema::indices())
        if (i.coluna.compare(QStringLiteral("CodCli"), Qt::CaseInsensitive) == 0)
            (void)banco::executa(g::CaminhoBanco, esquema::sqlIndice(i));
}

compartilhados::Compartilhado& frmCadClientes::dtaCadCli()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmCadClientes.dtaCadCli"), [](Cursor& k) {
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = QStringLiteral("Select * From CadClientes Order By Nome");
        if (k.Refresh() || k.erro().numero != ErroTabelaInexistente) return;   // any other failure reads as empty; the register says why
        criaTabelaClientes();
        k.DatabaseName = g::CaminhoBanco;
        (void)k.Refresh();   // still unreadable: empty, and the register says why
    });
    return c;
}
