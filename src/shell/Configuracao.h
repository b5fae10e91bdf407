#pragma once
// The settings read at start-up. The shell's shared cursors (configura::dtaConfLocal,
// temas::dtaTemas, frmUsuario's and frmOpCaixa's) are declared by their owners with their
// set-up, so nothing registers them.
namespace shell {
// Settings: the settings window loaded hidden (opens ParamLocal/Configuracao, upgrades,
// copies NomeFiscal into ModeloFiscal). False when the settings could not be read.
bool carregaConfigura();
}
