#pragma once
// The program-wide values windows of several subsystems share (one instance per run).
#include <QString>
#include <cstdint>

namespace g {
extern QString CaminhoBanco;     // first line of ConfBase.ini, as read
extern QString TextoSQL;         // scratch
extern QString OperadorCaixa;    // "01 OPERADOR.: NOME", empty when none active
extern bool SupervisorAprovou;   // the last supervisor check passed (no password is kept)
extern QString TipoUsuarioTemp;  // upper-case type the supervisor check found, empty when none
extern QString ModeloFiscal;     // copied from ParamLocal.NomeFiscal by the settings load
extern int32_t ClienteVenda;     // 0 = none
extern QString TotalDesconto;    // discount total of the coupon being printed, plain number text
extern int32_t Espacos;          // scratch of centred layouts
// Login state (hidden labels frmPrincipal.Operador / frmPrincipal.Senha).
extern QString UsuarioLogado;    // upper case
extern QString TipoUsuario;      // upper case type, never a password
void limpa();                    // tests: back to the start-up values
}
