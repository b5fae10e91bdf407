// Two workstations building the period report at the same moment on one main database: each
// keeps its rows in its own local file, so neither sees the other's period.
#include "apoio_movprod.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "shop/RelatorioPeriodo.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString programaRelatorio() { return QStringLiteral(TALVO_BIN_DIR) + "/talvo-teste-relatorio"; }

TEST(RelatorioDuasEstacoes, CadaUmaComAsSuasLinhas)
{
    teste::Instalacao inst;
    using namespace teste;
    std::vector<diario::LinhaMovProd> linhas;
    // March for this workstation, April for the other; enough rows that the builds overlap.
    for (int i = 0; i < 300; ++i) {
        linhas.push_back(vendido(i + 1, QDate(2026, 3, 1 + i % 28), QString::number(10 + i % 3), "MARCO", 1, "2,00", "1,00", "2,00"));
        linhas.push_back(vendido(1000 + i, QDate(2026, 4, 1 + i % 28), QString::number(50 + i % 2), "ABRIL", 2, "2,00", "1,00", "4,00"));
    }
    grava(linhas);

    // The other workstation: its own root and local file, the same main database.
    QTemporaryDir outra;
    ASSERT_TRUE(outra.isValid());
    const QString relativo = QDir(inst.raiz()).relativeFilePath(inst.bancoLocal());
    const QString localOutra = outra.path() + "/" + relativo;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(localOutra).path()));
    ASSERT_TRUE(QFile::copy(inst.bancoLocal(), localOutra));

    QProcess p;
    p.setProgram(programaRelatorio());
    p.setArguments({outra.path(), inst.bancoPrincipal(), "01/04/2026", "30/04/2026", "60",
                    "000050 300 Saida", "000051 300 Saida"});
    p.start();
    ASSERT_TRUE(p.waitForStarted()) << p.errorString().toStdString();
    // Its first report is built: from here on both build at once until it is done.
    QByteArray lido;
    while (!lido.contains("pronto") && p.state() != QProcess::NotRunning)
        if (p.waitForReadyRead(100)) lido += p.readAllStandardOutput();
    ASSERT_TRUE(lido.contains("pronto")) << p.readAllStandardError().toStdString();

    const QStringList minhas = {"000010 100 Saida", "000011 100 Saida", "000012 100 Saida"};
    int juntas = 0;
    auto outraMontando = [&p] { return !p.waitForFinished(0) && p.state() != QProcess::NotRunning; };
    for (int i = 0; i < 20 || outraMontando(); ++i) {
        const periodo::Resultado r = periodo::monta({QDate(2026, 3, 1), QDate(2026, 3, 31)});
        ASSERT_TRUE(r.ok) << r.erro.descricao.toStdString();
        EXPECT_EQ(r.totais.venda, Currency::fromInt(600));
        ASSERT_EQ(teste::linhasTexto(inst.bancoLocal(), "SELECT Codigo || ' ' || printf('%g', Qde) || ' ' || Tipo"
                                                         " FROM RelVendas ORDER BY Tipo DESC, Codigo"),
                  minhas) << "build " << i;
        if (p.state() != QProcess::NotRunning) ++juntas;
        ASSERT_LT(i, 5000) << "the other workstation never ended";
    }
    ASSERT_EQ(p.state(), QProcess::NotRunning);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_GT(juntas, 0) << "the two workstations never built at the same time";
    // The other workstation's rows never reached this one's file, nor the shared one.
    EXPECT_TRUE(teste::colunas(inst.bancoPrincipal(), "RelVendas").isEmpty());
}

} // namespace
