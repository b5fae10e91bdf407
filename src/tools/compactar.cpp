// Compactar: compacts the installation's main database in place and says how it went.
#include "Ferramenta.h"
#include "data/Banco.h"
#include "data/Manutencao.h"
#include "platform/Mensagens.h"

#include <QLocale>

namespace {
const QString Titulo = QStringLiteral("Compactar Base de Dados");

// One decimal in steps of 1024, so 1536 bytes read as 1.5 kB. QLocale() is the default locale,
// which ferramenta::executa sets to Brazilian Portuguese before the work runs, hence a decimal
// comma.
QString tamanho(qint64 bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); }
} // namespace

int main(int argc, char** argv)
{
    return ferramenta::executa(argc, argv, "talvo-compactar", [] {
        // The fixed path of every installation, whatever ConfBase.ini names.
        const QString caminho = QString::fromLatin1(banco::CaminhoPrincipal);
        const manutencao::Resultado r = manutencao::compacta(caminho);
        if (r) {
            // The warning is joined on after arg() has filled in the sizes, so a percent sign
            // inside it is not taken for a placeholder.
            msg::MsgBox(QString::fromUtf8("Base de dados compactada com sucesso.\n\nTamanho antes: %1\nTamanho agora: %2")
                                .arg(tamanho(r.antes), tamanho(r.depois))
                            + (r.aviso.isEmpty() ? QString() : QStringLiteral("\n\n") + r.aviso),
                        msg::Information, Titulo);
            return 0;
        }
        // Both texts go into one arg() call, which fills the marks in a single pass, so a "%2"
        // inside the path would stay as it is.
        QString texto = QString::fromUtf8("Não foi possível compactar a base de dados \"%1\": %2.").arg(caminho, r.motivo);
        if (r.situacao == banco::Situacao::Bloqueada)
            texto += QString::fromUtf8("\n\nFeche o sistema nas outras estações (e qualquer outro programa que use a base) "
                                       "e tente novamente.");
        // A locked database gets both this sentence and the advice above. One that was not found
        // gets neither, as there is no file to call unchanged.
        if (r.situacao != banco::Situacao::NaoEncontrada) texto += QString::fromUtf8("\n\nA base de dados ficou como estava.");
        msg::MsgBox(texto, msg::Critical, Titulo);
        return 1;
    });
}
