#pragma once
// A shop's history in a main database, made by the engine itself (a few statements, fast even
// for a large file): products, clients, sales (cash rows and their items) and stock entries over
// a year, then every third sale deleted, as a purge leaves a file full of free pages.
// Header-only and Qt Core only: the tests and the compaction benchmark build the same shop.
#include <QString>
#include <QStringList>

namespace teste {

// 'vendas' sales of one item each; 'texto' extra characters in each cash row's Documento (to
// make a large file without more rows).
inline QStringList sqlHistorico(int vendas, int texto = 0)
{
    const QString n = QString::number(vendas);
    const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const int produtos = qMax(10, vendas / 20), clientes = qMax(10, vendas / 50);
    return {
        QStringLiteral("INSERT INTO CadProdutos (Codigo, Produto, CM, MARGEM, PV, ICMS, QE, UnidMedida) ")
            + serie.arg(produtos)
            + QStringLiteral("SELECT printf('%06d', i), 'PRODUTO ' || (i * 7919 % 100003) || ' AÇÚCAR', 1.5 + i % 100, 30, "
                             "2 + i % 100, 'FF', 100, 'UN' FROM n"),
        QStringLiteral("INSERT INTO CadClientes (Codigo, Nome, Telefone) ")
            + serie.arg(clientes) + QStringLiteral("SELECT printf('%05d', i), 'CLIENTE ' || i || ' JOÃO', 30000000 + i FROM n"),
        QStringLiteral("INSERT INTO MovCaixa (NumVenda, Data, hora, tipo, tipVenda, tipPagam, Valor, CD_OPER, CodCli, Documento) ")
            + serie.arg(n)
            + QStringLiteral("SELECT i, date('2026-01-01', '+' || (i * 365 / %1) || ' days'), '10:00:00', "
                             "'Venda A Vista Dinheiro', 'A vista', 'Dinheiro', 2 + i % 100, '01', printf('%05d', i % %2), "
                             "'DOC ' || i || substr(replace(hex(zeroblob(%3)), '00', 'x'), 1, %3) FROM n")
                  .arg(n).arg(clientes).arg(texto),
        QStringLiteral("INSERT INTO MovProd (NumVenda, hora, DT_BASE, Produto, PV, Quantid, Valor, Codigo, PC, Tipo, desconto, "
                       "TP_VENDA, TP_PAGAM, CD_OPER, CodCli) ")
            + serie.arg(n)
            + QStringLiteral("SELECT i, '10:00:00', date('2026-01-01', '+' || (i * 365 / %1) || ' days'), 'PRODUTO ' || i, "
                             "2 + i % 100, 1, 2 + i % 100, printf('%06d', 1 + i % %2), 1.5 + i % 100, 'Saida', 0, 'A vista', "
                             "'Dinheiro', '01', printf('%05d', i % %3) FROM n")
                  .arg(n).arg(produtos).arg(clientes),
        QStringLiteral("INSERT INTO MovProd (NumVenda, DT_BASE, Produto, Quantid, Codigo, Tipo, TP_VENDA) ")
            + serie.arg(produtos)
            + QStringLiteral("SELECT 0, '2026-01-02', 'PRODUTO ' || i, 10, printf('%06d', i), 'Entrada', '0' FROM n"),
        QStringLiteral("DELETE FROM MovCaixa WHERE NumVenda % 3 = 0"),
        QStringLiteral("DELETE FROM MovProd WHERE Tipo = 'Saida' AND NumVenda % 3 = 0"),
    };
}

} // namespace teste
