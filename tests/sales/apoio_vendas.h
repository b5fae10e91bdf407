#pragma once
// The sales screen as the tests meet it: an installation with a store, a cash operator,
// products and a fixed clock; the screen over the walk-in sale (or a table's bill); typing a
// code and Enter; the function keys; a recording receipt sink.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/RestauraLoja.h"
#include "support/SaidaGravada.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/Relogio.h"
#include "sales/FrmVendas.h"
#include "sales/Vendas.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace apoio {

// Closes the open sale in cash for its total, as the cashier does by keys, and goes on to the
// next sale.
inline void fechaEmDinheiro(QWidget* tela)
{
    QTest::keyClick(tela, Qt::Key_F7);
    QTest::keyClick(teste::filho<QListWidget>(tela, "List1"), Qt::Key_Return);
    QTest::keyClick(teste::filho<QLineEdit>(tela, "finalPagando"), Qt::Key_Return);
    QTest::keyClick(teste::filho<QLineEdit>(tela, "FinalTroco"), Qt::Key_Return);
    QTest::keyClick(teste::filho<QPushButton>(tela, "Novavenda"), Qt::Key_Return);
}

inline const QString Operador = QStringLiteral("01 OPERADOR.: MARIA");

struct Vendas : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    teste::SaidaGravada impressa{QStringLiteral("LPT1")};
    std::unique_ptr<vendas::FrmVendas> tela;

    void SetUp() override
    {
        g::UsuarioLogado = "MARIA";
        g::TipoUsuario = "ADMINISTRADOR";
        g::OperadorCaixa = Operador;
        relogio::fixa(QDateTime(QDate(2026, 3, 10), QTime(14, 30, 5)));
        inst.sql(inst.bancoPrincipal(),
                 "UPDATE Usuario SET RazSocial = 'MERCADO BOM PRECO', tel = '3333-4444', endereco = 'RUA A 10', "
                 "Bairro = 'CENTRO', estado = 'SP', cnpj = '12.345.678/0001-90', mens1 = 'OBRIGADO', "
                 "mens2 = 'VOLTE SEMPRE', mens3 = 'TROCAS EM 7 DIAS'");
        produto("000042", "ARROZ TIPO 1", 5.99, 3.10, 20);
        produto("000487", "FEIJAO", 9.99, 5, 10);
        produto("7896004700015", "REFRIGERANTE", 4.50, 2, 30);
        produto("000100", "PRATO DO DIA", 0, 0, 0);
        vendas::defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(impressa); });
    }
    void TearDown() override { tela.reset(); }
    void produto(const QString& codigo, const QString& nome, double pv, double cm, double qe, bool balanca = false)
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO CadProdutos (Codigo, Produto, PV, CM, QE, ICMS, Balanca) VALUES (?, ?, ?, ?, ?, 'T18', ?)",
                 {codigo, nome, pv, cm, qe, balanca});
    }
    void parametro(const QString& campo, const QVariant& valor)
    {
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET " + campo + " = ?", {valor});
    }
    // The screen as the main window opens it (or over a table's bill).
    vendas::FrmVendas* abre(const QString& mesa = QString())
    {
        Cursor& c = frmVendas::dtaCaixa().cursor();
        if (mesa.isEmpty()) {
            c.DatabaseName = QString::fromLatin1(banco::CaminhoLocal);
            c.RecordSource = "venda";
            c.Caption = "caixa";
        } else {
            c.DatabaseName = g::CaminhoBanco;
            c.RecordSource = mesa;
            c.Caption = "Comanda da Mesa " + mesa;
        }
        (void)c.Refresh();
        tela = std::make_unique<vendas::FrmVendas>();
        tela->defineVendedor(g::OperadorCaixa);
        tela->TotalCompra_click();
        tela->show();
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        return tela.get();
    }
    template <class T> T* c(const char* nome) { return teste::filho<T>(tela.get(), nome); }
    QLineEdit* pesquisa() { return c<QLineEdit>("txtPesquisa"); }
    QListWidget* lista() { return c<QListWidget>("Listagem"); }
    QString total() { return c<QLabel>("Total")->text(); }
    QStringList linhasLista()
    {
        QStringList r;
        for (int i = 0; i < lista()->count(); ++i) r << lista()->item(i)->text();
        return r;
    }
    // Types into the search box and presses Enter, as the cashier does.
    void entra(const QString& texto)
    {
        teste::digita(tela.get(), "txtPesquisa", texto);
        QTest::keyClick(pesquisa(), Qt::Key_Return);
    }
    // A key where the focus is (the function keys are the window's shortcuts).
    void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // As the window system does when a modal window over the screen closes.
        if (!tela->isActiveWindow()) {
            tela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        }
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f ? f : tela.get(), Qt::Key(k), m);
    }
    // A function key whose input box is answered, as the cashier answers it.
    void responde(int k, const QString& pergunta, const QString& resposta)
    {
        teste::Mensagens m;
        m.esperaEntrada(pergunta, resposta);
        tecla(k);
    }
    // Where the receipt list lies on the screen, once the screen has laid itself out.
    QRect lugarDaLista()
    {
        QApplication::processEvents();
        return QRect(lista()->mapTo(tela.get(), QPoint(0, 0)), lista()->size());
    }
    QStringList venda(const QString& tabela = "venda")
    {
        const QString banco = tabela == "venda" ? inst.bancoLocal() : inst.bancoPrincipal();
        return teste::linhasTexto(banco, "SELECT Codigo, Produto, printf('%.3f', qde), printf('%.4f', pv), printf('%.4f', Valor), "
                                         "desconto, ICMS FROM \"" + tabela + "\" ORDER BY rowid");
    }
    // Pays in cash with the amount typed and confirms the change.
    void pagaDinheiro(const QString& pago = QString())
    {
        tecla(Qt::Key_F7);
        ASSERT_TRUE(c<QGroupBox>("frameTipPag")->isVisible());
        QTest::keyClick(c<QListWidget>("List1"), Qt::Key_Return);
        ASSERT_TRUE(c<QGroupBox>("frameFinalVende")->isVisible());
        if (!pago.isEmpty()) teste::digita(tela.get(), "finalPagando", pago);
        QTest::keyClick(c<QLineEdit>("finalPagando"), Qt::Key_Return);
        QTest::keyClick(c<QLineEdit>("FinalTroco"), Qt::Key_Return);
    }
    teste::RestauraLoja restaura;   // last: put back first, as a TearDown
};

} // namespace apoio
