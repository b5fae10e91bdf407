/*
 * Checks what the fiscal printer drivers have in common: the key that picks a driver class, the
 * wait in whole seconds, the running discount total, the text and buffer helpers, the day-closing
 * question and the lookup of vendor functions. Driver calls end in emulated libraries, whose
 * journals tell which functions were really reached. The clock source and g::TotalDesconto are
 * shared by the whole process, so tests set them before the call under test and restore or clear
 * them afterwards. Message boxes are scripted ahead with espera, in the order in which the code
 * will show them.
 */
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/ClsImpressao.h"
#include "fiscal/FiscalComum.h"
#include "fiscal/ImpressoraFiscal.h"
#include "platform/Relogio.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// ---- choosing the driver ----

TEST(EscolhaDoDriver, ChavesConhecidasCriamSuaClasse)
{
    // A driver that names itself right is not enough: the X reading it is asked for must reach
    // its own family's library and no other.
    const struct { const char* chave; const char* classe; const char* biblioteca; const char* funcao; } casos[] = {
        {"SWEDA", "clsSwedaIFS7000_03", "SWECF", "ECFWrite"},
        {"Sweda7000I", "clsSweda7000I_10", "SWECF", "ECFWrite"},
        {"Daruma", "clsDaruma", "Daruma32", "Daruma_FI_LeituraX"},
        {"DarumaFS700", "clsDarumaFS700", "DarumaFramework", "iLeituraX_ECF_Daruma"},
        {"BEMATECH", "clsImpressao", "BemaFi32", "Bematech_FI_LeituraX"},
        {"ELGINFIT1E", "clsElginFit1E", "Elgin", "Elgin_LeituraX"},
        {"DataRegisQuick", "clsDataRegis", "DLLG2", "DLLG2_ExecutaComando"},
    };
    // Each case is checked against this whole list, so a driver that also touches another family's
    // library fails. Both SWECF keys end in the same function, and only classe() tells those two
    // apart.
    const QStringList bibliotecas = {"SWECF", "Daruma32", "DarumaFramework", "BemaFi32", "Elgin", "DLLG2"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        diario::AmbienteFiscal ambiente;
        ambiente.caixas.tolerarInesperadas();
        teste::SemEncerrar semEncerrar;
        auto d = criaImpressoraFiscal(c.chave);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->classe(), c.classe);
        QString porta = "COM1";
        d->IniciaPorta(porta);
        d->Leitura_x();
        for (const QString& b : bibliotecas) {
            const QStringList f = diario::funcoes(b);
            // The X reading may stand anywhere in its library's journal, because IniciaPorta can
            // leave calls of its own before it. The other five journals must be empty.
            if (b == c.biblioteca)
                EXPECT_TRUE(f.contains(c.funcao)) << b.toStdString() << ": " << f.join(" ").toStdString();
            else
                EXPECT_TRUE(f.isEmpty()) << b.toStdString() << " chamada: " << f.join(" ").toStdString();
        }
    }
}

TEST(EscolhaDoDriver, OutrasChavesNaoCriamNada)
{
    // Keys match exactly: another letter case, a trailing blank or a longer caption gives a null
    // pointer instead of a nearest match, so callers must test the result.
    for (const char* chave : {"bematech", "NÃO", "", "BEMATECH ", "Bematech", "sweda", "ELGIN FIT 1E", "DARUMA - TODAS"}) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(criaImpressoraFiscal(QString::fromUtf8(chave)), nullptr);
    }
}

TEST(EscolhaDoDriver, CadaChamadaCriaUmObjetoNovo)
{
    // Both objects are alive when their addresses are compared, so a freed address used again
    // cannot blur the result. Drivers hold per-coupon state, which a shared object would mix.
    auto a = criaImpressoraFiscal("BEMATECH");
    auto b = criaImpressoraFiscal("BEMATECH");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
}

// ---- Espere ----

// A clock that moves on by 'passo' milliseconds at every reading, so a wait ends by the
// readings it makes, not by real time. Throws after too many readings (a wait that never ends).
struct RelogioAndando {
    // The next reading to hand out. It is already one step ahead of the last one given, which is
    // why the tests subtract passo to find the reading that ended a wait.
    QDateTime t;
    int passo;
    int leituras = 0;
    // Stays true only if fiscalOcupada() held at every reading; a single idle reading turns it
    // false for good.
    bool ocupadaDurante = true;
    RelogioAndando(const QDateTime& inicio, int passoMs) : t(inicio), passo(passoMs)
    {
        // The source captures this, so the object must stay where it was built and outlive every
        // reading; a copy would leave the clock pointing at the first object.
        relogio::defineFonte([this]() {
            // At 50 ms a step, 2000 readings are 100 seconds of this clock, far beyond the two
            // seconds asked for.
            if (++leituras > 2000) throw std::runtime_error("espera sem fim");
            ocupadaDurante = ocupadaDurante && fiscalOcupada();
            const QDateTime agora = t;
            t = t.addMSecs(passo);
            return agora;
        });
    }
    // Runs also when a failed ASSERT leaves the test early, so no later test reads a clock whose
    // object is gone.
    ~RelogioAndando() { relogio::real(); }
};

TEST(Espere, DoisSegundosTerminamEntreUmEDois)
{
    teste::garanteAplicacao();
    // The wait counts changes of the clock's second and ignores milliseconds. From 10:00:00.000 it
    // ends at 10:00:02, 2000 ms later; from .500 after 1500 ms; from .999 the first 50 ms step
    // past 10:00:02 comes after 1050 ms.
    const struct { int ms; } inicios[] = {{0}, {500}, {999}};
    for (const auto& i : inicios) {
        SCOPED_TRACE(i.ms);
        const QDateTime inicio(QDate(2024, 5, 10), QTime(10, 0, 0, i.ms));
        RelogioAndando r(inicio, 50);
        ClsImpressao d;
        d.Espere(2);
        // The last reading was the one that ended the wait.
        const qint64 decorrido = inicio.msecsTo(r.t.addMSecs(-r.passo));
        EXPECT_GE(decorrido, 1000);
        EXPECT_LE(decorrido, 2000);
        // The busy mark must cover the wait from its first reading to its last and be gone on
        // return, or fiscal work would look busy from then on.
        EXPECT_TRUE(r.ocupadaDurante);
        EXPECT_FALSE(fiscalOcupada());
    }
}

TEST(Espere, ZeroOuMenosVoltaDeImediato)
{
    teste::garanteAplicacao();
    for (int s : {0, -1}) {
        RelogioAndando r(QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0)), 1000);
        ClsImpressao d;
        d.Espere(s);
        // Two readings leave room for the start time and one check of it; the test does not fix
        // which of them are made.
        EXPECT_LE(r.leituras, 2) << s;
    }
}

TEST(Espere, PassaDaMeiaNoiteSemEsperarUmDia)
{
    teste::garanteAplicacao();
    // Eight steps of 250 ms lead from 23:59:59 to 00:00:01. A wait that compared times of day
    // alone would see the clock jump back at midnight and run until the reading limit throws.
    RelogioAndando r(QDateTime(QDate(2024, 5, 10), QTime(23, 59, 59)), 250);
    ClsImpressao d;
    ASSERT_NO_THROW(d.Espere(2));
    EXPECT_EQ(r.t.addMSecs(-r.passo), QDateTime(QDate(2024, 5, 11), QTime(0, 0, 1)));
    // The start time is cleared: a second wait starts from its own call.
    ASSERT_NO_THROW(d.Espere(1));
    // The second wait starts at the reading 00:00:01.250 and ends when the second becomes 2, only
    // 750 ms later: again whole clock seconds. A start time left over from the first wait would
    // have ended it at once.
    EXPECT_EQ(r.t.addMSecs(-r.passo), QDateTime(QDate(2024, 5, 11), QTime(0, 0, 2)));
}

// With the harness's settable clock, moved on one second by a timer each time the wait lets
// window events through: the wait lasts its seconds of that clock, across midnight too.
TEST(Espere, ComORelogioDoTeste)
{
    teste::garanteAplicacao();
    // Each timer pass adds one second, so passagens equals the seconds asked for. With zero
    // seconds no event gets through and the clock stays put.
    const struct { QTime inicio; int segundos; QDateTime fim; int passagens; } casos[] = {
        {QTime(10, 0, 0), 2, QDateTime(QDate(2024, 5, 10), QTime(10, 0, 2)), 2},
        {QTime(23, 59, 59), 2, QDateTime(QDate(2024, 5, 11), QTime(0, 0, 1)), 2},
        {QTime(10, 0, 0), 0, QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0)), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio.toString().toStdString());
        teste::Relogio relogio(QDateTime(QDate(2024, 5, 10), c.inicio));
        int passagens = 0;
        bool ocupada = true;
        // Declared after the variables its handler captures by reference, so it is destroyed
        // before them.
        QTimer passo;
        QObject::connect(&passo, &QTimer::timeout, [&]() {
            ocupada = ocupada && fiscalOcupada();
            // A wait that overstays ends anyway, failing below, instead of hanging the run.
            relogio.avanca(++passagens > 10 ? 100000 : 1);
        });
        // A zero interval fires each time events are processed. This clock has no other way to
        // advance, so the wait can end only if it keeps processing events.
        passo.start(0);
        ClsImpressao d;
        d.Espere(c.segundos);
        passo.stop();
        EXPECT_EQ(relogio::agora(), c.fim);
        EXPECT_EQ(passagens, c.passagens);
        EXPECT_TRUE(ocupada);
        EXPECT_FALSE(fiscalOcupada());
    }
}

// ---- TotalDesconto ----

TEST(TotalDesconto, SomaDeCadaLinha)
{
    const struct {
        const char* antes; const char* pv; const char* qtde; const char* desc; const char* valTot;
        const char* depois; const char* valTotDepois; bool negativa;
    } casos[] = {
        {"", "5,00", "1,000", "0,00", "-5,00", "5", "-5,00", true},
        {"5", "2,50", "1,000", "0,00", "-2,50", "7,5", "-2,50", true},
        {"0", "10,00", "0,126", "0,00", "1,26", "-0,04", "1,30", false},
        {"0", "10,00", "2,000", "3,00", "17,00", "3", "20,00", false},
        {"", "3,33", "3,000", "0,99", "9,00", "0,99", "9,99", false},
        {"1,25", "4,00", "1,000", "0,00", "4,00", "1,25", "4,00", false},
        // below zero only when the two-decimal value is
        {"0", "0,00", "1,000", "0,00", "-0,001", "0", "0,00", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pv) + " x " + c.qtde + " / " + c.valTot);
        g::TotalDesconto = c.antes;
        // Fresh copies for each case, because acumulaDesconto rewrites valTot in place.
        QString pv = c.pv, qtde = c.qtde, desc = c.desc, valTot = c.valTot;
        EXPECT_EQ(fiscal::acumulaDesconto(pv, qtde, desc, valTot), c.negativa);
        EXPECT_EQ(g::TotalDesconto, c.depois);
        EXPECT_EQ(valTot, c.valTotDepois);
    }
    // Cleared so that no later test starts from this sum.
    g::TotalDesconto.clear();
}

TEST(TotalDesconto, LinhaNegativaSemSomaNaoMexe)
{
    g::TotalDesconto = "2";
    QString pv = "5,00", qtde = "1,000", desc = "0,00", valTot = "-5,00";
    // With false as the last argument the line is still reported as negative, but the total stays
    // at 2 instead of going to 7.
    EXPECT_TRUE(fiscal::acumulaDesconto(pv, qtde, desc, valTot, false));
    EXPECT_EQ(g::TotalDesconto, "2");
    g::TotalDesconto.clear();
}

// ---- shared texts ----

TEST(TextosComuns, FechamentoTemSeteLinhasDe48)
{
    // Each of the seven texts fills exactly 48 columns, 7 x 48 = 336: short ones are padded, the
    // 60 letters are cut, and an empty one still takes its line, so the following lines keep their
    // places.
    const QString t = fiscal::textoFechamento({"VENDEDOR", "", "m1", QString(60, 'x'), "m3", "", "Cupom de Venda.: 12"});
    EXPECT_EQ(t.size(), 336);
    EXPECT_EQ(t.mid(48, 48), QString(48, ' '));
    EXPECT_EQ(t.mid(3 * 48, 48), QString(48, 'x'));
    EXPECT_EQ(t.mid(6 * 48).trimmed(), "Cupom de Venda.: 12");
}

TEST(TextosComuns, CodigoEAliquota)
{
    // Only all-digit codes are padded to 13; longer ones and those with letters pass unchanged.
    // The 17-digit code would lose digits as a double, and the 20-digit one exceeds a signed
    // 64-bit integer.
    const struct { const char* de; const char* para; } codigos[] = {
        {"123", "0000000000123"}, {"7891234567890", "7891234567890"}, {"12345678901234", "12345678901234"},
        {"ABC", "ABC"}, {"12A", "12A"}, {"", ""},
        {"12345678901234567", "12345678901234567"}, {"12345678901234567890", "12345678901234567890"},
    };
    for (const auto& c : codigos) EXPECT_EQ(fiscal::codigo13(c.de), c.para) << c.de;
    // A numeric rate comes back with two decimals; any other text gives way to the second
    // argument, the code the calling driver uses for it.
    EXPECT_EQ(fiscal::aliquota("18", "FF"), "18,00");
    EXPECT_EQ(fiscal::aliquota("7,5", "FF"), "7,50");
    EXPECT_EQ(fiscal::aliquota("FF", "FF"), "FF");
    EXPECT_EQ(fiscal::aliquota("II", "-3"), "-3");
}

TEST(TextosComuns, BufferVaiEmWindows1252EVolta)
{
    QByteArray b = fiscal::buffer8("AÇÚCAR");
    EXPECT_EQ(b.size(), 6);
    // The cast matters where char is signed: 0xC7 would otherwise compare as a negative number.
    EXPECT_EQ(uchar(b[1]), 0xC7);
    EXPECT_EQ(fiscal::de8(b), "AÇÚCAR");
    QByteArray vazio = fiscal::buffer8(QString(), 79);
    EXPECT_EQ(vazio, QByteArray(79, ' '));
    // The explicit length keeps the bytes after the zero in the array, so it is de8 itself that
    // stops there, as it must with buffers filled by C functions.
    EXPECT_EQ(fiscal::de8(QByteArray("abc\0def", 7)), "abc");
}

TEST(ReducaoZ, PerguntaSimNaoComNaoPadrao)
{
    teste::Mensagens caixas;
    caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::No);
    caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::Yes);
    EXPECT_FALSE(fiscal::confirmaReducaoZ());
    EXPECT_TRUE(fiscal::confirmaReducaoZ());
    ASSERT_EQ(caixas.mostradas().size(), 2u);
    const msg::Caixa& c = caixas.mostradas()[0];
    EXPECT_EQ(c.botoes(), msg::YesNo);
    EXPECT_EQ(c.icone(), msg::Question);
    // The second button is No, so a bare Enter does not close the fiscal day.
    EXPECT_EQ(c.padrao(), msg::DefaultButton2);
    EXPECT_EQ(c.titulo, " >>>>> Redução_Z <<<<< ");
}

// ---- a missing vendor library ----

TEST(BibliotecaAusente, UmaMensagemSoENadaQuebra)
{
    diario::AmbienteFiscal amb;
    amb.caixas.espera("Biblioteca da impressora fiscal não encontrada: NaoExiste.dll");
    fiscal::BibliotecaFiscal lib("NaoExiste.dll");
    EXPECT_EQ(lib.funcao("Funcao_A"), nullptr);
    // Another function of the same absent library returns null without a second box; the warning
    // belongs to the library object, not to the name asked for.
    EXPECT_EQ(lib.funcao("Funcao_B"), nullptr);
    EXPECT_TRUE(lib.avisou());
    ASSERT_EQ(amb.caixas.mostradas().size(), 1u);
    EXPECT_EQ(amb.caixas.mostradas()[0].icone(), msg::Critical);
}

TEST(BibliotecaAusente, FuncaoQueFaltaNaBiblioteca)
{
    diario::AmbienteFiscal amb;
    // Without the emulated library the lookups below would fail for want of the library, not of
    // the function.
    ASSERT_TRUE(diario::emuladorExiste("Elgin"));
    amb.caixas.espera("Bematech_FI_LeituraX", msg::OK, true);
    fiscal::BibliotecaFiscal lib("Elgin.dll");
    EXPECT_NE(lib.funcao("Elgin_LeituraX"), nullptr);
    EXPECT_EQ(lib.funcao("Bematech_FI_LeituraX"), nullptr);
    // Asking again for the same missing name stays null and adds no box.
    EXPECT_EQ(lib.funcao("Bematech_FI_LeituraX"), nullptr);
    EXPECT_EQ(amb.caixas.mostradas().size(), 1u);
}

} // namespace
