#pragma once
// Creates an installation: root folder, ConfBase.ini, both databases with every table.
#include <QString>
#include <QStringList>

namespace instalacao {
struct Opcoes {
    QString raiz;              // empty: caminhos::raiz()
    QString senhaAdmin;        // empty: generated
    QString chaveCifra;        // empty: generated 3-digit key
    bool somenteBancos = false;
};
struct Resultado {
    bool ok = false;
    bool jaExistia = false;
    QString mensagem;          // Portuguese, for the installer to print
    QString senhaAdmin;        // the first administrator's password (shown once)
};
Resultado cria(const Opcoes& o);

// Schema pieces, also used by the upgrades and by test fixtures.
QStringList sqlBancoPrincipal();
QStringList sqlBancoLocal();
// Creates an empty SQLite file with those statements (fails if it exists).
bool criaBanco(const QString& caminhoLinux, const QStringList& sql, QString* erro = nullptr);

// Installation settings kept outside the databases (<root>/talvo.ini):
// the cipher key, the contact texts and links.
QString arquivoConfiguracoes();
QString configuracao(const QString& chave, const QString& padrao = QString());
}
