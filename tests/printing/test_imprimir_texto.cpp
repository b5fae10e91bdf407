// The text-report output: the store header, centring, the layout of each destination and
// what reaches the sink, chosen by the workstation's settings.
#include "support/Harness.h"
#include "support/SaidaGravada.h"
#include "platform/Caminhos.h"
#include "platform/SaidaImpressora.h"
#include "printing/ImprimirTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using relatorios::Loja;
using relatorios::Texto;

// These tests follow a text report from its layout to the bytes that leave the program. The first
// ones call the layout functions on plain values: centring, the store header, the closing dots and
// the line order for a port or a printer. The next ones write to a recording sink that can be told
// to fail. The last ones use the Imprimir fixture, which stores the settings and the store row in
// an installation's databases, then call ImprimirTexto with a recording sink, with a function that
// makes the sink, or with neither.
const QString kIgual(48, u'=');
const QString kTraco(48, u'-');

// The indent is half the free columns, with an exact half going to the even number: 45 in 48
// leaves 3, and 1.5 becomes 2, while 35 in 40 leaves 5, and 2.5 becomes 2. Only the left side is
// filled.
TEST(Centraliza, MetadeParaOPar)
{
    struct Caso { int comprimento; int largura; int espacos; };
    const Caso casos[] = {
        {47, 48, 0}, {46, 48, 1}, {45, 48, 2}, {25, 48, 12}, {7, 48, 20}, {0, 48, 24},
        {35, 40, 2}, {30, 45, 8}, {49, 48, 0},
        {60, 48, 0},  // too wide: unindented, never dropped
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comprimento);
        const QString texto(c.comprimento, u'x');
        EXPECT_EQ(relatorios::Centraliza(texto, c.largura), QString(c.espacos, u' ') + texto);
    }
}

// The same values as the row written by the Imprimir fixture. kLoja is built from them, so a
// change in one place must be made in the other too.
Loja lojaExemplo()
{
    Loja l;
    l.razsocial = "MERCADINHO TESTE";
    l.tel = "5555-1234";
    l.endereco = "RUA DAS FLORES, 10";
    l.bairro = "CENTRO";
    l.estado = "SP";
    l.cnpj = "12.345.678/0001-90";
    return l;
}

TEST(CabecalhoLoja, CincoLinhasDe48Colunas)
{
    // The name takes 30 columns and the telephone is right-aligned in 18; the address takes 24 and
    // the district with the state is right-aligned in 24. The CNPJ text has 25 characters, so
    // centring leaves 23 free columns and an indent of 12.
    const QStringList c = relatorios::cabecalhoDe(lojaExemplo());
    const QStringList esperado = {
        kIgual,
        QString("MERCADINHO TESTE              " "   Fone: 5555-1234"),
        "RUA DAS FLORES, 10      " + QString(13, u' ') + "CENTRO - SP",
        "            CNPJ.: 12.345.678/0001-90",
        kTraco,
    };
    EXPECT_EQ(c, esperado);
    // The CNPJ line is left out because it gets no blanks on the right: it ends at column 37.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c[i].size(), 48) << i;
}

TEST(CabecalhoLoja, CamposCurtosLongosEVazios)
{
    struct Caso { const char* nome; Loja loja; int linha; QString esperado; };
    Loja longa = lojaExemplo();
    longa.razsocial = QString(30, u'A') + "BBBBB";
    Loja curta = lojaExemplo();
    curta.razsocial = "LOJA5";
    Loja tel14 = lojaExemplo();
    tel14.tel = "(011)5555-1234";
    Loja semTel = lojaExemplo();
    semTel.tel.clear();
    Loja semCnpj = lojaExemplo();
    semCnpj.cnpj.clear();
    Loja vazia;  // a row whose fields are all empty
    // The name is cut on the right at 30, but the telephone field keeps its last 18 characters:
    // "Fone: (011)5555-1234" has 20, so "Fo" is lost and the number stays whole. Empty fields keep
    // their labels and separators, as in the 45 blanks before " - ".
    const Caso casos[] = {
        {"razsocial de 35", longa, 1, QString(30, u'A') + "   Fone: 5555-1234"},
        {"razsocial de 5", curta, 1, "LOJA5" + QString(25, u' ') + "   Fone: 5555-1234"},
        {"Tel de 14", tel14, 1, "MERCADINHO TESTE              " "ne: (011)5555-1234"},
        {"Tel vazio", semTel, 1, "MERCADINHO TESTE              " + QString(12, u' ') + "Fone: "},
        {"bairro de 6", lojaExemplo(), 2, "RUA DAS FLORES, 10      " + QString(13, u' ') + "CENTRO - SP"},
        {"CNPJ vazio", semCnpj, 3, QString(20, u' ') + "CNPJ.: "},
        {"tudo vazio", vazia, 2, QString(45, u' ') + " - "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList l = relatorios::cabecalhoDe(c.loja);
        ASSERT_EQ(l.size(), 5);
        EXPECT_EQ(l[c.linha], c.esperado);
    }
}

TEST(CabecalhoLoja, SemLojaSoAsDuasRegras)
{
    Loja l;
    // A missing row is not the same as a row of empty fields, which still gives five lines.
    l.existe = false;
    EXPECT_EQ(relatorios::cabecalhoDe(l), (QStringList{kIgual, kTraco}));
}

TEST(PontosDaImpressora, ContagemDoTotEspacoCupom)
{
    struct Caso { const char* texto; int pontos; };
    // The setting is free text: the whole number at its start counts, so "8,5" gives 8, and a
    // negative, empty or non-numeric value gives no dots.
    const Caso casos[] = {{"8", 8}, {"14", 14}, {"0", 0}, {"-3", 0}, {"", 0}, {"abc", 0}, {"8,5", 8}, {"1", 1}};
    for (const Caso& c : casos)
        EXPECT_EQ(relatorios::pontosDe(c.texto), c.pontos) << c.texto;
}

const QStringList kCabecalho = {"C1", "C2", "C3", "C4", "C5"};
const QStringList kCorpo = {"linha 1", "", "linha 3"};

TEST(Leiaute, PortaSemLinhaInicialComACauda)
{
    // The 11 is the number of blank lines that follow the body on a port. A port gets no blank
    // line before the header.
    const QStringList l = relatorios::linhasNaPorta(kCabecalho, Texto{kCorpo, 11, std::nullopt});
    EXPECT_EQ(l, kCabecalho + kCorpo + QStringList(11, QString()));
    // The printer's own lines never reach the port.
    EXPECT_EQ(relatorios::linhasNaPorta(kCabecalho, Texto{kCorpo, 0, QStringList{"outra"}}), kCabecalho + kCorpo);
}

TEST(Leiaute, ImpressoraComLinhaInicialEPontos)
{
    // On the printer the 11 is ignored: the tail is as many "." lines as the last argument says,
    // here 8, and one blank line comes before the header.
    EXPECT_EQ(relatorios::linhasNaImpressora(kCabecalho, Texto{kCorpo, 11, std::nullopt}, 8),
              QStringList{""} + kCabecalho + kCorpo + QStringList(8, "."));
    // When the text brings lines of its own for the printer, they replace the body; the header
    // stays.
    EXPECT_EQ(relatorios::linhasNaImpressora(kCabecalho, Texto{kCorpo, 11, QStringList{"outra"}}, 0),
              QStringList{""} + kCabecalho + QStringList{"outra"});
}

TEST(Escreve, FalhasDaSaidaVoltamComOTexto)
{
    {
        teste::SaidaGravada s;
        s.falhaAoAbrir();
        const relatorios::Impressao r = relatorios::escreve(s, kCorpo);
        EXPECT_TRUE(r.falhou);
        EXPECT_EQ(r.erro, QString::fromUtf8("Não foi possível abrir a porta LPT1: o dispositivo não existe"));
        EXPECT_EQ(s.escritas(), 0);
    }
    {
        teste::SaidaGravada s;
        // The second write fails. It still counts as an attempt, so two writes are seen below but
        // only one line is recorded.
        s.falhaNaEscrita(2, true);
        const relatorios::Impressao r = relatorios::escreve(s, kCorpo);
        EXPECT_TRUE(r.falhou);
        EXPECT_TRUE(r.erro.contains("erro de comunicação")) << r.erro.toStdString();
        EXPECT_EQ(s.escritas(), 2);       // stops at the failing line
        EXPECT_EQ(s.fechamentos(), 1);    // and still closes
        EXPECT_EQ(s.linhas(), QStringList{"linha 1"});
    }
    {
        teste::SaidaGravada s;
        const relatorios::Impressao r = relatorios::escreve(s, kCorpo);
        EXPECT_FALSE(r.falhou);
        // The result converts to true when the printing succeeded.
        EXPECT_TRUE(bool(r));
        EXPECT_EQ(s.documentos(), (QList<QStringList>{kCorpo}));
        EXPECT_EQ(s.fechamentos(), 1);
    }
}

// Through the settings and the store row of an installation.
struct Imprimir : ::testing::Test {
    teste::Instalacao inst;
    void SetUp() override
    {
        inst.sql(inst.bancoPrincipal(),
                 "UPDATE Usuario SET RazSocial = 'MERCADINHO TESTE', Tel = '5555-1234', Endereco = 'RUA DAS FLORES, 10', "
                 "bairro = 'CENTRO', estado = 'SP', CNPJ = '12.345.678/0001-90'");
    }
    // A null local is stored as SQL NULL and an empty one as an empty string, so both can be
    // tested as different settings. The default total gives the eight dots expected of the
    // printer.
    void destino(const QString& local, const QString& total = "8")
    {
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = ?, TamanhoFonte = '9,5', TotEspacoCupom = ?",
                 {local.isNull() ? QVariant() : QVariant(local), total});
    }
};

const QStringList kLoja = relatorios::cabecalhoDe(lojaExemplo());

TEST_F(Imprimir, ODestinoDaConfiguracaoEscolheOLeiaute)
{
    struct Caso { QString local; bool porta; };
    // Ports are matched exactly: "lpt1" in small letters and "LPT2" get the printer layout, as do
    // the empty and the null setting.
    const Caso casos[] = {{"LPT1", true}, {"COM1", true}, {"lpt1", false}, {"LPT2", false},
                          {"Padrao", false}, {"", false}, {QString(), false}};
    const Texto t{kCorpo, 11, std::nullopt};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.local.isNull() ? std::string("<nulo>") : c.local.toStdString());
        destino(c.local);
        // The same kind of sink serves every case, so the difference in the lines comes from the
        // stored setting alone.
        teste::SaidaGravada s;
        const relatorios::Impressao r = relatorios::ImprimirTexto(t, s);
        EXPECT_FALSE(r.falhou) << r.erro.toStdString();
        ASSERT_EQ(s.documentos().size(), 1);
        EXPECT_EQ(s.linhas(), c.porta ? kLoja + kCorpo + QStringList(11, QString())
                                      : QStringList{""} + kLoja + kCorpo + QStringList(8, "."));
    }
}

TEST_F(Imprimir, PortaRecebeWindows1252ComCrLf)
{
    destino("LPT1");
    teste::SaidaGravada s;
    ASSERT_FALSE(relatorios::ImprimirTexto(Texto{{QString::fromUtf8("Açúcar")}, 2, std::nullopt}, s).falhou);
    QByteArray esperado;
    for (const QString& l : kLoja)
        esperado += l.toLatin1() + "\r\n";
    // The accented letters take one byte each. The literal is split after \xFA because the "ca"
    // that follows would be read as more hexadecimal digits. The first CR LF ends the text and the
    // other two are the blank lines of the tail.
    esperado += "A\xE7\xFA" "car\r\n\r\n\r\n";
    EXPECT_EQ(s.bytes(), esperado);
}

TEST_F(Imprimir, SemNaoEscreveNada)
{
    destino("SEM");
    teste::SaidaGravada s;
    const relatorios::Impressao r = relatorios::ImprimirTexto(Texto{kCorpo, 11, std::nullopt}, s);
    EXPECT_FALSE(r.falhou);
    // Without printing, the call still succeeds and the sink is not even opened.
    EXPECT_EQ(s.aberturas(), 0);
    EXPECT_EQ(s.escritas(), 0);
    // "sem" is not "SEM": the printer path.
    destino("sem", "0");
    EXPECT_FALSE(relatorios::ImprimirTexto(Texto{kCorpo, 11, std::nullopt}, s).falhou);
    EXPECT_EQ(s.linhas(), QStringList{""} + kLoja + kCorpo);
}

TEST_F(Imprimir, AConfiguracaoGravadaAgoraEVista)
{
    destino("SEM");
    teste::SaidaGravada s;
    ASSERT_FALSE(relatorios::ImprimirTexto(Texto{kCorpo, 1, std::nullopt}, s).falhou);
    EXPECT_EQ(s.aberturas(), 0);
    destino("COM1");   // saved by the settings window a moment ago
    // The second call uses the same sink and text; only the stored setting changed, so it must be
    // read again at each call.
    ASSERT_FALSE(relatorios::ImprimirTexto(Texto{kCorpo, 1, std::nullopt}, s).falhou);
    EXPECT_EQ(s.linhas(), kLoja + kCorpo + QStringList{""});
}

TEST_F(Imprimir, SemLinhaDaLojaSaemAsRegras)
{
    inst.sql(inst.bancoPrincipal(), "DELETE FROM Usuario");
    destino("LPT1");
    teste::SaidaGravada s;
    ASSERT_FALSE(relatorios::ImprimirTexto(Texto{kCorpo, 0, std::nullopt}, s).falhou);
    EXPECT_EQ(s.linhas(), (QStringList{kIgual, kTraco} + kCorpo));
}

TEST_F(Imprimir, PortaAusenteDevolveAFalha)
{
    // The devices directory exists but holds no LPT1, and with no sink given the real port output
    // is used, so opening it is what fails.
    QDir().mkpath(inst.raiz() + "/dosdevices");
    destino("LPT1");
    const relatorios::Impressao r = relatorios::ImprimirTexto(Texto{kCorpo, 11, std::nullopt});
    EXPECT_TRUE(r.falhou);
    EXPECT_EQ(r.erro, QString::fromUtf8("Não foi possível abrir a porta LPT1: o dispositivo não existe"));
}

TEST_F(Imprimir, PortaDeVerdadeRecebeOsBytes)
{
    QDir().mkpath(inst.raiz() + "/dosdevices");
    const QString alvo = inst.raiz() + "/porta.txt";
    {
        // The old content is longer than nothing on purpose: the comparison at the end holds only
        // if opening the port empties the file. The block closes this file before the report is
        // printed.
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo antigo que some");
    }
    // The COM1 device is a link to an ordinary file, so the real port code runs and its bytes can
    // be read back.
    ASSERT_TRUE(QFile::link(alvo, caminhos::dispositivo("COM1")));
    destino("COM1");
    const relatorios::Impressao r = relatorios::ImprimirTexto(Texto{{"x"}, 1, std::nullopt});
    ASSERT_FALSE(r.falhou) << r.erro.toStdString();
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray esperado;
    for (const QString& l : kLoja)
        esperado += l.toLatin1() + "\r\n";
    EXPECT_EQ(f.readAll(), esperado + "x\r\n\r\n");
}

TEST_F(Imprimir, ConfiguracaoIlegivelNaoImprimeEDiz)
{
    // With no settings row the destination is unknown, so the call fails with a message before it
    // opens the sink.
    inst.sql(inst.bancoLocal(), "DELETE FROM ParamLocal");
    teste::SaidaGravada s;
    const relatorios::Impressao r = relatorios::ImprimirTexto(Texto{kCorpo, 1, std::nullopt}, s);
    EXPECT_TRUE(r.falhou);
    EXPECT_TRUE(r.erro.startsWith(QString::fromUtf8("Não foi possível ler as configurações de impressão"))) << r.erro.toStdString();
    EXPECT_EQ(s.aberturas(), 0);
}

} // namespace

namespace {

TEST_F(Imprimir, ImpressoraRecebeOTamanhoDaFonteGuardado)
{
    destino("Padrao", "3");
    saida::ParametrosSaida pedido;
    const QString pdf = inst.raiz() + "/relatorio.pdf";
    int pedidos = 0;
    const relatorios::Impressao r = relatorios::ImprimirTexto(Texto{kCorpo, 11, std::nullopt},
        [&](const saida::ParametrosSaida& p) -> std::unique_ptr<saida::Saida> {
            ++pedidos;
            pedido = p;
            // The stored size arrives as text, "9,5" with its comma, and is handed on unchanged.
            // Printing to a PDF file lets the real printer output run without a printer.
            auto s = std::make_unique<saida::SaidaImpressora>(p.tamanhoFonte);
            s->imprimeEmArquivo(pdf);
            return s;
        });
    ASSERT_FALSE(r.falhou) << r.erro.toStdString();
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(pedido.localCupom, "Padrao");
    EXPECT_EQ(pedido.tamanhoFonte, "9,5");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(Imprimir, SemNaoPedeSaidaEUmaSaidaQueNaoSeFazEFalha)
{
    int pedidos = 0;
    // Counts the requests and makes no sink. With "SEM" it must not be called; with "LPT1" it is
    // called once, and the null it returns must come back as a failure with a message.
    auto nenhuma = [&](const saida::ParametrosSaida&) -> std::unique_ptr<saida::Saida> { ++pedidos; return nullptr; };
    destino("SEM");
    EXPECT_FALSE(relatorios::ImprimirTexto(Texto{kCorpo, 1, std::nullopt}, nenhuma).falhou);
    EXPECT_EQ(pedidos, 0);
    destino("LPT1");
    const relatorios::Impressao r = relatorios::ImprimirTexto(Texto{kCorpo, 1, std::nullopt}, nenhuma);
    EXPECT_TRUE(r.falhou);
    EXPECT_EQ(pedidos, 1);
    EXPECT_FALSE(r.erro.isEmpty());
}

} // namespace
