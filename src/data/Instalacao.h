#pragma once
// Creates an installation: root folder, ConfBase.ini, both databases with every table, the skins.
// Folders are created 0700 and files 0600 whatever the umask: the cipher of the stored passwords
// is no encryption, so the files' modes are what keeps other accounts out.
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
    QString grupo;             // a group given read and write on the main database (folder 2770, file 0660)
    QString origemSkins;       // empty: the program's folder + "/skins"; a missing folder installs none
};
struct Resultado {
    bool ok = false;
    bool jaExistia = false;
    QString mensagem;          // Portuguese, for the installer to print
    QString senhaAdmin;        // the first administrator's password (shown once)
};
// Never replaces anything: when any of its files exists it says so and changes nothing.
// Everything is built in a folder inside the root (PastaPendente) and moved into place, the key
// file last: an installation exists once its key file does, and a run killed at any point leaves
// no key file and only what the next run removes (it also removes a leftover of that folder).
// On a failure half-way it removes what it had made.
Resultado cria(const Opcoes& o);
inline constexpr const char* PastaPendente = ".instalacao-pendente";
// The journals of the emulated vendor libraries, under the root: 0700 (02770 with the group).
inline constexpr const char* PastaDiarios = "diarios";

// Further steps of an installation (emulated vendor libraries…), run in order after the
// databases and settings are made; a failing step undoes the installation. A step works in the
// staging root it is given: only its dosdevices/c:/Talvo-Plus, diarios and talvo.ini are moved into place.
// Register them before calling cria (from the installer's main: a static library drops
// unreferenced registrars).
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
// Each missing folder of the path (Linux) made as the installer makes its own: owner-only (0700)
// whatever the umask; folders that exist keep their modes. False with the Portuguese reason.
bool criaPastasDoDono(const QString& pasta, QString* erro);

// Installation settings kept outside the databases (<root>/talvo.ini):
// the cipher key (ChaveCifra), the contact texts and links (ContatoTexto; ContatoEmail, the bare
// support address that "mailto:" goes before; ContatoSite, the web address).
QString arquivoConfiguracoes();
QString configuracao(const QString& chave, const QString& padrao = QString());
}
