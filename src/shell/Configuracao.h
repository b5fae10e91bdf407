#pragma once
// The settings read at start-up. The shell's shared cursors (temas::dtaTemas, frmOpCaixa's) are
// declared by their owners with their set-up; the settings and store cursors are the data
// layer's (data/CursoresConfig.h), and shell::registra gives them the settings window's hidden load.
namespace shell {
// Settings: the settings window loaded hidden (opens ParamLocal/Configuracao, upgrades,
// copies NomeFiscal into ModeloFiscal). False when the settings could not be read.
bool carregaConfigura();
}
