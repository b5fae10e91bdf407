// Fixed-column lines: numbers that fit give the plain layout; a longer number keeps every
// digit and its sign, the text field gives up the room and the line keeps its width.
#include "printing/Colunas.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using relatorios::Linha;

// The sales receipt's item line: code, description filled to 19, price in 6, quantity in 6,
// value in 7, one blank between fields.
QString item(const QString& codigo, const QString& descricao, const QString& preco, const QString& qtde,
             const QString& valor)
{
    return Linha().fixo(codigo).fixo(" ").texto(descricao, 19).fixo(" ").numero(preco, 6).fixo(" ").numero(qtde, 6)
        .fixo(" ").numero(valor, 7);
}

TEST(Colunas, LinhaDeItemLargaCedeADescricao)
{
    struct Caso { const char* descricao; const char* preco; const char* qtde; const char* valor; const char* esperado; };
    const Caso casos[] = {
        // Everything fits: the plain layout.
        {"ARROZ 5KG", "21,90", "1,000", "21,90", "005003 ARROZ 5KG            21,90  1,000   21,90"},
        {"DESCRICAO EXATA 19C", "999,99", "99,999", "9999,99", "005003 DESCRICAO EXATA 19C 999,99 99,999 9999,99"},
        // Price and value one digit too wide each: the description gives two columns.
        {"AR CONDICIONADO 12000", "2149,90", "5,000", "10749,50", "005003 AR CONDICIONADO 1 2149,90  5,000 10749,50"},
        // A sign is a character like any other.
        {"DEVOLUCAO", "-21,90", "1,000", "-1021,90", "005003 DEVOLUCAO          -21,90  1,000 -1021,90"},
        // Wider than the description can give: the numbers stay whole and the line grows.
        {"X", "123456789012345,00", "1,000", "123456789012345,00",
         "005003  123456789012345,00  1,000 123456789012345,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const QString l = item("005003", c.descricao, c.preco, c.qtde, c.valor);
        EXPECT_EQ(l, QString::fromUtf8(c.esperado));
        if (l.size() <= 48) {
            EXPECT_EQ(l.size(), 48);
        }
    }
}

TEST(Colunas, LinhaDeTotalCedeOsBrancosDaFrente)
{
    const QString titulo = "Vendas a Vista Dinheiro.........:";   // 33 columns
    struct Caso { const char* figura; const char* esperado; };
    const Caso casos[] = {
        {"0,00", "     Vendas a Vista Dinheiro.........:      0,00"},
        {"1234567,89", "     Vendas a Vista Dinheiro.........:1234567,89"},
        {"12345678,90", "    Vendas a Vista Dinheiro.........:12345678,90"},
        {"-1234567,89", "    Vendas a Vista Dinheiro.........:-1234567,89"},
        {"123456789012,34", "Vendas a Vista Dinheiro.........:123456789012,34"},
        {"1234567890123,45", "Vendas a Vista Dinheiro.........:1234567890123,45"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.figura);
        EXPECT_EQ(QString(Linha().brancos(5).fixo(titulo).numero(c.figura, 10)), QString::fromUtf8(c.esperado));
    }
}

TEST(Colunas, SoOPrimeiroCampoDeTextoCede)
{
    // A second text field keeps its width; the first one gives up all the room.
    const QString l = Linha().texto("ABCDEFGH", 8).fixo(" ").texto("XYZ", 4).numero("123456", 4);
    EXPECT_EQ(l, "ABCDEF XYZ 123456");
    EXPECT_EQ(l.size(), 8 + 1 + 4 + 4);
}

TEST(Colunas, CentradoComoCentralizaETextoLongoDaColuna1)
{
    struct Caso { int comprimento; int espacos; };
    const Caso casos[] = {{41, 4}, {47, 0}, {46, 1}, {0, 24}, {7, 20}, {48, 0}, {49, 0}, {70, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comprimento);
        const QString t(c.comprimento, u'x');
        EXPECT_EQ(relatorios::centrado(t), QString(c.espacos, u' ') + t);
    }
}

TEST(Colunas, TabulacaoPassaParaALinhaSeguinteQuandoAColunaFicouPara)
{
    using relatorios::Tabulacao;
    EXPECT_EQ(Tabulacao().em(6, "ABC     ").em(35, "1,00").linhas(),
              QStringList{QString(5, u' ') + "ABC     " + QString(21, u' ') + "1,00"});
    // Text up to column 34 keeps the item on the line, at column 35.
    const QString doc24(24, u'D');
    EXPECT_EQ(Tabulacao().em(6, doc24 + "     ").em(35, "2,50").linhas(),
              QStringList{QString(5, u' ') + doc24 + "     " + "2,50"});
    // One more character reaches column 35: the item starts at column 35 of a new line.
    const QString doc25(25, u'D');
    EXPECT_EQ(Tabulacao().em(6, doc25 + "     ").em(35, "2,50").linhas(),
              (QStringList{QString(5, u' ') + doc25 + "     ", QString(34, u' ') + "2,50"}));
}

} // namespace
