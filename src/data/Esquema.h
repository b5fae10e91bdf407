#pragma once
// Every table of an installation in one list: the installer creates them from it, the
// in-place upgrade (atualiza) adds from it the columns older files lack, the test fixtures
// build on it.
#include <QString>
#include <QStringList>
#include <vector>

namespace esquema {

enum class Base { Principal, Local };

// The identity of a row: a rowid that is never given to another row, even after the last
// row is deleted (AUTOINCREMENT), and that VACUUM keeps. Tables without a key of their own
// carry it as a hidden last column; cursors, grids and binders never show it.
inline constexpr const char* ColunaIdentidade = "_Id";

struct Coluna {
    QString nome;
    QString tipo;        // declared type: TEXT, INTEGER, BIT, CURRENCY, REAL, DATE, TIME, INTEGER PRIMARY KEY AUTOINCREMENT
    int largura = 0;     // the width the boxes and statements use (0: none); the engine does not enforce it
};

struct Tabela {
    Base base = Base::Principal;
    QString nome;
    std::vector<Coluna> colunas;
    QStringList atualizacao;    // columns older files lack, added by atualiza in this order
    const Coluna* coluna(const QString& nome) const;   // without regard to case
    bool temChave() const;       // a column of its own is the rowid (otherwise ColunaIdentidade is)
};

struct Indice {
    QString nome;
    QString tabela;
    QString coluna;
    bool unico = false;
};

// In the order the installer creates them; "001" … "150" are the restaurant tables.
const std::vector<Tabela>& tabelas();
const std::vector<Indice>& indices();
const Tabela* tabela(const QString& nome);           // without regard to case; nullptr when unknown

// The Windows path of each database as the installer writes it (the main one is what ConfBase.ini
// names on a new installation, and always the home of Temas).
QString caminho(Base b);

// Both add ColunaIdentidade last when the table has no key of its own.
QString sqlCria(const Tabela& t);                    // as the installer creates it
QString sqlCriaComLarguras(const Tabela& t);         // as the system creates a missing table: "TEXT (50)"
// ALTER TABLE … ADD COLUMN, with its width; 'noEsquema' qualifies the table ("local").
QString sqlAdiciona(const Tabela& t, const Coluna& c, const QString& noEsquema = QString());
QString sqlIndice(const Indice& i);

// The in-place upgrade of an older file of base 'b' (Windows or Linux path): each of its tables
// gets the columns of its `atualizacao` it lacks, one statement each, rows kept. Safe to repeat,
// and beside another workstation doing the same (a column that appeared meanwhile is no
// failure); on a current file it is one look at each of those tables. Returns one line for each
// table still lacking columns afterwards, for the user: "Não foi possível atualizar a estrutura
// da tabela ParamLocal (colunas Porta, Velocidade)." (a missing table lacks them all).
QStringList atualiza(Base b, const QString& caminho);
// Both files of the installation: the local one, then the main one at 'caminhoPrincipal'.
QStringList atualizaBancos(const QString& caminhoPrincipal);
// A table of the main file that the system creates where it finds it missing (the client and
// supplier registers): as sqlCriaComLarguras gives it, with its indexes, then the rest of the
// file brought up to date (atualiza: the journals' CodCli). Each statement may fail (the table
// came meanwhile, a lock): the caller reads the table again and says why when it is unusable.
void criaTabela(const QString& nome, const QString& caminho);
}
