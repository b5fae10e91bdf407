#pragma once
// What the tests of the client and supplier registers share: the controls as the user finds
// them, and the two registers side by side for the behaviours they have in common.
#include "support/Harness.h"
#include "support/Janelas.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

namespace apoio {

inline QTableView* lista(QWidget* w) { return teste::filho<QTableView>(w, "DBGrid1"); }
inline QLineEdit* caixa(QWidget* w, const char* n) { return teste::filho<QLineEdit>(w, n); }
inline bool editando(QWidget* w) { return teste::filho<QGroupBox>(w, "frameClientes")->isVisible(); }
inline void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
// The name on the list's highlighted row: the current record.
inline QString atual(QWidget* w)
{
    auto* g = lista(w);
    return g->model()->index(g->currentIndex().row(), 1).data().toString();
}
// The supervisor dialog cancelled, as a user refusing it does.
inline void recusaSupervisor(QWidget* d)
{
    QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton);
}

// One of the two registers.
struct Cadastro {
    const char* nome;              // for the test names: "Clientes"
    const char* tabela;            // "CadClientes"
    const char* tituloExcluir;
    int padraoExcluir;             // msg::DefaultButton1/2
    const char* falhaGravar;       // the start of the message of a failed store
    QStringList ordemEnter;        // boxes after nome, up to email
    std::function<std::unique_ptr<QDialog>()> abre;
};

} // namespace apoio
