// The two Sweda drivers through the emulated SWECF.DLL: the calls, their arguments and the
// command bytes in the journal, the waits and the boxes shown.
#include "support/Diario.h"
#include "support/Restaura.h"

#include "data/Globais.h"
#include "fiscal/ClsSweda.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

QString blanks(int n) { return QString(n, u' '); }

struct Modelo {
    const char* chave;
    const char* classe;
    bool s7000i;
};

void PrintTo(const Modelo& m, std::ostream* os) { *os << m.chave; }

class DriverSweda : public testing::TestWithParam<Modelo> {
protected:
    void SetUp() override
    {
        if (!diario::emuladorExiste("SWECF")) GTEST_SKIP() << "libSWECF.so não construída";
        amb = std::make_unique<diario::AmbienteFiscal>();
        // Each read of the clock moves it one second on, so the waits end at once and are counted.
        relogio::defineFonte([this] {
            ++leituras;
            ocupadaNaEspera = ocupadaNaEspera && fiscalOcupada();
            instante = instante.addSecs(1);
            return instante;
        });
        g::TotalDesconto.clear();
        imp = criaImpressoraFiscal(GetParam().chave);
        ASSERT_TRUE(imp);
    }

    // The command strings written, in order.
    QStringList comandos() const
    {
        QStringList r;
        for (const QString& l : diario::le("SWECF"))
            if (l.startsWith("ECFWrite(\"")) r << l.mid(10, l.lastIndexOf("\") = ") - 10);
        return r;
    }
    bool s7000i() const { return GetParam().s7000i; }

    std::unique_ptr<diario::AmbienteFiscal> amb;
    std::unique_ptr<ImpressoraFiscal> imp;
    QDateTime instante{QDate(2024, 3, 1), QTime(10, 0, 0)};
    int leituras = 0;
    bool ocupadaNaEspera = true;
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

TEST_P(DriverSweda, ClasseDaChave) { EXPECT_EQ(imp->classe(), GetParam().classe); }

TEST_P(DriverSweda, CupomInteiroComoATelaDeVendasOManda)
{
    QString raz = "LOJA", fone = "1", end = "R", bai = "B", est = "SP", cnpj = "1", tipV = "Venda A Vista Dinheiro";
    QString nome = " ", endC = " ", baiC = " ", telC = " ";
    int vCod = 5871;
    float cli = 0;
    imp->Abrir_Gaveta();
    imp->Abre_Cupom(raz, fone, end, bai, est, cnpj, vCod, tipV, cli, nome, endC, baiC, telC);
    QString c1 = "487", d1 = "ARROZ 5KG", pv1 = "5,99", a1 = "18", q1 = "2,000", ds1 = "1,20", v1 = "10,78";
    imp->Vende_Item(c1, d1, pv1, a1, q1, ds1, v1);
    QString c2 = "12", d2 = "QUEIJO", pv2 = "10,00", a2 = "FF", q2 = "0,125", ds2 = "0,00", v2 = "1,25";
    imp->Vende_Item(c2, d2, pv2, a2, q2, ds2, v2);
    imp->desconto();
    QString m = " ", tipo = "Dinheiro", valRec = "R$ 12,03";
    imp->Totaliza(m, tipo, valRec);
    QString men = "Mensagem", tot = "R$ 12,03", pag = "20", troco = "R$ 7,97", totD = "1,20", vend = "01 OPERADOR.: ANA",
            op = "Operador", m1 = "Obrigado", m2 = "", m3 = "", cod = "5871", tipR = "Dinheiro", vr = "20,00";
    imp->Fecha_Cupom(men, tot, pag, troco, totD, vend, op, m1, m2, m3, cod, tipR, vr);

    const QString texto = sweda::textoFechamento(vend, m1, m2, m3, cod);
    const QString esc = "<27>";
    const QStringList esperado = {
        esc + ".21}",
        esc + ".17" + blanks(20) + "}",
        esc + ".01" + "0000000000487" + "0002000" + "000000599" + "000000001198" + "ARROZ 5KG" + blanks(15) + "T18}",
        esc + ".01" + "0000000000012" + "0000125" + "000001000" + "000000000125" + "QUEIJO" + blanks(18) + "I  }",
        esc + ".03DESCONTO  000000000120S}",
        esc + ".1001000000001203}",
        esc + (s7000i() ? ".12NN" : ".12") + texto + "}",
    };
    EXPECT_EQ(comandos(), esperado);
    // One channel per command: open, write, read, close.
    QStringList fs;
    for (int i = 0; i < esperado.size(); ++i) fs << "ECFOpen" << "ECFWrite" << "ECFRead" << "ECFClose";
    EXPECT_EQ(diario::funcoes("SWECF"), fs);
    const QStringList linhas = diario::le("SWECF");
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[0], "ECFOpen(1, 2, 1, 1) = 0");
    EXPECT_EQ(linhas[2], "ECFRead(\"" + blanks(512) + "\", 512) = 5");
    EXPECT_EQ(linhas[3], "ECFClose() = 0");

    // The driver's working copies: the discount total in its command form, the closing text.
    EXPECT_EQ(g::TotalDesconto, "000000000120");
    EXPECT_EQ(men, texto);
    EXPECT_EQ(tipo, "Dinheiro");
    EXPECT_EQ(v1, "11,98");
    EXPECT_EQ(v2, "1,25");
}

TEST_P(DriverSweda, EsperaSoAntesDosComandosDeVenda)
{
    struct Caso {
        const char* nome;
        std::function<void(ImpressoraFiscal&)> op;
        bool espera;
        int escritas = 1;
    };
    const Caso casos[] = {
        {"Abre_Cupom", [](ImpressoraFiscal& i) {
             QString a, b, c, d, e, f, g1, h, j, k, l; int v = 1; float cli = 0;
             i.Abre_Cupom(a, b, c, d, e, f, v, g1, cli, h, j, k, l); }, true},
        {"Vende_Item", [](ImpressoraFiscal& i) {
             QString c = "1", d = "X", pv = "1,00", a = "18", q = "1,000", ds = "0,00", v = "1,00";
             i.Vende_Item(c, d, pv, a, q, ds, v); }, true},
        {"desconto", [](ImpressoraFiscal& i) { g::TotalDesconto = "1,00"; i.desconto(); }, false, 0},
        // The coupon so far (one line of 1,00) equals the total: no discount goes with the payment.
        {"Totaliza", [](ImpressoraFiscal& i) { QString m = " ", t = "Dinheiro", v = "1,00"; i.Totaliza(m, t, v); }, true},
        {"Fecha_Cupom", [](ImpressoraFiscal& i) {
             QString a = "Mensagem", b, c, d, e, f, g1, h, j, k, l = "1", m, n;
             i.Fecha_Cupom(a, b, c, d, e, f, g1, h, j, k, l, m, n); }, true},
        {"Leitura_x", [](ImpressoraFiscal& i) { i.Leitura_x(); }, false},
        {"Leitura_Par_ECF", [](ImpressoraFiscal& i) { i.Leitura_Par_ECF(); }, false},
        {"CancelarCupomFiscal", [](ImpressoraFiscal& i) { i.CancelarCupomFiscal(); }, false},
        {"FecharCupomPendente", [](ImpressoraFiscal& i) { i.FecharCupomPendente(); }, false},
        {"Abrir_Gaveta", [](ImpressoraFiscal& i) { i.Abrir_Gaveta(); }, false},
    };
    for (const Caso& c : casos) {
        leituras = 0;
        diario::limpa("SWECF");
        c.op(*imp);
        EXPECT_EQ(leituras > 0, c.espera) << c.nome;
        EXPECT_EQ(diario::funcoes("SWECF").count("ECFWrite"), c.escritas) << c.nome;
    }
    EXPECT_TRUE(ocupadaNaEspera);
    EXPECT_FALSE(fiscalOcupada());
}

TEST_P(DriverSweda, OperacoesDoDiaEAsQuatroDiferencas)
{
    const QString esc = "<27>";
    imp->Leitura_x();
    imp->Leitura_Par_ECF();
    imp->CancelarCupomFiscal();
    imp->FecharCupomPendente();
    imp->Abrir_Gaveta();
    QString porta = "COM1";
    imp->IniciaPorta(porta);
    imp->FechaPorta();
    EXPECT_EQ(comandos(), (QStringList{esc + (s7000i() ? ".13N}" : ".13}"), esc + ".18}", esc + ".05}",
                                       esc + (s7000i() ? ".12NN}" : ".12}"), esc + ".21}"}));
}

TEST_P(DriverSweda, ReducaoZPerguntaAntes)
{
    amb->caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::No);
    imp->Reducao_Z();
    EXPECT_TRUE(diario::le("SWECF").isEmpty());
    amb->caixas.espera("Essa Operação Encerra o dia, Deseja Continuar!!! ", msg::Yes);
    imp->Reducao_Z();
    EXPECT_EQ(comandos(), QStringList{QString("<27>") + (s7000i() ? ".14N}" : ".14}")});
    const auto& cx = amb->caixas.mostradas();
    ASSERT_EQ(cx.size(), 2u);
    EXPECT_EQ(cx[0].titulo, " >>>>> Redução_Z <<<<< ");
    EXPECT_EQ(cx[0].estilo, msg::YesNo | msg::Question | msg::DefaultButton2);
}

TEST_P(DriverSweda, AliquotaEMemoriaMandamUsarOAplicativo)
{
    amb->caixas.espera("Use o aplicativo que veio junto com a impressora")
        .espera("Use o aplicativo que veio junto com a impressora");
    imp->Programar_Aliquota();
    imp->LerMemoriaFiscal();
    EXPECT_TRUE(diario::le("SWECF").isEmpty());
    for (const auto& c : amb->caixas.mostradas()) {
        EXPECT_EQ(c.estilo, msg::OKOnly);
        EXPECT_EQ(c.titulo, msg::tituloAplicacao());
    }
}

// desconto only notes the amount (in its command form, as callers see it) and neither waits nor
// sends; without a coupon followed from its opening, Totaliza sends that amount before the payment.
TEST_P(DriverSweda, DescontoSaiComOPagamento)
{
    for (const char* t : {"", "0", "-1,5"}) {
        g::TotalDesconto = t;
        leituras = 0;
        imp->desconto();
        EXPECT_EQ(leituras, 0) << t;
        EXPECT_TRUE(diario::le("SWECF").isEmpty()) << t;
    }
    g::TotalDesconto = "1,2";
    leituras = 0;
    imp->desconto();
    EXPECT_EQ(leituras, 0);
    EXPECT_TRUE(diario::le("SWECF").isEmpty());
    EXPECT_EQ(g::TotalDesconto, "000000000120");
    QString m = " ", t = "Dinheiro", v = "R$ 10,78";
    imp->Totaliza(m, t, v);
    EXPECT_EQ(comandos(), (QStringList{"<27>.03DESCONTO  000000000120S}", "<27>.1001000000001078}"}));
    // Sent once: a second payment carries no discount.
    diario::limpa("SWECF");
    imp->Totaliza(m, t, v);
    EXPECT_EQ(comandos(), QStringList{"<27>.1001000000001078}"});
}

TEST_P(DriverSweda, PagamentoPeloTipo)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Promissoria", "<27>.1005000000003550}"}, {"Cheque a Vista", "<27>.1006000000003550}"},
        {"Cartão", "<27>.1002000000003550}"}};
    for (const auto& [tipo, cmd] : casos) {
        diario::limpa("SWECF");
        QString m = " ", t = QString::fromUtf8(tipo), v = "R$ 35,50";
        imp->Totaliza(m, t, v);
        EXPECT_EQ(comandos(), QStringList{cmd}) << tipo;
        EXPECT_EQ(t, QString::fromUtf8(tipo)); // the driver's copy is not rewritten
    }
}

TEST_P(DriverSweda, LinhaNegativaSoEntraNoDesconto)
{
    g::TotalDesconto = "";
    QString c = "9", d = "DEVOLUCAO", pv = "5,00", a = "18", q = "1,000", ds = "0,00", v = "-5,00";
    imp->Vende_Item(c, d, pv, a, q, ds, v);
    EXPECT_TRUE(comandos().isEmpty());
    EXPECT_EQ(g::TotalDesconto, "5");
}

// A sale line as the sales screen holds it: unit price, quantity and its own value (exact to four
// decimals, after any coupon discount).
struct LinhaVenda {
    const char *codigo, *pv, *qde, *valor;
};

// The coupon as the sales screen runs it: the line discount and value in "0.00", desconto only
// when the running discount total is above zero, Totaliza with the caption of the total.
struct Cupom {
    QStringList comandos;
    bool chamouDesconto = false;
    QString total;
};

Cupom vende(ImpressoraFiscal& imp, const std::vector<LinhaVenda>& linhas)
{
    Cupom r;
    QString raz = "LOJA", fone = "1", end = "R", bai = "B", est = "SP", cnpj = "1", tipV = "Venda A Vista Dinheiro";
    QString nome = " ", endC = " ", baiC = " ", telC = " ";
    int vCod = 7;
    float cli = 0;
    imp.Abre_Cupom(raz, fone, end, bai, est, cnpj, vCod, tipV, cli, nome, endC, baiC, telC);
    g::TotalDesconto = "0";
    Currency descontos, total;
    for (const LinhaVenda& l : linhas) {
        const Currency pv = Currency::fromText(l.pv), valor = Currency::fromText(l.valor);
        const Currency bruto = pv.vezes(Currency::fromText(l.qde).toDouble());
        QString c = l.codigo, d = "ITEM", pvT = br::formata00(pv), a = "18", q = l.qde,
                ds = br::formata00(bruto - valor), v = br::formata00(valor);
        imp.Vende_Item(c, d, pvT, a, q, ds, v);
        descontos = Currency::fromText(br::formata00(descontos + bruto - valor));
        total += valor;
    }
    r.total = "R$ " + br::formata00(total);
    if (descontos > Currency()) {
        r.chamouDesconto = true;
        imp.desconto();
    }
    QString m = " ", tipo = "Dinheiro", valRec = r.total;
    imp.Totaliza(m, tipo, valRec);
    QString men = "Mensagem", tot = r.total, pag = "50", troco = "0", totD = br::formata00(descontos),
            vend = "ANA", op = "Operador", m1 = "", m2 = "", m3 = "", cod = "7", tipR = "Dinheiro", vr = "50,00";
    imp.Fecha_Cupom(men, tot, pag, troco, totD, vend, op, m1, m2, m3, cod, tipR, vr);
    return r;
}

long long campo(const QString& cmd, int inicio, int largura) { return cmd.mid(4 + inicio, largura).toLongLong(); }

// What the coupon adds up to is what the sale charges: sum of the ".01" line values less the
// ".03" discount equals the ".10" payment, whether the difference comes from a coupon discount,
// from lines rounded one by one or from a line below zero.
TEST_P(DriverSweda, CupomFechaNoTotalDaVenda)
{
    struct Caso {
        const char* nome;
        std::vector<LinhaVenda> linhas;
        bool chamaDesconto;    // the screen calls desconto
        long long linhasCent;  // line values sent
        long long descontoCent; // ".03" amount, 0 = none sent
        long long pagoCent;    // ".10" amount
    };
    const Caso casos[] = {
        {"SemDesconto", {{"487", "5,99", "2,000", "11,98"}, {"12", "10,00", "0,125", "1,25"}}, false, 1323, 0, 1323},
        {"DezPorCento", {{"487", "5,99", "2,000", "10,782"}, {"12", "10,00", "0,125", "1,125"}}, true, 1323, 132, 1191},
        {"UmRealEmTres", {{"1", "1,00", "1,000", "0,6667"}, {"2", "1,00", "1,000", "0,6667"},
                          {"3", "1,00", "1,000", "0,6667"}}, true, 300, 100, 200},
        {"PesadosMeioCentavo", {{"1", "10,04", "0,125", "1,255"}, {"2", "10,04", "0,125", "1,255"},
                                {"3", "10,04", "0,125", "1,255"}}, false, 378, 1, 377},
        {"LinhaNegativa", {{"487", "5,99", "2,000", "11,98"}, {"9", "-5,00", "1,000", "-5,00"}}, false, 1198, 500, 698},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        diario::limpa("SWECF");
        const Cupom cupom = vende(*imp, c.linhas);
        EXPECT_EQ(cupom.chamouDesconto, c.chamaDesconto);
        const QStringList cmds = comandos();
        // Opening, the lines sent, the discount, the payment, the closing: in that order.
        QStringList tipos;
        long long linhas = 0, desconto = 0, pago = -1;
        for (const QString& cmd : cmds) {
            tipos << cmd.mid(4, 3);
            if (cmd.startsWith("<27>.01")) linhas += campo(cmd, 3 + 13 + 7 + 9, 12);
            if (cmd.startsWith("<27>.03DESCONTO  ")) {
                EXPECT_EQ(cmd.size(), 4 + 27);
                desconto += campo(cmd, 13, 12);
            }
            if (cmd.startsWith("<27>.10")) pago = campo(cmd, 5, 12);
        }
        QStringList esperado{".17"};
        for (const LinhaVenda& l : c.linhas)
            if (QString(l.valor).front() != u'-') esperado << ".01";
        if (c.descontoCent > 0) esperado << ".03";
        esperado << ".10" << ".12";
        EXPECT_EQ(tipos, esperado);
        EXPECT_EQ(linhas, c.linhasCent);
        EXPECT_EQ(desconto, c.descontoCent);
        EXPECT_EQ(pago, c.pagoCent);
        EXPECT_EQ(pago, sweda::centavos(cupom.total, 12).toLongLong());
        EXPECT_EQ(linhas - desconto, pago);
    }
}

// Lines rounded down can leave the coupon below the total; nothing is added to it then, and the
// payment still carries the sale's total.
TEST_P(DriverSweda, CupomAbaixoDoTotalNaoLevaDesconto)
{
    const Cupom cupom = vende(*imp, {{"1", "3,01", "1,001", "3,013"}, {"2", "3,01", "1,001", "3,013"},
                                     {"3", "3,01", "1,001", "3,013"}});
    EXPECT_EQ(cupom.total, "R$ 9,04");
    const QStringList cmds = comandos();
    EXPECT_TRUE(cmds.filter(".03").isEmpty());
    EXPECT_EQ(cmds.filter("<27>.01").size(), 3);
    EXPECT_TRUE(cmds.contains("<27>.1001000000000904}"));
}

// What a coupon left behind (cancelled, closed) does not count in the next one.
TEST_P(DriverSweda, CadaCupomComecaDoZero)
{
    QString raz, fone, end, bai, est, cnpj, tipV, nome, endC, baiC, telC;
    int vCod = 1;
    float cli = 0;
    imp->Abre_Cupom(raz, fone, end, bai, est, cnpj, vCod, tipV, cli, nome, endC, baiC, telC);
    QString c = "1", d = "X", pv = "9,00", a = "18", q = "1,000", ds = "0,00", v = "9,00";
    imp->Vende_Item(c, d, pv, a, q, ds, v);
    imp->CancelarCupomFiscal();
    // Lines of a coupon this object did not open are not followed: nothing asked, nothing sent.
    QString c2 = "2", d2 = "Y", pv2 = "4,00", a2 = "18", q2 = "1,000", ds2 = "0,00", v2 = "4,00";
    imp->Vende_Item(c2, d2, pv2, a2, q2, ds2, v2);
    diario::limpa("SWECF");
    QString m = " ", t = "Dinheiro", total = "R$ 1,00";
    imp->Totaliza(m, t, total);
    EXPECT_EQ(comandos(), QStringList{"<27>.1001000000000100}"});

    vende(*imp, {{"1", "2,00", "1,000", "1,00"}});
    EXPECT_EQ(comandos().filter(".03"), QStringList{"<27>.03DESCONTO  000000000100S}"});
    diario::limpa("SWECF");
    vende(*imp, {{"1", "2,00", "1,000", "2,00"}});
    EXPECT_TRUE(comandos().filter(".03").isEmpty());
}

// A total that cannot be read falls back on the discount desconto asked for.
TEST_P(DriverSweda, TotalIlegivelUsaODescontoPedido)
{
    QString raz, fone, end, bai, est, cnpj, tipV, nome, endC, baiC, telC;
    int vCod = 1;
    float cli = 0;
    imp->Abre_Cupom(raz, fone, end, bai, est, cnpj, vCod, tipV, cli, nome, endC, baiC, telC);
    g::TotalDesconto = "0";
    QString c = "487", d = "ARROZ", pv = "5,99", a = "18", q = "2,000", ds = "1,20", v = "10,78";
    imp->Vende_Item(c, d, pv, a, q, ds, v);
    imp->desconto();
    diario::limpa("SWECF");
    QString m = " ", t = "Dinheiro", total = "";
    imp->Totaliza(m, t, total);
    EXPECT_EQ(comandos(), (QStringList{"<27>.03DESCONTO  000000000120S}", "<27>.1001000000000000}"}));
}

// The discount command waits like every sale command: a payment with a discount waits twice.
TEST_P(DriverSweda, DescontoEsperaAntesDeSair)
{
    QString m = " ", t = "Dinheiro", v = "1,00";
    leituras = 0;
    imp->Totaliza(m, t, v);
    const int umaEspera = leituras;
    ASSERT_GT(umaEspera, 0);
    g::TotalDesconto = "1";
    imp->desconto();
    leituras = 0;
    imp->Totaliza(m, t, v);
    EXPECT_EQ(leituras, 2 * umaEspera);
    EXPECT_TRUE(ocupadaNaEspera);
}

TEST_P(DriverSweda, CanalQueNaoAbreAindaEscreveELeSemFechar)
{
    diario::roteiro("SWECF", "ECFOpen", "1");
    imp->Abrir_Gaveta();
    EXPECT_EQ(diario::funcoes("SWECF"), (QStringList{"ECFOpen", "ECFWrite", "ECFRead"}));
    EXPECT_EQ(diario::le("SWECF").first(), "ECFOpen(1, 2, 1, 1) = 1");
    // The next command has its own channel again.
    imp->Abrir_Gaveta();
    EXPECT_EQ(diario::funcoes("SWECF").mid(3), (QStringList{"ECFOpen", "ECFWrite", "ECFRead", "ECFClose"}));
}

TEST_P(DriverSweda, DadosDoUsuarioNaoQuebramOComando)
{
    QString men = "Mensagem", x, vend = "ANA}\x1b.14}", op, m1 = "Linha\r\nDois", m2, m3, cod = "12", t, vr;
    imp->Fecha_Cupom(men, x, x, x, x, vend, op, m1, m2, m3, cod, t, vr);
    const QStringList cmds = comandos();
    ASSERT_EQ(cmds.size(), 1);
    const QString enviado = cmds[0];
    EXPECT_EQ(enviado.count("<27>"), 1);
    EXPECT_EQ(enviado.count(u'}'), 1);
    EXPECT_TRUE(enviado.endsWith(u'}'));
    EXPECT_FALSE(enviado.contains("<13>"));
    EXPECT_EQ(enviado.size(), (s7000i() ? 294 : 292) + 3);
}

INSTANTIATE_TEST_SUITE_P(Modelos, DriverSweda,
                         testing::Values(Modelo{"SWEDA", "clsSwedaIFS7000_03", false},
                                         Modelo{"Sweda7000I", "clsSweda7000I_10", true}),
                         [](const testing::TestParamInfo<Modelo>& i) { return std::string(i.param.chave); });

} // namespace
