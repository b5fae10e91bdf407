#pragma once
// Creates an installation: root folder, ConfBase.ini, both databases with every table.
#include <QString>
#include <QStringList>
#include <functional>

namespace instalacao {
struct Opcoes {
    QString raiz;              // empty: caminhos::raiz()
    QString senhaAdmin;        // empty: generated
    QString chaveCifra;        // empty: generated 3-digit key
    bool somenteBancos = false; // only the two databases with their single rows: no ConfBase.ini,
                                // settings file or administrator
};
struct Resultado {
    bool ok = false;
    bool jaExistia = false;
    QString mensagem;          // Portuguese, for the installer to print
    QString senhaAdmin;        // the first administrator's password (shown once)
};
// Never replaces anything: when any of its files exists it says so and changes nothing.
// On a failure half-way it removes what it had made.
Resultado cria(const Opcoes& o);

// Further steps of an installation (skins, emulated vendor libraries…), run in order after the
// databases and settings are in place; a failing step undoes the installation. Register them
// before calling cria (from the installer's main: a static library drops unreferenced registrars).
using Passo = std::function<bool(const QString& raiz, QString* erro)>;
void registraPasso(const QString& nome, Passo p);

// Schema pieces, also used by the upgrades and by test fixtures: every table, index and
// single row (Usuario, Configuracao; ParamLocal) of each database.
QStringList sqlBancoPrincipal();
QStringList sqlBancoLocal();
// The CREATE TABLE of one table of either database (name without regard to case); empty when unknown.
QString sqlTabela(const QString& nome);
// Creates an empty SQLite file with those statements (fails if it exists).
bool criaBanco(const QString& caminhoLinux, const QStringList& sql, QString* erro = nullptr);

// Installation settings kept outside the databases (<root>/talvo.ini):
// the cipher key (ChaveCifra), the contact texts and links (ContatoTexto; ContatoEmail, the bare
// support address that "mailto:" goes before; ContatoSite, the web address).
QString arquivoConfiguracoes();
QString configuracao(const QString& chave, const QString& padrao = QString());
}
