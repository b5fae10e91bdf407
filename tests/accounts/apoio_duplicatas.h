#pragma once
// What the bills register's tests share: an administrator with an active cash operator, bills
// stored as the register stores them, the register opened and its grid read as the user reads it.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "accounts/FrmDuplicatas.h"
#include "data/Globais.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace apoio {

using Conta = teste::Duplicata;

struct BaseDuplicatas : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    teste::Relogio relogio{QDateTime(QDate(2026, 3, 10), QTime(14, 30, 5))};

    void SetUp() override
    {
        g::UsuarioLogado = QStringLiteral("CHEFE");
        g::TipoUsuario = QStringLiteral("ADMINISTRADOR");
        g::OperadorCaixa = QStringLiteral("01 OPERADOR.: MARIA");
    }
    qint64 conta(const Conta& c) const { return teste::insere(inst, c); }
    QString noBanco(qint64 codigo) const { return teste::duplicataNoBanco(inst, codigo); }
    QStringList pagamentosNoCaixa() const
    {
        return teste::linhasTexto(inst.bancoPrincipal(),
                                  "SELECT NumVenda, Data, hora, Valor, tipVenda, tipPagam, CD_OPER, CodCli, Situacao FROM MovCaixa "
                                  "WHERE tipo = 'Pagamento de duplicatas' ORDER BY rowid");
    }
    // The register as the main window opens it, shown and active.
    std::unique_ptr<contas::FrmDuplicatas> abre() const
    {
        auto w = std::make_unique<contas::FrmDuplicatas>();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    teste::Restaura restaura;   // last: put back first
};

inline QTableView* grade(QWidget* w) { return teste::filho<QTableView>(w, QStringLiteral("DataGrid1")); }
inline QStringList linhas(QWidget* w) { return teste::linhasDaGrade(grade(w)); }
inline int linhaAtual(QWidget* w) { return grade(w)->currentIndex().row(); }
// The description column of the current row.
inline QString atual(QWidget* w) { return grade(w)->currentIndex().siblingAtColumn(0).data().toString(); }
inline void selecionaLinha(QWidget* w, int linha)
{
    QTableView* g = grade(w);
    g->setCurrentIndex(g->model()->index(linha, 0));
}
inline bool visivel(QWidget* w, const char* frame) { return teste::filho<QWidget>(w, frame)->isVisible(); }
inline QString texto(QWidget* w, const char* caixa) { return teste::filho<QLineEdit>(w, caixa)->text(); }
// Enter where the focus is, as the keyboard gives it.
inline void enter() { teste::tecla(Qt::Key_Return); }

} // namespace apoio
