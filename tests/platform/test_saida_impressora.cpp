/*
 * Exercises the printer output by sending it to PDF files, then compares the pages found in the
 * file with those the object counted. The target file is set before abre(), and the file is read
 * after fecha(), when the document is complete. Other tests check which kind of output criaSaida
 * builds for a stored value, and the recording output that can stand in for a port and fail on
 * demand.
 */
#include "apoio_platform.h"
#include "platform/Destino.h"
#include "platform/SaidaImpressora.h"
#include "support/SaidaGravada.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pages of a PDF as Qt writes it: one "/Type /Page" dictionary each.
int paginasDoPdf(const QString& caminho)
{
    // Gives -1 for a file that cannot be read or is not a PDF, so neither can pass for a document
    // with zero pages.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    if (!b.startsWith("%PDF"))
        return -1;
    // The lookahead leaves out "/Type /Pages", the node that groups the pages. Latin-1 turns each
    // byte into one character, so the binary parts do no harm to the search.
    return int(QString::fromLatin1(b).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

TEST(SaidaImpressora, DocumentoEmPdfComAFonteDoTamanhoGuardado)
{
    apoio::garanteApp();
    struct Caso { QString tamanho; double pontos; };
    // The size is text as a user stores it: a decimal comma and spaces around it are both
    // accepted.
    const Caso casos[] = {{"9,5", 9.5}, {"12", 12}, {" 7 ", 7}};
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tamanho.toStdString());
        const QString pdf = dir.filePath("cupom.pdf");
        // The rows share one path, so a file left by the previous row could otherwise satisfy the
        // size and page checks.
        QFile::remove(pdf);
        saida::SaidaImpressora s(c.tamanho);
        s.imprimeEmArquivo(pdf);
        ASSERT_TRUE(s.abre()) << s.erro().toStdString();
        EXPECT_TRUE(s.aberta());
        EXPECT_DOUBLE_EQ(s.fonte().pointSizeF(), c.pontos);
        const QFontMetricsF m(s.fonte());
        EXPECT_DOUBLE_EQ(m.horizontalAdvance("i"), m.horizontalAdvance("W"));  // fixed pitch: columns line up
        EXPECT_TRUE(s.escreveLinhas({QString(), QString::fromUtf8("Açúcar cristal   R$ 1,50"), QString(48, u'-')}));
        EXPECT_TRUE(s.fecha());
        EXPECT_FALSE(s.aberta());
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        EXPECT_EQ(paginasDoPdf(pdf), 1);
        EXPECT_EQ(s.paginas(), 1);
    }
}

TEST(SaidaImpressora, TamanhoQueNaoELidoDeixaODaImpressora)
{
    apoio::garanteApp();
    QTemporaryDir dir;
    // An empty size and a word are both handled like size 0, for which fonteDeImpressao picks the
    // font.
    for (const QString& t : {QString(), QStringLiteral("grande")}) {
        saida::SaidaImpressora s(t);
        s.imprimeEmArquivo(dir.filePath("x.pdf"));
        ASSERT_TRUE(s.abre()) << s.erro().toStdString();
        EXPECT_DOUBLE_EQ(s.fonte().pointSizeF(), saida::fonteDeImpressao(0).pointSizeF());
        EXPECT_TRUE(s.fecha());
    }
}

TEST(SaidaImpressora, PaginaCheiaComecaOutra)
{
    apoio::garanteApp();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("longo.pdf");
    saida::SaidaImpressora s("20");
    s.imprimeEmArquivo(pdf);
    ASSERT_TRUE(s.abre());
    // At 20 points a line, 300 lines need 6000 points of height, more than seven A4 pages of 842
    // points. The bound of 3 below is loose enough for other paper sizes.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(s.escreveLinha(QStringLiteral("linha %1").arg(i)));
    ASSERT_TRUE(s.fecha());
    // 300 lines at 20 points do not fit one page, and no page is left empty.
    EXPECT_GE(s.paginas(), 3);
    EXPECT_EQ(paginasDoPdf(pdf), s.paginas());
}

TEST(SaidaImpressora, FalhasComTexto)
{
    apoio::garanteApp();
    saida::SaidaImpressora s("9,5");
    EXPECT_FALSE(s.escreveLinha("x"));
    EXPECT_EQ(s.erro().toStdString(), "A impressora não está aberta");
    EXPECT_TRUE(s.fecha());
    // A file that cannot be made.
    s.imprimeEmArquivo("/nao/existe/pasta/x.pdf");
    EXPECT_FALSE(s.abre());
    EXPECT_FALSE(s.aberta());
    EXPECT_EQ(s.erro().toStdString(), "Não foi possível imprimir no arquivo /nao/existe/pasta/x.pdf");
    QTemporaryDir dir;
    // The same object opens normally after a failed open once it is given a file that can be made.
    s.imprimeEmArquivo(dir.filePath("b.pdf"));
    ASSERT_TRUE(s.abre());
    // Refused although the printer is open: raw control bytes have no meaning for a drawn page.
    // The document can still be closed properly.
    EXPECT_FALSE(s.escreveBytes("\x1B\x76\x8C"));
    EXPECT_EQ(s.erro().toStdString(), "A impressora do Windows recebe apenas linhas de texto");
    EXPECT_TRUE(s.fecha());
}

TEST(SaidaDestino, CriaOQueOValorPede)
{
    apoio::garanteApp();
    // A null tipo marks the value for which no output is created at all.
    struct Caso { QString valor; const char* tipo; QString nome; };
    const Caso casos[] = {
        {"LPT1", "dispositivo", "LPT1"}, {"COM1", "dispositivo", "COM1"}, {"Padrao", "impressora", "impressora"},
        {"lpt1", "impressora", "impressora"}, {"", "impressora", "impressora"}, {"SEM", nullptr, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        saida::ParametrosSaida p;
        p.localCupom = c.valor;
        p.tamanhoFonte = "9,5";
        const auto s = saida::criaSaida(p);
        // Callers have to expect a null pointer here: "SEM" gives no object, not one that discards
        // its lines.
        if (!c.tipo) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->nome(), c.nome);
        // Wrapped in QLatin1String so that the texts are compared; a plain == on two char pointers
        // would compare addresses.
        if (QLatin1String(c.tipo) == QLatin1String("dispositivo"))
            EXPECT_NE(dynamic_cast<saida::SaidaDispositivo*>(s.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<saida::SaidaImpressora*>(s.get()), nullptr);
    }
}

TEST(SaidaGravada, GuardaOQueAPortaReceberiaEFalhaQuandoMandada)
{
    teste::SaidaGravada g;
    EXPECT_FALSE(g.escreveLinha("antes"));  // not open
    ASSERT_TRUE(g.abre());
    EXPECT_TRUE(g.escreveLinha(QString::fromUtf8("Pão")));
    EXPECT_TRUE(g.escreveBytes("\x1B"));
    EXPECT_TRUE(g.fecha());
    // "antes" is absent since the refused write left no trace. The line got its CR LF, while the
    // raw byte was added as it is.
    EXPECT_EQ(g.bytes(), QByteArray("P\xE3o\r\n\x1B"));
    EXPECT_EQ(g.linhas(), QStringList{QString::fromUtf8("Pão")});

    teste::SaidaGravada f("COM1");
    // The second write alone fails: "1" and "3" are kept in the document and "2" is lost, so code
    // that carries on after an error can be examined.
    f.falhaNaEscrita(2);
    ASSERT_TRUE(f.abre());
    EXPECT_TRUE(f.escreveLinha("1"));
    EXPECT_FALSE(f.escreveLinha("2"));
    EXPECT_TRUE(f.erro().contains("COM1"));
    EXPECT_TRUE(f.escreveLinha("3"));
    f.fecha();
    EXPECT_EQ(f.documentos(), (QList<QStringList>{{"1", "3"}}));

    teste::SaidaGravada a;
    a.falhaAoAbrir();
    EXPECT_FALSE(a.abre());
    EXPECT_FALSE(a.escreveLinha("x"));
    // An open that failed is not counted.
    EXPECT_EQ(a.aberturas(), 0);
    EXPECT_TRUE(a.bytes().isEmpty());
}

} // namespace
