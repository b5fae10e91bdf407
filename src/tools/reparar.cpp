// Reparar: repairs the installation's main database (a snapshot first) and says how it went;
// the snapshot's path and the findings are in talvo.log.
#include "Ferramenta.h"
#include "data/Manutencao.h"
#include "platform/Mensagens.h"

#include <QDateTime>

int main(int argc, char** argv)
{
    return ferramenta::executa(argc, argv, "talvo-reparar", [] {
        // The fixed path as this tool has always spelt it: the mapping finds the file whatever its case.
        const manutencao::Resultado r = manutencao::repara(QStringLiteral("C:\\Talvo-Plus\\base de dados.mdb"),
                                                           QDateTime::currentDateTime());
        if (r) {
            msg::MsgBox(QStringLiteral("Base reparada com sucesso! "), msg::Information, QStringLiteral("Reparar Base de Dados"));
            return 0;
        }
        msg::MsgBox(QString::fromUtf8("Erro durante a reparaçao da base de dados"), msg::Critical, QStringLiteral("Error"));
        return 1;
    });
}
