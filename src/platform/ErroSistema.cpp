/*
 * Maps an errno value to a Portuguese message for the user. The number comes in as an argument and
 * errno itself is not read here, so a caller should save it before another call changes it.
 */
#include "ErroSistema.h"

#include <cerrno>

namespace erros {

QString textoSistema(int numero)
{
    switch (numero) {
    case ENOSPC: return QString::fromUtf8("Não há espaço livre no disco");
    case EFBIG: return QString::fromUtf8("O arquivo passou do tamanho permitido");
#ifdef EDQUOT
    // Compiled only where the platform defines a disk quota error.
    case EDQUOT: return QString::fromUtf8("A cota de disco foi excedida");
#endif
    case EACCES:
    case EPERM: return QString::fromUtf8("Permissão negada");
    case ENOENT: return QString::fromUtf8("Arquivo ou pasta não encontrado");
    case EEXIST: return QString::fromUtf8("O arquivo já existe");
    case EISDIR: return QString::fromUtf8("É uma pasta, não um arquivo");
    case ENOTDIR: return QString::fromUtf8("Parte do caminho não é uma pasta");
    case EROFS: return QString::fromUtf8("O disco só pode ser lido");
    case EIO: return QString::fromUtf8("Erro de leitura ou gravação no disco");
    case EBUSY: return QString::fromUtf8("O arquivo está em uso");
    case ENAMETOOLONG: return QString::fromUtf8("O nome do arquivo é longo demais");
    case EMFILE:
    case ENFILE: return QString::fromUtf8("Arquivos abertos demais");
    case ENOMEM: return QString::fromUtf8("Memória insuficiente");
    // The number stays in the text, so an error without its own message can still be identified.
    default: return QString::fromUtf8("Erro do sistema (%1)").arg(numero);
    }
}

} // namespace erros
