/*
 * Two values are saved at construction and written back at destruction; the rest is reset to fixed
 * defaults.
 */
#include "Restaura.h"
#include "disco/Disco.h"
#include "data/Banco.h"
#include "data/Cursor.h"
#include "data/CursoresCompartilhados.h"
#include "platform/Caminhos.h"
#include "platform/Interacao.h"
#include "platform/Relogio.h"
#include "platform/Travas.h"

namespace teste {

Restaura::Restaura() : esperaBloqueio_(banco::esperaBloqueio()), limiarCarga_(Cursor::limiarCarga()) {}

Restaura::~Restaura()
{
    compartilhados::liberaTodos();
    relogio::real();
    travas::defineFonte({});
    interacao::defineAoFalhar({});
    caminhos::defineRaiz(QString());
    banco::defineEsperaBloqueio(esperaBloqueio_);
    Cursor::defineLimiarCarga(limiarCarga_);
    // An empty answer lets every change through and restarts the count at zero.
    disco::responde({});
}

} // namespace teste
