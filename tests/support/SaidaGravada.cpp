/*
 * Records lines and bytes in memory, both write methods asking falhaAgora() first so that a failed
 * write leaves nothing recorded.
 */
#include "SaidaGravada.h"
#include "platform/SaidaDispositivo.h"

namespace teste {

bool SaidaGravada::abre()
{
    if (falhaAbrir_)
        return falha(QStringLiteral("Não foi possível abrir a porta %1: o dispositivo não existe").arg(nome_));
    aberta_ = true;
    ++aberturas_;
    documentos_.append(QStringList());
    return true;
}

// True when this write must fail. The count goes up before the checks, so a write to a closed port
// uses up a number too. With falhaNaEscrita(3), write 3 fails and 4 passes; with eNasSeguintes, 4
// and later fail as well.
bool SaidaGravada::falhaAgora()
{
    ++escritas_;
    if (!aberta_)
        return !falha(QStringLiteral("A porta %1 não está aberta").arg(nome_));
    if (falhaEm_ > 0 && (escritas_ == falhaEm_ || (eSeguintes_ && escritas_ > falhaEm_)))
        return !falha(QStringLiteral("Não foi possível escrever na porta %1: erro de comunicação com o dispositivo").arg(nome_));
    return false;
}

bool SaidaGravada::escreveLinha(const QString& linha)
{
    if (falhaAgora())
        return false;
    bytes_ += saida::bytesDaLinha(linha);
    linhas_ << linha;
    documentos_.last() << linha;
    return true;
}

bool SaidaGravada::escreveBytes(const QByteArray& b)
{
    if (falhaAgora())
        return false;
    bytes_ += b;
    return true;
}

bool SaidaGravada::fecha()
{
    if (!aberta_)
        return true;
    aberta_ = false;
    ++fechamentos_;
    return true;
}

} // namespace teste
