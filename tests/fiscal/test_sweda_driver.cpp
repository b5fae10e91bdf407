// The two Sweda drivers through the emulated SWECF.DLL: the calls, their arguments and the
// command bytes in the journal, the waits and the boxes shown.
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/ClsSweda.h"
#include "platform/Relogio.h"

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
    void TearDown() override { relogio::real(); }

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
    };
    const Caso casos[] = {
        {"Abre_Cupom", [](ImpressoraFiscal& i) {
             QString a, b, c, d, e, f, g1, h, j, k, l; int v = 1; float cli = 0;
             i.Abre_Cupom(a, b, c, d, e, f, v, g1, cli, h, j, k, l); }, true},
        {"Vende_Item", [](ImpressoraFiscal& i) {
             QString c = "1", d = "X", pv = "1,00", a = "18", q = "1,000", ds = "0,00", v = "1,00";
             i.Vende_Item(c, d, pv, a, q, ds, v); }, true},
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
        EXPECT_EQ(diario::funcoes("SWECF").count("ECFWrite"), 1) << c.nome;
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

TEST_P(DriverSweda, DescontoSoAcimaDeZero)
{
    for (const char* t : {"", "0", "-1,5"}) {
        g::TotalDesconto = t;
        leituras = 0;
        imp->desconto();
        EXPECT_EQ(leituras, 0) << t;
        EXPECT_TRUE(diario::le("SWECF").isEmpty()) << t;
    }
    g::TotalDesconto = "1,2";
    imp->desconto();
    EXPECT_EQ(comandos(), QStringList{"<27>.03DESCONTO  000000000120S}"});
    EXPECT_EQ(g::TotalDesconto, "000000000120");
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

// Weighed goods whose price times weight has a fraction of a cent, and a discounted line: what
// the coupon adds up to (its ".01" line values less its ".03" discount) is what the sale charges.
TEST_P(DriverSweda, CupomDePesadosComDescontoFechaNoValorCobrado)
{
    g::TotalDesconto = "0";
    for (int i = 0; i < 8; ++i) {
        QString c = "12", d = "QUEIJO", pv = "10,01", a = "FF", q = "0,125", ds = "0,00", v = "1,25";
        imp->Vende_Item(c, d, pv, a, q, ds, v);
    }
    QString c = "487", d = "ARROZ 5KG", pv = "5,99", a = "18", q = "2,000", ds = "1,20", v = "10,78";
    imp->Vende_Item(c, d, pv, a, q, ds, v);
    imp->desconto();

    long long centavos = 0;
    for (const QString& cmd : comandos()) {
        if (cmd.startsWith("<27>.01")) centavos += cmd.mid(4 + 3 + 13 + 7 + 9, 12).toLongLong();
        if (cmd.startsWith("<27>.03DESCONTO  ")) centavos -= cmd.mid(4 + 13, 12).toLongLong();
    }
    EXPECT_EQ(comandos().filter(".03").size(), 1);
    EXPECT_EQ(centavos, 8 * 125 + 1078); // 20,78, the sale's total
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
