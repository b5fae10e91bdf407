/*
 * Defines the program-wide values with their start-up contents; limpa must restore every one of
 * them, so a new variable also needs its reset there.
 */
#include "Globais.h"

namespace g {
QString CaminhoBanco;
QString TextoSQL;
QString OperadorCaixa;
bool SupervisorAprovou = false;
QString TipoUsuarioTemp;
QString ModeloFiscal;
int32_t ClienteVenda = 0;
QString TotalDesconto;
int32_t Espacos = 0;
QString UsuarioLogado;
QString TipoUsuario;

void limpa()
{
    CaminhoBanco.clear(); TextoSQL.clear(); OperadorCaixa.clear();
    SupervisorAprovou = false; TipoUsuarioTemp.clear(); ModeloFiscal.clear();
    ClienteVenda = 0; TotalDesconto.clear(); Espacos = 0;
    UsuarioLogado.clear(); TipoUsuario.clear();
}
}
