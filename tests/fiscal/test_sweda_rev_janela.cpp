// The Sweda drivers as the user meets them outside a sale: the fiscal operations window, one
// item chosen with the keys, and what reaches SWECF.DLL.
#include "apoio_abertura_fiscal.h"
#include "support/Diario.h"

#include "data/Globais.h"
#include "fiscal/FrmImpFiscal.h"
#include "fiscal/ImpressoraFiscal.h"
#include "platform/Relogio.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString ESC = "<27>";

// The commands written, in order, as the journal renders them.
QStringList comandos()
{
    QStringList r;
    for (const QString& l : diario::le("SWECF"))
        if (l.startsWith("ECFWrite(\"")) r << l.mid(10, l.lastIndexOf("\") = ") - 10);
    return r;
}

// Opens the window as the main window does; Down 'linha' times, then Enter.
void escolhe(int linha)
{
    Abertura a(linha);
    EXPECT_EQ(a.modais.abertas(), QStringList{"frmImpFiscal"});
}

TEST(JanelaFiscalSweda, CadaItemEmCadaModelo)
{
    if (!diario::emuladorExiste("SWECF")) GTEST_SKIP() << "libSWECF.so não construída";
    teste::garanteAplicacao();
    const QString aplicativo = "Use o aplicativo que veio junto com a impressora";
    const QString reducao = "Essa Operação Encerra o dia, Deseja Continuar!!! ";
    struct Caso {
        const char* chave;
        int linha;
        QStringList enviados;
        QString caixa;
        int resposta;
    } casos[] = {
        {"SWEDA", 0, {ESC + ".13}"}, {}, 0},
        {"SWEDA", 1, {ESC + ".18}"}, {}, 0},
        {"SWEDA", 2, {ESC + ".05}"}, {}, 0},
        {"SWEDA", 3, {ESC + ".12}"}, {}, 0},
        {"SWEDA", 4, {}, aplicativo, msg::OK},
        {"SWEDA", 5, {}, aplicativo, msg::OK},
        {"SWEDA", 6, {ESC + ".14}"}, reducao, msg::Yes},
        {"SWEDA", 6, {}, reducao, msg::No},
        {"Sweda7000I", 0, {ESC + ".13N}"}, {}, 0},
        {"Sweda7000I", 1, {ESC + ".18}"}, {}, 0},
        {"Sweda7000I", 2, {ESC + ".05}"}, {}, 0},
        {"Sweda7000I", 3, {ESC + ".12NN}"}, {}, 0},
        {"Sweda7000I", 4, {}, aplicativo, msg::OK},
        {"Sweda7000I", 5, {}, aplicativo, msg::OK},
        {"Sweda7000I", 6, {ESC + ".14N}"}, reducao, msg::Yes},
        {"Sweda7000I", 6, {}, reducao, msg::No},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.chave << " linha " << c.linha);
        diario::AmbienteFiscal amb;
        // The day operations do not wait: a clock read here would be a wait.
        int leituras = 0;
        relogio::defineFonte([&leituras] {
            ++leituras;
            return QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)).addSecs(leituras);
        });
        g::ModeloFiscal = c.chave;
        if (!c.caixa.isEmpty()) amb.caixas.espera(c.caixa, c.resposta);
        escolhe(c.linha);
        relogio::real();
        EXPECT_EQ(leituras, 0);
        EXPECT_EQ(comandos(), c.enviados);
        // Every command on a channel of its own, closed again.
        QStringList chamadas;
        for (int i = 0; i < c.enviados.size(); ++i) chamadas << "ECFOpen" << "ECFWrite" << "ECFRead" << "ECFClose";
        EXPECT_EQ(diario::funcoes("SWECF"), chamadas);
        for (const msg::Caixa& cx : amb.caixas.mostradas()) {
            if (cx.texto == aplicativo) {
                EXPECT_EQ(cx.estilo, msg::OKOnly);
                EXPECT_EQ(cx.titulo, msg::tituloAplicacao());
            } else {
                EXPECT_EQ(cx.estilo, msg::YesNo | msg::Question | msg::DefaultButton2);
                EXPECT_EQ(cx.titulo, " >>>>> Redução_Z <<<<< ");
            }
        }
    }
    EXPECT_FALSE(fiscalOcupada());
}

} // namespace
