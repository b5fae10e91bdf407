#pragma once
// What the cash book tests share: journal rows written as the system's writers write them
// (a sale with its items, manual rows, receipts), an administrator with an active operator,
// and the cash book window's grid read as its user reads it.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "platform/TextoBR.h"
#include "shell/Janelas.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace apoio {

// A cash row (MovCaixa) with the columns the kinds table gives.
struct LinhaCaixa {
    int numVenda = 0;
    QDate data = QDate(2026, 3, 10);
    QString tipo = QStringLiteral("Venda A Vista Dinheiro");
    double valor = 10;
    QString cdOper = QStringLiteral("01");
    QVariant codCli = QStringLiteral("00000");
    QVariant situacao{};
    QVariant documento{};
    QString tipVenda = QStringLiteral("A vista");
    QString tipPagam = QStringLiteral("Dinheiro");
};

// A sold item (MovProd) as the sales screen writes it: the code padded to six places.
struct Item {
    QString codigo;       // as stored
    QString produto;
    double quantid = 1;
    double pv = 1;
};

struct BaseCaixa : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;

    void SetUp() override
    {
        g::UsuarioLogado = QStringLiteral("CHEFE");
        g::TipoUsuario = QStringLiteral("ADMINISTRADOR");
        g::OperadorCaixa = QStringLiteral("01 OPERADOR.: MARIA");
    }

    void movCaixa(const LinhaCaixa& l) const
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, Situacao, Documento)"
                 " VALUES (?, ?, '10:00:00', ?, ?, ?, ?, ?, ?, ?, ?)",
                 {l.numVenda, l.data, l.tipo, l.tipVenda, l.tipPagam, l.valor, l.cdOper, l.codCli, l.situacao, l.documento});
    }
    // A product journal row; TP_VENDA "0" is a stock row.
    void movProd(int numVenda, const Item& i, const QDate& dia = QDate(2026, 3, 10),
                 const QString& tpVenda = QStringLiteral("A vista")) const
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, desconto,"
                 " TP_VENDA, TP_PAGAM, CD_OPER, CodCli) VALUES (?, '10:00:00', ?, ?, ?, ?, ?, ?, 0.5, ?, 0, ?, ?, '01', '00000')",
                 {numVenda, dia, i.produto, i.pv, i.quantid, i.pv * i.quantid, i.codigo,
                  tpVenda == QLatin1String("0") ? QStringLiteral("Entrada") : QStringLiteral("Saida"), tpVenda,
                  tpVenda == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("Dinheiro")});
    }
    // A cash sale closed by the sales screen: its cash row and one item row per item.
    void venda(int numVenda, const std::vector<Item>& itens, const QDate& dia = QDate(2026, 3, 10)) const
    {
        double total = 0;
        for (const Item& i : itens) {
            movProd(numVenda, i, dia);
            total += i.pv * i.quantid;
        }
        LinhaCaixa l;
        l.numVenda = numVenda;
        l.data = dia;
        l.valor = total;
        movCaixa(l);
    }
    void produto(const QString& codigo, double qe, const QString& nome = QString()) const
    {
        teste::insere(inst, teste::Produto{codigo, nome.isEmpty() ? QStringLiteral("PRODUTO ") + codigo : nome, 1.0, 0.5, qe});
    }
    QVariant estoque(const QString& codigo) const
    {
        return teste::valor(inst.bancoPrincipal(), "SELECT QE FROM CadProdutos WHERE Codigo = ?", {codigo});
    }
    QStringList caixaNoBanco() const
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, tipo FROM MovCaixa ORDER BY rowid");
    }
    QStringList movProdNoBanco() const
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT NumVenda, Codigo, Quantid FROM MovProd ORDER BY rowid");
    }
    QStringList estoquesNoBanco() const
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, QE FROM CadProdutos ORDER BY Codigo");
    }
};

inline QTableView* grade(QWidget* w) { return teste::filho<QTableView>(w, QStringLiteral("gridMovCaixa")); }

// Selects a line of the list as the user clicks it.
inline void selecionaLinha(QWidget* w, int linha)
{
    QTableView* g = grade(w);
    g->setCurrentIndex(g->model()->index(linha, 0));
}

// The line of the list whose "Venda" column reads 'numero' (-1 when none).
inline int linhaDaVenda(QWidget* w, const QString& numero)
{
    auto* m = grade(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == numero) return r;
    return -1;
}

// An opener registered for the length of a test, unregistered afterwards.
struct AbridorDeTeste {
    QString janela;
    AbridorDeTeste(const QString& j, shell::Abridor a) : janela(j) { shell::registraAbridor(j, a); }
    ~AbridorDeTeste() { shell::registraAbridor(janela, nullptr); }
};

} // namespace apoio
