// The tests' own restorer of program-wide state: each thing a test may change is back as it
// was once the restorer goes, whatever the test left.
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/RestauraLoja.h"
#include "support/SaidaGravada.h"
#include "support/disco/Disco.h"
#include "cash/FrmTotCaixa.h"
#include "data/Banco.h"
#include "data/Cursor.h"
#include "data/CursoresCompartilhados.h"
#include "platform/Caminhos.h"
#include "platform/Interacao.h"
#include "platform/Relogio.h"
#include "platform/Travas.h"
#include "pickers/Pesquisa.h"
#include "sales/Vendas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Prints the cash totals window's (empty) listing the way its user does; how many printouts
// reached 'porta'.
int impressoesNaPorta(teste::SaidaGravada& porta)
{
    caixa::FrmTotCaixa janela;
    // The count is taken as a difference because porta keeps its documents between calls, so the
    // same helper can report 1 before the restorer goes and 0 after.
    const int antes = porta.documentos().size();
    teste::filho<QPushButton>(&janela, "Imprimir")->click();
    return porta.documentos().size() - antes;
}

qint64 tamanho(const QString& arquivo) { return QFileInfo(arquivo).size(); }

// Lives outside the test so that the disk's answer, a lambda that captures nothing, can still
// count in it.
int mudancas = 0;

TEST(Restaura, DevolveCadaEstadoQueOTesteMudou)
{
    teste::Instalacao inst;
    // The settings' printer is LPT1, a plain file here.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1'");
    const QString lpt1 = caminhos::dispositivo("LPT1");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lpt1).path()));
    // Created empty, so any size above zero later can only come from a printout.
    ASSERT_TRUE(QFile(lpt1).open(QIODevice::WriteOnly));
    teste::SaidaGravada porta;
    // The values in force are read before anything changes, so the checks at the end hold whatever
    // the defaults are.
    const int espera = banco::esperaBloqueio();
    const int limiar = Cursor::limiarCarga();
    const QString raiz = caminhos::raiz();
    compartilhados::Compartilhado dta("frmTeste.dtaProdutos", [&](Cursor& c) {
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "CadProdutos";
        (void)c.Refresh();
    });
    int falhasVistas = 0;
    // This check reports "sempre" each time it runs. It is registered before the restorer exists
    // and is still needed after it goes, so the test removes it by hand at the end.
    const int verificacao = interacao::registra([] { return QStringLiteral("sempre"); });
    {
        teste::RestauraLoja restaura;
        relogio::fixa(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        travas::defineFonte([] { return travas::Estado{true, true}; });
        interacao::defineAoFalhar([&](const char*, const QString&) { ++falhasVistas; });
        // An offset from the value read above is sure to differ from it, whereas a fixed number
        // could happen to match.
        banco::defineEsperaBloqueio(espera + 123);
        Cursor::defineLimiarCarga(limiar + 7);
        vendas::defineFabricaSaida([](const saida::ParametrosSaida&) { return std::unique_ptr<saida::Saida>(); });
        teste::disco::responde([](int, teste::disco::Operacao, const char*) {
            ++mudancas;
            return teste::disco::Efeito::Segue;
        });
        inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('09', 'TESTE')");
        // The asserts in this block prove that a change took hold; without them the checks after
        // the block could pass with nothing restored.
        ASSERT_GT(mudancas, 0) << "the disk's answer was set";
        caixa::FrmTotCaixa::defineDestino(&porta);
        frmVendas::defineTxtPesquisa("123");
        (void)dta.cursor();
        ASSERT_EQ(impressoesNaPorta(porta), 1) << "the destination was set";
        ASSERT_EQ(tamanho(lpt1), 0);
        interacao::antesDeEsperar("teste");
        ASSERT_EQ(falhasVistas, 1);
        // The device path was worked out before the root moves, so lpt1 still names the file under
        // the first root.
        caminhos::defineRaiz(inst.raiz() + "/outra");
    }
    EXPECT_EQ(relogio::hoje().year(), QDate::currentDate().year()) << "the system clock again";
    EXPECT_EQ(travas::le(), travas::doTeclado());
    EXPECT_EQ(banco::esperaBloqueio(), espera);
    EXPECT_EQ(Cursor::limiarCarga(), limiar);
    EXPECT_FALSE(bool(vendas::fabricaSaida()));
    const int vistas = mudancas;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('09', 'TESTE')");
    // An unchanged counter shows that the counting answer was not called for this second insert.
    EXPECT_EQ(mudancas, vistas) << "the disk answers every change as it comes again";
    EXPECT_EQ(impressoesNaPorta(porta), 0);
    EXPECT_GT(tamanho(lpt1), 0) << "printouts go to the settings' device again";
    EXPECT_EQ(frmVendas::txtPesquisa(), "");
    EXPECT_FALSE(dta.emUso());
    EXPECT_EQ(caminhos::raiz(), raiz);
#ifdef QT_NO_DEBUG
    // A failed check is the program's own again: logged (a debug build would stop at its assertion).
    static QStringList registradas;
    registradas.clear();
    // Qt takes a plain function pointer here, so the lambda cannot capture and the list it fills
    // has to be static. That is also why the list is cleared first.
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
        if (t == QtCriticalMsg) registradas << m;
    });
    interacao::antesDeEsperar("teste");
    qInstallMessageHandler(anterior);
    // Still 1 from inside the block: the second failed check no longer reaches the counting
    // callback.
    EXPECT_EQ(falhasVistas, 1);
    EXPECT_EQ(registradas, QStringList{"teste: sempre"});
#endif
    interacao::remove(verificacao);
}

} // namespace
