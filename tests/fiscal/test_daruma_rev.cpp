// Daruma drivers through whole coupons as the sales screen runs them, the result window beside
// the window the user works in, and the driver's own windows without their library.
#include "support/Diario.h"
#include "support/Harness.h"

#include "data/Globais.h"
#include "fiscal/ClsDaruma.h"
#include "fiscal/ClsDarumaFS700.h"
#include "fiscal/FrmRetornoDaruma.h"
#include "fiscal/ImpressoraFiscal.h"
#include "fiscal/TextosDaruma.h"
#include "platform/Modal.h"
#include "platform/TextoBR.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Shared ground for the coupon and window tests. The driver's return codes, the discount total and
// the result window are process-wide, so a test would otherwise start with what the one before it
// left. Both emulators are required because the classic driver sells items through one library and
// closes the coupon through the other.
class DarumaRevisao : public ::testing::Test {
protected:
    void SetUp() override
    {
        teste::garanteAplicacao();
        diario::usaEmuladores();
        // The skip leaves SetUp at once and the test body does not run, but GoogleTest still calls
        // TearDown. That is why TearDown checks the window for null as well.
        if (!diario::emuladorExiste("Daruma32") || !diario::emuladorExiste("DarumaFramework"))
            GTEST_SKIP() << "emuladores Daruma não construídos";
        diario::limpaTudo();
        daruma::limpaRetornos();
        g::TotalDesconto = "0";
        // The window outlives the test that first showed it, and it is null until some test has
        // shown it.
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
    }
    void TearDown() override
    {
        if (auto* w = FrmRetornoDaruma::janela()) w->hide();
    }

    teste::Instalacao inst_{false};
    teste::Mensagens msgs_;
};

// The result window opens while the user is typing in a modal dialog. The dialog must stay the
// active window and keep receiving the keys, or the operator's typing would end up in a window
// that only reports.
TEST_F(DarumaRevisao, JanelaDeRetornoNaoTiraOFocoDaJanelaEmUso)
{
    QDialog dialogo;
    dialogo.setObjectName("dlgVenda");
    auto* lay = new QVBoxLayout(&dialogo);
    auto* txt = new QLineEdit(&dialogo);
    txt->setObjectName("txtPesquisa");
    lay->addWidget(txt);
    // Filled inside the handler and checked after the dialog has ended, because the active window
    // is a different one by then.
    QWidget* ativaDepois = nullptr;
    QString digitado;
    teste::Modais modais;
    modais.quando("dlgVenda", [&](QWidget* w) {
        txt->setFocus();
        // Lets the focus change take effect before the result window opens. The second round below
        // gives that window its chance to grab activation before it is measured.
        QApplication::processEvents();
        daruma::RetornoDaruma = 1;
        fiscal::BibliotecaFiscal framework("DarumaFramework.dll");
        daruma::MostraRetornoDaruma(framework);
        QApplication::processEvents();
        ativaDepois = QApplication::activeWindow();
        // The keys go to whatever widget has the focus at this moment, not straight to the field,
        // so a stolen focus leaves the field without "789".
        QTest::keyClicks(QApplication::focusWidget(), "789");
        digitado = txt->text();
        // Ends the modal dialog so that the call showing it can return.
        static_cast<QDialog*>(w)->accept();
    });
    // The handler has to be registered before this call, since it runs while the dialog is up and
    // finds it by its object name.
    modal::mostra(&dialogo);
    EXPECT_TRUE(FrmRetornoDaruma::janela()->isVisible());
    EXPECT_EQ(ativaDepois, &dialogo);
    EXPECT_EQ(digitado, "789");
}

// One line of the open sale as the sales screen hands it over.
struct LinhaVenda {
    // Numbers are text with a decimal comma. The last one is what the line costs after its
    // discount, so the discount itself is never stored: it comes out of price, quantity and value.
    const char *codigo, *produto, *pv, *aliquota, *qde, *valor;
};

// The coupon sequence of the sales screen: line discount = pv x qde - Valor, the discount total
// summed line by line, paid in cash.
void imprimeCupom(ImpressoraFiscal& d, std::initializer_list<LinhaVenda> linhas, const QString& pago)
{
    // One test prints several coupons with the same global total, so each coupon starts from zero
    // here and not only in SetUp.
    g::TotalDesconto = "0";
    QString s = "X", b = " ";
    int vCod = 12;
    float cli = 0;
    QString rz = "LOJA", tip = "Venda A Vista Dinheiro";
    d.Abre_Cupom(rz, s, s, s, s, s, vCod, tip, cli, b, b, b, b);
    Currency descontos, total;
    for (const auto& l : linhas) {
        const Currency pv = Currency::fromText(l.pv), valor = Currency::fromText(l.valor);
        // For 5,99 x 2 sold at 10,782 this gives 1,198, which goes out as "1,20". A line of -2 x 1
        // with value -2 gives 0: a line below zero is no discount.
        const Currency linha = pv.vezes(Currency::fromText(l.qde).toDouble()) - valor;
        QString cod = l.codigo, prod = l.produto, p = br::formata00(pv), al = l.aliquota,
                q = br::formata000(Currency::fromText(l.qde).toDouble()), de = br::formata00(linha),
                vt = br::formata00(valor);
        d.Vende_Item(cod, prod, p, al, q, de, vt);
        // Rounded to cents after each line, so the sum is built from the amounts as printed: 0 +
        // 1,198 becomes 1,20 before the next line is added.
        descontos = Currency::fromText(br::formata00(descontos + linha));
        total += valor;
    }
    // Runs after the last item and before the totals, and not at all for a coupon without a
    // discount.
    if (descontos > Currency()) d.desconto();
    QString m = " ", forma = "Dinheiro", tot = br::formata00(total);
    d.Totaliza(m, forma, tot);
    QString msgm = "Mensagem", tot2 = br::formata00(total), pagando = pago, troco = "0,00",
            totDesc = br::formata00(descontos), vend = "01 OPERADOR.: ANA", op = "Operador", m1 = "M1", m2 = "M2",
            m3 = "M3", cod = "12", forma2 = "Dinheiro", valRec = br::formata00(Currency::fromText(pago));
    d.Fecha_Cupom(msgm, tot2, pagando, troco, totDesc, vend, op, m1, m2, m3, cod, forma2, valRec);
}

// The discount argument of the coupon's closing, and the discounts each item went with.
struct Enviado {
    QString descontoFinal;
    QStringList descontosDosItens;
    int itensClassica = 0;
};

// Reads back from the journals what one coupon sent. The journals must have been cleared before
// that coupon, since item discounts pile up over all lines found and the closing's discount is
// that of the last match. With no matching closing it stays empty, which differs from the "0,00"
// the tests expect.
Enviado enviado(bool fs700)
{
    Enviado e;
    // Skips four quoted arguments and captures the fifth, the item's discount: in ("18,00",
    // "2,000", "5,99", "$", "0,00", ...) it takes "0,00".
    const QRegularExpression item(R"re(^iCFVender_ECF_Daruma\("[^"]*", "[^"]*", "[^"]*", "[^"]*", "([^"]*)")re");
    for (const QString& l : diario::le("DarumaFramework")) {
        const auto m = item.match(l);
        if (m.hasMatch()) e.descontosDosItens << m.captured(1);
    }
    // The closing's discount travels differently in each driver: the FS700 gives it when totalling
    // through the framework library, the other one in the closing call of the classic library.
    const QRegularExpression fecha(fs700 ? R"re(^iCFTotalizarCupom_ECF_Daruma\("D\$", "([^"]*)"\))re"
                                         : R"re(^Daruma_FI_FechaCupom\("Dinheiro", "D", "\$", "([^"]*)")re");
    for (const QString& l : diario::le(fs700 ? "DarumaFramework" : "Daruma32")) {
        const auto m = fecha.match(l);
        if (m.hasMatch()) e.descontoFinal = m.captured(1);
    }
    // Items are expected in the framework journal for both drivers. One counted here would have
    // been sold through the classic library.
    e.itensClassica = int(diario::funcoes("Daruma32").count("Daruma_FI_VendeItem"));
    return e;
}

// A discount may reach the printer only once. Each item goes with "0,00" even when its line was
// sold cheaper, and the whole discount appears in the closing; sending it in both places would
// lower the coupon twice.
TEST_F(DarumaRevisao, CadaItemUmaVezEODescontoUmaSoVezNoFechamento)
{
    const LinhaVenda arroz{"487", "ARROZ", "5,99", "18", "2", "11,98"};
    // 10 % off: 11,98 x 0,9 = 10,782. The third decimal is kept on purpose, so the rounding to
    // cents is exercised.
    const LinhaVenda arrozComDesconto{"487", "ARROZ", "5,99", "18", "2", "10,782"};
    const LinhaVenda vale{"900", "VALE TROCA", "-2", "FF", "1", "-2"};
    const LinhaVenda vale2{"901", "VALE", "-0,5", "FF", "1", "-0,5"};
    // Lines below zero go as items and lower the total there: the closing's discount is the
    // coupon's, as the sales screen passes it, with nothing of theirs added.
    struct Caso {
        const char* nome;
        // The arrays behind these lists live as long as casos because it is initialised in place.
        // A Caso copied to somewhere that outlives casos would point at dead memory.
        std::initializer_list<LinhaVenda> linhas;
        const char* descontoFinal;
        QStringList descontosDosItens;
        // The global total also takes in the amounts below zero, unlike the closing's discount:
        // 1,20 + 2 + 0,5 = 3,7 in the last case, while the closing still gets "1,20".
        const char* totalDesconto;
    } casos[] = {
        {"sem desconto", {arroz}, "0,00", {"0,00"}, "0"},
        {"10 % no cupom", {arrozComDesconto}, "1,20", {"0,00"}, "1,2"},
        {"linha abaixo de zero", {arroz, vale}, "0,00", {"0,00", "0,00"}, "2"},
        {"desconto e linhas abaixo de zero", {vale, arrozComDesconto, vale2, arroz}, "1,20",
         {"0,00", "0,00", "0,00", "0,00"}, "3,7"},
    };
    for (const char* chave : {"Daruma", "DarumaFS700"}) {
        // Compared as QString, because comparing two char pointers would test addresses and not
        // text.
        const bool fs700 = QString(chave) == "DarumaFS700";
        // One driver prints all the cases in turn, so anything it keeps from one coupon would show
        // up in the next.
        auto d = criaImpressoraFiscal(chave);
        ASSERT_TRUE(d);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(chave) + ": " + c.nome);
            diario::limpaTudo();
            imprimeCupom(*d, c.linhas, "20,00");
            const Enviado e = enviado(fs700);
            EXPECT_EQ(e.descontoFinal, c.descontoFinal);
            EXPECT_EQ(e.descontosDosItens, c.descontosDosItens);
            EXPECT_EQ(e.itensClassica, 0);
            EXPECT_EQ(g::TotalDesconto, c.totalDesconto);
        }
    }
    EXPECT_TRUE(msgs_.mostradas().empty());
}

// The FS700 has to total, then pay, then close. The exact list also shows that opening the coupon
// leaves no call in this journal.
TEST_F(DarumaRevisao, Fs700FechaOCupomDepoisDoPagamento)
{
    ClsDarumaFS700 d;
    imprimeCupom(d, {{"487", "ARROZ", "5,99", "18", "2", "11,98"}}, "20");
    EXPECT_EQ(diario::funcoes("DarumaFramework"),
              (QStringList{"iCFVender_ECF_Daruma", "iCFTotalizarCupom_ECF_Daruma", "iCFEfetuarPagamento_ECF_Daruma",
                           "iCFEncerrar_ECF_Daruma"}));
    const QStringList l = diario::le("DarumaFramework");
    // Stops the test here when the count is wrong, as the lines below index into the list.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[2], "iCFEfetuarPagamento_ECF_Daruma(\"Dinheiro\", \"20,00\") = 1");
    EXPECT_TRUE(l[3].startsWith("iCFEncerrar_ECF_Daruma(\"0\", \"01 OPERADOR.: ANA"));
    EXPECT_EQ(diario::funcoes("DarumaFramework").count("iCNFEfetuarPagamento_ECF_Daruma"), 0);

    // A payment the printer refuses leaves the closing call to come: the coupon is not cut short.
    diario::limpaTudo();
    // Makes the emulator answer 0, a failure, to the payment call.
    diario::roteiro("DarumaFramework", "iCFEfetuarPagamento_ECF_Daruma", "0");
    imprimeCupom(d, {{"487", "ARROZ", "5,99", "18", "2", "11,98"}}, "20");
    EXPECT_EQ(diario::funcoes("DarumaFramework").last(), "iCFEncerrar_ECF_Daruma");
}

// Whole journal lines with arguments and result, so comparing them checks content, order and
// number of items together.
QStringList itensEnviados()
{
    QStringList r;
    for (const QString& l : diario::le("DarumaFramework"))
        if (l.startsWith("iCFVender_ECF_Daruma(")) r << l;
    return r;
}

// A line below zero goes to the printer once, when it is sold, and leaves nothing behind for the
// coupon after it, not even when its own coupon was cancelled halfway.
TEST_F(DarumaRevisao, LinhaAbaixoDeZeroVaiUmaVezENaoPesaNoCupomSeguinte)
{
    for (const char* chave : {"Daruma", "DarumaFS700"}) {
        SCOPED_TRACE(chave);
        const bool fs700 = QString(chave) == "DarumaFS700";
        // Only these two arguments differ between the drivers; the rest of an item's line is the
        // same for both.
        const QString tipo = fs700 ? "D$" : "$", unidade = fs700 ? "UN" : "";
        // The code is filled with zeros to 13 digits, "487" becoming "0000000000487", and the rate
        // "18" becomes "18,00". The "FF" item below keeps its rate as given and its name unpadded.
        const QString arroz = QString("iCFVender_ECF_Daruma(\"18,00\", \"2,000\", \"5,99\", \"%1\", \"0,00\", "
                                      "\"0000000000487\", \"%2\", \"ARROZ              \") = 1")
                                  .arg(tipo, unidade);
        const QString vale = QString("iCFVender_ECF_Daruma(\"FF\", \"1,000\", \"-2,00\", \"%1\", \"0,00\", "
                                     "\"0000000000900\", \"%2\", \"VALE\") = 1")
                                 .arg(tipo, unidade);
        auto d = criaImpressoraFiscal(chave);
        ASSERT_TRUE(d);
        diario::limpaTudo();
        imprimeCupom(*d, {{"487", "ARROZ", "5,99", "18", "2", "11,98"}, {"900", "VALE", "-2", "FF", "1", "-2"}},
                     "20");
        EXPECT_EQ(itensEnviados(), (QStringList{arroz, vale}));
        EXPECT_EQ(enviado(fs700).descontoFinal, "0,00");

        diario::limpaTudo();
        // Same driver, next coupon: the -2 of the one before must appear neither as an item nor in
        // the closing's discount.
        imprimeCupom(*d, {{"487", "ARROZ", "5,99", "18", "2", "11,98"}}, "20");
        EXPECT_EQ(itensEnviados(), QStringList{arroz});
        EXPECT_EQ(enviado(fs700).descontoFinal, "0,00");
        EXPECT_EQ(g::TotalDesconto, "0");

        diario::limpaTudo();
        // The item is sold directly and not through imprimeCupom, because the coupon has to be
        // broken off after one line, before any totals or closing.
        g::TotalDesconto = "0";
        QString c = "900", p = "VALE", pv = "-2,00", a = "FF", q = "1,000", de = "0,00", v = "-2,00";
        d->Vende_Item(c, p, pv, a, q, de, v);
        EXPECT_EQ(itensEnviados(), QStringList{vale});
        d->CancelarCupomFiscal();
        diario::limpaTudo();
        imprimeCupom(*d, {{"487", "ARROZ", "5,99", "18", "2", "11,98"}}, "20");
        EXPECT_EQ(itensEnviados(), QStringList{arroz});
        EXPECT_EQ(enviado(fs700).descontoFinal, "0,00");
    }
}

// With the library absent, both driver windows must still close on their own, and the user is told
// about it once.
TEST_F(DarumaRevisao, JanelasDoDriverSemBibliotecaAvisamEFecham)
{
    const QString antes = daruma::nomeClassica();
    // The name is changed only while the driver is built. The box expected below, after the name
    // is back, shows that the driver took it at construction.
    daruma::nomeClassica() = "DarumaAusente.dll";
    ClsDaruma d;
    daruma::nomeClassica() = antes;
    msgs_.espera("Biblioteca da impressora fiscal não encontrada: DarumaAusente.dll");
    teste::Modais modais;
    bool aliquotaFechou = false, memoriaFechou = false;
    modais.quando("frmDarumaAliquota", [&](QWidget* w) {
        QTest::keyClicks(teste::filho<QLineEdit>(w, "txtAliquota"), "18");
        QTest::mouseClick(teste::filho<QPushButton>(w, "cmdProgramar"), Qt::LeftButton);
        // Notes whether the click closed the window, then closes it if not, so a failure shows up
        // as a failed check and not as a test that hangs.
        aliquotaFechou = !w->isVisible();
        if (!aliquotaFechou) w->close();
    });
    modais.quando("frmDarumaMemoriaFiscal", [&](QWidget* w) {
        QTest::keyClick(teste::filho<QLineEdit>(w, "TX_Data_Final"), Qt::Key_Return);
        memoriaFechou = !w->isVisible();
        if (!memoriaFechou) w->close();
    });
    d.Programar_Aliquota();
    d.LerMemoriaFiscal(); // told once per driver: no second box
    EXPECT_TRUE(aliquotaFechou);
    EXPECT_TRUE(memoriaFechou);
    EXPECT_EQ(msgs_.mostradas().size(), 1u);
    EXPECT_EQ(daruma::RetornoDaruma32, 0);
}

} // namespace
