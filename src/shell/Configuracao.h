#pragma once
// The settings read at start-up and the shared cursors of the shell's windows.
namespace shell {
// Registers the shared cursors "frmConfigura.dtaConfLocal", "frmConfigura.dtaConfGeral" and
// "frmTemas.dtaTemas" (safe to repeat; called at start-up/login and by tests).
void registraCursoresConfig();
// Registers the shared cursors "frmUsuario.DtaUsuario" and "frmOpCaixa.dtaOpCaixa"
// (safe to repeat; called at start-up/login and by tests).
void registraCursoresCadastros();

// Settings: the settings window loaded hidden (opens ParamLocal/Configuracao, upgrades,
// copies NomeFiscal into ModeloFiscal). False when the settings could not be read.
bool carregaConfigura();
}
