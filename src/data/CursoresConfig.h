#pragma once
// The settings and store rows as every window reads them: the workstation row (ParamLocal of the
// local file), the shared row (Configuracao) and the store row (Usuario), each a shared cursor
// under the name of the window that owns it, and the typed reading of the workstation row.
#include "CursoresCompartilhados.h"

#include <QString>
#include <functional>
#include <optional>

namespace configura {

// frmConfigura.dtaConfLocal and frmConfigura.dtaConfGeral. The first use of either, after the
// start or a release, runs the hook given to definePrimeiroUso (the shell loads the settings
// window hidden there) once the cursor is pointed and read.
compartilhados::Compartilhado& dtaConfLocal();
compartilhados::Compartilhado& dtaConfGeral();
void definePrimeiroUso(std::function<void()> hook);

// The workstation row, typed. Texts are as stored (an empty field reads ""), compared exactly by
// their readers.
struct ParamLocal {
    QString localCupom;                 // LOCALCUPOM: "SEM", "Padrao", "LPT1", "COM1"…
    QString tamanhoFonte;               // the printer's font size, "9,5"
    QString totEspacoCupom;             // "." lines after a printer document, "8"
    std::optional<QString> nomeFiscal;  // the fiscal model key; none when the field is empty (Null)
    QString fiscal;                     // "SIM": a fiscal printer is attached
    QString gavetaDin;                  // "SIM": a cash drawer is used
    QString localGaveta;                // "LPT1", "COM1", "ECF"
    bool utilizarBalanca = false;       // a serial checkout scale is attached
    QString porta, velocidade, dataBits, stopBits;   // the scale's serial line
    QString logoMarca;                  // the store logo picture

    bool estacaoFiscal() const;         // Fiscal exactly "SIM"
    bool usaGaveta() const;             // GavetaDin exactly "SIM"
};

// The current row of a cursor over ParamLocal; none without one (no row, end of set, a failed read).
std::optional<ParamLocal> paramLocal(const Cursor& c);
// The workstation row read afresh through dtaConfLocal, so a setting saved a moment ago counts.
// Without a row, 'motivo' (when given) says why: the cursor's error, or that there is none.
std::optional<ParamLocal> leParamLocal(QString* motivo = nullptr);

// A change of the workstation row: only the fields given are written.
struct AlteracaoParamLocal {
    std::optional<QString> localCupom, tamanhoFonte, totEspacoCupom, nomeFiscal, fiscal, gavetaDin, localGaveta;
    std::optional<bool> utilizarBalanca;
    std::optional<QString> porta, velocidade, dataBits, stopBits, logoMarca;
};
// Gives the fields to the cursor's pending edit. A value the row refuses stays refused (Update
// then fails naming its field); false when one was refused.
bool defineParamLocal(Cursor& c, const AlteracaoParamLocal& a);

} // namespace configura

namespace frmUsuario {
// The store row (table Usuario, headers and footers of every receipt), as the store data window
// sets it up: main database, whole table, first row.
compartilhados::Compartilhado& DtaUsuario();
}
