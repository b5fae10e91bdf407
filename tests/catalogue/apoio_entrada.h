#pragma once
// The stock entry window's tests: an installation with products, pending lines and the
// readers of what a posting leaves in CadProdutos, MovProd and EntraProd.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/RestauraLoja.h"
#include "catalogue/FrmEntrada.h"
#include "data/Globais.h"
#include "platform/Relogio.h"
#include "pickers/Pesquisa.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace apoio_entrada {

inline QLineEdit* caixa(QWidget* w, const char* n) { return teste::filho<QLineEdit>(w, n); }
inline QTableView* grade(QWidget* w) { return teste::filho<QTableView>(w, "DBGrid1"); }
inline bool painelAberto(QWidget* w) { return teste::filho<QFrame>(w, "Frame2")->isVisible(); }
inline QString modo(QWidget* w) { return teste::filho<QGroupBox>(w, "Frame1")->title(); }
inline void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
inline void tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

// Types the search text and presses Enter, as the user does.
inline void pesquisa(QWidget* w, const QString& texto)
{
    teste::digita(w, "txtPesquisa", texto);
    enter(caixa(w, "txtPesquisa"));
}

// Types the panel's boxes (empty texts are left as the panel shows them) and confirms.
inline void preenche(QWidget* w, const QString& custo, const QString& margem, const QString& venda, const QString& qde,
                     const QString& validade)
{
    const std::pair<const char*, QString> caixas[] = {
        {"custo", custo}, {"margem", margem}, {"venda", venda}, {"qde", qde}, {"Validade", validade}};
    for (const auto& [nome, texto] : caixas)
        if (!texto.isNull()) teste::digita(w, nome, texto);
    teste::clica(w, "Confirmar");
}

struct Entrada : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    const QDateTime agora{QDate(2026, 12, 18), QTime(10, 30, 15)};

    void SetUp() override
    {
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        frmVendas::defineTxtPesquisa(QString());
        relogio::fixa(agora);
    }
    void produto(const QString& codigo, const QString& nome, double cm, double margem, double pv, double qe,
                 const QVariant& validade = QDate(2027, 1, 31))
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO CadProdutos (Codigo, Produto, CM, MARGEM, PV, QE, validade, ICMS) VALUES (?, ?, ?, ?, ?, ?, ?, 'FF')",
                 {codigo, nome, cm, margem, pv, qe, validade.isNull() ? QVariant() : QVariant(validade.toDate().toString(Qt::ISODate))});
    }
    void linha(const QString& codigo, const QString& descricao, double custo, double venda, double margem, double qde,
               const QDate& validade = QDate(2027, 6, 30))
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO EntraProd (codigo, descricao, custo, Venda, Margem, Qde, validade) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {codigo, descricao, custo, venda, margem, qde, validade.toString(Qt::ISODate)});
    }
    // Codigo | Produto | CM | PV | MARGEM | QE | validade
    QStringList produtos()
    {
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT Codigo, Produto, printf('%.2f', CM), printf('%.2f', PV), printf('%.2f', MARGEM), "
                                  "printf('%.3f', QE), IFNULL(validade, '') FROM CadProdutos ORDER BY Codigo");
    }
    // Every column of the journal, in the table's order.
    QStringList diario()
    {
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT NumVenda, hora, DT_BASE, Produto, printf('%.2f', PV), printf('%.3f', Quantid), "
                                  "printf('%.2f', Valor), Codigo, printf('%.2f', PC), Tipo, desconto, TP_VENDA, TP_PAGAM, "
                                  "CD_OPER, CodCli FROM MovProd ORDER BY rowid");
    }
    // codigo | descricao | custo | Venda | Margem | Qde | validade (no value: empty)
    QStringList pendentes()
    {
        const auto f = [](const char* c, int casas) {
            return QString("CASE WHEN %1 IS NULL THEN '' ELSE printf('%.%2f', %1) END").arg(c).arg(casas);
        };
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT codigo, descricao, " + f("custo", 2) + ", " + f("Venda", 2)
                                                             + ", " + f("Margem", 2) + ", " + f("Qde", 3)
                                                             + ", IFNULL(validade, '') FROM EntraProd ORDER BY rowid");
    }
    teste::RestauraLoja restaura;   // last: put back first, as a TearDown
};

} // namespace apoio_entrada
