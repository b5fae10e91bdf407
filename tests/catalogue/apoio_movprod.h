#pragma once
// Journal rows for the product movement tests, written by the one writer of MovProd rows.
#include "shop/DiarioProdutos.h"
#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace teste {

// A sold item of sale 'venda' on 'dia' (Valor after the line's discount, as the sales screen writes it).
inline diario::LinhaMovProd vendido(int venda, const QDate& dia, const QString& codigo, const QString& produto,
                                    double qtde, const char* pv, const char* pc, const char* valor, double desconto = 0)
{
    diario::LinhaMovProd l;
    l.numVenda = venda;
    l.hora = QTime(10, 0);
    l.dtBase = dia;
    l.codigo = codigo;
    l.produto = produto;
    l.quantid = qtde;
    l.pv = Currency::fromText(pv);
    l.pc = Currency::fromText(pc);
    l.valor = Currency::fromText(valor);
    l.desconto = desconto;
    l.tipo = QStringLiteral("Saida");
    l.tpVenda = QStringLiteral("A Vista");
    l.tpPagam = QStringLiteral("Dinheiro");
    l.cdOper = QStringLiteral("01");
    l.codCli = QStringLiteral("00000");
    return l;
}

// A stock row (entry or manual adjustment) on 'dia'.
inline diario::LinhaMovProd estoque(const QDate& dia, const QString& codigo, const QString& produto, double qtde,
                                    const char* pv, const char* pc, const char* tipo = nullptr)
{
    diario::LinhaMovProd l = diario::linhaDeEstoque(codigo, produto, Currency::fromText(pv), Currency::fromText(pc), qtde,
                                                    QDateTime(dia, QTime(9, 0)));
    if (tipo) l.tipo = QString::fromLatin1(tipo);
    return l;
}

inline void grava(const std::vector<diario::LinhaMovProd>& linhas)
{
    for (const diario::LinhaMovProd& l : linhas) {
        Erro e;
        ASSERT_TRUE(diario::insere(l, &e)) << e.descricao.toStdString();
    }
}

} // namespace teste
