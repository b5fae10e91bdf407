#pragma once
// The product register's tests: an installation with an administrator logged in, products put
// straight into CadProdutos, the catalogue read back apart from the program's connection.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "shop/CursorProdutos.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Relogio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace apoio_produtos {

inline QTableView* grade(QWidget* w) { return teste::filho<QTableView>(w, "GridProd"); }
inline QLineEdit* caixa(QWidget* w, const char* n) { return teste::filho<QLineEdit>(w, n); }
inline bool editando(QWidget* w) { return teste::filho<QGroupBox>(w, "frameCampos")->isVisible(); }
inline void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// The message boxes, and the default text each input box offered.
struct Mensagens : teste::Mensagens {
    std::vector<QString> padroes;
    QString entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool* ok) override
    {
        padroes.push_back(padrao);
        return teste::Mensagens::entrada(prompt, titulo, padrao, ok);
    }
};

struct Produtos : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    const QDate hoje{2024, 3, 10};
    void SetUp() override
    {
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        relogio::fixa(QDateTime(hoje, QTime(9, 30, 0)));
    }
    void produto(const QString& cod, const QString& nome, QVariant pv = 1.0, QVariant qe = 10, QVariant cm = 0.5)
    {
        teste::insere(inst, teste::Produto{cod, nome, pv, cm, qe});
    }
    QStringList linhas(const QString& colunas = "Codigo, Produto, QE, PV")
    {
        QStringList c = colunas.split(", ");
        for (QString& x : c) x = "IFNULL(" + x + ", '')";
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT " + c.join(", ") + " FROM CadProdutos ORDER BY Codigo");
    }
    QStringList diario(const QString& colunas = "Codigo, Tipo, Quantid, Valor")
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT " + colunas + " FROM MovProd ORDER BY rowid");
    }
    QVariant sql1(const QString& s, const QVariantList& v = {}) { return teste::valor(inst.bancoPrincipal(), s, v); }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

// The product on the grid's highlighted row (its description).
inline QString atual(QWidget* w)
{
    auto* g = grade(w);
    return g->model()->index(g->currentIndex().row(), 1).data().toString();
}

} // namespace apoio_produtos
